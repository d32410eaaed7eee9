#pragma once
// The reader of import files, without widgets. One line of the file becomes
// one record: the line's items go, in order, to the fields of the column
// list, each converted and checked by its field of the table. The reader
// returns the records with what each failed, or why it stopped; it asks the
// caller only whether to go on (the progress window's Cancel) and what to do
// with a line without a name.
//
// Lines end in LF, CR LF or CR, one convention per file (detectLineDelimiter).
// Items are separated by a tab or a comma, with no quoting: a quote is an
// ordinary character. Bytes that are not UTF-8 are read as Windows-1252, and
// a leading byte-order mark is dropped. A line holding a control character
// other than tab (a binary or UTF-16 file), or longer than kMaxLineBytes,
// stops the reading.

#include "app/import/import_fields.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lw::import {

inline constexpr std::size_t kMaxLineBytes = 65536;

// The character that ends the file's lines: '\n' (also for CR LF) or '\r'.
char detectLineDelimiter(const std::string& path);

// The items of one line: split at each delimiter; an empty line has none, a
// delimiter at the very end adds none, two in a row give an empty item.
std::vector<std::string> SplitImportLine(const std::string& line, char delimiter);

// The digits of an identifying number, by which imported numbers are compared.
std::string NumberDigits(const std::string& number);

// Reads a file line by line, holding one line at a time.
class LineReader {
public:
    enum class Result { Line, End, TooLong, Unreadable };

    LineReader(const std::string& path, char delimiter);
    bool IsOpen() const { return file_ != nullptr; }
    // The next line without its end (and without the CR of a CR LF end), as
    // valid UTF-8. TooLong or Unreadable stop the reading.
    Result Next(std::string& line);
    std::uint64_t BytesRead() const { return consumed_; }
    std::uint64_t Size() const { return size_; }

private:
    bool Fill();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    char delimiter_;
    std::vector<char> buffer_;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t size_ = 0;
    bool first_ = true;
    std::string raw_;
};

// What one import dialog does around the items of a line.
template <class Record> struct ImportRules {
    const FieldTable<Record>* fields = nullptr;
    // The field whose item the address-not-in-U.S. flag keeps as the state.
    int stateField = -1;
    // The field named in the error list when the street fails its check.
    int streetField = -1;
    // Before the items: the record's employer key and the like.
    std::function<void(Record&)> start;
    // After the items: empty countries become "US", and the like.
    std::function<void(Record&)> afterItems;
    std::function<std::string(const Record&)> name;
    std::function<std::string(const Record&)> street;
    std::function<bool(const Record&)> notInUS;
    std::function<void(Record&, std::string)> setState;
    // The employee's SSN, compared between the lines; none for employers.
    std::function<std::string(const Record&)> ssn;
    // The payroll split of field 0: stores the item and appends the numbers
    // of the fields whose check failed.
    std::function<void(Record&, const std::string&, std::vector<int>&)> payrollSplit;
};

struct ReadOptions {
    char delimiter = '\t'; // between the items of a line
    bool csv = false;
    bool payrollSplit = false; // field 0 goes through the rules' payroll split
};

enum class ReadStop {
    None,         // the end of the file was reached
    TooManyItems, // line `line` has more items than columns
    Unreadable,   // line `line` is binary, UTF-16 or too long
    SameSsn,      // line `line` repeats the SSN of line `earlierLine`
    Cancelled,    // the user cancelled (progress window or the empty-name question)
    NoFile,       // the file cannot be opened
};

template <class Record> struct ReadResult {
    ReadStop stop = ReadStop::None;
    int line = 0;
    int earlierLine = 0;
    std::vector<Record> records;
    std::vector<int> lines;          // the line of each record
    std::vector<std::string> failed; // per record, the captions of its failed fields, ", " between
};

// What the reader asks while it reads.
class ReadPrompts {
public:
    virtual ~ReadPrompts() = default;
    // True to go on reading; called before each line.
    virtual bool Continue(std::uint64_t bytesRead, std::uint64_t size, int line) = 0;
    // A line without a name: true cancels the import, false skips the line.
    virtual bool CancelAtEmptyName(int line) = 0;
};

// The error-list entry of a record: its name and what failed on its line.
inline std::string ProblemEntry(const std::string& name, int line, const std::string& failedCaptions)
{
    return name + " (line " + std::to_string(line) + ": " + failedCaptions + ")";
}

template <class Record>
ReadResult<Record> ReadImportFile(const std::string& path, const std::vector<int>& columns,
                                  const ImportRules<Record>& rules, const ReadOptions& options,
                                  ReadPrompts& prompts)
{
    ReadResult<Record> result;
    LineReader reader(path, detectLineDelimiter(path));
    if (!reader.IsOpen()) {
        result.stop = ReadStop::NoFile;
        return result;
    }
    const FieldTable<Record>& fields = *rules.fields;
    const ItemContext context{options.csv};
    std::unordered_map<std::string, int> ssnLines;
    std::string text;
    std::vector<int> failed;
    for (int line = 1;; ++line) {
        const LineReader::Result next = reader.Next(text);
        if (next == LineReader::Result::End) {
            break;
        }
        const auto stop = [&](ReadStop why, int earlier = 0) {
            result.stop = why;
            result.line = line;
            result.earlierLine = earlier;
            result.records.clear();
            result.lines.clear();
            result.failed.clear();
            return result;
        };
        if (next != LineReader::Result::Line) {
            return stop(ReadStop::Unreadable);
        }
        if (!prompts.Continue(reader.BytesRead(), reader.Size(), line)) {
            return stop(ReadStop::Cancelled);
        }
        Record record;
        record.setValidated(true);
        if (rules.start) {
            rules.start(record);
        }
        failed.clear();
        const auto fail = [&failed](int field) {
            if (std::find(failed.begin(), failed.end(), field) == failed.end()) {
                failed.push_back(field);
            }
        };
        std::string rawState;
        const std::vector<std::string> items = SplitImportLine(text, options.delimiter);
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (k >= columns.size()) {
                return stop(ReadStop::TooManyItems);
            }
            const int field = columns[k];
            if (field < 0 || field >= static_cast<int>(fields.size())) {
                continue;
            }
            if (field == rules.stateField) {
                rawState = items[k];
            }
            if (field == 0 && options.payrollSplit && rules.payrollSplit) {
                std::vector<int> splitFailed;
                rules.payrollSplit(record, items[k], splitFailed);
                for (int f : splitFailed) {
                    fail(f);
                }
            } else if (!fields[static_cast<std::size_t>(field)].store(record, items[k], context)) {
                fail(field);
            }
        }
        if (rules.afterItems) {
            rules.afterItems(record);
        }
        if (rules.name(record).empty()) {
            if (prompts.CancelAtEmptyName(line)) {
                return stop(ReadStop::Cancelled);
            }
            continue;
        }
        if (!lw::IsLengthInRange(QString::fromStdString(rules.street(record)), 1, 40)) {
            fail(rules.streetField);
        }
        if (rules.notInUS(record)) {
            rules.setState(record, rawState);
        }
        if (rules.ssn) {
            const std::string digits = NumberDigits(rules.ssn(record));
            if (!digits.empty()) {
                const auto [at, added] = ssnLines.emplace(digits, line);
                if (!added) {
                    return stop(ReadStop::SameSsn, at->second);
                }
            }
        }
        std::string captions;
        for (int field : failed) {
            if (field >= 0 && field < static_cast<int>(fields.size())) {
                captions += (captions.empty() ? "" : ", ") + fields[static_cast<std::size_t>(field)].caption;
            }
        }
        if (!failed.empty()) {
            record.setValidated(false);
        }
        result.records.push_back(std::move(record));
        result.lines.push_back(line);
        result.failed.push_back(std::move(captions));
    }
    return result;
}

} // namespace lw::import

#pragma once
// The reader of import files, without widgets. One record of the file (a
// line, or several lines when a quoted item holds line breaks) becomes one
// record: its items go, in order, to the fields of the column list, each
// converted and checked by its field of the table. The reader hands each
// accepted record to a sink as soon as it is built, so that only one is held
// at a time, and returns what failed and why it stopped; it asks the caller
// only whether to go on (the progress window's Cancel) and what to do with a
// line without a name.
//
// Lines that are blank or hold only separators are skipped without a word,
// and so is a first line of column headings that holds no digit; a first
// line taken for headings that holds one goes into the error list with its
// cells, as a record may look like headings (a first name Mi, a state MI).

#include "app/common/blank_characters.h"
#include "app/import/import_fields.h"
#include "app/import/import_text.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lw::import {

// The items of one line, looked up by the number of the field they feed.
class LineItems {
public:
    LineItems(const std::vector<int>& columns, const std::vector<std::string>& items)
        : columns_(columns), items_(items)
    {
    }
    // The item of the field, or null when the line has none for it.
    const std::string* Item(int field) const
    {
        const std::size_t count = std::min(columns_.size(), items_.size());
        for (std::size_t k = 0; k < count; ++k) {
            if (columns_[k] == field) {
                return &items_[k];
            }
        }
        return nullptr;
    }

private:
    const std::vector<int>& columns_;
    const std::vector<std::string>& items_;
};

// What one import dialog does around the items of a line.
template <class Record> struct ImportRules {
    const FieldTable<Record>* fields = nullptr;
    // The field whose item the address-not-in-U.S. flag keeps as the state;
    // a state there is a value, not a heading.
    int stateField = -1;
    // The field of that flag. A line without its item leaves the flag of a
    // stored record it updates as it is, and so its state is judged by it.
    int notInUSField = -1;
    // The field of the ZIP code of the line's own address, judged as a ZIP
    // code of the US once the line says its address is there (ZipItemProblem).
    int zipField = -1;
    // The field named in the error list when the record has no street.
    int streetField = -1;
    // The identifying number's field: a first line whose number is one is
    // never taken for headings.
    int numberField = -1;
    // Before the items: the record's employer key and the like.
    std::function<void(Record&)> start;
    // After the items: empty countries become "US", and the like. A text it
    // returns is a problem of the record for the error list.
    std::function<std::string(Record&, const LineItems&)> afterItems;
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
    TooManyItems, // line `line` has a non-empty item past the columns
    Unreadable,   // line `line` looks like UTF-16 without a byte-order mark
    Control,      // line `line` holds the control character `character`
    TooLong,      // line `line` is longer than kMaxLineBytes
    OpenQuote,    // the quote opened on line `line` is never closed
    SameSsn,      // line `line` repeats the SSN of line `earlierLine`
    Cancelled,    // the user cancelled (progress window or the empty-name question)
    NoFile,       // the file cannot be opened
    StoreFailed,  // the sink could not keep the record of line `line`
};

// Where the records go. The reader builds each record in the sink's own
// place, so that a record is never copied on its way; a line that gives no
// record leaves the place to the next line.
template <class Record> class RecordSink {
public:
    virtual ~RecordSink() = default;
    // A new record with its default values, for the next line.
    virtual Record& Slot() = 0;
    // Keeps the record of the last Slot, with the line it starts on, its text
    // as read and its problems (empty when it passed every check). False
    // stops the import (StoreFailed).
    virtual bool Keep(int line, const std::string& text, const std::string& problems) = 0;
    // Whether the line of the last Slot, its items read, would update stored
    // records and every one of them has an address outside the U.S.
    virtual bool UpdatesOnlyAddressesAbroad(const Record&) const { return false; }
};

struct ReadSummary {
    ReadStop stop = ReadStop::None;
    int line = 0;
    int earlierLine = 0;
    char character = 0; // the control character of a Control stop
    int records = 0;
    // The error list: one entry per record that failed a check, in file order.
    std::vector<std::string> problems;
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

// The error-list entry of a record: its name (lw::ShownText) and what failed
// on its line.
inline std::string ProblemEntry(const std::string& name, int line, const std::string& problems)
{
    return lw::ShownText(name) + " (line " + std::to_string(line) + ": " + problems + ")";
}

// The item, or none when it holds nothing but blanks.
inline std::string NonBlank(const std::string& item)
{
    return IsBlankItem(item) ? std::string() : item;
}

// A line of only blanks and separators.
bool IsBlankRecord(const std::vector<std::string>& items);

// A first line of column headings: an item that is its column's caption, or
// words that head columns, and no identifying number where one belongs. A
// state in the state field's column is a value, not a heading word.
bool IsHeadingLine(const std::vector<std::string>& items, const std::vector<int>& columns,
                   const std::vector<std::string>& captions, int numberField, int stateField = -1);

// The error-list rows of a first line taken for headings: the note, then
// its cells, going on in rows that begin with kHeadingRowIndent where a row
// would pass kHeadingRowLength characters. None when the line holds no
// digit and so no record worth a word.
inline constexpr std::size_t kHeadingRowLength = 100;
inline constexpr const char* kHeadingRowIndent = "      ";
std::vector<std::string> HeadingLineProblem(int line, const std::vector<std::string>& items);

// The error-list rows of a record's entry: the entry itself, or where it
// would pass kHeadingRowLength characters, rows that break after a comma or
// semicolon and go on with kHeadingRowIndent, as the heading rows do.
std::vector<std::string> ProblemRows(const std::string& entry);

// Puts the items into the fields of their columns; `failed` gets the fields
// whose check failed. Items past the columns that hold nothing but blanks are
// the empty cells a spreadsheet writes to the right of its data; false when
// one of them holds more.
template <class Record>
bool ApplyItems(Record& record, const std::vector<int>& columns, const std::vector<std::string>& items,
                const ImportRules<Record>& rules, const ReadOptions& options, std::vector<int>& failed)
{
    const FieldTable<Record>& fields = *rules.fields;
    const ItemContext context{options.csv};
    const auto fail = [&failed](int field) {
        if (std::find(failed.begin(), failed.end(), field) == failed.end()) {
            failed.push_back(field);
        }
    };
    for (std::size_t k = columns.size(); k < items.size(); ++k) {
        if (!IsBlankItem(items[k])) {
            return false;
        }
    }
    const std::size_t count = std::min(items.size(), columns.size());
    for (std::size_t k = 0; k < count; ++k) {
        const int field = columns[k];
        if (field < 0 || field >= static_cast<int>(fields.size())) {
            continue;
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
    return true;
}

// The problem of a State item as the filing judges it: in the U.S. one that
// names no state of the list (NamesNoState: "Oregano", "XX", U+202E before
// "MN"), outside it one the filing's province does not take
// (lw::IsProvinceText); empty when there is none or the item is blank.
std::string StateItemProblem(bool notInUS, const std::string& item);

// The problem of the ZIP item of an address in the U.S. that is no ZIP code
// by the one rule of a ZIP (lw::IsValidZip: "9740", "ABCDE", "J3B 1A1",
// "97401-"); empty for one outside it, an empty item and a ZIP code. An item
// its field already refused (IsImportedZip) is left to the field.
std::string ZipItemProblem(bool notInUS, const std::string& item);

// Two problems of a record in one text.
inline std::string JoinedProblems(const std::string& first, const std::string& second)
{
    return first.empty() || second.empty() ? first + second : first + "; " + second;
}

// The steps after the items that every record takes, new or merged into a
// stored one: the rules' own, then the raw State item for an address outside
// the U.S. Returns the rules' problem text, the State item's
// (StateItemProblem) and the ZIP item's (ZipItemProblem), judged as of an
// address outside the U.S. also when `storedAbroad` says that the line,
// which does not say where its address is, updates only stored records of
// an address outside the U.S.
template <class Record>
std::string AfterItems(Record& record, const LineItems& line, const ImportRules<Record>& rules,
                       bool storedAbroad = false)
{
    std::string problem = rules.afterItems ? rules.afterItems(record, line) : std::string();
    const std::string* rawState = line.Item(rules.stateField);
    const std::string* rawZip = line.Item(rules.zipField);
    if (rawState == nullptr && rawZip == nullptr) {
        return problem;
    }
    const bool notInUS = rules.notInUS(record);
    if (rawState != nullptr) {
        if (notInUS) {
            rules.setState(record, *rawState);
        }
        problem = JoinedProblems(problem, StateItemProblem(notInUS || storedAbroad, *rawState));
    }
    if (rawZip != nullptr) {
        problem = JoinedProblems(problem, ZipItemProblem(notInUS || storedAbroad, *rawZip));
    }
    return problem;
}

// Whether a name or place item holds a character the editors refuse, which
// the error list shows by its code: a format or control character between
// the others, which a clerk cannot see, one the IRS file cannot hold (a
// letter of another script, an emoji, an accent on its own), or the "?" that
// a file saved in a code page without a letter writes in its place.
bool HoldsRefusedCharacter(std::string_view item);

// An item as the error list quotes it: its first kQuotedItemLength
// characters, "..." marking what is left out, its blanks but the plain space
// named by their code (lw::ShownText).
inline constexpr int kQuotedItemLength = 24;
std::string QuotedItem(const std::string& item);

// Whether the error list quotes a failed item of any field: one that holds
// a character that shows nothing beside something that does, so that the
// list names that character by its code, or a "?" standing for a lost
// letter. An item of only blanks is listed as an empty one is.
bool ShowsHiddenCharacters(const std::string& item);

// The error-list text of a record's failed fields and other problems: the
// captions, a number with the text found, then once each what the fields'
// kinds take.
template <class Record>
std::string ProblemText(const FieldTable<Record>& fields, const std::vector<int>& failed,
                        const std::string& other, const LineItems& line)
{
    std::string text;
    std::vector<std::string_view> notes;
    for (int field : failed) {
        if (field >= 0 && field < static_cast<int>(fields.size())) {
            const ImportField<Record>& f = fields[static_cast<std::size_t>(field)];
            text += (text.empty() ? "" : ", ") + f.caption;
            const std::string* item = line.Item(field);
            if (item != nullptr && (f.showsItem || ShowsHiddenCharacters(*item))) {
                text += " " + QuotedItem(*item);
            }
            if (item != nullptr && f.itemNote != nullptr) {
                if (const std::string note = f.itemNote(*item); !note.empty()) {
                    text += " " + note;
                }
            }
            if (item != nullptr && f.refusal != nullptr) {
                if (const std::string why = f.refusal(*item); !why.empty()) {
                    text += ": " + why;
                }
            }
            if (f.takes != nullptr && std::find(notes.begin(), notes.end(), f.takes) == notes.end()) {
                notes.push_back(f.takes);
            }
        }
    }
    for (const std::string_view note : notes) {
        text += "; ";
        text += note;
    }
    if (!other.empty()) {
        text += (text.empty() ? "" : "; ") + other;
    }
    return text;
}

template <class Record>
ReadSummary ReadImportFile(const std::string& path, const std::vector<int>& columns,
                           const ImportRules<Record>& rules, const ReadOptions& options, ReadPrompts& prompts,
                           RecordSink<Record>& sink)
{
    ReadSummary summary;
    RecordSource source(path, options.delimiter);
    const auto stop = [&summary](ReadStop why, int line, int earlier = 0) {
        summary.stop = why;
        summary.line = line;
        summary.earlierLine = earlier;
        summary.problems.clear();
        return summary;
    };
    if (!source.IsOpen()) {
        return stop(ReadStop::NoFile, 0);
    }
    const FieldTable<Record>& fields = *rules.fields;
    std::vector<std::string> captions;
    for (const ImportField<Record>& field : fields) {
        captions.push_back(field.caption);
    }
    std::unordered_map<std::string, int> ssnLines;
    // Where the file says whether a line's address is outside the U.S.
    const auto notInUSColumn = std::find(columns.begin(), columns.end(), rules.notInUSField);
    const std::size_t notInUSItem = rules.notInUSField >= 0 && notInUSColumn != columns.end()
                                        ? static_cast<std::size_t>(notInUSColumn - columns.begin())
                                        : std::numeric_limits<std::size_t>::max();
    std::vector<std::string> items;
    std::string text;
    std::vector<int> failed;
    bool first = true;
    for (;;) {
        const RecordSource::Result next = source.Next(items, text);
        const int line = source.Line();
        switch (next) {
        case RecordSource::Result::End:
            return summary;
        case RecordSource::Result::TooLong:
            return stop(ReadStop::TooLong, line);
        case RecordSource::Result::Unreadable:
            return stop(ReadStop::Unreadable, line);
        case RecordSource::Result::Control:
            summary.character = source.ControlCharacter();
            return stop(ReadStop::Control, line);
        case RecordSource::Result::OpenQuote:
            return stop(ReadStop::OpenQuote, line);
        case RecordSource::Result::Record:
            break;
        }
        if (!prompts.Continue(source.BytesRead(), source.Size(), line)) {
            return stop(ReadStop::Cancelled, line);
        }
        if (IsBlankRecord(items)) {
            continue;
        }
        if (std::exchange(first, false) &&
            IsHeadingLine(items, columns, captions, rules.numberField, rules.stateField)) {
            for (std::string& row : HeadingLineProblem(line, items)) {
                summary.problems.push_back(std::move(row));
            }
            continue;
        }
        Record& record = sink.Slot();
        record.setValidated(true);
        if (rules.start) {
            rules.start(record);
        }
        failed.clear();
        if (!ApplyItems(record, columns, items, rules, options, failed)) {
            return stop(ReadStop::TooManyItems, line);
        }
        // A line that does not say where its address is leaves the stored
        // employees it updates where they are: its state is judged by theirs.
        const bool unsaid = rules.notInUSField >= 0 && notInUSItem >= items.size();
        const std::string other = AfterItems(record, LineItems(columns, items), rules,
                                             unsaid && sink.UpdatesOnlyAddressesAbroad(record));
        if (rules.name(record).empty()) {
            if (prompts.CancelAtEmptyName(line)) {
                return stop(ReadStop::Cancelled, line);
            }
            continue;
        }
        // A street given is judged by its cell; a record without one is
        // listed by the street's cell all the same.
        if (rules.street(record).empty() &&
            std::find(failed.begin(), failed.end(), rules.streetField) == failed.end()) {
            failed.push_back(rules.streetField);
        }
        if (rules.ssn) {
            const std::string digits = NumberDigits(rules.ssn(record));
            if (!digits.empty()) {
                const auto [at, added] = ssnLines.emplace(digits, line);
                if (!added) {
                    return stop(ReadStop::SameSsn, line, at->second);
                }
            }
        }
        std::string problems;
        if (!failed.empty() || !other.empty()) {
            problems = ProblemText(fields, failed, other, LineItems(columns, items));
            record.setValidated(false);
            for (std::string& row : ProblemRows(ProblemEntry(rules.name(record), line, problems))) {
                summary.problems.push_back(std::move(row));
            }
        }
        ++summary.records;
        if (!sink.Keep(line, text, problems)) {
            return stop(ReadStop::StoreFailed, line);
        }
    }
}

} // namespace lw::import

#pragma once
// What the two employee imports share: the steps around a line's items for
// an employee record, and the storing of an employee import.
//
// The file is read twice. The first reading stores nothing and holds no
// lock: it checks every line, asks about lines without a name, and keeps the
// lines whose SSN is already stored as conflicts (their line and key, not
// their text). The error list may then cancel, and the user chooses which
// stored employees the conflicts update, while other programs go on reading
// and writing the file. The second reading is one transaction of the
// company database: the employees are stored a thousand at a time, so that
// only those are held, and the chosen conflicts update their stored
// employees from their lines (only the columns of the items a line holds
// replace the stored values). What another program changed meanwhile shows as other
// conflicts than the first reading found, and stops the import; so do an
// employer that another user deleted or converted to the other form family,
// and an import file that was written to, whose records the second reading
// finds other than the first. Cancel anywhere and a failed store leave the
// company file as it was.

#include "app/common/error_dialog.h"
#include "app/import/import_dialog.h"
#include "app/import/recipient_conflict_import.h"
#include "app/state/held_file_wait.h"
#include "app/state/open_elsewhere.h"
#include "library/database/company_database_columns.h"
#include "library/interface/import_facades.h"
#include "library/records/recipient_list_entry.h"
#include "library/records/records.h"
#include "platform/ui/progress_window.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lw::import {

// Employees stored together while the file is read.
inline constexpr std::size_t kStoreBatch = 1000;

// The key of the employer selected in the main window.
int SelectedEmployerKey();

inline constexpr const char* kFileBusyText =
    "\n\n\t\tAnother program is using this company's file.\n\t\tNothing was imported. Import the "
    "file again when that program has finished.";
// Says that nothing was imported because another program held the file.
void SayImportHeld();

// Takes the company file's write lock for an import. While another program
// holds it, a progress window says so and offers Cancel, for as long as any
// write waits (the busy timeout). False when the import cannot go on: it
// said why, unless the user cancelled.
bool BeginImportTransaction(ImportTransactionFacade& transaction);

// How long BeginImportTransaction waits in all (tests).
void SetImportLockWait(int milliseconds);

// The employer an employee import stores into, as stored: whether its form
// family holds an employer under its key, and with which name, and the keys
// of the other family's employers of the name looked for (where a conversion
// puts it).
struct ImportEmployer {
    int key = -1;
    bool ale = false;
    bool stored = false;
    std::string name; // the stored name, else the name looked for
    std::vector<int> namesakes;
};

// Reads the employer of the key in its family as stored now. `name` is the
// name to look for in the other family; empty for the stored one (or, when
// the key names no employer, the main window's selection's).
ImportEmployer ReadImportEmployer(int key, bool ale, const std::string& name);

// Why an import that began with `began` may store nothing: empty while its
// employer is still stored in its family under its key and name.
QString EmployerGoneText(const ImportEmployer& began, const ImportEmployer& now);

// What tells a rewritten import file without reading it: its size and the
// time it was last written.
struct FileStamp {
    bool read = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
};
FileStamp StampOf(const std::string& path);

// How an import file stands against its stamp. A file written again at its
// size may hold what it held (a touch, or a program saving the same text):
// what it holds decides, read again.
enum class FileState { Same, Rewritten, Changed };
FileState CompareFile(const FileStamp& before, const FileStamp& now);

// A digest of the records a reading kept, each with its line: two readings
// of one file give the same, and a file rewritten between them gives another
// as soon as a record to store differs. BLAKE2b hashes the whole file at a
// third of the time SHA-256 takes, with no weaker a guarantee.
class ReadDigest {
public:
    void Add(int line, const std::string& text);
    QByteArray Result() const { return hash_.result(); }

private:
    QCryptographicHash hash_{QCryptographicHash::Blake2b_256};
};

// What an employee import began with: its employer and its file.
struct ImportStart {
    ImportEmployer employer;
    FileStamp file;
};

// The steps of an employee line: the record belongs to the employer, the
// country is "US" when empty, and the name, street, state, ZIP and SSN checks.
// The employer is the one selected in the main window when a line is read.
template <class Record> ImportRules<Record> EmployeeRules(int stateField, int streetField, int zipField = -1)
{
    ImportRules<Record> rules;
    rules.stateField = stateField;
    rules.zipField = zipField;
    rules.streetField = streetField;
    rules.numberField = 7;
    rules.start = [](Record& record) { record.setCompany_FK(SelectedEmployerKey()); };
    rules.afterItems = [](Record& record, const LineItems&) {
        if (record.getCountry().empty()) {
            record.setCountry("US");
        }
        return std::string();
    };
    // A name or street of only blanks, as fixed-width exports pad an empty
    // cell, is as good as none: it is asked about or listed as an empty one.
    rules.name = [](const Record& record) { return NonBlank(record.getName()); };
    rules.street = [](const Record& record) { return NonBlank(record.getStreet()); };
    rules.setState = [](Record& record, std::string state) { record.setState(std::move(state)); };
    rules.ssn = [](const Record& record) { return record.getSSN(); };
    return rules;
}

// Where an employee import stores its records.
template <class Record> struct EmployeeStore {
    // The selected employer's stored SSNs by their digits, read without
    // storing; sets the flag when they cannot be read.
    std::function<SsnKeys(bool*)> storedSsns;
    // The keys of its stored employees whose address is outside the U.S.,
    // read so.
    std::function<std::vector<int>(bool*)> storedAbroad;
    // Stores the records without conflict and returns the conflicts; sets the
    // flag when nothing could be stored.
    std::function<std::vector<Record>(std::vector<Record>, bool*)> merge;
    // Reads stored employees by key, the rows that `update` rewrites whole:
    // those of the list given, asked in its order, are read together (any
    // other key alone).
    std::function<std::function<Record(int)>(std::vector<int>)> readInListOrder;
    // The selected employer's stored employees as the lists show them: keys
    // and names, without the rest of each record.
    std::function<std::vector<RecipientListEntry>()> list;
    // Overwrites the stored employee whose key the record carries: the rows
    // `readInListOrder` reads whole, the others only in the columns their
    // masks mark (one mask for each of `tables`, in order); 1 when done.
    std::function<int(Record, const std::vector<std::vector<bool>>&)> update;
    // The column tables of an employee's rows.
    std::vector<std::span<const lw::store::Column<Record>>> tables;
    // The employer of a key as stored now (ReadImportEmployer of the family).
    std::function<ImportEmployer(int key, const std::string& name)> employer;
    ImportTransactionFacade* transaction = nullptr;
    lw::FormErrorDialog* errorList = nullptr;
    int family = 0; // the error list's heading flag to raise
    QString completeText;
};

// A stored employee that an imported line has the SSN of.
struct EmployeeConflict {
    int key;
    int line;
    std::string fileName; // the name the line gives
    std::string ssn;      // the line's SSN, whose digits are the stored one's
};

// The conflict dialog's row: whose stored record changes, and by which line.
std::string ConflictRow(const std::string& storedName, const std::string& storedSsn,
                        const EmployeeConflict& conflict);

// "***-**-6789": the last four digits of an SSN.
std::string MaskedSsn(const std::string& ssn);

inline std::string FullName(const std::string& first, const std::string& last)
{
    return last.empty() ? first : first + " " + last;
}

template <class Record> std::string FullName(const Record& record)
{
    return FullName(record.getName(), record.getLName());
}

// The first reading of the file: stores nothing and keeps only the lines
// whose SSN is stored already, with the keys they would update.
template <class Record> class EmployeeCheckSink : public RecordSink<Record> {
public:
    explicit EmployeeCheckSink(const EmployeeStore<Record>& store) : store_(store) {}

    // Reads the stored SSNs, and which employees live abroad; false when
    // they cannot be read.
    bool Load()
    {
        bool failed = false;
        stored_ = store_.storedSsns(&failed);
        bool failedAbroad = false;
        const std::vector<int> abroad = store_.storedAbroad(&failedAbroad);
        abroad_ = std::unordered_set<int>(abroad.begin(), abroad.end());
        return !failed && !failedAbroad;
    }
    // The stored SSNs are not needed after the reading.
    void Release()
    {
        SsnKeys().swap(stored_);
        std::unordered_set<int>().swap(abroad_);
    }

    Record& Slot() override
    {
        record_ = Record();
        return record_;
    }

    bool Keep(int line, const std::string& text, const std::string&) override
    {
        digest_.Add(line, text);
        const std::string digits = NumberDigits(record_.getSSN());
        const auto at = digits.empty() ? stored_.end() : stored_.find(digits);
        if (at != stored_.end()) {
            for (const int key : at->second) {
                conflicts_.push_back({key, line, FullName(record_), record_.getSSN()});
            }
        }
        return true;
    }

    // A line with a stored employee's SSN updates that employee, when the
    // clerk chooses it; one whose SSN several hold, each of them.
    bool UpdatesOnlyAddressesAbroad(const Record& record) const override
    {
        if (abroad_.empty()) {
            return false;
        }
        const std::string digits = NumberDigits(record.getSSN());
        const auto at = digits.empty() ? stored_.end() : stored_.find(digits);
        return at != stored_.end() && std::all_of(at->second.begin(), at->second.end(),
                                                  [this](int key) { return abroad_.count(key) != 0; });
    }

    const std::vector<EmployeeConflict>& Conflicts() const { return conflicts_; }
    const ReadDigest& Digest() const { return digest_; }

private:
    const EmployeeStore<Record>& store_;
    SsnKeys stored_;
    std::unordered_set<int> abroad_; // the keys of the stored employees whose address is abroad
    Record record_;
    std::vector<EmployeeConflict> conflicts_;
    ReadDigest digest_;
};

// What an employee import did: the employees it added, the stored ones it
// updated, and the stored ones its lines matched that were kept as they were.
struct ImportCounts {
    int added = 0;
    int updated = 0;
    int unchanged = 0;
};

// The completion message: what the import did, then the dialog's own text,
// the first line indented as that text is.
QString CompleteTextWithCounts(const ImportCounts& counts, const QString& completeText);

// The columns of a table that the first `items` items of a line write,
// marked by their position in the table: the fields are stored, from the
// same items, into two records that differ in every column of the table, and
// a column that a field writes holds the same value in both afterwards (a
// field stores what its item gives, whatever the record held).
template <class Record>
std::vector<bool> ColumnsWritten(std::span<const lw::store::Column<Record>> table,
                                 const std::vector<int>& columns, std::size_t items,
                                 const ImportRules<Record>& rules, const ReadOptions& options)
{
    Record one;
    Record other;
    for (const auto& column : table) {
        if (column.isText()) {
            column.setText(other, column.getText(one) + '\x01');
        } else if (column.isFlag()) {
            column.setFlag(other, !column.getFlag(one));
        } else {
            column.setInt(other, column.getInt(one) == 0 ? 1 : 0);
        }
    }
    // Items with a blank, so that the payroll split writes the middle name too.
    const std::vector<std::string> given(std::min(items, columns.size()), "1 1");
    std::vector<int> failed;
    ApplyItems(one, columns, given, rules, options, failed);
    ApplyItems(other, columns, given, rules, options, failed);
    std::vector<bool> written;
    written.reserve(table.size());
    for (const auto& column : table) {
        written.push_back(column.isText()   ? column.getText(one) == column.getText(other)
                          : column.isFlag() ? column.getFlag(one) == column.getFlag(other)
                                            : column.getInt(one) == column.getInt(other));
    }
    return written;
}

// How the conflicts' lines are read onto the stored employees: the columns a
// line's items write (one mask for each of the store's tables) are taken from
// the record the line gave onto the stored employee as read, and only those
// are written to the rows that are not read whole. A line may hold fewer
// items than the file has columns (a short line, or one whose last cells are
// empty and so not written): what it does not hold stays as stored. The
// masks depend only on how many items a line holds, and are worked out once
// for each count.
template <class Record> class LineReplay {
public:
    using Tables = std::vector<std::span<const lw::store::Column<Record>>>;
    using Masks = std::vector<std::vector<bool>>;
    LineReplay(const std::vector<int>& fileColumns, const ImportRules<Record>& importRules,
               const ReadOptions& readOptions, const Tables& storeTables)
        : columns(fileColumns), rules(importRules), options(readOptions), tables(storeTables),
          written_(fileColumns.size() + 1)
    {
    }

    // The masks of a line of `items` items.
    const Masks& Written(std::size_t items)
    {
        Masks& masks = written_[std::min(items, columns.size())];
        if (masks.empty()) {
            for (const auto& table : tables) {
                masks.push_back(ColumnsWritten(table, columns, items, rules, options));
            }
        }
        return masks;
    }

    const std::vector<int>& columns;
    const ImportRules<Record>& rules;
    ReadOptions options;
    const Tables& tables;

private:
    std::vector<Masks> written_; // by the number of items, empty until needed
};

// The second reading of the file, under the write lock: takes the records as
// the reader builds them and stores them in batches. The conflicts the
// stores give back must be those of the first reading, in order (else
// another program changed the employees meanwhile); the chosen ones update
// their stored employees from their lines' text.
template <class Record> class EmployeeSink : public RecordSink<Record> {
public:
    EmployeeSink(const EmployeeStore<Record>& store, const std::vector<EmployeeConflict>& expected,
                 const std::vector<bool>& chosen, LineReplay<Record>& replay)
        : store_(store), expected_(expected), chosen_(chosen), replay_(replay)
    {
        batch_.reserve(kStoreBatch);
    }

    Record& Slot() override
    {
        if (open_) {
            batch_.back() = Record(); // the last line gave no record
        } else {
            batch_.emplace_back();
            open_ = true;
        }
        return batch_.back();
    }

    bool Keep(int line, const std::string& text, const std::string&) override
    {
        open_ = false;
        digest_.Add(line, text);
        batch_.back().setValidated(false); // every imported employee waits for review
        lines_.push_back(line);
        texts_.push_back(text);
        return batch_.size() < kStoreBatch || Flush();
    }

    // Stores what is left of the batch; false when storing or an update
    // failed, or the conflicts are not those of the first reading.
    bool Flush()
    {
        if (open_) {
            batch_.pop_back();
            open_ = false;
        }
        if (batch_.empty() || failed_ || changed_) {
            return !failed_ && !changed_;
        }
        std::unordered_map<std::string, std::size_t> bySsn;
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            bySsn.emplace(NumberDigits(batch_[i].getSSN()), i);
        }
        bool failed = false;
        const std::size_t size = batch_.size();
        std::vector<Record> found = store_.merge(std::move(batch_), &failed);
        failed_ = failed;
        // The merge stored every record it did not give back; a record that
        // matches several stored employees comes back once for each of them.
        std::unordered_set<std::size_t> conflicting;
        std::vector<int> keys;               // the chosen conflicts' stored employees, in order
        std::vector<std::size_t> chosenLine; // and the batch's line of each
        std::vector<Record*> chosenRecord;   // and the record of that line
        for (Record& conflict : found) {
            if (failed_ || changed_) {
                break;
            }
            // The imported SSNs differ from each other, so the SSN finds the line.
            const auto at = bySsn.find(NumberDigits(conflict.getSSN()));
            const int line = at != bySsn.end() ? lines_[at->second] : 0;
            if (next_ >= expected_.size() || expected_[next_].key != conflict.getPK() ||
                expected_[next_].line != line) {
                changed_ = true;
            } else {
                conflicting.insert(at->second);
                if (chosen_[next_]) {
                    keys.push_back(conflict.getPK());
                    chosenLine.push_back(at->second);
                    chosenRecord.push_back(&conflict);
                } else {
                    ++counts_.unchanged;
                }
            }
            ++next_;
        }
        if (!failed_ && !changed_ && !keys.empty()) {
            // The chosen employees of the batch are read together, each just
            // before its update.
            const std::function<Record(int)> read = store_.readInListOrder(keys);
            for (std::size_t i = 0; i < keys.size() && !failed_; ++i) {
                if (Update(read(keys[i]), *chosenRecord[i], keys[i], texts_[chosenLine[i]])) {
                    ++counts_.updated;
                } else {
                    failed_ = true;
                }
            }
        }
        if (!failed_ && !changed_) {
            counts_.added += static_cast<int>(size - conflicting.size());
        }
        batch_.clear();
        batch_.reserve(kStoreBatch);
        lines_.clear();
        texts_.clear();
        return !failed_ && !changed_;
    }

    // Whether the stores gave back other conflicts than the first reading
    // found; `whole` after the whole file was stored.
    bool Changed(bool whole) const { return changed_ || (whole && next_ != expected_.size()); }

    // What the stores did so far.
    const ImportCounts& Counts() const { return counts_; }
    const ReadDigest& Digest() const { return digest_; }

private:
    // Only the columns of the items the line holds replace the stored values:
    // they are taken from the record of the line, whose fields stored each
    // item as they would into the stored employee. The steps after the items
    // then run on the stored employee with the line's items (the raw state of
    // an address outside the U.S.). A stored employee that could not be read
    // is not overwritten: the import fails.
    bool Update(Record record, Record& line, int key, const std::string& text)
    {
        if (record.getPK() != key) {
            return false;
        }
        SplitRecord(text, replay_.options.delimiter, items_);
        const typename LineReplay<Record>::Masks& written = replay_.Written(items_.size());
        for (std::size_t t = 0; t < replay_.tables.size(); ++t) {
            lw::store::CopyColumns(line, record, replay_.tables[t], written[t]);
        }
        AfterItems(record, LineItems(replay_.columns, items_), replay_.rules);
        record.setPK(key);
        record.setValidated(false);
        return store_.update(std::move(record), written) == 1;
    }

    const EmployeeStore<Record>& store_;
    const std::vector<EmployeeConflict>& expected_;
    const std::vector<bool>& chosen_;
    LineReplay<Record>& replay_;
    std::vector<Record> batch_;
    std::vector<int> lines_;
    std::vector<std::string> texts_;
    std::vector<std::string> items_;
    ImportCounts counts_;
    ReadDigest digest_;
    std::size_t next_ = 0; // the first reading's conflict the stores give back next
    bool open_ = false;    // the last record of the batch waits for its line's end
    bool failed_ = false;
    bool changed_ = false;
};

// Lets the user choose the conflicts to apply: `chosen` marks them. False,
// with nothing shown, when the stored names could not be read from a file
// another program holds.
template <class Record>
bool ChooseConflicts(const std::vector<EmployeeConflict>& conflicts, const EmployeeStore<Record>& store,
                     std::vector<bool>& chosen)
{
    // Only the stored names of the conflicts are kept; their SSNs have the
    // digits of the lines' own.
    std::unordered_map<int, std::string> storedNames;
    for (const EmployeeConflict& conflict : conflicts) {
        storedNames.emplace(conflict.key, std::string());
    }
    {
        const HeldFileWatch held(QStringLiteral("Importing"));
        const std::vector<RecipientListEntry> listed = store.list();
        if (held.Held()) {
            return false;
        }
        for (const RecipientListEntry& entry : listed) {
            const auto at = storedNames.find(entry.pk);
            if (at != storedNames.end()) {
                at->second = FullName(entry.firstName, entry.lastName);
            }
        }
    }
    std::vector<std::string> rows;
    rows.reserve(conflicts.size());
    for (const EmployeeConflict& conflict : conflicts) {
        rows.push_back(ConflictRow(storedNames[conflict.key], conflict.ssn, conflict));
    }
    storedNames.clear();
    RecipientConflictImport choice;
    choice.setConflictLines(std::move(rows));
    if (choice.DoModal() != lw::ui::IDOK) {
        return true;
    }
    for (const int row : choice.selectedConflicts()) {
        chosen.at(static_cast<std::size_t>(row)) = true;
    }
    return true;
}

// The second reading's progress window; a line without a name is skipped,
// as the user chose at the first reading.
class StorePrompts : public ReadPrompts {
public:
    explicit StorePrompts(const std::string& path);
    bool Continue(std::uint64_t bytesRead, std::uint64_t size, int line) override;
    bool CancelAtEmptyName(int line) override;

private:
    lw::ui::ProgressWindow progress_;
};

inline constexpr const char* kEmployeesChangedText =
    "\n\n\t\tThe company's employees or the import file changed while the import waited.\n\t\tNothing was "
    "imported. Import the file again.";

inline constexpr const char* kImportFileChangedText =
    "\n\n\t\tThe import file was changed while the import waited, so what it holds now was not checked."
    "\n\t\tNothing was imported. Import the file again.";

inline constexpr const char* kStoreCancelledText =
    "\n\n\t\tThe import was cancelled while its employees were being stored.\n\t\tNothing of the file was "
    "kept.";

// The end of an employee import whose file was read to its end once, storing
// nothing: the error list and the conflict dialog wait for the user with no
// lock held. Then, under the write lock, the employer and the file are
// checked, the file is read again and stored, and what the first reading
// found is checked again. False when nothing stays stored (the dialog stays
// open).
template <class Record>
bool FinishEmployeeImport(const ReadSummary& summary, const std::string& path, const ImportStart& start,
                          const EmployeeCheckSink<Record>& check, const EmployeeStore<Record>& store,
                          LineReplay<Record>& replay)
{
    if (!ListProblems(summary.problems, *store.errorList, lw::FormErrorEmployeesHeading[store.family])) {
        return false;
    }
    std::vector<bool> chosen(check.Conflicts().size(), false);
    if (!check.Conflicts().empty() && !ChooseConflicts(check.Conflicts(), store, chosen)) {
        SayImportHeld();
        return false;
    }
    if (!BeginImportTransaction(*store.transaction)) {
        return false;
    }
    const auto fail = [&store](const QString& text) {
        store.transaction->Rollbacktransaction();
        ShowImportMessage(QStringLiteral("Import Failed"), text);
        return false;
    };
    // The records carry the key of the employer the import began with: they
    // go nowhere unless it is still that employer.
    const QString gone =
        EmployerGoneText(start.employer, store.employer(start.employer.key, start.employer.name));
    if (!gone.isEmpty()) {
        return fail(gone);
    }
    if (CompareFile(start.file, StampOf(path)) == FileState::Changed) {
        return fail(QString::fromUtf8(kImportFileChangedText));
    }
    EmployeeSink<Record> sink(store, check.Conflicts(), chosen, replay);
    ReadSummary stored;
    {
        StorePrompts prompts(path);
        stored = ReadImportFile(path, replay.columns, replay.rules, replay.options, prompts, sink);
    }
    if (stored.stop == ReadStop::Cancelled) {
        store.transaction->Rollbacktransaction();
        ShowImportMessage(QStringLiteral("Import Cancelled"), QString::fromUtf8(kStoreCancelledText));
        return false;
    }
    bool whole = false;
    if (stored.stop == ReadStop::None) {
        lw::ui::WaitCursor wait;
        whole = sink.Flush();
    }
    // A record read otherwise than the error list and the conflict dialog
    // showed it is not stored unchecked. A file written again at its size
    // passes only when the whole of it was read again to the same records.
    const FileState file = CompareFile(start.file, StampOf(path));
    const bool sameRecords =
        stored.stop == ReadStop::None && sink.Digest().Result() == check.Digest().Result();
    const bool fileChanged =
        file == FileState::Changed ||
        ((file == FileState::Rewritten || stored.stop == ReadStop::None) && !sameRecords);
    if (fileChanged) {
        return fail(QString::fromUtf8(kImportFileChangedText));
    }
    if (sink.Changed(whole) || (stored.stop != ReadStop::None && stored.stop != ReadStop::StoreFailed) ||
        (whole && stored.records != summary.records)) {
        return fail(QString::fromUtf8(kEmployeesChangedText));
    }
    if (!whole || store.transaction->Committransaction() != 1) {
        return fail(StoreRefusalText(kStoreFailedText));
    }
    ShowImportMessage(QStringLiteral("Import Complete"),
                      CompleteTextWithCounts(sink.Counts(), store.completeText));
    return true;
}

// The storing of an employee import, around the reader.
template <class Record> class EmployeeImportEnd : public ImportEnd<Record> {
public:
    EmployeeImportEnd(EmployeeStore<Record> store, const std::vector<int>& columns,
                      const ImportRules<Record>& rules, const ReadOptions& options)
        : store_(std::move(store)), check_(store_), replay_(columns, rules, options, store_.tables)
    {
    }

    RecordSink<Record>& Sink() override { return check_; }
    bool Begin(const std::string& path) override
    {
        path_ = path;
        start_.file = StampOf(path);
        // What is read of a file another program holds is no answer: the
        // employer would read as not stored, the stored SSNs as none.
        const HeldFileWatch held(QStringLiteral("Importing"));
        start_.employer = store_.employer(SelectedEmployerKey(), std::string());
        const bool loaded = check_.Load();
        if (held.Held()) {
            SayImportHeld();
            return false;
        }
        if (loaded) {
            return true;
        }
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kStoreFailedText));
        return false;
    }
    bool Finish(const ReadSummary& summary) override
    {
        check_.Release();
        return FinishEmployeeImport(summary, path_, start_, check_, store_, replay_);
    }

private:
    EmployeeStore<Record> store_;
    EmployeeCheckSink<Record> check_;
    LineReplay<Record> replay_;
    std::string path_;
    ImportStart start_;
};

} // namespace lw::import

namespace lw::import {

// The stores of the two employee imports: the selected employer's employees
// through the import facades, and the error list of each.
EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText);
EmployeeStore<RecipientGENInfo> GenEmployeeStore(QString completeText);

} // namespace lw::import

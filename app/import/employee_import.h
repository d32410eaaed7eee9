#pragma once
// What the two employee imports share: the steps around a line's items for
// an employee record, and the storing of an employee import.
//
// An import is one transaction of the company database. The employees are
// stored while the file is read, a few hundred at a time, so that only those
// are held; the employees whose SSN is already stored come back as conflicts
// and are kept as their lines' text. After the file, the error list may
// still cancel, then the user chooses which stored employees the conflicts
// update; only the columns the import chose replace their stored values.
// Cancel anywhere (the error list, the progress window) and a failed store
// roll the whole import back.

#include "app/common/error_dialog.h"
#include "app/import/import_dialog.h"
#include "app/import/recipient_conflict_import.h"
#include "library/interface/import_facades.h"
#include "library/records/records.h"
#include "platform/ui/progress_window.h"

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lw::import {

// Employees stored together while the file is read.
inline constexpr std::size_t kStoreBatch = 1000;

// The key of the employer selected in the main window.
int SelectedEmployerKey();

// The steps of an employee line: the record belongs to the employer, the
// country is "US" when empty, and the name, street, state and SSN checks.
// The employer is the one selected in the main window when a line is read.
template <class Record> ImportRules<Record> EmployeeRules(int stateField, int streetField)
{
    ImportRules<Record> rules;
    rules.stateField = stateField;
    rules.streetField = streetField;
    rules.numberField = 7;
    rules.start = [](Record& record) { record.setCompany_FK(SelectedEmployerKey()); };
    rules.afterItems = [](Record& record, const LineItems&) {
        if (record.getCountry().empty()) {
            record.setCountry("US");
        }
        return std::string();
    };
    rules.name = [](const Record& record) { return record.getName(); };
    rules.street = [](const Record& record) { return record.getStreet(); };
    rules.setState = [](Record& record, std::string state) { record.setState(std::move(state)); };
    rules.ssn = [](const Record& record) { return record.getSSN(); };
    return rules;
}

// Where an employee import stores its records.
template <class Record> struct EmployeeStore {
    // Stores the records without conflict and returns the conflicts; sets the
    // flag when nothing could be stored.
    std::function<std::vector<Record>(std::vector<Record>, bool*)> merge;
    // The stored employee of a key, whole.
    std::function<Record(int)> read;
    // The selected employer's stored employees, for their names and SSNs.
    std::function<std::vector<Record>()> list;
    // Overwrites the stored employee whose key the record carries; 1 when done.
    std::function<int(Record)> update;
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
    std::string text;     // the line as read
};

// The conflict dialog's row: whose stored record changes, and by which line.
std::string ConflictRow(const std::string& storedName, const std::string& storedSsn,
                        const EmployeeConflict& conflict);

// "***-**-6789": the last four digits of an SSN.
std::string MaskedSsn(const std::string& ssn);

template <class Record> std::string FullName(const Record& record)
{
    return record.getLName().empty() ? record.getName() : record.getName() + " " + record.getLName();
}

// Takes the records as the reader builds them and stores them in batches.
template <class Record> class EmployeeSink : public RecordSink<Record> {
public:
    explicit EmployeeSink(const EmployeeStore<Record>& store) : store_(store) { batch_.reserve(kStoreBatch); }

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
        batch_.back().setValidated(false); // every imported employee waits for review
        lines_.push_back(line);
        texts_.push_back(text);
        return batch_.size() < kStoreBatch || Flush();
    }

    // Stores what is left of the batch; false when storing failed.
    bool Flush()
    {
        if (open_) {
            batch_.pop_back();
            open_ = false;
        }
        if (batch_.empty()) {
            return !failed_;
        }
        std::unordered_map<std::string, std::size_t> bySsn;
        for (std::size_t i = 0; i < batch_.size(); ++i) {
            bySsn.emplace(NumberDigits(batch_[i].getSSN()), i);
        }
        bool failed = false;
        const std::vector<Record> found = store_.merge(std::move(batch_), &failed);
        failed_ = failed_ || failed;
        for (const Record& conflict : found) {
            // The imported SSNs differ from each other, so the SSN finds the line.
            const auto at = bySsn.find(NumberDigits(conflict.getSSN()));
            if (at != bySsn.end()) {
                conflicts_.push_back({conflict.getPK(), lines_[at->second], FullName(conflict),
                                      std::move(texts_[at->second])});
            }
        }
        batch_.clear();
        batch_.reserve(kStoreBatch);
        lines_.clear();
        texts_.clear();
        return !failed_;
    }

    const std::vector<EmployeeConflict>& Conflicts() const { return conflicts_; }

private:
    const EmployeeStore<Record>& store_;
    std::vector<Record> batch_;
    std::vector<int> lines_;
    std::vector<std::string> texts_;
    std::vector<EmployeeConflict> conflicts_;
    bool open_ = false; // the last record of the batch waits for its line's end
    bool failed_ = false;
};

// How the conflicts' lines are read again onto the stored employees.
template <class Record> struct LineReplay {
    const std::vector<int>& columns;
    const ImportRules<Record>& rules;
    ReadOptions options;
};

// Lets the user choose the conflicts to apply and applies them, with the
// progress window's Cancel. False when cancelled or an update failed.
template <class Record>
bool ApplyConflicts(const std::vector<EmployeeConflict>& conflicts, const EmployeeStore<Record>& store,
                    const LineReplay<Record>& replay, bool& cancelled)
{
    std::unordered_map<int, const Record*> stored;
    const std::vector<Record> listed = store.list();
    for (const Record& record : listed) {
        stored.emplace(record.getPK(), &record);
    }
    std::vector<std::string> rows;
    for (const EmployeeConflict& conflict : conflicts) {
        const auto at = stored.find(conflict.key);
        rows.push_back(at != stored.end() ? ConflictRow(FullName(*at->second), at->second->getSSN(), conflict)
                                          : ConflictRow(std::string(), std::string(), conflict));
    }
    RecipientConflictImport choice;
    choice.setConflictLines(rows);
    if (choice.DoModal() != lw::ui::IDOK) {
        return true;
    }
    const std::vector<int> chosen = choice.selectedConflicts();
    lw::ui::ProgressWindow progress(QStringLiteral("Importing"), chosen.size());
    progress.SetTexts(QStringLiteral("Updating employee %1"), QStringLiteral("%1 of %2 updated"));
    std::vector<std::string> items;
    std::vector<int> ignored;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (!progress.Update(i, static_cast<int>(i) + 1)) {
            cancelled = true;
            return false;
        }
        const EmployeeConflict& conflict = conflicts[static_cast<std::size_t>(chosen[i])];
        Record record = store.read(conflict.key);
        SplitRecord(conflict.text, replay.options.delimiter, items);
        ApplyItems(record, replay.columns, items, replay.rules, replay.options, ignored);
        AfterItems(record, LineItems(replay.columns, items), replay.rules);
        record.setPK(conflict.key);
        record.setValidated(false);
        if (store.update(std::move(record)) != 1) {
            return false;
        }
    }
    return true;
}

// The end of an employee import whose file was read to its end. False when
// nothing stays stored (the dialog stays open).
template <class Record>
bool FinishEmployeeImport(const ReadSummary& summary, EmployeeSink<Record>& sink,
                          const EmployeeStore<Record>& store, const LineReplay<Record>& replay)
{
    const auto fail = [&store] {
        store.transaction->Rollbacktransaction();
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kStoreFailedText));
        return false;
    };
    bool flushed = false;
    {
        lw::ui::WaitCursor wait;
        flushed = sink.Flush();
    }
    if (!flushed) {
        return fail();
    }
    if (!ListProblems(summary.problems, *store.errorList, lw::FormErrorEmployeesHeading[store.family])) {
        store.transaction->Rollbacktransaction();
        return false;
    }
    if (!sink.Conflicts().empty()) {
        bool cancelled = false;
        if (!ApplyConflicts(sink.Conflicts(), store, replay, cancelled)) {
            if (cancelled) {
                store.transaction->Rollbacktransaction();
                return false;
            }
            return fail();
        }
    }
    if (store.transaction->Committransaction() != 1) {
        return fail();
    }
    ShowImportMessage(QStringLiteral("Import Complete"), store.completeText);
    return true;
}

// The storing of an employee import, around the reader.
template <class Record> class EmployeeImportEnd : public ImportEnd<Record> {
public:
    EmployeeImportEnd(EmployeeStore<Record> store, const std::vector<int>& columns,
                      const ImportRules<Record>& rules, const ReadOptions& options)
        : store_(std::move(store)), sink_(store_), replay_{columns, rules, options}
    {
    }

    RecordSink<Record>& Sink() override { return sink_; }
    bool Begin() override
    {
        if (store_.transaction->Begintransaction() == 1) {
            return true;
        }
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kStoreFailedText));
        return false;
    }
    void Abandon() override { store_.transaction->Rollbacktransaction(); }
    bool Finish(const ReadSummary& summary) override
    {
        return FinishEmployeeImport(summary, sink_, store_, replay_);
    }

private:
    EmployeeStore<Record> store_;
    EmployeeSink<Record> sink_;
    LineReplay<Record> replay_;
};

} // namespace lw::import

namespace lw::import {

// The stores of the two employee imports: the selected employer's employees
// through the import facades, and the error list of each.
EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText);
EmployeeStore<RecipientGENInfo> GenEmployeeStore(QString completeText);

} // namespace lw::import

#pragma once
// What the two employee imports share: the steps around a line's items for
// an employee record, and the end of an employee import, which lists the
// records that failed a check, stores the new employees, and lets the user
// choose which stored employees with the same SSN the imported ones replace.

#include "app/common/error_dialog.h"
#include "app/import/import_dialog.h"
#include "app/import/recipient_conflict_import.h"
#include "library/records/records.h"
#include "platform/ui/progress_window.h"

#include <QString>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lw::import {

inline constexpr const char* kStoreFailedText = "\n\n\n\t\t\t\t   Unable to store the imported Employees.";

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
    rules.start = [](Record& record) { record.setCompany_FK(SelectedEmployerKey()); };
    rules.afterItems = [](Record& record) {
        if (record.getCountry().empty()) {
            record.setCountry("US");
        }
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
    // Overwrites the stored employee whose key the record carries; 1 when done.
    std::function<int(Record)> update;
    std::function<int()> commit;
    lw::FormErrorDialog* errorList = nullptr;
    int family = 0; // the error list's heading flag to raise
    QString completeText;
};

// The end of an employee import that read its whole file. False when it
// stopped before storing anything (the dialog stays open).
template <class Record>
bool FinishEmployeeImport(ReadResult<Record>& read, const EmployeeStore<Record>& store)
{
    if (!ListFailedRecords(read, *store.errorList, lw::FormErrorEmployeesHeading[store.family])) {
        return false;
    }
    std::map<std::string, int> lineOfSsn;
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        lineOfSsn.emplace(NumberDigits(read.records[i].getSSN()), read.lines[i]);
    }
    bool failed = false;
    std::vector<Record> conflicts;
    {
        lw::ui::WaitCursor wait;
        conflicts = store.merge(std::move(read.records), &failed);
    }
    if (failed) {
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kStoreFailedText));
        return false;
    }
    bool overwriteFailed = false;
    if (!conflicts.empty()) {
        std::vector<std::string> lines;
        for (const Record& conflict : conflicts) {
            // Imported SSNs differ from each other, so the SSN finds the line.
            const auto found = lineOfSsn.find(NumberDigits(conflict.getSSN()));
            lines.push_back(conflict.getName() + "  (line " +
                            std::to_string(found != lineOfSsn.end() ? found->second : 0) + ")");
        }
        RecipientConflictImport choice;
        choice.setConflictLines(lines);
        if (choice.DoModal() == lw::ui::IDOK) {
            lw::ui::WaitCursor wait;
            for (const int position : choice.selectedConflicts()) {
                if (store.update(conflicts[static_cast<std::size_t>(position)]) != 1) {
                    overwriteFailed = true;
                }
            }
            store.commit();
        }
    }
    if (overwriteFailed) {
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kStoreFailedText));
    } else {
        ShowImportMessage(QStringLiteral("Import Complete"), store.completeText);
    }
    return true;
}

} // namespace lw::import

namespace lw::import {

// The stores of the two employee imports: the selected employer's employees
// through the import facades, and the error list of each.
EmployeeStore<RecipientALEInfo> AleEmployeeStore(QString completeText);
EmployeeStore<RecipientGENInfo> GenEmployeeStore(QString completeText);

} // namespace lw::import

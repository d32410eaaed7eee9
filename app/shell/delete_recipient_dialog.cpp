#include "app/shell/delete_recipient_dialog.h"

#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/output/air_groups.h"
#include "app/state/app_globals.h"

#include <algorithm>
#include <vector>

namespace lw {

using ui::ControlKind;
using ui::DialogTemplate;
namespace style = ui::style;

namespace {

const DialogTemplate kDeleteTemplate = {
    kDeleteRecipientDialog,
    "Delete Employee(s)",
    262,
    200,
    {
        {ui::kNoId, ControlKind::Icon, "271", 10, 6, 120, 22},
        {ui::kNoId, ControlKind::Static, "Please verify that you want to delete the following employees:", 10,
         32, 242, 10},
        {kDeleteList, ControlKind::ListBox, "", 10, 46, 242, 122,
         style::kSorted | style::kNoSelection | style::kVScroll | style::kBorder},
        {ui::IDOK, ControlKind::PushButton, "Confirm Delete", 66, 176, 60, 14, style::kDefault},
        {ui::IDCANCEL, ControlKind::PushButton, "Cancel", 136, 176, 60, 14},
    },
};

QString RowText(const RecipientListEntry& entry)
{
    return DeleteRowText(entry.lastName, entry.firstName, entry.middleName);
}

void AddRows(DeleteRecipientDialog& dialog, const std::vector<RecipientListEntry>& entries)
{
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(entries.size()));
    for (const RecipientListEntry& entry : entries) {
        rows << RowText(entry);
    }
    dialog.AddStrings(kDeleteList, rows);
}

// Deletes each record; the rows of those the store refused.
template <class Record, class Facade>
QStringList DeleteEach(const std::vector<RecipientListEntry>& entries, Record& toDelete, Facade& facade)
{
    QStringList refused;
    for (const RecipientListEntry& entry : entries) {
        toDelete.setPK(entry.pk);
        if (facade.DeleteRecipientInfo(toDelete) != 1) {
            refused << RowText(entry);
        }
    }
    return refused;
}

// Deletes the records together, with one commit rather than one per
// employee; when the store refuses any of them, all stay, and each is then
// deleted on its own so that only those refused are left and named. Together
// they go in the order of their keys, the order in which employees are added
// and so, mostly, the order of their rows and of the child tables' index in
// the file: in the list's name order each delete lands on another page, and a
// large selection pushes the changed pages out of SQLite's cache to the disk
// many times over before the commit.
template <class Record, class Facade>
QStringList DeleteTogether(const std::vector<RecipientListEntry>& entries, Record& toDelete, Facade& facade)
{
    std::vector<int> keys;
    keys.reserve(entries.size());
    for (const RecipientListEntry& entry : entries) {
        keys.push_back(entry.pk);
    }
    std::sort(keys.begin(), keys.end());
    const bool deleted = entries.size() > 1 && air::StoreInOneTransaction([&] {
                             for (const int key : keys) {
                                 toDelete.setPK(key);
                                 if (facade.DeleteRecipientInfo(toDelete) != 1) {
                                     return false;
                                 }
                             }
                             return true;
                         });
    return deleted ? QStringList() : DeleteEach(entries, toDelete, facade);
}

void ReportRefused(const QStringList& refused)
{
    setMessage(nullptr, QStringLiteral("Delete Employee(s)"),
               QStringLiteral("The following employees could not be deleted:\n\n\t") +
                   refused.join(QStringLiteral("\n\t")),
               0);
    errorDialog.DoModal();
}

} // namespace

QString DeleteRowText(const std::string& lastName, const std::string& firstName,
                      const std::string& middleName)
{
    std::string row = lastName + ", " + firstName;
    if (!middleName.empty()) {
        row += " " + middleName;
    }
    return QString::fromStdString(row);
}

DeleteRecipientDialog::DeleteRecipientDialog(ui::Dialog* owner) : Dialog(kDeleteTemplate, owner)
{
    InstallProgramIcons();
    OnCommand(ui::IDOK, [this] { OnConfirmDelete(); });
    OnCommand(ui::IDCANCEL, [this] { OnCancelButton(*this); });
}

bool DeleteRecipientDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetProgramWindowIcon(*this);
    ResetContent(kDeleteList);
    if (employeeFamily == 1) {
        AddRows(*this, selectedALEEmployees.Entries());
    } else {
        AddRows(*this, selectedGENEmployees.Entries());
    }
    return true;
}

void DeleteRecipientDialog::OnConfirmDelete()
{
    EndDialog(ui::IDOK);
    // A delete the store refuses leaves that employee listed after the refill,
    // and is said with the employee's name.
    QStringList refused;
    if (employeeFamily == 1) {
        refused = DeleteTogether(selectedALEEmployees.Entries(), employeeToDeleteALE, recipientALEFacade);
    } else if (employeeFamily == 0) {
        refused = DeleteTogether(selectedGENEmployees.Entries(), employeeToDeleteGEN, recipientGENFacade);
    }
    if (!refused.isEmpty()) {
        ReportRefused(refused);
    }
}

void DeleteRecipientDialog::OnCancel()
{
    EndDialog(kDeleteCancelled);
}

} // namespace lw

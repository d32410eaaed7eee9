#include "app/shell/delete_recipient_dialog.h"

#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/write_lock_wait.h"
#include "library/database/sqlite_wrapper.h"
#include "platform/ui/progress_window.h"

#include <algorithm>
#include <span>
#include <unordered_set>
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

// How a delete of the highlighted employees ended.
enum class DeleteEnd {
    Done,          // every employee deleted but those refused
    Busy,          // another program still wrote to the file when the wait ran out
    WaitCancelled, // Cancel pressed while the delete waited for that program
    Cancelled,     // Cancel pressed while the employees were being deleted
    Failed,        // the file could not be written to
};

struct DeleteResult {
    DeleteEnd end = DeleteEnd::Failed;
    QStringList refused; // the rows of those the store refused, in the list's order
};

// Deletes the records together, in one transaction with one commit, each with
// a failure of its own, so that an employee the store refuses stays as it was
// and the others still go. The file's write lock is taken first through the
// program's one wait for another program's write, in a window with Cancel,
// and the deleting itself shows the wait window once it takes a while;
// either Cancel deletes nothing. The records go in the order of their keys,
// the order in which employees are added and so, mostly, the order of their
// rows and of the child tables' index in the file: in the list's name order
// each delete lands on another page, and a large selection pushes the changed
// pages out of SQLite's cache to the disk many times over before the commit.
// The employees deleted between two looks at the wait window's Cancel.
constexpr std::size_t kDeleteStep = 500;

template <class Facade>
DeleteResult DeleteTogether(const std::vector<RecipientListEntry>& entries, Facade& facade)
{
    DeleteResult result;
    ImportTransactionFacade transaction;
    switch (TakeWriteLock(transaction, QString::fromUtf8(kDeleteCaption), CppSQLite3DB::kDefaultBusyTimeoutMs,
                          QString::fromUtf8(kDeleteWaitNote))) {
    case WriteLock::Taken:
        break;
    case WriteLock::Busy:
        result.end = DeleteEnd::Busy;
        return result;
    case WriteLock::Cancelled:
        result.end = DeleteEnd::WaitCancelled;
        return result;
    case WriteLock::Failed:
        return result;
    }
    std::vector<int> keys;
    keys.reserve(entries.size());
    for (const RecipientListEntry& entry : entries) {
        keys.push_back(entry.pk);
    }
    std::sort(keys.begin(), keys.end());
    ui::ProgressWindow progress(QString::fromUtf8(kDeleteCaption), keys.size());
    progress.SetTexts(QStringLiteral("Deleting employee %1"), QStringLiteral("%1 of %2 employees deleted"));
    std::vector<int> refusedKeys;
    for (std::size_t done = 0; done < keys.size(); done += kDeleteStep) {
        if (!progress.Update(done, static_cast<int>(done) + 1)) {
            transaction.Rollbacktransaction();
            result.end = DeleteEnd::Cancelled;
            return result;
        }
        const std::span<const int> step =
            std::span<const int>(keys).subspan(done, std::min(kDeleteStep, keys.size() - done));
        if (facade.DeleteRecipientsApart(step, refusedKeys) < 0) {
            transaction.Rollbacktransaction();
            return result;
        }
    }
    progress.Close();
    if (transaction.Committransaction() != 1) {
        return result;
    }
    result.end = DeleteEnd::Done;
    const std::unordered_set<int> refused(refusedKeys.begin(), refusedKeys.end());
    for (const RecipientListEntry& entry : entries) {
        if (refused.count(entry.pk) != 0) {
            result.refused << RowText(entry);
        }
    }
    return result;
}

void SayDeleted(const QString& text)
{
    setMessage(nullptr, QString::fromUtf8(kDeleteCaption), text, 0);
    errorDialog.DoModal();
}

// Says how the delete ended, unless every employee went.
void ReportDelete(const DeleteResult& result)
{
    switch (result.end) {
    case DeleteEnd::Done:
        if (!result.refused.isEmpty()) {
            SayDeleted(QStringLiteral("The following employees could not be deleted:\n\n\t") +
                       result.refused.join(QStringLiteral("\n\t")));
        }
        return;
    case DeleteEnd::Busy:
    case DeleteEnd::WaitCancelled:
        // Cancelled or run out while it waited for another program: the
        // cause is the box's.
        FileHeldSaid();
        SayDeleted(QString::fromUtf8(kDeleteBusyText));
        return;
    case DeleteEnd::Cancelled:
        SayDeleted(QString::fromUtf8(kDeleteCancelledText));
        return;
    case DeleteEnd::Failed:
        SayDeleted(QString::fromUtf8(kDeleteFailedText));
        return;
    }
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
    DeleteResult result;
    if (employeeFamily == 1) {
        result = DeleteTogether(selectedALEEmployees.Entries(), recipientALEFacade);
    } else if (employeeFamily == 0) {
        result = DeleteTogether(selectedGENEmployees.Entries(), recipientGENFacade);
    } else {
        return;
    }
    if (result.end != DeleteEnd::Done) {
        // Nothing was deleted: the main window keeps the highlight.
        EndDialog(kDeleteCancelled);
    }
    ReportDelete(result);
}

void DeleteRecipientDialog::OnCancel()
{
    EndDialog(kDeleteCancelled);
}

} // namespace lw

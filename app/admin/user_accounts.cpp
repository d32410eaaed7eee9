/*
 * Runs the administrator's user-accounts window and its delete confirmation. AdminDialog lists the
 * accounts from userInfoFacade, leaving out the default and service logins, and keeps rowKeys_
 * matched row for row with the sorted list. Add and Update open the details window, while Delete
 * first checks that an administrator would remain and then opens DeleteUser. The globals
 * selectedUserKey and userDetailsMode hand the chosen account and mode to the child windows, so
 * they are set before each DoModal. Every database read or write sits under a HeldFileWatch, so a
 * file held by another program is reported rather than taken for empty or failed data.
 */
#include "app/admin/user_accounts.h"

#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "library/database/built_in_logins.h"
#include "library/database/exceptions.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

// Key of the account the child windows act on, or -1 for none; fillUserList also uses it to select
// that account's row again.
int selectedUserKey = -1;
// Set by OnAddUser and OnUpdateUser just before the details window opens.
int userDetailsMode = kAddUserMode;

namespace {

const DialogTemplate kAdminTemplate = {
    kAdminDialogId,
    "Larchwell 1095 Admin",
    262,
    178,
    {
        {lw::ui::kNoId, ControlKind::Static, "Users", 10, 8, 60, 8},
        {kUserList, ControlKind::ListBox, "", 10, 19, 160, 150,
         style::kSorted | style::kVScroll | style::kHScroll | style::kBorder},
        {kAdminAddUser, ControlKind::PushButton, "Add User", 180, 19, 72, 14},
        {kAdminUpdateUser, ControlKind::PushButton, "Update User", 180, 39, 72, 14},
        {kAdminDeleteUser, ControlKind::PushButton, "Delete User", 180, 59, 72, 14},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Close", 180, 155, 72, 14},
    },
};

const DialogTemplate kDeleteTemplate = {
    kDeleteUserDialogId,
    "Delete User",
    262,
    84,
    {
        {lw::ui::kNoId, ControlKind::Static, "Please verify that you want to delete the following user", 8,
         10, 246, 10, style::kCenter},
        {kDeletedUserName, ControlKind::Static, "", 8, 26, 246, 22, style::kCenter},
        {kConfirmDelete, ControlKind::PushButton, "Confirm Delete", 59, 60, 68, 14},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 135, 60, 68, 14},
    },
};

} // namespace

// When the service login cannot be read, the name is empty, and then IsBuiltInLoginName matches
// only the default name and an empty name.
std::string ServiceLoginName()
{
    try {
        return lw::ServiceLogin().name;
    } catch (const CppSQLite3Exception&) {
        return {};
    }
}

bool IsBuiltInLoginName(const std::string& name)
{
    return name == kDefaultLoginName || name == ServiceLoginName();
}

// Builds the text as `breaks` newlines, then the tab-indented quoted `between` if given, then the
// fixed text, then the reason after a blank line; with breaks 1 and nothing else the text is "\n"
// followed by the message.
void ShowAccountMessage(const AccountMessage& message, const QString& between, int breaks,
                        const QString& reason)
{
    QString text = QString(breaks, QLatin1Char('\n'));
    if (!between.isEmpty()) {
        // Only the reserved service name is shown inside its message.
        text += QStringLiteral("\t\t'") + between;
    }
    text += QString::fromUtf8(message.text);
    if (!reason.isEmpty()) {
        text += QStringLiteral("\n\n") + reason;
    }
    setMessage(nullptr, QString::fromUtf8(message.caption), text, 0);
    errorDialog.DoModal();
}

// --- AdminDialog -------------------------------------------------------------------

AdminDialog::AdminDialog() : Dialog(kAdminTemplate)
{
    InstallProgramIcons();
    OnSelChange(kUserList, [this] { OnSelectUser(); });
    OnCommand(kAdminAddUser, [this] { OnAddUser(); });
    OnCommand(kAdminUpdateUser, [this] { OnUpdateUser(); });
    OnCommand(kAdminDeleteUser, [this] { OnDeleteUser(); });
    OnCommand(lw::ui::IDCANCEL, [this] { OnCloseAdmin(); });
}

bool AdminDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    if (!fillUserList()) {
        // Accounts read from a file another program holds are no list of none.
        EndDialog(lw::ui::IDCANCEL);
        return false;
    }
    Enable(kAdminAddUser);
    Enable(kAdminUpdateUser, false);
    Enable(kAdminDeleteUser, false);
    return true;
}

// If the file is held, the function returns false before the list is cleared, so the old rows and
// rowKeys_ stay matched to each other.
bool AdminDialog::fillUserList(const QString& done)
{
    std::vector<UserInfo> users;
    {
        const HeldFileWatch held;
        users = userInfoFacade.FillUserList();
        if (held.Held()) {
            // After a change was stored, the box says what was done.
            if (done.isEmpty()) {
                SayFileHeld(Caption(), QStringLiteral("The user accounts were not read."));
            } else {
                SayFileHeldAfterWork(Caption(),
                                     done + QStringLiteral(" The list of users was not read again."));
            }
            return false;
        }
    }
    ResetContent(kUserList);
    rowKeys_.clear();
    for (const UserInfo& user : users) {
        if (IsBuiltInLoginName(user.getUserName())) {
            continue;
        }
        // The list sorts itself: the key goes to the row the name was put in.
        const int row = AddString(kUserList, QString::fromStdString(user.getUserName()));
        if (row < 0) {
            continue;
        }
        rowKeys_.insert(rowKeys_.begin() + row, user.getPK());
    }
    // Any row whose key equals selectedUserKey is selected again; with -1 no row matches and
    // nothing is selected.
    for (std::size_t row = 0; row < rowKeys_.size(); ++row) {
        if (rowKeys_[row] == selectedUserKey) {
            SetCurSel(kUserList, static_cast<int>(row));
        }
    }
    return true;
}

int AdminDialog::SelectedKey() const
{
    // Gives -1 when nothing is selected or the row lies beyond rowKeys_.
    const int row = GetCurSel(kUserList);
    return row >= 0 && row < static_cast<int>(rowKeys_.size()) ? rowKeys_[row] : -1;
}

void AdminDialog::EnableButtons()
{
    const bool selected = GetCurSel(kUserList) >= 0;
    Enable(kAdminAddUser);
    Enable(kAdminUpdateUser, selected);
    Enable(kAdminDeleteUser, selected);
}

void AdminDialog::OnSelectUser()
{
    EnableButtons();
}

void AdminDialog::OnAddUser()
{
    userDetailsMode = kAddUserMode;
    UserDetailsDialog details(this);
    // The details window ends with its own dialog id only when it stored a change, and any other
    // result counts as nothing added.
    const bool added = details.DoModal() == kUserDetailsDialogId;
    if (!added && CommandGaveUpOnFile()) {
        return; // the window said why it did not open
    }
    // The highest key is the new account when one was added.
    selectedUserKey = userInfoFacade.GetNewUserPK();
    fillUserList(added ? QStringLiteral("The user was added.") : QString());
    EnableButtons();
}

void AdminDialog::OnUpdateUser()
{
    const int key = SelectedKey();
    if (key < 0) {
        return;
    }
    userDetailsMode = kUpdateUserMode;
    selectedUserKey = key;
    UserDetailsDialog details(this);
    const bool saved = details.DoModal() == kUserDetailsDialogId;
    if (!saved && CommandGaveUpOnFile()) {
        return; // the window said why it did not open
    }
    fillUserList(saved ? QStringLiteral("The user was saved.") : QString());
    EnableButtons();
}

void AdminDialog::OnDeleteUser()
{
    const int key = SelectedKey();
    if (key < 0) {
        return;
    }
    // Accounts that would remain need an administrator among them.
    const HeldFileWatch held;
    // The second read runs only when other accounts exist; with none left, deleting this one is
    // allowed. Both reads come before one held-file check, so that check covers them both.
    const bool others = userInfoFacade.hasNonDefaultLogin(false, key);
    const bool administrator = others && userInfoFacade.hasNonDefaultLogin(true, key);
    if (SaidFileHeld(held, Caption(), QStringLiteral("The user was not deleted."))) {
        return;
    }
    if (others && !administrator) {
        ShowAccountMessage(kLastAdministrator, {}, 1);
        return;
    }
    selectedUserKey = key;
    DeleteUser confirm(this);
    const bool deleted = confirm.DoModal() == kDeleteUserDialogId;
    // Cleared after the confirmation so the refreshed list selects no row, and EnableButtons then
    // turns Update and Delete off.
    selectedUserKey = -1;
    if (!deleted && CommandGaveUpOnFile()) {
        return; // the window said why nothing was deleted
    }
    fillUserList(deleted ? QStringLiteral("The user was deleted.") : QString());
    EnableButtons();
}

void AdminDialog::OnCloseAdmin()
{
    // Cleared so that the next opening of the window starts with no account chosen.
    selectedUserKey = -1;
    EndDialog(lw::ui::IDCANCEL);
}

// --- DeleteUser ----------------------------------------------------------------------

DeleteUser::DeleteUser(lw::ui::Dialog* owner) : Dialog(kDeleteTemplate, owner)
{
    InstallProgramIcons();
    OnCommand(kConfirmDelete, [this] { OnConfirmDelete(); });
}

// Shows the name of the account OnDeleteUser stored in selectedUserKey; if that read hits a held
// file, the window closes before it is shown.
bool DeleteUser::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    const HeldFileWatch held;
    const UserInfo user = userInfoFacade.GetUserInfo(selectedUserKey);
    if (SaidFileHeld(held, Caption(), QStringLiteral("The user was not deleted."))) {
        EndDialog(lw::ui::IDCANCEL);
        return false;
    }
    SetText(kDeletedUserName, QString::fromStdString(user.getUserName()));
    return true;
}

void DeleteUser::OnConfirmDelete()
{
    const HeldFileWatch held;
    // A result of 1 means the account was deleted. A failure caused by a held file is reported as
    // held, and any other failure shows kDeleteFailed. Either way IDCANCEL tells OnDeleteUser that
    // nothing was deleted.
    const bool deleted = deleteUserFacade.Deleteuser(selectedUserKey) == 1;
    if (!deleted && SaidFileHeld(held, Caption(), QStringLiteral("The user was not deleted."))) {
        EndDialog(lw::ui::IDCANCEL);
        return;
    }
    if (!deleted) {
        ShowAccountMessage(kDeleteFailed);
        EndDialog(lw::ui::IDCANCEL);
        return;
    }
    // Ending with the window's own id is how OnDeleteUser recognises a completed delete.
    EndDialog(kDeleteUserDialogId);
}

} // namespace lw

// The user-details dialog: adds an account or changes one, after the checks
// of the typed name and passwords.
#include "app/admin/user_accounts.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "library/database/built_in_logins.h"
#include "library/interface/database_holder.h"

#include <QLineEdit>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kDetailsTemplate = {
    kUserDetailsDialogId,
    "User Details",
    282,
    144,
    {
        {lw::ui::kNoId, ControlKind::GroupBox, "User Information", 7, 6, 268, 106},
        {lw::ui::kNoId, ControlKind::Static, "User Name", 16, 24, 70, 8},
        {kUserName, ControlKind::Edit, "", 92, 21, 172, 14, style::kBorder},
        {lw::ui::kNoId, ControlKind::Static, "Password", 16, 45, 70, 8},
        {kUserPassword, ControlKind::Edit, "", 92, 42, 172, 14, style::kBorder | style::kPassword},
        {lw::ui::kNoId, ControlKind::Static, "Re-enter Password", 16, 66, 70, 8},
        {kUserPasswordAgain, ControlKind::Edit, "", 92, 63, 172, 14, style::kBorder | style::kPassword},
        {kUserAdministrator, ControlKind::CheckBox, "This user should be granted ADMIN privileges", 16, 88,
         248, 12},
        {kDetailsAddUser, ControlKind::PushButton, "Add User", 48, 122, 60, 14, style::kDefault},
        {kDetailsUpdateUser, ControlKind::PushButton, "Update User", 114, 122, 60, 14},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 180, 122, 60, 14},
    },
};

// How many logins the store holds, the built-in ones included, and how many
// of them are administrators.
struct LoginCounts {
    int logins = 0;
    int administrators = 0;
};

LoginCounts CountLogins()
{
    LoginCounts counts;
    for (const UserInfo& user : userInfoFacade.FillUserList()) {
        ++counts.logins;
        counts.administrators += user.getUserType() ? 1 : 0;
    }
    return counts;
}

// The two built-in logins every company database holds.
constexpr int kBuiltInLogins = 2;

// What a window that stopped on a file another program held did not do.
QString NotDone(int mode)
{
    return mode == kAddUserMode ? QStringLiteral("The user was not added.")
                                : QStringLiteral("The user was not saved.");
}

} // namespace

UserDetailsDialog::UserDetailsDialog(lw::ui::Dialog* owner) : Dialog(kDetailsTemplate, owner)
{
    InstallProgramIcons();
    OnCommand(kDetailsAddUser, [this] { OnSave(kAddUserMode); });
    OnCommand(kDetailsUpdateUser, [this] { OnSave(kUpdateUserMode); });
}

bool UserDetailsDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    const QFont typed = lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
    for (const int edit : {kUserName, kUserPassword, kUserPasswordAgain}) {
        SetControlFont(edit, typed);
    }
    // An account or a count read from a file another program holds is none
    // to show or to decide by: the window does not open, and says why.
    if (!(userDetailsMode == kUpdateUserMode ? InitUpdateMode() : InitAddMode())) {
        EndDialog(lw::ui::IDCANCEL);
        return false;
    }
    return true;
}

bool UserDetailsDialog::InitUpdateMode()
{
    Enable(kDetailsAddUser, false);
    SetDefaultButton(kDetailsUpdateUser);
    const HeldFileWatch held;
    editedUser = userInfoFacade.GetUserInfo(selectedUserKey);
    const LoginCounts counts = CountLogins();
    if (SaidFileHeld(held, Caption(), QStringLiteral("The user was not opened."))) {
        return false;
    }
    originalName = editedUser.getUserName();

    const std::string service = ServiceLoginName();
    if (!service.empty() && userInfoFacade.Loginname() == service) {
        for (const int edit : {kUserPassword, kUserPasswordAgain}) {
            if (auto* line = ControlAs<QLineEdit>(edit)) {
                line->setEchoMode(QLineEdit::Normal);
            }
        }
    }

    // An administrator keeps the flag unless another administrator account
    // remains; an ordinary account may always be promoted. The only account
    // stays as it is.
    bool boxEnabled = !editedUser.getUserType();
    if (counts.logins == kBuiltInLogins + 1) {
        boxEnabled = false;
    } else if (counts.administrators >= kBuiltInLogins + 2) {
        boxEnabled = true;
    }
    Enable(kUserAdministrator, boxEnabled);

    // No stored password is shown: edits left empty keep it.
    SetText(kUserName, QString::fromStdString(originalName));
    SetText(kUserPassword, QString());
    SetText(kUserPasswordAgain, QString());
    SetCheck(kUserAdministrator, editedUser.getUserType() ? 1 : 0);
    return true;
}

bool UserDetailsDialog::InitAddMode()
{
    Enable(kDetailsUpdateUser, false);
    // The first account of a database is always an administrator; a count
    // that gave up is no count of none.
    const HeldFileWatch held;
    const LoginCounts counts = CountLogins();
    if (SaidFileHeld(held, Caption(), NotDone(kAddUserMode))) {
        return false;
    }
    const bool first = counts.logins <= kBuiltInLogins;
    SetCheck(kUserAdministrator, first ? 1 : 0);
    Enable(kUserAdministrator, !first);
    return true;
}

bool UserDetailsDialog::Refused(int mode, const std::string& name, const std::string& password,
                                const std::string& again)
{
    // An update may leave both password edits empty to keep the stored one.
    if (name.empty() || (password.empty() && mode == kAddUserMode)) {
        ShowAccountMessage(kBothRequired);
        return true;
    }
    const std::string service = ServiceLoginName();
    if (!service.empty() && name == service) {
        ShowAccountMessage(kServiceNameReserved, QString::fromStdString(service));
        return true;
    }
    if (name == kDefaultLoginName) {
        ShowAccountMessage(kDefaultNameReserved);
        return true;
    }
    bool taken = false;
    {
        // A check that gave up finds the name neither free nor taken.
        const HeldFileWatch held;
        taken = userInfoFacade.isNameTaken(name) != 0;
        if (SaidFileHeld(held, Caption(), NotDone(mode))) {
            return true;
        }
    }
    if (taken && (mode == kAddUserMode || name != originalName)) {
        ShowAccountMessage(kNameTaken);
        return true;
    }
    if (password != again) {
        ShowAccountMessage(kPasswordsDiffer);
        return true;
    }
    return false;
}

void UserDetailsDialog::OnSave(int mode)
{
    const std::string name = GetText(kUserName).toStdString();
    const std::string password = GetText(kUserPassword).toStdString();
    const std::string again = GetText(kUserPasswordAgain).toStdString();
    if (Refused(mode, name, password, again)) {
        return;
    }
    editedUser.setUserName(name);
    editedUser.setPassword(password);
    editedUser.setRenterpassword(again);
    editedUser.setUserType(GetCheck(kUserAdministrator) == 1);

    // A store that gave up on a file another program holds says so, and
    // the window keeps what was typed.
    const HeldFileWatch held;
    if (mode == kAddUserMode) {
        if (userInfoFacade.AddUserInfo(editedUser) != 1) {
            if (!SaidFileHeld(held, Caption(), NotDone(mode))) {
                ShowAccountMessage(kSaveFailed, {}, 3, QString::fromStdString(CompanyStoreFailureReason()));
            }
            return;
        }
    } else {
        if (userInfoFacade.UpdateUserInfo(editedUser) != 1) {
            if (!SaidFileHeld(held, Caption(), NotDone(mode))) {
                ShowAccountMessage(kSaveFailed);
            }
            return;
        }
        // A change of one's own account, the administrator flag included,
        // takes effect at once.
        if (editedUser.getPK() == userInfoFacade.getPK()) {
            // The administrator flag is taken from the store only: unread,
            // the account counts as an ordinary one.
            userInfoFacade.SetuserInfo(editedUser);
            if (held.Held()) {
                SayFileHeldAfterWork(Caption(),
                                     QStringLiteral("The user was saved, but its rights were not read "
                                                    "again: until the next login it works as an "
                                                    "ordinary user."));
            }
        }
    }
    EndDialog(kUserDetailsDialogId);
}

} // namespace lw

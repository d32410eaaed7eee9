/*
 * Builds the login dialog from its template, wires the two buttons, and reports how it ended
 * through the public fields that the caller reads after DoModal. OnInitDialog resets those fields
 * each time the dialog opens. OnExecuteLogin copies the typed name and password into credentials,
 * then checks them either against the open database through loginFacade or, in restore mode,
 * against restoreFile through OnRestoreLogin. A refused login clears both edits and keeps the
 * dialog open for another try.
 */
#include "app/admin/login_dialog.h"

#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kLoginTemplate = {
    kLoginDialogId,
    "Larchwell 1095 Login",
    236,
    104,
    {
        {lw::ui::kNoId, ControlKind::Static, "Name", 14, 16, 44, 8},
        {kLoginName, ControlKind::Edit, "", 62, 13, 160, 14, style::kBorder},
        {lw::ui::kNoId, ControlKind::Static, "Password", 14, 38, 44, 8},
        {kLoginPassword, ControlKind::Edit, "", 62, 35, 160, 14, style::kBorder | style::kPassword},
        {kLoginRestoreHint, ControlKind::Static, "Please log in as an Administrator to complete restore.", 8,
         57, 220, 10, style::kCenter | style::kHidden},
        {kExecuteLogin, ControlKind::PushButton, "Execute Login", 48, 78, 64, 14, style::kDefault},
        {kCancelLogin, ControlKind::PushButton, "Cancel Login", 124, 78, 64, 14},
    },
};

} // namespace

LoginDialog::LoginDialog() : Dialog(kLoginTemplate)
{
    InstallProgramIcons();
    OnCommand(kExecuteLogin, [this] { OnExecuteLogin(); });
    OnCommand(kCancelLogin, [this] { OnCancelLogin(); });
}

bool LoginDialog::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    const QFont typed = lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
    SetControlFont(kLoginName, typed);
    SetControlFont(kLoginPassword, typed);
    cancelled = -1;
    notAdministrator = 0;
    restorePassed = 0;
    restoreUnread = 0;
    // In restore mode loggedIn keeps its value, so checking a backup's login never touches the
    // open database's login state.
    if (restoreMode != 1) {
        loggedIn = 0;
    }
    Show(kLoginRestoreHint, restoreMode == 1);
    SetFocus(kLoginName);
    return false;
}

void LoginDialog::OnClose()
{
    OnCancelLogin();
}

void LoginDialog::OnExecuteLogin()
{
    cancelled = 0;
    credentials.setUserName(GetText(kLoginName).toStdString());
    credentials.setPassword(GetText(kLoginPassword).toStdString());
    if (restoreMode == 1) {
        OnRestoreLogin();
        return;
    }
    // The watch is started before the login call, so that SaidFileHeld can tell a failure caused
    // by another program holding the file from a wrong password.
    const HeldFileWatch held;
    // Any result other than 1 counts as a failed login.
    const bool loggedOn = loginFacade.executelogin(credentials) == 1;
    if (!loggedOn && SaidFileHeld(held, Caption(), QStringLiteral("You were not logged in."))) {
        // The login was not refused: what was typed stays to try again.
        return;
    }
    if (!loggedOn) {
        RefuseLogin();
        return;
    }
    loggedIn = 1;
    EndDialog(kLoginSucceeded);
}

void LoginDialog::RefuseLogin()
{
    setMessage(nullptr, QString::fromUtf8(kInvalidLoginCaption), QString::fromUtf8(kInvalidLoginText), 0);
    errorDialog.DoModal();
    SetText(kLoginName, QString());
    SetText(kLoginPassword, QString());
    SetFocus(kLoginName);
}

void LoginDialog::OnRestoreLogin()
{
    switch (loginFacade.CheckLoginOfFile(restoreFile, credentials)) {
    case LarchwellLoginDialogClass::kFileLoginAdministrator:
        restorePassed = 1;
        EndDialog(kLoginSucceeded);
        return;
    case LarchwellLoginDialogClass::kFileLoginUser:
        // Only an administrator of the backup may restore it; the caller
        // says why.
        notAdministrator = 1;
        // This ends with kLoginDialogId rather than kLoginSucceeded, so a caller that tests only
        // the result never sees success here.
        EndDialog(kLoginDialogId);
        return;
    case LarchwellLoginDialogClass::kFileLoginRefused:
        RefuseLogin();
        return;
    // Any other result of CheckLoginOfFile is treated as a backup copy that could not be read.
    default:
        restoreUnread = 1;
        EndDialog(kLoginDialogId);
        return;
    }
}

void LoginDialog::OnCancelLogin()
{
    // The restore's login leaves the open database as it is.
    if (restoreMode != 1) {
        loginFacade.logincancel();
    }
    cancelled = 1;
    EndDialog(kLoginDialogId);
}

} // namespace lw

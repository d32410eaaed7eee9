#pragma once
// The login dialog: asks for a user name and password when a company database
// with user accounts is opened, or when a backup with accounts is restored.
//
// How it ends, as the callers read it:
// - a valid login: `loggedIn` 1, result kLoginSucceeded;
// - Cancel Login or the close box: the company database is closed,
//   `cancelled` 1, result kLoginDialogId;
// - Escape: result IDCANCEL, the database stays open and `loggedIn` stays 0,
//   so that the caller can back it up before closing it.
// No caller goes on unless `loggedIn` is 1.
//
// In restore mode the login is checked against the backup's copy
// `restoreFile`, read only: the open database, its login and `loggedIn`
// stay as they are whatever the dialog's end. Only an administrator of the
// backup passes (`restorePassed` 1); a valid login of an ordinary user ends
// the dialog with `notAdministrator` 1, and a copy that cannot be read with
// `restoreUnread` 1.

#include "library/records/user_info.h"
#include "platform/ui/dialog.h"

#include <string>

namespace lw {

inline constexpr int kLoginDialogId = 224;
inline constexpr int kLoginName = 2171;
inline constexpr int kLoginPassword = 2172;
inline constexpr int kLoginRestoreHint = 2286;
inline constexpr int kExecuteLogin = 2169;
inline constexpr int kCancelLogin = 2170;
// The result of a successful login.
inline constexpr int kLoginSucceeded = kExecuteLogin;

inline constexpr const char* kInvalidLoginCaption = "Invalid Login";
inline constexpr const char* kInvalidLoginText = "\n\n\n\t\t\t      Invalid Login, Please try again";

class LoginDialog : public lw::ui::Dialog {
public:
    LoginDialog();

    bool OnInitDialog() override;
    void OnClose() override;

    // The name and password last typed; the other fields stay as built.
    UserInfo credentials;
    // -1 while the dialog is open, 0 once Execute Login is pressed, 1 after
    // Cancel Login or the close box.
    int cancelled = -1;
    // 1 while the Restore Database command asks for an administrator.
    int restoreMode = 0;
    // 1 when restore mode refused a valid login that is not an administrator.
    int notAdministrator = 0;
    // Restore mode: the file logged in to, and how the login ended.
    std::string restoreFile;
    int restorePassed = 0;
    int restoreUnread = 0;

private:
    void OnExecuteLogin();
    void OnRestoreLogin();
    void RefuseLogin();
    void OnCancelLogin();
};

} // namespace lw

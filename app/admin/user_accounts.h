#pragma once
// The user accounts of the open company database: the Admin dialog lists
// them and leads to the user-details dialog, which adds or changes one, and
// to the delete confirmation. The two built-in logins are never listed and
// their names cannot be given to an account.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>
#include <vector>

namespace lw {

// --- control ids ---------------------------------------------------------------
inline constexpr int kAdminDialogId = 169;
inline constexpr int kUserList = 1045;
inline constexpr int kAdminAddUser = 1188;
inline constexpr int kAdminUpdateUser = 1180;
inline constexpr int kAdminDeleteUser = 1713;

inline constexpr int kUserDetailsDialogId = 173;
inline constexpr int kUserName = 1183;
inline constexpr int kUserPassword = 1184;
inline constexpr int kUserPasswordAgain = 1185;
inline constexpr int kUserAdministrator = 2168;
inline constexpr int kDetailsAddUser = 1182;
inline constexpr int kDetailsUpdateUser = 1186;

inline constexpr int kDeleteUserDialogId = 175;
inline constexpr int kDeletedUserName = 2186;
inline constexpr int kConfirmDelete = 1040;

// --- messages, each shown with the OK-only error dialog ----------------------
struct AccountMessage {
    const char* caption;
    const char* text; // follows three line breaks
};
inline constexpr AccountMessage kBothRequired{"Error",
                                              "\t\t\t    Please enter both a User Name and a Password."};
// The service login's name goes between the two parts.
inline constexpr AccountMessage kServiceNameReserved{
    "Error", "' is a reserved User Name. Please use a different User Name."};
inline constexpr AccountMessage kDefaultNameReserved{
    "Error", "\t\t   'Default' is a reserved User Name. Please use a different User Name."};
inline constexpr AccountMessage kNameTaken{
    "Error", "\t    The desired User Name is already being used. Please use a different User Name."};
inline constexpr AccountMessage kPasswordsDiffer{
    "Passwords do not match!", "\t\t       Passwords do not match. Please re-enter both passwords."};
inline constexpr AccountMessage kSaveFailed{"Error", "\t\t\t    Unable to save the User."};
inline constexpr AccountMessage kDeleteFailed{"Error", "\t\t\t    Unable to delete the User."};
// Shown after a single line break.
inline constexpr AccountMessage kLastAdministrator{
    "Error", "Unable to delete user. If User Accounts are used, at least one of them must have Admin "
             "privileges. To delete this account, assign another user Admin privileges or delete all "
             "non-Admin Users first."};

// --- globals of the three dialogs ------------------------------------------------
// Key of the account the details dialog (update mode) and the delete dialog
// work on, and of the row the Admin list selects after a refill; -1 after
// Close and after a deletion.
extern int selectedUserKey;
inline constexpr int kAddUserMode = 0;
inline constexpr int kUpdateUserMode = 1;
// kAddUserMode or kUpdateUserMode for the next details dialog.
extern int userDetailsMode;

// The name of the built-in service login, from its setting; empty when the
// setting is missing.
std::string ServiceLoginName();
// Whether the name is one of the two built-in logins (exact comparison).
bool IsBuiltInLoginName(const std::string& name);

class AdminDialog : public lw::ui::Dialog {
public:
    AdminDialog();
    bool OnInitDialog() override;

    // Refills the list from the store, sorted, without the built-in logins,
    // and selects the row of selectedUserKey. False, the list as it was and
    // the clerk told why, when the read gave up on a file another program
    // held; `done` says what the command stored before, when it did.
    bool fillUserList(const QString& done = QString());
    // The key of the account shown in each list row, in row order.
    const std::vector<int>& RowKeys() const { return rowKeys_; }

private:
    void OnSelectUser();
    void OnAddUser();
    void OnUpdateUser();
    void OnDeleteUser();
    void OnCloseAdmin();
    void EnableButtons();
    int SelectedKey() const;

    std::vector<int> rowKeys_;
};

class UserDetailsDialog : public lw::ui::Dialog {
public:
    explicit UserDetailsDialog(lw::ui::Dialog* owner = nullptr);
    bool OnInitDialog() override;

    // The account's user name when the dialog opened in update mode.
    std::string originalName;

private:
    // False, the clerk told why, when a read gave up on a file another
    // program held.
    bool InitUpdateMode();
    bool InitAddMode();
    void OnSave(int mode);
    // Shows the first check the typed account fails; true when one failed.
    bool Refused(int mode, const std::string& name, const std::string& password, const std::string& again);
};

class DeleteUser : public lw::ui::Dialog {
public:
    explicit DeleteUser(lw::ui::Dialog* owner = nullptr);
    bool OnInitDialog() override;

private:
    void OnConfirmDelete();
};

// Shows one of the messages above, after `breaks` line breaks, through the
// error dialog with its OK button only.
void ShowAccountMessage(const AccountMessage& message, const QString& between = {}, int breaks = 3,
                        const QString& reason = {});

} // namespace lw

/*
 * Thin facade calls over the company database that turn its answers into the ints and records the
 * dialogs expect. Each store call runs in Guarded, Succeeded or Run, which turn a store error into
 * the fallback value given or into 0. The login calls first write the name and password into the
 * current-login globals, then have the database check them and load the login's key and type. Any
 * failed login ends in ResetCurrentLogin, so a failure never leaves a partial login current.
 */
#include "library/interface/login_facades.h"

#include "library/database/built_in_logins.h"
#include "library/database/current_login.h"
#include "library/interface/facade_call.h"

#include <utility>

using lw::facade::Company;
using lw::facade::Guarded;
using lw::facade::Run;
using lw::facade::Succeeded;

namespace {

constexpr int kAdministrator = 1;

} // namespace

// --- LarchwellLoginDialogClass ------------------------------------------------

int LarchwellLoginDialogClass::CheckLogins()
{
    // -1 excludes no key, so every login but the built-in ones counts.
    return Guarded(false, [] { return Company().hasNonDefaultLogin(false, -1); }) ? 1 : 0;
}

int LarchwellLoginDialogClass::readydb()
{
    return Guarded(false, [] { return Company().IsReady(); }) ? 1 : 0;
}

int LarchwellLoginDialogClass::executelogin(UserInfo user)
{
    setCurrentUserName(user.getUserName());
    setCurrentPassword(user.getPassword());
    const bool valid =
        Guarded(false, [] { return Company().validateLogin(false) && Company().getLoginInfo(); });
    if (!valid) {
        lw::ResetCurrentLogin();
    }
    return valid ? 1 : 0;
}

int LarchwellLoginDialogClass::logincancel()
{
    Run([] { Company().Close(); });
    return 1;
}

DatabaseInfo LarchwellLoginDialogClass::getinfopath()
{
    DatabaseInfo entry;
    entry.name = Guarded(std::string(), [] { return Company().GetName(); });
    // Read outside Guarded, because the path is kept by the database object and is still there
    // after the database is closed.
    entry.path = Company().path();
    entry.year = Guarded(-1, [] { return Company().GetYear(); });
    return entry;
}

int LarchwellLoginDialogClass::GetLoginInfo()
{
    // Only a database without accounts of its own may be entered without a
    // password being typed.
    if (CheckLogins() != 0) {
        lw::ResetCurrentLogin();
        return 0;
    }
    const bool loggedIn = Guarded(false, [] {
        // Inside the guard, so a failure to get the built-in login also ends as false and is
        // cleared below.
        const lw::BuiltInLogin builtIn = lw::DefaultLogin();
        setCurrentUserName(builtIn.name);
        setCurrentPassword(builtIn.password);
        return Company().getLoginInfo();
    });
    if (!loggedIn) {
        lw::ResetCurrentLogin();
    }
    return loggedIn ? 1 : 0;
}

int LarchwellLoginDialogClass::getusertype()
{
    // This is the inverse of userTypeAdmin: 0 means administrator here.
    return currentUserType == kAdministrator ? 0 : 1;
}

UserInfo LarchwellLoginDialogClass::GivenLogin()
{
    UserInfo given;
    if (currentUserName.empty()) {
        return given;
    }
    given.setUserName(currentUserName);
    given.setPassword(currentPassword);
    return given;
}

int LarchwellLoginDialogClass::ResumeLogin(UserInfo given)
{
    // Without accounts the given record is ignored and the built-in login is used.
    if (CheckLogins() == 0) {
        return GetLoginInfo();
    }
    if (given.getUserName().empty()) {
        lw::ResetCurrentLogin();
        return 0;
    }
    return executelogin(std::move(given));
}

int LarchwellLoginDialogClass::CheckLoginOfFile(std::string path, UserInfo user)
{
    switch (CompanyDatabase1095::loginOfFile(path, user.getUserName(), user.getPassword(),
                                             Company().busyTimeout())) {
    case CompanyDatabase1095::FileLogin::Refused:
        return kFileLoginRefused;
    case CompanyDatabase1095::FileLogin::User:
        return kFileLoginUser;
    case CompanyDatabase1095::FileLogin::Administrator:
        return kFileLoginAdministrator;
    case CompanyDatabase1095::FileLogin::Unread:
        break;
    }
    // Unread, and any value the switch does not list, give -1.
    return -1;
}

int LarchwellLoginDialogClass::getpath()
{
    return Guarded(false, [] { return Company().Init(std::string(), true, true); }) ? 1 : 0;
}

// --- UserInfoClass ------------------------------------------------------------

int UserInfoClass::OnInitDialog()
{
    return 1;
}

int UserInfoClass::userTypeAdmin()
{
    return currentUserType == kAdministrator ? 1 : 0;
}

int UserInfoClass::AddUserInfo(UserInfo user)
{
    // Clears the last error first, so an error stored afterwards belongs to this insert.
    Company().clearLastError();
    return Succeeded([&] { return Company().insertUserInfo(std::move(user)); });
}

int UserInfoClass::UpdateUserInfo(UserInfo user)
{
    return Succeeded([&] { return Company().updateUserInfo(std::move(user)); });
}

std::vector<UserInfo> UserInfoClass::FillUserList()
{
    return Guarded(std::vector<UserInfo>(), [] { return Company().getUsers(); });
}

UserInfo UserInfoClass::GetUserInfo(int key)
{
    return Guarded(UserInfo(), [&] { return Company().getUserInfo(key); });
}

int UserInfoClass::GetNewUserPK()
{
    return Guarded(-1, [] { return Company().getNewUserPK(); });
}

bool UserInfoClass::hasNonDefaultLogin(bool administratorRequired, int excludedKey)
{
    return Guarded(false, [&] { return Company().hasNonDefaultLogin(administratorRequired, excludedKey); });
}

int UserInfoClass::getUserType()
{
    return currentUserType;
}

int UserInfoClass::getPK()
{
    return currentUserPK;
}

int UserInfoClass::SetuserInfo(UserInfo user)
{
    bool administrator = false;
    if (user.getUserType()) {
        const UserInfo stored = GetUserInfo(user.getPK());
        // The stored key must match, so a missing login, whose record has key -1, grants nothing:
        // a record with key 7 claiming administrator stays a user when key 7 is not stored.
        administrator = stored.getPK() == user.getPK() && stored.getUserType();
    }
    setCurrentUserName(user.getUserName());
    setCurrentPassword(user.getPassword());
    // Every other case, a record that does not claim administrator included, sets the plain user
    // type 0.
    currentUserType = administrator ? kAdministrator : 0;
    return 1;
}

int UserInfoClass::isNameTaken(std::string name)
{
    return Guarded(false, [&] { return Company().isNameTaken(name); }) ? 1 : 0;
}

std::string UserInfoClass::Loginname()
{
    return currentUserName;
}

int UserInfoClass::CopyUserLogins(std::string sourcePath)
{
    return Succeeded([&] { return Company().copyLoginsFrom(sourcePath); });
}

// --- DeleteUserDialogClass ----------------------------------------------------

int DeleteUserDialogClass::Deleteuser(int key)
{
    return Succeeded([&] { return Company().deleteUser(key); });
}

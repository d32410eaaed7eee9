/*
 * Holds the process-wide current login and the database object that owns it; ReleaseCurrentLogin
 * clears the login only for that owner.
 */
#include "library/database/current_login.h"

#include <utility>

std::string currentUserName;
std::string currentPassword;
int currentUserPK = 0;
int currentUserType = 0;

void setCurrentUserName(std::string name)
{
    currentUserName = std::move(name);
}

void setCurrentPassword(std::string password)
{
    currentPassword = std::move(password);
}

namespace {

const void* loginOwner = nullptr;

} // namespace

namespace lw {

void ResetCurrentLogin()
{
    currentUserName.clear();
    currentPassword.clear();
    currentUserPK = 0;
    currentUserType = 0;
    loginOwner = nullptr;
}

void ClaimCurrentLogin(const void* database)
{
    loginOwner = database;
}

void ReleaseCurrentLogin(const void* database)
{
    // A null owner means no object claimed the login, so any release clears it.
    if (loginOwner == nullptr || loginOwner == database) {
        ResetCurrentLogin();
    }
}

} // namespace lw

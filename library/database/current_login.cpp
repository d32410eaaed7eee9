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

namespace lw {

void ResetCurrentLogin()
{
    currentUserName.clear();
    currentPassword.clear();
    currentUserPK = 0;
    currentUserType = 0;
}

} // namespace lw

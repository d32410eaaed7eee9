#pragma once
// The current login of the library: the name and password the login facade
// stored, and the key and administrator type of the login they matched.
// Cleared whenever a company database is opened or closed.

#include "library/records/lw_export.h"

#include <string>

LW_API extern std::string currentUserName;
LW_API extern std::string currentPassword;
LW_API extern int currentUserPK;
LW_API extern int currentUserType; // 1 = administrator

LW_API void setCurrentUserName(std::string name);
LW_API void setCurrentPassword(std::string password);

namespace lw {
// Empties the name and password and sets the key and type to 0.
LW_API void ResetCurrentLogin();
} // namespace lw

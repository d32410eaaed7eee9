#pragma once
// The current login of the library: the name and password the login facade
// stored, and the key and administrator type of the login they matched.
// Cleared whenever the company database it was made on is opened or closed.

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
// The login belongs to the database object it was made on: only that object's
// opening and closing end it, so that a short-lived object (one that prepares
// a new file) leaves the user's login alone.
LW_API void ClaimCurrentLogin(const void* database);
// Resets the login when it belongs to the database object, or to none.
LW_API void ReleaseCurrentLogin(const void* database);
} // namespace lw

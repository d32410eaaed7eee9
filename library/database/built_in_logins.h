#pragma once
// The two logins every company database is created with: the service login
// and "Default", the login used without asking when a database has no other.
// Their passwords, and the service login's name, are shipped settings
// (section Secrets), not part of the code.

#include "library/records/lw_export.h"

#include <string>

namespace lw {

inline constexpr char kDefaultLoginName[] = "Default";

struct BuiltInLogin {
    std::string name;
    std::string password;
};

// Throw Exceptions when a setting is missing.
LW_API BuiltInLogin ServiceLogin();
LW_API BuiltInLogin DefaultLogin();

} // namespace lw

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
    // As the setting gives it: the password, or its hash (HashPassword's form).
    std::string password;
};

// Throw Exceptions when a setting is missing.
LW_API BuiltInLogin ServiceLogin();
LW_API BuiltInLogin DefaultLogin();

// What a new file stores for a built-in login's password: a setting that is
// a hash already as it is, any other value hashed. The hash of a value is
// made once per process, however many files are created.
LW_API std::string StoredBuiltInPassword(const BuiltInLogin& login);

} // namespace lw

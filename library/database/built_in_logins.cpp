#include "library/database/built_in_logins.h"

#include "library/database/exceptions.h"
#include "library/database/password_hash.h"
#include "platform/system/settings.h"

#include <map>

namespace lw {
namespace {

std::string RequiredSecret(const char* name)
{
    std::string value = settings::Value("Secrets", name, "");
    if (value.empty()) {
        throw Exceptions(-1, "A built-in login is not configured.",
                         std::string("The setting Secrets/") + name + " is missing.");
    }
    return value;
}

} // namespace

BuiltInLogin ServiceLogin()
{
    return {RequiredSecret("ServiceLoginName"), RequiredSecret("ServiceLoginPassword")};
}

BuiltInLogin DefaultLogin()
{
    return {kDefaultLoginName, RequiredSecret("DefaultLoginPassword")};
}

std::string StoredBuiltInPassword(const BuiltInLogin& login)
{
    if (IsPasswordHash(login.password)) {
        return login.password;
    }
    // Hashing is slow on purpose; the built-in passwords are the same for
    // every file, so one salted hash of each serves them all.
    static std::map<std::string, std::string> hashes;
    auto found = hashes.find(login.password);
    if (found == hashes.end()) {
        found = hashes.emplace(login.password, HashPassword(login.password)).first;
    }
    return found->second;
}

} // namespace lw

#include "library/database/built_in_logins.h"

#include "library/database/exceptions.h"
#include "platform/system/settings.h"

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

} // namespace lw

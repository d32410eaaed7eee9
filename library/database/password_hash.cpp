#include "library/database/password_hash.h"

#include "library/database/exceptions.h"

#include <sodium.h>
#include <string>

namespace lw {
namespace {

void RequireSodium()
{
    if (sodium_init() < 0) {
        throw Exceptions(-1, "Unable to start the password hashing library.", "");
    }
}

} // namespace

std::string HashPassword(std::string_view password)
{
    RequireSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw Exceptions(-1, "Unable to hash the password.", "");
    }
    return std::string(hash);
}

bool VerifyPassword(std::string_view stored, std::string_view password)
{
    if (!IsPasswordHash(stored)) {
        return false;
    }
    RequireSodium();
    const std::string hash(stored); // the libsodium call wants a terminated text
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool IsPasswordHash(std::string_view stored)
{
    return stored.starts_with("$argon2id$");
}

} // namespace lw

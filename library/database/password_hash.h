#pragma once
// Login passwords are stored as salted Argon2id hashes (libsodium's
// crypto_pwhash_str format, "$argon2id$..."), never in a form that can be read
// back.

#include "library/records/lw_export.h"

#include <string>
#include <string_view>

namespace lw {

// A new salted hash of the password. Throws Exceptions when it cannot be made
// (out of memory).
LW_API std::string HashPassword(std::string_view password);

// True when `stored` is a hash made by HashPassword and `password` matches it.
// A match is remembered for the process (as a keyed digest of the pair), so
// the same pair checks at once the next time; a mismatch always takes the
// full time.
LW_API bool VerifyPassword(std::string_view stored, std::string_view password);

// True when a stored value is in the hash format, as opposed to an older
// scrambled password.
LW_API bool IsPasswordHash(std::string_view stored);

} // namespace lw

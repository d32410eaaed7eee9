#include "library/database/password_hash.h"

#include "library/database/exceptions.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <set>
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

// Checking a password is slow on purpose, yet the program logs in to the
// same file with the same password each time it opens it again (after a
// backup, a restore, a new year). A stored hash and password that matched
// once match again, so a match is remembered for the rest of the process:
// as a digest keyed with a secret of this process, never as the password.
// A mismatch is not remembered, so every wrong guess costs the full time.
class KnownMatches {
public:
    bool Contains(std::string_view stored, std::string_view password)
    {
        const Digest digest = DigestOf(stored, password);
        const std::lock_guard<std::mutex> lock(mutex_);
        return matches_.count(digest) != 0;
    }

    void Add(std::string_view stored, std::string_view password)
    {
        const Digest digest = DigestOf(stored, password);
        const std::lock_guard<std::mutex> lock(mutex_);
        if (matches_.size() >= kMostRemembered) {
            matches_.clear();
        }
        matches_.insert(digest);
    }

private:
    using Digest = std::array<unsigned char, crypto_generichash_BYTES>;
    static constexpr std::size_t kMostRemembered = 64;

    Digest DigestOf(std::string_view stored, std::string_view password)
    {
        std::call_once(keyMade_, [this] { randombytes_buf(key_.data(), key_.size()); });
        // The hash's length goes first, so that no other pair gives the same bytes.
        const std::uint64_t storedSize = stored.size();
        crypto_generichash_state state;
        crypto_generichash_init(&state, key_.data(), key_.size(), crypto_generichash_BYTES);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&storedSize),
                                  sizeof storedSize);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(stored.data()),
                                  stored.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(password.data()),
                                  password.size());
        Digest digest{};
        crypto_generichash_final(&state, digest.data(), digest.size());
        sodium_memzero(&state, sizeof state);
        return digest;
    }

    std::once_flag keyMade_;
    std::array<unsigned char, crypto_generichash_KEYBYTES> key_{};
    std::mutex mutex_;
    std::set<Digest> matches_;
};

KnownMatches& Matches()
{
    static KnownMatches matches;
    return matches;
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
    if (Matches().Contains(stored, password)) {
        return true;
    }
    const std::string hash(stored); // the libsodium call wants a terminated text
    if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0) {
        return false;
    }
    Matches().Add(stored, password);
    return true;
}

bool IsPasswordHash(std::string_view stored)
{
    return stored.starts_with("$argon2id$");
}

} // namespace lw

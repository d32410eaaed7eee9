// A match that was checked once is remembered; nothing else passes for it.
#include "library/database/password_hash.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

TEST(PasswordHash, ARememberedMatchLetsNoOtherPairPass)
{
    const std::string pelican = lw::HashPassword("Pelican");
    const std::string heron = lw::HashPassword("Heron");
    std::string altered = pelican;
    // Flipping the last character to 'B' when it is 'A' and to 'A' otherwise makes the altered
    // hash differ from the real one in exactly that one character.
    altered.back() = altered.back() == 'A' ? 'B' : 'A';

    const struct {
        const char* what;
        const std::string& stored;
        // A std::string, so the "Pelican\0x"s case keeps its embedded NUL and trailing x, nine
        // characters in all, rather than ending at the NUL.
        std::string typed;
        bool matches;
    } cases[] = {
        {"the password", pelican, "Pelican", true},
        {"the password again, from memory", pelican, "Pelican", true},
        {"another case", pelican, "pelican", false},
        {"the password with more after a NUL", pelican, "Pelican\0x"s, false},
        {"a prefix", pelican, "Pelica", false},
        {"the password against another hash", heron, "Pelican", false},
        {"the other password", heron, "Heron", true},
        {"an altered hash", altered, "Pelican", false},
        {"the hash's own text", pelican, pelican, false},
        {"a value that is no hash", "Pelican"s, "Pelican", false},
    };
    for (const auto& c : cases) {
        // Cases run in order, so the repeated pelican pair is checked only after its first match.
        EXPECT_EQ(lw::VerifyPassword(c.stored, c.typed), c.matches) << c.what;
    }
}

} // namespace

/*
 * Checks the built-in lists by content. stateList holds "None" at position 0, then name-dash-code
 * entries whose positions the first test pins down. line14Codes and line16Codes hold "None", then
 * codes made of a digit and consecutive letters. Pinning positions means an inserted or reordered
 * entry shows up as a failure.
 */
#include "library/interface/builtin_lists.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

TEST(BuiltinListsTest, StateListEntriesByPosition)
{
    const struct {
        std::size_t index;
        const char* entry;
    } cases[] = {
        {0, "None"},
        {1, "Alabama-AL"},
        {11, "Federal States of Micronesia-FM"},
        {24, "Mariana Islands-MP"},
        {53, "Virginia-VA"},
        {54, "Virgin Islands-VI"},
        {58, "Wyoming-WY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stateList.at(c.index), c.entry) << c.index;
    }
}

TEST(BuiltinListsTest, EveryStateHasOneDashAndAUniqueTwoLetterCode)
{
    std::set<std::string> codes;
    // Position 0 holds "None", which has no dash, so the scan starts at 1; each later entry must
    // end in a single dash and exactly two characters.
    for (std::size_t i = 1; i < stateList.size(); ++i) {
        const std::string_view entry = stateList[i];
        const auto dash = entry.find('-');
        ASSERT_NE(dash, std::string_view::npos) << entry;
        EXPECT_EQ(entry.find('-', dash + 1), std::string_view::npos) << entry;
        EXPECT_EQ(entry.size() - dash - 1, 2u) << entry;
        codes.insert(std::string(entry.substr(dash + 1)));
    }
    // Gathering the codes in a set makes any repeated code show up as fewer than 58.
    EXPECT_EQ(codes.size(), 58u);
}

TEST(BuiltinListsTest, CodeListsRunFromNoneThroughTheirLastLetter)
{
    EXPECT_EQ(line14Codes.front(), "None");
    EXPECT_EQ(line16Codes.front(), "None");
    for (std::size_t i = 1; i < line14Codes.size(); ++i) {
        // Each entry is the line's digit plus the letter counted from A, so position 1 is "1A" and
        // position 21 is 'A' + 20, giving "1U".
        EXPECT_EQ(line14Codes[i], std::string("1") + static_cast<char>('A' + i - 1));
    }
    for (std::size_t i = 1; i < line16Codes.size(); ++i) {
        EXPECT_EQ(line16Codes[i], std::string("2") + static_cast<char>('A' + i - 1));
    }
    EXPECT_EQ(line14Codes[21], "1U");
    EXPECT_EQ(line16Codes[8], "2H");
}

} // namespace

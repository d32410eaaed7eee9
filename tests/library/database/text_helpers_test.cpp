/*
 * Table-driven checks of the text helpers used by the database layer. They cover decimal
 * conversion of 32- and 64-bit integers at both 64-bit limits, in-place trimming of trailing white
 * space, a length check that counts UTF-8 characters rather than bytes, and format checks for tax
 * ids and ZIP codes. Each table case is fed to its helper, and the input is streamed into the
 * assertion message so that a failure names it.
 */
#include "library/database/text_helpers.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(TextHelpersTest, IntegersInDecimal)
{
    EXPECT_EQ(IntToText(-12), "-12");
    EXPECT_EQ(IntToText(1234567), "1234567");
    // Both 64-bit limits are checked because the minimum has no positive counterpart, so
    // converting it by negating first would overflow.
    EXPECT_EQ(Int64ToText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
    EXPECT_EQ(Int64ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

TEST(TextHelpersTest, TrimTrailingSpaces)
{
    // The cases show that trimming starts only when the last byte is a plain space and the text is
    // longer than one byte. Then every ASCII white space before that space goes too, so "abc \t "
    // loses three bytes while "abc\t" loses none.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"abc  ", "abc"},
        {"abc\t", "abc\t"}, // ends in a tab: unchanged
        {"abc \t ", "abc"}, // ends in a space: all trailing white space goes
        {"abc\n \r\v\f ", "abc"},
        {" ", " "}, // one character is never trimmed
        {"  ", ""},
        {"  abc", "  abc"}, // leading white space stays
        {"", ""},
        {"Zoë ", "Zoë"},                   // multi-byte character before the space is kept whole
        {"café\xc2\xa0 ", "café\xc2\xa0"}, // a no-break space is a character, not ASCII white space
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        const std::string result = TrimTrailingSpaces(text);
        EXPECT_EQ(result, c.out) << '"' << c.in << '"';
        // The trim works on its argument in place and also returns the result, so both are
        // compared with the expected text.
        EXPECT_EQ(text, c.out) << "argument changed in place";
    }
}

TEST(TextHelpersTest, TextLengthCountsCharacters)
{
    // 41 characters fail even with 0 as the second argument, while an empty text passes with 0 and
    // fails with 1.
    EXPECT_TRUE(IsTextLengthValid("", 0));
    EXPECT_FALSE(IsTextLengthValid("", 1));
    EXPECT_TRUE(IsTextLengthValid(std::string(40, 'x'), 40));
    EXPECT_FALSE(IsTextLengthValid(std::string(41, 'x'), 0));
    std::string accented;
    for (int i = 0; i < 40; ++i) {
        accented += "é"; // 80 bytes, 40 characters
    }
    // 40 two-byte characters pass here where 80 plain bytes would not, which shows the length is
    // counted in characters.
    EXPECT_TRUE(IsTextLengthValid(accented, 40));
    EXPECT_FALSE(IsTextLengthValid(accented + "é", 0));
}

TEST(TextHelpersTest, TaxIdAndZipFormats)
{
    const struct {
        const char* text;
        bool taxId;
        bool zip;
    } cases[] = {
        {"123456789", true, false},  {"12-3456789", true, false},  {"123-45-6789", false, false},
        {"12345678A", false, false}, {"1234567890", false, false}, {"123-456789", false, false},
        {"12345", false, true},      {"12345-6789", false, true},  {"1234-56789", false, false},
        {"123456", false, false},    {"", false, false},           {"12 45", false, false},
    };
    // Every text runs through both checks, so the table also shows that no text passes both: nine
    // digits, or two digits, a dash and seven digits, make a tax id, while five digits, or five, a
    // dash and four, make a ZIP.
    for (const auto& c : cases) {
        EXPECT_EQ(IsTaxIdTextValid(c.text), c.taxId) << c.text;
        EXPECT_EQ(IsZipTextValid(c.text), c.zip) << c.text;
    }
}

} // namespace

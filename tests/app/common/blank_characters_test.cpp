// Characters that show nothing: which they are, trimming them off a value,
// and how a message that quotes a value names them.
#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "platform/system/text_conversion.h"

#include <gtest/gtest.h>

namespace {

// The character of a code point, in UTF-8.
std::string Utf8(char32_t point)
{
    return lw::WideToUtf8(std::wstring(1, static_cast<wchar_t>(point)));
}

// DEL, every C1 control and the format characters that a hand-made list
// missed count as blanks, beside the white space and the fillers; letters,
// digits, visible punctuation and an unassigned code point do not.
TEST(BlankCharactersTest, ControlsFormatCharactersAndWhiteSpaceAreBlank)
{
    const char32_t blanks[] = {
        0x0009,
        0x0020,
        0x007F,
        0x0080,
        0x0081,
        0x0085,
        0x008D,
        0x008F,
        0x0090,
        0x009D,
        0x009F,
        0x00A0,
        0x00AD,
        0x0600,
        0x0605,
        0x061C,
        0x06DD,
        0x070F,
        0x1680,
        0x180E,
        0x2000,
        0x200B,
        0x200F,
        0x2028,
        0x2029,
        0x202F,
        0x205F,
        0x2060,
        0x2064,
        0x2066,
        0x206F,
        0x3000,
        0xFEFF,
        0xFFF9,
        0xFFFB,
        0x13430,
        0x13438,
        0x1BCA0,
        0x1BCA3,
        0x1D173,
        0x1D17A,
        0xE0001,
        0xE0020,
        0xE007F,
        // Fillers: letters or symbols to Unicode that draw as a blank.
        0x115F,
        0x1160,
        0x2800,
        0x3164,
        0xFFA0,
    };
    for (const char32_t point : blanks) {
        SCOPED_TRACE(static_cast<unsigned>(point));
        EXPECT_TRUE(lw::IsBlankCharacter(point));
        EXPECT_TRUE(lw::IsAllBlank(Utf8(point) + " " + Utf8(point)));
        EXPECT_EQ(lw::BlankBytes(Utf8(point) + "A"), Utf8(point).size());
    }
    // A private-use character is none: its look depends on the font, and the
    // filing names it rather than writing a blank.
    const char32_t shown[] = {U'A',   U'0',   U'_',   U'-',   0x00A7, 0x00E9, 0x2010, 0x2026, 0x2065,
                              0x3001, 0xFFFC, 0x3131, 0x2801, 0x0301, 0xE000, 0xF8FF, 0xF0000};
    for (const char32_t point : shown) {
        SCOPED_TRACE(static_cast<unsigned>(point));
        EXPECT_FALSE(lw::IsBlankCharacter(point));
        EXPECT_FALSE(lw::IsAllBlank(" " + Utf8(point) + " "));
        EXPECT_EQ(lw::BlankBytes(Utf8(point)), 0u);
    }
    EXPECT_TRUE(lw::IsAllBlank(""));
    EXPECT_FALSE(lw::IsAllBlank("\xE2\x80")); // a cut sequence is no blank
}

// Blanks come off both ends, whatever their width in bytes; those inside and
// every other character stay.
TEST(BlankCharactersTest, OnlyTheBlanksAroundATextAreTrimmed)
{
    const struct {
        std::string text;
        std::string trimmed;
    } cases[] = {
        {"", ""},
        {" \t ", ""},
        {"\xE2\x80\x8B", ""},
        {" 2010-01-02", "2010-01-02"},
        {"\xC2\xA0Q\xC2\xA0", "Q"},
        {"\xF3\xA0\x81\xBF"
         "Ann\xE2\x80\x8B\xC2\x85\x7F",
         "Ann"},
        {"Mary \xE2\x80\x8B Jo", "Mary \xE2\x80\x8B Jo"},
        {"Jos\xC3\xA9", "Jos\xC3\xA9"},
        {"\xE6\x9D\x8E", "\xE6\x9D\x8E"},
        {"x\xE2\x80", "x\xE2\x80"}, // a cut sequence at the end stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lw::WithoutBlanksAround(c.text), c.trimmed);
    }
}

// A quoted value names each blank but the plain space by its code, so that a
// value that looks empty shows what to fix; the form-data writers' refusals
// quote values this way.
TEST(BlankCharactersTest, AQuotedValueNamesWhatShowsNothing)
{
    EXPECT_EQ(lw::ShownText("Ann Lee"), "Ann Lee");
    EXPECT_EQ(lw::ShownText("\xE2\x80\x8B"), "<U+200B>");
    EXPECT_EQ(lw::ShownText("\xC2\xA0"
                            "2010-01-02\t"),
              "<U+00A0>2010-01-02<U+0009>");
    EXPECT_EQ(lw::ShownText("\x7F\xC2\x81\xF3\xA0\x80\x81"), "<U+007F><U+0081><U+E0001>");
    EXPECT_EQ(lw::ShownText("Jos\xC3\xA9"), "Jos\xC3\xA9");
    EXPECT_EQ(lw::ShownText("\xE3\x85\xA4 \xE2\xA0\x80\xEE\x80\x80\n"), "<U+3164> <U+2800><U+E000><U+000A>");
    // What the filing cannot hold is named too: a letter of another script
    // that looks like a Latin one, a noncharacter, an emoji, a variation
    // selector, an accent on its own; a Latin letter with its accent, a
    // dash and a look-alike of the apostrophe read as they are.
    EXPECT_EQ(lw::ShownText("\u0410dams \u5C71"), "<U+0410>dams <U+5C71>");
    EXPECT_EQ(lw::ShownText("Le\uFFFEe\uFDD0\uFFFC"), "Le<U+FFFE>e<U+FDD0><U+FFFC>");
    EXPECT_EQ(lw::ShownText("A\U0001F600\uFE0F\U000E0100"), "A<U+1F600><U+FE0F><U+E0100>");
    EXPECT_EQ(lw::ShownText("\u0301e \u0301"), "<U+0301>e <U+0301>");
    EXPECT_EQ(lw::ShownText("Le\u0301e O\u2019Neil Lee\u2014Ray"), "Le\u0301e O\u2019Neil Lee\u2014Ray");
    EXPECT_EQ(lw::ShownText("Le\xFF"), "Le<0xFF>");
    // Overlong forms, surrogate halves and points past Unicode's end are no
    // UTF-8: named byte by byte, never taken for the character they mimic.
    EXPECT_EQ(lw::ShownText("Ann\xC0\xA0Lee"), "Ann<0xC0><0xA0>Lee");
    EXPECT_EQ(lw::ShownText("\xC1\x81"), "<0xC1><0x81>");
    EXPECT_EQ(lw::ShownText("\xED\xA0\x80"), "<0xED><0xA0><0x80>");
    EXPECT_EQ(lw::ShownText("\xF4\x90\x80\x80"), "<0xF4><0x90><0x80><0x80>");
    EXPECT_EQ(lw::BlankBytes("\xC0\xA0"), 0u);

    lw::irs::GapList gaps;
    EXPECT_FALSE(gaps.Take(lw::irs::ValueType::BirthDate,
                           "\xC2\xA0"
                           "01/02/2010",
                           false, "Employee Lee", "date of birth"));
    EXPECT_FALSE(gaps.Take(lw::irs::ValueType::BirthDate,
                           "\xE2\x80\x8D"
                           "2010-13-02",
                           false, "Employee Lee", "date of birth"));
    EXPECT_EQ(gaps.Text(),
              "Employee Lee: date of birth: \"<U+00A0>01/02/2010\" is not a valid date of birth\n"
              "Employee Lee: date of birth: \"<U+200D>2010-13-02\" is not a valid date of birth\n");
}

// Of the blanks, the format characters and the controls other than the tab
// and the line breaks part no words: a value leaves them out wherever they
// stand, and a value typed or imported with one between its characters is
// refused. Its first character that shows is its initial.
TEST(BlankCharactersTest, FormatAndControlCharactersAreLeftOutOfAValue)
{
    const char32_t formatOrControl[] = {0x0001, 0x007F, 0x0081, 0x009D, 0x00AD,
                                        0x200B, 0x200D, 0x2060, 0xFEFF, 0xE0001};
    for (const char32_t point : formatOrControl) {
        SCOPED_TRACE(static_cast<unsigned>(point));
        EXPECT_TRUE(lw::IsFormatOrControl(point));
        EXPECT_EQ(lw::WithoutFormatOrControl("Le" + Utf8(point) + "e"), "Lee");
        EXPECT_TRUE(lw::HasHiddenCharacterInside(" Le" + Utf8(point) + "e "));
        EXPECT_FALSE(lw::HasHiddenCharacterInside(Utf8(point) + "Lee" + Utf8(point)));
        EXPECT_EQ(lw::InitialOf(Utf8(point) + "Quinn"), "Q");
    }
    // White space parts words: it stays, as do letters and a cut sequence.
    const char32_t wordBreaks[] = {U'\t', U'\n', U'\r', U' ', 0x0085, 0x00A0, 0x2028, 0x3000, U'A', 0x00E9};
    for (const char32_t point : wordBreaks) {
        SCOPED_TRACE(static_cast<unsigned>(point));
        EXPECT_FALSE(lw::IsFormatOrControl(point));
        EXPECT_EQ(lw::WithoutFormatOrControl("Le" + Utf8(point) + "e"), "Le" + Utf8(point) + "e");
        EXPECT_FALSE(lw::HasHiddenCharacterInside("Le" + Utf8(point) + "e"));
    }
    EXPECT_EQ(lw::WithoutFormatOrControl("x\xE2\x80"), "x\xE2\x80");
    EXPECT_EQ(lw::InitialOf("\xC2\xA0\t"), "");
    EXPECT_EQ(lw::irs::Filtered(lw::irs::ValueType::City, "Ak\xE2\x80\x8Bron Falls"), "Akron Falls");
    EXPECT_EQ(lw::irs::Filtered(lw::irs::ValueType::City, "New\xC2\xA0York"), "New York");
}

// A line break, a tab, a wide or no-break space and a filler inside a value
// draw on the form as the one space the filing writes; format characters
// draw as nothing, as the filing leaves them out. Every text cell of the
// printed forms passes this, so a plain text is kept as it is.
TEST(BlankCharactersTest, OneLineDrawsTheSpaceTheFilingWrites)
{
    const struct {
        std::string text;
        std::string drawn;
        std::string city; // as the filing writes it in a city
    } cases[] = {
        {"Akron Falls", "Akron Falls", "Akron Falls"},
        {"Ak  ron", "Ak  ron", "Ak ron"},
        {"Ak\nron", "Ak ron", "Ak ron"},
        {"Ak\r\nron", "Ak ron", "Ak ron"},
        {"Ak \r\n ron", "Ak ron", "Ak ron"},
        {"Ak\rron", "Ak ron", "Ak ron"},
        {"Ak\fron", "Ak ron", "Ak ron"},
        {"Ak\vron", "Ak ron", "Ak ron"},
        {"Ak\tron", "Ak ron", "Ak ron"},
        {"Ak\xC2\x85ron", "Ak ron", "Ak ron"},
        {"Ak\xE2\x80\xA8ron", "Ak ron", "Ak ron"},
        {"Ak\xE2\x80\xA9ron", "Ak ron", "Ak ron"},
        {"Ak\xE3\x85\xA4ron", "Ak ron", "Ak ron"},
        {"Ak\xE1\x85\x9Fron", "Ak ron", "Ak ron"},
        {"Ak\xEF\xBE\xA0ron", "Ak ron", "Ak ron"},
        {"Ak\xE2\xA0\x80ron", "Ak ron", "Ak ron"},
        {"Ak\xEE\x80\x80ron", "Ak\xEE\x80\x80ron", "Ak ron"},
        {"Ak\xEF\xBB\xBFron", "Akron", "Akron"},
        {"Ak\xE2\x80\x8B\nron", "Ak ron", "Ak ron"},
        {"New\xC2\xA0York", "New York", "New York"},
        {"Qu\xC3\xA9"
         "bec",
         "Qu\xC3\xA9"
         "bec",
         "Quebec"},
        {"x\xE2\x80", "x\xE2\x80", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lw::OnOneLine(c.text), c.drawn);
        EXPECT_EQ(lw::irs::Filtered(lw::irs::ValueType::City, c.text), c.city);
    }
    // An import reads a line break with the blanks beside it as one space and
    // keeps every other character as it is.
    EXPECT_EQ(lw::LineBreaksAsSpaces("22 Oak Lane \r\n Apt 4\xE2\x80\xA8"
                                     "B"),
              "22 Oak Lane Apt 4 B");
    EXPECT_EQ(lw::LineBreaksAsSpaces("New\xC2\xA0York\t\xE2\x80\x8B"), "New\xC2\xA0York\t\xE2\x80\x8B");
    EXPECT_EQ(lw::LineBreaksAsSpaces("\nAkron\r\n"), "\nAkron\r\n");
    EXPECT_FALSE(lw::HasLineBreak("New\xC2\xA0York\t"));
    EXPECT_TRUE(lw::HasLineBreak("Akron\xC2\x85"));
}

// The initial of a middle name is its first letter: blanks, an accent typed
// on its own and punctuation before it are passed over; a digit or a symbol
// is kept, so that the filing names it.
TEST(BlankCharactersTest, TheInitialIsTheFirstLetter)
{
    const struct {
        std::string middle;
        std::string initial;
    } cases[] = {
        {"Qee", "Q"},
        {"\xCC\x81Qee", "Q"},
        {"'Qee", "Q"},
        {"\xE2\x80\x99Qee", "Q"},
        {"\u02BBQee", "Q"},
        {"\u00B4Qee", "Q"},
        {"`Qee", "Q"},
        {"\U0001F600Qee", "\U0001F600"},
        {".Qee", "Q"},
        {"-Qee", "Q"},
        {"\xE2\x80\x90Qee", "Q"},
        {"\nQee", "Q"},
        {"\xE3\x85\xA4Qee", "Q"},
        {"e\xCC\x81ve", "e\xCC\x81"},
        {"\xE6\x9D\x8E", "\xE6\x9D\x8E"},
        {"1st", "1"},
        {"'", "'"},
        {"\xC2\xA0\t", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.middle);
        EXPECT_EQ(lw::InitialOf(c.middle), c.initial);
    }
}

// A dash that reads as a hyphen is filed as the hyphen where the type takes
// one, and parts two words where it does not, as the hyphen-minus does.
TEST(BlankCharactersTest, DashesAreFiledAsTheHyphenThePageShows)
{
    using lw::irs::Filtered;
    using lw::irs::ValueType;
    for (const std::string dash : {"-", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014", "\u2015", "\u2043",
                                   "\u2212", "\u2E3A", "\u2E3B", "\uFE31", "\uFE58", "\uFE63", "\uFF0D"}) {
        SCOPED_TRACE(dash);
        EXPECT_EQ(Filtered(ValueType::PersonLastName, "Lee" + dash + "Ray"), "Lee-Ray");
        EXPECT_EQ(Filtered(ValueType::Street, "12" + dash + "B Oak Lane"), "12-B Oak Lane");
        EXPECT_EQ(Filtered(ValueType::City, "Winston" + dash + "Salem"), "Winston Salem");
    }
}

} // namespace

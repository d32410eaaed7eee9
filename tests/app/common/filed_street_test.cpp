// A street is judged at every box by one rule, the filing's: 35 characters
// counted as filed, no character the filing cannot write, and no sign beside
// the street's own, each refusal saying its true reason.
#include "app/common/name_characters.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace lw::test {
namespace {

TEST(FiledStreetTest, TakesWhatTheFilingTakesAndSaysWhyItRefuses)
{
    const struct {
        const char* street;
        const char* note; // empty: taken, unless `taken` says otherwise
        bool taken = true;
    } cases[] = {
        // The signs a street has always taken, and a blank at its end.
        {"123 Main St. #4, Apt 5/B", ""},
        {"Unit 7: Bldg; A & B \\ C-D", ""},
        {"1 Elm St ", ""},
        // An apostrophe, or a look-alike typed for it, is left out of its
        // word; an accented letter is filed plain, a dash as a hyphen.
        {"1 Rue de l'\u00C9glise", ""},
        {"1 O\u2019Hare Way", ""},
        {"1 O`Hare Way", ""},
        {"1 O\u00B4Hare Way", ""},
        {"12 Stra\u00DFe 4", ""},
        {"10\u201312 Main St", ""},
        // Blanks the filing trims and joins.
        {" 1 Elm", ""},
        {"1  Elm", ""},
        // The length as filed: 36 typed and 35 filed is taken.
        {"1200 North Commerce Parkway Suite 4", ""},
        {"1200 North Commerce Parkway O'Hare 4", ""},
        {"1200 North Commerce Parkway Suite 40", "Must be at most 35 characters; it has 36.", false},
        {"1200 North Commerce Stra\u00DFe Suite 40",
         "Must be at most 35 characters as filed (\u201C1200 North Commerce Strasse Suite "
         "40\u201D); it has 36.",
         false},
        // A sign the filing would write as a blank, filing a street the page
        // does not show.
        {"1 Elm (rear)",
         "A street takes letters, digits, blanks and the signs - / \\ . , & : ; # and apostrophes: "
         "\u201C(\u201D is not taken.",
         false},
        {"PO Box 5 @ Mall",
         "A street takes letters, digits, blanks and the signs - / \\ . , & : ; # and apostrophes: "
         "\u201C@\u201D is not taken.",
         false},
        // The filing's own refusals.
        {"12 Main -- Rear",
         "The IRS filing does not take \u201C12 Main -- Rear\u201D as a street: a street starts with a "
         "letter "
         "or a digit and holds no two hyphens in a row.",
         false},
        {"-12 Main St",
         "The IRS filing does not take \u201C-12 Main St\u201D as a street: a street starts with a letter "
         "or a digit and holds no two hyphens in a row.",
         false},
        {"...", "\u201C...\u201D holds no letter or digit: the IRS filing takes it for no street.", false},
        {"", "", false},
        {"   ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.street);
        const QString street = QString::fromUtf8(c.street);
        EXPECT_EQ(FiledStreetNote(street), QString::fromUtf8(c.note));
        EXPECT_EQ(IsFiledStreet(street), c.taken);
    }
    // A character the filing cannot write, or a "?" a file wrote for a lost
    // letter, is named where it stands.
    for (const QString& street :
         {QStringLiteral("12 Main St \u0416"), QStringLiteral("12 Ma?n St"), QStringLiteral("12\tMain St")}) {
        SCOPED_TRACE(street.toStdString());
        EXPECT_FALSE(IsFiledStreet(street));
        EXPECT_TRUE(FiledStreetNote(street).startsWith(QStringLiteral("The character")))
            << FiledStreetNote(street).toStdString();
    }
}

// An import judges a street of printable ASCII in one pass over its bytes:
// that pass gives the whole rule's verdict, sign by sign and at each length,
// and leaves any other street to the whole rule.
TEST(FiledStreetTest, APlainStreetIsJudgedOnItsBytesAsTheWholeRuleJudgesIt)
{
    const auto expectSame = [](const std::string& street) {
        SCOPED_TRACE("\"" + street + "\"");
        const std::optional<bool> plain = PlainStreetVerdict(street);
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, IsFiledStreet(QString::fromStdString(street)));
    };
    std::vector<std::string> streets = {
        "",
        " ",
        "   ",
        "1",
        "-",
        "/",
        "'",
        "1 Elm St ",
        " 1 Elm",
        "1  Elm",
        "12 Main -- Rear",
        "12 Main--Rear",
        "12 Main - - Rear",
        "12 Main -'- Rear",
        "12 Main -/- Rear",
        "-12 Main St",
        "/12 Main St",
        "'12 Main St",
        "12 Main St-",
        "12 Main St/",
        "12-",
        "... 12 Main",
        "12 Main St.",
        "PO Box 5, Suite #2",
        "Unit 7: Bldg; A & B \\ C-D",
        "1 O`Hare Way",
        "1200 North Commerce Parkway O'Hare 4",
        "12    Main    St    Apt    4    Rear    Bldg",
    };
    // Each printable ASCII character at the start, inside a word, between
    // words and at the end; a control is left to the whole rule.
    for (int c = 1; c < 0x80; ++c) {
        const std::string ch(1, static_cast<char>(c));
        for (const std::string& street :
             {ch + "12 Main", "12 M" + ch + "ain", "12 " + ch + " Main", "12 Main" + ch}) {
            if (c < 0x20 || c == 0x7F) {
                EXPECT_FALSE(PlainStreetVerdict(street).has_value()) << c;
            } else {
                streets.push_back(street);
            }
        }
    }
    // 34 to 37 characters typed, as filed and not.
    for (const std::string& base :
         {std::string("1200 North Commerce Parkway Suite "), std::string("1200 North Commerce Pkwy O'Hare "),
          std::string("1200 North Commerce Pkwy, Suite #")}) {
        for (const char* end : {"", "4", "40", "401", "4012"}) {
            streets.push_back(base + end);
        }
    }
    for (const std::string& street : streets) {
        expectSame(street);
    }
    // Any other character leaves the street to the whole rule, unless a sign
    // the street does not take refuses it before.
    EXPECT_FALSE(PlainStreetVerdict("1 Rue de l'\u00C9glise").has_value());
    EXPECT_FALSE(PlainStreetVerdict("12 Main St\u00A0").has_value());
    EXPECT_FALSE(PlainStreetVerdict("12 M?in \u00C9").value_or(true));
    EXPECT_FALSE(PlainStreetVerdict("9 Road (rear) \u00C9").value_or(true));
}

} // namespace
} // namespace lw::test

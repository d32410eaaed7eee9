// A person's name is judged on its bytes when it is plain ASCII, as most of
// every import is: that path gives what the filing's own filter and verdict
// give, for every kind of name.
#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using lw::irs::ValueType;

TEST(FiledPersonNameTest, TheBytesOfAPlainNameGiveWhatTheFilingGives)
{
    const char* const names[] = {"O'Brien",
                                 "Mary-Jane O'Neil",
                                 "J.",
                                 "St. John",
                                 "J3",
                                 "",
                                 " ",
                                 "  Ann  ",
                                 "Ann  Lee",
                                 "-",
                                 "--",
                                 "Mary--Jane",
                                 "A-",
                                 "-A",
                                 "O`Neil",
                                 "Ann!",
                                 "#1",
                                 "a.b.c",
                                 "Abcdefghijklmnopqrst",
                                 "Abcdefghijklmnopqrstu",
                                 "O'Abcdefghijklmnopqrs",
                                 "x'",
                                 "'",
                                 "Jo?n",
                                 "?",
                                 "A & B",
                                 "(Ann)",
                                 "Ann/Lee",
                                 "Ann,Jr",
                                 "Ann_Lee",
                                 "~",
                                 "Ann\tLee",
                                 "Ann\x01Lee",
                                 "Jos\u00E9",
                                 "Stra\u00DFe",
                                 "\u00D8rsted",
                                 "\u00A0Ann",
                                 "Le\u200Be",
                                 "Zo\u00EB-Ann",
                                 "Nguy\u1EC5n",
                                 "O\u2019Brien",
                                 "Lee\u2014Ray",
                                 "\u041Ann",
                                 "Ann\u0301",
                                 "\u00C6sa",
                                 "a-'-b",
                                 "a- -b",
                                 "A - - B",
                                 "a1",
                                 "1a",
                                 "O'Abcdefghijklmnopqrst",
                                 "Abcdefghij Klmnopqrs",
                                 "Abcdefghij  Klmnopqrst",
                                 " . ",
                                 "-A-",
                                 "A--",
                                 "`",
                                 "Ann'",
                                 "J3\u00E9",
                                 "Jo?\u00E9",
                                 "A--\u00E9",
                                 "\u00E9J3",
                                 "N/A",
                                 "<none>",
                                 "ann@x.com",
                                 "Ann|Lee",
                                 "#Ann",
                                 "Ki_d",
                                 "Van  Dyke",
                                 " Ann",
                                 "Ann;Lee",
                                 "Ann\"Lee",
                                 "Jos\u00E9 N/A",
                                 "Ann\uFF20Lee",
                                 "Stra\u00DFenmeister-Kleinz"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lw::FiledPersonName(name), lw::irs::Filtered(ValueType::PersonFirstName, name));
        lw::irs::GapList gaps;
        const bool filed = gaps.TakeFiltered(ValueType::PersonFirstName, name, true, "", "").has_value();
        EXPECT_EQ(lw::IsFiledPersonName(std::string_view(name)), filed) << gaps.Text();
        EXPECT_EQ(lw::IsFiledPersonNameLength(std::string_view(name)),
                  lw::irs::Filtered(ValueType::PersonFirstName, name).size() <= 20);
        // The one-pass verdict an import takes for the whole of its name
        // rule: the filing's, and a name it takes holds no lost letter, no
        // hidden character, none the file cannot hold and not only blanks.
        const std::optional<bool> plain = lw::PlainPersonNameVerdict(name);
        const std::string_view text(name);
        const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        if (printable) {
            ASSERT_TRUE(plain.has_value());
        }
        if (plain.has_value()) {
            EXPECT_EQ(*plain, filed && !lw::IsAllBlank(text) && !lw::irs::HoldsLostLetter(text) &&
                                  !lw::HasHiddenCharacterInside(text) &&
                                  lw::irs::UnfiledCharacter(text).empty());
        }
    }
}

// A person's name keeps letters, blanks, hyphens, and the period and the
// apostrophe that the filing leaves out; any other sign is refused at the
// doors, named in their note, and is a gap of the e-file that names it,
// never filed as a blank ("N/A" as "N A").
TEST(FiledPersonNameTest, ASignOtherThanAPeriodAnApostropheOrAHyphenIsRefused)
{
    struct Case {
        const char* name;
        const char* sign; // the sign refused; empty when the name is taken
    };
    const Case cases[] = {
        {"N/A", "/"},
        {"<none>", "<"},
        {"ann@x.com", "@"},
        {"Ann|Lee", "|"},
        {"#Ann", "#"},
        {"Ki_d", "_"},
        {"Ann!", "!"},
        {"Smith, Jr", ","},
        {"(Ann)", "("},
        {"Ann&Lee", "&"},
        {"Jos\u00E9 N/A", "/"},
        {"Ann\uFF20Lee", "@"}, // a full-width "@" is filed as "@"
        // What the rule still lets through.
        {"O'Brien", ""},
        {"J.", ""},
        {"St. John", ""},
        {"Mary-Jane O'Neil", ""},
        {"Van  Dyke", ""},
        {" Ann", ""},
        {"O`Neil", ""},
        {"O\u2019Brien", ""},
        {"Jos\u00E9", ""},
        {"Zo\u00EB-Ann", ""},
        {"Lee\u2014Ray", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool refused = *c.sign != '\0';
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(lw::IsFiledPersonName(name), !refused);
        lw::irs::GapList gaps;
        for (const ValueType type :
             {ValueType::PersonFirstName, ValueType::PersonMiddleName, ValueType::PersonLastName}) {
            EXPECT_EQ(gaps.TakeFiltered(type, c.name, true, "who", "name").has_value(), !refused);
        }
        if (refused) {
            EXPECT_NE(gaps.Text().find(std::string("holds the sign \"") + c.sign + "\""), std::string::npos)
                << gaps.Text();
            EXPECT_TRUE(lw::FiledPersonNameNote(name).contains(QStringLiteral("\u201C%1\u201D is not taken")
                                                                   .arg(QString::fromUtf8(c.sign))) ||
                        (c.sign == std::string_view("@") && name.contains(QChar(0xFF20))))
                << lw::FiledPersonNameNote(name).toStdString();
        } else {
            EXPECT_TRUE(gaps.Empty()) << gaps.Text();
            EXPECT_TRUE(lw::FiledPersonNameNote(name).isEmpty()) << lw::FiledPersonNameNote(name).toStdString();
        }
    }
    // A name the sign rule lets through is still held to the filing's length.
    EXPECT_TRUE(lw::PersonNameSignNote(QStringLiteral("Stra\u00DFenmeister-Kleinz")).isEmpty());
    EXPECT_FALSE(lw::IsFiledPersonName(QStringLiteral("Stra\u00DFenmeister-Kleinz")));
}

// A middle name of which only the initial is filed: the filing takes its
// first letter made plain, and every door asks the same verdict of it.
TEST(FiledPersonNameTest, AMiddleInitialIsWhatTheFilingTakesOfIt)
{
    struct Case {
        const char* middle;
        const char* filed; // the initial the filing writes; nullptr for a gap
    };
    const Case cases[] = {
        {"J", "J"},       {"J.", "J"},        {"j", "j"},           {"St. John", "S"},
        {"O'Brien", "O"}, {"\u00C9mile", "E"}, {" Ann", "A"},        {"", ""},
        {" ", ""},        {"-", ""},          {"3", nullptr},       {"3rd", nullptr},
        {"#", nullptr},   {"?", nullptr},     {"\u00BD", nullptr}, {"\u0416", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        lw::irs::GapList gaps;
        const auto filed =
            gaps.TakeFiltered(ValueType::PersonMiddleName, lw::MiddleInitial(c.middle), false, "who", "middle");
        EXPECT_EQ(gaps.Empty(), c.filed != nullptr) << gaps.Text();
        if (c.filed != nullptr) {
            EXPECT_EQ(filed.value_or(""), c.filed);
        }
        EXPECT_EQ(lw::IsFiledMiddleInitial(std::string_view(c.middle)), c.filed != nullptr);
        EXPECT_EQ(lw::IsFiledMiddleInitial(QString::fromUtf8(c.middle)), c.filed != nullptr);
        EXPECT_EQ(lw::MiddleInitialNote(QString::fromUtf8(c.middle)).isEmpty(), c.filed != nullptr);
    }
}

} // namespace

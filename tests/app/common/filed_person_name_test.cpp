// A person's name is judged on its bytes when it is plain ASCII or holds
// only precomposed Latin letters besides, as most of every import does: that
// path gives what the filing's own filter and verdict give, for every kind of
// name.
#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"

#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>

namespace {

using lw::irs::ValueType;

// Holds each quick path to what the filing's own filter and checks give for
// the name: its letters made plain, the filed text and its length, the filing's verdict, the
// one-pass verdict an import takes for the whole of its name rule (a name
// the filing takes holds no lost letter, no hidden character, none the file
// cannot hold and not only blanks) and the editors' verdict. Gives the
// one-pass verdict.
std::optional<bool> ExpectQuickPathsGiveTheFilings(const std::string& name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(lw::irs::PlainLetters(name), lw::irs::DecomposedPlainLetters(name));
    const std::string filtered = lw::irs::Filtered(ValueType::PersonFirstName, name);
    EXPECT_EQ(lw::FiledPersonName(name), filtered);
    EXPECT_EQ(lw::IsFiledPersonNameLength(std::string_view(name)), filtered.size() <= 20);
    lw::irs::GapList gaps;
    const bool filed = gaps.TakeFiltered(ValueType::PersonFirstName, name, true, "", "").has_value();
    EXPECT_EQ(lw::IsFiledPersonName(std::string_view(name)), filed) << gaps.Text();
    const std::string_view text(name);
    const bool imported = filed && !lw::IsAllBlank(text) && !lw::irs::HoldsLostLetter(text) &&
                          !lw::HasHiddenCharacterInside(text) && lw::irs::UnfiledCharacter(text).empty();
    const std::optional<bool> plain = lw::PlainPersonNameVerdict(name);
    if (plain.has_value()) {
        EXPECT_EQ(*plain, imported);
    }
    const QString typed = QString::fromStdString(name);
    EXPECT_EQ(lw::IsFiledPersonName(typed), !typed.isEmpty() && lw::PersonNameNote(typed).isEmpty() && filed);
    return plain;
}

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
        const std::optional<bool> plain = ExpectQuickPathsGiveTheFilings(name);
        const std::string_view text(name);
        const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
        });
        if (printable) {
            EXPECT_TRUE(plain.has_value()) << name;
        }
    }
}

// A name of precomposed Latin letters is judged in the same one pass, each
// letter counted as the plain letters the filing writes for it; a combining
// mark, a letter the filing cannot write or writes with a sign, a blank or a
// byte that is no UTF-8 leaves the name to the filing's own filter.
TEST(FiledPersonNameTest, ANameOfLatinLettersIsJudgedInOnePassAsTheFilingJudgesIt)
{
    struct Case {
        const char* name;
        bool onePass;
    };
    const Case cases[] = {
        {"Jos\u00E9", true},
        {"Mu\u00F1oz", true},
        {"Zo\u00EB-Ann O'Hara", true},
        {"Bj\u00F8rn", true},
        {"\u00C6sa", true},
        {"\u00E6", true},
        {"\u0152uvre", true},
        {"\u0131", true},
        {"\u0130rem", true},
        {"\u01C4ula", true},
        {"Nguy\u1EC5n", true},
        {"\u00DF", true},
        {"Stra\u00DFenmeister-Kleinz", true}, // 21 typed, 22 filed
        {"\u00DFabcdefghijklmnopqr", true},   // 20 filed
        {"\u00DFabcdefghijklmnopqrs", true},  // 21 filed
        {"\u00C6bcdefghijklmnopqrs", true},
        {"Ren\u00E9e  Jo\u00EBlle.", true},
        {" Ren\u00E9e ", true},
        {"O'\u00C9lan", true},
        {"O`\u00C9lan", true},
        {"\u00E9'-'-", true},
        {"\u00E9--Lee", true}, // refused after its first non-ASCII letter
        {"J\u00F6rg3", true},
        {"Nu\u00F1ez?", true},
        {"\u00E9-", true},
        {"-\u00E9", true},
        {"\u00E9 - - \u00E9", true},
        {"\u00E9!", true},
        {"A & \u00C9", true},
        {"Jose\u0301", false}, // a combining mark
        {"Jos\u00E9\u0301", false},
        {"\u00E9\u0301\u0301", false},
        {"\u0301\u00E9", false},
        {"\u0149a", false}, // filed "'na"
        {"\u013Fa", false}, // filed with a middle dot
        {"\u0138a", false}, // no plain letters
        {"A\u00D7B", false},
        {"\u00E9\u00A0Lee", false},
        {"\u00E9\u200BLee", false},
        {"\u00E9\tLee", false},
        {"\u00E9\u2019Lee", false},
        {"\u00E9\u2010Lee", false},
        {"\u00E9\u0410", false},
        {"\u00E9\xFF", false},
        {"\xC3", false},
        {"\xC0\xA0\u00E9", false},
        {"\u00E9\xED\xA0\x80", false},
    };
    for (const Case& c : cases) {
        const std::optional<bool> plain = ExpectQuickPathsGiveTheFilings(c.name);
        EXPECT_EQ(plain.has_value(), c.onePass) << c.name;
    }
}

// Every letter of the Latin blocks the one pass knows, alone and in the
// places of a name where the filing's verdict turns on it: beside a hyphen
// and an apostrophe, and at the filing's length, where a letter filed as two
// plain letters ("\u00DF" as "ss") makes the name too long.
TEST(FiledPersonNameTest, EveryLatinLetterCountsAsTheFilingCountsIt)
{
    std::size_t onePass = 0;
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x00C0, 0x024F}, {0x1E00, 0x1EFF}}) {
        for (char32_t point = first; point <= last; ++point) {
            const std::string letter = QString::fromUcs4(&point, 1).toStdString();
            const std::string plain(lw::irs::PlainLatinLetters(point));
            if (!plain.empty()) {
                EXPECT_EQ(plain, lw::irs::DecomposedPlainLetters(letter));
                ++onePass;
            }
            for (const std::string& name : {letter, "Ann" + letter, letter + "-Lee", "O'" + letter + "n",
                                            "Abcdefghijklmnopqrs" + letter}) {
                EXPECT_EQ(ExpectQuickPathsGiveTheFilings(name).has_value(), !plain.empty()) << name;
            }
        }
    }
    // Latin-1's letters alone are 62, all of them filed as plain letters.
    EXPECT_GE(onePass, 62u);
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
            EXPECT_TRUE(lw::FiledPersonNameNote(name).contains(
                            QStringLiteral("\u201C%1\u201D is not taken").arg(QString::fromUtf8(c.sign))) ||
                        (c.sign == std::string_view("@") && name.contains(QChar(0xFF20))))
                << lw::FiledPersonNameNote(name).toStdString();
        } else {
            EXPECT_TRUE(gaps.Empty()) << gaps.Text();
            EXPECT_TRUE(lw::FiledPersonNameNote(name).isEmpty())
                << lw::FiledPersonNameNote(name).toStdString();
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
        {"J", "J"},       {"J.", "J"},         {"j", "j"},          {"St. John", "S"},
        {"O'Brien", "O"}, {"\u00C9mile", "E"}, {" Ann", "A"},       {"", ""},
        {" ", ""},        {"-", ""},           {"3", nullptr},      {"3rd", nullptr},
        {"#", nullptr},   {"?", nullptr},      {"\u00BD", nullptr}, {"\u0416", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        lw::irs::GapList gaps;
        const auto filed = gaps.TakeFiltered(ValueType::PersonMiddleName, lw::MiddleInitial(c.middle), false,
                                             "who", "middle");
        EXPECT_EQ(gaps.Empty(), c.filed != nullptr) << gaps.Text();
        if (c.filed != nullptr) {
            EXPECT_EQ(filed.value_or(""), c.filed);
        }
        EXPECT_EQ(lw::IsFiledMiddleInitial(std::string_view(c.middle)), c.filed != nullptr);
        EXPECT_EQ(lw::IsFiledMiddleInitial(QString::fromUtf8(c.middle)), c.filed != nullptr);
        EXPECT_EQ(lw::MiddleInitialNote(QString::fromUtf8(c.middle)).isEmpty(), c.filed != nullptr);
    }
}

// A middle name starting with an ASCII letter is taken at once: what the
// filing takes of its initial says the same, whatever follows the letter.
TEST(FiledPersonNameTest, AMiddleNameStartingWithALetterGivesAnInitialTheFilingTakes)
{
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        if (letter > 'Z' && letter < 'a') {
            continue;
        }
        for (const char* rest : {"", ".", "3rd", "\u0301", "\u0410", "-", "#", "\t"}) {
            for (const char* before : {"", "  "}) {
                const std::string middle = std::string(before) + letter + rest;
                SCOPED_TRACE(middle);
                lw::irs::GapList gaps;
                gaps.TakeFiltered(ValueType::PersonMiddleName, lw::MiddleInitial(middle), false, "", "");
                EXPECT_EQ(lw::IsFiledMiddleInitial(std::string_view(middle)), gaps.Empty()) << gaps.Text();
            }
        }
    }
}

} // namespace

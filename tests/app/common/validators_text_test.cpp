/*
 * Table-driven checks of the text validators: length and character-class rules for names,
 * provinces as the filing takes them, dates, e-mail, state names and codes, and the trimming and
 * sanitizing helpers. Most tests pass CheckCase rows through RunCases, which quotes the input in
 * each failure. Letters and NoDigits bind a maximum length into validators that take one, giving
 * one-argument checks. The province and state tests also compare entry checks with the filing's
 * own cleaning and code lookup, so that what is accepted on entry matches what gets filed.
 */
#include "app/common/builtin_lists.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Converts a list entry, passed with its explicit size so it needs no terminating NUL.
QString Latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// std::function lets a row hold either a plain validator or a lambda from Letters or NoDigits.
struct CheckCase {
    const char* name;
    std::function<bool(const QString&)> check;
    QString text;
    bool expected;
};

// The input is quoted in each failure message, so leading and trailing spaces stay visible.
void RunCases(std::initializer_list<CheckCase> cases)
{
    for (const auto& c : cases) {
        EXPECT_EQ(c.check(c.text), c.expected) << c.name << ": \"" << c.text.toStdString() << '"';
    }
}

// Binds the maximum length so IsLettersText fits a one-argument row; NoDigits does the same for
// IsTextWithoutDigits.
auto Letters(int maximum)
{
    return [maximum](const QString& t) { return lw::IsLettersText(t, maximum); };
}
auto NoDigits(int maximum)
{
    return [maximum](const QString& t) { return lw::IsTextWithoutDigits(t, maximum); };
}

// Lengths count characters, so "José" with its accented é is 4 long. IsEmptyText is true only for
// zero length, so a lone space is not empty.
TEST(TextValidators, LengthsCountCharacters)
{
    EXPECT_TRUE(lw::IsLengthInRange("", 0, 0));
    EXPECT_FALSE(lw::IsLengthInRange("", 1, 30));
    EXPECT_TRUE(lw::IsLengthInRange("a", 1, 30));
    EXPECT_TRUE(lw::IsLengthInRange(QString(30, u'a'), 1, 30));
    EXPECT_FALSE(lw::IsLengthInRange(QString(31, u'a'), 1, 30));
    EXPECT_TRUE(lw::IsLengthInRange(QString::fromUtf8("Jos\xC3\xA9"), 4, 4));
    // A character outside the Basic Multilingual Plane counts once.
    EXPECT_TRUE(lw::IsLengthInRange(QString::fromUtf8("\xF0\x9F\x98\x80x"), 2, 2));
    EXPECT_TRUE(lw::IsEmptyText(""));
    EXPECT_FALSE(lw::IsEmptyText(" "));
}

TEST(TextValidators, CharacterClassChecks)
{
    // Thirty characters is the longest text either name check takes, and thirty-one fails.
    const QString thirty(30, u'a');
    const QString thirtyOne(31, u'a');
    // The no-digits check takes any non-empty text without digits, up to its maximum. The letters
    // check takes unaccented letters, hyphens and spaces, even spaces alone. Person names also
    // allow commas but refuse a leading space, a double space and apostrophes. Business names also
    // allow & . ' ( ) [ ] { } but refuse / # :, accents, a leading space and a double space.
    RunCases({
        {"no digits city", NoDigits(25), "St. Louis", true},
        {"no digits punctuation", NoDigits(25), "!@#$%^&*()", true},
        {"no digits accented", NoDigits(25),
         QString::fromUtf8("Montr\xC3\xA9"
                           "al"),
         true},
        {"no digits empty", NoDigits(25), "", false},
        {"no digits digit", NoDigits(25), "District 9", false},
        {"no digits too long", NoDigits(5), "Boston", false},
        {"letters plain", Letters(25), "Ontario", true},
        {"letters hyphen and spaces", Letters(25), "Baden-Wurttemberg  x", true},
        {"letters spaces only", Letters(3), "   ", true},
        {"letters leading space", Letters(25), " Quebec", true},
        {"letters too many spaces", Letters(3), "    ", false},
        {"letters empty", Letters(25), "", false},
        {"letters digit", Letters(25), "Zone 5", false},
        {"letters period", Letters(25), "St. Gallen", false},
        {"letters accented", Letters(25),
         QString::fromUtf8("Qu\xC3\xA9"
                           "bec"),
         false},
        {"person plain", lw::IsPersonNameText, "Mary-Ann O", true},
        {"person comma", lw::IsPersonNameText, "Smith, Jr", true},
        {"person trailing space", lw::IsPersonNameText, "Mary ", true},
        {"person thirty", lw::IsPersonNameText, thirty, true},
        {"person thirty-one", lw::IsPersonNameText, thirtyOne, false},
        {"person leading space", lw::IsPersonNameText, " Mary", false},
        {"person double space", lw::IsPersonNameText, "Mary  Ann", false},
        {"person apostrophe", lw::IsPersonNameText, "O'Neil", false},
        {"person digit", lw::IsPersonNameText, "John 3", false},
        {"person empty", lw::IsPersonNameText, "", false},
        {"business plain", lw::IsBusinessNameText, "Smith & Sons (East) Co.", true},
        {"business brackets", lw::IsBusinessNameText, "O'Neil [US] {Holdings}, Inc", true},
        {"business trailing space", lw::IsBusinessNameText, "Acme ", true},
        {"business slash", lw::IsBusinessNameText, "A/B Co", false},
        {"business hash", lw::IsBusinessNameText, "Store #5", false},
        {"business colon", lw::IsBusinessNameText, "Acme: East", false},
        {"business thirty-one", lw::IsBusinessNameText, thirtyOne, false},
        {"business double space", lw::IsBusinessNameText, "Acme  Co", false},
        {"business leading space", lw::IsBusinessNameText, " Acme", false},
        {"business accented", lw::IsBusinessNameText, QString::fromUtf8("Caf\xC3\xA9"), false},
    });
}

// A province outside the US is taken when the filing can write it, and a
// refusal says why, naming the character.
TEST(TextValidators, ProvincesAsTheFilingTakesThem)
{
    struct Case {
        const char* text;
        bool taken;
        const char* note; // part of the refusal's note
    };
    // A refusal's note names the character in curly quotes and gives its place counted from 1: "?"
    // is character 4 of the 5 in "Akr?n". It shows a Cyrillic letter as its code point and reports
    // the 17-character limit together with the text's own length.
    const Case cases[] = {
        {"Ontario", true, ""},
        {"B.C.", true, ""},
        {"N.S.", true, ""},
        {"Hawke's Bay", true, ""}, // filed as Hawkes Bay
        {"Val-d'Oise", true, ""},
        {"St. John's", true, ""},
        {"Hawke\u2019s Bay", true, ""},
        {"Qu\u00e9bec", true, ""},
        {"Zone 5", true, ""},
        {"Hawke's Bay, NZ", false, "\u201C,\u201D is not taken"},
        {"Zone #5", false, "\u201C#\u201D is not taken"},
        {"Akr?n", false, "The character \u201C?\u201D (character 4 of 5"},
        {"\u041C\u043E\u0441\u043A\u0432\u0430", false, "<U+041C>"},
        {"Nordrhein-Westfalen", false,
         "at most 17 characters of a province; \u201CNordrhein-Westfalen\u201D has 19"},
        {"-Ontario", false, "must start with a letter or a digit"},
        {"Nord--Ost", false, "hold no \u201C--\u201D"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lw::IsProvinceText(text), c.taken);
        const QString note = lw::ProvinceCharacterNote(text);
        // A note appears exactly when the row gives one; the empty text is refused without a note.
        EXPECT_EQ(note.isEmpty(), *c.note == '\0') << note.toStdString();
        // contains() of an empty string is always true, so rows without a note check only the
        // emptiness above.
        EXPECT_TRUE(note.contains(QString::fromUtf8(c.note))) << note.toStdString();
        // Taken at entry is filed: the filing's own rule agrees.
        if (c.taken) {
            // The raw text goes through the filing's province conversion and cleaning, and the
            // result must pass the filing's own check.
            const std::string filed =
                lw::irs::Clean(lw::irs::ValueType::ForeignProvince, lw::irs::ProvinceText(c.text));
            EXPECT_TRUE(lw::irs::IsValid(lw::irs::ValueType::ForeignProvince, filed)) << filed;
        }
    }
}

TEST(TextValidators, Dates)
{
    // Only YYYY-MM-DD with hyphens as the fifth and eighth characters passes, with day limits per
    // month and the Gregorian leap rule: 2024 is a leap year, 2023 is not, and 1900, divisible by
    // 100 but not by 400, is not.
    RunCases({
        {"plain", lw::IsValidDate, "1980-06-15", true},
        {"leap day", lw::IsValidDate, "2024-02-29", true},
        {"year end", lw::IsValidDate, "1999-12-31", true},
        {"month 00", lw::IsValidDate, "1980-00-15", false},
        {"month 13", lw::IsValidDate, "1980-13-15", false},
        {"day 00", lw::IsValidDate, "1980-06-00", false},
        {"day 32", lw::IsValidDate, "1980-01-32", false},
        {"31 February", lw::IsValidDate, "1980-02-31", false},
        {"31 April", lw::IsValidDate, "1980-04-31", false},
        {"29 February of a common year", lw::IsValidDate, "2023-02-29", false},
        {"29 February 1900", lw::IsValidDate, "1900-02-29", false},
        {"slashes", lw::IsValidDate, "1980/06/15", false},
        {"ten digits", lw::IsValidDate, "1980061500", false},
        {"second hyphen missing", lw::IsValidDate, "1980-06115", false},
        {"first hyphen missing", lw::IsValidDate, "1980006-15", false},
        {"nine characters", lw::IsValidDate, "1980-6-15", false},
        {"US order", lw::IsValidDate, "06-15-1980", false},
        {"trailing space", lw::IsValidDate, "1980-06-15 ", false},
        {"empty", lw::IsValidDate, "", false},
    });
}

TEST(TextValidators, Email)
{
    // The domain's last label must be in a list and is compared in capitals, so "jane@COM" passes
    // but "localhost" and "shop" do not. The address also needs exactly one @, no doubled dot, no
    // dot or @ at either end, no dot ending the local part, and no '.', '-' or '_' starting the
    // domain.
    RunCases({
        {"plain", lw::IsValidEmail, "jane.doe@example.com", true},
        {"lower-case tld compared in capitals", lw::IsValidEmail, "a@b.org", true},
        {"bare listed domain", lw::IsValidEmail, "jane@COM", true},
        {"newest listed", lw::IsValidEmail, "jane@example.bank", true},
        {"country code", lw::IsValidEmail, "jane@example.co.uk", true},
        {"empty", lw::IsValidEmail, "", false},
        {"no at", lw::IsValidEmail, "jane.example.com", false},
        {"two at", lw::IsValidEmail, "jane@doe@example.com", false},
        {"two dots", lw::IsValidEmail, "jane..doe@example.com", false},
        {"space", lw::IsValidEmail, "jane doe@example.com", false},
        {"greater-than", lw::IsValidEmail, "jane>@example.com", false},
        {"first dot", lw::IsValidEmail, ".jane@example.com", false},
        {"first at", lw::IsValidEmail, "@example.com", false},
        {"last dot", lw::IsValidEmail, "jane@example.com.", false},
        {"last at", lw::IsValidEmail, "jane@", false},
        {"local ends with dot", lw::IsValidEmail, "jane.@example.com", false},
        {"domain starts with dot", lw::IsValidEmail, "jane@.com", false},
        {"domain starts with hyphen", lw::IsValidEmail, "jane@-example.com", false},
        {"domain starts with underscore", lw::IsValidEmail, "jane@_example.com", false},
        {"unlisted tld", lw::IsValidEmail, "jane@example.shop", false},
        {"no tld", lw::IsValidEmail, "jane@localhost", false},
        {"slash after domain", lw::IsValidEmail, "jane@example.com/", false},
        // Only ASCII letters are upper-cased, so no other character can spell a listed name.
        {"long s", lw::IsValidEmail, QString::fromUtf8("jane@example.u\xC5\xBF"), false},
    });
}

// The one reading of a state at every box, cell and in the e-file: what
// each text names, and the code the filing files for it.
TEST(TextValidators, OneReadingOfAState)
{
    // Leading and trailing white space, including tab, no-break space and zero-width space, is
    // dropped and case is ignored, so a name, a code or a Name-CODE entry gives the code. A code
    // may carry one period after each letter, as "N.Y" and "N.Y." give NY, but no space, doubled
    // period or leading period. Right-to-left override, soft hyphen and full-width letters are
    // neither removed nor folded, so those texts name nothing.
    const struct {
        const char* text;
        const char* code; // empty: it names no state
    } cases[] = {
        {"Minnesota-MN", "MN"},
        {"Minnesota", "MN"},
        {"mn", "MN"},
        {" mn ", "MN"},
        {"\tMinnesota\u00A0", "MN"},
        {"\u200BMN", "MN"},
        // The code written with periods.
        {"N.Y.", "NY"},
        {"MN.", "MN"},
        {"n.y.", "NY"},
        {"N.Y", "NY"},
        // The armed forces' post offices and Palau, in the filing's list.
        {"AE", "AE"},
        {"ap", "AP"},
        {"AA", "AA"},
        {"Armed Forces Europe", "AE"},
        {"PW", "PW"},
        {"Palau-PW", "PW"},
        // Neither a state nor a code with periods.
        {"N-Y", ""},
        {"N. Y.", ""},
        {".NY", ""},
        {"N..Y", ""},
        {"NY..", ""},
        {"X.X.", ""},
        {"(NY)", ""},
        {"M N", ""},
        {"XX", ""},
        {"Oregano", ""},
        {"None", ""},
        {"", ""},
        {"\u202EMN", ""},
        {"\u00ADMN", ""},
        {"\uFF2D\uFF2E", ""},
    };
    for (const auto& c : cases) {
        // FiledStateEntry must be empty exactly when no code is found.
        EXPECT_EQ(std::string(lw::FiledStateCode(c.text)), c.code) << c.text;
        EXPECT_EQ(lw::FiledStateEntry(c.text).isEmpty(), std::string_view(c.code).empty()) << c.text;
    }
    // The entry returned is the list's Name-CODE form, whatever form was typed.
    EXPECT_EQ(lw::FiledStateEntry("n.y."), "New York-NY");
    EXPECT_EQ(lw::FiledStateEntry("AE"), "Armed Forces Europe-AE");
}

TEST(TextValidators, States)
{
    // Each list entry yields a name and a code, and every one of its forms, in either case, must
    // pass IsStateText.
    for (std::string_view entry : lw::kStateList) {
        const QString text = Latin1(entry);
        const QString name = Latin1(lw::StateEntryName(entry));
        const QString code = Latin1(lw::StateEntryCode(entry));
        // Each code is two characters, which the later checks rely on.
        ASSERT_EQ(code.size(), 2) << entry;
        for (const QString& form : {text, name, code, text.toLower(), name.toUpper(), code.toLower()}) {
            EXPECT_TRUE(lw::IsStateText(form)) << form.toStdString();
        }
        EXPECT_EQ(lw::StateCode(text), code);
        EXPECT_EQ(lw::StateCode(text.toLower()), code);
        // MatchStateEntry returns only an entry typed exactly as listed; lower case or the name
        // alone finds nothing.
        EXPECT_EQ(lw::MatchStateEntry(text), text);
        EXPECT_EQ(lw::MatchStateEntry(text.toLower()), QString());
        EXPECT_EQ(lw::MatchStateEntry(name), QString());
    }
    // IsStateText ignores case but not spaces. It refuses the None entry and unlisted places, and
    // it refuses an entry whose code belongs to another state.
    RunCases({
        {"multi-word name as usually written", lw::IsStateText, "New York", true},
        {"multi-word name capitalised once", lw::IsStateText, "New york", true},
        {"colorado", lw::IsStateText, "colorado", true},
        {"misspelt colorado", lw::IsStateText, "colarado", false},
        {"none entry", lw::IsStateText, "None", false},
        {"territory not listed", lw::IsStateText, "Northern Mariana Islands", false},
        {"province", lw::IsStateText, "Ontario", false},
        {"leading space", lw::IsStateText, " Alabama", false},
        {"trailing space", lw::IsStateText, "AL ", false},
        {"empty", lw::IsStateText, "", false},
        {"code of wrong entry", lw::IsStateText, "Alabama-AK", false},
    });
    EXPECT_EQ(lw::StateCode("Virgin Islands-VI"), QStringLiteral("VI"));
    EXPECT_EQ(lw::StateCode("District of Columbia-DC"), QStringLiteral("DC"));
    // StateCode needs a listed Name-CODE entry; a name or a code alone gives empty text.
    EXPECT_EQ(lw::StateCode("Ontario-ON"), QString());
    EXPECT_EQ(lw::StateCode("Alabama"), QString());
    EXPECT_EQ(lw::StateCode("AL"), QString());
    EXPECT_EQ(lw::MatchStateEntry(""), QString());
}

TEST(TextValidators, TrimTrailingSpaces)
{
    const struct {
        const char* name;
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"single space stays", " ", " "},
        {"two spaces go", "  ", ""},
        {"mixed white space ending in space", " \t\r\n\v\f ", ""},
        {"name with spaces tab space", "Acme  \t ", "Acme"},
        {"name with tab keeps it", "Acme\t", "Acme\t"},
        {"name with newline keeps it", "Acme\n", "Acme\n"},
        {"leading spaces stay", "  Acme  ", "  Acme"},
        {"single letter", "a", "a"},
        {"empty", "", ""},
        {"letter and space", "a ", "a"},
    };
    // As the rows show, a trailing run of white space is cut only when the last character is a
    // space, and a text of one space is kept. The argument itself is changed as well as returned.
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        const QString result = lw::TrimTrailingSpaces(text);
        EXPECT_EQ(result, QString::fromLatin1(c.trimmed)) << c.name;
        EXPECT_EQ(text, result) << c.name << ": the caller's text is changed too";
    }
}

TEST(TextValidators, TrimSpacesAndSanitize)
{
    // Only spaces are trimmed at both ends; tabs stay, and all-space text becomes empty.
    EXPECT_EQ(lw::TrimSpaces("  Acme Co  "), QStringLiteral("Acme Co"));
    EXPECT_EQ(lw::TrimSpaces("\tAcme\t"), QStringLiteral("\tAcme\t"));
    EXPECT_EQ(lw::TrimSpaces("    "), QString());
    EXPECT_EQ(lw::TrimSpaces(""), QString());

    // Sanitizing trims spaces, keeps ASCII letters, digits, hyphens, underscores and inner spaces,
    // and turns each other character into "_". A leading digit gets a "_" in front, as "3M
    // Company" shows, while "../../etc/passwd" starts with a replaced character and so gets none.
    const struct {
        const char* text;
        const char* sanitized;
    } cases[] = {
        {"Acme Co", "Acme Co"},
        {"  Acme Co  ", "Acme Co"},
        {"Smith & Sons, Inc.", "Smith _ Sons_ Inc_"},
        {"3M Company", "_3M Company"},
        {" 3M ", "_3M"},
        {"../../etc/passwd", "______etc_passwd"},
        {"a-b_c", "a-b_c"},
        {"    ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::SanitizeIdentifier(QString::fromLatin1(c.text)), QString::fromLatin1(c.sanitized))
            << c.text;
    }
    // One "_" for each character, whatever its encoded size.
    EXPECT_EQ(lw::SanitizeIdentifier(QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x98\x80")),
              QStringLiteral("Caf_ _"));
}

} // namespace

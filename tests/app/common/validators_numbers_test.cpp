#include "app/common/builtin_lists.h"
#include "app/common/validators.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Check = bool (*)(const QString&);

// One row holds a label for failure output, the validator as a plain function pointer, its input
// and the expected verdict.
struct CheckCase {
    const char* name;
    Check check;
    QString text;
    bool expected;
};

TEST(NumberValidators, IdentifierForms)
{
    // EIN takes nine digits or NN-NNNNNNN, and SSN takes nine digits or NNN-NN-NNNN; no other
    // hyphen place, space or non-ASCII digit passes. The phone check counts digits and ignores
    // everything else: "+1 555 123 4567 ext 8901" has 1+3+3+4+4 = 15 digits and passes, while 9 or
    // 16 digits fail.
    const CheckCase cases[] = {
        {"EIN nine digits", lw::IsValidEIN, "123456789", true},
        {"EIN NN-NNNNNNN", lw::IsValidEIN, "12-3456789", true},
        {"EIN NNN-NNNNNN", lw::IsValidEIN, "123-456789", false},
        {"EIN eight digits", lw::IsValidEIN, "12345678", false},
        {"EIN ten digits", lw::IsValidEIN, "1234567890", false},
        {"EIN space for hyphen", lw::IsValidEIN, "12 3456789", false},
        {"EIN letter", lw::IsValidEIN, "12-345678A", false},
        {"EIN SSN form", lw::IsValidEIN, "123-45-6789", false},
        {"EIN empty", lw::IsValidEIN, "", false},
        {"EIN Arabic-Indic digits", lw::IsValidEIN, QString(9, QChar(0x0661)), false},
        {"SSN nine digits", lw::IsValidSSN, "123456789", true},
        {"SSN hyphenated", lw::IsValidSSN, "123-45-6789", true},
        {"SSN EIN form", lw::IsValidSSN, "12-3456789", false},
        {"SSN three digits at end", lw::IsValidSSN, "123-45-678", false},
        {"SSN trailing space", lw::IsValidSSN, "123-45-6789 ", false},
        {"SSN empty", lw::IsValidSSN, "", false},
        {"hyphenated SSN nine digits", lw::IsHyphenatedSSN, "123456789", true},
        {"hyphenated SSN hyphenated", lw::IsHyphenatedSSN, "123-45-6789", true},
        {"hyphenated SSN EIN form", lw::IsHyphenatedSSN, "12-3456789", false},
        {"hyphenated SSN short end", lw::IsHyphenatedSSN, "123-45-678", false},
        {"TIN nine digits", lw::IsHyphenatedTIN, "912345678", true},
        {"TIN hyphenated", lw::IsHyphenatedTIN, "912-70-1234", true},
        {"TIN EIN form", lw::IsHyphenatedTIN, "12-3456789", false},
        {"TIN empty", lw::IsHyphenatedTIN, "", false},
        {"ZIP five digits", lw::IsValidZip, "12345", true},
        {"ZIP plus four", lw::IsValidZip, "12345-6789", true},
        {"ZIP nine digits", lw::IsValidZip, "123456789", false},
        {"ZIP space for hyphen", lw::IsValidZip, "12345 6789", false},
        {"ZIP four digits", lw::IsValidZip, "1234", false},
        {"ZIP hyphen at end", lw::IsValidZip, "12345-", false},
        {"phone nine digits", lw::IsValidPhone, "(555) 123-456", false},
        {"phone ten digits", lw::IsValidPhone, "(555) 123-4567", true},
        {"phone fifteen digits", lw::IsValidPhone, "+1 555 123 4567 ext 8901", true},
        {"phone sixteen digits", lw::IsValidPhone, "1234567890123456", false},
        {"phone letters ignored", lw::IsValidPhone, "tel:5551234567x", true},
        {"phone empty", lw::IsValidPhone, "", false},
        {"all digits empty", lw::IsAllDigits, "", false},
        {"all digits zero", lw::IsAllDigits, "0", true},
        {"all digits long", lw::IsAllDigits, "0012345", true},
        {"all digits letter", lw::IsAllDigits, "12345a", false},
        {"all digits space", lw::IsAllDigits, " 12345", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.check(c.text), c.expected) << c.name;
    }
}

// Month numbers run from 0 to 12 and ages from 0 to 120, both ends included; negative numbers and
// the int extremes are refused.
TEST(NumberValidators, MonthAndAgeBounds)
{
    for (int v : {0, 1, 12}) {
        EXPECT_TRUE(lw::IsValidMonthNumber(v)) << v;
    }
    for (int v : {13, -1, -2, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(lw::IsValidMonthNumber(v)) << v;
    }
    for (int v : {0, 45, 120}) {
        EXPECT_TRUE(lw::IsValidAge(v)) << v;
    }
    for (int v : {121, -1, -2, INT_MIN}) {
        EXPECT_FALSE(lw::IsValidAge(v)) << v;
    }
}

// Each code in one built-in list must pass its own line's check and fail the other line's check,
// so the two lists cannot share a code.
TEST(NumberValidators, Line14And16Codes)
{
    for (auto code : lw::kLine14Codes) {
        // Each entry is converted with its explicit size, so it needs no terminating NUL.
        EXPECT_TRUE(lw::IsValidLine14Code(QString::fromLatin1(code.data(), code.size()))) << code;
        EXPECT_FALSE(lw::IsValidLine16Code(QString::fromLatin1(code.data(), code.size()))) << code;
    }
    for (auto code : lw::kLine16Codes) {
        EXPECT_TRUE(lw::IsValidLine16Code(QString::fromLatin1(code.data(), code.size()))) << code;
        EXPECT_FALSE(lw::IsValidLine14Code(QString::fromLatin1(code.data(), code.size()))) << code;
    }
    // Blank text passes both checks. Otherwise only an exact, upper-case listed code passes, with
    // no surrounding spaces.
    const CheckCase cases[] = {
        {"14 empty", lw::IsValidLine14Code, "", true},
        {"14 1I", lw::IsValidLine14Code, "1I", true},
        {"14 1U", lw::IsValidLine14Code, "1U", true},
        {"14 1V", lw::IsValidLine14Code, "1V", false},
        {"14 lower case", lw::IsValidLine14Code, "1a", false},
        {"14 digit only", lw::IsValidLine14Code, "1", false},
        {"14 leading space", lw::IsValidLine14Code, " 1A", false},
        {"14 trailing space", lw::IsValidLine14Code, "1A ", false},
        {"16 empty", lw::IsValidLine16Code, "", true},
        {"16 2H", lw::IsValidLine16Code, "2H", true},
        {"16 2I", lw::IsValidLine16Code, "2I", false},
        {"16 lower case", lw::IsValidLine16Code, "2a", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.check(c.text), c.expected) << c.name;
    }
}

// One parser row holds the input text and the expected int, which may be a sentinel.
struct ParseCase {
    const char* text;
    int expected;
};

// The strict parser takes ASCII digits only, with any number of leading zeros, so
// "00000000000002147483647" is INT_MAX. One more than INT_MAX, a sign, a space, a comma or a
// period makes the field invalid, and empty text is blank, not zero.
TEST(NumberValidators, ParseNonNegativeInt)
{
    const ParseCase cases[] = {
        {"", lw::kFieldBlank},
        {"0", 0},
        {"007", 7},
        {"12", 12},
        {"2147483647", INT_MAX},
        {"00000000000002147483647", INT_MAX},
        {"2147483648", lw::kFieldInvalid},
        {"99999999999999999999", lw::kFieldInvalid},
        {"+5", lw::kFieldInvalid},
        {"-5", lw::kFieldInvalid},
        {" 5", lw::kFieldInvalid},
        {"5 ", lw::kFieldInvalid},
        {"1,000", lw::kFieldInvalid},
        {"1.0", lw::kFieldInvalid},
        {"12a", lw::kFieldInvalid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::ParseNonNegativeInt(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
    }
}

TEST(NumberValidators, ParseIntText)
{
    // The lenient parser skips leading white space, takes one sign and reads digits up to the
    // first other character, so "1.5" gives 1 and text without digits gives 0. In these rows, text
    // holding two or more '-' or two or more '.' gives -1, while a single '-' after the digits
    // just ends the number, as "1-2" gives 1.
    const ParseCase cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12", 12},
        {"12abc", 12},
        {"1.5", 1},
        {" 7", 7},
        {"\t\n7", 7},
        {"-7", -7},
        {"+7", 7},
        {"1-2", 1},
        {"--7", -1},
        {"1-2-3", -1},
        {"1.2.3", -1},
        {"..5", -1},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Beyond the int range the number stops at the nearest limit.
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999x", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::ParseIntText(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
    }
}

// The amount rule shared by ParseAmountCents and IsValidContributionAmount.
struct AmountCase {
    const char* text;
    // The expected ParseAmountCents result, in cents or a sentinel.
    int cents;
    // Whether IsValidContributionAmount accepts the same text.
    bool contribution;
};

TEST(NumberValidators, AmountsParseAndCheckByOneRule)
{
    // Commas must group the whole part in threes after a first group of one to three digits, at
    // most two decimals may follow the point, and a bare leading or trailing point is allowed.
    // "3500.01" parses to 350001, one over kMaxContributionCents, so the contribution limit is
    // 350000 cents. The parse limit is INT_MAX cents, written 21474836.47.
    const AmountCase cases[] = {
        {"", lw::kFieldBlank, true},
        {"12", 1200, true},
        {"12.5", 1250, true},
        {"12.", 1200, true},
        {".5", 50, true},
        {"0", 0, true},
        {"0.05", 5, true},
        {"3500", 350000, true},
        {"3500.00", 350000, true},
        {"3500.01", lw::kMaxContributionCents + 1, false},
        {"1,234.56", 123456, true},
        {"3,500", 350000, true},
        {"3,500.00", 350000, true},
        {"1,200.", 120000, true},
        {"1,000,000.00", 100000000, false},
        {"1,2,3", lw::kFieldInvalid, false},
        {"12,00", lw::kFieldInvalid, false},
        {"1,2000", lw::kFieldInvalid, false},
        {"1234,567", lw::kFieldInvalid, false},
        {",100", lw::kFieldInvalid, false},
        {"1,", lw::kFieldInvalid, false},
        {".", lw::kFieldInvalid, false},
        {",", lw::kFieldInvalid, false},
        {"$95.00", lw::kFieldInvalid, false},
        {"..", lw::kFieldInvalid, false},
        {"12.345", lw::kFieldInvalid, false},
        {"3500.0001", lw::kFieldInvalid, false},
        {"1.2.3", lw::kFieldInvalid, false},
        {"12.5,", lw::kFieldInvalid, false},
        {"12.,5", lw::kFieldInvalid, false},
        {"-5", lw::kFieldInvalid, false},
        {"+5", lw::kFieldInvalid, false},
        {"$5", lw::kFieldInvalid, false},
        {"5 ", lw::kFieldInvalid, false},
        {" 5", lw::kFieldInvalid, false},
        {"INVALID", lw::kFieldInvalid, false},
        {"21474836.47", INT_MAX, false},
        {"21474836.48", lw::kFieldInvalid, false},
        {"21474837", lw::kFieldInvalid, false},
        {"99999999999999999999999", lw::kFieldInvalid, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const int cents = lw::ParseAmountCents(text);
        EXPECT_EQ(cents, c.cents) << '"' << c.text << '"';
        EXPECT_EQ(lw::IsValidContributionAmount(text), c.contribution) << '"' << c.text << '"';
        // Blank text is a valid contribution but parses to kFieldBlank, so only non-blank accepted
        // text is range-checked.
        if (lw::IsValidContributionAmount(text) && !text.isEmpty()) {
            EXPECT_TRUE(cents >= 0 && cents <= lw::kMaxContributionCents) << c.text;
        }
    }
}

TEST(NumberValidators, FormatCentsRoundTrips)
{
    // Output always has two decimals, and parsing it returns the same cents, up to INT_MAX.
    const ParseCase cases[] = {
        {"12.50", 1250},     {"0.05", 5},  {"0.00", 0},
        {"1234.56", 123456}, {"0.10", 10}, {"21474836.47", INT_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::FormatCents(c.expected), QString::fromLatin1(c.text)) << c.expected;
        EXPECT_EQ(lw::ParseAmountCents(lw::FormatCents(c.expected)), c.expected) << c.text;
    }
    EXPECT_EQ(lw::FormatCents(lw::kFieldBlank), QString());
    EXPECT_EQ(lw::FormatCents(lw::kFieldInvalid), QStringLiteral("INVALID"));
    // A negative amount formats as empty text, the same as a blank field.
    EXPECT_EQ(lw::FormatCents(-3), QString());
    EXPECT_EQ(lw::FormatCents(INT_MIN), QString());
    // An invalid field keeps showing INVALID, which stays invalid when read back.
    EXPECT_EQ(lw::ParseAmountCents(lw::FormatCents(lw::kFieldInvalid)), lw::kFieldInvalid);
}

TEST(NumberValidators, FormatIntegers)
{
    EXPECT_EQ(lw::FormatIntField(lw::kFieldBlank), QString());
    EXPECT_EQ(lw::FormatIntField(lw::kFieldInvalid), QStringLiteral("INVALID"));
    // Unlike FormatCents, FormatIntField writes a negative integer out with its sign.
    EXPECT_EQ(lw::FormatIntField(-3), QStringLiteral("-3"));
    EXPECT_EQ(lw::FormatIntField(0), QStringLiteral("0"));
    EXPECT_EQ(lw::FormatIntField(1234567), QStringLiteral("1234567"));

    EXPECT_EQ(lw::Int64ToString(0), QStringLiteral("0"));
    EXPECT_EQ(lw::Int64ToString(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(lw::Int64ToString(-42), QStringLiteral("-42"));
    // Both 64-bit extremes print in full, including INT64_MIN, whose magnitude exceeds INT64_MAX.
    EXPECT_EQ(lw::Int64ToString(INT64_MAX), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(lw::Int64ToString(INT64_MIN), QStringLiteral("-9223372036854775808"));

    const struct {
        int value;
        const char* text;
    } chars[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1234, "1234"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : chars) {
        char buffer[lw::kIntCharsSize];
        // Prefilling with 'x' means the string compare proves that IntToChars wrote the
        // terminating NUL. The buffer must hold INT_MIN's eleven characters plus that NUL.
        std::memset(buffer, 'x', sizeof buffer);
        lw::IntToChars(c.value, buffer);
        EXPECT_STREQ(buffer, c.text);
    }
}

} // namespace

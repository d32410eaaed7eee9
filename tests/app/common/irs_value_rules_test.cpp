/*
 * Exercises the rules that turn stored values into what an IRS filing holds: Clean and IsValid for
 * each type, Filtered for each type's punctuation, ZipExtension, PlainLetters and the search for
 * characters that cannot be filed. GapList ties these together. Take and TakeFiltered return the
 * filed value or std::nullopt, and when a value is missing or wrong they record who and what.
 * Text() joins those records into lines that are compared here word for word. Other tests tie the
 * entry validators and the editors' length notes to the filing's own limits, so a value accepted
 * at entry is filed unchanged.
 */
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"

#include <gtest/gtest.h>

namespace {

using lw::irs::ValueType;

// One row of the table below: the type, the text as stored, what Clean must make of it, and
// whether IsValid accepts that cleaned text.
struct RuleCase {
    ValueType type;
    std::string stored;
    std::string cleaned;
    bool valid;
};

// The rows show how cleaning differs by type. A phone keeps only its digits, so "(217) 555-0100"
// becomes the ten digits "2175550100" and passes, while "555-0100" gives seven and fails.
// "62701-1234" is cut to its first five digits, yet "62701-12345" keeps all ten and fails. A TCC
// is upper-cased, "bcdfg" to "BCDFG". Accented letters become plain, "Núñez" to "Nunez". Runs of
// blanks collapse and ends are trimmed.
TEST(IrsValueRules, CleansAndChecksValues)
{
    // Limits show at their edges. A last name of 20 letters passes and 21 fails, and an age of 120
    // passes while 0 and 121 fail. "2024-02-29" passes as a leap day but "2023-02-29" does not. A
    // birth date passes from "1905-12-31" to "2025-12-31" and fails one day beyond either end.
    const RuleCase cases[] = {
        {ValueType::Phone, "(217) 555-0100", "2175550100", true},
        {ValueType::Phone, "555-0100", "5550100", false},
        {ValueType::Zip5, "62701", "62701", true},
        {ValueType::Zip5, "62701-1234", "62701", true},
        {ValueType::Zip5, "6270", "6270", false},
        {ValueType::Zip5, "627011", "627011", false},
        {ValueType::Zip5, "62701-12345", "6270112345", false},
        {ValueType::Zip4, "1234", "1234", true},
        {ValueType::Tin, "12-3456789", "123456789", true},
        {ValueType::Tin, "123-45-678", "12345678", false},
        {ValueType::Tin, "223-45-67890", "2234567890", false},
        {ValueType::BusinessNameLine1, "O & Neil", "O & Neil", true},
        {ValueType::BusinessNameLine1, "  Acme   Tools  (US) ", "Acme Tools (US)", true},
        {ValueType::BusinessNameLine1, "Acme, Inc.", "Acme, Inc.", false},
        {ValueType::BusinessNameLine1, "Acme #2", "Acme #2", false},
        {ValueType::BusinessNameLine1, "Acme -- Tools", "Acme -- Tools", false},
        {ValueType::PersonFirstName, "Mary-Jo", "Mary-Jo", true},
        {ValueType::PersonLastName, "Abcdefghijklmnopqrst", "Abcdefghijklmnopqrst", true},
        {ValueType::PersonLastName, "Abcdefghijklmnopqrstu", "Abcdefghijklmnopqrstu", false},
        {ValueType::Phone, std::string(31, '5'), std::string(31, '5'), false},
        {ValueType::PersonLastName, "O'Malley", "O'Malley", false},
        {ValueType::City, "Springfield", "Springfield", true},
        {ValueType::City, "Springfield 2", "Springfield 2", false},
        {ValueType::City, "Winston-Salem", "Winston-Salem", false},
        {ValueType::Street, "12 Main St", "12 Main St", true},
        {ValueType::Street, "1/2 Oak-Lane", "1/2 Oak-Lane", true},
        {ValueType::Street, "-12 Main", "-12 Main", false},
        {ValueType::StateCode, "IL", "IL", true},
        {ValueType::StateCode, "GU", "GU", true},
        {ValueType::StateCode, "XX", "XX", false},
        {ValueType::CountryCode, "CA", "CA", true},
        {ValueType::CountryCode, "ZZ", "ZZ", false},
        {ValueType::Date, "1990-01-02", "1990-01-02", true},
        {ValueType::Date, "1990/01/02", "1990/01/02", false},
        {ValueType::Date, "2023-02-29", "2023-02-29", false},
        {ValueType::Date, "2024-02-29", "2024-02-29", true},
        {ValueType::Amount, "125.00", "125.00", true},
        {ValueType::Amount, "125", "125", false},
        {ValueType::Age, "120", "120", true},
        {ValueType::Age, "0", "0", false},
        {ValueType::Age, "121", "121", false},
        {ValueType::StartMonth, "00", "00", true},
        {ValueType::StartMonth, "13", "13", false},
        {ValueType::OfferCode, "1H", "1H", true},
        {ValueType::OfferCode, "1I", "1I", false},
        {ValueType::SafeHarborCode, "2H", "2H", true},
        {ValueType::SafeHarborCode, "2I", "2I", false},
        {ValueType::OriginCode, "G", "G", true},
        {ValueType::OriginCode, "H", "H", false},
        {ValueType::Tcc, "bcdfg", "BCDFG", true},
        {ValueType::Tcc, "BADFG", "BADFG", false},
        {ValueType::Tcc, "BC123", "BC123", true},
        {ValueType::Tcc, "dlx7kx", "DLX7KX", false},
        {ValueType::Count, "1,234", "1234", true},
        // A control character shows nothing on the page, and the file leaves it out.
        {ValueType::Text80, "line\x01", "line", true},
        {ValueType::PersonLastName, "Núñez", "Nunez", true},
        {ValueType::City, "San José", "San Jose", true},
        {ValueType::ReceiptId, "1095C-25-00012345", "1095C-25-00012345", true},
        {ValueType::ReceiptId, "1094B-24-0001234567", "1094B-24-0001234567", true},
        {ValueType::ReceiptId, "1095C-25-0001234", "1095C-25-0001234", false},
        {ValueType::ReceiptId, "1095A-25-00012345", "1095A-25-00012345", false},
        {ValueType::ReceiptId, "RCPT-12345", "RCPT-12345", false},
        {ValueType::BirthDate, "1905-12-31", "1905-12-31", true},
        {ValueType::BirthDate, "1905-12-30", "1905-12-30", false},
        {ValueType::BirthDate, "2025-12-31", "2025-12-31", true},
        {ValueType::BirthDate, "2026-01-01", "2026-01-01", false},
    };
    for (const auto& c : cases) {
        const std::string cleaned = lw::irs::Clean(c.type, c.stored);
        EXPECT_EQ(cleaned, c.cleaned) << c.stored;
        // Validity is judged on the cleaned text, not the stored one, so each row's flag speaks of
        // what Clean made. "line\x01" loses its control character, becomes "line" and passes; the
        // check after the loop shows that the raw text fails.
        EXPECT_EQ(lw::irs::IsValid(c.type, cleaned), c.valid) << c.stored;
    }
    // A value that was not cleaned still may not hold one.
    EXPECT_FALSE(lw::irs::IsValid(ValueType::Text80, "line\x01"));
}

TEST(IrsValueRules, GapListTakesValuesAndNamesProblems)
{
    // The fourth argument to Take only decides what an empty value means. Empty with false returns
    // std::nullopt and records nothing; empty with true records a gap. A non-empty value that
    // breaks its rule is a gap either way, as the city "Spring1" shows.
    lw::irs::GapList gaps;
    // A valid value comes back trimmed and ready to file, and records nothing.
    EXPECT_EQ(gaps.Take(ValueType::City, " Springfield ", true, "Employer Acme", "city"), "Springfield");
    EXPECT_EQ(gaps.Take(ValueType::PersonMiddleName, "", false, "Employee Smith", "middle name"),
              std::nullopt);
    // Neither call above recorded a gap: one value was valid, and the other was empty with false.
    EXPECT_TRUE(gaps.Empty());

    EXPECT_EQ(gaps.Take(ValueType::Zip5, "", true, "Employer Acme", "ZIP code"), std::nullopt);
    EXPECT_EQ(gaps.Take(ValueType::City, "Spring1", false, "Employee Smith", "city"), std::nullopt);
    // Two gaps now, kept in the order they were taken: the ZIP that was empty with true, and the
    // city that holds a digit.
    ASSERT_EQ(gaps.Gaps().size(), 2u);
    EXPECT_EQ(gaps.Gaps()[0].who, "Employer Acme");
    // Text writes each gap as its who, a colon, then its what, one gap per line.
    EXPECT_NE(gaps.Text().find("Employee Smith: city"), std::string::npos);

    // A typed value of which nothing is of its type is never left out unsaid,
    // and the gap quotes it as stored; a text without letters or digits is
    // no value at all.
    lw::irs::GapList typed;
    // The sixth argument is the value as the user sees it, and the gap quotes "ABC-DE-FGHI" rather
    // than the stored "ABCDEFGHI". A TIN with no digits at all is reported even though the fourth
    // argument is false.
    EXPECT_EQ(typed.Take(ValueType::Tin, "ABCDEFGHI", false, "Employee Smith", "SSN", "ABC-DE-FGHI"),
              std::nullopt);
    EXPECT_EQ(typed.Take(ValueType::StateCode, "Oregon", true, "Employee Smith", "state"), std::nullopt);
    // Blanks and punctuation with no letter or digit count as no value, so this phone records
    // nothing and Text below holds only two lines.
    EXPECT_EQ(typed.Take(ValueType::Phone, "(   )    -", false, "Employee Smith", "phone"), std::nullopt);
    // A state that names none of the list gets a message telling the user where to choose one.
    EXPECT_EQ(typed.Text(),
              "Employee Smith: SSN: \"ABC-DE-FGHI\" is not a valid identification number\n"
              "Employee Smith: state: \"Oregon\" is not a valid state: it names no state of the "
              "list; choose the state in its editor\n");
}

// An EIN and a ZIP code have one shape at every box (lw::IsValidEIN,
// lw::IsValidZip), import cell and in the filing: the filing files the digits
// of one in that shape and names any other as a gap, never picking digits out
// of it.
TEST(IrsValueRules, EinsAndZipsHaveOneShapeAtEveryDoorAndTheFiling)
{
    // Each row gives the stored text and the digits the filing must hold for it, or empty when it
    // must be a gap. For example, " 12-3456789\t" is trimmed, loses its dash and files as
    // "123456789". "123-456789" has its dash in the wrong place and is refused, though all nine
    // digits are there.
    const struct {
        ValueType type;
        const char* stored;
        const char* filed; // empty: a gap
    } cases[] = {
        {ValueType::Ein, "123456789", "123456789"},
        {ValueType::Ein, "12-3456789", "123456789"},
        {ValueType::Ein, "123456789 ", "123456789"},
        {ValueType::Ein, " 12-3456789\t", "123456789"},
        {ValueType::Ein, "12-345678", ""},
        {ValueType::Ein, "123-456789", ""},
        {ValueType::Ein, "12 3456789", ""},
        {ValueType::Ein, "12-3456789 0", ""},
        {ValueType::Ein, "12--3456789", ""},
        {ValueType::Zip5, "97401", "97401"},
        {ValueType::Zip5, "97401-1234", "97401"},
        {ValueType::Zip5, " 97401 ", "97401"},
        {ValueType::Zip5, "9740", ""},
        {ValueType::Zip5, "ABCDE", ""},
        {ValueType::Zip5, "J3B 1A1", ""},
        {ValueType::Zip5, "97401-", ""},
        {ValueType::Zip5, "974011234", ""},
        {ValueType::Zip5, "97401 1234", ""},
        {ValueType::Zip5, "9-7-4-0-1", ""},
    };
    for (const auto& c : cases) {
        // The entry validators must agree with the filing on every row: IsValidEIN or IsValidZip
        // accepts exactly the rows whose filed column is non-empty.
        const bool shaped = c.type == ValueType::Ein ? lw::IsValidEIN(QString::fromUtf8(c.stored))
                                                     : lw::IsValidZip(QString::fromUtf8(c.stored));
        EXPECT_EQ(shaped, *c.filed != '\0') << c.stored;
        lw::irs::GapList gaps;
        // Each row gets a fresh GapList, and the value is marked required, so a refused value must
        // leave a gap rather than disappear.
        const auto filed = gaps.TakeFiltered(c.type, c.stored, true, "Employer Acme", "it");
        EXPECT_EQ(filed.value_or(""), c.filed) << c.stored;
        // A returned value and a recorded gap exclude each other: a result means no gap, and
        // std::nullopt means at least one.
        EXPECT_EQ(gaps.Empty(), filed.has_value()) << c.stored;
    }
    lw::irs::GapList gaps;
    gaps.TakeFiltered(ValueType::Ein, "123-456789", true, "Employer Acme", "EIN");
    gaps.TakeFiltered(ValueType::Zip5, "97401-", true, "Employer Acme", "ZIP code");
    // A shape failure quotes the stored text and spells out the accepted shapes, with an example
    // of each.
    EXPECT_EQ(gaps.Text(), "Employer Acme: EIN: \"123-456789\" is not a valid identification number: the IRS "
                           "takes 9 digits, "
                           "written 123456789 or 12-3456789\n"
                           "Employer Acme: ZIP code: \"97401-\" is not a valid ZIP code: the IRS takes 5 "
                           "digits, or 5 digits, \"-\" and 4, written 97401 or 97401-1234\n");
}

// A street stored before with a sign no box takes is a gap that names it,
// never filed with the sign as a blank; the street's own signs still are.
TEST(IrsValueRules, AStreetWithASignItDoesNotTakeIsAGap)
{
    lw::irs::GapList gaps;
    // The comma and "#" are among the signs the gap message below says a street takes, yet they
    // are dropped from what is filed. "PO Box 5, Suite #2" therefore files as "PO Box 5 Suite 2"
    // with no gap.
    EXPECT_EQ(gaps.TakeFiltered(ValueType::Street, "PO Box 5, Suite #2", true, "Employee Lee", "street"),
              "PO Box 5 Suite 2");
    // The apostrophe is dropped with no blank left in its place, joining "l" and "Eglise" into one
    // word.
    EXPECT_EQ(gaps.TakeFiltered(ValueType::Street, "1 Rue de l'Eglise", true, "Employee Lee", "street"),
              "1 Rue de lEglise");
    EXPECT_TRUE(gaps.Empty());
    // "(", "@" and "_" are outside the street's signs, so each call returns std::nullopt and adds
    // one gap, three in all.
    for (const char* street : {"12 Main St Suite (rear)", "12 Main St @ Oak", "12 Main_St"}) {
        EXPECT_EQ(gaps.TakeFiltered(ValueType::Street, street, true, "Employee Lee", "street"), std::nullopt)
            << street;
    }
    ASSERT_EQ(gaps.Gaps().size(), 3u);
    // The first gap's what names the field, quotes the stored street, names the first sign it
    // cannot hold and lists what a street takes.
    EXPECT_EQ(gaps.Gaps()[0].what,
              "street: \"12 Main St Suite (rear)\" holds the sign \"(\", which a street "
              "address cannot hold: it takes letters, digits, blanks and the signs - / \\ "
              ". , & : ; # and apostrophes");
}

// Each type keeps the punctuation its schema pattern allows and loses the
// rest, as the writers filter what they write.
TEST(IrsValueRules, FilterKeepsWhatEachTypeAllows)
{
    // Each row gives a type, the stored text and what Filtered must write. A sign the type does
    // not take is dropped; when it stood between two words, they are parted by one blank, so
    // "St.Louis" becomes "St Louis". Runs of blanks, tabs and line breaks collapse to one blank,
    // and trailing ones go. Person names lose apostrophes and their look-alikes with no blank,
    // "O'Malley" to "OMalley". A business name keeps "'", "&", "-" and parentheses, and writes a
    // look-alike as a plain "'".
    const struct {
        ValueType type;
        const char* stored;
        const char* filtered;
    } cases[] = {
        {ValueType::PersonLastName, "Smith-Jones", "Smith-Jones"},
        {ValueType::PersonLastName, "O'Malley", "OMalley"},
        {ValueType::PersonFirstName, "Mary  Jo,", "Mary Jo"},
        {ValueType::PersonLastName, "Smith, Jr.", "Smith Jr"},
        {ValueType::BusinessNameLine1, "A & B Industries", "A & B Industries"},
        {ValueType::BusinessNameLine1, "O'Neil (US), Inc.", "O'Neil (US) Inc"},
        {ValueType::BusinessNameLine1, "Smith-Jones #2 / East", "Smith-Jones 2 East"},
        {ValueType::Street, "12 1/2 Oak-Lane, Apt #4", "12 1/2 Oak-Lane Apt 4"},
        // What a type cannot hold between two words parts them as one blank.
        {ValueType::City, "Winston-Salem", "Winston Salem"},
        {ValueType::City, "St. Louis", "St Louis"},
        {ValueType::City, "St.Louis", "St Louis"},
        {ValueType::PersonFirstName, "Ann\tMarie", "Ann Marie"},
        {ValueType::PersonFirstName, "Ann\r\nMarie ", "Ann Marie"},
        {ValueType::PersonLastName, "Smith&Jones", "Smith Jones"},
        {ValueType::Street, "12 Oak St.,Apt 4", "12 Oak St Apt 4"},
        {ValueType::PersonLastName, "O\xE2\x80\x99Malley", "OMalley"},
        {ValueType::BusinessNameLine1, "O\xE2\x80\x99Neil Tools", "O'Neil Tools"},
        {ValueType::Tin, "12-3456789", "123456789"},
        {ValueType::CountryName, "C\xC3\xB4te d'Ivoire", "Cote dIvoire"},
    };
    for (const auto& c : cases) {
        // The stored text follows any failure in the output, so the failing row can be found.
        EXPECT_EQ(lw::irs::Filtered(c.type, c.stored), c.filtered) << c.stored;
    }
}

TEST(IrsValueRules, ZipExtensionOfAZipPlus4)
{
    // ZipExtension returns the four digits after a five-digit ZIP, with or without the dash
    // between. A tail of three or five digits, a bare ZIP and an empty string all give "".
    const struct {
        const char* stored;
        const char* extension;
    } cases[] = {{"27101-4321", "4321"}, {"271014321", "4321"}, {"27101", ""},
                 {"27101-432", ""},      {"27101-43210", ""},   {"", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(lw::irs::ZipExtension(c.stored), c.extension) << c.stored;
    }
}

// A value is never cut to its maximum length: the gap tells the length and
// quotes the value as stored.
TEST(IrsValueRules, ATooLongValueIsAGapThatQuotesIt)
{
    lw::irs::GapList gaps;
    // The 10-digit SSN is reported, never cut to 9. The message counts digits, not the dashes of
    // the quoted "223-45-67890".
    EXPECT_EQ(gaps.Take(ValueType::Tin, "2234567890", false, "Employee Smith", "SSN", "223-45-67890"),
              std::nullopt);
    // A 21-letter last name is quoted in full, with its count against the limit of 20.
    EXPECT_EQ(
        gaps.Take(ValueType::PersonLastName, "Abcdefghijklmnopqrstu", true, "Employee Smith", "last name"),
        std::nullopt);
    // Too few digits gets the same wording: "12-345678" has 8.
    EXPECT_EQ(gaps.Take(ValueType::Tin, "12345678", true, "Employer Acme", "EIN", "12-345678"), std::nullopt);
    EXPECT_EQ(gaps.Text(),
              "Employee Smith: SSN: \"223-45-67890\" is not a valid identification number: it "
              "has 10 digits, the IRS takes 9\n"
              "Employee Smith: last name: \"Abcdefghijklmnopqrstu\" is not a valid last name: it "
              "has 21 characters, the IRS takes at most 20\n"
              "Employer Acme: EIN: \"12-345678\" is not a valid identification number: it has 8 "
              "digits, the IRS takes 9\n");
}

// The editors' and the imports' limits are the filing's own: a city of 22
// characters, abroad as at home, and a person's name of 20 as filed.
TEST(IrsValueRules, TheLimitsOfCitiesAndPersonsNamesAreTheFilings)
{
    // RuleFor's limits are the same constants the editors use, so a city of 22 and a person's name
    // of 20 pass at entry and in the filing alike.
    EXPECT_EQ(lw::irs::RuleFor(ValueType::City).maxLength, std::size_t{lw::kFiledCityLength});
    EXPECT_EQ(lw::irs::RuleFor(ValueType::ForeignCity).maxLength, std::size_t{lw::kFiledCityLength});
    for (const ValueType type :
         {ValueType::PersonFirstName, ValueType::PersonMiddleName, ValueType::PersonLastName}) {
        EXPECT_EQ(lw::irs::RuleFor(type).maxLength, std::size_t{lw::kFiledPersonNameLength});
    }
    lw::irs::GapList gaps;
    // Exactly 22 characters is accepted and returned unchanged.
    EXPECT_EQ(gaps.Take(ValueType::ForeignCity, std::string(22, 'c'), false, "Employee Roy", "city"),
              std::string(22, 'c'));
    // The blanked form and the quoted, dashed form both have 24 characters, two over the limit.
    // The gap quotes the sixth argument.
    EXPECT_EQ(gaps.Take(ValueType::ForeignCity, "Saint Jean sur Richelieu", false, "Employee Roy", "city",
                        "Saint-Jean-sur-Richelieu"),
              std::nullopt);
    EXPECT_EQ(gaps.Text(), "Employee Roy: city: \"Saint-Jean-sur-Richelieu\" is not a valid city: it has 24 "
                           "characters, the IRS takes at most 22\n");

    // Each row gives a name and the note PersonNameLengthNote must produce, empty when the name
    // fits. The note counts the name as filed. "O'Abcdefghijklmnopqrs" has 21 characters but files
    // as 20 without its apostrophe, so it gets no note. The last name has 20 characters as typed,
    // but its final letter files as two, making 21; the note quotes that filed form.
    const struct {
        const char* name;
        const char* note;
    } names[] = {
        {"Abcdefghijklmnopqrst", ""},
        {"O'Abcdefghijklmnopqrs", ""}, // filed without its apostrophe
        {"Abcdefghijklmnopqrstu", "Must be at most 20 characters; it has 21."},
        {"Abcdefghijklmnopqrs\u00df",
         "Must be at most 20 characters as filed (\u201CAbcdefghijklmnopqrsss\u201D); "
         "it has 21."},
    };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lw::PersonNameLengthNote(QString::fromUtf8(c.name)), QString::fromUtf8(c.note));
        // IsFiledPersonNameLength agrees with the note: it is true exactly when the note is empty.
        EXPECT_EQ(lw::IsFiledPersonNameLength(QString::fromUtf8(c.name)), *c.note == '\0');
    }
    // A city is counted the same way: 22 characters give no note, 24 give one.
    EXPECT_EQ(lw::CityLengthNote(QString(22, u'c')), QString());
    EXPECT_EQ(lw::CityLengthNote("Saint-Jean-sur-Richelieu"), "Must be at most 22 characters; it has 24.");
}

TEST(IrsValueRules, LettersOutsideAToZBecomePlainLetters)
{
    EXPECT_EQ(lw::irs::PlainLetters("José Núñez"), "Jose Nunez");
    EXPECT_EQ(lw::irs::PlainLetters("Müller"), "Muller");
    // One letter may become two, so the result can be longer than the input, as "Straße" filing as
    // "Strasse" shows.
    EXPECT_EQ(lw::irs::PlainLetters("Straße Øster Łódź Æbelø"), "Strasse Oster Lodz AEbelo");
    // Only letters change: the hyphen, comma and question mark stay, and text that is already
    // plain comes back as it is.
    EXPECT_EQ(lw::irs::PlainLetters("Ça-va, ok?"), "Ca-va, ok?");
    EXPECT_EQ(lw::irs::PlainLetters("plain"), "plain");

    // A letter with no plain form is something typed that the file cannot
    // hold: named by its code, never written as a blank.
    lw::irs::GapList gaps;
    // The stored value is empty and required, but the sixth argument holds a letter with no plain
    // form. The gap names that character by its code point, both in the quote and in the message.
    EXPECT_EQ(gaps.Take(ValueType::PersonLastName, "", true, "Employee Li", "last name", "\xE6\x9D\x8E"),
              std::nullopt);
    EXPECT_EQ(gaps.Text(),
              "Employee Li: last name: \"<U+674E>\" holds the character <U+674E>, which cannot be "
              "written on the IRS filing\n");
}

// Every look-alike of the apostrophe is filed as the apostrophe is: kept in
// a business name, part of its word where the type takes none.
TEST(IrsValueRules, ApostropheLookAlikesFileAsTheApostrophe)
{
    // Thirteen forms, the plain apostrophe among them. Each must be dropped from a person's name
    // or a city with no blank left, written as the plain apostrophe in a business name, and never
    // reported by UnfiledCharacter.
    for (const std::string apostrophe : {"'", "`", "\u00B4", "\u02B9", "\u02BB", "\u02BC", "\u02BD", "\u2018",
                                         "\u2019", "\u201B", "\u2032", "\u2035", "\uFF07"}) {
        SCOPED_TRACE(apostrophe);
        EXPECT_EQ(lw::irs::Filtered(ValueType::PersonLastName, "O" + apostrophe + "Neil"), "ONeil");
        EXPECT_EQ(lw::irs::Filtered(ValueType::City, "Kane" + apostrophe + "ohe"), "Kaneohe");
        EXPECT_EQ(lw::irs::Filtered(ValueType::BusinessNameLine1, "O" + apostrophe + "Neil Tools"),
                  "O'Neil Tools");
        EXPECT_TRUE(lw::irs::UnfiledCharacter("O" + apostrophe + "Neil").empty());
    }
}

// What the file cannot hold once the filing's own mapping is done: each
// character found where it stands, plain ASCII judged on its bytes.
TEST(IrsValueRules, UnfiledCharactersAreFoundWhereTheyStand)
{
    // Each row gives a text and the characters UnfiledCharacters must report, in the order they
    // stand and once per occurrence. Characters the filing maps pass. A character with no filed
    // form is reported even inside an otherwise plain word, and a mark is reported when it stands
    // at the start, after a blank or after an apostrophe.
    const struct {
        std::string text;
        std::vector<std::string> unfiled;
    } cases[] = {
        {"Adams, O'Neil & Co. #4", {}},
        {"Jos\u00E9 N\u00FA\u00F1ez \u00C6\u00DF \uFB01 \uFF21", {}},
        {"Le\u0301e \u00A0\u200B\u3164", {}},
        {"Le\uE000e \U000F0000", {"\uE000", "\U000F0000"}},
        {"Lee\u2014Ray O\u2019Neil", {}},
        {"\u0410d\u0430ms", {"\u0410", "\u0430"}},
        {"Washington Heights \u0410", {"\u0410"}},
        {"Washington Heig\u0430", {"\u0430"}},
        {"\u5C71 \u0391 \u0531", {"\u5C71", "\u0391", "\u0531"}},
        {"A\U0001F600\uFFFC\uFFFE\uFDD0", {"\U0001F600", "\uFFFC", "\uFFFE", "\uFDD0"}},
        {"A\uFE0F B\U000E0100", {"\uFE0F", "\U000E0100"}},
        {"\u0301A \u0301 '\u0301", {"\u0301", "\u0301", "\u0301"}},
        {"A\u20DD \u00A8 \u00A9 \u20AC", {"\u20DD", "\u00A8", "\u00A9", "\u20AC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> found;
        // The results are string_views into c.text, so they are copied into std::string before
        // comparing; they stay valid only as long as c.text does.
        for (const std::string_view character : lw::irs::UnfiledCharacters(c.text)) {
            found.emplace_back(character);
        }
        EXPECT_EQ(found, c.unfiled);
    }
}

} // namespace

// The Form 1095-B employee's message list as whole lists, and the checks of
// its General Information page as a function of the page's texts.
#include "app/employees/recipient_gen_gen_checks.h"
#include "app/employees/recipient_gen_messages.h"

#include <gtest/gtest.h>
#include <set>

namespace lw::test {
namespace {

// Builds a validity vector of 102 bytes, all set to 1, so that no field starts out failed; each
// test clears only the bytes it means to fail.
std::vector<unsigned char> ValidBytes()
{
    return std::vector<unsigned char>(102, 1);
}

TEST(GenEmployeeMessagesTest, WholeListsForFailedBytes)
{
    // Each case names the bytes to clear, the employee SSN to set, and the exact message list
    // expected in the order the function yields it.
    struct Case {
        const char* name;
        std::vector<int> failed;
        std::string ssn;
        std::vector<QString> expected;
    };
    // The cases are checked against the whole list, so they pin down count, wording and order
    // together; the "Part I" case clears 101 first yet expects the middle name's message first,
    // showing that order comes from the function, not from the cleared list.
    const std::vector<Case> cases = {
        {"valid", {}, "", {}},
        {"SSN and date of birth", {3}, "123-45-6789", {"Employee's DOB is not required if SSN is given."}},
        {"neither SSN nor date of birth",
         {2},
         "",
         {"Employee's SSN: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB is blank then SSN is must."}},
        {"date of birth alone, bad form",
         {3},
         "",
         {QString::fromUtf8(
             "Employee\xE2\x80\x99s Date of Birth: Invalid format. Format must be (YYYY-MM-DD).")}},
        {"line 37 first name",
         {54},
         "",
         {"Employee's Covered Individual First Name37: Must be between 1 and 20 characters"}},
        {"line 40 date of birth without SSN",
         {65},
         "",
         {"Employee's Covered Individual DOB40: Invalid format. Format must be (YYYY-MM-DD)."}},
        {"origin after ZIP and country",
         {9, 7, 8},
         "",
         {"Employee's Country: Must be between 1 and 15 characters and it should not have any numerics.",
          "Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX.",
          "Employee's 'Origin of the policy' must be any value from 'A' to 'G' or 'a' to 'g'."}},
        {"Part I in the form's order",
         {101, 6, 5, 4, 1, 67},
         "",
         {"Employee's Middle Name: Must be between 1 and 22 characters.",
          "Employee's Last Name: Must be between 1 and 22 characters.",
          "Employee's Address: Must be between 1 and 35 characters.",
          "Employee's City: Must be between 1 and 22 characters.",
          "Employee's State - Please select a State or Province.",
          "Employee's State - Must be between 1 and 25 characters."}},
        {"line 23 all four, then line 24",
         {12, 13, 14, 83, 17},
         "",
         {"Employee's Covered Individual First Name23: Must be between 1 and 20 characters.",
          "Employee's Covered Individual Last Name23: Must be between 1 and 20 characters.",
          "Employee's Covered Individual SSN23: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB23 is "
          "blank "
          "then SSN23 is must.",
          "Employee's Covered Individual DOB23 is not required if SSN23 is given.",
          "Employee's Covered Individual DOB24: Invalid format. Format must be (YYYY-MM-DD)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh vector for each case keeps a byte cleared by one case from failing fields in the
        // next.
        std::vector<unsigned char> validity = ValidBytes();
        for (const int byte : c.failed) {
            validity[static_cast<std::size_t>(byte)] = 0;
        }
        RecipientGENInfo record;
        // The SSN chooses byte 3's wording: with "123-45-6789" it says the date of birth is not
        // required; with an empty SSN it reports a bad date format.
        record.setSSN(c.ssn);
        record.setSSN1("123456789"); // line 23's date of birth is the one too many
        // Compared as whole vectors, an extra, missing or reordered message fails the case.
        EXPECT_EQ(GenEmployeeMessages(validity, record), c.expected);
    }
    // The quotation mark is U+2019 in UTF-8.
    std::vector<unsigned char> validity = ValidBytes();
    // Only byte 3 is cleared, and the record is default-built, so the single message is the date
    // of birth format one with the curly quotation mark.
    validity[3] = 0;
    const QByteArray text = GenEmployeeMessages(validity, RecipientGENInfo()).front().toUtf8();
    // "Employee" is eight ASCII bytes, at offsets 0 to 7, so the mark's three UTF-8 bytes start at
    // offset 8.
    EXPECT_EQ(text.mid(8, 3), QByteArray("\xE2\x80\x99"));
}

// A name or a city longer than the filing holds is told its length in
// place of the general message, which gives the box's.
TEST(GenEmployeeMessagesTest, ANameOrACityTooLongToFileSaysItsLength)
{
    RecipientGENInfo record;
    record.setName("Ann");
    // Twenty-one characters, one more than the 20 the expected message gives, so the message
    // reports "it has 21".
    record.setMName(std::string(21, 'm'));
    record.setLName(std::string(30, 'l'));
    // "Saint-Jean-sur-Richelieu" counts 24 characters, two over the 22 the city message allows.
    record.setCity("Saint-Jean-sur-Richelieu");
    // These set the covered individual's first and last names, which the bytes 12 and 83 cleared
    // below report with their own lengths of 21 and 30.
    record.setCName1(std::string(21, 'c'));
    record.setCLName1(std::string(30, 'c'));
    GenGeneralTexts texts;
    texts.firstName = "Ann";
    texts.middleName = QString::fromStdString(record.getMName());
    texts.lastName = QString::fromStdString(record.getLName());
    texts.city = QString::fromStdString(record.getCity());
    // The page check runs on the texts alone, with the record's middle and last names and city
    // copied in, so its flags agree with the lengths the messages then report.
    const GenGeneralFlags flags = CheckGenGeneral(texts);
    EXPECT_EQ(flags[12], 0); // the middle name's flag, byte 67
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[5], 0);
    std::vector<unsigned char> validity = ValidBytes();
    // Five bytes are cleared and five messages are expected, one for each, each telling its
    // field's length.
    for (const int byte : {67, 1, 5, 12, 83}) {
        validity[static_cast<std::size_t>(byte)] = 0;
    }
    EXPECT_EQ(GenEmployeeMessages(validity, record),
              (std::vector<QString>{
                  "Employee's Middle Name: Must be at most 20 characters; it has 21.",
                  "Employee's Last Name: Must be at most 20 characters; it has 30.",
                  "Employee's City: Must be at most 22 characters; it has 24.",
                  "Employee's Covered Individual First Name23: Must be at most 20 characters; it has 21.",
                  "Employee's Covered Individual Last Name23: Must be at most 20 characters; it has 30.",
              }));
}

// A city refused for a digit says so, the employee's and the sponsor's
// (line 13), never "Must be between 1 and 22 characters".
TEST(GenEmployeeMessagesTest, ACityWithADigitIsToldItsDigit)
{
    RecipientGENInfo record;
    record.setCity("Dayton 2");
    record.setSCity("Dayton 2");
    std::vector<unsigned char> validity = ValidBytes();
    // Byte 5 is the employee's city and kGenSponsorCityByte the sponsor's; both get the same digit
    // reason.
    validity[5] = 0;
    validity[kGenSponsorCityByte] = 0;
    const QString reason = QStringLiteral(
        "The IRS filing does not take \u201CDayton 2\u201D as a city: a city holds letters, never a digit.");
    EXPECT_EQ(GenEmployeeMessages(validity, record),
              (std::vector<QString>{"Employee's City: " + reason, "Employer's City (line 13): " + reason}));
}

// The sponsor's EIN, street, state and ZIP code are listed after its name
// and city, each saying why where the rule knows it.
TEST(GenEmployeeMessagesTest, TheSponsorsAddressAndEinAreListed)
{
    RecipientGENInfo record;
    // Eight digits, one short of the nine in either form, so the EIN message gives the form
    // instead of a length.
    record.setSEIN("12345678");
    // Thirty-six characters against the 35 the message states.
    record.setSStreet(std::string(36, 's'));
    record.setSState("Oregano");
    // "K1A 0B1" matches neither XXXXX nor XXXXX-XXXX, so the ZIP message gives the forms.
    record.setSZip("K1A 0B1");
    std::vector<unsigned char> validity = ValidBytes();
    for (const int byte :
         {kGenSponsorEinByte, kGenSponsorStreetByte, kGenSponsorStateByte, kGenSponsorZipByte}) {
        validity[static_cast<std::size_t>(byte)] = 0;
    }
    EXPECT_EQ(
        GenEmployeeMessages(validity, record),
        (std::vector<QString>{
            "Employer's EIN (line 11): Must be of form XX-XXXXXXX or XXXXXXXXX.",
            "Employer's Address (line 12): Must be at most 35 characters; it has 36.",
            QString::fromUtf8("Employer's State (line 14): \u201COregano\u201D names no state of the list: "
                              "type a state's code or its name, such as MN or Minnesota."),
            "Employer's ZIP (line 15): Must be of form XXXXX or XXXXX-XXXX.",
        }));
}

TEST(GenEmployeeMessagesTest, EveryByteWithAFieldHasOneMessage)
{
    // Clearing any of these bytes yields no message; clearing any other byte yields exactly one.
    const std::set<int> silent = {0, 10, 11, 66, 73, 75, 76, 77, 78, 79, 80, 81, 82};
    // The loop covers each of the 102 bytes, one at a time.
    for (int byte = 0; byte < 102; ++byte) {
        std::vector<unsigned char> validity = ValidBytes();
        // A fresh vector for each byte means exactly one byte is cleared in each pass.
        validity[static_cast<std::size_t>(byte)] = 0;
        // A default record is used, and the byte index is streamed so a failure names which byte
        // broke the rule.
        EXPECT_EQ(GenEmployeeMessages(validity, RecipientGENInfo()).size(), silent.count(byte) != 0 ? 0u : 1u)
            << byte;
    }
}

} // namespace
} // namespace lw::test

// The checks of the Form 1095-B General Information page as a function of the
// page's texts: which flags fail for each case.
#include "app/employees/recipient_gen_gen_checks.h"

#include <functional>
#include <gtest/gtest.h>

namespace lw::test {
namespace {

GenGeneralTexts ValidTexts()
{
    GenGeneralTexts t;
    t.firstName = "Ann";
    t.lastName = "Adams";
    t.ssn = "123-45-6789";
    t.street = "22 Oak Lane";
    t.city = "Columbus";
    t.state = "Ohio-OH";
    t.country = "US";
    t.zip = "43004";
    t.origin = "B";
    return t;
}

// Lines 10 to 15 given whole.
void GiveSponsor(GenGeneralTexts& t)
{
    t.sponsorName = "Widget Works";
    t.sponsorEIN = "22-3334444";
    t.sponsorStreet = "5 Factory Rd";
    t.sponsorCity = "Austin";
    t.sponsorState = "Texas-TX";
    t.sponsorZip = "73301";
}

std::vector<int> FailedFlags(const GenGeneralTexts& texts)
{
    std::vector<int> failed;
    const GenGeneralFlags flags = CheckGenGeneral(texts);
    for (int flag = 0; flag < kGenGenFlagCount; ++flag) {
        if (flags[static_cast<std::size_t>(flag)] == 0) {
            failed.push_back(flag);
        }
    }
    return failed;
}

TEST(GenGeneralChecksTest, FailedFlagsPerCase)
{
    struct Case {
        const char* name;
        std::function<void(GenGeneralTexts&)> change;
        std::vector<int> failed;
    };
    const std::vector<Case> cases = {
        {"valid", [](GenGeneralTexts&) {}, {}},
        // names, SSN and date of birth
        {"both names empty: only the first name, whatever the SSN and date",
         [](GenGeneralTexts& t) {
             t.firstName = "";
             t.lastName = "";
             t.ssn = "x";
             t.dateOfBirth = "bad";
         },
         {0}},
        {"last name alone",
         [](GenGeneralTexts& t) {
             t.firstName = "";
             t.lastName = "Adams  Jr"; // filed with one blank
         },
         {0}},
        // Each name is held to the filing's 20 characters, counted as filed.
        {"first name of 20 characters", [](GenGeneralTexts& t) { t.firstName = QString(20, 'a'); }, {}},
        {"first name of 21 characters", [](GenGeneralTexts& t) { t.firstName = QString(21, 'a'); }, {0}},
        {"first name of 30 characters", [](GenGeneralTexts& t) { t.firstName = QString(30, 'a'); }, {0}},
        {"last name of 20 characters", [](GenGeneralTexts& t) { t.lastName = QString(20, 'a'); }, {}},
        {"last name of 21 characters", [](GenGeneralTexts& t) { t.lastName = QString(21, 'a'); }, {1}},
        {"last name of 30 characters", [](GenGeneralTexts& t) { t.lastName = QString(30, 'a'); }, {1}},
        {"last name of 21 filed as 20", [](GenGeneralTexts& t) { t.lastName = "O'Abcdefghijklmnopqrs"; }, {}},
        {"last name of 20 filed as 21",
         [](GenGeneralTexts& t) { t.lastName = "Abcdefghijklmnopqrs\u00df"; },
         {1}},
        {"first name with a leading blank, filed without it",
         [](GenGeneralTexts& t) { t.firstName = " Ann"; },
         {}},
        {"SSN of nine digits", [](GenGeneralTexts& t) { t.ssn = "123456789"; }, {}},
        {"SSN 2-7", [](GenGeneralTexts& t) { t.ssn = "12-3456789"; }, {2}},
        {"SSN with blanks for hyphens", [](GenGeneralTexts& t) { t.ssn = "123 45 6789"; }, {2}},
        {"SSN and a correct date of birth", [](GenGeneralTexts& t) { t.dateOfBirth = "1980-01-31"; }, {3}},
        {"neither SSN nor date of birth", [](GenGeneralTexts& t) { t.ssn = ""; }, {2}},
        {"date of birth alone",
         [](GenGeneralTexts& t) {
             t.ssn = "";
             t.dateOfBirth = "1980-01-31";
         },
         {}},
        {"date of birth alone, 31st of February",
         [](GenGeneralTexts& t) {
             t.ssn = "";
             t.dateOfBirth = "1980-02-31";
         },
         {3}},
        {"date of birth without leading zeros",
         [](GenGeneralTexts& t) {
             t.ssn = "";
             t.dateOfBirth = "1980-1-5";
         },
         {3}},
        // The middle name is filed whole: none is fine, one given is judged.
        {"no middle name", [](GenGeneralTexts& t) { t.middleName = ""; }, {}},
        {"middle name of 20 characters", [](GenGeneralTexts& t) { t.middleName = QString(20, 'm'); }, {}},
        {"middle name of 21 characters", [](GenGeneralTexts& t) { t.middleName = QString(21, 'm'); }, {12}},
        {"middle name of 30 characters", [](GenGeneralTexts& t) { t.middleName = QString(30, 'm'); }, {12}},
        {"middle name of signs", [](GenGeneralTexts& t) { t.middleName = "_ 9"; }, {12}},
        {"middle name of only a dash", [](GenGeneralTexts& t) { t.middleName = "-"; }, {12}},
        // address
        // The filing trims the blank, as it trims a city's.
        {"street with a leading blank", [](GenGeneralTexts& t) { t.street = " 22 Oak Lane"; }, {}},
        {"street of 35 characters", [](GenGeneralTexts& t) { t.street = QString(35, 'a'); }, {}},
        {"street of 36 characters", [](GenGeneralTexts& t) { t.street = QString(36, 'a'); }, {4}},
        {"city with a full stop and blanks", [](GenGeneralTexts& t) { t.city = "St. Paul Park"; }, {}},
        {"city with a digit", [](GenGeneralTexts& t) { t.city = "Columbus 2"; }, {5}},
        {"city of 22 characters", [](GenGeneralTexts& t) { t.city = QString(22, 'c'); }, {}},
        {"city of 23 characters", [](GenGeneralTexts& t) { t.city = QString(23, 'c'); }, {5}},
        {"city of blanks", [](GenGeneralTexts& t) { t.city = "   "; }, {5}},
        {"state None", [](GenGeneralTexts& t) { t.state = "None"; }, {6}},
        {"state empty", [](GenGeneralTexts& t) { t.state = ""; }, {6}},
        {"outside the US, a province of letters",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = "Ontario";
         },
         {}},
        {"outside the US, a province with a digit, which the filing takes",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = "Ontario 2";
         },
         {}},
        {"outside the US, a province with a comma",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = "Ontario, 2";
         },
         {28}},
        {"outside the US, a province of blanks",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = "  ";
         },
         {28}},
        {"outside the US, a province of 26 letters",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = QString(26, 'p');
         },
         {28}},
        {"ZIP 5-4", [](GenGeneralTexts& t) { t.zip = "43004-1234"; }, {}},
        {"ZIP of nine digits", [](GenGeneralTexts& t) { t.zip = "430041234"; }, {7}},
        {"ZIP of four digits", [](GenGeneralTexts& t) { t.zip = "4300"; }, {7}},
        {"foreign postal code inside the US", [](GenGeneralTexts& t) { t.zip = "K1A 0B1"; }, {7}},
        {"foreign postal code outside the US",
         [](GenGeneralTexts& t) {
             t.notInUS = true;
             t.state = "Ontario";
             t.zip = "K1A 0B1";
         },
         {}},
        {"country of two words", [](GenGeneralTexts& t) { t.country = "New Zealand"; }, {}},
        {"country with full stops", [](GenGeneralTexts& t) { t.country = "U.S."; }, {8}},
        {"country empty", [](GenGeneralTexts& t) { t.country = ""; }, {8}},
        {"country of blanks", [](GenGeneralTexts& t) { t.country = "  "; }, {8}},
        {"country of 16 letters", [](GenGeneralTexts& t) { t.country = QString(16, 'c'); }, {8}},
        {"origin A", [](GenGeneralTexts& t) { t.origin = "A"; }, {}},
        {"origin g", [](GenGeneralTexts& t) { t.origin = "g"; }, {}},
        {"origin H", [](GenGeneralTexts& t) { t.origin = "H"; }, {9}},
        {"origin a digit", [](GenGeneralTexts& t) { t.origin = "1"; }, {9}},
        {"origin empty", [](GenGeneralTexts& t) { t.origin = ""; }, {9}},
        // The sponsor (Part II), judged when given by the employer editors'
        // rules; its address is filed as one in the US.
        {"sponsor whole", GiveSponsor, {}},
        {"sponsor's EIN of eight digits",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorEIN = "12345678";
         },
         {14}},
        {"sponsor's street of 36 characters",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorStreet = QString(36, 's');
         },
         {15}},
        {"sponsor's state Oregano",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = "Oregano";
         },
         {17}},
        {"sponsor's state XX",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = "XX";
         },
         {17}},
        {"sponsor's state U+202E MN",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = "\u202EMN";
         },
         {17}},
        {"sponsor's state mn padded",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = " mn ";
         },
         {}},
        {"sponsor's state Minnesota",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = "Minnesota";
         },
         {}},
        {"sponsor's state as the list shows it",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorState = "Ohio-OH";
         },
         {}},
        {"sponsor's ZIP 5-4",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorZip = "43004-1234";
         },
         {}},
        {"sponsor's foreign postal code",
         [](GenGeneralTexts& t) {
             GiveSponsor(t);
             t.sponsorZip = "K1A 0B1";
         },
         {19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenGeneralTexts texts = ValidTexts();
        c.change(texts);
        EXPECT_EQ(FailedFlags(texts), c.failed);
    }
}

// A sponsor given in part is refused where it is typed, line by line, as the
// filing would refuse it: the name and EIN once any line is given, and the
// street, city, state and ZIP code together. Nothing given is no sponsor, and
// self-insured coverage files none; the employer's information copied is
// filed whole, so a line its employer lacks is missing.
TEST(GenGeneralChecksTest, ASponsorGivenInPartNamesEachMissingLine)
{
    using T = GenGeneralTexts&;
    const auto blankAddress = [](T t) {
        t.sponsorStreet = "";
        t.sponsorCity = "";
        t.sponsorState = "";
        t.sponsorZip = "";
    };
    const struct {
        const char* name;
        std::function<void(T)> change;
        std::vector<int> failed;
    } cases[] = {
        {"nothing given", [](T) {}, {}},
        {"name alone", [](T t) { t.sponsorName = "Widget Works"; }, {14}},
        {"EIN alone", [](T t) { t.sponsorEIN = "22-3334444"; }, {13}},
        {"name and EIN, no address",
         [&](T t) {
             GiveSponsor(t);
             blankAddress(t);
         },
         {}},
        {"a blank line 11 beside the rest",
         [](T t) {
             GiveSponsor(t);
             t.sponsorEIN = "";
         },
         {14}},
        {"line 11 of blanks",
         [](T t) {
             GiveSponsor(t);
             t.sponsorEIN = "   ";
         },
         {14}},
        {"a street alone", [](T t) { t.sponsorStreet = "5 Factory Rd"; }, {13, 14, 16, 17, 19}},
        {"no street",
         [](T t) {
             GiveSponsor(t);
             t.sponsorStreet = "";
         },
         {15}},
        {"no city",
         [](T t) {
             GiveSponsor(t);
             t.sponsorCity = "";
         },
         {16}},
        {"state None",
         [](T t) {
             GiveSponsor(t);
             t.sponsorState = "None";
         },
         {17}},
        {"no ZIP code",
         [](T t) {
             GiveSponsor(t);
             t.sponsorZip = "";
         },
         {19}},
        {"a name of only punctuation", [](T t) { t.sponsorName = "..."; }, {13, 14}},
        {"self-insured with a line left",
         [](T t) {
             t.selfInsured = true;
             t.sponsorName = "Widget Works";
         },
         {}},
        {"copied from an employer without EIN",
         [](T t) {
             GiveSponsor(t);
             t.sponsorCopied = true;
             t.sponsorEIN = "";
         },
         {14}},
        {"copied from an employer of nothing", [](T t) { t.sponsorCopied = true; }, {13, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenGeneralTexts texts = ValidTexts();
        c.change(texts);
        EXPECT_EQ(FailedFlags(texts), c.failed);
    }
}

TEST(GenGeneralChecksTest, FlagsGoToTheirBytesAndControls)
{
    for (int flag = 0; flag < kGenGenFlagCount; ++flag) {
        const GenFlagPlace& place = kGenGenFlagPlaces[static_cast<std::size_t>(flag)];
        EXPECT_EQ(place.flag, flag);
        EXPECT_EQ(place.byte, flag < 12 ? flag : flag < 28 ? 67 + flag - 12 : 101);
        EXPECT_EQ(place.control < 0, flag == 10 || flag == 11 || flag == 25) << flag;
    }
}

} // namespace
} // namespace lw::test

// The Covered Individuals page of the Form 1095-C employee editor: the box
// rules as the user clicks, typing limits, change marks and colours, the row
// checks and the data transfer.
#include "ale_editor_fixture.h"
#include "app/employees/covered_individual_rows.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_messages.h"

#include <QPalette>
#include <functional>

namespace lw::test {
namespace {

using lw::ui::testing::Click;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
using lw::ui::testing::Type;

class AleCoveredPageTest : public AleEditorTest {
protected:
    void OnPage(int key, const std::function<void(RecipientALEFrame&, RecipientALECovTab&)>& body)
    {
        OnTab(key, 2, [&](RecipientALEFrame& frame) { body(frame, frame.CoveredPage()); });
    }

    static const CoveredRowIds& Row(int row) { return kAleCoveredRowIds[static_cast<std::size_t>(row)]; }
    static int Month(int row, int month) { return Row(row).months[static_cast<std::size_t>(month - 1)]; }

    static std::string Boxes(const RecipientALECovTab& page, int row) { return CoveredBoxes(page, Row(row)); }
};

TEST_F(AleCoveredPageTest, BoxRulesFollowTheUsersClicksRowByRow)
{
    OnPage(-1, [&](RecipientALEFrame&, RecipientALECovTab& page) {
        EXPECT_TRUE(Click(page, Row(0).allMonths));
        EXPECT_EQ(Boxes(page, 0), "Ae ............ d");
        EXPECT_FALSE(Click(page, Month(0, 3))); // disabled
        EXPECT_TRUE(Click(page, Row(0).allMonths));
        EXPECT_EQ(Boxes(page, 0), "-e ............ e");

        EXPECT_TRUE(Click(page, Month(1, 3)));
        EXPECT_EQ(Boxes(page, 1), "-d ..x......... e");
        EXPECT_TRUE(Click(page, Month(1, 3)));
        EXPECT_EQ(Boxes(page, 1), "-e ............ e");

        EXPECT_TRUE(Click(page, Month(12, 3)));
        EXPECT_TRUE(Click(page, Month(12, 10)));
        EXPECT_TRUE(Click(page, Month(12, 3)));
        EXPECT_EQ(Boxes(page, 12), "-d .........x.. e");
        for (int row = 0; row < 12; ++row) {
            EXPECT_EQ(Boxes(page, row), "-e ............ e") << row;
        }
    });
}

TEST_F(AleCoveredPageTest, TypingLimitsChangeMarksAndColours)
{
    const int adams = AddEmployee("Ann", "Adams");
    OnPage(-1, [&](RecipientALEFrame&, RecipientALECovTab& page) {
        Type(page, Row(0).firstName, "Abcdefghijklmnopqrstuvwxyz");
        Type(page, Row(0).middleInitial, "QR");
        Type(page, Row(0).lastName, "Abcdefghijklmnopqrstuvwxyz");
        Type(page, Row(0).ssn, "123-45-67890");
        Type(page, Row(0).dateOfBirth, "2019-02-281");
        EXPECT_EQ(page.GetText(Row(0).firstName).size(), 20);
        EXPECT_EQ(page.GetText(Row(0).middleInitial), "Q");
        EXPECT_EQ(page.GetText(Row(0).lastName).size(), 20);
        EXPECT_EQ(page.GetText(Row(0).ssn), "123-45-6789");
        EXPECT_EQ(page.GetText(Row(0).dateOfBirth), "2019-02-28");
        Click(page, kAleSelfInsured);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
    });
    OnPage(adams, [&](RecipientALEFrame& frame, RecipientALECovTab& page) {
        Click(page, kAleSelfInsured);
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        EXPECT_TRUE(frame.IsEnabled(kAleUpdateEmployee));
        Type(page, Row(4).firstName, "B4d");
        Type(page, Row(4).middleInitial, "_"); // no letter: the filing refuses it
        Type(page, Row(4).dateOfBirth, "2019-02-30");
        frame.ValidateAllTabs();
        EXPECT_TRUE(IsRed(page, Row(4).firstName));
        EXPECT_TRUE(IsRed(page, Row(4).dateOfBirth));
        EXPECT_FALSE(IsRed(page, Row(4).ssn));
        EXPECT_TRUE(IsRed(page, Row(4).middleInitial));
        EXPECT_TRUE(IsRed(page, Row(4).lastName)); // a first name without a last name
    });
}

TEST(CoveredIndividualCheckTest, DecisionTable)
{
    struct Case {
        const char* first;
        const char* last;
        const char* ssn;
        const char* dob;
        const char* verdict; // first, last, SSN, date of birth: 1 valid, 0 failed
    };
    const std::vector<Case> cases = {
        {"", "", "", "", "1111"},
        {"Kid", "Doe", "", "", "1101"},
        {"Kid", "Doe", "123-45-6789", "2015-05-05", "1110"},
        {"Kid", "Doe", "", "2015-13-05", "1110"},
        {"Kid", "Doe", "", "2019-02-30", "1110"},
        {"Kid", "Doe", "", "2015-05-05", "1111"},
        {"Kid", "Doe", "12345678", "", "1101"},
        {"Kid", "Doe", "123456789 ", "", "1101"},
        {"Kid", "Doe", "123456789", "", "1111"},
        {"", "", "123-45-6789", "", "0111"},
        {"", "", "123-45-6789", "2015-05-05", "0110"},
        {"", "", "", "2015-05-05", "1111"},
        {" Kid", "Doe", "123456789", "", "1111"}, // filed as the filing writes them
        {"Ki_d", "Doe", "123456789", "", "0111"}, // a sign the filing would write as a blank
        {"O'Neil-Ray", "Doe", "123456789", "", "1111"},
        {"   ", "Doe", "", "", "0101"}, // blanks are a name the check judges
        // One name only: the filing needs both.
        {"Kid", "", "123456789", "", "1011"},
        {"", "Doe", "123456789", "", "0111"},
        {"", "Doe", "", "", "0101"},
        {"Kid", "Do_e", "123456789", "", "1011"},
        {"K1d", "Doe", "123456789", "", "0111"},
        // A date of birth the e-file takes: the tax year's end and 120 years before it.
        {"Kid", "Doe", "", "2099-01-01", "1110"},
        {"Kid", "Doe", "", "1850-06-01", "1110"},
        {"Kid", "Doe", "", "1905-12-30", "1110"},
        {"Kid", "Doe", "", "1905-12-31", "1111"},
        {"Kid", "Doe", "", "2025-12-31", "1111"},
        {"Kid", "Doe", "", "2026-01-01", "1110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + "|" + c.last + "|" + c.ssn + "|" + c.dob);
        const CoveredCheck check = CheckCoveredIndividual({c.first, c.last, c.ssn, c.dob});
        std::string verdict;
        for (const bool valid : {check.firstName, check.lastName, check.ssn, check.dateOfBirth}) {
            verdict += valid ? '1' : '0';
        }
        EXPECT_EQ(verdict, c.verdict);
    }
}

TEST_F(AleCoveredPageTest, RowChecksSetTheBytesOfTheirLinesOnly)
{
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCompany_FK(employerKey_);
    employee.setCName1("Kid"); // line 18: no SSN nor date of birth, an initial of no letter
    employee.setCMName1("3");
    employee.setCLName1("Doe");
    employee.setSSN13("123-45-6789"); // line 30: SSN without a name
    employee.setDOB13("2015-05-05");
    employee.setCName16("B4d"); // line 33, on the form's continuation page: no digit is filed
    employee.setSSN16("x");
    for (const int k : {1, 13, 16}) {
        employee.setCovered(0, k, true); // covered: only the texts are judged here
    }
    ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
    OnPage(recipients_.getALERecipientPK(), [&](RecipientALEFrame& frame, RecipientALECovTab& page) {
        EXPECT_FALSE(frame.ValidateAllTabs());
        std::vector<int> failed;
        const std::vector<unsigned char>& validity = aleEmployeeEditor.fieldValidity;
        for (int byte = 48; byte < kAleValidityBytes; ++byte) {
            if (validity[static_cast<std::size_t>(byte)] == 0) {
                failed.push_back(byte);
            }
        }
        EXPECT_EQ(failed, (std::vector<int>{49, 84, 86, 93, 94, 138, 160}));
        EXPECT_TRUE(IsRed(page, Row(0).middleInitial));
        EXPECT_TRUE(IsRed(page, Row(0).ssn));
        EXPECT_TRUE(IsRed(page, Row(12).firstName));
        EXPECT_TRUE(IsRed(page, Row(12).dateOfBirth));
        EXPECT_EQ(AleEmployeeMessages(validity, currentALEEmployee),
                  (std::vector<QString>{
                      "Employee's Covered Individual Middle Initial18: The IRS filing files the first letter of a "
                      "middle name as its initial: \u201C3\u201D starts with no letter.",
                      "Employee's Covered Individual SSN18: Must be of form XXX-XX-XXXX or XXXXXXXXX and if "
                      "DOB18 is "
                      "blank then SSN18 is must.",
                      "Employee's Covered Individual First Name30: Must be between 1 and 20 characters.",
                      "Employee's Covered Individual DOB30 is not required if SSN30 is given.",
                      "Employee's Covered Individual First Name33: The IRS filing does not take \u201CB4d\u201D as "
                      "a person's name: it takes letters, hyphens and blanks, never a digit or two hyphens in a row.",
                      "Employee's Covered Individual Last Name33: Must be between 1 and 20 characters.",
                      "Employee's Covered Individual SSN33: Must be of form XXX-XX-XXXX or XXXXXXXXX and if "
                      "DOB33 is blank then SSN33 is must."}));
        EXPECT_TRUE(IsRed(page, Row(15).firstName));
        EXPECT_TRUE(IsRed(page, Row(15).lastName));
    });
}

TEST_F(AleCoveredPageTest, LoadAndSaveKeepTextsWholeAndMonthsWinOverAllTwelve)
{
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCompany_FK(employerKey_);
    employee.setSelfCoverage(true);
    employee.setCName1("Maximiliana-Josephine"); // 21 characters: shown and kept whole
    employee.setCLName1("Worthington-Smythe-Jones");
    employee.setSSN1("123456789");
    employee.setCMName1("J");
    employee.setAll1(true);
    employee.setCName2("Bea  ");
    employee.setCMName2(" ");
    employee.setSSN2("123-45-6789");
    employee.setDOB2("2015-05-05 ");
    employee.setCName3("Cid");
    employee.setAll3(true);
    employee.setMar3(true);
    for (int k = 14; k <= 18; ++k) {
        employee.setCName(k, "Extra" + std::to_string(k));
        employee.setCovered(1, k, true);
    }
    ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
    const int key = recipients_.getALERecipientPK();
    OnPage(key, [&](RecipientALEFrame& frame, RecipientALECovTab& page) {
        EXPECT_EQ(page.GetCheck(kAleSelfInsured), 1);
        EXPECT_EQ(page.GetText(Row(0).firstName), "Maximiliana-Josephine");
        EXPECT_EQ(Boxes(page, 0), "Ae ............ d");
        EXPECT_EQ(page.GetText(Row(1).firstName), "Bea");
        EXPECT_EQ(page.GetText(Row(1).middleInitial), " ");
        EXPECT_EQ(page.GetText(Row(1).dateOfBirth), "2015-05-05");
        EXPECT_EQ(Boxes(page, 2), "-d ..x......... e");
        EXPECT_EQ(Boxes(page, 3), "-e ............ e");
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 0);
        EXPECT_TRUE(
            lw::ui::SaveWindowImage(*frame.Window(), EditorPng("covered_loaded").toUtf8().constData()));

        page.SaveToRecord();
        const RecipientALEInfo& saved = currentALEEmployee;
        EXPECT_EQ(saved.getCName1(), "Maximiliana-Josephine");
        EXPECT_TRUE(saved.getAll1()); // disabled months, the all-12 box checked
        EXPECT_EQ(saved.getSSN1(), "123456789");
        EXPECT_EQ(saved.getSSN2(), "123-45-6789");
        EXPECT_EQ(saved.getCName2(), "Bea");
        EXPECT_EQ(saved.getCMName2(), " ");
        EXPECT_FALSE(saved.getAll3()); // the month won
        EXPECT_TRUE(saved.getMar3());
        for (int k = 14; k <= 18; ++k) { // shown on their rows and saved from them
            EXPECT_EQ(page.GetText(Row(k - 1).firstName),
                      QString::fromStdString("Extra" + std::to_string(k)));
            EXPECT_EQ(saved.getCName(k), "Extra" + std::to_string(k));
            EXPECT_TRUE(saved.getCovered(1, k));
        }
        // Typed text loses trailing blanks except the middle initial.
        Type(page, Row(3).firstName, "Dee  ");
        Type(page, Row(3).middleInitial, " ");
        Type(page, Row(3).ssn, "987654321 ");
        page.SaveToRecord();
        EXPECT_EQ(currentALEEmployee.getCName4(), "Dee");
        EXPECT_EQ(currentALEEmployee.getCMName4(), " ");
        EXPECT_EQ(currentALEEmployee.getSSN4(), "987654321");
    });
}

TEST_F(AleCoveredPageTest, AnUntouchedEmployeeSavesAsStored)
{
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCompany_FK(employerKey_);
    employee.setCName1("Kid");
    employee.setCMName1("K");
    employee.setCLName1("Adams");
    employee.setSSN1("123-45-6789");
    employee.setJun1(true);
    employee.setCName2("Sis");
    employee.setDOB2("2016-06-06");
    employee.setAll2(true);
    employee.setCName15("Far");
    employee.setAll15(true);
    ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
    OnPage(recipients_.getALERecipientPK(), [&](RecipientALEFrame&, RecipientALECovTab& page) {
        const std::vector<std::string> before = AllFields(currentALEEmployee);
        page.SaveToRecord();
        EXPECT_EQ(AllFields(currentALEEmployee), before);
    });
}

} // namespace
} // namespace lw::test

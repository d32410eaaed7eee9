// The Form 1095-C General Information checks as a function of the page's
// texts, the message list built from validity bytes, and both in the editor:
// the name stop, the list with Continue Anyway and Cancel, red fields.
#include "ale_editor_fixture.h"
#include "app/common/error_dialog.h"
#include "app/employees/recipient_ale_gen_checks.h"
#include "app/employees/recipient_ale_messages.h"

#include <QPalette>
#include <functional>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

AleGeneralTexts ValidTexts()
{
    AleGeneralTexts t;
    t.firstName = "Ann";
    t.lastName = "Adams";
    t.ssn = "123-45-6789";
    t.street = "22 Oak Lane";
    t.city = "Columbus";
    t.stateEntry = "Ohio-OH";
    t.country = "US";
    t.zip = "43004";
    t.planStartMonth = "00";
    t.offers[kLine14][0] = "1E";
    return t;
}

// The validity bytes of the flags that are 0.
std::vector<int> FailedBytes(const AleGeneralFlags& flags)
{
    std::vector<int> bytes;
    for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
        if (flags[static_cast<std::size_t>(flag)] == 0) {
            bytes.push_back(AleGenFlagByte(flag));
        }
    }
    return bytes;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> bytes;
    for (int byte = first; byte <= last; ++byte) {
        bytes.push_back(byte);
    }
    return bytes;
}

TEST(AleGeneralChecksTest, FailedBytesPerCase)
{
    struct Case {
        const char* name;
        std::function<void(AleGeneralTexts&)> change;
        std::vector<int> failed;
    };
    const auto cell = [](int line, int column, const char* text) {
        return [=](AleGeneralTexts& t) {
            t.offers[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] = text;
        };
    };
    std::vector<int> newPage = Range(0, 6);
    for (int byte : Range(11, 23)) {
        newPage.push_back(byte);
    }
    const std::vector<Case> cases = {
        {"valid", [](AleGeneralTexts&) {}, {}},
        {"a new page's defaults",
         [](AleGeneralTexts& t) {
             const AleGeneralTexts fresh;
             t = fresh;
             t.stateEntry = "None";
             t.country = "US";
             t.planStartMonth = "00";
         },
         newPage},
        {"not in US, empty province",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.stateEntry = "None";
         },
         {141}},
        {"not in US, province given",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.stateEntry = "None";
             t.province = "Ontario";
         },
         {}},
        {"in US, None selected", [](AleGeneralTexts& t) { t.stateEntry = "None"; }, {5}},
        // Box 1b: the filing's rule of a middle initial.
        {"middle initial 3", [](AleGeneralTexts& t) { t.middleInitial = "3"; }, {8}},
        {"middle initial #", [](AleGeneralTexts& t) { t.middleInitial = "#"; }, {8}},
        {"middle initial J.", [](AleGeneralTexts& t) { t.middleInitial = "J."; }, {}},
        {"middle initial j", [](AleGeneralTexts& t) { t.middleInitial = "j"; }, {}},
        {"foreign postal code in the US", [](AleGeneralTexts& t) { t.zip = "K1A 0B1"; }, {6}},
        {"foreign postal code outside",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.province = "Ontario";
             t.zip = "K1A 0B1";
         },
         {}},
        {"ZIP+4 outside",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.province = "Ontario";
             t.zip = "43004-1234";
         },
         {}},
        {"bad postal code outside",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.province = "Ontario";
             t.zip = " K1A";
         },
         {6}},
        {"3500.00", cell(kLine15, 0, "3500.00"), {}},
        {"3500.01", cell(kLine15, 0, "3500.01"), {24}},
        {"12.345", cell(kLine15, 0, "12.345"), {24}},
        {"full stops alone", cell(kLine15, 0, "..."), {24}},
        {"lower-case code", cell(kLine14, 0, "1e"), {11}},
        {"1I", cell(kLine14, 0, "1I"), {}},
        {"1O", cell(kLine14, 0, "1O"), {}},
        {"bad All 12 Months line 16", cell(kLine16, 0, "ZZ"), {37}},
        {"All 12 Months line 17 ZIP", cell(kLine17, 0, "4500"), {110}},
        {"Jan and Mar only: February's amount and code judged",
         [](AleGeneralTexts& t) {
             t.offers[kLine14][0] = "";
             t.offers[kLine14][1] = "1A";
             t.offers[kLine14][3] = "1x";
             t.offers[kLine15][2] = "4000";
             t.offers[kLine16][2] = "ZZ";
             t.offers[kLine15][0] = "9999"; // All 12 Months is not judged here
         },
         {14, 26, 39}},
        {"August line 16 beside a code",
         [](AleGeneralTexts& t) {
             t.offers[kLine14][0] = "";
             t.offers[kLine14][8] = "1B";
             t.offers[kLine16][8] = "2Z";
             t.offers[kLine16][12] = "2Z";
             t.offers[kLine17][11] = "123";
         },
         {45, 109, 121}},
        {"plan start 13", [](AleGeneralTexts& t) { t.planStartMonth = "13"; }, {9}},
        {"plan start 12", [](AleGeneralTexts& t) { t.planStartMonth = "12"; }, {}},
        {"plan start empty", [](AleGeneralTexts& t) { t.planStartMonth = ""; }, {}},
        {"age 121", [](AleGeneralTexts& t) { t.age = "121"; }, {10}},
        {"age 120", [](AleGeneralTexts& t) { t.age = "120"; }, {}},
        {"blank-only city", [](AleGeneralTexts& t) { t.city = "   "; }, {4}},
        {"blank-only country", [](AleGeneralTexts& t) { t.country = "  "; }, {7}},
        {"blank-only province",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.province = " ";
         },
         {141}},
        {"street of 35 characters", [](AleGeneralTexts& t) { t.street = QString(35, 'A'); }, {}},
        {"street of 36 characters", [](AleGeneralTexts& t) { t.street = QString(36, 'A'); }, {3}},
        {"first name with a leading space, filed without it", [](AleGeneralTexts& t) { t.firstName = " Ann"; }, {}},
        // A stored name longer than the box takes is held to the filing's 20
        // characters, and a city, at home or abroad, to its 22.
        {"first name of 20 characters", [](AleGeneralTexts& t) { t.firstName = QString(20, 'a'); }, {}},
        {"first name of 21 characters", [](AleGeneralTexts& t) { t.firstName = QString(21, 'a'); }, {0}},
        {"last name of 30 characters", [](AleGeneralTexts& t) { t.lastName = QString(30, 'a'); }, {1}},
        {"city of 22 characters", [](AleGeneralTexts& t) { t.city = QString(22, 'c'); }, {}},
        {"city of 23 characters", [](AleGeneralTexts& t) { t.city = QString(23, 'c'); }, {4}},
        {"city of 25 characters outside the US",
         [](AleGeneralTexts& t) {
             t.notInUS = true;
             t.province = "Quebec";
             t.city = "Saint-Jean-sur-Richelieu";
         },
         {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AleGeneralTexts texts = ValidTexts();
        c.change(texts);
        EXPECT_EQ(FailedBytes(CheckAleGeneral(texts)), c.failed);
    }
}

std::vector<unsigned char> ValidBytes()
{
    return std::vector<unsigned char>(kAleValidityBytes, 1);
}

TEST(AleEmployeeMessagesTest, WholeListsForFailedBytes)
{
    const QString line14Any =
        "Any of the 12 months or All months 'Offer of Coverage' must have value from '1A' to "
        "'1U', for more details refer instructions.";
    const QString line14All = "All 'Offer of Coverage' must be of any value from '1A' to '1U', for more "
                              "details refer instructions.";
    const auto month14 = [](const char* month) {
        return QString(month) + " 'Offer of Coverage' must be of any value from '1A' to '1U', for more "
                                "details refer instructions.";
    };
    struct Case {
        const char* name;
        std::vector<int> failed;
        std::vector<std::string> ssns; // individuals 1, 2, ...
        std::vector<QString> messages;
    };
    const std::vector<Case> cases = {
        {"valid", {}, {}, {}},
        {"line 14 empty", Range(11, 23), {}, {line14Any}},
        {"All 12 Months code only", {11}, {}, {line14All}},
        {"All with failed months", {11, 13, 20}, {}, {line14All, month14("Feb"), month14("Sep")}},
        {"Mar then Aug", {19, 14}, {}, {month14("Mar"), month14("Aug")}},
        {"August line 16",
         {45, 38},
         {},
         {"Jan 'Section 4980H Transition Relief Indicator' must be of any value from '2A' To '2H', for more "
          "details refer instructions.",
          "Aug 'Section 4980H Transition Relief Indicator' must be of any value '2A' To '2H', for more "
          "details "
          "refer instructions."}},
        {"December line 17 and All line 15",
         {122, 24},
         {},
         {"All month 'Employee Required Contribution' should be less than or equal to $3500, for more "
          "details "
          "refer instructions.",
          "Dec 'ZIP Code' must be of form XXXXX or XXXXX-XXXX, for more details refer instructions."}},
        {"country before ZIP, state texts",
         {6, 7, 5, 141, 1},
         {},
         {"Employee's Last Name: Must be between 1 and 20 characters.",
          "Employee's State - Please select a State or Province.",
          "Employee's State - Must be between 1 and 25 characters.",
          "Employee's Country: Must be between 1 and 15 characters and it should not have any numerics.",
          "Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."}},
        {"street", {3}, {}, {"Employee's Address: Must be between 1 and 35 characters."}},
        {"both DOB texts",
         {56, 59},
         {"", "", "123-45-6789", ""},
         {"Employee's Covered Individual DOB20 is not required if SSN20 is given.",
          "Employee's Covered Individual DOB21: Invalid format. Format must be (YYYY-MM-DD)."}},
        {"lines 18 and 30",
         {48, 49, 123, 84, 85, 86, 135},
         {},
         {"Employee's Covered Individual First Name18: Must be between 1 and 20 characters.",
          "Employee's Covered Individual Last Name18: Must be between 1 and 20 characters.",
          "Employee's Covered Individual SSN18: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB18 is "
          "blank "
          "then SSN18 is must.",
          "Employee's Covered Individual First Name30: Must be between 1 and 20 characters.",
          "Employee's Covered Individual Last Name30: Must be between 1 and 20 characters.",
          "Employee's Covered Individual SSN30: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB30 is "
          "blank "
          "then SSN30 is must.",
          "Employee's Covered Individual DOB30: Invalid format. Format must be (YYYY-MM-DD)."}},
        {"line 35 on the continuation page",
         {99, 140},
         {},
         {"Employee's Covered Individual First Name35: Must be between 1 and 20 characters.",
          "Employee's Covered Individual Last Name35: Must be between 1 and 20 characters."}},
        {"lines 18 and 35 without a month of coverage",
         {159, 142},
         {},
         {"Employee's Covered Individual Months18: Check 'Covered all 12 Months' or the months of coverage.",
          "Employee's Covered Individual Months35: Check 'Covered all 12 Months' or the months of "
          "coverage."}},
        {"bytes without a message", {0, 102, 104, 107}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> validity = ValidBytes();
        for (const int byte : c.failed) {
            validity[static_cast<std::size_t>(byte)] = 0;
        }
        RecipientALEInfo record;
        for (std::size_t k = 0; k < c.ssns.size(); ++k) {
            record.setSSN(static_cast<int>(k) + 1, c.ssns[k]);
        }
        EXPECT_EQ(AleEmployeeMessages(validity, record), c.messages);
    }
}

// A stored name or a city longer than the filing holds is told its length
// in place of the general message, which gives the box's.
TEST(AleEmployeeMessagesTest, ANameOrACityTooLongToFileSaysItsLength)
{
    RecipientALEInfo record;
    record.setLName(std::string(21, 'l'));
    record.setCity("Saint-Jean-sur-Richelieu");
    std::vector<unsigned char> validity = ValidBytes();
    validity[1] = 0;
    validity[4] = 0;
    EXPECT_EQ(AleEmployeeMessages(validity, record),
              (std::vector<QString>{"Employee's Last Name: Must be at most 20 characters; it has 21.",
                                    "Employee's City: Must be at most 22 characters; it has 24."}));
}

// A middle initial the filing refuses is listed by its box's name, saying
// why, in the form's order; so is a covered individual's.
TEST(AleEmployeeMessagesTest, AMiddleInitialIsListedByItsBox)
{
    RecipientALEInfo record;
    record.setMName("3rd");
    record.setCMName(18, "#");
    std::vector<unsigned char> validity = ValidBytes();
    validity[1] = 0;
    validity[8] = 0;
    validity[177] = 0; // individual 18's initial
    EXPECT_EQ(AleEmployeeMessages(validity, record),
              (std::vector<QString>{
                  QString::fromUtf8("Employee's Middle Name (Initial): The IRS filing files the first letter of "
                                    "a middle name as its initial: \u201C3rd\u201D starts with no letter."),
                  "Employee's Last Name: Must be between 1 and 20 characters.",
                  QString::fromUtf8("Employee's Covered Individual Middle Initial35: The IRS filing files the "
                                    "first letter of a middle name as its initial: \u201C#\u201D starts with "
                                    "no letter.")}));
}

// Every byte a check can clear has its message.
TEST(AleEmployeeMessagesTest, EveryCheckedByteHasAMessage)
{
    std::vector<int> checked = Range(1, 7);
    for (int byte : Range(9, 101)) {
        checked.push_back(byte);
    }
    for (int byte : Range(108, 140)) {
        checked.push_back(byte);
    }
    checked.push_back(141);
    checked.push_back(8); // the middle initial
    for (int byte : Range(142, 177)) { // months of coverage, then middle initials
        checked.push_back(byte);
    }
    for (const int byte : checked) {
        std::vector<unsigned char> validity = ValidBytes();
        validity[static_cast<std::size_t>(byte)] = 0;
        EXPECT_EQ(AleEmployeeMessages(validity, RecipientALEInfo()).size(), 1u) << byte;
    }
}

class AleEditorChecksTest : public AleEditorTest {
protected:
    // Opens the editor for a new employee; its first step types a valid one
    // on the General Information page and then runs `body` there.
    static void TypeNewEmployee(ModalScript& script,
                                std::function<void(ModalRun&, RecipientALEFrame&, RecipientALEGenTab&)> body)
    {
        OpenForNew();
        script.Then([body = std::move(body)](ModalRun& run) {
            auto& frame = static_cast<RecipientALEFrame&>(*run.Target());
            TypeValidEmployee(frame);
            body(run, frame, frame.GeneralPage());
        });
    }
};

TEST_F(AleEditorChecksTest, ARefusedAddPaintsRedAndContinueAnywayStoresNotValidated)
{
    const int before = EmployeeCount();
    ModalScript script;
    TypeNewEmployee(script, [](ModalRun& run, RecipientALEFrame& frame, RecipientALEGenTab& page) {
        lw::ui::testing::Type(page, kAleZip, "4430", true);
        run.Select(kAleTabs, 1);
        run.Click(kAleAddEmployee); // the list: Cancel
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(employeeEditMode, 1);
        EXPECT_EQ(page.Control(kAleZip)->palette().color(QPalette::Text), kInvalidFieldColor);
        EXPECT_NE(page.Control(kAleCity)->palette().color(QPalette::Text), kInvalidFieldColor);
        lw::ui::testing::Type(page, kAleCity, "x");
        EXPECT_EQ(aleEmployeeEditor.recipientModified, 1);
        EXPECT_FALSE(frame.IsEnabled(kAleUpdateEmployee));
        run.Click(lw::ui::IDCANCEL); // Save before closing? Yes: the list again
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(validationMessages,
                  std::vector<QString>{"Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."});
        run.Click(lw::ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) { run.Click(kBoxButton1); });
    script.Then([](ModalRun& run) { run.Click(kContinueAnyway); });
    RecipientALEFrame frame;
    EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(EmployeeCount(), before + 1);
    const RecipientALEInfo stored = Stored(recipients_.getALERecipientPK());
    EXPECT_FALSE(stored.getValidated());
    EXPECT_EQ(stored.getZip(), "4430");
    EXPECT_EQ(stored.getCity(), "Akronx");
    EXPECT_EQ(employeeSaved, 1);
}

// Line 15 takes one form in typing, reading and checking: digits, commas
// between groups of three, at most two decimals. A text of another form is
// listed as no amount (not as too large), kept as INVALID, and the country's
// real fault is named under its message.
TEST_F(AleEditorChecksTest, LineFifteenSaysWhetherATextIsNoAmountOrTooLarge)
{
    const auto notAmount = [](const char* month) {
        return QString(month) + " month 'Employee Required Contribution' must be an amount such as 95.00 or "
                                "1,200.00 (no $ sign, two decimals at most).";
    };
    struct Cell {
        int month;
        const char* typed;
        const char* shown; // after the typing limit
        int stored;
    };
    const std::vector<Cell> cells = {
        {1, "$95.00", "$95.00", kFieldInvalid}, {2, "1,200.00", "1,200.00", 120000},
        {3, "12.345", "12.345", kFieldInvalid}, {4, "3600", "3600", 360000},
        {5, "12,00", "12,00", kFieldInvalid},   {6, "3,500.001", "3,500.00", 350000},
    };
    ModalScript script;
    TypeNewEmployee(script, [&](ModalRun& run, RecipientALEFrame&, RecipientALEGenTab& page) {
        lw::ui::testing::Type(page, kAleCountry, "U.S.", true);
        lw::ui::testing::Type(page, OfferBox(kLine14, 0), "", true); // months instead of all 12
        lw::ui::testing::PressKey(page, Qt::Key_Delete);
        for (const Cell& cell : cells) {
            lw::ui::testing::Type(page, OfferBox(kLine14, cell.month), "1E");
            lw::ui::testing::Type(page, OfferBox(kLine15, cell.month), cell.typed);
            EXPECT_EQ(page.GetText(OfferBox(kLine15, cell.month)), cell.shown) << cell.typed;
        }
        run.Click(kAleAddEmployee);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(validationMessages,
                  (std::vector<QString>{
                      "Employee's Country: A country takes only letters, spaces and hyphens: \u201C.\u201D is "
                      "not taken.",
                      notAmount("Jan"), notAmount("Mar"),
                      "Apr month 'Employee Required Contribution' should be less than or equal to $3500, for "
                      "more details refer instructions.",
                      notAmount("May")}));
        run.Click(kContinueAnyway);
    });
    RecipientALEFrame frame;
    EXPECT_EQ(frame.DoModal(), kAleEditorResult);
    EXPECT_TRUE(script.Problems().empty());
    const RecipientALEInfo stored = Stored(recipients_.getALERecipientPK());
    EXPECT_FALSE(stored.getValidated());
    for (const Cell& cell : cells) {
        EXPECT_EQ(stored.getEmpShare(cell.month), cell.stored) << cell.typed;
    }
}

TEST_F(AleEditorChecksTest, ListOfAnEmployeeWithManyFailedFields)
{
    RecipientALEInfo employee = ValidEmployee("Ann", "Adams");
    employee.setCompany_FK(employerKey_);
    employee.setLName("Adams  Jr");
    employee.setSSN("12345");
    employee.setCity("Columbus 2");
    employee.setState("Ontario");
    employee.setCountry("U5");
    employee.setZip("ABCDE");
    employee.setStartMonth(14);
    employee.setEmpage(130);
    employee.setAllOffCov("");
    employee.setJanOffCov("1Z");
    employee.setMarOffCov("1B");
    employee.setMarEmpShare(900000);
    employee.setAugSection("9X");
    employee.setAugOffCov("1B");
    employee.setCName1("Kid");
    employee.setDOB1("2019-02-30");
    employee.setCName2("Sis");
    employee.setSSN2("123-45-6789");
    employee.setDOB2("2015-05-05");
    ASSERT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
    OpenForUpdate(recipients_.getALERecipientPK());
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(kAleVoid);
        run.Click(kAleUpdateEmployee);
        run.Target()->EndDialog(kAleEditorResult);
    });
    script.Then([](ModalRun& run) {
        EXPECT_GE(validationMessages.size(), 12u);
        EXPECT_TRUE(run.SavePng(EditorPng("error_list")));
        run.Click(lw::ui::IDCANCEL);
    });
    RecipientALEFrame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_FALSE(Stored(recipients_.getALERecipientPK()).getVoided());
}

} // namespace
} // namespace lw::test

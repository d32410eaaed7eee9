// Both employee editors end to end on a real company database, opened as the
// main window's New Employee and Update Employee open them: a change on each
// page saved and found again, a new employee stored through the message list,
// stepping through three employees, and what a save leaves on the pages.
#include "app/employees/recipient_gen_messages.h"
#include "employee_editor_fixture.h"

#include <type_traits>

namespace lw::test {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
using lw::ui::testing::Type;

template <class Editor> class EmployeeEndToEndTest : public EmployeeEditorTest<Editor> {
};
using Editors = ::testing::Types<AleEditor, GenEditor>;
TYPED_TEST_SUITE(EmployeeEndToEndTest, Editors);

TYPED_TEST(EmployeeEndToEndTest, AChangeOnEachPageIsSavedAndFoundOnReopening)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const CoveredRowIds& row = E::FirstCoveredRow();
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        run.Select(E::kTabs, 1);
        Type(frame.GeneralPage(), E::kCity, "Akron", true);
        run.Select(E::kTabs, 2);
        Type(frame.CoveredPage(), row.firstName, "Kid");
        Type(frame.CoveredPage(), row.lastName, "Doe");
        Type(frame.CoveredPage(), row.ssn, "123456789");
        lw::ui::testing::Click(frame.CoveredPage(), row.months[5]);
        run.Click(E::kUpdate);
    });
    {
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(savedEmployeeKey, adams);
    this->OnTab(adams, 2, [&](typename E::Frame& frame) {
        EXPECT_EQ(frame.GeneralPage().GetText(E::kCity), "Akron");
        EXPECT_EQ(frame.CoveredPage().GetText(row.firstName), "Kid");
        EXPECT_EQ(frame.CoveredPage().GetCheck(row.months[5]), 1);
        EXPECT_EQ(CoveredBoxes(frame.CoveredPage(), row), "-d .....x...... e");
    });
    const auto stored = this->Stored(adams);
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getCName1(), "Kid");
    EXPECT_TRUE(stored.getJun1());
}

// A covered individual with neither all 12 months nor any month is listed,
// and the update it would store is refused until a month is checked.
TYPED_TEST(EmployeeEndToEndTest, ACoveredRowWithoutMonthsIsListedAndRefused)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const CoveredRowIds& row = E::FirstCoveredRow();
    const int line = std::is_same_v<E, AleEditor> ? kAleFirstCoveredLine : kGenFirstCoveredLine;
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        run.Select(E::kTabs, 2);
        Type(frame.CoveredPage(), row.firstName, "Kid");
        Type(frame.CoveredPage(), row.lastName, "Doe");
        Type(frame.CoveredPage(), row.ssn, "123456789");
        run.Click(E::kUpdate); // the list: Cancel
        EXPECT_TRUE(run.Window().isVisible());
        EXPECT_EQ(this->Stored(adams).getCName1(), "");
        lw::ui::testing::Click(frame.CoveredPage(), row.allMonths);
        run.Click(E::kUpdate);
    });
    script.Then([line](ModalRun& run) {
        EXPECT_EQ(validationMessages,
                  std::vector<QString>{QStringLiteral("Employee's Covered Individual "
                                                      "Months%1: Check 'Covered all 12 "
                                                      "Months' or the months of coverage.")
                                           .arg(line)});
        run.Click(IDCANCEL);
    });
    {
        typename E::Frame frame;
        EXPECT_EQ(frame.DoModal(), E::kResult);
    }
    EXPECT_TRUE(script.Problems().empty());
    const auto stored = this->Stored(adams);
    EXPECT_TRUE(stored.getValidated());
    EXPECT_EQ(stored.getCName1(), "Kid");
    EXPECT_TRUE(stored.getAll1());
}

TYPED_TEST(EmployeeEndToEndTest, ANewEmployeeStoredThroughTheListIsNotValidated)
{
    using E = TypeParam;
    const int before = this->EmployeeCount();
    this->OpenForNew();
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        E::TypeValidEmployee(frame);
        Type(frame.GeneralPage(), E::kZip, "4430", true);
        run.Click(E::kAdd);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(validationMessages,
                  std::vector<QString>{"Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."});
        run.Click(kContinueAnyway);
    });
    typename E::Frame frame;
    EXPECT_EQ(frame.DoModal(), E::kResult);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(this->EmployeeCount(), before + 1);
    const auto stored = this->Stored(this->LastKey());
    EXPECT_FALSE(stored.getValidated());
    EXPECT_EQ(stored.getZip(), "4430");
    EXPECT_EQ(stored.getName(), "Nora");
    EXPECT_EQ(stored.getCompany_FK(), this->employerKey_);
    EXPECT_EQ(employeeSaved, 1);
}

TYPED_TEST(EmployeeEndToEndTest, StepsThroughThreeEmployees)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    this->AddEmployee("Bea", "Baker");
    this->AddEmployee("Cid", "Clark");
    this->OnTab(adams, 1, [&](typename E::Frame& frame) {
        std::vector<QString> shown = {frame.GeneralPage().GetText(E::kFirstName)};
        frame.SendCommand(E::kNext);
        shown.push_back(frame.GeneralPage().GetText(E::kFirstName));
        frame.SendCommand(E::kNext);
        shown.push_back(frame.GeneralPage().GetText(E::kFirstName));
        EXPECT_FALSE(frame.IsEnabled(E::kNext));
        frame.SendCommand(E::kPrevious);
        shown.push_back(frame.GeneralPage().GetText(E::kFirstName));
        EXPECT_EQ(shown, (std::vector<QString>{"Ann", "Bea", "Cid", "Bea"}));
    });
}

// The Form 1095-C editor shows the saved record again before it stores it;
// the Form 1095-B editor leaves the pages as typed. A store that fails keeps
// the editor open and shows which.
TYPED_TEST(EmployeeEndToEndTest, WhatTheCoveredPageShowsAfterASave)
{
    using E = TypeParam;
    const int adams = this->AddEmployee("Ann", "Adams");
    const std::string table = E::kFirstTable;
    test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                           "CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON " + table +
                               " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const CoveredRowIds& row = E::FirstCoveredRow();
    this->OpenForUpdate(adams);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<typename E::Frame&>(*run.Target());
        Type(frame.CoveredPage(), row.firstName, "Kid ");
        Type(frame.CoveredPage(), row.lastName, "Doe");
        Type(frame.CoveredPage(), row.ssn, "123456789");
        lw::ui::testing::Click(frame.CoveredPage(), row.allMonths);
        run.Click(E::kUpdate);
        EXPECT_EQ(frame.CoveredPage().GetText(row.firstName), E::kReloadAfterSave ? "Kid" : "Kid ");
        run.End(IDCANCEL);
    });
    script.Then([](ModalRun& run) { run.Click(lw::ui::IDOK); }); // the store failed
    script.Then([](ModalRun& run) { run.Click(kBoxButton7); });  // close: No
    typename E::Frame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(this->Stored(adams).getCName1(), "");
}

} // namespace
} // namespace lw::test

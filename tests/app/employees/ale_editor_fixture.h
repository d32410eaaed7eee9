#pragma once
// A company database on the library's own database object, with one ALE
// employer selected as the main window selects it, and helpers that open the
// Form 1095-C employee editor with a script playing the user.

#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/shell/app_globals.h"
#include "library/database/current_login.h"
#include "library/interface/database_holder.h"
#include "library/interface/form_facades_ale.h"
#include "platform/ui/modal_script.h"
#include "support/company_db_fixture.h"
#include "support/record_dump.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace lw::test {

class AleEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        file_ = (folder_ / "Acme 2025.db").string();
        lwtest::PrepareEditorDatabase(folder_, file_);
        ASSERT_TRUE(DatabaseHolder1095::companyDatabase.Init(file_, false, true));
        employerKey_ = AddEmployer("Acme Manufacturing", "12-3456789");
        SelectEmployer(employerKey_);
        statusFilter = 0;
        savedEmployeeKey = -1;
        employeeSaved = 0;
    }

    void TearDown() override
    {
        DatabaseHolder1095::companyDatabase.Close();
        lw::ResetCurrentLogin();
        selectedALEEmployers.clear();
    }

    int AddEmployer(const std::string& name, const std::string& ein)
    {
        CompanyALEInfo employer;
        employer.setName(name);
        employer.setEIN(ein);
        employer.setStreet("100 Industrial Parkway");
        employer.setCity("Dayton");
        employer.setState("Ohio-OH");
        employer.setCountry("US");
        employer.setZip("45402");
        employer.setContactPhone("937-555-0100");
        EXPECT_EQ(employers_.AddCompanyALEInfo(employer), 1);
        return employers_.GetCompanyPK();
    }

    void SelectEmployer(int key)
    {
        currentCompanyPK = key;
        selectedALEEmployers = {employers_.GetCompanyInfoToView(key)};
        aleEmployeeEditor.NewEmployeeCompanyKey = key;
    }

    // A stored employee valid on every page; returns its key.
    int AddEmployee(const std::string& first, const std::string& last, int employer = -1)
    {
        RecipientALEInfo employee = ValidEmployee(first, last);
        employee.setCompany_FK(employer < 0 ? employerKey_ : employer);
        EXPECT_EQ(recipients_.AddRecipientALEInfo(employee), 1);
        return recipients_.getALERecipientPK();
    }

    static RecipientALEInfo ValidEmployee(const std::string& first, const std::string& last)
    {
        RecipientALEInfo e;
        e.setName(first);
        e.setLName(last);
        e.setSSN("123-45-6789");
        e.setStreet("22 Oak Lane");
        e.setCity("Columbus");
        e.setState("Ohio-OH");
        e.setCountry("US");
        e.setZip("43004");
        e.setAllOffCov("1E");
        e.setAllEmpShare(12500);
        e.setAllSection("2C");
        return e;
    }

    RecipientALEInfo Stored(int key) { return recipients_.GetRecipientInfoToView(key); }
    int EmployeeCount() { return recipients_.GetRecipientListCount(employerKey_); }

    // Runs SQL straight on the file, beside the library's connection.
    void Exec(const std::string& sql) const { ExecOnFile(file_, sql); }

    // Opens the editor as the main window's Update Employee does.
    static void OpenForUpdate(int key)
    {
        savedEmployeeKey = -1;
        employeeEditMode = 1;
        newEmployeeMode = 0;
        employeeToOpen = key;
    }

    // Opens the editor as the main window's New Employee does.
    static void OpenForNew()
    {
        newEmployeeMode = 1;
        employeeEditMode = 0;
        employeeSaved = 0;
    }

    // Opens the editor (a stored employee, or a new one for key -1) on the
    // tab given, runs the body there, then leaves the editor.
    static void OnTab(int key, int tab, const std::function<void(RecipientALEFrame&)>& body)
    {
        key < 0 ? OpenForNew() : OpenForUpdate(key);
        lw::ui::testing::ModalScript script;
        script.Then([&](lw::ui::testing::ModalRun& run) {
            auto& frame = static_cast<RecipientALEFrame&>(*run.Target());
            run.Select(kAleTabs, tab);
            body(frame);
            frame.EndDialog(kAleEditorResult);
        });
        RecipientALEFrame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }

    lw::test::TempFolder folder_{"lw-ale-editor"};
    std::string file_;
    int employerKey_ = -1;
    CompanyALEFrameClass employers_;
    RecipientALEFrameClass recipients_;
};

// Types a valid new employee into the General Information page.
void TypeValidEmployee(RecipientALEFrame& frame);

inline QString EditorPng(const QString& name)
{
    return PngPath("ale-employee-editor", name);
}

inline void TypeValidEmployee(RecipientALEFrame& frame)
{
    RecipientALEGenTab& page = frame.GeneralPage();
    using lw::ui::testing::Type;
    Type(page, kAleFirstName, "Nora");
    Type(page, kAleLastName, "Newman");
    Type(page, kAleSSN, "987-65-4321");
    Type(page, kAleStreet, "5 Elm Street");
    Type(page, kAleCity, "Akron");
    lw::ui::testing::Select(page, kAleStateList, 41); // Ohio-OH
    Type(page, kAleZip, "44308");
    Type(page, OfferBox(kLine14, 0), "1E");
}

} // namespace lw::test

namespace lw::test {

inline std::vector<std::string> AllFields(const RecipientALEInfo& record)
{
    std::vector<std::string> out;
    LW_RECIPIENTALEINFO_FIELDS(LW_TEST_DUMP)
    return out;
}

} // namespace lw::test

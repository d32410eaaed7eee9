#pragma once
// A company database on the library's own database object, with one employer
// selected as the main window selects it, and helpers that open an employee
// editor with a script playing the user. One fixture serves both editors: an
// editor's traits (AleEditor, GenEditor) name its frame, record, ids, store
// and a valid employee.

#include "app/common/dialog_png.h"
#include "app/common/failed_field_look.h"
#include "app/common/message_box.h"
#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_editor_page.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_gen_cov_tab.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/employees/recipient_gen_gen_tab.h"
#include "app/state/app_globals.h"
#include "library/database/current_login.h"
#include "library/interface/database_holder.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/ui/modal_script.h"
#include "support/company_db_fixture.h"
#include "support/complete_employee.h"
#include "support/record_dump.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"

#include <QPalette>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace lw::test {

// --- the Form 1095-C editor -------------------------------------------------------------
struct AleEditor {
    using Frame = RecipientALEFrame;
    using Record = RecipientALEInfo;
    using Employer = CompanyALEInfo;
    using EmployerFacade = CompanyALEFrameClass;
    using RecipientFacade = RecipientALEFrameClass;

    static constexpr int kVoid = kAleVoid;
    static constexpr int kCorrected = kAleCorrected;
    static constexpr int kTabs = kAleTabs;
    static constexpr int kAdd = kAleAddEmployee;
    static constexpr int kUpdate = kAleUpdateEmployee;
    static constexpr int kPrevious = kAlePreviousEmployee;
    static constexpr int kNext = kAleNextEmployee;
    static constexpr int kResult = kAleEditorResult;
    static constexpr const char* kCaption = kAleEditorCaption;
    static constexpr const char* kNameMessage = kAleNameMessage;
    static constexpr int kFirstName = kAleFirstName;
    static constexpr int kCity = kAleCity;
    static constexpr int kZip = kAleZip;
    static constexpr bool kReloadAfterSave = true;
    static const CoveredRowIds& FirstCoveredRow() { return kAleCoveredRowIds[0]; }
    static constexpr const char* kFirstTable = "recipient_C_1";
    static constexpr const char* kPngGroup = "ale-employee-editor";
    static constexpr int kEntryType = 2;

    static EmployeeEditorState& State() { return aleEmployeeEditor; }
    static Record& Current() { return currentALEEmployee; }
    static std::vector<Employer>& Selection() { return selectedALEEmployers; }

    static int AddEmployer(EmployerFacade& facade, const std::string& name, const std::string& ein)
    {
        Employer employer;
        employer.setName(name);
        employer.setEIN(ein);
        employer.setStreet("100 Industrial Parkway");
        employer.setCity("Dayton");
        employer.setState("Ohio-OH");
        employer.setCountry("US");
        employer.setZip("45402");
        employer.setContactPhone("937-555-0100");
        EXPECT_EQ(facade.AddCompanyALEInfo(employer), 1);
        return facade.GetCompanyPK();
    }
    static Employer ReadEmployer(EmployerFacade& facade, int key) { return facade.GetCompanyInfoToView(key); }

    static Record ValidEmployee(const std::string& first, const std::string& last)
    {
        Record e;
        e.setName(first);
        e.setLName(last);
        MakeAleEmployeeComplete(e);
        return e;
    }
    static int AddRecipient(RecipientFacade& facade, const Record& record)
    {
        EXPECT_EQ(facade.AddRecipientALEInfo(record), 1);
        return facade.getALERecipientPK();
    }
    static int LastKey(RecipientFacade& facade) { return facade.getALERecipientPK(); }

    // Types a valid new employee into the General Information page.
    static void TypeValidEmployee(Frame& frame)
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
};

// --- the Form 1095-B editor -------------------------------------------------------------
struct GenEditor {
    // Where a valid employee lists itself as covered.
    static constexpr int kValidCoveredIndividual = 9;
    using Frame = RecipientGENFrame;
    using Record = RecipientGENInfo;
    using Employer = CompanyGENInfo;
    using EmployerFacade = CompanyGENFrameClass;
    using RecipientFacade = RecipientGENFrameClass;

    static constexpr int kVoid = kGenVoid;
    static constexpr int kCorrected = kGenCorrected;
    static constexpr int kTabs = kGenTabs;
    static constexpr int kAdd = kGenAddEmployee;
    static constexpr int kUpdate = kGenUpdateEmployee;
    static constexpr int kPrevious = kGenPreviousEmployee;
    static constexpr int kNext = kGenNextEmployee;
    static constexpr int kResult = kGenEditorResult;
    static constexpr const char* kCaption = kGenEditorCaption;
    static constexpr const char* kNameMessage = kGenNameMessage;
    static constexpr int kFirstName = kGenFirstName;
    static constexpr int kCity = kGenCity;
    static constexpr int kZip = kGenZip;
    static constexpr bool kReloadAfterSave = false;
    static const CoveredRowIds& FirstCoveredRow() { return kGenCoveredRowIds[0]; }
    static constexpr const char* kFirstTable = "recipient_B_1";
    static constexpr const char* kPngGroup = "gen-employee-editor";
    static constexpr int kEntryType = 1;

    static EmployeeEditorState& State() { return genEmployeeEditor; }
    static Record& Current() { return currentGENEmployee; }
    static std::vector<Employer>& Selection() { return selectedGENEmployers; }

    static int AddEmployer(EmployerFacade& facade, const std::string& name, const std::string& ein)
    {
        Employer employer;
        employer.setName(name);
        employer.setTaxID1(ein);
        employer.setAddress("100 Industrial Parkway");
        employer.setCity("Dayton");
        employer.setState("Ohio-OH");
        employer.setCountry("US");
        employer.setZip("45402");
        employer.setIssuerName("Buckeye Health Plan");
        employer.setIssuerEIN("31-7654321");
        employer.setIssuerCtPhone("614-555-0199");
        employer.setIssuerStreet("4 Capitol Square");
        employer.setIssuerCity("Columbus");
        employer.setIssuerState("Ohio-OH");
        employer.setIssuerCountry("US");
        employer.setIssuerZip("43215");
        const int key = facade.AddCompanyInfo(employer);
        EXPECT_GE(key, 0);
        return key;
    }
    static Employer ReadEmployer(EmployerFacade& facade, int key) { return facade.CompanytoViewInfo(key); }

    static Record ValidEmployee(const std::string& first, const std::string& last)
    {
        Record e;
        e.setName(first);
        e.setLName(last);
        e.setSSN("123-45-6789");
        e.setStreet("22 Oak Lane");
        e.setCity("Columbus");
        e.setState("Ohio-OH");
        e.setCountry("US");
        e.setZip("43004");
        e.setPolicyOrigin("B");
        // A Form 1095-B lists at least one covered individual: the employee,
        // on line 31, out of the way of the rows the tests type into.
        e.setCName(kValidCoveredIndividual, first);
        e.setCLName(kValidCoveredIndividual, last);
        e.setSSN(kValidCoveredIndividual, "123-45-6789");
        e.setCovered(0, kValidCoveredIndividual, true);
        return e;
    }
    static int AddRecipient(RecipientFacade& facade, const Record& record)
    {
        EXPECT_EQ(facade.AddRecipientGENInfo(record), 1);
        return facade.getGENRecipientPK();
    }
    static int LastKey(RecipientFacade& facade) { return facade.getGENRecipientPK(); }

    static void TypeValidEmployee(Frame& frame)
    {
        RecipientGENGenTab& page = frame.GeneralPage();
        using lw::ui::testing::Type;
        Type(page, kGenFirstName, "Nora");
        Type(page, kGenLastName, "Newman");
        Type(page, kGenSSN, "987-65-4321");
        Type(page, kGenStreet, "5 Elm Street");
        Type(page, kGenCity, "Akron");
        lw::ui::testing::Select(page, kGenStateList, 41); // Ohio-OH
        Type(page, kGenZip, "44308");
        Type(page, kGenOrigin, "B");
        // The one covered individual a Form 1095-B needs: the employee.
        RecipientGENCovTab& covered = frame.CoveredPage();
        const CoveredRowIds& row = kGenCoveredRowIds[kValidCoveredIndividual - 1];
        Type(covered, row.firstName, "Nora");
        Type(covered, row.lastName, "Newman");
        Type(covered, row.ssn, "987-65-4321");
        lw::ui::testing::Click(covered, row.allMonths);
    }
};

template <class Editor> class EmployeeEditorTest : public ::testing::Test {
protected:
    using Frame = typename Editor::Frame;
    using Record = typename Editor::Record;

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
        Editor::Selection().clear();
    }

    int AddEmployer(const std::string& name, const std::string& ein)
    {
        return Editor::AddEmployer(employers_, name, ein);
    }
    typename Editor::Employer Employer(int key) { return Editor::ReadEmployer(employers_, key); }

    void SelectEmployer(int key)
    {
        currentCompanyPK = key;
        Editor::Selection() = {Employer(key)};
        Editor::State().NewEmployeeCompanyKey = key;
    }

    static Record ValidEmployee(const std::string& first, const std::string& last)
    {
        return Editor::ValidEmployee(first, last);
    }

    // A stored employee valid on every page, stored validated as the editor
    // stores it; returns its key.
    int AddEmployee(const std::string& first, const std::string& last, int employer = -1)
    {
        Record employee = ValidEmployee(first, last);
        employee.setValidated(true);
        employee.setCompany_FK(employer < 0 ? employerKey_ : employer);
        return Editor::AddRecipient(recipients_, employee);
    }
    // Stores the record for the selected employer; returns its key.
    int Store(Record record)
    {
        record.setCompany_FK(employerKey_);
        return Editor::AddRecipient(recipients_, record);
    }

    Record Stored(int key) { return recipients_.GetRecipientInfoToView(key); }
    int EmployeeCount() { return recipients_.GetRecipientListCount(employerKey_); }
    int LastKey() { return Editor::LastKey(recipients_); }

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
    static void OnTab(int key, int tab, const std::function<void(Frame&)>& body)
    {
        key < 0 ? OpenForNew() : OpenForUpdate(key);
        lw::ui::testing::ModalScript script;
        script.Then([&](lw::ui::testing::ModalRun& run) {
            auto& frame = static_cast<Frame&>(*run.Target());
            run.Select(Editor::kTabs, tab);
            body(frame);
            frame.EndDialog(Editor::kResult);
        });
        Frame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }

    static QString EditorPng(const QString& name) { return PngPath(Editor::kPngGroup, name); }

    lw::test::TempFolder folder_{"lw-employee-editor"};
    std::string file_;
    int employerKey_ = -1;
    typename Editor::EmployerFacade employers_;
    typename Editor::RecipientFacade recipients_;
};

// A covered-individual row's boxes as one text: all-12 checked and enabled,
// then the twelve months checked and whether all are enabled.
inline std::string CoveredBoxes(const lw::ui::Dialog& page, const CoveredRowIds& ids)
{
    std::string text = page.GetCheck(ids.allMonths) ? "A" : "-";
    text += page.IsEnabled(ids.allMonths) ? "e " : "d ";
    bool allEnabled = true;
    for (const int month : ids.months) {
        text += page.GetCheck(month) ? "x" : ".";
        allEnabled = allEnabled && page.IsEnabled(month);
    }
    return text + (allEnabled ? " e" : " d");
}

// True when the control is painted as a failed field.
inline bool IsRed(const lw::ui::Dialog& page, int id)
{
    return LooksFailed(page, id);
}

inline std::vector<std::string> AllFields(const RecipientALEInfo& record)
{
    std::vector<std::string> out;
    LW_RECIPIENTALEINFO_FIELDS(LW_TEST_DUMP)
    return out;
}

inline std::vector<std::string> AllFields(const RecipientGENInfo& record)
{
    std::vector<std::string> out;
    LW_RECIPIENTGENINFO_FIELDS(LW_TEST_DUMP)
    return out;
}

} // namespace lw::test

// The main window's commands into other windows on a real company database:
// what E File, the print commands and Admin check and show, in which order.
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/shell/main_window.h"
#include "app/shell/main_window_commands.h"
#include "app/shell/menus.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"

#include <QListWidget>

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

TEST(MainWindowCommandTexts, LinesAsEachCommandWordsThem)
{
    EXPECT_EQ(EmployerErrorLine("Acme"), "    Acme");
    EXPECT_EQ(EmployeeErrorLine(LineUse::EFile, "Doe", "Jane", "Q"), "    Doe,Jane Q");
    EXPECT_EQ(EmployeeErrorLine(LineUse::Print, "Doe", "Jane", "Q"), "    Doe, Jane Q");
    EXPECT_EQ(EmployeeErrorLine(LineUse::Print, "Doe", "Jane", ""), "    Doe, Jane ");
    EXPECT_EQ(IncompleteEmployerText("Acme"), "'Acme ' Information is incomplete to proceed to EFile.");
    EXPECT_EQ(IncompleteEmployeeText("Doe", "Jane", ""),
              "'Doe,Jane ' Information is incomplete to proceed to EFile.\r\n");
    EXPECT_EQ(IncompleteEmployeeText("Doe", "Jane", "Q"),
              "'Doe,Jane Q ' Information is incomplete to proceed to EFile.\r\n");
}

class MainWindowCommandsTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
        const std::string path = (folder_ / "Acme 2025.db").string();
        ASSERT_EQ(createDatabaseFacade.getpath(path, "Acme"), 1);
        ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo("Acme", path, 2025, false, "", "Acme", 0));
    }

    static int AddFiler(bool complete)
    {
        CompanyGENInfo filer;
        filer.setName("Acme Health");
        filer.setTaxID1("12-3456789");
        filer.setContact("Bob");
        filer.setContact1("Hara");
        filer.setAddress("1 Main St");
        filer.setCity("Salem");
        filer.setState(complete ? "Oregon-OR" : "None");
        filer.setZip("97301");
        filer.setValidated(true);
        return companyGENFacade.AddCompanyInfo(filer);
    }

    static void AddRecipient(int filer, const char* last, bool validated, bool complete)
    {
        RecipientGENInfo r;
        r.setLName(last);
        r.setName("Jane");
        r.setMName("Q");
        r.setDOB("1980-02-03"); // no SSN: a date of birth makes a 1095-B recipient complete
        r.setStreet("2 Oak Ln");
        r.setCity(complete ? "Eugene" : "");
        r.setState("Oregon-OR");
        r.setZip("97401");
        r.setValidated(validated);
        r.setCompany_FK(filer);
        ASSERT_EQ(recipientGENFacade.AddRecipientGENInfo(r), 1);
    }

    // Runs the window: the step chooses the employer and every employee,
    // sends the command and ends the window; `more` plays the dialogs.
    void RunCommand(int family, int command, ModalScript& script,
                    const std::function<void(ModalScript&)>& more)
    {
        script.Then([&](ModalRun& run) {
            ASSERT_TRUE(run.Select(kFormType, family));
            ASSERT_TRUE(run.Select(kEmployerList, 0));
            if (window_.GetCount(kEmployeeList) > 0) {
                std::vector<int> rows;
                for (int row = 0; row < window_.GetCount(kEmployeeList); ++row) {
                    rows.push_back(row);
                }
                ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, rows));
            }
            window_.SendCommand(command);
            run.End(ui::IDCANCEL);
        });
        more(script);
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static QStringList ListRows(ModalRun& run)
    {
        QStringList rows;
        const auto* list = run.Window().findChild<QListWidget*>();
        for (int i = 0; list != nullptr && i < list->count(); ++i) {
            rows << list->item(i)->text();
        }
        return rows;
    }

    CLarchwell1095Dlg window_;
};

TEST_F(MainWindowCommandsTest, EFileListsErrorsThenStopsOnIncompleteRecords)
{
    const int filer = AddFiler(false);
    AddRecipient(filer, "Adams", true, true);
    AddRecipient(filer, "Baker", false, false);
    AddRecipient(filer, "Clark", true, false);
    ModalScript script;
    RunCommand(0, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(ListRows(run), (QStringList{"EMPLOYEE WITH ERRORS:", "    Baker,Jane Q"}));
            EXPECT_TRUE(run.SavePng(test::PngPath("shell", "efile_error_list")));
            run.Click(kContinueAnyway);
        });
        s.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kWindowCaption);
            EXPECT_EQ(messageHeading, kEmployerIncompleteHeading);
            EXPECT_EQ(messageKind, kMessageError);
            EXPECT_EQ(messageDetail, "'Acme Health ' Information is incomplete to proceed to EFile.\r\n"
                                     "'Baker,Jane Q ' Information is incomplete to proceed to EFile.\r\n"
                                     "'Clark,Jane Q ' Information is incomplete to proceed to EFile.\r\n");
            EXPECT_TRUE(run.SavePng(test::PngPath("shell", "efile_incomplete_box")));
            run.End(ui::IDOK);
        });
    });
    EXPECT_EQ(efileEmployerName, "Acme Health");
}

TEST_F(MainWindowCommandsTest, EFileWithCompleteRecordsWarnsThenOpensTheEFileDialog)
{
    const int filer = AddFiler(true);
    AddRecipient(filer, "Adams", true, true);
    ModalScript script;
    RunCommand(0, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(messageHeading, kEFileWarningHeading);
            EXPECT_EQ(messageDetail, kEFileWarningText);
            run.End(ui::IDOK);
        });
        s.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Additional Information for E-File");
            run.End(ui::IDCANCEL);
        });
    });
}

TEST_F(MainWindowCommandsTest, AleEFileAsksFirstAndCancelEndsIt)
{
    CompanyALEInfo employer;
    employer.setName("Cedar Works");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    ModalScript script;
    RunCommand(1, cmd::kEFile, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Information");
            run.End(ui::IDCANCEL);
        });
    });
}

TEST_F(MainWindowCommandsTest, PrintEmployeeFormsListsWithABlankAfterTheComma)
{
    const int filer = AddFiler(true);
    AddRecipient(filer, "Baker", false, true);
    ModalScript script;
    RunCommand(0, cmd::kPrintEmployeeForms, script, [](ModalScript& s) {
        s.Then([](ModalRun& run) {
            EXPECT_EQ(ListRows(run), (QStringList{"EMPLOYEE WITH ERRORS:", "    Baker, Jane Q"}));
            run.End(ui::IDCANCEL); // nothing is printed
        });
    });
}

TEST_F(MainWindowCommandsTest, AdminNeedsAnAdministrator)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), kAdminRequiredCaption);
        EXPECT_EQ(errorText, "\n\n\n\t\t                Please login as an Administrator to access Admin.");
        run.End(ui::IDOK);
    });
    window_.OnAdmin();
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw

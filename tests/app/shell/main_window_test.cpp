// The main window on real files: its enable rules with the company database
// closed, open, with an employer chosen and as a test-file database; its
// keys; the editors' menu routed to it; the help links; its pictures.
#include "app/common/dialog_png.h"
#include "app/common/text_preview.h"
#include "app/common/welcome_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/help_links.h"
#include "app/state/menus.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"
#include "support/fake_opener.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <map>
#include <set>

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

// Every button, box and edit of the window whose state the rules set.
const int kControls[] = {kDatabaseButton, kFormType,       kEmployerFilterButton, kUpdateEmployer,
                         kNewEmployer,    kDeleteEmployer, kEmployerFilter,       kEmployeeFilterButton,
                         kEmployeeFilter, kStatus,         kUpdateEmployee,       kNewEmployee,
                         kDeleteEmployee};

std::vector<int> MenuCommands(const std::vector<ui::MenuItem>& items)
{
    std::vector<int> commands;
    for (const ui::MenuItem& item : items) {
        if (!item.items.empty()) {
            const std::vector<int> inner = MenuCommands(item.items);
            commands.insert(commands.end(), inner.begin(), inner.end());
        } else if (item.command != 0) {
            commands.push_back(item.command);
        }
    }
    return commands;
}

// The ids (controls and menu commands) that are enabled.
std::set<int> EnabledIds(const CLarchwell1095Dlg& window)
{
    std::set<int> enabled;
    for (int id : kControls) {
        if (window.IsEnabled(id)) {
            enabled.insert(id);
        }
    }
    for (int id : MenuCommands(MainMenu())) {
        if (window.IsMenuItemEnabled(id)) {
            enabled.insert(id);
        }
    }
    return enabled;
}

std::set<int> Join(std::set<int> a, std::initializer_list<int> b)
{
    a.insert(b);
    return a;
}

std::set<int> AllMenuCommandsBut(std::initializer_list<int> disabled)
{
    std::set<int> all;
    for (int id : MenuCommands(MainMenu())) {
        all.insert(id);
    }
    for (int id : disabled) {
        all.erase(id);
    }
    return all;
}

// The controls given plus every menu command but those given.
std::set<int> Expected(std::set<int> controls, std::initializer_list<int> disabledCommands)
{
    controls.merge(AllMenuCommandsBut(disabledCommands));
    return controls;
}

class MainWindowTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
    }

    // Creates and opens a company database with one Form 1094-B employer
    // and one of its recipients; gives the employer's key.
    int OpenCompanyDatabase(const std::string& name, bool testFile = false)
    {
        const std::string path = (folder_ / (name + " 2025.db")).string();
        EXPECT_EQ(createDatabaseFacade.getpath(path, name), 1);
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        createDatabaseFacade.InsertDatabaseInfo(
            DatabaseInfo(name, path, 2025, false, "", name, testFile ? 1 : 0));
        CompanyGENInfo employer;
        employer.setName(name);
        const int key = companyGENFacade.AddCompanyInfo(employer);
        RecipientGENInfo recipient;
        recipient.setName("Jane");
        recipient.setLName("Doe");
        recipient.setCompany_FK(key);
        DatabaseHolder1095::companyDatabase.insertGENRecipientInfo(recipient);
        return key;
    }

    // Runs the window; `step` plays the user and ends it (or leaves that to
    // the close the test expects). Gives the run's result.
    int RunWindow(const std::function<void(ModalRun&)>& step)
    {
        ModalScript script;
        script.Then(step);
        const int result = window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        return result;
    }

    CLarchwell1095Dlg window_;
};

TEST_F(MainWindowTest, EnableRulesClosedOpenChosenAndTestFile)
{
    const int key = OpenCompanyDatabase("Acme Payroll");
    const std::set<int> openControls = {kFormType, kEmployeeFilterButton, kEmployerFilter, kEmployeeFilter,
                                        kStatus};
    RunWindow([&](ModalRun& run) {
        // Open, no employer of the chosen family (1094-C): filters emptied.
        window_.SetCurSel(kFormType, 1);
        window_.SetText(kEmployerFilter, "Acme");
        window_.SetText(kEmployeeFilter, "Doe");
        RefreshControlState(window_);
        EXPECT_EQ(
            EnabledIds(window_),
            Expected(openControls,
                     {cmd::kImportEmployee, cmd::kEFile, cmd::kConvertGeneralToAle, cmd::kConvertAleToGeneral,
                      cmd::kPrintEmployerForms, cmd::kPrintEmployeeForms, cmd::kOpenDatabase,
                      cmd::kSortEmployerAscending, cmd::kSortEmployerDescending, cmd::kDownloadCloudBackup}))
            << "open, nothing listed";
        EXPECT_EQ(window_.GetText(kDatabaseButton), "Open Database");
        EXPECT_EQ(window_.GetText(kEmployerFilter), "");
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "");
        EXPECT_TRUE(window_.IsMenuItemChecked(cmd::kSortEmployerAscending));
        EXPECT_TRUE(window_.IsMenuItemChecked(cmd::kSortEmployeesAscending));

        // 1094-B with the employer and its employee chosen: filters kept.
        window_.SetCurSel(kFormType, 0);
        window_.AddString(kEmployerList, "Acme Payroll");
        window_.SetCurSel(kEmployerList, 0);
        window_.AddString(kEmployeeList, "Doe, Jane");
        window_.SetSel(kEmployeeList, 0, true);
        currentCompanyPK = key;
        window_.SetText(kEmployerFilter, "Acme");
        window_.SetText(kEmployeeFilter, "Doe");
        RefreshControlState(window_);
        EXPECT_EQ(EnabledIds(window_), Expected(Join(openControls, {kUpdateEmployer, kNewEmployee,
                                                                    kUpdateEmployee, kDeleteEmployee}),
                                                {cmd::kOpenDatabase, cmd::kSortEmployerAscending,
                                                 cmd::kSortEmployerDescending, cmd::kDownloadCloudBackup}))
            << "open, employer and employee chosen";
        EXPECT_EQ(window_.GetText(kEmployerFilter), "Acme");
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "Doe");

        // Closed.
        window_.employeeSortDescending = 1;
        createDatabaseFacade.dbclose();
        RefreshControlState(window_);
        EXPECT_EQ(EnabledIds(window_),
                  Expected({kDatabaseButton, kEmployeeFilter},
                           {cmd::kImportEmployee, cmd::kCloseDatabase, cmd::kEFile, cmd::kConvertGeneralToAle,
                            cmd::kConvertAleToGeneral, cmd::kPrintEmployerForms, cmd::kPrintEmployeeForms,
                            cmd::kAdmin, cmd::kBackupDatabase, cmd::kSortEmployerAscending,
                            cmd::kSortEmployerDescending, cmd::kSortEmployeesAscending,
                            cmd::kSortEmployeesDescending, cmd::kDownloadCloudBackup}))
            << "closed";
        EXPECT_EQ(window_.GetText(kEmployerFilter), "Acme") << "the disabled employer filter keeps its text";
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "");
        EXPECT_TRUE(window_.IsMenuItemChecked(cmd::kSortEmployeesDescending));
        EXPECT_TRUE(window_.employerFilterText.empty() && window_.employeeFilterText.empty());
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowTest, TestFileDatabaseNeverPrints)
{
    const int key = OpenCompanyDatabase("Trial Run", true);
    RunWindow([&](ModalRun& run) {
        EXPECT_EQ(testFileDatabase, 1) << "the first rules run reads the catalogue's mark";
        window_.AddString(kEmployerList, "Trial Run");
        window_.SetCurSel(kEmployerList, 0);
        window_.AddString(kEmployeeList, "Doe, Jane");
        window_.SetSel(kEmployeeList, 0, true);
        currentCompanyPK = key;
        RefreshControlState(window_);
        for (int id :
             {cmd::kEFile, cmd::kConvertGeneralToAle, cmd::kConvertAleToGeneral, cmd::kImportEmployee}) {
            EXPECT_TRUE(window_.IsMenuItemEnabled(id)) << id;
        }
        EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kPrintEmployerForms));
        EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kPrintEmployeeForms));
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowTest, CloudBackupItemFollowsTheStoredAccountWhereAPortalIsSet)
{
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudPortalHost", "backup.acme-payroll.com"));
    DatabaseInfo account;
    account.cloudCheck = 1;
    cloudBackupFacade.InsertCloudBackupInfo(account);
    RunWindow([&](ModalRun& run) {
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kDownloadCloudBackup));
        EXPECT_EQ(window_.MenuItemTip(cmd::kDownloadCloudBackup), "");
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowTest, EnterDoesNothingAndCtrlQExitsWith102)
{
    OpenCompanyDatabase("Acme Payroll");
    createDatabaseFacade.dbclose(); // closed: the default button is enabled
    bool pressed = false;
    window_.OnCommand(kDatabaseButton, [&] { pressed = true; });
    const int result = RunWindow([&](ModalRun& run) {
        for (int id : {kEmployeeFilter, kEmployerList}) {
            window_.Enable(id, true);
            window_.SetFocus(id);
            run.PressKey(QKeyCombination(Qt::Key_Return));
            run.PressKey(QKeyCombination(Qt::Key_Enter));
        }
        EXPECT_FALSE(pressed);
        EXPECT_TRUE(run.Window().isVisible());
        ASSERT_EQ(createDatabaseFacade.getinfopath1((folder_ / "Acme Payroll 2025.db").string()), 1);
        run.PressKey(Qt::CTRL | Qt::Key_Q);
    });
    EXPECT_EQ(result, kExitResult);
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0) << "Exit closes the database";
}

TEST_F(MainWindowTest, CtrlWActsAsTheCloseBox)
{
    OpenCompanyDatabase("Acme Payroll");
    const int result = RunWindow([&](ModalRun& run) { run.PressKey(Qt::CTRL | Qt::Key_W); });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);

    OpenCompanyDatabase("Second");
    EXPECT_EQ(RunWindow([&](ModalRun& run) { run.Window().close(); }), ui::IDCANCEL);
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
}

TEST_F(MainWindowTest, UndoRedoAndCopyOnTheFocusedControl)
{
    QString copied = "untouched";
    SetClipboardWriter(nullptr);
    RunWindow([&](ModalRun& run) {
        window_.Enable(kEmployeeFilter, true);
        run.Type(kEmployeeFilter, "Smith");
        run.PressKey(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "");
        run.PressKey(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "Smith") << "Redo undoes the undo";
        window_.SendCommand(cmd::kUndo);
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "");
        window_.SendCommand(cmd::kRedo);
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "Smith");

        window_.ControlAs<QLineEdit>(kEmployeeFilter)->selectAll();
        window_.SendCommand(cmd::kCopy);
        copied = QApplication::clipboard()->text();
        EXPECT_EQ(copied, "Smith");

        QApplication::clipboard()->setText("before");
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        run.Window().setFocus();
        window_.SendCommand(cmd::kCopy);
        window_.SendCommand(cmd::kCut);
        EXPECT_EQ(QApplication::clipboard()->text(), "before") << "no focused control: nothing happens";
        run.End(ui::IDCANCEL);
    });
}

// An editor owned by the main window with the editors' menu: the commands it
// does not handle act on its focused control and on itself.
TEST_F(MainWindowTest, EditorMenuCommandsReachTheMainWindow)
{
    const ui::DialogTemplate editorTemplate = {
        139, "General Employer Details", 200, 80, {{10, ui::ControlKind::Edit, "", 10, 10, 120, 14}},
    };
    RunWindow([&](ModalRun& run) {
        ui::Dialog editor(editorTemplate, &window_);
        ModalScript inner;
        bool closedByMenu = false;
        inner.Then([&](ModalRun& editorRun) {
            editor.SetMenu(EditorMenu());
            editorRun.Type(10, "Acme");
            editor.SendCommand(cmd::kEditorUndo);
            EXPECT_EQ(editor.GetText(10), "");
            editor.SendCommand(cmd::kEditorRedo);
            EXPECT_EQ(editor.GetText(10), "Acme");
            editor.SendCommand(cmd::kWindowClose);
            closedByMenu = !editorRun.Window().isVisible();
        });
        EXPECT_EQ(editor.DoModal(), ui::IDCANCEL);
        EXPECT_TRUE(closedByMenu);
        EXPECT_TRUE(run.Window().isVisible()) << "the main window stays";
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowTest, HelpCommandsOpenTheirPages)
{
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "HelpHost", "help.larchwell.test"));
    test::FakeOpener opener(folder_.path());
    const std::map<int, std::string> expected = {
        {cmd::kManual, "https://help.larchwell.test/1095/2024/1095Manual.pdf"},
        {cmd::kQuickStartGuide, "https://help.larchwell.test/1095/2024/QuickStartGuide.pdf"},
        {cmd::kCloudBackupInstructions,
         "https://help.larchwell.test/1095/2024/1095CloudBackupInstructions.pdf"},
        {cmd::kLicenseAgreement, "https://help.larchwell.test/1095/2024/License_Agreement.pdf"},
        {cmd::kEFileRequirements, "https://help.larchwell.test/1095/2024/1095-E-File_Requirements.pdf"},
    };
    RunWindow([&](ModalRun& run) {
        for (const auto& [command, url] : expected) {
            EXPECT_TRUE(window_.IsMenuItemEnabled(command));
            window_.SendCommand(command);
            EXPECT_EQ(opener.Next(), "1\n" + url + "\n") << command;
        }
        run.End(ui::IDCANCEL);
    });
    EXPECT_EQ(HelpSiteUrl(), "https://help.larchwell.test");
}

TEST_F(MainWindowTest, AHelpPageWithoutABrowserIsSaidWithItsAddress)
{
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "HelpHost", "help.larchwell.test"));
    const char* path = std::getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "";
    const std::filesystem::path noOpener = folder_ / "no-opener";
    std::filesystem::create_directories(noOpener);
    setenv("PATH", noOpener.c_str(), 1);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        window_.SendCommand(cmd::kManual);
        window_.SendCommand(cmd::kAbout);
        run.End(ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Text(kErrorText).endsWith("\n\nhttps://help.larchwell.test/1095/2024/1095Manual.pdf"))
            << run.Text(kErrorText).toStdString();
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "no-browser")));
        run.Click(ui::IDOK);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Click(about::kSiteLink));
        run.End(ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Text(kErrorText).endsWith("\n\nhttps://help.larchwell.test"));
        run.Click(ui::IDOK);
    });
    window_.DoModal();
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(MainWindowTest, PicturesFromARealDatabaseAndControlsThatStayWhenResized)
{
    // A long employer name in a folder deep enough that the path is longer
    // than its line: the line keeps the file name and cuts the middle.
    const std::string longName = "Northwestern Regional Healthcare Cooperative Partners";
    const std::filesystem::path folder = folder_ / "Shared Office Files" / "Human Resources Department" /
                                         "Affordable Care Act Information Returns" / "Tax Year 2025";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (longName + " 2025.db")).string();
    ASSERT_EQ(createDatabaseFacade.getpath(path, longName), 1);
    ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
    createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo(longName, path, 2025, false, "", longName, 0));
    CompanyALEInfo employer;
    employer.setName(longName);
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    const struct {
        const char* last;
        const char* first;
        const char* middle;
    } people[] = {
        {"Smith", "John", ""}, {"Abernathy-Whitfield", "Christopher", "Alexander"}, {"Doe", "Jane", "Q"}};
    for (const auto& person : people) {
        RecipientALEInfo employee;
        employee.setLName(person.last);
        employee.setName(person.first);
        employee.setMName(person.middle);
        employee.setCompany_FK(companyALEFacade.GetCompanyPK());
        ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
    }
    createDatabaseFacade.setrecentdatabase(DatabaseInfo(longName, path, 2025, false, "", longName, 0));
    createDatabaseFacade.dbclose();

    RunWindow([&](ModalRun& run) {
        EXPECT_EQ(window_.GetText(kDatabasePath), QString::fromStdString(path)); // ends with the file name
        EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  3 of 3");
        ASSERT_TRUE(ui::testing::Select(window_, kEmployeeList, 1));
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "open")));

        window_.SendCommand(cmd::kCloseDatabase);
        EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  0 of 0");
        EXPECT_EQ(window_.GetText(kDatabaseButton), "Open Database");
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "closed")));
        QMap<int, QRect> places;
        for (int id : kControls) {
            places[id] = window_.ControlRect(id);
        }
        run.Window().resize(run.Window().width() + 300, run.Window().height() + 200);
        QApplication::processEvents();
        for (int id : kControls) {
            EXPECT_EQ(window_.ControlRect(id), places[id]) << id;
        }
        run.Window().showMaximized();
        QApplication::processEvents();
        EXPECT_EQ(window_.ControlRect(kDatabaseButton), places[kDatabaseButton]);

        EXPECT_EQ(run.Caption(), kWindowCaption);
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowTest, TheCountLineOfALargeEmployerStaysOnOneLineBesideTheFilter)
{
    RunWindow([&](ModalRun& run) {
        for (const qint64 count : {qint64(20000), qint64(999999)}) {
            window_.SetText(kEmployeeCount, EmployeeCountText(count, count));
            QApplication::processEvents();
            const auto* line = qobject_cast<QLabel*>(window_.Control(kEmployeeCount));
            ASSERT_NE(line, nullptr);
            EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width())
                << line->text().toStdString();
            EXPECT_FALSE(
                window_.ControlRect(kEmployeeCount).intersects(window_.ControlRect(kEmployeeFilterButton)));
        }
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "count-line")));
        run.End(ui::IDCANCEL);
    });
}

} // namespace
} // namespace lw

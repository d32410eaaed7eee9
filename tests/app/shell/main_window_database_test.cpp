// Opening, creating and closing company databases from the main window, on
// real files in a temporary home: the automatic backup of every close, the
// New Employer chain with its duplicate warning, the first employer of each
// family, failures that are reported, and the New Employer dialog itself.
#include "app/common/dialog_png.h"
#include "app/common/file_copy.h"
#include "app/common/library_messages.h"
#include "app/employers/company_gen_frame.h"
#include "app/shell/main_window.h"
#include "app/shell/new_company_frame.h"
#include "app/state/menus.h"
#include "library/database/company_fixtures.h"
#include "library/database/company_schema.h"
#include "library/database/current_login.h"
#include "library/database/message_hook.h"
#include "library/interface/company_file_check.h"
#include "library/interface/database_holder.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/clock.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "shell_fixture.h"
#include "support/as_ordinary_user.h"
#include "support/bytes_elsewhere.h"
#include "support/full_disk.h"
#include "support/sql_exec.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;
namespace fs = std::filesystem;

constexpr int kYes = 1;
constexpr int kCancel = 2;

// 7 March 2026, noon, local time.
Clock::time_point SeventhOfMarch()
{
    std::tm day{};
    day.tm_year = 2026 - 1900;
    day.tm_mon = 2;
    day.tm_mday = 7;
    day.tm_hour = 12;
    day.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&day));
}

// Read by another process: an open and close here would drop the program's
// locks on the file it has open.
std::string FileBytes(const std::string& path)
{
    return test::BytesReadElsewhere(path);
}

class MainWindowDatabaseTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetNowForTests(SeventhOfMarch());
        newEmployerTestFile = 0;
        ASSERT_EQ(larchwellFacade.getappdb((folder_ / "app.db").string()), 1);
        fs::create_directories(Documents());
        ASSERT_TRUE(larchwellDir(std::string(), 2025).Init1());
    }

    void TearDown() override
    {
        EXPECT_TRUE(unexpected_.Problems().empty()) << unexpected_.Problems().front();
        SetNowForTests(std::nullopt);
        ShellTest::TearDown();
    }

    static std::string YearFolder() { return larchwellDir(std::string(), 2025).GetDir(); }
    static fs::path AutoBackups() { return larchwellDir(std::string(), 2025).GetAutoBackupsDir(); }

    static std::set<std::string> BackupFiles()
    {
        std::set<std::string> names;
        std::error_code error;
        for (const auto& file : fs::directory_iterator(AutoBackups(), error)) {
            names.insert(file.path().filename().string());
        }
        return names;
    }

    // A catalogued database in the year folder holding one Form 1094-B
    // employer (none for an empty name), left closed.
    static DatabaseInfo Catalogued(const std::string& name, const std::string& employer,
                                   bool testFile = false)
    {
        DatabaseInfo entry(name, YearFolder() + name + " 2025.db", 2025, false, "", employer,
                           testFile ? 1 : 0);
        EXPECT_EQ(createDatabaseFacade.getpath(entry.path, name), 1);
        createDatabaseFacade.InsertDatabaseInfo(entry);
        if (!employer.empty()) {
            EXPECT_EQ(createDatabaseFacade.getinfopath1(entry.path), 1);
            CompanyGENInfo company;
            company.setName(employer);
            companyGENFacade.AddCompanyInfo(company);
            createDatabaseFacade.dbclose();
        }
        return entry;
    }

    // The script of the New Employer menu command: the database name, then
    // the employer's name, form type and Test File box.
    static void NewEmployerSteps(ModalScript& script, const QString& database, const QString& employer,
                                 int formType = 0, bool testFile = false)
    {
        script.FillAndAccept({{1061, database}}, 1060);
        script.Then([=](ModalRun& run) {
            run.Type(new_company::kName, employer);
            if (formType != 0) {
                run.Select(new_company::kFormType, formType);
            }
            if (testFile) {
                run.Click(new_company::kTestFile);
            }
            EXPECT_TRUE(run.Click(new_company::kOk));
        });
    }

    static std::string OpenPath() { return createDatabaseFacade.getpathcom(); }

    // What the wait window shows: its caption, its lines and whether its
    // Cancel is live, joined by "|".
    static QString WaitWindowTexts(ui::ProgressWindow& window)
    {
        QStringList texts{window.Window()->windowTitle()};
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        texts << (window.CancelButton()->isEnabled() ? "Cancel live" : "Cancel greyed");
        return texts.join(QLatin1Char('|'));
    }

    static void ExpectNoProblems(const ModalScript& script)
    {
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // Ends any dialog that a test does not script, as a problem.
    ModalScript unexpected_;
    CLarchwell1095Dlg window_;
};

TEST_F(MainWindowDatabaseTest, EveryCloseBacksUpOncePerDayButBackupDatabase)
{
    DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    DatabaseInfo beta = Catalogued("Beta", "Beta Health");

    EXPECT_FALSE(window_.OpenCompanyDatabase(&acme)) << "opened, logged in and refreshed here";
    EXPECT_EQ(OpenPath(), acme.path);
    EXPECT_EQ(currentUserName, "Default");
    EXPECT_EQ(createDatabaseFacade.getrecentdatabase().path, acme.path);
    EXPECT_TRUE(BackupFiles().empty());

    EXPECT_TRUE(window_.OpenCompanyDatabase(&acme)) << "already open: nothing else happens";
    EXPECT_TRUE(BackupFiles().empty());

    DatabaseInfo gone = Catalogued("Gone", "");
    fs::remove(gone.path);
    EXPECT_FALSE(window_.OpenCompanyDatabase(&gone));
    EXPECT_EQ(OpenPath(), acme.path);

    window_.OpenCompanyDatabase(&beta);
    EXPECT_EQ(BackupFiles(), std::set<std::string>{"Acme 2025 Auto-Backup 03-07-26.db"});
    window_.OpenCompanyDatabase(&acme);
    RecipientGENInfo late;
    late.setLName("Late");
    late.setCompany_FK(0);
    recipientGENFacade.AddRecipientGENInfo(late);
    window_.OpenCompanyDatabase(&beta);
    EXPECT_EQ(BackupFiles(), (std::set<std::string>{"Acme 2025 Auto-Backup 03-07-26.db",
                                                    "Beta 2025 Auto-Backup 03-07-26.db"}));
    ASSERT_EQ(
        createDatabaseFacade.getinfopath1((AutoBackups() / "Acme 2025 Auto-Backup 03-07-26.db").string()), 1);
    EXPECT_EQ(recipientGENFacade.GetRecipientListCount(0), 1) << "the copy of the last close";

    createDatabaseFacade.dbclose();
    ASSERT_EQ(createDatabaseFacade.getinfopath1(beta.path), 1);
    EXPECT_TRUE(window_.OpenCompanyDatabase(&beta));
    fs::remove_all(AutoBackups());
    window_.CloseDatabase(false, false);
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
    EXPECT_TRUE(BackupFiles().empty()) << "Backup Database makes its own copy";
}

// Two databases without a stored name (one '' and one NULL), in two
// folders, share one automatic backup name. Each close replaces only its own
// database's copy of the day; the other's, and a copy made before copies
// recorded their database, stay as they are.
TEST_F(MainWindowDatabaseTest, AutomaticBackupsOfTwoDatabasesWithOneNameAreBothKept)
{
    const auto nameless = [](const fs::path& folder, const std::string& catalogueName,
                             const char* storedName) {
        fs::create_directories(folder);
        DatabaseInfo entry(catalogueName, (folder / "Acme 2025.db").string(), 2025, false, "", "", 0);
        EXPECT_EQ(createDatabaseFacade.getpath(entry.path, catalogueName), 1);
        test::ExecOnFile(entry.path, std::string("update database set name = ") + storedName + ";");
        createDatabaseFacade.InsertDatabaseInfo(entry);
        EXPECT_EQ(createDatabaseFacade.getinfopath1(entry.path), 1);
        CompanyGENInfo company;
        company.setName(catalogueName + " Payroll");
        companyGENFacade.AddCompanyInfo(company);
        createDatabaseFacade.dbclose();
        return entry;
    };
    DatabaseInfo first = nameless(YearFolder(), "Acme", "''");
    DatabaseInfo second = nameless(Documents() / "elsewhere", "Acme Two", "NULL");
    const fs::path name = AutoBackups() / "Acme 2025 Auto-Backup 03-07-26.db";
    const auto numbered = [&](int number) {
        return AutoBackups() / ("Acme 2025 Auto-Backup 03-07-26 (" + std::to_string(number) + ").db");
    };
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // An earlier edition's copy of the day, which says nothing of its database.
    fs::copy_file(first.path, name);
    const std::string unknown = bytes(name);

    window_.OpenCompanyDatabase(&first);
    window_.OpenCompanyDatabase(&second); // the first's copy
    window_.OpenCompanyDatabase(&first);  // the second's copy
    CompanyGENInfo late;
    late.setName("Late Payroll");
    companyGENFacade.AddCompanyInfo(late);
    window_.OpenCompanyDatabase(&second); // the first's copy again, in place of its own

    EXPECT_EQ(BackupFiles(), (std::set<std::string>{name.filename().string(), numbered(2).filename().string(),
                                                    numbered(3).filename().string()}));
    EXPECT_EQ(bytes(name), unknown);
    EXPECT_EQ(ReadBackupOrigin(numbered(2).string()), first.path);
    EXPECT_EQ(ReadBackupOrigin(numbered(3).string()), second.path);
    EXPECT_EQ(ReadCompanyFileIdentity(numbered(2).string()).companies,
              (std::vector<std::string>{"Acme Payroll", "Late Payroll"}))
        << "the first's copy of its last close";
    EXPECT_EQ(ReadCompanyFileIdentity(numbered(3).string()).companies,
              std::vector<std::string>{"Acme Two Payroll"});
}

// The day's automatic backup that the user added to the list and worked in
// is a database of its own: the next close of its source makes its copy
// under a free name and leaves the catalogued one as the user left it.
TEST_F(MainWindowDatabaseTest, AnAutomaticBackupNeverReplacesACataloguedCopyOfItself)
{
    DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    DatabaseInfo beta = Catalogued("Beta", "Beta Health");
    window_.OpenCompanyDatabase(&acme);
    window_.OpenCompanyDatabase(&beta);
    const fs::path copy = AutoBackups() / "Acme 2025 Auto-Backup 03-07-26.db";
    ASSERT_EQ(BackupFiles(), std::set<std::string>{copy.filename().string()});
    DatabaseInfo added("Acme", copy.string(), 2025, false, "", "Acme Payroll", 0);
    ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(added), 1);
    test::ExecOnFile(copy.string(), "delete from companies_B;");

    window_.OpenCompanyDatabase(&acme);
    window_.OpenCompanyDatabase(&beta);

    const fs::path second = AutoBackups() / "Acme 2025 Auto-Backup 03-07-26 (2).db";
    EXPECT_EQ(BackupFiles(), (std::set<std::string>{copy.filename().string(), second.filename().string(),
                                                    "Beta 2025 Auto-Backup 03-07-26.db"}));
    EXPECT_TRUE(ReadCompanyFileIdentity(copy.string()).companies.empty());
    EXPECT_EQ(ReadCompanyFileIdentity(second.string()).companies, std::vector<std::string>{"Acme Payroll"});
}

TEST_F(MainWindowDatabaseTest, ExitEscapeAndTheCloseBoxBackUp)
{
    DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    createDatabaseFacade.setrecentdatabase(acme);
    const std::map<std::string, std::function<void(ModalRun&)>> ways = {
        {"Ctrl+Q", [](ModalRun& run) { run.PressKey(Qt::CTRL | Qt::Key_Q); }},
        {"close box", [](ModalRun& run) { run.Window().close(); }},
        {"Escape", [](ModalRun& run) { run.PressKey(QKeyCombination(Qt::Key_Escape)); }},
    };
    for (const auto& [way, leave] : ways) {
        fs::remove_all(AutoBackups());
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(OpenPath(), acme.path) << "the recent database opens at start";
            EXPECT_EQ(window_.GetCount(kEmployerList), 1);
            leave(run);
        });
        window_.DoModal();
        ExpectNoProblems(script);
        EXPECT_EQ(BackupFiles(), std::set<std::string>{"Acme 2025 Auto-Backup 03-07-26.db"}) << way;
        EXPECT_EQ(createDatabaseFacade.isreadycom(), 0) << way;
    }
}

TEST_F(MainWindowDatabaseTest, DuplicateWarning)
{
    Catalogued("Other", "Acme");
    Catalogued("Trial", "Zed Trial", true);
    struct Case {
        const char* database;
        const char* employer;
        bool testFile;
        bool warned;
        int answer; // to the warning
        bool created;
    };
    const Case cases[] = {
        {"Yes", "Acme", false, true, kYes, true},       {"Cancelled", "Acme", false, true, kCancel, false},
        {"Case", "ACME", false, false, 0, true},        {"Ticked", "Acme", true, false, 0, true},
        {"Tested", "Zed Trial", false, false, 0, true},
    };
    for (const Case& c : cases) {
        window_.CloseDatabase(false, false);
        ModalScript script;
        NewEmployerSteps(script, c.database, c.employer, 0, c.testFile);
        if (c.warned) {
            script.Answer(c.answer);
        }
        window_.OnMenuNewEmployer();
        ExpectNoProblems(script);
        const bool warned =
            std::count(script.Captions().begin(), script.Captions().end(), "Larchwell 1095 for 2025") > 0;
        EXPECT_EQ(warned, c.warned) << c.database;
        EXPECT_EQ(OpenPath(), YearFolder() + c.database + " 2025.db") << c.database;
        EXPECT_EQ(currentUserName, "Default") << c.database;
        EXPECT_EQ(companyGENFacade.GetCompanyListCount(), c.created ? 1 : 0) << c.database;
        EXPECT_EQ(newCompanyFlag, c.created ? 0 : 1) << "the dialog comes back at the next refresh";
        newCompanyFlag = 0;
    }
}

TEST_F(MainWindowDatabaseTest, FirstEmployerOfEachFamilyAndTestFileMark)
{
    ModalScript script;
    NewEmployerSteps(script, "General", "  Acme Health  ");
    window_.OnMenuNewEmployer();
    const CompanyGENInfo general = companyGENFacade.CompanytoViewInfo(0);
    EXPECT_EQ(general.getName(), "Acme Health") << "stored trimmed";
    EXPECT_EQ(general.getTaxID1(), "");
    EXPECT_EQ(general.getCountry(), "US");
    EXPECT_EQ(general.getIssuerCountry(), "US");
    const std::string generalPath = OpenPath();
    EXPECT_EQ(createDatabaseFacade.getrecentdatabase().path, generalPath);

    // A second new database while the first is open: the new one ends open and recent.
    NewEmployerSteps(script, "Ale", "Acme Manufacturing", 1, true);
    window_.OnMenuNewEmployer();
    ExpectNoProblems(script);
    const std::string alePath = YearFolder() + "Ale 2025.db";
    EXPECT_EQ(OpenPath(), alePath);
    EXPECT_EQ(createDatabaseFacade.getrecentdatabase().path, alePath);
    const CompanyALEInfo ale = companyALEFacade.GetCompanyInfoToView(0);
    EXPECT_EQ(ale.getName(), "Acme Manufacturing");
    EXPECT_EQ(ale.getEIN(), "");
    EXPECT_EQ(ale.getCountry(), "US");
    EXPECT_EQ(testFileDatabase, 1);
    DatabaseInfo entry;
    std::string name = "Ale";
    createDatabaseFacade.SelectdatabaseList_testfile_enb(entry, name);
    EXPECT_EQ(entry.testFile, 1);
    EXPECT_EQ(entry.companyName, "Acme Manufacturing");
    EXPECT_EQ(newCompanyFlag, 0);
    EXPECT_TRUE(fs::exists(AutoBackups() / "General 2025 Auto-Backup 03-07-26.db"));
}

// The employer's name cannot be changed once stored: a letter the IRS file
// cannot hold, typed key by key, is named by its code while the name can
// still be corrected, and nothing is stored until it is; so are a "?" where
// an export lost a letter and a name of only a dash.
TEST_F(MainWindowDatabaseTest, NewEmployerNamesWhatTheFilingCannotHoldBeforeStoringTheName)
{
    struct Typed {
        QString name;
        QString note; // what the note says of it
    };
    const Typed typed[] = {
        // The note names the character and where it stands in the name.
        {QStringLiteral("Juniper W\u043Erks"),
         QStringLiteral(
             "\u201C<U+043E>\u201D (character 10 of 13, \u201CJuniper W[<U+043E>]rks\u201D) cannot be "
             "written")},
        {QStringLiteral("Nguy?n Farms"), QStringLiteral("\u201C?\u201D (character 5 of 12")},
        {QStringLiteral("\u2013"), QStringLiteral("holds no letter")},
        {QStringLiteral("Cedar--Pine"), QStringLiteral("holds two dashes in a row")},
    };
    for (const int family : {0, 1}) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.name.toStdString() + (family == 1 ? " (1094-C)" : " (1094-B)"));
            window_.CloseDatabase(false, false);
            const QString database = QStringLiteral("Juniper%1%2").arg(family).arg(&t - typed);
            // Each corrected name its own: the same name twice would be warned about.
            const QString corrected =
                QStringLiteral("Juniper Works ") + database.back() + database.right(2).front();
            ModalScript script;
            script.FillAndAccept({{1061, database}}, 1060);
            script.Then([&](ModalRun& run) {
                auto& frame = dynamic_cast<NewCompanyFrame&>(*run.Target());
                run.Select(new_company::kFormType, family);
                run.Type(new_company::kName, t.name);
                EXPECT_EQ(frame.GetText(new_company::kName), t.name);
                const QString note = frame.GetText(new_company::kWarning);
                EXPECT_TRUE(note.contains(t.note)) << note.toStdString();
                EXPECT_TRUE(frame.IsVisible(new_company::kWarning));
                EXPECT_FALSE(run.Click(new_company::kOk)) << "OK waits for a name that can be filed";
                run.PressKey(QKeyCombination(Qt::Key_Return));
                EXPECT_TRUE(run.Window().isVisible()) << "Enter stores nothing either";
                EXPECT_EQ(frame.GetText(new_company::kWarning), note);
                // Corrected, the name is taken and the warning is back.
                run.Type(new_company::kName, corrected, true);
                EXPECT_EQ(frame.GetText(new_company::kWarning), new_company::kWarningText);
                EXPECT_TRUE(run.Click(new_company::kOk));
            });
            window_.OnMenuNewEmployer();
            ExpectNoProblems(script);
            EXPECT_EQ(companyGENFacade.GetCompanyListCount(), family == 0 ? 1 : 0);
            EXPECT_EQ(companyALEFacade.GetCompanyListCount(), family == 1 ? 1 : 0);
            const std::string stored = family == 0 ? companyGENFacade.CompanytoViewInfo(0).getName()
                                                   : companyALEFacade.GetCompanyInfoToView(0).getName();
            EXPECT_EQ(stored, corrected.toStdString());
        }
    }
}

// The catalogue names a database's company by its employer's name, which
// Start New Year goes by: a name the filing cannot take, corrected in the
// employer editor, is corrected in the catalogue's entry as well, and only
// in the open database's.
TEST_F(MainWindowDatabaseTest, ACorrectedEmployersNameIsTheCataloguesName)
{
    DatabaseInfo cedar = Catalogued("Cedar", "Cedar--Pine");
    DatabaseInfo other = Catalogued("Other", "Cedar--Pine");
    EXPECT_FALSE(window_.OpenCompanyDatabase(&cedar));
    currentCompanyPK = companyGENFacade.CompanytoViewInfo(0).getPK();
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Target()->IsEnabled(kGenName));
        run.Type(kGenName, QStringLiteral("Cedar-Pine"), true);
        run.Click(kGenUpdateEmployer);
    });
    script.Answer(lw::kContinueAnyway); // the filer's other fields are empty
    CompanyGENFrame frame;
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getName(), "Cedar-Pine");
    std::map<std::string, std::string> companies;
    for (const DatabaseInfo& entry : createDatabaseFacade.SelectdatabaseList({})) {
        companies[entry.name] = entry.companyName;
    }
    EXPECT_EQ(companies["Cedar"], "Cedar-Pine");
    EXPECT_EQ(companies["Other"], "Cedar--Pine");
}

TEST_F(MainWindowDatabaseTest, CancelledDialogsAndFailuresAreReported)
{
    // Create Database cancelled: nothing happens.
    ModalScript script;
    script.Dismiss();
    window_.OnMenuNewEmployer();
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
    EXPECT_EQ(newCompanyFlag, 0);

    // New Employer cancelled: the new database stays open without an employer.
    script.FillAndAccept({{1061, "Empty"}}, 1060);
    script.Answer(new_company::kCancel);
    window_.OnMenuNewEmployer();
    EXPECT_EQ(OpenPath(), YearFolder() + "Empty 2025.db");
    EXPECT_EQ(companyGENFacade.GetCompanyListCount() + companyALEFacade.GetCompanyListCount(), 0);
    EXPECT_EQ(newCompanyFlag, 0);

    // A catalogued file that is not a database.
    DatabaseInfo broken("Broken", (folder_ / "Broken 2025.db").string(), 2025, false, "", "", 0);
    std::ofstream(broken.path) << "this is not a database file, whatever its name says";
    createDatabaseFacade.InsertDatabaseInfo(broken);
    window_.CloseDatabase(false, false);
    newCompanyFlag = 1;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), kWindowCaption);
        run.End(ui::IDOK);
    });
    EXPECT_FALSE(window_.OpenCompanyDatabase(&broken));
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0) << "the previous database is not reopened";
    EXPECT_EQ(newCompanyFlag, 0);
    EXPECT_EQ(errorText, QStringLiteral("Unable to open the following 1095 Company Database:\n\n\tBroken"));

    // The backup folder cannot be made: the failed copy is reported.
    DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    window_.OpenCompanyDatabase(&acme);
    fs::remove_all(AutoBackups());
    std::ofstream(AutoBackups().parent_path()) << "a file in the folder's place";
    script.Answer(ui::IDOK);
    window_.CloseDatabase(true, true);
    ExpectNoProblems(script);
    EXPECT_TRUE(errorText.contains("Acme 2025 Auto-Backup 03-07-26.db")) << errorText.toStdString();
}

// Opening a company file shows the program's wait window once the open has
// run half a second (at once here), with Cancel greyed: an update of a file
// of an earlier version runs in one transaction and cannot stop half done,
// and the window says when the file is being updated. The file opens as
// before, updated; a file the update refuses is said, and left as it was,
// with the window out of the way.
TEST_F(MainWindowDatabaseTest, OpeningShowsTheWaitWindowWithCancelGreyed)
{
    struct Case {
        const char* name;
        int version;
        const char* shape; // SQL run on the file after it is written
        const char* line;
        QStringList shown = {};
        QStringList said = {};
    };
    const char* const updating = "Updating the database to this version of Larchwell 1095";
    std::vector<Case> cases{
        {"Current", schema::kCurrentVersion, "", "Opening the database"},
        {"Earlier", 1, "", updating},
        {"Reshaped", 1, "alter table companies_B add column Extra TEXT;", updating},
    };
    // The library's refusal comes as the program shows it, in the error dialog.
    const MessageHook outer = SetMessageHook({});
    InstallLibraryMessageHook();
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    const auto waitWindowShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return window->isVisible() && window->windowTitle() == "Opening the Database";
        });
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DatabaseInfo entry(c.name, YearFolder() + c.name + " 2025.db", 2025, false, "", "Acme Payroll",
                                 0);
        lwtest::WriteCompanyFixture(entry.path, c.version);
        // One employer and no login but the built-in ones, so the open asks nothing.
        test::ExecOnFile(entry.path,
                         std::string("insert into companies_B (pk, name) values (0, 'Acme Payroll'); "
                                     "delete from logins where pk = 0; ") +
                             c.shape);
        createDatabaseFacade.InsertDatabaseInfo(entry);
        const std::string before = FileBytes(entry.path);
        window_.CloseDatabase(false, false);
        ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
            if (c.shown.isEmpty()) {
                EXPECT_TRUE(window.Window()->grab().save(
                    test::PngPath("main-window", QStringLiteral("opening-") + c.name)));
            }
            c.shown << WaitWindowTexts(window);
            window.CancelButton()->click();
        });
        ModalScript script;
        if (*c.shape != '\0') {
            for (int box = 0; box < 2; ++box) {
                script.Then([&](ModalRun& run) {
                    c.said << run.Caption();
                    EXPECT_FALSE(waitWindowShown());
                    run.End(ui::IDOK);
                });
            }
        }
        window_.OpenCompanyDatabase(&entry);
        ui::ProgressWindow::SetObserver(nullptr);
        ExpectNoProblems(script);
        EXPECT_FALSE(waitWindowShown());
        ASSERT_FALSE(c.shown.isEmpty());
        EXPECT_EQ(c.shown.front().toStdString(),
                  "Opening the Database|" + std::string(c.line) + "|Cancel greyed");
        EXPECT_EQ(c.shown.filter("Cancel live"), QStringList());
        if (*c.shape == '\0') {
            EXPECT_EQ(OpenPath(), entry.path);
            EXPECT_EQ(StatedCompanyFileVersion(entry.path), schema::kCurrentVersion);
            EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getName(), "Acme Payroll");
        } else {
            EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
            EXPECT_EQ(c.said, (QStringList{"Database Error", kWindowCaption}));
            EXPECT_TRUE(FileBytes(entry.path) == before) << "the refused file changed";
        }
    }
    ui::ProgressWindow::SetShowDelay(showDelay);
    SetMessageHook(outer);
}

// The close's automatic backup shows the program's wait window once it has
// run half a second (at once here), under the program's caption, with Cancel
// greyed: the day's backup is made whole, and holds what the file held. The
// window covers the marks written around the copy, whose commits wait for
// the disk: it is up before the first of them.
TEST_F(MainWindowDatabaseTest, TheClosesAutomaticBackupShowsTheWaitWindowWithCancelGreyed)
{
    const DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    window_.OpenCompanyDatabase(&acme);
    ASSERT_EQ(OpenPath(), acme.path);
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    QStringList shown;
    std::string inUseAtFirstSight;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
        if (shown.isEmpty()) {
            inUseAtFirstSight = lw::test::ValueOnFile(acme.path, "select in_use from database;");
        }
        shown << WaitWindowTexts(window);
        window.CancelButton()->click();
    });
    window_.CloseDatabase(true, true);
    ui::ProgressWindow::SetObserver(nullptr);
    ui::ProgressWindow::SetShowDelay(showDelay);
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front().toStdString(),
              std::string(kWindowCaption) + "|Copying the database to its automatic backup|Cancel greyed");
    EXPECT_EQ(shown.filter("Cancel live"), QStringList());
    EXPECT_EQ(inUseAtFirstSight, "1") << "a mark was written before the window showed";
    const fs::path backup = AutoBackups() / "Acme 2025 Auto-Backup 03-07-26.db";
    ASSERT_EQ(BackupFiles(), std::set<std::string>{backup.filename().string()});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(backup.string()), 1);
    EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getName(), "Acme Payroll");
    createDatabaseFacade.dbclose();
}

// An automatic backup that is not made says why: the database's file renamed
// away by another program (and where the Database List has it now, when it
// does), every name of the day taken by other files, a folder that takes no
// new file or a plain file in the folder's place. Where the folder is the
// cause it is named, and every reason but the file gone ends by saying that
// Backup Database makes a copy by hand.
TEST_F(MainWindowDatabaseTest, AnAutomaticBackupNotMadeSaysWhy)
{
    DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    const QString folder = QString::fromStdString(AutoBackups().string());
    const QString byHand =
        "\n\n'Backup Database' in the 'Tools' menu makes a copy by hand, into a folder you "
        "choose, once the database is open again.";
    // The box is kept as a picture, but by the ordinary user, who may not write the pictures' folder.
    int shown = 0;
    bool picture = true;
    const auto closeSays = [&](const QString& reason, const std::function<void()>& whileOpen = {}) {
        window_.OpenCompanyDatabase(&acme);
        if (whileOpen) {
            whileOpen();
        }
        ModalScript script;
        QString said;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kWindowCaption);
            said = errorText;
            if (picture) {
                EXPECT_TRUE(run.SavePng(
                    test::PngPath("main-window", "auto-backup-not-made-" + QString::number(++shown))));
            }
            run.End(ui::IDOK);
        });
        window_.CloseDatabase(true, true);
        ExpectNoProblems(script);
        EXPECT_TRUE(said.startsWith("Unable to make the automatic backup of the company database:"))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(reason)) << said.toStdString();
    };

    const std::string renamed = acme.path + " renamed";
    const QString gone =
        "Another program renamed, moved or removed the database's file after it was opened here: nothing "
        "is at its path any more to be copied. ";
    closeSays(gone + "The backup is made when the database is closed after it is opened again under its new "
                     "name or from its new folder.",
              [&] { fs::rename(acme.path, renamed); });
    EXPECT_TRUE(BackupFiles().empty());
    fs::rename(renamed, acme.path);
    // Renamed by another computer's Database Manager, which lists it anew.
    const DatabaseInfo listed("Acme Renamed", YearFolder() + "Acme Renamed 2025.db", 2025, false, "",
                              "Acme Payroll", 0);
    closeSays(gone + "The Database List has the file now as \"Acme Renamed\":\n\n\t" +
                  QString::fromStdString(listed.path) +
                  "\n\n'Open Database' in the 'File' menu opens it under that name, and the backup is made "
                  "when it is closed.",
              [&] {
                  fs::rename(acme.path, listed.path);
                  ASSERT_EQ(createDatabaseFacade.Deletedatabaseinfo(acme), 1);
                  ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(listed), 1);
              });
    fs::rename(listed.path, acme.path);
    ASSERT_EQ(createDatabaseFacade.Deletedatabaseinfo(listed), 1);
    ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(acme), 1);

    fs::create_directories(AutoBackups());
    std::ofstream(AutoBackups() / "Acme 2025 Auto-Backup 03-07-26.db") << "another file";
    for (int number = 2; number <= kLastCopyNumber; ++number) {
        std::ofstream(AutoBackups() / ("Acme 2025 Auto-Backup 03-07-26 (" + std::to_string(number) + ").db"))
            << "another file";
    }
    closeSays("Every name for the day's automatic backup is taken in the folder of the automatic backups, or "
              "the folder cannot be looked into:\n\n\t" +
              folder + byHand);

    // A plain file where the folder should be.
    fs::remove_all(AutoBackups());
    std::ofstream(AutoBackups().parent_path()) << "a file in the folder's place";
    closeSays("The folder of the automatic backups does not take the copy: " +
              QString::fromStdString(std::error_code(ENOTDIR, std::generic_category()).message()) +
              ".\n\n\t" + folder + byHand);
    fs::remove(AutoBackups().parent_path());

    fs::create_directories(AutoBackups());
    test::AsOrdinaryUser::OpenToAll(folder_.path());
    fs::permissions(AutoBackups(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    {
        test::AsOrdinaryUser user;
        if (!user.ready()) {
            GTEST_SKIP() << "cannot open files as another user";
        }
        picture = false;
        closeSays("The folder of the automatic backups does not take the copy: " +
                  QString::fromStdString(std::error_code(EACCES, std::generic_category()).message()) +
                  ".\n\n\t" + folder + byHand);
    }
    EXPECT_TRUE(BackupFiles().empty());
}

// A disk that fills up (ENOSPC from the write) under the automatic backups
// is said as a full disk, with the system's reason, during the copy and with
// room for the copy but not for its mark, from a company file in either
// journal mode; no backup file is left, and the company file is whole.
TEST_F(MainWindowDatabaseTest, AnAutomaticBackupOnAFullDiskSaysSo)
{
    if (!test::RunsWithFullDiskShim()) {
        return;
    }
    const DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    test::ExecOnFile(acme.path,
                     "create table filler (bytes BLOB); with recursive n(i) as (select 1 union all "
                     "select i + 1 from n where i < 200) insert into filler select randomblob(800) "
                     "from n;");
    const std::uintmax_t size = fs::file_size(acme.path);
    fs::create_directories(AutoBackups());
    for (const test::CopyOnFullDisk& c : test::CopyAndMarkOnFullDisk(size)) {
        SCOPED_TRACE(c.name);
        test::ExecOnFile(acme.path,
                         c.writeAheadLog ? "pragma journal_mode = wal;" : "pragma journal_mode = delete;");
        window_.OpenCompanyDatabase(&acme);
        ASSERT_EQ(OpenPath(), acme.path);
        ModalScript script;
        QString said;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kWindowCaption);
            said = errorText;
            run.End(ui::IDOK);
        });
        {
            const test::FullDisk full(AutoBackups().string(), c.room);
            window_.CloseDatabase(true, true);
        }
        ExpectNoProblems(script);
        EXPECT_TRUE(said.startsWith("Unable to make the automatic backup of the company database:"))
            << said.toStdString();
        EXPECT_TRUE(said.contains("\n\nThe disk has no room left for the backup (" +
                                  QString::fromStdString(std::strerror(ENOSPC)) + ").\n\n"))
            << said.toStdString();
        EXPECT_TRUE(BackupFiles().empty());
        EXPECT_TRUE(FileAlonePassesIntegrityCheck(acme.path));
    }
}

// A database the program cannot write is said when it opens, naming the file,
// not at the first save that fails; it opens all the same, to be read.
TEST_F(MainWindowDatabaseTest, AReadOnlyDatabaseIsSaidWhenItOpens)
{
    const DatabaseInfo acme = Catalogued("Acme", "Acme Payroll");
    test::AsOrdinaryUser::OpenToAll(folder_.path());
    fs::permissions(acme.path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ModalScript script;
    QString said;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), kWindowCaption);
        said = errorText;
        run.End(ui::IDOK);
    });
    {
        test::AsOrdinaryUser user;
        if (!user.ready()) {
            GTEST_SKIP() << "cannot open files as another user";
        }
        window_.OpenCompanyDatabase(&acme);
    }
    ExpectNoProblems(script);
    EXPECT_EQ(said,
              "Changes to the following 1095 Company Database cannot be saved:\n\n\tAcme\n\nThe following "
              "file is read-only:\n\n\t" +
                  QString::fromStdString(acme.path) +
                  "\n\nTo resolve this issue, please have a system administrator provide you with Read & "
                  "Write access for this file.");
    EXPECT_EQ(OpenPath(), acme.path);
}

TEST_F(MainWindowDatabaseTest, ANewEmployerIsShownInItsFamilySelected)
{
    const auto shown = [&](int family, const QString& name) {
        EXPECT_EQ(window_.GetCurSel(kFormType), family) << name.toStdString();
        EXPECT_EQ(window_.GetCount(kEmployerList), 1) << name.toStdString();
        EXPECT_EQ(window_.GetItemText(kEmployerList, 0), name);
        EXPECT_EQ(window_.GetCurSel(kEmployerList), 0) << name.toStdString();
        EXPECT_TRUE(window_.IsEnabled(kNewEmployee));
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kImportEmployee));
        EXPECT_FALSE(window_.IsEnabled(kNewEmployer)) << "the database has its employer";
    };
    ModalScript script;
    script.Then([&](ModalRun& run) {
        window_.SendCommand(cmd::kNewEmployer);
        shown(kAleFamily, "Acme Manufacturing");
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "after-new-employer")));
        window_.SendCommand(cmd::kNewEmployer); // while the other database is open
        shown(kGeneralFamily, "Acme Health");
        run.End(ui::IDCANCEL);
    });
    NewEmployerSteps(script, "Ale", "Acme Manufacturing", kAleFamily);
    NewEmployerSteps(script, "General", "Acme Health", kGeneralFamily);
    window_.DoModal();
    ExpectNoProblems(script);
}

// A database without an employer: its catalogue entry, left closed and recent.
DatabaseInfo RecentWithoutEmployer(const std::string& name)
{
    DatabaseInfo entry(name, larchwellDir(std::string(), 2025).GetDir() + name + " 2025.db", 2025, false, "",
                       "", 0);
    EXPECT_EQ(createDatabaseFacade.getpath(entry.path, name), 1);
    createDatabaseFacade.InsertDatabaseInfo(entry);
    createDatabaseFacade.setrecentdatabase(entry);
    createDatabaseFacade.dbclose();
    return entry;
}

std::string CataloguedCompany(const std::string& name)
{
    DatabaseInfo entry;
    std::string key = name;
    createDatabaseFacade.SelectdatabaseList_testfile_enb(entry, key);
    return entry.companyName;
}

TEST_F(MainWindowDatabaseTest, ADatabaseWithoutEmployerAsksForOneWhenOpenedAndThroughItsButton)
{
    RecentWithoutEmployer("Empty");
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "New Employer") << "offered as the database opens";
        run.Click(new_company::kCancel);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(window_.GetCount(kEmployerList), 0);
        EXPECT_TRUE(window_.IsEnabled(kNewEmployer));
        EXPECT_TRUE(run.Click(kNewEmployer));
        EXPECT_EQ(window_.GetCurSel(kFormType), kAleFamily);
        EXPECT_EQ(window_.GetItemText(kEmployerList, 0), "Acme");
        EXPECT_EQ(window_.GetCurSel(kEmployerList), 0);
        EXPECT_FALSE(window_.IsEnabled(kNewEmployer));
        EXPECT_EQ(window_.GetDefaultButton(), kDatabaseButton);
        run.End(ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        run.Type(new_company::kName, "Acme");
        run.Select(new_company::kFormType, kAleFamily);
        EXPECT_TRUE(run.Click(new_company::kOk));
    });
    window_.DoModal();
    ExpectNoProblems(script);
    EXPECT_EQ(CataloguedCompany("Empty"), "Acme");
    EXPECT_EQ(newCompanyFlag, 0);
}

TEST_F(MainWindowDatabaseTest, ARefusedFirstEmployerIsSaidAndNotCatalogued)
{
    const DatabaseInfo entry = RecentWithoutEmployer("Refusing");
    ModalScript script;
    script.Then([](ModalRun& run) {
        // The database is open while its first employer is asked for.
        test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                               "create temp trigger refuse before insert on companies_C_1 "
                               "begin select raise(abort, 'refused'); end;");
        run.Type(new_company::kName, "Acme");
        run.Select(new_company::kFormType, kAleFamily);
        EXPECT_TRUE(run.Click(new_company::kOk));
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kErrorText),
                  "Unable to create the employer in the following 1095 Company Database:\n\n\tRefusing");
        run.Click(ui::IDOK);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(OpenPath(), entry.path);
        EXPECT_TRUE(window_.IsEnabled(kNewEmployer)) << "the employer can be given again";
        run.End(ui::IDCANCEL);
    });
    window_.DoModal();
    ExpectNoProblems(script);
    EXPECT_EQ(CataloguedCompany("Refusing"), "");
    EXPECT_EQ(newCompanyFlag, 0);
}

TEST_F(MainWindowDatabaseTest, StartShowsTheRecentDatabasesEmployerWithItsEmployees)
{
    for (int family : {kGeneralFamily, kAleFamily}) {
        const std::string name = family == kAleFamily ? "Ale" : "General";
        DatabaseInfo entry = Catalogued(name, "");
        ASSERT_EQ(createDatabaseFacade.getinfopath1(entry.path), 1);
        for (const char* last : {"Baker", "Adams"}) {
            if (family == kAleFamily) {
                if (companyALEFacade.GetCompanyListCount() == 0) {
                    CompanyALEInfo employer;
                    employer.setName("Acme Manufacturing");
                    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
                }
                RecipientALEInfo employee;
                employee.setLName(last);
                employee.setCompany_FK(companyALEFacade.GetCompanyPK());
                ASSERT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
            } else {
                if (companyGENFacade.GetCompanyListCount() == 0) {
                    CompanyGENInfo filer;
                    filer.setName("Acme Health");
                    companyGENFacade.AddCompanyInfo(filer);
                }
                RecipientGENInfo recipient;
                recipient.setLName(last);
                recipient.setCompany_FK(companyGENFacade.GetCompanyPK());
                ASSERT_EQ(recipientGENFacade.AddRecipientGENInfo(recipient), 1);
            }
        }
        createDatabaseFacade.setrecentdatabase(entry);
        createDatabaseFacade.dbclose();
        currentCompanyPK = 5; // a key of no listed employer

        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(window_.GetCurSel(kFormType), family) << name;
            EXPECT_EQ(window_.GetCurSel(kEmployerList), 0) << name;
            EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  2 of 2") << name;
            EXPECT_EQ(window_.GetItemText(kEmployeeList, 0), "Adams") << name;
            EXPECT_TRUE(window_.IsEnabled(kUpdateEmployer)) << name;
            run.End(ui::IDCANCEL);
        });
        window_.DoModal();
        ExpectNoProblems(script);
    }
}

TEST_F(MainWindowDatabaseTest, BackupOfADatabaseNamedWithAPathStaysInItsFolder)
{
    const std::string path = YearFolder() + "Odd 2025.db";
    ASSERT_EQ(createDatabaseFacade.getpath(path, "../x"), 1);
    DatabaseInfo odd("../x", path, 2025, false, "", "", 0);
    ASSERT_EQ(createDatabaseFacade.getinfopath(odd), 1);
    window_.CloseDatabase(true, true);
    const std::set<std::string> files = BackupFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->find('/'), std::string::npos);
    EXPECT_TRUE(files.begin()->ends_with(" 2025 Auto-Backup 03-07-26.db")) << *files.begin();
}

// Databases that the employer import made before it named them store no
// name; each backs up under its file's name, so that closing one on the day
// never replaces the other's backup.
TEST_F(MainWindowDatabaseTest, DatabasesWithoutAStoredNameBackUpUnderTheirFileNames)
{
    std::vector<DatabaseInfo> imported;
    for (const char* name : {"Acme_ Inc_", "Birch"}) {
        imported.push_back(Catalogued(name, name));
        ASSERT_EQ(createDatabaseFacade.getpath(imported.back().path, ""), 1);
    }
    for (DatabaseInfo& entry : imported) {
        window_.OpenCompanyDatabase(&entry);
        EXPECT_EQ(OpenPath(), entry.path);
    }
    window_.CloseDatabase(true, true);
    EXPECT_EQ(BackupFiles(), (std::set<std::string>{"Acme_ Inc_ 2025 Auto-Backup 03-07-26.db",
                                                    "Birch 2025 Auto-Backup 03-07-26.db"}));
}

TEST_F(MainWindowDatabaseTest, NewEmployerDialog)
{
    newEmployerTestFile = 7;
    NewCompanyFrame frame;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "New Employer");
        EXPECT_FALSE(frame.IsEnabled(new_company::kOk));
        EXPECT_EQ(frame.GetFocusId(), new_company::kName) << "the name takes the first keystrokes";
        run.PressKey(QKeyCombination(Qt::Key_Return));
        EXPECT_TRUE(run.Window().isVisible()) << "Enter without a name does nothing";
        run.PressKey(QKeyCombination(Qt::ShiftModifier, Qt::Key_A));
        run.PressKey(QKeyCombination(Qt::Key_C));
        EXPECT_EQ(frame.GetText(new_company::kName), "Ac");
        run.Type(new_company::kName, "   ", true);
        EXPECT_FALSE(frame.IsEnabled(new_company::kOk)) << "blanks are no name";
        run.PressKey(QKeyCombination(Qt::Key_Return));
        EXPECT_TRUE(run.Window().isVisible());
        // The name takes the filing's 75 characters whole; a 76th is kept,
        // said at once, and keeps OK grey with the reason in the warning's place.
        const QString longest =
            QStringLiteral("Northern Plains Mutual Health Insurance Company of the Dakotas "
                           "and Nebraska");
        ASSERT_EQ(longest.size(), 75);
        run.Type(new_company::kName, longest, true);
        EXPECT_EQ(frame.GetText(new_company::kName), longest);
        EXPECT_TRUE(frame.IsEnabled(new_company::kOk));
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "new-employer-75")));
        run.Type(new_company::kName, QStringLiteral("X"));
        EXPECT_EQ(frame.GetText(new_company::kName), longest + QStringLiteral("X"));
        EXPECT_EQ(QToolTip::text(), "This box takes at most 75 characters as filed; it holds 76.");
        EXPECT_FALSE(frame.IsEnabled(new_company::kOk));
        EXPECT_TRUE(frame.GetText(new_company::kWarning).contains(QStringLiteral("it takes at most 75")))
            << frame.GetText(new_company::kWarning).toStdString();
        run.Type(new_company::kName, QString(31, 'N'), true);
        EXPECT_EQ(frame.GetText(new_company::kName), QString(31, 'N'));
        EXPECT_TRUE(frame.IsEnabled(new_company::kOk));
        EXPECT_EQ(frame.GetText(new_company::kWarning), new_company::kWarningText);
        EXPECT_EQ(frame.GetText(new_company::kTestFileHint), new_company::kTestFileHintText);
        run.Click(new_company::kTestFile);
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "new-employer")));
        run.Click(new_company::kCancel);
    });
    frame.DoModal();
    EXPECT_EQ(frame.confirmed, 0);
    EXPECT_EQ(newEmployerTestFile, 7) << "only a confirmation writes the mark";

    for (int formType : {0, 1}) {
        script.Then([&](ModalRun& run) {
            run.Type(new_company::kName, " Acme ");
            if (formType == 1) {
                run.Select(new_company::kFormType, 1);
            }
            run.PressKey(QKeyCombination(Qt::Key_Return));
        });
        frame.DoModal();
        EXPECT_EQ(frame.confirmed, 1);
        EXPECT_EQ(frame.formTypeIndex, formType);
        EXPECT_EQ(frame.employerName, " Acme ") << "handed back as typed";
        EXPECT_EQ(newEmployerTestFile, 0);
    }
    ExpectNoProblems(script);
}

} // namespace
} // namespace lw

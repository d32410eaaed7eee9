// Start New Year on a real prior-year database: which companies are started,
// what each new database receives, the questions on the way, existing
// databases of the year, failures, and that the prior-year file is never
// written.
#include "app/common/file_copy.h"
#include "app/import/new_database_name.h"
#include "app/import/new_year_fixture.h"
#include "app/import/start_new_year.h"
#include "app/state/open_elsewhere.h"
#include "library/database/long_work.h"
#include "library/database/lw_database.h"
#include "platform/ui/progress_window.h"
#include "support/full_disk.h"
#include "support/hostile_company_files.h"
#include "support/other_program.h"
#include "support/second_program.h"
#include "support/sql_exec.h"
#include "support/unfinished_change.h"
#include "tests/app/common/enter_answers_no.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lw {
namespace {

using lw::test::AnswerWithEnterExpectingNo;
using lw::test::NewYearTest;
using lw::test::PriorFile;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace fs = std::filesystem;

constexpr const char* kS4Start = "Start New Year?";
constexpr const char* kS4Restart = "Restart New Year?";
constexpr const char* kS7 = "Successfully started new year.";

class StartNewYearTest : public NewYearTest {
protected:
    void SetUp() override
    {
        NewYearTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        prior_ = WritePriorYear(PriorFolder() / "Acme 2024.db", 2024);
    }

    void TearDown() override
    {
        SetStartNewYearHooks({});
        NewYearTest::TearDown();
    }

    // A 1094-B and a 1094-C company of key 0, a 1094-C company of key 1 with
    // employees, the transmitter row and two accounts, one in an older form.
    std::string WritePriorYear(const fs::path& path, int year)
    {
        WriteCompanyFile(path, {year, "Acme", {"Gen Zero"}, {"Ale Zero", "Ale One"}});
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path.string()), 1);
        RecipientGENInfo recipient;
        recipient.setName("Rita");
        recipient.setCompany_FK(0);
        EXPECT_EQ(recipientGENFacade.AddRecipientGENInfo(recipient), 1);
        for (const char* last : {"Young", "Adams"}) {
            RecipientALEInfo employee;
            employee.setName("Emma");
            employee.setLName(last);
            employee.setCountry("CA");
            employee.setCName1("Kid");
            employee.setCompany_FK(1);
            EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
        }
        EFileInfo transmitter;
        transmitter.setTCC("TCC01");
        transmitter.setName("Sender");
        EXPECT_TRUE(efileFacade.updateEFileInfo(transmitter));
        UserInfo user;
        user.setUserName("Hashed");
        user.setPassword("pw1");
        user.setUserType(true);
        EXPECT_EQ(userInfoFacade.AddUserInfo(user), 1);
        createDatabaseFacade.dbclose();
        test::ExecOnFile(path.string(),
                         "insert into logins (pk, userType, name, password, fontSize) values (7, 0, "
                         "'Scrambled', '" +
                             lwDatabase::ScrambleText("pw2") + "', 12);");
        return path.string();
    }

    std::string NewPath(const std::string& name) const
    {
        return (YearFolder() / (name + " 2025.db")).string();
    }

    // The user's part inside the dialog: the entry's row, the company rows, Start.
    static ModalScript::Step PressStart(ImportPriorYear& dialog, std::vector<int> companyRows = {},
                                        int entryRow = 0)
    {
        return [&dialog, companyRows, entryRow](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, entryRow);
            for (const int row : companyRows) {
                ClickRow(dialog, kPriorCompanyList, row);
            }
            run.Click(kStartNewYearButton);
        };
    }

    // Starts the year for every company of the first entry: Yes, then OK.
    static void StartEveryCompany(QString* done = nullptr)
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog));
        AnswerBox(script, kS4Start, kBoxButton1);
        AnswerBox(script, kS7, kBoxButton1, done);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
    }

    // The same for the prior-year file once the SQL has changed it.
    void StartEveryCompanyAfter(const std::string& sql)
    {
        test::ExecOnFile(prior_, sql);
        List(prior_, "Acme", 2024);
        StartEveryCompany();
    }

    // Presses Start for the one listed prior year file and answers the
    // refusal that follows; its detail.
    static QString StartRefused()
    {
        ImportPriorYear dialog;
        ModalScript script;
        QString detail;
        script.Then(PressStart(dialog));
        AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_FALSE(dialog.newYearStarted);
        return detail;
    }

    static std::vector<std::string> Catalogue()
    {
        std::vector<std::string> paths;
        for (const DatabaseInfo& entry : createDatabaseFacade.SelectdatabaseList({})) {
            paths.push_back(entry.path);
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::vector<std::string> YearFiles() const
    {
        std::vector<std::string> files;
        for (const auto& item : fs::directory_iterator(YearFolder())) {
            if (item.is_regular_file()) {
                files.push_back(item.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static bool LogsIn(const std::string& name, const std::string& password)
    {
        UserInfo user;
        user.setUserName(name);
        user.setPassword(password);
        return loginFacade.executelogin(user) == 1;
    }

    std::string prior_;
};

TEST_F(StartNewYearTest, WithNoCompanyChosenEveryCompanyStartsWithItsRecords)
{
    List(prior_, "Acme", 2024);
    const std::string before = Bytes(prior_);
    ImportPriorYear dialog;
    ModalScript script;
    QString confirmation;
    QString done;
    script.Then(PressStart(dialog));
    AnswerBox(script, kS4Start, kBoxButton1, &confirmation);
    AnswerBox(script, kS7, kBoxButton1, &done);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(dialog.newYearStarted);
    EXPECT_FALSE(dialog.closedByCloseButton);
    // Each company with the file it goes to.
    QString companies = "Companies:";
    for (const char* company : {"Gen Zero", "Ale Zero", "Ale One"}) {
        companies += "\r\n" + QString(company) + "   (" + QString::fromStdString(NewPath(company)) + ")";
    }
    EXPECT_TRUE(confirmation.contains(companies + "\r\n\r\n\r\nIMPORTANT")) << confirmation.toStdString();

    EXPECT_EQ(YearFiles(),
              (std::vector<std::string>{"Ale One 2025.db", "Ale Zero 2025.db", "Gen Zero 2025.db"}));
    EXPECT_EQ(Catalogue(),
              (std::vector<std::string>{NewPath("Ale One"), NewPath("Ale Zero"), NewPath("Gen Zero")}));
    // The success box names every database made, with its company.
    QString made;
    for (const char* company : {"Gen Zero", "Ale Zero", "Ale One"}) {
        made += "\r\n\t" + QString::fromStdString(NewPath(company)) + "   (" + company + ")";
    }
    EXPECT_TRUE(done.contains("following database:\r\n" + made + "\r\n\r\nTo open")) << done.toStdString();
    EXPECT_EQ(Bytes(prior_), before);
    EXPECT_FALSE(StagingLeft());
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);

    // The 1094-B company and its recipient, with "US" for empty countries.
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Gen Zero")), 1);
    const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(0);
    EXPECT_EQ(filer.getName(), "Gen Zero");
    EXPECT_EQ(filer.getCountry(), "US");
    EXPECT_EQ(filer.getIssuerCountry(), "US");
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 0);
    const auto recipients = recipientGENFacade.FillGENRecipientListimportprior({filer}, "", 0, 0);
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_EQ(recipients[0].getCountry(), "US");
    EXPECT_EQ(recipients[0].getSCountry(), "US");
    EXPECT_EQ(createDatabaseFacade.getname(), "Gen Zero");
    EXPECT_EQ(createDatabaseFacade.getyear(), 2025);

    // The key-1 1094-C company keeps its employees and the transmitter row.
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One")), 1);
    const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
    EXPECT_EQ(employer.getName(), "Ale One");
    EXPECT_EQ(employer.getCountry(), "US");
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
    const auto employees = recipientALEFacade.FillALERecipientListPrior({employer}, "", 0, 0);
    ASSERT_EQ(employees.size(), 2u);
    for (const RecipientALEInfo& employee : employees) {
        EXPECT_EQ(employee.getCompany_FK(), 0);
        EXPECT_EQ(employee.getCountry(), "CA");
        EXPECT_EQ(employee.getCName1(), "Kid");
    }
    EXPECT_EQ(efileFacade.getEFileInfo(0).getTCC(), "TCC01");
    // Accounts log in with their old passwords, whatever form they were stored in.
    EXPECT_TRUE(LogsIn("Hashed", "pw1"));
    EXPECT_TRUE(LogsIn("Scrambled", "pw2"));
    EXPECT_FALSE(LogsIn("Scrambled", "pw1"));
    EXPECT_EQ(userInfoFacade.FillUserList().size(), 4u);
    createDatabaseFacade.dbclose();
}

// The list marks a prior year whose new year was started, in every later
// showing (a later run of the program reads the same stored list).
TEST_F(StartNewYearTest, AStartedPriorYearIsMarkedWhenTheListShowsAgain)
{
    List(prior_, "Acme", 2024);
    StartEveryCompany();
    ImportPriorYear dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(dialog.GetItemText(kPriorYearList, 0), "*  2024" + QString(20, ' ') + "Acme");
        ClickRow(dialog, kPriorYearList, 0);
        EXPECT_EQ(run.Text(kStartNewYearButton), "Restart 2025");
        EXPECT_TRUE(run.SavePng(test::PngPath("import", "start_new_year_marked")));
        run.End(lw::ui::IDCANCEL);
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

// A prior year whose program stopped in the middle of a save (most
// employees being deleted, the rest changed) starts the year with what was
// last saved; the prior year's file and journal stay as they were.
TEST_F(StartNewYearTest, APriorYearStoppedMidSaveStartsWithWhatWasSaved)
{
    test::ExecOnFile(prior_, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                             "insert into recipient_C_1 (PK, Company_FK, name) "
                             "select 1000 + i, 1, hex(randomblob(200)) from n;");
    test::LeaveUnfinishedChange(prior_, "delete from recipient_C_1 where PK > 1050; "
                                        "update recipient_C_1 set LName = 'never saved';");
    const std::string bytes = Bytes(prior_);
    const std::string journal = Bytes(prior_ + "-journal");
    List(prior_, "Acme", 2024);

    StartEveryCompany();

    EXPECT_EQ(test::WholeRowsOf(NewPath("Ale One"), "recipient_C_1"), 402);
    EXPECT_EQ(test::WholeRowsOf(NewPath("Ale One"), "recipient_C_1", "LName = 'never saved'"), 0);
    EXPECT_EQ(Bytes(prior_), bytes);
    EXPECT_EQ(Bytes(prior_ + "-journal"), journal);
    EXPECT_FALSE(StagingLeft());
}

TEST_F(StartNewYearTest, TheChosenCompanyIsFoundByFamilyAndKey)
{
    List(prior_, "Acme", 2024);
    ImportPriorYear dialog;
    ModalScript script;
    QString confirmation;
    script.Then(PressStart(dialog, {1}));
    AnswerBox(script, kS4Start, kBoxButton1, &confirmation);
    AnswerBox(script, kS7, kBoxButton1);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(confirmation.contains("Companies:\r\nAle Zero   (" +
                                      QString::fromStdString(NewPath("Ale Zero")) + ")\r\n\r\n"));
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale Zero 2025.db"});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale Zero")), 1);
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
    EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Ale Zero");
    EXPECT_EQ(efileFacade.getEFileInfo(0).getTCC(), "TCC01");
    createDatabaseFacade.dbclose();
}

// The companies started are those chosen, also when the prior-year file
// changed after they were listed and the rows moved: a chosen company is
// found by family, key and name, and one that is gone is said.
TEST_F(StartNewYearTest, TheChosenCompanyIsStartedAfterTheFileChanged)
{
    List(prior_, "Acme", 2024);
    const auto chooseThenChange = [](ImportPriorYear& dialog, int row, std::function<void()> change) {
        return [&dialog, row, change](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            ClickRow(dialog, kPriorCompanyList, row);
            change();
            run.Click(kStartNewYearButton);
            if (dialog.IsRunning()) {
                run.Click(lw::ui::IDCANCEL);
            }
        };
    };
    // "Ale One" chosen; then the 1094-B filer is removed and an employer added.
    {
        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        script.Then(chooseThenChange(dialog, 2, [this] {
            test::ExecOnFile(prior_, "delete from companies_B where pk = 0;");
            ASSERT_EQ(createDatabaseFacade.getinfopath1(prior_), 1);
            CompanyALEInfo late;
            late.setName("Zeta Late Employer");
            EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(late), 1);
            createDatabaseFacade.dbclose();
        }));
        AnswerBox(script, kS4Start, kBoxButton1, &confirmation);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(confirmation.contains("Companies:\r\nAle One   (")) << confirmation.toStdString();
    }
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});

    // "Ale Zero" chosen, then removed: said, and nothing started.
    {
        ImportPriorYear dialog;
        ModalScript script;
        QString detail;
        script.Then(chooseThenChange(
            dialog, 0, [this] { test::ExecOnFile(prior_, "delete from companies_C_1 where pk = 0;"); }));
        AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_FALSE(dialog.newYearStarted);
        EXPECT_TRUE(detail.contains("\r\n\tAle Zero\r\n")) << detail.toStdString();
    }
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
}

TEST_F(StartNewYearTest, FileNamesAndTheConfirmationText)
{
    const struct {
        const char* company;
        const char* name;
    } names[] = {{"A/B Corp.", "A_B Corp_"}, {"3M", "_3M"}, {"  Back\\slash  ", "Back_slash"}};
    for (const auto& c : names) {
        EXPECT_EQ(CompanyDatabaseName(c.company), c.name) << c.company;
    }

    const QString body =
        "for every company in the database by importing all setup information, including there forms details "
        "with amounts to the new database. So you can begin processing 1095 for the new year.\r\n\t2023 "
        "information will remain accessible using Larchwell 1095 2023. You can continue to use Larchwell "
        "1095 "
        "2023 to finish processing 1095 for 2023, as well as printing any of the forms for filing, please be "
        "aware that any changes to setup information will not be reflected in the new year's database once a "
        "new year has been started.";
    DatabaseInfo entry("Acme", "/data/Acme 2023.db", 2023, false, "", "", 0);
    EXPECT_EQ(
        StartConfirmationText(entry, {"One", "Two"}),
        "Please confirm that you want to start the new year for the following database:\r\n\r\n\tAcme "
        "2023\r\n\t/data/Acme 2023.db\r\nCompanies:\r\nOne\r\nTwo\r\n\r\n\tWARNING: The selected database "
        "is for 2023. Importing prior year information from a 2024 database is recommended.\r\n\r\n\r\n"
        "IMPORTANT: Please close any prior year version of Larchwell 1095 before continuing.\r\n\r\n\r\n"
        "Additional Details:\r\n\tStarting a new year will create a new database for 1095 year 2025. A new "
        "year will be started " +
            body +
            "\r\n\r\nPlease be patience, starting a new year may take several minutes.\r\n\r\nContinue "
            "starting 1095 Year 2025 for the selected database?\r\n\r\n");
    entry.imported = true;
    entry.year = 2024;
    const QString restart = StartConfirmationText(entry, {});
    EXPECT_TRUE(restart.startsWith("Please confirm that you want to restart the new year"));
    EXPECT_TRUE(restart.contains("\r\nCompanies:      None\r\n\r\n\r\nIMPORTANT"));
    EXPECT_FALSE(restart.contains("WARNING"));
    // A restart deletes only the databases it names; naming none, it says it deletes none.
    EXPECT_TRUE(restart.contains("Additional Details:\r\n\tRestarting a new year will create a new database "
                                 "for 1095 year 2025; no existing 2025 database is deleted or changed. The "
                                 "new year will be restarted for every company"))
        << restart.toStdString();
    EXPECT_FALSE(restart.contains("delete the existing"));
    // What is deleted and what made is said once, in the same words in the
    // details, whether the entry was marked started or not.
    for (const bool marked : {true, false}) {
        entry.imported = marked;
        const QString starting = marked ? "Restarting" : "Starting";
        const QString replacing = StartConfirmationText(entry, {"One"}, "\r\n\t/data/One 2025.db   (One)");
        EXPECT_TRUE(replacing.contains(
            "\r\nCompanies:\r\nOne\r\n\r\n" + starting +
            " the new year will delete these databases of 2025, erasing all of their 2025 company "
            "information:\r\n\t/data/One 2025.db   (One)\r\nand create in their place the new databases "
            "named beside the companies above.\r\n\r\n\r\nIMPORTANT"))
            << replacing.toStdString();
        EXPECT_TRUE(
            replacing.contains("Additional Details:\r\n\t" + starting +
                               " a new year will replace the 2025 databases named above with new ones "
                               "for 1095 year 2025. The new year will be " +
                               (marked ? "restarted" : "started") + " for every company"))
            << replacing.toStdString();
        EXPECT_FALSE(replacing.contains("will create a new database")) << replacing.toStdString();
    }
    entry.imported = true;
    EXPECT_TRUE(
        restart.endsWith("been started.\r\n\tRestarting a new year is usually not recommended.\r\n\r\nPlease "
                         "be patience, restarting a new year may take several minutes.\r\n\r\nAre you sure "
                         "you want to restart 1095 Year 2025 for the selected database?\r\n\r\n"));
}

TEST_F(StartNewYearTest, DuplicateNamesAndAnOlderYearStartNothing)
{
    const std::string twins =
        WriteCompanyFile(PriorFolder() / "Twins 2024.db", {2024, "Twins", {"Same"}, {"Same"}});
    const std::string old = WritePriorYear(PriorFolder() / "Old 2023.db", 2023);
    List(twins, "Twins", 2024);
    List(old, "Old", 2023);
    ImportPriorYear dialog;
    ModalScript script;
    QString question;
    script.Then([&](ModalRun& run) {
        ClickRow(dialog, kPriorYearList, 0); // Twins: both companies, one name
        run.Click(kStartNewYearButton);
        EXPECT_TRUE(dialog.chosenNames.empty());
        ClickRow(dialog, kPriorYearList, 1); // 2023
        run.Click(kStartNewYearButton);
    });
    AnswerBox(script, "Import Prior Year duplicate check.", kBoxButton1);
    AnswerBox(script, "Import prior year information from a 2023 database?", kBoxButton2, &question);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_EQ(question, "Are you sure you want to import prior year information from a 2023 database?\r\n\r\n"
                        "Importing prior year information from a 2024 database is recommended.");
    EXPECT_TRUE(YearFiles().empty());
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(StagingLeft());
}

TEST_F(StartNewYearTest, AnExistingDatabaseOfTheYearIsReplacedOnlyAfterTheQuestion)
{
    List(prior_, "Acme", 2024);
    WriteCompanyFile(NewPath("Ale One"), {2025, "Old One", {}, {"Ale One"}});
    const std::string oldOne = Bytes(NewPath("Ale One"));

    // Enter on the question of the start, whose default is No: nothing is made.
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog, {0, 2}));
        AnswerWithEnterExpectingNo(script, kS4Start);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_FALSE(dialog.newYearStarted);
    }
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
    EXPECT_EQ(Bytes(NewPath("Ale One")), oldOne);
    EXPECT_TRUE(Catalogue().empty());

    // Enter on the question before the delete, whose default is No too: the
    // company before it stays started, the existing file stays.
    {
        ImportPriorYear dialog;
        ModalScript script;
        QString question;
        script.Then(PressStart(dialog, {0, 2}));
        AnswerBox(script, kS4Start, kBoxButton1);
        AnswerWithEnterExpectingNo(script, "Delete current year database?", &question);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_FALSE(dialog.newYearStarted);
        EXPECT_TRUE(question.endsWith("\r\n\r\n\t" + QString::fromStdString(NewPath("Ale One")) +
                                      "\r\n\tCompany: Ale One"))
            << question.toStdString();
    }
    EXPECT_EQ(YearFiles(), (std::vector<std::string>{"Ale One 2025.db", "Gen Zero 2025.db"}));
    EXPECT_EQ(Catalogue(), std::vector<std::string>{NewPath("Gen Zero")});
    EXPECT_FALSE(StagingLeft());

    // Yes: the restart replaces both, the catalogued one included. The run
    // before started a company, so the entry is marked and this is a restart.
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog, {0, 2}));
        AnswerBox(script, kS4Restart, kBoxButton1);
        AnswerBox(script, "Delete current year database?", kBoxButton1);
        AnswerBox(script, "Delete current year database?", kBoxButton1);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
    }
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{NewPath("Ale One"), NewPath("Gen Zero")}));
    EXPECT_NE(Bytes(NewPath("Ale One")), oldOne);
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One")), 1);
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
    EXPECT_EQ(recipientALEFacade.GetRecipientListCount(0), 2);
    createDatabaseFacade.dbclose();
}

// A file of the year that the catalogue does not know is replaced only when
// it holds this company, of its family: a file of another company, or of
// this name in the other family, stays, and the new year takes the next name.
TEST_F(StartNewYearTest, AnUncataloguedFileOfAnotherCompanyIsKept)
{
    const std::string comma =
        WriteCompanyFile(PriorFolder() / "Comma 2024.db", {2024, "Comma", {"Acme, Inc."}, {}});
    List(comma, "Comma", 2024);
    // The first round marks the prior year started, so the second is a restart.
    bool restart = false;
    for (const char* held : {"Acme. Inc.", "Acme, Inc."}) {
        SCOPED_TRACE(held);
        fs::remove(NewPath("Acme_ Inc_"));
        fs::remove(NewPath("Acme_ Inc_ (2)"));
        for (const DatabaseInfo& listed : createDatabaseFacade.SelectdatabaseList({})) {
            createDatabaseFacade.Deletedatabaseinfo(listed);
        }
        const std::string other = WriteCompanyFile(NewPath("Acme_ Inc_"), {2025, "Acme_ Inc_", {}, {held}});
        const std::string otherBytes = Bytes(other);

        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        script.Then(PressStart(dialog));
        AnswerBox(script, restart ? kS4Restart : kS4Start, kBoxButton1, &confirmation);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
        restart = true;
        EXPECT_FALSE(confirmation.contains("will be deleted")) << confirmation.toStdString();

        EXPECT_EQ(Bytes(other), otherBytes);
        EXPECT_EQ(YearFiles(), (std::vector<std::string>{"Acme_ Inc_ (2) 2025.db", "Acme_ Inc_ 2025.db"}));
        EXPECT_EQ(Catalogue(), std::vector<std::string>{NewPath("Acme_ Inc_ (2)")});
        ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Acme_ Inc_ (2)")), 1);
        EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getName(), "Acme, Inc.");
        createDatabaseFacade.dbclose();
    }
}

// The search for a free name always ends: a company name too long for a file
// gives a file with the name shortened.
TEST_F(StartNewYearTest, ACompanyNameTooLongForAFileGivesAShortenedOne)
{
    const std::string longName(300, 'L');
    const std::string longPrior =
        WriteCompanyFile(PriorFolder() / "Long 2024.db", {2024, "Long", {}, {longName}});
    List(longPrior, "Long", 2024);
    StartEveryCompany();
    const std::vector<std::string> files = YearFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_LE(files[0].size() + std::string(" (999)-journal").size(), 255u);
    EXPECT_EQ(files[0], std::string(files[0].size() - 8, 'L') + " 2025.db");
    ASSERT_EQ(createDatabaseFacade.getinfopath1((YearFolder() / files[0]).string()), 1);
    EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), longName);
    createDatabaseFacade.dbclose();
}

// A company whose name an earlier version stored that the filing cannot
// take is carried into the new year with its name as it was, and the success
// says so and how to correct it; a name the filing takes ("Why Not? Grill",
// its "?" left out) is not named.
TEST_F(StartNewYearTest, ANameTheFilingCannotTakeIsCarriedAndNamedWithItsWayOut)
{
    const std::string prior = WriteCompanyFile(PriorFolder() / "Names 2024.db",
                                               {2024, "Names", {}, {"Cedar--Pine", "Why Not? Grill"}});
    List(prior, "Names", 2024);
    QString done;
    StartEveryCompany(&done);
    EXPECT_TRUE(done.contains("'Cedar--Pine': \u201CCedar--Pine\u201D holds two dashes in a row"))
        << done.toStdString();
    EXPECT_TRUE(
        done.contains("The name was carried into the new year as it was: correct it with Update Employer in "
                      "its new database before you e-file."))
        << done.toStdString();
    EXPECT_FALSE(done.contains("'Why Not? Grill':")) << done.toStdString();
    const std::vector<std::string> files = YearFiles();
    ASSERT_EQ(files.size(), 2u);
    ASSERT_EQ(createDatabaseFacade.getinfopath1((YearFolder() / "Cedar--Pine 2025.db").string()), 1);
    EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Cedar--Pine");
    createDatabaseFacade.dbclose();
}

TEST(NewDatabaseNameTest, ALongNameIsCutOnACharacterBoundary)
{
    std::string accented;
    for (int i = 0; i < 200; ++i) {
        accented += "\xC3\xA9"; // two bytes each
    }
    const std::string cut = NameThatFitsAFile(accented);
    EXPECT_EQ(cut.size(), 232u); // 233 bytes of room, less the half character
    EXPECT_EQ(accented.compare(0, cut.size(), cut), 0);
    EXPECT_EQ(NameThatFitsAFile("Acme"), "Acme");
}

TEST_F(StartNewYearTest, ACataloguedDatabaseElsewhereIsReplacedInTheYearFolder)
{
    List(prior_, "Acme", 2024, true);
    const std::string elsewhere = WriteCompanyFile(Home() / "elsewhere/Zero 2025.db", {2025, "Zero", {}, {}});
    DatabaseInfo listed("Zero", elsewhere, 2025, false, "", "Ale Zero", 0);
    ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(listed), 1);
    createDatabaseFacade.setrecentdatabase(listed);

    ImportPriorYear dialog;
    ModalScript script;
    QString done;
    script.Then(PressStart(dialog, {1}));
    AnswerBox(script, kS4Restart, kBoxButton1);
    AnswerBox(script, "Delete current year database?", kBoxButton1);
    AnswerBox(script, kS7, kBoxButton1, &done);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(Catalogue(), std::vector<std::string>{NewPath("Ale Zero")});
    EXPECT_EQ(createDatabaseFacade.getrecentdatabase().path, "");
    EXPECT_TRUE(done.contains(QString::fromStdString(NewPath("Ale Zero"))));
}

TEST_F(StartNewYearTest, AFailedDeleteStopsBeforeAnythingIsWritten)
{
    List(prior_, "Acme", 2024);
    WriteCompanyFile(NewPath("Gen Zero"), {2025, "Old", {"Gen Zero"}, {}});
    SetStartNewYearHooks({[](const std::string&) { return false; }, {}});
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then(PressStart(dialog, {0}));
    AnswerBox(script, kS4Start, kBoxButton1);
    AnswerBox(script, "Delete current year database?", kBoxButton1);
    AnswerBox(script, "Unable to restart new year.", kBoxButton1, &detail);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(detail.endsWith("delete the following file:\r\n\r\n\t" +
                                QString::fromStdString(NewPath("Gen Zero"))));
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Gen Zero 2025.db"});
    EXPECT_TRUE(Catalogue().empty());
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Gen Zero")), 1);
    EXPECT_EQ(createDatabaseFacade.getname(), "Old");
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 1);
    createDatabaseFacade.dbclose();
    EXPECT_FALSE(StagingLeft());
}

// A database of the year that another program has open is said, named,
// before a restart deletes it; No (the default) keeps it.
TEST_F(StartNewYearTest, AnotherProgramWithTheYearsDatabaseOpenIsSaidBeforeItIsReplaced)
{
    List(prior_, "Acme", 2024);
    WriteCompanyFile(NewPath("Gen Zero"), {2025, "Old", {"Gen Zero"}, {}});
    lw::test::OtherProgram other(NewPath("Gen Zero"));
    ASSERT_TRUE(other.Open());
    const std::string old = Bytes(NewPath("Gen Zero"));
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then(PressStart(dialog, {0}));
    AnswerBox(script, kS4Start, kBoxButton1);
    AnswerBox(script, "Delete current year database?", kBoxButton1);
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Restart New Year");
        EXPECT_EQ(run.Text(kBoxHeading), kOpenElsewhereHeading);
        detail = messageDetail;
        EXPECT_TRUE(run.SavePng(Png("restart_file_open_elsewhere")));
        EXPECT_TRUE(run.Click(kBoxButton7));
    });
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_TRUE(detail.contains(QString::fromStdString(NewPath("Gen Zero"))));
    other.Close(); // its mark goes with it
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Gen Zero 2025.db"});
    EXPECT_EQ(Bytes(NewPath("Gen Zero")), old);
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(StagingLeft());
}

TEST_F(StartNewYearTest, AFailedStoreLeavesNeitherFileNorEntry)
{
    List(prior_, "Acme", 2024);
    SetStartNewYearHooks({{}, [](const std::string&) {
                              test::ExecOnConnection(
                                  DatabaseHolder1095::companyDatabase,
                                  "create temp trigger refuse before insert on recipient_C_1 "
                                  "begin select raise(abort, 'refused'); end;");
                          }});
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then(PressStart(dialog, {2}));
    AnswerBox(script, kS4Start, kBoxButton1);
    AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // The store's own reason follows the path.
    EXPECT_EQ(detail.toStdString(),
              "Unable to initialize the database.\r\n\r\n\t" + NewPath("Ale One") + "\r\n\r\nrefused");
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_TRUE(YearFiles().empty());
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(StagingLeft());
}

TEST_F(StartNewYearTest, OnlyTheBuiltInLoginsAddNone)
{
    const std::string plain =
        WriteCompanyFile(PriorFolder() / "Plain 2024.db", {2024, "Plain", {"Plain Co"}, {}});
    List(plain, "Plain", 2024);
    StartEveryCompany();
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Plain Co")), 1);
    EXPECT_EQ(userInfoFacade.FillUserList().size(), 2u);
    EXPECT_EQ(loginFacade.CheckLogins(), 0);
    createDatabaseFacade.dbclose();
}

TEST_F(StartNewYearTest, ADamagedPriorYearFileCreatesNothing)
{
    // Enough employees that the damage lands on pages in use.
    test::ExecOnFile(prior_, "with recursive n(i) as (select 10 union all select i + 1 from n where i < 400) "
                             "insert into recipient_C_1 (PK, Company_FK, name) "
                             "select i, 1, hex(randomblob(200)) from n;");
    std::string bytes = Bytes(prior_);
    ASSERT_GT(bytes.size(), 16u * 4096u);
    bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, std::string(4096, '\x5a'));
    std::ofstream(prior_, std::ios::binary | std::ios::trunc) << bytes;
    List(prior_, "Acme", 2024);
    EXPECT_EQ(StartRefused(),
              "Unable to initialize the database.\r\n\r\n\tThe prior year database is damaged: "
              "the database integrity check found errors in it.\r\n\r\n\t" +
                  QString::fromStdString(prior_));
    EXPECT_TRUE(YearFiles().empty());
    EXPECT_TRUE(Catalogue().empty());
    EXPECT_FALSE(StagingLeft());
    EXPECT_EQ(Bytes(prior_), bytes);
}

// A prior year file carrying SQL of its own or a schema not ours starts
// nothing: nothing planted runs, and the refusal names the file and what the
// check found.
TEST_F(StartNewYearTest, AHostilePriorYearFileCreatesNothing)
{
    for (const test::HostileCompanyFile& hostile : test::HostileCompanyFiles()) {
        SCOPED_TRACE(hostile.name);
        const std::string path = (PriorFolder() / (std::string(hostile.name) + " 2024.db")).string();
        fs::copy_file(prior_, path);
        test::ExecOnFile(path, hostile.sql);
        const std::string bytes = Bytes(path);
        List(path, hostile.name, 2024);
        const QString detail = StartRefused();
        EXPECT_TRUE(detail.contains(QString::fromUtf8(hostile.checkFinds))) << detail.toStdString();
        EXPECT_TRUE(detail.endsWith("\r\n\r\n\t" + QString::fromStdString(path))) << detail.toStdString();
        EXPECT_TRUE(YearFiles().empty());
        EXPECT_FALSE(StagingLeft());
        EXPECT_EQ(Bytes(path), bytes);
        larchwellFacade.deletepriorYearInfo(DatabaseInfo(hostile.name, path, 2024, false, "", "", 0));
    }
}

// A restart names each database of the year it will replace, with its
// company, and replaces those and no other: the file at a company's new path,
// the file the catalogue gives for the company elsewhere; a database of
// another company stays byte for byte.
TEST_F(StartNewYearTest, ARestartReplacesExactlyTheDatabasesItNames)
{
    List(prior_, "Acme", 2024, true);
    const std::string atNewPath = WriteCompanyFile(NewPath("Gen Zero"), {2025, "Old Gen", {"Gen Zero"}, {}});
    const std::string elsewhere = WriteCompanyFile(Home() / "elsewhere/Zero 2025.db", {2025, "Zero", {}, {}});
    ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(
                  DatabaseInfo("Zero", elsewhere, 2025, false, "", "Ale Zero", 0)),
              1);
    const std::string other = WriteCompanyFile(NewPath("Birchwood"), {2025, "Birchwood", {"Birchwood"}, {}});
    ASSERT_EQ(createDatabaseFacade.InsertDatabaseInfo(
                  DatabaseInfo("Birchwood", other, 2025, false, "", "Birchwood", 0)),
              1);
    const std::string otherBytes = Bytes(other);

    ImportPriorYear dialog;
    ModalScript script;
    QString confirmation;
    QString done;
    script.Then(PressStart(dialog));
    script.Then([&](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(Png("start_new_year_restart_confirmation")));
        confirmation = messageDetail;
        run.Click(kBoxButton1);
    });
    AnswerBox(script, "Delete current year database?", kBoxButton1);
    AnswerBox(script, "Delete current year database?", kBoxButton1);
    script.Then([&](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(Png("start_new_year_success")));
        done = messageDetail;
        run.Click(kBoxButton1);
    });
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(dialog.newYearStarted);

    const QString named = "will delete these databases of 2025, erasing all of their 2025 company "
                          "information:\r\n\t" +
                          QString::fromStdString(atNewPath) + "   (Gen Zero)\r\n\t" +
                          QString::fromStdString(elsewhere) + "   (Ale Zero)\r\nand create";
    EXPECT_TRUE(confirmation.contains(named)) << confirmation.toStdString();
    EXPECT_EQ(confirmation.count("   ("), 3 + 2) << "three companies' lines, two replaced";
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_EQ(Bytes(other), otherBytes);
    EXPECT_EQ(YearFiles(), (std::vector<std::string>{"Ale One 2025.db", "Ale Zero 2025.db",
                                                     "Birchwood 2025.db", "Gen Zero 2025.db"}));
    EXPECT_EQ(Catalogue(), (std::vector<std::string>{NewPath("Ale One"), NewPath("Ale Zero"),
                                                     NewPath("Birchwood"), NewPath("Gen Zero")}));
    for (const char* company : {"Gen Zero", "Ale Zero", "Ale One"}) {
        EXPECT_TRUE(done.contains("\t" + QString::fromStdString(NewPath(company)) + "   (" + company + ")"))
            << company;
    }
    ASSERT_EQ(createDatabaseFacade.getinfopath1(atNewPath), 1);
    EXPECT_EQ(createDatabaseFacade.getname(), "Gen Zero");
    createDatabaseFacade.dbclose();
}

// Two companies whose names clean to one file name get a database each; the
// second takes the next free name. A restart after a run that started only
// the first, and one after both were started, replace each company's own
// database, naming each once; both companies stay whole.
TEST_F(StartNewYearTest, CompaniesWhoseNamesCleanAlikeGetADatabaseEachAlsoOnARestart)
{
    const std::string twins =
        WriteCompanyFile(PriorFolder() / "Twins 2024.db", {2024, "Twins", {"Acme, Inc."}, {"Acme. Inc."}});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(twins), 1);
    RecipientGENInfo recipient;
    recipient.setName("Rita");
    recipient.setCompany_FK(0);
    EXPECT_EQ(recipientGENFacade.AddRecipientGENInfo(recipient), 1);
    RecipientALEInfo employee;
    employee.setLName("Adams");
    employee.setCompany_FK(0);
    EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
    createDatabaseFacade.dbclose();
    List(twins, "Twins", 2024);
    const QString general = QString::fromStdString(NewPath("Acme_ Inc_"));
    const QString ale = QString::fromStdString(NewPath("Acme_ Inc_ (2)"));

    // A run that started the 1094-B company alone.
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog, {0}));
        AnswerBox(script, kS4Start, kBoxButton1);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Acme_ Inc_ 2025.db"});

    for (const int replaced : {1, 2}) {
        SCOPED_TRACE(replaced);
        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        QString done;
        script.Then(PressStart(dialog));
        AnswerBox(script, kS4Restart, kBoxButton1, &confirmation); // the entry is marked since the first run
        for (int i = 0; i < replaced; ++i) {
            AnswerBox(script, "Delete current year database?", kBoxButton1);
        }
        AnswerBox(script, kS7, kBoxButton1, &done);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);

        EXPECT_TRUE(confirmation.contains("Companies:\r\nAcme, Inc.   (" + general + ")\r\nAcme. Inc.   (" +
                                          ale + ")\r\n"))
            << confirmation.toStdString();
        QString named = "company information:\r\n\t" + general + "   (Acme, Inc.)";
        if (replaced == 2) {
            named += "\r\n\t" + ale + "   (Acme. Inc.)";
        }
        EXPECT_TRUE(confirmation.contains(named + "\r\nand create")) << confirmation.toStdString();
        EXPECT_EQ(confirmation.count(general), 2);
        EXPECT_EQ(confirmation.count(ale), replaced);
        EXPECT_TRUE(done.contains("database:\r\n\r\n\t" + general + "   (Acme, Inc.)\r\n\t" + ale +
                                  "   (Acme. Inc.)\r\n\r\nTo open"))
            << done.toStdString();

        EXPECT_EQ(YearFiles(), (std::vector<std::string>{"Acme_ Inc_ (2) 2025.db", "Acme_ Inc_ 2025.db"}));
        EXPECT_EQ(Catalogue(), (std::vector<std::string>{ale.toStdString(), general.toStdString()}));
        ASSERT_EQ(createDatabaseFacade.getinfopath1(general.toStdString()), 1);
        EXPECT_EQ(createDatabaseFacade.getname(), "Acme_ Inc_");
        EXPECT_EQ(companyGENFacade.CompanytoViewInfo(0).getName(), "Acme, Inc.");
        EXPECT_EQ(recipientGENFacade.GetRecipientListCount(0), 1);
        EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 0);
        ASSERT_EQ(createDatabaseFacade.getinfopath1(ale.toStdString()), 1);
        EXPECT_EQ(createDatabaseFacade.getname(), "Acme_ Inc_ (2)");
        EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Acme. Inc.");
        EXPECT_EQ(recipientALEFacade.GetRecipientListCount(0), 1);
        EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
        createDatabaseFacade.dbclose();
    }
}

// An employee or recipient without any name, as files of older versions
// store one, is carried like any other and listed in the new year.
TEST_F(StartNewYearTest, RecordsWithoutNamesAreCarried)
{
    StartEveryCompanyAfter(
        "update recipient_C_1 set Lname = NULL, name = NULL, Mname = NULL where Lname = "
        "'Young'; update recipient_B_1 set Lname = NULL, respo_name = NULL, Mname = NULL;");

    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One")), 1);
    const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
    const auto listed = recipientALEFacade.ListALERecipients({employer}, "", 0, 0);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].lastName + listed[0].firstName + listed[0].middleName, "");
    EXPECT_EQ(listed[1].lastName, "Adams");
    EXPECT_EQ(recipientALEFacade.FillALERecipientListPrior({employer}, "", 0, 0).size(), 2u);
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Gen Zero")), 1);
    const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(0);
    EXPECT_EQ(recipientGENFacade.ListGENRecipients({filer}, "", 0, 0).size(), 1u);
    EXPECT_EQ(recipientGENFacade.FillGENRecipientListimportprior({filer}, "", 0, 0).size(), 1u);
    createDatabaseFacade.dbclose();
}

// Last year's printed, corrected and voided forms start the new year as
// original forms; their data and the validated mark carry over.
TEST_F(StartNewYearTest, TheNewYearStartsWithOriginalForms)
{
    // Stored NULL, a printed-corrected-voided mark reads as set on an employee.
    StartEveryCompanyAfter("update companies_C_1 set printed = 1, corrected = 1, void = 1, validated = 1;"
                           "update recipient_C_1 set printed = 1, corrected = NULL, void = 1, validated = 1;"
                           "update recipient_B_1 set printed = 1, corrected = 1, void = 1, validated = 1;");

    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One")), 1);
    const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
    EXPECT_FALSE(employer.getPrinted() || employer.getcorrected() || employer.getVoided());
    EXPECT_TRUE(employer.getValidated());
    const auto employees = recipientALEFacade.FillALERecipientListPrior({employer}, "", 0, 0);
    ASSERT_EQ(employees.size(), 2u);
    for (const RecipientALEInfo& employee : employees) {
        EXPECT_FALSE(employee.getPrinted() || employee.getCorrected() || employee.getVoided());
        EXPECT_TRUE(employee.getValidated());
        EXPECT_EQ(employee.getCName1(), "Kid");
    }
    ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Gen Zero")), 1);
    const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(0);
    const auto recipients = recipientGENFacade.FillGENRecipientListimportprior({filer}, "", 0, 0);
    ASSERT_EQ(recipients.size(), 1u);
    EXPECT_FALSE(recipients[0].getPrinted() || recipients[0].getCorrected() || recipients[0].getVoided());
    EXPECT_TRUE(recipients[0].getValidated());
    EXPECT_EQ(recipients[0].getName(), "Rita");
    createDatabaseFacade.dbclose();
}

// A prior year last written by a tool that keeps a write-ahead log holds
// part of its employees in that log: the new year starts with them all, and
// the prior year's file and log stay as they were.
TEST_F(StartNewYearTest, APriorYearWithAWriteAheadLogStartsWithWhatItsLogHolds)
{
    test::LeaveInWriteAheadLog(
        prior_, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                "insert into recipient_C_1 (PK, Company_FK, name) "
                "select 1000 + i, 1, 'logged' from n;");
    const std::string log = Bytes(prior_ + "-wal");
    List(prior_, "Acme", 2024);

    StartEveryCompany();

    EXPECT_EQ(test::WholeRowsOf(NewPath("Ale One"), "recipient_C_1"), 302);
    EXPECT_EQ(test::WholeRowsOf(NewPath("Ale One"), "recipient_C_1", "name = 'logged'"), 300);
    EXPECT_FALSE(fs::exists(NewPath("Ale One") + "-wal"));
    EXPECT_EQ(Bytes(prior_ + "-wal"), log);
    EXPECT_FALSE(StagingLeft());
}

// A prior year whose write-ahead log is another database's starts nothing,
// and the refusal names the log as damaged, not the folders as refusing the
// copy nor the file as damaged: a log SQLite cannot read in (another page
// size), and one of the same page size that it reads in, the copy then
// failing the integrity check while the file alone is sound. The file and
// its log stay as they were.
TEST_F(StartNewYearTest, APriorYearWithAForeignLogIsRefusedNamingTheLog)
{
    const std::function<void(const std::string&)> makers[] = {
        [](const std::string& path) {
            test::LeaveForeignWriteAheadLog(path, "insert into recipient_C_1 (PK, Company_FK, name) "
                                                  "values (1000, 1, 'logged');");
        },
        [](const std::string& path) {
            test::LeaveLogOfAnotherCopy(
                path,
                "with recursive n(i) as (select 10 union all select i + 1 from n where i < 400) "
                "insert into recipient_C_1 (PK, Company_FK, name) select i, 1, hex(randomblob(200)) from n;",
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                "insert into recipient_B_1 (pk, company_FK, respo_name) select i, 1, hex(randomblob(200)) "
                "from n;");
        },
    };
    for (std::size_t round = 0; round < std::size(makers); ++round) {
        SCOPED_TRACE(round);
        const std::string path = (PriorFolder() / ("Log " + std::to_string(round) + " 2024.db")).string();
        fs::copy_file(prior_, path);
        makers[round](path);
        const std::string bytes = Bytes(path);
        const std::string log = Bytes(path + "-wal");
        List(path, "Acme", 2024);

        const QString detail = StartRefused();

        EXPECT_TRUE(detail.contains("The prior year database's log")) << detail.toStdString();
        EXPECT_TRUE(detail.endsWith("\r\n\r\n\t" + QString::fromStdString(path + "-wal")))
            << detail.toStdString();
        EXPECT_TRUE(YearFiles().empty());
        EXPECT_FALSE(StagingLeft());
        EXPECT_TRUE(Bytes(path) == bytes);
        EXPECT_TRUE(Bytes(path + "-wal") == log);
        larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", path, 2024, false, "", "", 0));
    }
}

// The second programs of these tests: another clerk's program on the same
// documents folder, this test binary started again as a new process with
// the test's environment (test::SecondProgram). Each opens the year as the
// program's start does.
class NewYearSecondProgram : public StartNewYearTest {
public:
    // Where a start stops itself, as if killed there.
    static constexpr int kStoppedAtKill = 3;

    // Arguments: where to stop ("none", "opened": the new database made and
    // open, "flushed": filled and on the disk under its partial name,
    // "renamed": under its name), the company row to choose ("all" for none
    // chosen), and a file to append each message's heading and detail to
    // ("" for none). Presses Start for the first listed prior year and
    // answers Yes (or OK) to every message. Exits 0 when the year was
    // started, 1 when not, kStoppedAtKill when it stopped at the point.
    static int StartTheYear(const std::vector<std::string>& arguments)
    {
        using lw::testing::DiskStep;
        if (arguments.size() != 3) {
            return 2;
        }
        const std::string& stop = arguments[0];
        CLarchwell1095App app;
        if (!OpenTheYear(app)) {
            return 2;
        }
        if (stop == "opened") {
            SetStartNewYearHooks({{}, [](const std::string&) { std::_Exit(kStoppedAtKill); }});
        }
        lw::testing::diskSteps = [stop](DiskStep step, const std::string& at) {
            if ((stop == "flushed" && step == DiskStep::FlushFile) ||
                (stop == "renamed" && step == DiskStep::Rename && at.ends_with(" 2025.db"))) {
                std::_Exit(kStoppedAtKill);
            }
        };
        const std::string record = arguments[2];
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog, arguments[1] == "all" ? std::vector<int>{}
                                                             : std::vector<int>{std::stoi(arguments[1])}));
        for (int box = 0; box < 8; ++box) {
            script.Then([record](ModalRun& run) {
                if (!record.empty()) {
                    std::ofstream(record, std::ios::app) << run.Text(kBoxHeading).toStdString() << "\n"
                                                         << messageDetail.toStdString() << "\n";
                }
                run.Click(kBoxButton1);
            });
        }
        dialog.DoModal();
        return dialog.newYearStarted ? 0 : 1;
    }

    // The next program start: clears what runs that are gone left.
    static int StartTheProgram(const std::vector<std::string>&)
    {
        CLarchwell1095App app;
        if (!OpenTheYear(app)) {
            return 2;
        }
        ClearInterruptedCopies(app.dataFolders);
        return 0;
    }

    // Starts the year from the prior year file given, answering Yes and OK.
    static int StartTheYearFrom(const std::vector<std::string>& arguments)
    {
        CLarchwell1095App app;
        if (arguments.size() != 1 || !OpenTheYear(app)) {
            return 2;
        }
        ModalScript own;
        own.Then([](ModalRun& run) { run.Click(kBoxButton1); }); // its confirmation
        own.Then([](ModalRun& run) { run.Click(kBoxButton1); }); // its success
        ImportPriorYear dialog;
        return StartNewYear(dialog, DatabaseInfo("Beta", arguments.front(), 2024, false, "", "", 0)) &&
                       own.Problems().empty()
                   ? 0
                   : 1;
    }

    void TestBody() override {}
};

const bool kSecondPrograms =
    test::RegisterSecondProgramRole("start-the-year", NewYearSecondProgram::StartTheYear) &&
    test::RegisterSecondProgramRole("start-the-program", NewYearSecondProgram::StartTheProgram) &&
    test::RegisterSecondProgramRole("start-the-year-from", NewYearSecondProgram::StartTheYearFrom);

// Start New Year killed on its way to a company's new database: once the
// file is made and opened (not filled), once it is filled and on the disk
// under its partial name, and once it has taken its name (not yet
// catalogued). Before the rename the name stays free and the next start uses
// it; after it the file is whole, holds the company, and the next start
// replaces it after its question. No run leaves a "(2)" database.
TEST_F(StartNewYearTest, AStartKilledOnItsWayLeavesTheNameFreeForTheNextStart)
{
    List(prior_, "Acme", 2024);
    for (const std::string kill : {"opened", "flushed", "renamed"}) {
        SCOPED_TRACE(kill);
        ImportPriorYear dialog;
        ModalScript script;
        const std::string path = NewPath("Ale One");
        script.Then([&](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            ClickRow(dialog, kPriorCompanyList, 2);
            test::SecondProgram other("start-the-year", {kill, "2", ""});
            ASSERT_EQ(other.ExitStatus(), NewYearSecondProgram::kStoppedAtKill) << "no kill at that point";
            EXPECT_TRUE(Catalogue().empty());
            EXPECT_EQ(fs::exists(path), kill == "renamed");
            EXPECT_FALSE(fs::exists(NewPath("Ale One (2)")));
            run.Click(kStartNewYearButton);
        });
        // After a kill past the rename the retry replaces the file, and is a
        // restart.
        script.Then([](ModalRun& run) {
            EXPECT_TRUE(run.Text(kBoxHeading) == kS4Start || run.Text(kBoxHeading) == kS4Restart);
            run.Click(kBoxButton1);
        });
        if (kill == "renamed") {
            AnswerBox(script, "Delete current year database?", kBoxButton1);
        }
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
        EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
        EXPECT_EQ(Catalogue(), std::vector<std::string>{path});
        EXPECT_EQ(test::WholeRowsOf(path, "recipient_C_1"), 2);
        // The next round starts afresh.
        fs::remove(path);
        createDatabaseFacade.Deletedatabaseinfo(DatabaseInfo("Ale One", path, 2025, false, "", "", 0));
        larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", prior_, 2024, false, "", "", 0));
        List(prior_, "Acme", 2024);
    }
}

// Two clerks on one documents folder. While a Start New Year holds its staged
// copy of the prior year (its confirmation is on the screen), a second
// program starts, or starts its own new year from another prior year: the
// first start goes on with its own copy, and each new database holds what
// its own prior year holds; no staged copy is left behind.
TEST_F(StartNewYearTest, ASecondProgramWhileTheStagedCopyIsHeldLeavesItToItsRun)
{
    const std::string beta =
        WriteCompanyFile(PriorFolder() / "Beta 2024.db", {2024, "Beta", {}, {"Beta Co"}});
    struct Case {
        const char* what;
        const char* role;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"starts the program", "start-the-program", {}},
        {"starts its own new year", "start-the-year-from", {beta}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        List(prior_, "Acme", 2024);
        ImportPriorYear dialog;
        ModalScript script;
        script.Then(PressStart(dialog, {2}));
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), kS4Start);
            EXPECT_EQ(test::SecondProgram(c.role, c.arguments).ExitStatus(), 0);
            run.Click(kBoxButton1);
        });
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);

        // The first start's database holds its company, employees and logins.
        ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One")), 1);
        EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Ale One");
        EXPECT_EQ(userInfoFacade.FillUserList().size(), 4u);
        createDatabaseFacade.dbclose();
        EXPECT_EQ(test::WholeRowsOf(NewPath("Ale One"), "recipient_C_1"), 2);
        if (fs::exists(NewPath("Beta Co"))) {
            ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Beta Co")), 1);
            EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Beta Co");
            EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 1);
            createDatabaseFacade.dbclose();
        } else {
            EXPECT_STREQ(c.what, "starts the program");
        }
        EXPECT_FALSE(StagingLeft());

        // The next round starts afresh.
        for (const char* company : {"Ale One", "Beta Co"}) {
            fs::remove(NewPath(company));
            createDatabaseFacade.Deletedatabaseinfo(
                DatabaseInfo(company, NewPath(company), 2025, false, "", "", 0));
        }
        larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", prior_, 2024, false, "", "", 0));
    }
}

// The changes to the run's own files (a name with a run's tag) in the
// folders watched, as the system reports them: each a point a kill can
// come at.
class WorkFileChanges {
public:
    explicit WorkFileChanges(const std::vector<std::string>& folders) : fd_(::inotify_init1(IN_CLOEXEC))
    {
        for (const std::string& folder : folders) {
            ::inotify_add_watch(fd_, folder.c_str(),
                                IN_CREATE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE);
        }
    }
    ~WorkFileChanges() { ::close(fd_); }
    WorkFileChanges(const WorkFileChanges&) = delete;
    WorkFileChanges& operator=(const WorkFileChanges&) = delete;

    // Waits up to `ms` for changes; how many of them were to a run's file.
    // `any` says whether the system reported any change.
    int Next(int ms, bool* any = nullptr)
    {
        pollfd ready{fd_, POLLIN, 0};
        if (any != nullptr) {
            *any = false;
        }
        if (::poll(&ready, 1, ms) <= 0) {
            return 0;
        }
        alignas(inotify_event) char buffer[16384];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (any != nullptr) {
            *any = got > 0;
        }
        int count = 0;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).find(".~") != std::string::npos) {
                ++count;
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return count;
    }

    // The changes reported and not yet read, once the writer has ended.
    int Rest()
    {
        int count = 0;
        bool any = true;
        while (any) {
            count += Next(0, &any);
        }
        return count;
    }

private:
    int fd_;
};

// A Start New Year killed (SIGKILL, from another process) at changes to its
// own files spread over a whole start: the staged copies, their journals and
// marks, the new database on its way under its partial name. The next
// program start clears every file of the killed run, and the next start
// makes the database under its own name, with no "(2)". The first round is
// not killed: it counts the changes (the system may report a run of writes
// as one, so the count and the points vary a little from run to run, and a
// late kill may come after the start ended).
TEST_F(StartNewYearTest, AStartKilledAtChangesToItsOwnFilesLeavesNothingInTheWay)
{
    constexpr int kKillPoints = 16;
    List(prior_, "Acme", 2024);
    larchwellDir& folders = app_.dataFolders;
    const std::string path = NewPath("Ale One");
    const auto runFilesLeft = [&] {
        std::vector<std::string> left;
        for (const std::string& folder :
             {folders.GetConfigDir(), folders.GetBackupsDir(), folders.GetDir()}) {
            for (const auto& item : fs::directory_iterator(folder)) {
                if (item.path().filename().string().find(".~") != std::string::npos) {
                    left.push_back(item.path().string());
                }
            }
        }
        return left;
    };
    int changes = 0;
    int killed = 0;
    int leftBehind = 0; // rounds whose kill left files for the start to clear
    int renamed = 0;    // rounds killed once the new database had its name
    for (int point = 0; point <= kKillPoints; ++point) {
        const int killAt =
            point == 0 ? std::numeric_limits<int>::max() : std::max(1, changes * point / (kKillPoints + 1));
        SCOPED_TRACE(killAt);
        ImportPriorYear dialog;
        ModalScript script;
        std::vector<QString> asked;
        script.Then([&](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            ClickRow(dialog, kPriorCompanyList, 2);
            WorkFileChanges watched({folders.GetConfigDir(), folders.GetDir()});
            test::SecondProgram other("start-the-year", {"none", "2", ""});
            int seen = 0;
            bool sent = false;
            while (!other.Ended()) {
                seen += watched.Next(20);
                if (seen >= killAt && !sent) {
                    sent = ::kill(other.Pid(), SIGKILL) == 0;
                }
            }
            const int status = other.Wait();
            if (point == 0) {
                ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the whole start failed";
                changes = seen + watched.Rest();
            } else if (WIFSIGNALED(status)) {
                ++killed;
                leftBehind += runFilesLeft().empty() ? 0 : 1;
                renamed += fs::exists(path) ? 1 : 0;
            }
            // The next program start, then a start again.
            ClearInterruptedCopies(folders);
            EXPECT_EQ(runFilesLeft(), std::vector<std::string>());
            run.Click(kStartNewYearButton);
        });
        // A round asks two or three boxes; the last one must be the success.
        for (int box = 0; box < 3; ++box) {
            script.ThenIfShown([&](ModalRun& run) {
                asked.push_back(run.Text(kBoxHeading));
                run.Click(kBoxButton1);
            });
        }
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), kS7);
        EXPECT_TRUE(dialog.newYearStarted);
        EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
        EXPECT_EQ(test::WholeRowsOf(path, "recipient_C_1"), 2);
        EXPECT_TRUE(runFilesLeft().empty());
        fs::remove(path);
        createDatabaseFacade.Deletedatabaseinfo(DatabaseInfo("Ale One", path, 2025, false, "", "", 0));
        larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", prior_, 2024, false, "", "", 0));
        List(prior_, "Acme", 2024);
        if (HasFatalFailure()) {
            return;
        }
    }
    std::printf(
        "%d changes to a run's files in a whole start; of %d kills, %d left files that the next start "
        "cleared and %d came after the new database had its name\n",
        changes, killed, leftBehind, renamed);
    EXPECT_GT(changes, kKillPoints);
    EXPECT_GE(killed, kKillPoints / 2);
}

// What a start killed on its way left under the name in an earlier edition
// (an empty file, a database with no company, the same with its journal)
// holds no company: the name is the company's, the file cleared without a
// question, and the confirmation says no database is deleted.
TEST_F(StartNewYearTest, AFileAtTheNameHoldingNoCompanyDatabaseIsNotAnotherCompanys)
{
    List(prior_, "Acme", 2024);
    const std::string path = NewPath("Ale One");
    enum class Left { Empty, SchemaOnly, SchemaOnlyWithJournal };
    bool restart = false;
    for (const Left left : {Left::Empty, Left::SchemaOnly, Left::SchemaOnlyWithJournal}) {
        SCOPED_TRACE(static_cast<int>(left));
        fs::remove(path);
        for (const DatabaseInfo& listed : createDatabaseFacade.SelectdatabaseList({})) {
            createDatabaseFacade.Deletedatabaseinfo(listed);
        }
        if (left == Left::Empty) {
            std::ofstream{path};
        } else {
            ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
            createDatabaseFacade.dbclose();
        }
        if (left == Left::SchemaOnlyWithJournal) {
            test::LeaveUnfinishedChange(path,
                                        "with recursive n(i) as (select 0 union all select i + 1 from n "
                                        "where i < 200) insert into companies_C_1 (PK, name) "
                                        "select i, hex(randomblob(300)) from n;");
        }

        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        script.Then(PressStart(dialog, {2}));
        AnswerBox(script, restart ? kS4Restart : kS4Start, kBoxButton1, &confirmation);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
        EXPECT_FALSE(confirmation.contains("will be deleted")) << confirmation.toStdString();
        EXPECT_FALSE(confirmation.contains("delete the existing")) << confirmation.toStdString();
        restart = true;

        EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
        EXPECT_FALSE(fs::exists(path + "-journal"));
        EXPECT_EQ(Catalogue(), std::vector<std::string>{path});
        ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Ale One");
        EXPECT_EQ(recipientALEFacade.GetRecipientListCount(0), 2);
        createDatabaseFacade.dbclose();
    }
}

// A file at the name that holds more than a stopped start leaves is someone's
// work: a company file whose employees outlived its employer row, another
// tool's database, a new database given logins before its employer, and a new
// database another program has open. Each stays as it was, and the company
// starts under the next name without a question.
TEST_F(StartNewYearTest, AFileAtTheNameHoldingMoreThanAStoppedStartLeavesIsKept)
{
    List(prior_, "Acme", 2024);
    const std::string path = NewPath("Ale One");
    const PriorFile noEmployer{2025, "Ale One", {}, {}};
    struct Case {
        const char* what;
        std::function<void()> make;
        bool held;
    };
    const std::vector<Case> cases = {
        {"employees without their employer",
         [&] {
             WriteCompanyFile(path, noEmployer);
             test::ExecOnFile(path,
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                              "1950) insert into recipient_C_1 (PK, Company_FK, name) "
                              "select i, 0, 'Worker ' || i from n;");
         },
         false},
        {"another tool's database",
         [&] {
             test::ExecOnFile(path,
                              "create table database (name text, current_version integer);"
                              "insert into database values ('Ledger', 3);"
                              "create table invoice (number integer primary key, amount real);"
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                              "500) insert into invoice select i, i * 1.5 from n;");
         },
         false},
        {"logins before the employer",
         [&] {
             WriteCompanyFile(path, noEmployer);
             ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
             UserInfo clerk;
             clerk.setUserName("Clerk");
             clerk.setPassword("pw3");
             EXPECT_EQ(userInfoFacade.AddUserInfo(clerk), 1);
             createDatabaseFacade.dbclose();
         },
         false},
        {"a new database another program has open", [&] { WriteCompanyFile(path, noEmployer); }, true},
    };
    bool restart = false;
    for (const Case& held : cases) {
        SCOPED_TRACE(held.what);
        for (const std::string& file : YearFiles()) {
            fs::remove(YearFolder() / file);
        }
        for (const DatabaseInfo& listed : createDatabaseFacade.SelectdatabaseList({})) {
            createDatabaseFacade.Deletedatabaseinfo(listed);
        }
        held.make();
        std::optional<test::OtherProgram> other;
        if (held.held) {
            other.emplace(path);
            ASSERT_TRUE(other->Open());
        }
        const std::string before = Bytes(path);

        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        script.Then(PressStart(dialog, {2}));
        AnswerBox(script, restart ? kS4Restart : kS4Start, kBoxButton1, &confirmation);
        AnswerBox(script, kS7, kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
        EXPECT_FALSE(confirmation.contains("will be deleted")) << confirmation.toStdString();
        restart = true;

        EXPECT_TRUE(Bytes(path) == before) << "the file was changed";
        other.reset(); // its mark goes with it
        EXPECT_EQ(YearFiles(), (std::vector<std::string>{"Ale One (2) 2025.db", "Ale One 2025.db"}));
        EXPECT_EQ(Catalogue(), std::vector<std::string>{NewPath("Ale One (2)")});
        ASSERT_EQ(createDatabaseFacade.getinfopath1(NewPath("Ale One (2)")), 1);
        EXPECT_EQ(companyALEFacade.GetCompanyInfoToView(0).getName(), "Ale One");
        EXPECT_EQ(recipientALEFacade.GetRecipientListCount(0), 2);
        createDatabaseFacade.dbclose();
    }
}

// A file at the name that held only what a stopped start leaves when the
// start was planned, and that another program opened while the question was
// up, is not cleared: the start stops and names it.
TEST_F(StartNewYearTest, AStoppedStartsFileOpenedMeanwhileIsKept)
{
    List(prior_, "Acme", 2024);
    const std::string path = NewPath("Ale One");
    std::ofstream{path};
    std::optional<test::OtherProgram> other;
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then(PressStart(dialog, {2}));
    script.Then([&](ModalRun& run) {
        other.emplace(path);
        EXPECT_TRUE(other->Open());
        EXPECT_TRUE(run.Click(kBoxButton1));
    });
    AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_TRUE(detail.endsWith(QString::fromStdString(path))) << detail.toStdString();
    EXPECT_TRUE(fs::exists(path));
    other.reset();
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Ale One 2025.db"});
    EXPECT_TRUE(Catalogue().empty());
}

// A disk that fills up (ENOSPC from the write) stops the start with the
// disk's reason and leaves neither file nor entry: in the year folder while
// the new database is being filled, and in the configuration folder as the
// prior year's file is copied there, where the box says the disk is full,
// not that access rights are missing.
TEST_F(StartNewYearTest, AFullDiskStopsTheStartWithItsReason)
{
    if (!test::RunsWithFullDiskShim()) {
        return;
    }
    test::ExecOnFile(prior_, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                             "insert into recipient_C_1 (PK, Company_FK, name) "
                             "select 1000 + i, 1, hex(randomblob(400)) from n;");
    List(prior_, "Acme", 2024);
    std::optional<test::FullDisk> full;
    {
        SCOPED_TRACE("the new database");
        // The disk fills once the new database is made, before it is filled.
        SetStartNewYearHooks({{}, [&](const std::string&) { full.emplace(YearFolder().string(), 8192); }});
        ImportPriorYear dialog;
        ModalScript script;
        QString detail;
        script.Then(PressStart(dialog, {2}));
        AnswerBox(script, kS4Start, kBoxButton1);
        AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        full.reset();
        SetStartNewYearHooks({});
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(detail, "Unable to initialize the database.\r\n\r\n\t" +
                              QString::fromStdString(NewPath("Ale One")) +
                              "\r\n\r\ndatabase or disk is full");
        EXPECT_FALSE(dialog.newYearStarted);
    }
    {
        SCOPED_TRACE("the prior year's copy");
        ImportPriorYear dialog;
        ModalScript script;
        QString detail;
        script.Then([&](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            full.emplace(larchwellDir().GetConfigDir(), 0);
            run.Click(kStartNewYearButton);
        });
        AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail, "start-new-year-full-disk");
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        full.reset();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(
            detail.startsWith("Unable to copy the database to the temporary initialization location: the "
                              "disk has no room left for the copy.\r\n\r\nTo resolve "
                              "this issue, please free some space on the disk, then try again. The "
                              "files:\r\n\r\n\t" +
                              QString::fromStdString(prior_)))
            << detail.toStdString();
        EXPECT_TRUE(detail.endsWith("\r\n\r\n" + QString::fromStdString(std::strerror(ENOSPC))))
            << detail.toStdString();
        EXPECT_FALSE(detail.contains("Read & Write access"));
        EXPECT_FALSE(dialog.newYearStarted);
        EXPECT_FALSE(StagingLeft());
    }
    EXPECT_TRUE(YearFiles().empty());
    EXPECT_TRUE(Catalogue().empty());
}

// The staged copy of the prior year in the configuration folder, as a run
// holds it while its questions are up.
std::string StagedCopy(larchwellDir& folders)
{
    for (const auto& item : fs::directory_iterator(folders.GetConfigDir())) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(kStagedStem) && name.ends_with(".db")) {
            return item.path().string();
        }
    }
    return {};
}

// The staged copy removed, or replaced by another file, while the question of
// a start or a restart is up: the start reads nothing from it, makes nothing,
// deletes nothing (not the database of the year a restart would replace),
// and says that the copy vanished or changed.
TEST_F(StartNewYearTest, AStagedCopyGoneOrReplacedAtTheQuestionMakesAndDeletesNothing)
{
    // Another company's file under the same keys, and a new database without
    // any company.
    const std::string other = WriteCompanyFile(
        Home() / "Northwind 2024.db", {2024, "Northwind", {"North Gen"}, {"North Zero", "North One"}});
    const std::string empty = WriteCompanyFile(Home() / "Empty.db", {2024, "", {}, {}});
    struct Case {
        const char* what;
        std::function<void(const std::string& staged)> change;
    };
    const Case cases[] = {
        {"removed", [](const std::string& staged) { fs::remove(staged); }},
        {"replaced by a new empty database",
         [&](const std::string& staged) {
             fs::copy_file(empty, staged + ".new");
             fs::rename(staged + ".new", staged);
         }},
        {"replaced by another company's file",
         [&](const std::string& staged) {
             fs::copy_file(other, staged + ".new");
             fs::rename(staged + ".new", staged);
         }},
        {"written over with another company's file",
         [&](const std::string& staged) {
             fs::copy_file(other, staged, fs::copy_options::overwrite_existing);
         }},
    };
    for (const bool restart : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (restart ? ", restart" : ", start"));
            List(prior_, "Acme", 2024, restart);
            if (restart) {
                WriteCompanyFile(NewPath("Ale One"), {2025, "Ale One", {}, {"Ale One"}});
                createDatabaseFacade.InsertDatabaseInfo(
                    DatabaseInfo("Ale One", NewPath("Ale One"), 2025, false, "", "Ale One", 0));
            }
            const std::vector<std::string> files = YearFiles();
            const std::vector<std::string> catalogue = Catalogue();
            const std::string existing = restart ? Bytes(NewPath("Ale One")) : std::string();
            ImportPriorYear dialog;
            ModalScript script;
            QString detail;
            script.Then(PressStart(dialog, {2}));
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), restart ? kS4Restart : kS4Start);
                const std::string staged = StagedCopy(app_.dataFolders);
                ASSERT_FALSE(staged.empty());
                c.change(staged);
                run.Click(kBoxButton1);
            });
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), "Unable to start new year.");
                detail = messageDetail;
                if (restart) {
                    EXPECT_TRUE(run.SavePng(Png("start_new_year_staged_copy_changed")));
                }
                run.Click(kBoxButton1);
            });
            EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
            EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
            EXPECT_FALSE(dialog.newYearStarted);
            EXPECT_TRUE(
                detail.startsWith("The temporary copy of the prior year database vanished or was changed"))
                << detail.toStdString();
            EXPECT_TRUE(detail.endsWith("\r\n\t" + QString::fromStdString(prior_))) << detail.toStdString();
            EXPECT_EQ(YearFiles(), files);
            EXPECT_EQ(Catalogue(), catalogue);
            if (restart) {
                EXPECT_TRUE(Bytes(NewPath("Ale One")) == existing);
            }
            EXPECT_FALSE(StagingLeft());
            // The next round starts afresh.
            fs::remove(NewPath("Ale One"));
            createDatabaseFacade.Deletedatabaseinfo(
                DatabaseInfo("Ale One", NewPath("Ale One"), 2025, false, "", "", 0));
            larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", prior_, 2024, false, "", "", 0));
        }
    }
}

// Another program makes one of the companies' databases while the question of
// the start is up: the start makes the companies before it, then stops at
// that one, keeps the other program's database as it is, and names the
// databases it made before it stopped.
TEST_F(StartNewYearTest, ADatabaseMadeMeanwhileByAnotherProgramStopsTheStartNamingWhatItMade)
{
    // With their EINs, which the start checks as it reads each company.
    test::ExecOnFile(prior_, "update companies_C_1 set EIN = '" + lwDatabase::ScrambleText("12-3456789") +
                                 "'; update companies_B set EIN = '" +
                                 lwDatabase::ScrambleText("98-7654321") + "';");
    List(prior_, "Acme", 2024);
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    std::string theirs;
    script.Then(PressStart(dialog));
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), kS4Start);
        WriteCompanyFile(NewPath("Ale One"), {2025, "Ale One", {}, {"Ale One"}});
        createDatabaseFacade.InsertDatabaseInfo(
            DatabaseInfo("Ale One", NewPath("Ale One"), 2025, false, "", "Ale One", 0));
        theirs = Bytes(NewPath("Ale One"));
        run.Click(kBoxButton1);
    });
    AnswerBox(script, "Unable to start new year.", kBoxButton1, &detail,
              "start_new_year_stopped_by_another_program");
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_TRUE(detail.contains(QString::fromStdString(NewPath("Ale One")) +
                                "\r\n\r\nAnother program made this database of 2025"))
        << detail.toStdString();
    EXPECT_TRUE(detail.endsWith("These databases of 2025 were made before the start stopped, and are kept:"
                                "\r\n\t" +
                                QString::fromStdString(NewPath("Gen Zero")) + "   (Gen Zero)\r\n\t" +
                                QString::fromStdString(NewPath("Ale Zero")) + "   (Ale Zero)"))
        << detail.toStdString();
    EXPECT_EQ(YearFiles(),
              (std::vector<std::string>{"Ale One 2025.db", "Ale Zero 2025.db", "Gen Zero 2025.db"}));
    EXPECT_TRUE(Bytes(NewPath("Ale One")) == theirs);
    EXPECT_FALSE(StagingLeft());
}

// Two clerks press Start New Year for the same prior year at once, answering
// Yes to every question, again and again: whatever each run made, it named
// in its last message (its success, or the stop and what it made before),
// so that no database of the year, a "(2)" above all, is there unnamed; each
// holds one company whole.
TEST_F(StartNewYearTest, TwoStartsAtOnceNameEveryDatabaseTheyMake)
{
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        List(prior_, "Acme", 2024);
        const std::string said[2] = {(folder_ / ("said-a-" + std::to_string(round))).string(),
                                     (folder_ / ("said-b-" + std::to_string(round))).string()};
        {
            test::SecondProgram first("start-the-year", {"none", "all", said[0]});
            test::SecondProgram second("start-the-year", {"none", "all", said[1]});
            EXPECT_GE(first.ExitStatus(), 0);
            EXPECT_GE(second.ExitStatus(), 0);
        }
        const std::string told = Bytes(said[0]) + Bytes(said[1]);
        for (const std::string& file : YearFiles()) {
            EXPECT_NE(told.find((YearFolder() / file).string()), std::string::npos)
                << file << " unnamed in:\n"
                << told;
            EXPECT_EQ(test::WholeRowsOf((YearFolder() / file).string(), "companies_C_1") +
                          test::WholeRowsOf((YearFolder() / file).string(), "companies_B"),
                      1)
                << file;
        }
        ClearInterruptedCopies(app_.dataFolders);
        EXPECT_FALSE(StagingLeft());
        // The next round starts afresh.
        for (const std::string& file : YearFiles()) {
            fs::remove(YearFolder() / file);
        }
        for (const std::string& path : Catalogue()) {
            createDatabaseFacade.Deletedatabaseinfo(DatabaseInfo("", path, 2025, false, "", "", 0));
        }
        larchwellFacade.deletepriorYearInfo(DatabaseInfo("Acme", prior_, 2024, false, "", "", 0));
    }
}

// The wait window of a start, shown from the first step on, and what it
// says each time it is painted.
class StartNewYearWaitTest : public StartNewYearTest {
protected:
    void SetUp() override
    {
        StartNewYearTest::SetUp();
        delay_ = ui::ProgressWindow::ShowDelay();
        ui::ProgressWindow::SetShowDelay(0);
    }

    void TearDown() override
    {
        ui::ProgressWindow::SetObserver({});
        ui::ProgressWindow::SetShowDelay(delay_);
        StartNewYearTest::TearDown();
    }

    // The window's texts as shown, line and amount.
    static QString Said(const ui::ProgressWindow& window)
    {
        QStringList texts;
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts.join(QStringLiteral(" | "));
    }

    // Every file under HOME, by its path there.
    std::vector<std::string> HomeFiles() const
    {
        std::vector<std::string> files;
        for (const auto& item : fs::recursive_directory_iterator(Home())) {
            if (item.is_regular_file()) {
                files.push_back(fs::relative(item.path(), Home()).string());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Presses Cancel in the wait window the first time it is painted once
    // `when` holds, counting the presses in `cancels_`.
    void CancelOnceWhen(std::function<bool()> when)
    {
        cancels_ = 0;
        ui::ProgressWindow::SetObserver([this, when = std::move(when)](ui::ProgressWindow& window) {
            if (cancels_ == 0 && when()) {
                ++cancels_;
                window.CancelButton()->click();
            }
        });
    }

    int delay_ = 0;
    int cancels_ = 0;
};

// A restart of three employers: the window shows while the prior year is
// copied and checked, then counts the employers carried over, with Cancel
// live until the last one is begun. It stands aside for the question before
// a database of the year is replaced, and a statement run while the question
// is up does not bring it back.
TEST_F(StartNewYearWaitTest, TheWindowCountsTheEmployersAndStandsAsideForQuestions)
{
    List(prior_, "Acme", 2024);
    WriteCompanyFile(NewPath("Ale Zero"), {2025, "Old Zero", {}, {"Ale Zero"}});
    // Each employer's database is made as a large one is: past the window's
    // repaint, its statements ticking.
    SetStartNewYearHooks({{}, [](const std::string&) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(60));
                              LongWorkTick();
                          }});
    // Each text in turn, with Cancel's state when it was last seen.
    std::vector<std::pair<std::string, bool>> seen;
    ui::ProgressWindow* shown = nullptr;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
        shown = &window;
        const std::string said = Said(window).toStdString();
        if (seen.empty() || seen.back().first != said) {
            seen.emplace_back(said, true);
            EXPECT_TRUE(
                window.Window()->grab().save(Png(QStringLiteral("start_new_year_wait_%1").arg(seen.size()))));
        }
        seen.back().second = window.CancelButton()->isEnabled();
    });
    ImportPriorYear dialog;
    ModalScript script;
    script.Then(PressStart(dialog));
    AnswerBox(script, kS4Start, kBoxButton1);
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), "Delete current year database?");
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->IsShown());
        LongWorkTick();
        EXPECT_FALSE(shown->IsShown());
        run.Click(kBoxButton1);
    });
    AnswerBox(script, kS7, kBoxButton1);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(dialog.newYearStarted);
    const std::string line = "Starting the new year | ";
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"Copying and checking the prior year database", true},
                        {line + "0 of 3 employers carried over", true},
                        {line + "1 of 3 employers carried over", true},
                        {line + "2 of 3 employers carried over", false},
                    }));
    EXPECT_EQ(YearFiles(),
              (std::vector<std::string>{"Ale One 2025.db", "Ale Zero 2025.db", "Gen Zero 2025.db"}));
}

// Cancel pressed before the first database is made, while the prior year is
// copied and checked or as the first employer is about to be begun: nothing
// is made, deleted or left behind, the prior year is not marked, and the
// clerk is told so.
TEST_F(StartNewYearWaitTest, ACancelBeforeTheFirstDatabaseMakesNothingAndSaysSo)
{
    List(prior_, "Acme", 2024);
    const std::vector<std::string> before = HomeFiles();
    for (const bool afterTheQuestion : {false, true}) {
        SCOPED_TRACE(afterTheQuestion);
        bool answered = false;
        CancelOnceWhen([&] { return answered == afterTheQuestion; });
        ImportPriorYear dialog;
        ModalScript script;
        QString detail;
        script.Then(PressStart(dialog));
        if (afterTheQuestion) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), kS4Start);
                answered = true;
                run.Click(kBoxButton1);
            });
        }
        AnswerBox(script, "The new year was not started.", kBoxButton1, &detail);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(cancels_, 1);
        EXPECT_FALSE(dialog.newYearStarted);
        EXPECT_EQ(detail, "Start New Year was cancelled before any database of 2025 was made. Nothing was "
                          "made, and no database was deleted or changed.");
        EXPECT_EQ(HomeFiles(), before);
        EXPECT_TRUE(Catalogue().empty());
        ASSERT_EQ(createDatabaseFacade.selectprioryear().size(), 1u);
        EXPECT_FALSE(createDatabaseFacade.selectprioryear().front().imported);
    }
}

// Cancel pressed while the first employer's database is filled: that
// employer is carried over whole, the start stops before the next, and the
// clerk is told which database was made and kept.
TEST_F(StartNewYearWaitTest, ACancelAfterTheFirstEmployerKeepsAndNamesTheDatabaseMade)
{
    List(prior_, "Acme", 2024);
    bool opened = false;
    SetStartNewYearHooks({{}, [&](const std::string&) { opened = true; }});
    CancelOnceWhen([&] { return opened; });
    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then(PressStart(dialog));
    AnswerBox(script, kS4Start, kBoxButton1);
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), "The new year was started for some employers only.");
        detail = messageDetail;
        EXPECT_TRUE(run.SavePng(Png("start_new_year_cancelled_partway")));
        run.Click(kBoxButton1);
    });
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(cancels_, 1);
    EXPECT_FALSE(dialog.newYearStarted);
    EXPECT_EQ(
        detail.toStdString(),
        "Start New Year was cancelled with 1 of the 3 employers carried over. The others were not started, "
        "and no database of theirs was made or deleted.\r\n\r\nThese databases of 2025 were made before "
        "the start stopped, and are kept:\r\n\t" +
            NewPath("Gen Zero") + "   (Gen Zero)");
    EXPECT_EQ(YearFiles(), std::vector<std::string>{"Gen Zero 2025.db"});
    EXPECT_EQ(Catalogue(), std::vector<std::string>{NewPath("Gen Zero")});
    EXPECT_EQ(test::WholeRowsOf(NewPath("Gen Zero"), "companies_B"), 1);
    EXPECT_EQ(test::WholeRowsOf(NewPath("Gen Zero"), "recipient_B_1"), 1);
    // As after a stop past the first employer, the prior year counts as started.
    ASSERT_EQ(createDatabaseFacade.selectprioryear().size(), 1u);
    EXPECT_TRUE(createDatabaseFacade.selectprioryear().front().imported);
    EXPECT_FALSE(StagingLeft());
}

} // namespace
} // namespace lw

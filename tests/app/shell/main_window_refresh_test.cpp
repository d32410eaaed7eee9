// How often the main window reads and fills its employee list: once when a
// database opens, once per backup and per restore, once after an editor
// stored a change, not at all after an editor closed without one; and whatever changed the file, through the
// program or another connection, shows at the next fill.
#include "app/shell/main_window.h"
#include "library/interface/larchwell_dir.h"
#include "main_window_fixture.h"
#include "support/sql_exec.h"

#include <QAbstractItemModel>
#include <QListWidget>

namespace lw {
namespace {

using namespace main_window;
using test::kAle;
using ui::testing::ModalRun;

class MainWindowRefreshTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        path_ = CreateDatabase("Acme");
        employer_ = AddEmployer(kAle, "Acme Payroll");
        keys_ = AddEmployees(kAle, employer_, {{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}});
    }

    // Counts the fills of the employee list from now on: a fill adds all its rows in one step.
    void CountFills()
    {
        auto* list = qobject_cast<QListWidget*>(window_.Control(kEmployeeList));
        ASSERT_NE(list, nullptr);
        QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list, [this] { ++fills_; });
    }

    std::string path_;
    int employer_ = -1;
    std::vector<int> keys_;
    int fills_ = 0;
};

TEST_F(MainWindowRefreshTest, OpeningADatabaseFillsTheEmployeeListOnce)
{
    Run({[&](ModalRun& run) {
        ChooseEmployer(run, kAle);
        window_.OnCloseDatabase();
        ASSERT_EQ(window_.GetCount(kEmployeeList), 0);
        // The employer chosen before stays chosen, as when the program reopens it.
        currentCompanyPK = employer_;
        CountFills();
        const DatabaseInfo entry("Acme", path_, 2025, false, "", "Acme", 0);
        window_.OpenCompanyDatabase(&entry);
        EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Adams, Ann", "Baker, Bea", "Cole, Cy"}));
        EXPECT_EQ(window_.GetText(kEmployeeCount), EmployeeCountText(3, 3));
        EXPECT_EQ(fills_, 1);
        run.End(ui::IDCANCEL);
    }});
}

TEST_F(MainWindowRefreshTest, AnEditorRefillsOnlyAfterAChange)
{
    const auto cancel = [](ModalRun& run) { run.End(ui::IDCANCEL); };
    // What the editor's Update stores.
    const auto rename = [&](ModalRun& run) {
        RecipientALEInfo employee = recipientALEFacade.GetRecipientInfoToView(keys_[1]);
        employee.setLName("Zorn");
        ASSERT_EQ(recipientALEFacade.UpdateRecipientALEInfo(employee), 1);
        run.End(ui::IDCANCEL);
    };
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {1}));
             CountFills();
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(fills_, 0) << "closed without a change";
             EXPECT_EQ(window_.GetSelItems(kEmployeeList), std::vector<int>{1});
             EXPECT_EQ(selectedRecipientKeys, std::vector<int>{keys_[1]});

             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(fills_, 1);
             EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Adams, Ann", "Cole, Cy", "Zorn, Bea"}));
             EXPECT_EQ(selectedRecipientKeys, std::vector<int>{keys_[1]});
             run.End(ui::IDCANCEL);
         },
         cancel, rename});
}

// Each command closes the database and opens it again (a backup the same file,
// a restore the file put in its place): one fill each, before the restored
// database closes with its automatic backup.
TEST_F(MainWindowRefreshTest, BackingUpAndRestoringFillTheEmployeeListOnceEach)
{
    constexpr int kFirstButton = 1;
    const std::string backup = (folder_ / "Acme copy.db").string();
    // The restore stages the backup in the backups folder.
    std::filesystem::create_directories(larchwellDir().GetBackupsDir());
    ui::testing::ModalScript script;
    script.Then([&](ModalRun& run) {
        // The database the program opened last is the one each command opens again.
        createDatabaseFacade.setrecentdatabase(DatabaseInfo("Acme", path_, 2025, false, "", "Acme", 0));
        ChooseEmployer(run, kAle);
        CountFills();
        window_.OnBackupDatabase();
        EXPECT_EQ(fills_, 1) << "backup";
        EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Adams, Ann", "Baker, Bea", "Cole, Cy"}));
        fills_ = 0;
        window_.OnRestoreDatabase();
        EXPECT_EQ(fills_, 1) << "restore";
        run.End(ui::IDCANCEL);
    });
    script.Answer(ui::IDOK).Answer(kFirstButton); // no cloud backup, and its notice
    script.ChooseFile(QString::fromStdString(backup)).Answer(kFirstButton);
    script.Answer(ui::IDCANCEL); // no backup before the restore
    script.ChooseFile(QString::fromStdString(backup)).Answer(ui::IDOK);
    window_.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(MainWindowRefreshTest, AChangeByAnotherConnectionShowsAtTheNextFill)
{
    Run({[&](ModalRun& run) {
        ChooseEmployer(run, kAle);
        CountFills();
        window_.FillEmployeeList();
        EXPECT_EQ(fills_, 0) << "nothing changed";
        test::ExecOnFile(path_, "update recipient_C_1 set Lname = 'Able' where Lname = 'Cole';");
        window_.FillEmployeeList();
        EXPECT_EQ(fills_, 1);
        EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Able, Cy", "Adams, Ann", "Baker, Bea"}));
        // The filter is part of what was read.
        window_.employeeFilterText = "Ba";
        window_.FillEmployeeList();
        EXPECT_EQ(Rows(kEmployeeList), QStringList{"Baker, Bea"});
        run.End(ui::IDCANCEL);
    }});
}

} // namespace
} // namespace lw

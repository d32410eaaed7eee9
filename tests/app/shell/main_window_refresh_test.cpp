// How often the main window reads and fills its employee list: once when a
// database opens, once per restore and not for a backup, once after an editor
// stored a change, not at all after an editor closed without one; and whatever changed the file, through the
// program or another connection, shows at the next fill.
#include "app/common/error_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/menus.h"
#include "library/database/current_login.h"
#include "library/interface/larchwell_dir.h"
#include "main_window_fixture.h"
#include "support/held_by_child.h"
#include "support/sql_exec.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <set>
#include <sqlite3.h>

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using test::kAle;
using ui::testing::ModalRun;

constexpr int kPrintNoticeDialog = 280;

// Runs the SQL on the file from another process, as another program would;
// true when it was stored.
bool ChangedByAnotherProgram(const std::string& path, const std::string& sql)
{
    test::HeldByChild child(
        [&] {
            sqlite3* db = nullptr;
            bool stored = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            return stored;
        },
        [] {});
    return child.Held();
}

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
TEST_F(MainWindowRefreshTest, BackingUpLeavesTheEmployeeListAndRestoringFillsItOnce)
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
        // The backup copies the open file: the company is never closed, so
        // the list is not read again.
        EXPECT_EQ(fills_, 0) << "backup";
        EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Adams, Ann", "Baker, Bea", "Cole, Cy"}));
        // A restore asks for an administrator; the fixture opened the file
        // without the login the program's open would have made.
        currentUserType = 1;
        window_.OnRestoreDatabase();
        EXPECT_EQ(fills_, 1) << "restore";
        run.End(ui::IDCANCEL);
    });
    script.Answer(ui::IDOK); // no cloud backup service set: no notice of one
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

// Every other row highlighted under a filter in Z-A order; another program
// then deletes half of those employees, renames one out of the filter and
// one that was not highlighted to the top of the list. The print command's
// refresh, its printer dialog cancelled, highlights exactly the highlighted
// employees still listed, wherever their rows went.
TEST_F(MainWindowRefreshTest, ARefreshHighlightsExactlyTheHighlightedEmployeesStillListed)
{
    std::vector<test::Person> people;
    for (int i = 0; i < 400; ++i) {
        people.push_back({(i % 5 == 0 ? "Other" : "Name") + std::to_string(1000 + i), "Ann"});
    }
    AddEmployees(kAle, employer_, people);
    std::set<QString> expected;
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             window_.SendCommand(cmd::kSortEmployeesDescending);
             run.Type(kEmployeeFilter, QStringLiteral("Name"), true);
             ASSERT_TRUE(run.Click(kEmployeeFilterButton));
             const QStringList listed = Rows(kEmployeeList);
             ASSERT_EQ(listed.size(), 320);
             ASSERT_EQ(listed.front(), "Name1399, Ann");
             std::vector<int> everyOther;
             for (int row = 0; row < listed.size(); row += 2) {
                 everyOther.push_back(row);
             }
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, everyOther));
             ASSERT_EQ(selectedRecipientKeys.size(), 160u);

             std::string gone;
             for (std::size_t at = 0; at < everyOther.size(); ++at) {
                 const QString row = listed[everyOther[at]];
                 const std::string last = row.section(QLatin1Char(','), 0, 0).toStdString();
                 if (at % 2 == 1) {
                     gone += (gone.empty() ? "'" : ", '") + last + "'";
                 } else if (at != 10) {
                     expected.insert(row);
                 }
             }
             const std::string renamedOut =
                 listed[everyOther[10]].section(QLatin1Char(','), 0, 0).toStdString();
             ASSERT_TRUE(ChangedByAnotherProgram(
                 path_, "delete from recipient_C_1 where Lname in (" + gone +
                            ");"
                            "update recipient_C_1 set Lname = 'Zorn' where Lname = '" +
                            renamedOut +
                            "';"
                            "update recipient_C_1 set Lname = 'Name9999' where Lname = '" +
                            listed[1].section(QLatin1Char(','), 0, 0).toStdString() + "';"));
             window_.SendCommand(cmd::kPrintEmployeeForms);

             const QStringList after = Rows(kEmployeeList);
             ASSERT_EQ(after.size(), 320 - 80 - 1);
             EXPECT_EQ(after.front(), "Name9999, Ann");
             std::vector<int> rows;
             for (int row = 0; row < after.size(); ++row) {
                 if (expected.count(after[row]) != 0) {
                     rows.push_back(row);
                 }
             }
             ASSERT_EQ(rows.size(), 79u);
             EXPECT_EQ(window_.GetSelItems(kEmployeeList), rows);
             EXPECT_EQ(selectedRecipientKeys.size(), rows.size());
             EXPECT_EQ(selectedALEEmployees.size(), rows.size());
             EXPECT_TRUE(window_.IsEnabled(kDeleteEmployee));
             run.End(ui::IDCANCEL);
         },
         [](ModalRun& run) { EXPECT_TRUE(run.Click(kContinueAnyway)); }, // the employer's error
         [](ModalRun& run) {
             ASSERT_NE(run.Target(), nullptr);
             EXPECT_EQ(run.Target()->Template().id, kPrintNoticeDialog);
             run.End(ui::IDOK);
         },
         [](ModalRun& run) { run.End(ui::IDCANCEL); }}); // the printer's own dialog
}

// However many rows are highlighted, a refresh brings them back in a few
// changes of the list's selection, not in one per row.
TEST_F(MainWindowRefreshTest, ARefreshMarksTheHighlightInAFewSteps)
{
    std::vector<test::Person> people;
    for (int i = 0; i < 300; ++i) {
        people.push_back({"Name" + std::to_string(1000 + i), "Ann"});
    }
    AddEmployees(kAle, employer_, people);
    Run({[&](ModalRun& run) {
        ChooseEmployer(run, kAle);
        std::vector<int> everyOther;
        for (int row = 0; row < window_.GetCount(kEmployeeList); row += 2) {
            everyOther.push_back(row);
        }
        ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, everyOther));
        auto* list = window_.ControlAs<QListWidget>(kEmployeeList);
        int changes = 0;
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                         [&changes] { ++changes; });
        test::ExecOnFile(path_, "update recipient_C_1 set Lname = 'Able' where Lname = 'Cole';");
        window_.OnSortEmployeesDescending(); // read again: the file changed
        EXPECT_EQ(window_.GetSelItems(kEmployeeList).size(), everyOther.size());
        EXPECT_LE(changes, 4) << everyOther.size() << " rows";
        run.End(ui::IDCANCEL);
    }});
}

} // namespace
} // namespace lw

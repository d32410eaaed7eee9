// The buttons under the main window's lists on real company databases: which
// employee Update Employee opens and what is selected after the editor, New
// Employee's selection of the added employee, the delete confirmation, and the
// conversion between General and ALE employers with its all-or-nothing store.
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/employers/employer_conversion.h"
#include "app/shell/delete_recipient_dialog.h"
#include "app/state/menus.h"
#include "main_window_fixture.h"
#include "platform/ui/progress_window.h"
#include "support/bytes_elsewhere.h"
#include "support/complete_employee.h"
#include "support/held_by_child.h"
#include "support/record_dump.h"
#include "support/second_program.h"
#include "support/sql_exec.h"

#include <QLabel>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <sqlite3.h>

namespace lw {
namespace {

using namespace main_window;
using test::kAle;
using test::kGeneral;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

// Read by another process: an open and close here would drop the program's
// locks on the file it has open.
std::string FileBytes(const std::string& path)
{
    // Comparing these bytes before and after a cancelled or failed action shows whether the file
    // changed at all; CommitsOf reads the header from the same copy.
    return test::BytesReadElsewhere(path);
}

// The file's change counter, which each committed write transaction raises
// by one (the file keeps a rollback journal).
std::uint32_t CommitsOf(const std::string& path)
{
    // In the SQLite file format, bytes 24 to 27 of the header hold the file change counter, stored
    // most significant byte first.
    const std::string header = FileBytes(path).substr(24, 4);
    // The counter starts at zero, so all four header bytes go into it and none of the earlier bits
    // are left over.
    std::uint32_t counter = 0;
    for (const char byte : header) {
        // Each byte shifts the earlier ones up eight bits, so bytes 00 00 01 02 give 0x0102, that
        // is 258. The cast to unsigned char keeps a byte of 0x80 or more from sign-extending into
        // the high bits where char is signed.
        counter = (counter << 8) | static_cast<unsigned char>(byte);
    }
    // Callers subtract a reading taken before an action from one taken after it. With unsigned
    // values, a single commit gives exactly 1.
    return counter;
}

// Another program in the middle of a write that keeps out readers too: a
// child process holds the file's exclusive lock until the test lets it go.
std::unique_ptr<test::HeldByChild> HoldWriteLock(const std::string& path)
{
    // Both lambdas capture the same shared handle, so the one that opens the connection and the
    // one that lets go work on one connection.
    auto db = std::make_shared<sqlite3*>(nullptr);
    return std::make_unique<test::HeldByChild>(
        [db, path] {
            // The hold counts as taken only when both the open and the begin succeed. begin
            // exclusive takes the exclusive lock at once, so this program's own reads and writes
            // must wait or fail while it is held.
            return sqlite3_open(path.c_str(), db.get()) == SQLITE_OK &&
                   sqlite3_exec(*db, "begin exclusive;", nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        [db] {
            // Rolling back ends the transaction without writing anything, which releases the lock
            // before the connection closes.
            sqlite3_exec(*db, "rollback;", nullptr, nullptr, nullptr);
            sqlite3_close(*db);
        });
}

// Another program in the middle of a read: a child process holds the file's
// shared lock, which a write's commit must wait for, until the test lets it
// go.
std::unique_ptr<test::HeldByChild> HoldReadLock(const std::string& path)
{
    // The handle is shared between the two lambdas for the same reason as in HoldWriteLock.
    auto db = std::make_shared<sqlite3*>(nullptr);
    return std::make_unique<test::HeldByChild>(
        [db, path] {
            // A deferred begin takes no lock by itself. The read of sqlite_master takes the shared
            // lock, and the open transaction keeps it until the rollback.
            return sqlite3_open(path.c_str(), db.get()) == SQLITE_OK &&
                   sqlite3_exec(*db, "begin; select count(*) from sqlite_master;", nullptr, nullptr,
                                nullptr) == SQLITE_OK;
        },
        [db] {
            // The rollback drops the shared lock, which lets a waiting commit go on.
            sqlite3_exec(*db, "rollback;", nullptr, nullptr, nullptr);
            sqlite3_close(*db);
        });
}

// Builds on the main-window fixture and adds the two employee families, each with the table that
// stores its employees, so that one test can run the same steps against both.
class MainWindowButtonsTest : public test::MainWindowTest {
protected:
    // Tests that loop over this array visit ALE first and then General, so their modal steps must
    // be listed in that order.
    static constexpr std::pair<int, const char*> kFamilies[] = {{kAle, "recipient_C_1"},
                                                                {kGeneral, "recipient_B_1"}};

    // The people as employees of a new employer of each family; the store
    // refuses to delete those at the positions given.
    static void AddRefusing(const std::vector<test::Person>& people,
                            std::initializer_list<std::size_t> refused)
    {
        // Each family gets its own employer and its own copy of the people. A temporary trigger on
        // that family's table then turns a delete of a refused key into an abort with the message
        // kept.
        for (const auto& [family, table] : kFamilies) {
            // The keys come back in the order of people, so the positions in refused index into
            // this vector.
            const std::vector<int> keys = AddEmployees(family, AddEmployer(family, "Acme Payroll"), people);
            std::string in;
            // The refused keys are joined with commas: with keys 5 and 7 at the refused positions,
            // in becomes "5, 7".
            for (const std::size_t at : refused) {
                in += (in.empty() ? "" : ", ") + std::to_string(keys[at]);
            }
            // A temp trigger lives in SQLite's temp schema of this connection only, so it is never
            // written into the company file. The table name in the trigger's name keeps the two
            // families' triggers apart.
            test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                                   std::string("create temp trigger keep_") + table + " before delete on " +
                                       table + " when old.PK in (" + in +
                                       ") begin select raise(abort, 'kept'); end;");
        }
    }

    // Maps each selected list row to its record key through employeeRowMap, in the order
    // GetSelItems gives the rows.
    std::vector<int> SelectedKeys() const
    {
        std::vector<int> keys;
        for (int row : window_.GetSelItems(kEmployeeList)) {
            keys.push_back(window_.employeeRowMap[row].key);
        }
        return keys;
    }
};

// Seven people whose last names run A to G, so that rows and keys can be named by position in the
// tests that use them.
std::vector<test::Person> Seven()
{
    return {{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}, {"Dunn", "Di"},
            {"Eddy", "Ed"},   {"Ford", "Fay"},  {"Gray", "Gus"}};
}

// Run plays its steps in order: the main window's step first, then one step for each editor that
// comes up, closed unsaved twice and saved on the third.
TEST_F(MainWindowButtonsTest, UpdateEmployeeOpensTheTopMostSelectedRowAndSelectsWhatWasSaved)
{
    CreateDatabase("Acme Payroll");
    const int employer = AddEmployer(kAle, "Acme Payroll");
    const std::vector<int> keys = AddEmployees(kAle, employer, Seven());
    for (int key : keys) { // complete, so that Update stores without a question
        // Each employee is read, made complete and written back. The ASSERT wants exactly one row
        // updated.
        RecipientALEInfo e = recipientALEFacade.GetRecipientInfoToView(key);
        lw::test::MakeAleEmployeeComplete(e);
        ASSERT_EQ(recipientALEFacade.UpdateRecipientALEInfo(e), 1);
    }
    // Holds the key the last editor was opened for; it stays -1 until an editor comes up.
    int opened = -1;
    // Ends the editor without clicking anything. Edit mode 1 shows the editor was opened to change
    // an existing employee.
    const auto closeUnsaved = [&](ModalRun& run) {
        opened = employeeToOpen;
        EXPECT_EQ(employeeEditMode, 1);
        run.End(kAleEditorResult);
    };
    // Voids the employee and stores it with Update Employee. savedEmployeeKey must then name the
    // employee that was opened; the check after Run confirms the void reached the file.
    const auto saveAndClose = [&](ModalRun& run) {
        opened = employeeToOpen;
        run.Click(kAleVoid);
        run.Click(kAleUpdateEmployee);
        EXPECT_EQ(savedEmployeeKey, employeeToOpen);
        run.End(kAleEditorResult);
    };
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             // Rows 1, 3 and 6 are selected while the caret is put on row 5, which is not among
             // them. This tells the top-most selected row apart from the caret row.
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {1, 3, 6}));
             window_.SetCaretIndex(kEmployeeList, 5);
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(opened, keys[1]) << "rows 2, 4 and 7 open row 2";
             EXPECT_EQ(SelectedKeys(), (std::vector<int>{keys[1], keys[3], keys[6]})) << "closed unsaved";
             // After the editor closes, the default button is back on the Database button.
             EXPECT_EQ(window_.GetDefaultButton(), kDatabaseButton);

             // An index of -1 clears the whole selection. Then one row is selected and the caret
             // is moved elsewhere.
             window_.SetSel(kEmployeeList, -1, false);
             window_.SetSel(kEmployeeList, 4, true);
             window_.SetCaretIndex(kEmployeeList, 2);
             // The selection-change handler is called directly, so the window's state follows the
             // selection made by hand.
             window_.OnSelchangeEmployeeList();
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(opened, keys[4]) << "the selected row, not the caret row";

             // The third editor saves. Afterwards only the saved employee is selected, not both
             // rows that were selected before.
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 2}));
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(opened, keys[0]);
             EXPECT_EQ(SelectedKeys(), std::vector<int>{keys[0]}) << "only the saved employee";
             // In an ordinary company file, Print Employee Forms is enabled after the save; the
             // next test shows that a test file keeps it off.
             EXPECT_TRUE(window_.IsMenuItemEnabled(command::kPrintEmployeeForms));
             window_.EndDialog(ui::IDCANCEL); // the database stays open to be read
         },
         closeUnsaved, closeUnsaved, saveAndClose});
    // The Void clicked in saveAndClose was stored, so the record read back after Run is voided.
    EXPECT_TRUE(recipientALEFacade.GetRecipientInfoToView(keys[0]).getVoided());
}

TEST_F(MainWindowButtonsTest, UpdateEmployeeInATestFileKeepsPrintFormsForEmployeeDisabled)
{
    // The second argument makes the new file a test file, the case this test is about.
    CreateDatabase("Trial Run", true);
    const int employer = AddEmployer(kAle, "Trial Run");
    AddEmployees(kAle, employer, {{"Adams", "Ann"}});
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             ASSERT_TRUE(run.Select(kEmployeeList, 0));
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             // The editor closed with one row still selected and Delete Employee enabled; only the
             // print item stays off.
             EXPECT_EQ(window_.GetSelCount(kEmployeeList), 1);
             EXPECT_TRUE(window_.IsEnabled(kDeleteEmployee));
             EXPECT_FALSE(window_.IsMenuItemEnabled(command::kPrintEmployeeForms));
             run.End(ui::IDCANCEL);
         },
         [](ModalRun& run) { run.End(kAleEditorResult); }});
}

TEST_F(MainWindowButtonsTest, GeneralEmployeesOpenInTheForm1095BEditor)
{
    CreateDatabase("Acme Payroll");
    const int employer = AddEmployer(kGeneral, "Acme Payroll");
    const std::vector<int> keys = AddEmployees(kGeneral, employer, {{"Adams", "Ann"}, {"Baker", "Bea"}});
    const auto inEditor = [&](int expectedKey) {
        // expectedKey is captured by value because inEditor's parameter is gone by the time Run
        // calls the step.
        return [&, expectedKey](ModalRun& run) {
            EXPECT_EQ(run.Caption(), QString::fromUtf8(kGenEditorCaption));
            EXPECT_EQ(employeeToOpen, expectedKey);
            run.End(kGenEditorResult);
        };
    };
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kGeneral);
             ASSERT_TRUE(run.Select(kEmployeeList, 1));
             ASSERT_TRUE(run.Click(kUpdateEmployee));
             EXPECT_EQ(SelectedKeys(), std::vector<int>{keys[1]});
             // New Employee from a General list opens the 1095-B editor in new mode, and the third
             // step ends that editor without adding anything.
             ASSERT_TRUE(run.Click(kNewEmployee));
             EXPECT_EQ(employeeFamily, kGeneral);
             EXPECT_EQ(SelectedKeys(), std::vector<int>{keys[1]}) << "closed without an add";
             run.End(ui::IDCANCEL);
         },
         inEditor(keys[1]),
         [&](ModalRun& run) {
             EXPECT_EQ(newEmployeeMode, 1);
             EXPECT_EQ(run.Caption(), QString::fromUtf8(kGenEditorCaption));
             // The new employee is meant for the employer chosen in the main window, so its key is
             // handed to the editor.
             EXPECT_EQ(genEmployeeEditor.NewEmployeeCompanyKey, employer);
             run.End(kGenEditorResult);
         }});
}

TEST_F(MainWindowButtonsTest, NewEmployeeSelectsOnlyTheAddedEmployeeAndCancelKeepsTheSelection)
{
    CreateDatabase("Acme Payroll");
    const int employer = AddEmployer(kAle, "Acme Payroll");
    const std::vector<int> keys = AddEmployees(kAle, employer, {{"Adams", "Ann"}, {"Baker", "Bea"}});
    // The editor's Add, as its contract has it: stored under the key it was given.
    const auto add = [&](ModalRun& run) {
        // New mode, not edit mode, with the chosen employer's key, as the main window sets them
        // before it opens the editor.
        EXPECT_EQ(newEmployeeMode, 1);
        EXPECT_EQ(employeeEditMode, 0);
        EXPECT_EQ(aleEmployeeEditor.NewEmployeeCompanyKey, employer);
        // The employee is stored directly under the key the editor was given. The two flags below
        // stand for what the editor leaves set after an add.
        AddEmployees(kAle, aleEmployeeEditor.NewEmployeeCompanyKey, {{"Zeller", "Zoe"}});
        employeeSaved = 1;
        employeeEditMode = 1;
        run.End(kAleEditorResult);
    };
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             // With two rows selected, the first New Employee is cancelled by the second step, and
             // the selection must survive it. The second New Employee adds.
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 1}));
             ASSERT_TRUE(run.Click(kNewEmployee));
             EXPECT_EQ(SelectedKeys(), (std::vector<int>{keys[0], keys[1]})) << "cancelled";
             ASSERT_TRUE(run.Click(kNewEmployee));
             // The selection is compared with the key the ALE facade reports after the add, and
             // selectedALEEmployees must hold that one employee only.
             EXPECT_EQ(SelectedKeys(), std::vector<int>{recipientALEFacade.getALERecipientPK()});
             EXPECT_EQ(selectedALEEmployees.size(), 1U);
             EXPECT_EQ(employeeFamily, kAle);
             run.End(ui::IDCANCEL);
         },
         [](ModalRun& run) { run.End(ui::IDCANCEL); }, add});
}

TEST_F(MainWindowButtonsTest, DeleteListsTheSelectedSortedAndDeletesThemAllOnlyOnConfirm)
{
    CreateDatabase("Acme Payroll");
    const int employer = AddEmployer(kGeneral, "Acme Payroll");
    const std::vector<int> keys = AddEmployees(
        kGeneral, employer, {{"Young", "Yves", "Q"}, {"", "Ann"}, {"Baker", "Bea"}, {"Keep", "Kim"}});
    // Rows read as last name, comma, first name and middle initial. An empty last name still gives
    // its comma, so ", Ann" sorts first.
    const QStringList expected{", Ann", "Baker, Bea", "Young, Yves Q"};
    // Counts how many times the confirmation came up, which picks its way out: Cancel, then
    // Escape, then closing the window with a picture saved first.
    int ways = 0;
    const auto cancel = [&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Delete Employee(s)");
        QStringList rows;
        for (int row = 0; row < run.Target()->GetCount(kDeleteList); ++row) {
            rows << run.Target()->GetItemText(kDeleteList, row);
        }
        EXPECT_EQ(rows, expected);
        switch (ways++) {
        case 0:
            run.Click(ui::IDCANCEL);
            break;
        case 1:
            run.PressKey(QKeyCombination(Qt::Key_Escape));
            break;
        default:
            EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "delete-employees")));
            run.Window().close();
            break;
        }
    };
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kGeneral);
             // In the sorted list, rows 0, 1 and 3 are ", Ann", "Baker, Bea" and "Young, Yves Q",
             // which leaves "Keep, Kim" as the one not selected.
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 1, 3}));
             const std::vector<int> before = SelectedKeys();
             // Three dismissals in a row, one for each way out. Each must leave the selection and
             // all four rows as they were.
             for (int i = 0; i < 3; ++i) {
                 ASSERT_TRUE(run.Click(kDeleteEmployee));
                 EXPECT_EQ(SelectedKeys(), before) << "way out " << i;
                 EXPECT_EQ(window_.GetCount(kEmployeeList), 4);
             }
             // The fourth Delete is confirmed with OK by the last step, and the three selected
             // employees go.
             ASSERT_TRUE(run.Click(kDeleteEmployee));
             EXPECT_EQ(Rows(kEmployeeList), QStringList{"Keep, Kim"});
             EXPECT_EQ(window_.GetSelCount(kEmployeeList), 0);
             // With nothing selected after the delete, Delete and Update are both disabled.
             EXPECT_FALSE(window_.IsEnabled(kDeleteEmployee) || window_.IsEnabled(kUpdateEmployee));
             window_.EndDialog(ui::IDCANCEL); // the database stays open to be read
         },
         cancel, cancel, cancel, [](ModalRun& run) { run.Click(ui::IDOK); }});
    // The count is read from the file after Run, so it shows the deletes were stored and not only
    // taken from the list.
    EXPECT_EQ(recipientGENFacade.GetRecipientListCount(employer), 1);
    EXPECT_EQ(keys.size(), 4U);
}

TEST_F(MainWindowButtonsTest, AnEmployeeTheStoreKeepsIsNamedAfterTheDelete)
{
    const std::string path = CreateDatabase("Acme Payroll");
    const int employer = AddEmployer(kAle, "Acme Payroll");
    const std::vector<int> keys =
        AddEmployees(kAle, employer, {{"Adams", "Ann"}, {"Baker", "Bea", "Q"}, {"Cole", "Cy"}});
    // Keys 1 and 2 refuse to be deleted, so only Adams goes out of the three selected.
    test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                           "create temp trigger keep before delete on recipient_C_1 when old.PK in (" +
                               std::to_string(keys[1]) + ", " + std::to_string(keys[2]) +
                               ") begin select raise(abort, 'kept'); end;");
    QString said;
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kAle);
             ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 1, 2}));
             ASSERT_TRUE(run.Click(kDeleteEmployee));
             // The refused employees stay in the list, still in its sorted order.
             EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Baker, Bea Q", "Cole, Cy"}));
             run.End(ui::IDCANCEL);
         },
         [](ModalRun& run) { run.Click(ui::IDOK); },
         [&](ModalRun& run) {
             // The third step is the error box that follows the confirmation. Its text is kept to
             // be checked after Run, once the box is closed.
             said = run.Text(kErrorText);
             EXPECT_EQ(run.Caption(), "Delete Employee(s)");
             run.Click(ui::IDOK);
         }});
    // The message is a heading, a blank line, then one tab-indented name per line.
    EXPECT_EQ(said, "The following employees could not be deleted:\n\n\tBaker, Bea Q\n\tCole, Cy");
}

// The employees are deleted in the order of their keys, which here runs
// against the list's: those refused still stay and are named as listed.
TEST_F(MainWindowButtonsTest, TheRefusedAreNamedInTheListsOrderWhateverTheirKeys)
{
    // The people are added Dunn first, so their keys run against the sorted list. The refused
    // positions 0 and 2 are Dunn and Baker.
    CreateDatabase("Acme Payroll");
    const std::vector<test::Person> people{
        {"Dunn", "Di"}, {"Cole", "Cy"}, {"Baker", "Bea", "Q"}, {"Adams", "Ann"}};
    AddRefusing(people, {0, 2});
    std::vector<std::string> said;
    const auto confirm = [](ModalRun& run) { run.Click(ui::IDOK); };
    const auto named = [&](ModalRun& run) {
        said.push_back(run.Text(kErrorText).toStdString());
        run.Click(ui::IDOK);
    };
    Run({[&](ModalRun& run) {
             for (const auto& [family, table] : kFamilies) {
                 ChooseEmployer(run, family);
                 // Rows 0, 1 and 3 of the list are Adams, Baker and Dunn. Adams goes, Baker and
                 // Dunn are refused, and Cole, not selected, stays.
                 ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 1, 3}));
                 ASSERT_TRUE(run.Click(kDeleteEmployee));
                 EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Baker, Bea Q", "Cole, Cy", "Dunn, Di"}))
                     << table;
             }
             run.End(ui::IDCANCEL);
         },
         confirm, named, confirm, named});
    const std::string expected =
        "The following employees could not be deleted:\n\n\tBaker, Bea Q\n\tDunn, Di";
    EXPECT_EQ(said, (std::vector<std::string>{expected, expected}));
}

// Among many employees of each family, those the store refuses stay and are
// named in the list's order; all the others go, with one commit.
TEST_F(MainWindowButtonsTest, TheRefusedAmongManyStayWithOneCommit)
{
    const std::string path = CreateDatabase("Acme Payroll");
    std::vector<test::Person> people;
    for (int n = 0; n < 60; ++n) {
        // Person n is named Name(59 - n), so positions 3 and 40 are Name56 and Name19, the two
        // that must stay.
        people.push_back({"Name" + std::to_string(59 - n), "Pat"}); // keys run against the list's order
    }
    AddRefusing(people, {3, 40});
    std::vector<std::string> said;
    std::vector<std::uint32_t> commits;
    const auto named = [&](ModalRun& run) {
        said.push_back(run.Text(kErrorText).toStdString());
        run.Click(ui::IDOK);
    };
    Run({[&](ModalRun& run) {
             for (const auto& [family, table] : kFamilies) {
                 ChooseEmployer(run, family);
                 // iota fills the vector with 0 to 59, so every row of the list is selected.
                 std::vector<int> every(60);
                 std::iota(every.begin(), every.end(), 0);
                 ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, every));
                 ASSERT_EQ(window_.GetSelCount(kEmployeeList), 60) << table;
                 // The change counter is read just before and just after the delete. The
                 // difference is the number of commits the delete made.
                 const std::uint32_t before = CommitsOf(path);
                 ASSERT_TRUE(run.Click(kDeleteEmployee));
                 commits.push_back(CommitsOf(path) - before);
                 // The list sorts by string, so Name19 comes before Name56.
                 EXPECT_EQ(Rows(kEmployeeList), (QStringList{"Name19, Pat", "Name56, Pat"})) << table;
             }
             run.End(ui::IDCANCEL);
         },
         [](ModalRun& run) { run.Click(ui::IDOK); }, named, [](ModalRun& run) { run.Click(ui::IDOK); },
         named});
    const std::string expected =
        "The following employees could not be deleted:\n\n\tName19, Pat\n\tName56, Pat";
    EXPECT_EQ(said, (std::vector<std::string>{expected, expected}));
    // One commit for each family means the 58 deletes that went ahead were written together, and
    // the two refusals did not split them.
    EXPECT_EQ(commits, (std::vector<std::uint32_t>{1, 1}));
}

// Cancel, in the wait for another program's write or in the deleting itself,
// deletes nothing, says so and keeps the highlight.
TEST_F(MainWindowButtonsTest, ACancelledDeleteDeletesNothing)
{
    const std::string path = CreateDatabase("Acme Payroll");
    const std::vector<test::Person> people{{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}};
    // One run of the delete: the family, whether another program holds the file and how, and what
    // the run showed, said and left highlighted.
    struct Case {
        int family;
        bool held;              // another program holds the file as the delete starts
        bool reading = false;   // that program only reads it
        QStringList shown = {}; // what the wait windows said
        QString said = {};
        std::vector<int> highlighted = {};
    };
    // Six runs: ALE and General each with a write lock held, with no lock, and with a read lock.
    std::vector<Case> cases{{kAle, true},      {kAle, false},      {kGeneral, true},
                            {kGeneral, false}, {kAle, true, true}, {kGeneral, true, true}};
    std::map<int, int> employers;
    for (const int family : {kAle, kGeneral}) {
        employers[family] = AddEmployer(family, "Acme Payroll");
        AddEmployees(family, employers[family], people);
    }
    // With no show delay, the wait window paints at its first tick, so every run shows it.
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    // Shared by the main-window step and the observer, so each painting is recorded against the
    // run in progress.
    std::size_t now = 0;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
        QStringList texts{window.Window()->windowTitle()};
        for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                // Only the first three words of each visible label are kept, for example "Another
                // program is". The expected text then does not depend on the rest of the line.
                texts << label->text().section(QLatin1Char(' '), 0, 2);
            }
        }
        cases[now].shown << texts.join(QLatin1Char('|'));
        EXPECT_TRUE(window.Window()->grab().save(
            test::PngPath("main-window", cases[now].held ? "delete-waiting-for-lock" : "delete-deleting")));
        // Cancel is clicked at the first painting of each run, so each run records exactly one
        // line.
        window.CancelButton()->click();
    });
    std::unique_ptr<test::HeldByChild> other;
    // The first step runs all six deletes. For each run, two more steps follow: the confirmation,
    // and the message that comes after it.
    std::vector<ModalScript::Step> steps{[&](ModalRun& run) {
        for (now = 0; now < cases.size(); ++now) {
            ChooseEmployer(run, cases[now].family);
            ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 2}));
            ASSERT_TRUE(run.Click(kDeleteEmployee));
            cases[now].highlighted = window_.GetSelItems(kEmployeeList);
        }
        window_.EndDialog(ui::IDCANCEL); // the database stays open to be read
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        steps.push_back([&, i](ModalRun& run) {
            if (cases[i].held) {
                // The lock is taken just before OK, so the delete starts with the file held, and
                // it is kept until the message has come up.
                other = cases[i].reading ? HoldReadLock(path) : HoldWriteLock(path);
                ASSERT_TRUE(other->Held());
            }
            run.Click(ui::IDOK);
        });
        steps.push_back([&, i](ModalRun& run) {
            cases[i].said = run.Text(kErrorText);
            // Letting the other program go here leaves the file free for the next run.
            other.reset();
            run.Click(ui::IDOK);
        });
    }
    Run(std::move(steps));
    // The observer and the delay are global to the window class, so they are put back before later
    // tests.
    ui::ProgressWindow::SetObserver(nullptr);
    ui::ProgressWindow::SetShowDelay(showDelay);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "family " << c.family
                                        << (c.held ? (c.reading ? ", read" : ", lock held") : ", deleting"));
        const QString waited =
            c.held ? QStringLiteral("Delete Employee(s)|The employees are|Another program is|0 of 60")
                   : QStringLiteral("Delete Employee(s)|Deleting employee 1|0 of 2");
        // Each run's pictures are joined with '#'. A single expected line means the window painted
        // once before its Cancel.
        EXPECT_EQ(c.shown.join(QLatin1Char('#')).toStdString(), waited.toStdString());
        // A Cancel while another program holds the file names that cause.
        EXPECT_EQ(c.said.toStdString(), c.held ? kDeleteBusyText : kDeleteCancelledText);
        // Rows 0 and 2 stay highlighted after a cancelled delete, whatever the cause.
        EXPECT_EQ(c.highlighted, (std::vector<int>{0, 2}));
    }
    // All three employees of each family are still stored after the six cancelled runs.
    EXPECT_EQ(recipientALEFacade.GetRecipientListCount(employers[kAle]), 3);
    EXPECT_EQ(recipientGENFacade.GetRecipientListCount(employers[kGeneral]), 3);
}

TEST(DeleteRecipientDialogResult, EveryWayOutButConfirmGives200)
{
    DeleteRecipientDialog dialog;
    ModalScript script;
    // The two steps serve the two DoModal calls in order: Cancel first, then closing the window.
    script.Then([](ModalRun& run) { run.Click(ui::IDCANCEL); });
    script.Then([](ModalRun& run) { run.Window().close(); });
    EXPECT_EQ(dialog.DoModal(), kDeleteCancelled);
    EXPECT_EQ(dialog.DoModal(), kDeleteCancelled);
}

// --- conversion -------------------------------------------------------------------------

class ConversionTest : public test::MainWindowTest {
protected:
    // Every conversion test starts from its own new company file, whose path is kept for byte
    // comparisons.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        path_ = CreateDatabase("Acme Payroll");
    }

    // The first step answers the question box with OK. The steps in after then handle, in order,
    // the boxes that come up after it. The question's DoModal result is returned.
    static int Answer(ui::Dialog& question, std::vector<ModalScript::Step> after)
    {
        ModalScript script;
        script.Then([](ModalRun& run) { run.Click(ui::IDOK); });
        for (ModalScript::Step& step : after) {
            script.Then(std::move(step));
        }
        const int result = question.DoModal();
        // Google Test builds the streamed message only when the check fails, so front() is read
        // only when there are problems.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        return result;
    }

    // Builds a General employee whose text fields are each their own name plus twenty copies of
    // one letter. For n of 0 that letter is 'a', and for n of 1 it is 'b'.
    static RecipientGENInfo LongRecipient(int n)
    {
        RecipientGENInfo r;
        for (const EmployeeTextPair& pair : kEmployeeTextPairs) {
            (r.*pair.genSet)(pair.genName + std::string(20, 'a' + static_cast<char>(n)));
        }
        // This flag comes through the conversion as getaddress_alerec_notus on the ALE side, and
        // it is still set after the way back.
        r.setrecnotinusstate(true);
        // Only the odd slots are filled, so the conversion must keep both filled and empty slots
        // in place.
        for (int slot = 1; slot <= records::kSlotCount; slot += 2) { // even slots stay empty
            for (const EmployeeSlotPair& pair : kEmployeeSlotPairs) {
                (r.*pair.genSet)(slot, pair.name + std::to_string(slot));
            }
            r.setCovered(slot % records::kPeriodCount, slot, true);
        }
        // The birth date and the sponsor name are General-only fields. The way back finds them
        // empty.
        r.setDOB("01/02/1980");
        r.setSName("Sponsor Inc");
        return r;
    }

    std::string path_;
};

// Of a 1095-B middle name only the initial goes to Form 1095-C: the first
// character after any blanks, so that " Ann" gives "A", never the blank.
TEST(ConversionRecordsTest, AMiddleNameBecomesItsFirstLetter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ann", "A"}, {" Ann", "A"}, {"\u00A0\u3000Ann", "A"}, {"\u00C9va", "\u00C9"}, {"J.", "J"},
        {"", ""},     {"   ", ""},
    };
    for (const auto& [middle, initial] : cases) {
        SCOPED_TRACE(middle);
        RecipientGENInfo recipient;
        recipient.setName("Mary");
        recipient.setMName(middle);
        recipient.setLName("Major");
        // The first and last names here are short, so they pass through unchanged, and only the
        // middle name is reduced.
        const RecipientALEInfo employee = AleEmployeeFrom(recipient);
        EXPECT_EQ(employee.getMName(), initial);
        EXPECT_EQ(employee.getName(), "Mary");
        EXPECT_EQ(employee.getLName(), "Major");
    }
}

TEST_F(ConversionTest, GeneralToAleCutsNamesKeepsCoveredIndividualsAndBackAgainKeepsTheMappedFields)
{
    CompanyGENInfo filer;
    for (const EmployerTextPair& pair : kEmployerTextPairs) {
        (filer.*pair.genSet)(std::string("G-") + pair.genName);
    }
    // The employer's not-US flag is set here and must come through as getalecomp_notus_check.
    filer.setnot_US_gencheck(true);
    // Issuer name and contact middle name are General-only and set here. After the round trip
    // through ALE they come back empty.
    filer.setIssuerName("Issuer Co");
    filer.setContactmiddle("M");
    // The conversion works on the employer named by currentCompanyPK, so it is pointed at the one
    // just added.
    currentCompanyPK = companyGENFacade.AddCompanyInfo(filer);
    std::vector<RecipientGENInfo> originals;
    for (int n = 0; n < 2; ++n) {
        RecipientGENInfo r = LongRecipient(n);
        r.setCompany_FK(currentCompanyPK);
        ASSERT_EQ(recipientGENFacade.AddRecipientGENInfo(r), 1);
        originals.push_back(r);
    }
    {
        ConvertGeneraltoALE question;
        EXPECT_EQ(Answer(question, {[](ModalRun& run) {
                             EXPECT_EQ(run.Target()->Template().id, kGeneralToAleDoneDialog);
                             run.Click(ui::IDOK);
                         }}),
                  kConvertGeneralToAleDialog);
    }
    // The employer moved: no General employer is left and one ALE employer exists.
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
    ASSERT_EQ(companyALEFacade.GetCompanyListCount(), 1);
    const int aleKey = companyALEFacade.GetCompanyPK();
    const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(aleKey);
    for (const EmployerTextPair& pair : kEmployerTextPairs) {
        EXPECT_EQ((employer.*pair.aleGet)(), std::string("G-") + pair.genName) << pair.aleName;
    }
    EXPECT_TRUE(employer.getalecomp_notus_check());
    const std::vector<RecipientALEInfo> employees = recipientALEFacade.getALERecipients(aleKey);
    ASSERT_EQ(employees.size(), 2U);
    for (std::size_t i = 0; i < employees.size(); ++i) {
        const RecipientALEInfo& e = employees[i];
        const std::string tail(20, 'a' + static_cast<char>(i));
        // Names are cut to 20 characters. "Name" followed by twenty letters is 24 characters and
        // keeps its first 20.
        EXPECT_EQ(e.getName(), ("Name" + tail).substr(0, 20));
        EXPECT_EQ(e.getLName(), ("LName" + tail).substr(0, 20));
        // The middle name "MName" plus its tail keeps only its first letter, M.
        EXPECT_EQ(e.getMName(), "M");
        // The SSN and country are not names, so they keep all their characters.
        EXPECT_EQ(e.getSSN(), "SSN" + tail);
        EXPECT_EQ(e.getCountry(), "Country" + tail);
        EXPECT_TRUE(e.getaddress_alerec_notus());
        // ALE-only fields start from their defaults: age 0 and not validated.
        EXPECT_EQ(e.getEmpage(), 0);
        EXPECT_FALSE(e.getValidated());
        // Every slot field and every covered period is copied as it was, the empty even slots
        // included.
        for (int slot = 1; slot <= records::kSlotCount; ++slot) {
            for (const EmployeeSlotPair& pair : kEmployeeSlotPairs) {
                EXPECT_EQ((e.*pair.aleGet)(slot), (originals[i].*pair.genGet)(slot)) << pair.name << slot;
            }
            for (int period = 0; period < records::kPeriodCount; ++period) {
                EXPECT_EQ(e.getCovered(period, slot), originals[i].getCovered(period, slot));
            }
        }
    }

    // ...and back: the mapped fields stay, the ALE-only and General-only ones are gone.
    RecipientALEInfo withOffer = employees[0];
    // An ALE-only offer code is stored before the employer goes back to General.
    withOffer.setAllOffCov("1E");
    ASSERT_EQ(recipientALEFacade.UpdateRecipientALEInfo(withOffer), 1);
    // The way back converts the ALE employer, so currentCompanyPK must name it.
    currentCompanyPK = aleKey;
    {
        ConvertALEtoGeneral question;
        Answer(question, {[](ModalRun& run) {
                   EXPECT_EQ(run.Target()->Template().id, kAleToGeneralDoneDialog);
                   run.Click(ui::IDOK);
               }});
    }
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 0);
    const int genKey = companyGENFacade.GetCompanyPK();
    const CompanyGENInfo back = companyGENFacade.CompanytoViewInfo(genKey);
    for (const EmployerTextPair& pair : kEmployerTextPairs) {
        EXPECT_EQ((back.*pair.genGet)(), (filer.*pair.genGet)()) << pair.genName;
    }
    EXPECT_EQ(back.getIssuerName(), "");
    EXPECT_EQ(back.getContactmiddle(), "");
    const std::vector<RecipientGENInfo> recipients = recipientGENFacade.getGENRecipients(genKey);
    ASSERT_EQ(recipients.size(), 2U);
    EXPECT_EQ(recipients[0].getName(), employees[0].getName());
    // Slot 1 was filled and slot 2 left empty, and the way back keeps both as they were.
    EXPECT_EQ(recipients[0].getCName(1), "CName1");
    EXPECT_EQ(recipients[0].getCName(2), "");
    EXPECT_EQ(recipients[0].getSName(), "");
    EXPECT_EQ(recipients[0].getDOB(), "");
    EXPECT_TRUE(recipients[0].getsetrecnotinusstate());
}

// The completion box of a General to ALE conversion lists each employee
// whose first or last name was longer than the 20 characters Form 1095-C
// takes, counted as filed, as stored and as it is now, in a list that
// scrolls when there are many; a name the form takes is kept whole, and a
// conversion that cut nothing says only that it is done.
TEST_F(ConversionTest, GeneralToAleListsTheNamesItCut)
{
    // The destructor puts the screen room back even when an ASSERT ends the test early.
    struct Restore {
        ~Restore() { lw::ui::SetScreenRoom(QSize()); }
    } restore;
    // A 1024 by 768 screen room makes the box with 32 lines scroll its list instead of growing
    // past the screen. This is checked by the height test below.
    lw::ui::SetScreenRoom(QSize(1024, 768));
    CompanyGENInfo filer;
    filer.setName("Acme Payroll");
    currentCompanyPK = companyGENFacade.AddCompanyInfo(filer);
    // "Montgomery-Whitfield" and "Alexandria-Christina" are exactly 20 characters and stay whole.
    // "Bartholomew-Alexander" is 21 and loses its last letter. "Straßenmeister-Kleinz" is 21
    // characters but 22 as filed, so it keeps 19.
    std::vector<test::Person> people = {{"Montgomery-Whitfield", "Alexandria-Christina"},
                                        {"Lee", "Ann"},
                                        {"Lee", "Bartholomew-Alexander"},
                                        {"O'Abcdefghijklmnopqrs", "Jo"},
                                        {"Stra\u00DFenmeister-Kleinz", "\u00C6sa"},
                                        {"Seventeen-Letters", "Exactly-Seventeen"}};
    // The thirty long names, together with Bartholomew and Straßenmeister, make the 32 names that
    // were cut.
    for (int i = 0; i < 30; ++i) {
        people.push_back(
            {"Wolfeschlegelsteinhausen-Bergerdorff", "Maximiliana-Bartholomea-" + std::to_string(i)});
    }
    AddEmployees(kGeneral, currentCompanyPK, people);
    QString note;
    QString listed;
    ConvertGeneraltoALE question;
    Answer(question, {[&](ModalRun& run) {
               EXPECT_EQ(run.Target()->Template().id, kGeneralToAleDoneDialog);
               note = run.Target()->GetText(100);
               listed = run.Target()->GetText(101);
               EXPECT_LE(run.Window().frameGeometry().height(), 768);
               EXPECT_TRUE(run.SavePng(test::PngPath("conversion", "general-to-ale-names-cut")));
               run.Click(ui::IDOK);
           }});
    EXPECT_EQ(note,
              "The names of 32 employees were longer than the 20 characters Form 1095-C takes for a first "
              "or last name, and were cut:");
    const QStringList lines = listed.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 32);
    // The expected lines run Lee, then Straßenmeister, then the thirty Wolfeschlegelsteinhausen
    // rows.
    EXPECT_EQ(lines[0], "Lee, Bartholomew-Alexander  is now  Lee, Bartholomew-Alexande");
    // "\u00DF" is filed as "ss": the cut keeps what the filing counts as 20.
    EXPECT_EQ(lines[1], "Stra\u00DFenmeister-Kleinz, \u00C6sa  is now  Stra\u00DFenmeister-Klei, \u00C6sa");
    EXPECT_EQ(lines[2], "Wolfeschlegelsteinhausen-Bergerdorff, Maximiliana-Bartholomea-0  is now  "
                        "Wolfeschlegelsteinha, Maximiliana-Bartholo");
    // The cut stays: the stored names are those the box gives; the names the
    // form takes, 20 characters or 21 with an apostrophe, are stored whole.
    const std::vector<RecipientALEInfo> employees =
        recipientALEFacade.getALERecipients(companyALEFacade.GetCompanyPK());
    // The stored employees are compared by position with the people list: the 20-character names
    // stay whole and the cut name is what the box showed.
    ASSERT_EQ(employees.size(), people.size());
    EXPECT_EQ(employees[0].getName(), "Alexandria-Christina");
    EXPECT_EQ(employees[0].getLName(), "Montgomery-Whitfield");
    EXPECT_EQ(employees[2].getName(), "Bartholomew-Alexande");
    EXPECT_EQ(employees[3].getLName(), "O'Abcdefghijklmnopqrs");

    // Nothing cut: the plain box.
    const std::string path = CreateDatabase("Short Names");
    ASSERT_FALSE(path.empty());
    currentCompanyPK = companyGENFacade.AddCompanyInfo(filer);
    AddEmployees(kGeneral, currentCompanyPK, {{"Lee", "Ann"}, {"Seventeen-Letters", "Exactly-Seventeen"}});
    ConvertGeneraltoALE plain;
    Answer(plain, {[](ModalRun& run) {
               // No control 101 means the box has no list, only the plain completion text.
               EXPECT_EQ(run.Target()->Control(101), nullptr);
               run.Click(ui::IDOK);
           }});
}

TEST_F(ConversionTest, AnEmployerWithoutEmployeesConvertsAndNoChangesNothing)
{
    CompanyALEInfo employer;
    employer.setName("Lone Employer");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    currentCompanyPK = companyALEFacade.GetCompanyPK();
    {
        ConvertALEtoGeneral question;
        ModalScript script;
        // This script answers the next DoModal with Cancel, and the question then returns IDCANCEL
        // with nothing converted.
        script.Then([](ModalRun& run) { run.Click(ui::IDCANCEL); });
        EXPECT_EQ(question.DoModal(), ui::IDCANCEL);
    }
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 1);
    ConvertALEtoGeneral question;
    Answer(question, {[](ModalRun& run) { run.Click(ui::IDOK); }});
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 0);
    // The employer's name comes through the conversion to the General side.
    EXPECT_EQ(companyGENFacade.CompanytoViewInfo(companyGENFacade.GetCompanyPK()).getName(), "Lone Employer");
}

TEST_F(ConversionTest, AFailedEmployeeInsertLeavesTheFileAsItWasAndSaysSo)
{
    CompanyALEInfo employer;
    employer.setName("Acme Payroll");
    ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    currentCompanyPK = companyALEFacade.GetCompanyPK();
    AddEmployees(kAle, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}});
    // recipient_B_1 is the General table. The third insert fails once two are in, so the
    // conversion fails partway through its three employees.
    test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                           "CREATE TEMP TRIGGER third_fails BEFORE INSERT ON recipient_B_1 "
                           "WHEN (SELECT count(*) FROM recipient_B_1) >= 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string before = FileBytes(path_);
    ConvertALEtoGeneral question;
    Answer(question, {[](ModalRun& run) {
               EXPECT_EQ(run.Caption(), kConversionFailedCaption);
               EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "conversion-failed")));
               run.Click(ui::IDOK);
           }});
    // Equal bytes show that the two inserts made before the failure were rolled back as well.
    EXPECT_TRUE(FileBytes(path_) == before) << "the file changed";
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 1);
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 0);
    EXPECT_EQ(recipientALEFacade.GetRecipientListCount(currentCompanyPK), 3);
}

// Another program writing to the file makes the conversion wait in the
// program's one wait window; Cancel there converts nothing and says so.
TEST_F(ConversionTest, ACancelledWaitForAnotherProgramsWriteConvertsNothing)
{
    CompanyGENInfo filer;
    filer.setName("Acme Payroll");
    currentCompanyPK = companyGENFacade.AddCompanyInfo(filer);
    ASSERT_GE(currentCompanyPK, 0);
    AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}});
    const std::string before = FileBytes(path_);
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    QString waited;
    ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
        waited = window.Window()->windowTitle();
        window.CancelButton()->click();
    });
    // The write lock is taken before the conversion starts. The observer cancels at the first
    // painting of the wait window.
    std::unique_ptr<test::HeldByChild> other = HoldWriteLock(path_);
    ASSERT_TRUE(other->Held());
    ConvertGeneraltoALE question;
    Answer(question, {[&](ModalRun& run) {
               EXPECT_EQ(run.Caption(), kConversionCancelledCaption);
               // Cancelled while another program held the file: the box names it.
               EXPECT_EQ(run.Text(kErrorText), ConversionHeldText());
               // The other program is let go while the message is up, before the box closes.
               other.reset();
               run.Click(ui::IDOK);
           }});
    ui::ProgressWindow::SetObserver(nullptr);
    ui::ProgressWindow::SetShowDelay(showDelay);
    // The wait window showed the conversion's own caption while it waited for the lock.
    EXPECT_EQ(waited, "Converting the Employer");
    EXPECT_TRUE(FileBytes(path_) == before) << "the file changed";
    EXPECT_EQ(companyGENFacade.GetCompanyListCount(), 1);
    EXPECT_EQ(companyALEFacade.GetCompanyListCount(), 0);
}

// Both directions show the wait window from the first employee read: it
// counts the employees read, then those converted. Its Cancel, while the
// conversion reads or while it converts, before the commit, leaves the file
// exactly as it was and says that nothing was converted; without Cancel the
// employer moves with all its employees.
TEST_F(ConversionTest, TheWaitWindowCountsTheEmployeesReadThenConvertedAndItsCancelConvertsNothing)
{
    // One conversion: the family, the count at which Cancel is clicked, the texts the window
    // showed, and the caption of the box at the end.
    struct Case {
        int family;
        QString cancelAt; // the count at which Cancel is clicked; none when empty
        QStringList shown = {};
        QString caption = {};
    };
    std::vector<Case> cases;
    for (const int family : {kGeneral, kAle}) {
        // Each family is run three times: cancelled while reading, cancelled while converting, and
        // not cancelled.
        for (const char* at : {"1 of 3 employees read", "2 of 3 employees converted", ""}) {
            cases.push_back({family, QString::fromUtf8(at)});
        }
    }
    const int showDelay = ui::ProgressWindow::ShowDelay();
    ui::ProgressWindow::SetShowDelay(0);
    for (Case& c : cases) {
        const bool cancel = !c.cancelAt.isEmpty();
        SCOPED_TRACE(testing::Message()
                     << "family " << c.family << ", cancel at " << c.cancelAt.toStdString());
        // The file name keeps the six cases apart. The length of the cancel text is added, so
        // "Cancelled General21" and "Converted General0" differ.
        ASSERT_FALSE(CreateDatabase(std::string(cancel ? "Cancelled " : "Converted ") +
                                    (c.family == kGeneral ? "General" : "ALE") +
                                    std::to_string(c.cancelAt.size()))
                         .empty());
        currentCompanyPK = AddEmployer(c.family, "Acme Payroll");
        AddEmployees(c.family, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}});
        const std::string path = createDatabaseFacade.getpathcom();
        const std::string before = FileBytes(path);
        ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
            QStringList texts{window.Window()->windowTitle()};
            for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                if (label->isVisible()) {
                    texts << label->text();
                }
            }
            // A picture is taken only at the first painting of a conversion that runs to its end.
            if (c.shown.isEmpty() && !cancel) {
                EXPECT_TRUE(window.Window()->grab().save(
                    test::PngPath("conversion", c.family == kGeneral ? "general-to-ale-waiting"
                                                                     : "ale-to-general-waiting")));
            }
            const QString shown = texts.join(QLatin1Char('|'));
            // A text repeated in a row is recorded once, so several paintings of one count leave
            // one entry.
            if (c.shown.isEmpty() || c.shown.back() != shown) {
                c.shown << shown;
            }
            // The count is the last visible label. Cancel is clicked when it matches, for example
            // "1 of 3 employees read".
            if (cancel && texts.back() == c.cancelAt) {
                window.CancelButton()->click();
            }
            // Put aside, the window shows the next step's count at once.
            window.Window()->hide();
        });
        // Keeps the end box's caption. A cancelled conversion must also say that nothing was
        // converted.
        const auto answer = [&c, cancel](ModalRun& run) {
            c.caption = run.Caption();
            if (cancel) {
                EXPECT_EQ(run.Text(kErrorText), kConversionCancelledText);
            }
            run.Click(ui::IDOK);
        };
        if (c.family == kGeneral) {
            ConvertGeneraltoALE question;
            Answer(question, {answer});
        } else {
            ConvertALEtoGeneral question;
            Answer(question, {answer});
        }
        ui::ProgressWindow::SetObserver(nullptr);
        const QString converting =
            QStringLiteral("Converting the Employer|Converting the ") +
            (c.family == kGeneral ? QStringLiteral("General employer and its employees to ALE")
                                  : QStringLiteral("ALE employer and its employees to General"));
        QStringList expected;
        // The full sequence has eight entries: 0 to 3 employees read, then 0 to 3 converted.
        for (int read = 0; read <= 3; ++read) {
            expected << QStringLiteral("Converting the Employer|Reading the employees|%1 of 3 employees read")
                            .arg(read);
        }
        for (int converted = 0; converted <= 3; ++converted) {
            expected << converting + QStringLiteral("|%1 of 3 employees converted").arg(converted);
        }
        // A Cancel is the last thing the window shows.
        while (cancel && !expected.isEmpty() && !expected.back().endsWith(QLatin1Char('|') + c.cancelAt)) {
            // Cancelling at "2 of 3 employees converted" trims the list to the four read counts
            // and the first three converted ones.
            expected.removeLast();
        }
        EXPECT_EQ(c.shown.join(QLatin1Char('#')).toStdString(),
                  expected.join(QLatin1Char('#')).toStdString());
        // Counts the employers left in the family the conversion started from: one after a cancel,
        // none after a conversion.
        const int left = c.family == kGeneral ? companyGENFacade.GetCompanyListCount()
                                              : companyALEFacade.GetCompanyListCount();
        if (cancel) {
            EXPECT_EQ(c.caption, kConversionCancelledCaption);
            EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
            EXPECT_EQ(left, 1);
        } else {
            // A conversion that runs to its end closes with the completion box captioned
            // Confirmation.
            EXPECT_EQ(c.caption, "Confirmation");
            EXPECT_EQ(left, 0);
            const int moved = c.family == kGeneral
                                  ? recipientALEFacade.GetRecipientListCount(companyALEFacade.GetCompanyPK())
                                  : recipientGENFacade.GetRecipientListCount(companyGENFacade.GetCompanyPK());
            EXPECT_EQ(moved, 3);
        }
    }
    ui::ProgressWindow::SetShowDelay(showDelay);
}

// Another program holding the file, reading it, writing to it or in the
// middle of a commit that keeps readers out too ("exclusive"): opens a
// transaction and keeps it until the test lets it go.
int HoldCompanyFile(const std::vector<std::string>& arguments)
{
    // The role expects exactly the file path and the kind of hold. Any other count returns 2
    // without opening the file.
    if (arguments.size() != 2) {
        return 2;
    }
    sqlite3* db = nullptr;
    // "write" takes SQLite's reserved lock, which keeps other writers out but lets readers in.
    // "exclusive" keeps readers out as well. Anything else holds a shared lock through a read.
    const char* hold = arguments[1] == "write"       ? "begin immediate;"
                       : arguments[1] == "exclusive" ? "begin exclusive;"
                                                     : "begin; select count(*) from sqlite_master;";
    const bool held = sqlite3_open(arguments[0].c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, hold, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The test's Ready() reports whether the hold was taken.
    test::TellTestReady(held);
    test::WaitUntilLetGo();
    // The transaction is rolled back only after the test lets go, so the lock lasts for the whole
    // conversion.
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
const bool kHoldCompanyFileRole =
    test::RegisterSecondProgramRole("conversion-hold-company-file", HoldCompanyFile);

// A conversion waits for another program that reads or writes the file in
// the wait window; when the wait runs out it converts nothing and says that
// another program holds the file.
TEST_F(ConversionTest, AnotherProgramHoldingTheFilePastTheWaitConvertsNothingAndSaysSo)
{
    // The destructor puts back the observer, the show delay and both busy timeouts, even when an
    // ASSERT ends the test early.
    struct Restore {
        ~Restore()
        {
            ui::ProgressWindow::SetObserver(nullptr);
            ui::ProgressWindow::SetShowDelay(showDelay);
            SetConversionLockWait(CppSQLite3DB::kDefaultBusyTimeoutMs);
            DatabaseHolder1095::companyDatabase.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
        }
        // The delay is saved when restore is built, before it is set to zero below.
        int showDelay = ui::ProgressWindow::ShowDelay();
    } restore;
    ui::ProgressWindow::SetShowDelay(0);
    // A 300 ms lock wait ends each conversion quickly while the other program keeps its hold.
    SetConversionLockWait(300);
    for (const int family : {kGeneral, kAle}) {
        for (const char* hold : {"read", "write"}) {
            SCOPED_TRACE(testing::Message() << "family " << family << ", another program " << hold << "s");
            ASSERT_FALSE(
                CreateDatabase(std::string("Held ") + hold + (family == kGeneral ? " General" : " ALE"))
                    .empty());
            // Should the conversion go ahead, its commit does not wait long.
            DatabaseHolder1095::companyDatabase.setBusyTimeout(300);
            currentCompanyPK = AddEmployer(family, "Acme Payroll");
            AddEmployees(family, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}});
            const std::string path = createDatabaseFacade.getpathcom();
            const std::string before = FileBytes(path);
            QString waited; // the wait window's line, once it says what it waits for
            ui::ProgressWindow::SetObserver([&](ui::ProgressWindow& window) {
                for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                    if (label->isVisible() &&
                        label->text().startsWith(QStringLiteral("Another program is"))) {
                        // Keeps the caption and the first three words of the line that names
                        // another program, for example "Converting the Employer|Another program
                        // is".
                        waited = window.Window()->windowTitle() + QLatin1Char('|') +
                                 label->text().section(QLatin1Char(' '), 0, 2);
                    }
                }
            });
            // The other program gets the file's path and the kind of hold. Ready() confirms the
            // hold before the conversion starts.
            test::SecondProgram other("conversion-hold-company-file", {path, hold});
            ASSERT_TRUE(other.Ready());
            QString caption;
            QString said;
            const auto answer = [&](ModalRun& run) {
                caption = run.Caption();
                said = run.Text(kErrorText);
                run.Click(ui::IDOK);
            };
            if (family == kGeneral) {
                ConvertGeneraltoALE question;
                Answer(question, {answer});
            } else {
                ConvertALEtoGeneral question;
                Answer(question, {answer});
            }
            // The other program is let go only after the conversion has given up, and its role
            // returns 0 once released.
            other.LetGo();
            EXPECT_EQ(other.ExitStatus(), 0);
            EXPECT_EQ(waited, "Converting the Employer|Another program is");
            EXPECT_EQ(caption, kConversionFailedCaption);
            EXPECT_EQ(said.toStdString(), ConversionHeldText().toStdString());
            // Both a read hold and a write hold leave the file byte for byte as it was, and the
            // employer stays in its family.
            EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
            EXPECT_EQ(family == kGeneral ? companyGENFacade.GetCompanyListCount()
                                         : companyALEFacade.GetCompanyListCount(),
                      1);
        }
    }
}

TEST(ConversionBoxes, Pictures)
{
    ConvertALEtoGeneral aleToGeneral;
    ConvertGeneraltoALE generalToAle;
    ALEtoGeneralConfirmation aleDone;
    GeneraltoALEConfirmation generalDone;
    const std::pair<ui::Dialog*, const char*> boxes[] = {{&aleToGeneral, "convert-ale-to-general"},
                                                         {&generalToAle, "convert-general-to-ale"},
                                                         {&aleDone, "ale-to-general-done"},
                                                         {&generalDone, "general-to-ale-done"}};
    for (const auto& [box, name] : boxes) {
        ModalScript script;
        // Every one of the four boxes is captioned Confirmation. Each is pictured and then ended
        // with IDCANCEL.
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Confirmation");
            EXPECT_TRUE(run.SavePng(test::PngPath("conversion", name)));
            run.End(ui::IDCANCEL);
        });
        box->DoModal();
    }
}

} // namespace
} // namespace lw

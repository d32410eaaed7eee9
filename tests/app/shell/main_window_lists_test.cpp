// The main window's employer and employee lists on real company databases,
// driven through the window's controls: the one-row Form 1094-B list and the
// form-type box, row texts, the status box, the filters of both families,
// the published selection and its return after a refill, the database lines
// and the start button's caption, and the search for a company name across
// the catalogued databases.
#include "app/common/dialog_png.h"
#include "app/shell/main_window.h"
#include "app/state/menus.h"
#include "library/interface/database_holder.h"
#include "main_window_fixture.h"
#include "platform/ui/modal_script.h"
#include "support/bytes_elsewhere.h"
#include "support/sql_exec.h"

#include <QListWidget>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

// Lists of texts print as texts when a check fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace lw {
namespace {

using namespace main_window;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

using test::kAle;
using test::kGeneral;
using test::Person;

// Read by another process: an open and close here would drop the program's
// locks on the file it has open.
std::string FileBytes(const std::string& path)
{
    return test::BytesReadElsewhere(path);
}

class MainWindowListsTest : public test::MainWindowTest {
protected:
    void Filter(ModalRun& run, const QString& text)
    {
        run.Type(kEmployeeFilter, text, true);
        if (text.isEmpty()) {
            run.PressKey(QKeyCombination(Qt::Key_Backspace)); // what was there is selected
        }
        ASSERT_EQ(window_.GetText(kEmployeeFilter), text);
        ASSERT_TRUE(run.Click(kEmployeeFilterButton));
    }
};

TEST(MainWindowRowTexts, RowsAndLines)
{
    struct Case {
        const char* last;
        const char* first;
        const char* middle;
        const char* row;
    };
    const Case cases[] = {
        {"Smith", "John", "Q", "Smith, John Q"},
        {"Smith", "", "", "Smith"},
        {"", "Ann", "", ", Ann"},
        {"Smith  ", "John\t ", "Q  ", "Smith, John Q"},
        {"Smith", "   ", "", "Smith, "}, // a first name of blanks still joins
        {"Smith", "", "Q", "Smith Q"},
        {"O'Neil ", "Mary Ann", "", "O'Neil, Mary Ann"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmployeeRowText(c.last, c.first, c.middle), QString::fromUtf8(c.row)) << c.row;
    }
    EXPECT_EQ(EmployerRowText("Acme Payroll   "), "Acme Payroll");
    EXPECT_EQ(EmployeeCountText(12, 40), "  Employees  12 of 40");
    EXPECT_EQ(DatabaseNameLine("Acme Payroll", 2025), "Acme Payroll - 1095 Year 2025");
    const std::string path128(128, 'p');
    EXPECT_EQ(DatabasePathLine(path128), QString::fromStdString(path128));
    EXPECT_EQ(DatabasePathLine(path128 + "q.db"), QString::fromStdString(path128 + "q.db"))
        << "ends with the name";
}

TEST_F(MainWindowListsTest, GeneralFileShowsOneEmployerAndTheAleChoiceEmptiesTheList)
{
    CreateDatabase("Acme Payroll");
    const int beta = AddEmployer(kGeneral, "Beta Health");
    AddEmployer(kGeneral, "Acme Payroll");
    AddEmployees(kGeneral, beta, {{"Doe", "Jane"}});
    RunWindow([&](ModalRun& run) {
        EXPECT_EQ(Rows(kEmployerList), QStringList{"Acme Payroll"}) << "the first in the sort order";
        window_.SendCommand(cmd::kSortEmployerDescending);
        EXPECT_EQ(Rows(kEmployerList), QStringList{"Beta Health"});
        ASSERT_TRUE(run.Select(kEmployerList, 0));
        EXPECT_EQ(currentCompanyPK, beta);
        EXPECT_EQ(Rows(kEmployeeList), QStringList{"Doe, Jane"});
        EXPECT_TRUE(window_.IsEnabled(kUpdateEmployer) && window_.IsEnabled(kNewEmployee));
        EXPECT_FALSE(window_.IsEnabled(kNewEmployer) || window_.IsEnabled(kDeleteEmployer));
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kEFile));

        run.Type(kEmployeeFilter, "Doe", true);
        ASSERT_TRUE(run.Select(kFormType, kAle));
        EXPECT_EQ(window_.GetCount(kEmployerList), 0);
        EXPECT_EQ(window_.GetCount(kEmployeeList), 0);
        EXPECT_FALSE(window_.IsEnabled(kEmployerFilter));
        EXPECT_EQ(window_.GetText(kEmployeeFilter), "");
        EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  0 of 0");
        EXPECT_FALSE(window_.IsEnabled(kUpdateEmployer) || window_.IsEnabled(kUpdateEmployee));
        EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kEFile));
        EXPECT_EQ(formFamily, kAle);
        EXPECT_EQ(employeeFamily, kAle);
        EXPECT_EQ(currentCompanyPK, beta) << "kept until another employer is chosen";
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowListsTest, StatusBoxListsNotValidatedEmployeesInBothFamilies)
{
    std::vector<const char*> items;
    for (const char* item : kStatusItems) {
        items.push_back(item);
    }
    EXPECT_EQ(items, (std::vector<const char*>{"All Status", "NOT Printed", "Printed", "NOT Completed",
                                               "Completed", "NOT Validated", "Validated", "NOT Voided",
                                               "Voided", "NOT Corrected", "Corrected"}));
    CreateDatabase("Acme Payroll");
    for (int family : {kGeneral, kAle}) {
        std::vector<Person> people;
        for (int i = 0; i < 40; ++i) {
            people.push_back({"Last" + std::to_string(100 + i), "First", "", i % 10 >= 3});
        }
        AddEmployees(family, AddEmployer(family, "Acme Payroll"), people);
    }
    RunWindow([&](ModalRun& run) {
        for (int i = 0; i < window_.GetCount(kStatus); ++i) {
            EXPECT_EQ(window_.GetItemText(kStatus, i), kStatusItems[i]);
        }
        for (int family : {kGeneral, kAle}) {
            ChooseEmployer(run, family);
            EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  40 of 40");
            ASSERT_TRUE(run.Select(kStatus, 5));
            EXPECT_EQ(statusFilter, 5);
            EXPECT_EQ(window_.GetCount(kEmployeeList), 12) << family;
            EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  12 of 40");
            ASSERT_TRUE(run.Select(kStatus, 6));
            EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  28 of 40");
            ASSERT_TRUE(run.Select(kStatus, 0));
        }
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowListsTest, FiltersOfBothFamilies)
{
    CreateDatabase("Acme Payroll");
    const std::vector<Person> people = {
        {"Smith", "John", "Q"}, {"Smithers", "Ann"}, {"Blacksmith", "Tom"},
        {"Roth", "Keith"},      {"O'Brien", "Pat"},  {"Smyth", "Al"},
    };
    for (int family : {kGeneral, kAle}) {
        AddEmployees(family, AddEmployer(family, "Acme Payroll"), people);
    }
    const QStringList all = {"Blacksmith, Tom", "O'Brien, Pat",  "Roth, Keith",
                             "Smith, John Q",   "Smithers, Ann", "Smyth, Al"};
    struct Case {
        QString filter;
        QStringList general; // a plain text matches at the start of a name
        QStringList ale;     // and anywhere in it
    };
    const std::vector<Case> cases = {
        {"sm",
         {"Smith, John Q", "Smithers, Ann", "Smyth, Al"},
         {"Blacksmith, Tom", "Smith, John Q", "Smithers, Ann", "Smyth, Al"}},
        {"*th",
         {"Blacksmith, Tom", "Roth, Keith", "Smith, John Q", "Smyth, Al"},
         {"Blacksmith, Tom", "Roth, Keith", "Smith, John Q", "Smyth, Al"}},
        {"*th*",
         {"Blacksmith, Tom", "Roth, Keith", "Smith, John Q", "Smithers, Ann", "Smyth, Al"},
         {"Blacksmith, Tom", "Roth, Keith", "Smith, John Q", "Smithers, Ann", "Smyth, Al"}},
        {"O'B", {"O'Brien, Pat"}, {"O'Brien, Pat"}},
        {"", all, all},
    };
    RunWindow([&](ModalRun& run) {
        for (int family : {kGeneral, kAle}) {
            ChooseEmployer(run, family);
            EXPECT_EQ(Rows(kEmployeeList), all);
            for (const Case& c : cases) {
                Filter(run, c.filter);
                EXPECT_EQ(Rows(kEmployeeList), family == kGeneral ? c.general : c.ale)
                    << family << " " << c.filter.toStdString();
                EXPECT_EQ(window_.GetText(kEmployeeCount),
                          EmployeeCountText(window_.GetCount(kEmployeeList), 6));
            }
            window_.SendCommand(cmd::kSortEmployeesDescending);
            EXPECT_TRUE(window_.IsMenuItemChecked(cmd::kSortEmployeesDescending));
            EXPECT_FALSE(window_.IsMenuItemChecked(cmd::kSortEmployeesAscending));
            QStringList reversed(all.rbegin(), all.rend());
            EXPECT_EQ(Rows(kEmployeeList), reversed);
            window_.SendCommand(cmd::kSortEmployeesAscending);
        }
        run.End(ui::IDCANCEL);
    });
}

// A record without any name, as files of older versions store one, is
// listed when the filter matches every name, so that the clerk can find and
// name it; a typed name does not match it.
TEST_F(MainWindowListsTest, RecordsWithoutNamesAreListedUnfiltered)
{
    const std::string path = CreateDatabase("Acme Payroll");
    for (int family : {kGeneral, kAle}) {
        AddEmployees(family, AddEmployer(family, "Acme Payroll"), {{"Smith", "John"}, {"Nameless", ""}});
    }
    test::ExecOnFile(path, "update recipient_C_1 set Lname = NULL, name = NULL, Mname = NULL where Lname = "
                           "'Nameless'; update recipient_B_1 set Lname = NULL, respo_name = NULL, Mname = "
                           "NULL where Lname = 'Nameless';");
    const QStringList both = {"", "Smith, John"};
    RunWindow([&](ModalRun& run) {
        for (int family : {kGeneral, kAle}) {
            ChooseEmployer(run, family);
            EXPECT_EQ(Rows(kEmployeeList), both) << family;
            EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  2 of 2") << family;
            Filter(run, "sm");
            EXPECT_EQ(Rows(kEmployeeList), QStringList{"Smith, John"}) << family;
            for (const QString& every : {QString("*"), QString()}) {
                Filter(run, every);
                EXPECT_EQ(Rows(kEmployeeList), both) << family << " " << every.toStdString();
            }
        }
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowListsTest, SelectionIsPublishedWholeAndRestoredByKey)
{
    CreateDatabase("Acme Payroll");
    std::vector<Person> people;
    for (int i = 0; i < 1500; ++i) {
        people.push_back({"Name" + std::to_string(10000 + i), "Ann"});
    }
    const int employer = AddEmployer(kAle, "Acme Payroll");
    const std::vector<int> keys = AddEmployees(kAle, employer, people);
    RunWindow([&](ModalRun& run) {
        ChooseEmployer(run, kAle);
        ASSERT_EQ(window_.GetCount(kEmployeeList), 1500);
        ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {3, 5, 9}));
        EXPECT_EQ(selectedRecipientKeys, (std::vector<int>{keys[3], keys[5], keys[9]}));
        EXPECT_EQ(employeeToOpen, keys[9]);
        ASSERT_EQ(selectedALEEmployees.size(), 3u);
        EXPECT_EQ(selectedALEEmployees.Entries()[1].lastName, "Name10005");
        EXPECT_TRUE(window_.IsEnabled(kUpdateEmployee) && window_.IsEnabled(kDeleteEmployee));
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kPrintEmployeeForms));

        // A refill in the other order selects the same employees again.
        window_.SendCommand(cmd::kSortEmployeesDescending);
        EXPECT_EQ(window_.GetSelItems(kEmployeeList), (std::vector<int>{1490, 1494, 1496}));
        EXPECT_EQ(selectedRecipientKeys, (std::vector<int>{keys[9], keys[5], keys[3]}));
        EXPECT_EQ(employeeToOpen, keys[3]);

        // Filtered out: gone from the selection.
        Filter(run, "Name10003");
        EXPECT_EQ(selectedRecipientKeys, std::vector<int>{keys[3]});
        Filter(run, "");
        EXPECT_EQ(selectedRecipientKeys, std::vector<int>{keys[3]});

        window_.ControlAs<QListWidget>(kEmployeeList)->selectAll();
        EXPECT_EQ(selectedRecipientKeys.size(), 1500u) << "every highlighted row, not only 1024";
        EXPECT_EQ(selectedALEEmployees.size(), 1500u);
        window_.SendCommand(cmd::kSortEmployeesAscending);
        EXPECT_EQ(window_.GetSelCount(kEmployeeList), 1500);
        EXPECT_EQ(selectedRecipientKeys, keys);
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowListsTest, StartButtonCaptionsDatabaseLinesAndCloudBackupItem)
{
    const std::filesystem::path deep = folder_.path() / std::string(120, 'd');
    const std::string path = CreateDatabase("Acme Payroll", false, deep);
    ASSERT_GT(path.size(), 128u);
    RunWindow([&](ModalRun& run) {
        EXPECT_EQ(window_.GetText(kDatabaseName), "Acme Payroll - 1095 Year 2025");
        EXPECT_EQ(window_.GetText(kDatabasePath), QString::fromStdString(path)); // ends with the file name
        EXPECT_EQ(window_.GetText(kDatabaseButton), "Open Database");
        EXPECT_FALSE(window_.IsEnabled(kDatabaseButton));
        EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kOpenDatabase));
        EXPECT_TRUE(window_.IsMenuItemEnabled(cmd::kCloseDatabase));
        EXPECT_FALSE(window_.IsMenuItemEnabled(cmd::kDownloadCloudBackup)) << "no preferences row";

        createDatabaseFacade.dbclose();
        window_.ShowDatabaseCaption();
        EXPECT_EQ(window_.GetText(kDatabaseButton), "Open Database") << "a catalogue entry";
        EXPECT_TRUE(window_.IsEnabled(kDatabaseButton));
        EXPECT_EQ(window_.GetText(kDatabaseName), " ");
        EXPECT_EQ(window_.GetText(kDatabasePath), " ");

        DatabaseInfo entry("Acme Payroll", path, 2025, false, "", "Acme Payroll", 0);
        createDatabaseFacade.Deletedatabaseinfo(entry);
        larchwellFacade.insertpriorYearInfo(
            DatabaseInfo("Old Payroll", "/old/Old Payroll 2024.db", 2024, false, "", "Old Payroll", 0));
        window_.ShowDatabaseCaption();
        EXPECT_EQ(window_.GetText(kDatabaseButton), "Start New Year 2025 (Import Prior Year)");

        larchwellFacade.prioryearlist();
        window_.ShowDatabaseCaption();
        EXPECT_EQ(window_.GetText(kDatabaseButton), "New Employer");
        run.End(ui::IDCANCEL);
    });
}

TEST_F(MainWindowListsTest, SearchAcrossDatabasesMatchesExactNamesAndLeavesFilesAlone)
{
    // Catalogued in name order: the old file and the two near misses come
    // before the one that holds the exact name.
    const std::string old = CreateDatabase("A Old Schema");
    AddEmployer(kGeneral, "Old Company");
    createDatabaseFacade.dbclose();
    test::ExecOnFile(old, "update database set current_version = 5");
    const std::string near = CreateDatabase("B Near Misses");
    AddEmployer(kAle, "ACME");
    AddEmployer(kAle, "Trailing");
    createDatabaseFacade.dbclose();
    test::ExecOnFile(near, "update companies_C_1 set name = 'Acme ' where name = 'Trailing'");
    CreateDatabase("B Test File", true);
    AddEmployer(kGeneral, "Acme");
    CreateDatabase("C Gone");
    createDatabaseFacade.dbclose();
    std::filesystem::remove(folder_.path() / "C Gone 2025.db");
    const std::string open = CreateDatabase("D Acme Payroll");
    AddEmployer(kGeneral, "Acme");
    const std::string oldBytes = FileBytes(old);
    const std::string nearBytes = FileBytes(near);

    std::string found = "untouched";
    EXPECT_TRUE(window_.BuildCompanyListAcrossDatabases("Acme", found));
    EXPECT_EQ(found, "D Acme Payroll");
    EXPECT_FALSE(window_.BuildCompanyListAcrossDatabases("acme", found));
    EXPECT_EQ(found, "");
    found = "untouched";
    EXPECT_TRUE(window_.BuildCompanyListAcrossDatabases("Acme ", found)) << "the same bytes only";
    EXPECT_EQ(found, "B Near Misses");
    EXPECT_TRUE(window_.BuildCompanyListAcrossDatabases("Old Company", found))
        << "old files are read as they are";
    EXPECT_EQ(found, "A Old Schema");

    EXPECT_EQ(createDatabaseFacade.getpathcom(), open) << "the open database stays open";
    EXPECT_EQ(FileBytes(old), oldBytes);
    EXPECT_EQ(FileBytes(near), nearBytes);

    // The test-file database alone holds the name now: it is not searched.
    companyGENFacade.DeleteCompanyInfo(companyGENFacade.CompanytoViewInfo(companyGENFacade.GetCompanyPK()));
    EXPECT_FALSE(window_.BuildCompanyListAcrossDatabases("Acme", found));

    DatabaseHolder1095::appDatabase.Close();
    found = "untouched";
    EXPECT_FALSE(window_.BuildCompanyListAcrossDatabases("Acme", found));
    EXPECT_EQ(found, "untouched");
}

TEST_F(MainWindowListsTest, PictureWithBothListsFilled)
{
    const std::string longName = "Northwestern Regional Healthcare Cooperative";
    CreateDatabase(longName);
    const int employer = AddEmployer(kAle, longName);
    AddEmployer(kAle, "Acme Payroll Services of the Greater Metropolitan Area");
    AddEmployees(kAle, employer,
                 {{"Abernathy-Whitfield", "Christopher", "Alexander"},
                  {"Doe", "Jane", "Q"},
                  {"Smith", "John"},
                  {"", "Ann"}});
    RunWindow([&](ModalRun& run) {
        ChooseEmployer(run, kAle);
        ASSERT_TRUE(run.Select(kEmployerList, 1));
        ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {1, 2}));
        EXPECT_EQ(window_.GetText(kEmployeeCount), "  Employees  4 of 4");
        EXPECT_TRUE(run.SavePng(test::PngPath("main-window", "lists")));
        run.End(ui::IDCANCEL);
    });
}

} // namespace
} // namespace lw

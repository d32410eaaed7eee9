/*
 * Integration tests for the application database that catalogues company files. Each fixture test
 * works on a fresh SQLite file in a per-process temp folder. The file is opened through
 * Database1095App, the LarchwellClass facade or CreateDatabaseClass, and then inspected with raw
 * sqlite3 helpers on their own connections, so that assertions see what really reached the file.
 * The tests cover a new schema at version 6, upgrading an older file, refusing unusable files
 * without touching them, catalogue queries, scrambled cloud-account details, facade forwarding,
 * name validation, backup-file naming and all-or-nothing replacement.
 */
#include "library/interface/catalogue_facades.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/database1095_app.h"
#include "library/interface/database_holder.h"
#include "platform/system/clock.h"
#include "support/sql_exec.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Columns(const fs::path& file, const std::string& table)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    std::vector<std::string> names;
    sqlite3_prepare_v2(db, ("pragma table_info(" + table + ")").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return names;
}

// Runs SQL on a file through its own connection. sqlite3_open creates a missing file, which is how
// tests plant hand-made files before the code under test sees them. The ASSERT returns from this
// helper only, so the calling test goes on after a failed statement, with the failure recorded.
void Exec(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(db);
}

// Returns column 0 of the first row as an int, or -999 when no row comes back, for instance when
// the statement fails to prepare. No count or year expected in these tests can equal that value.
int ScalarInt(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -999;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

class AppDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at once in separate folders, and remove_all
        // first clears whatever an earlier run with the same id left behind.
        dir_ = fs::temp_directory_path() / ("lw-appdb-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "Larchwell_1095_2025.db";
    }
    void TearDown() override
    {
        // The facade tests open the shared DatabaseHolder1095::appDatabase connection, so it is
        // closed here, before its folder is deleted, to keep one test's open file from reaching
        // the next.
        DatabaseHolder1095::appDatabase.Close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
    fs::path file_;
};

TEST_F(AppDatabaseTest, NewFileGetsTheWholeSchema)
{
    Database1095App app;
    ASSERT_TRUE(app.Init(file_.string()));
    EXPECT_TRUE(app.ready);
    EXPECT_EQ(app.GetVersion(), 6);
    EXPECT_EQ(Columns(file_, "databaseList"),
              (std::vector<std::string>{"path", "name", "year", "Fed_Id", "Company_Name", "Test_File"}));
    EXPECT_EQ(Columns(file_, "priorYearList").size(), 5u);
    EXPECT_EQ(Columns(file_, "preferences").size(), 8u);
    EXPECT_EQ(Columns(file_, "frameInfo").size(), 5u);
    app.Close();
    EXPECT_FALSE(app.ready);
    // Read through a separate connection after Close: the version row of the application file has
    // pk 0 and year 0.
    EXPECT_EQ(ScalarInt(file_, "select count(*) from database where pk=0 and current_version=6 and year=0"),
              1);
}

TEST_F(AppDatabaseTest, OldFileIsUpgradedAndLosesItsMarkedAccount)
{
    // A version 2 file built by hand. Its databaseList lacks Fed_Id, Company_Name and Test_File,
    // and its preferences table holds two account rows, one with Cloud_Check 1 and one with 0;
    // after the upgrade only one of those rows remains.
    Exec(file_,
         "create table database (pk INT PRIMARY KEY, current_version INT, in_use INT, year INT, name TEXT, "
         "isPriorYear INT); insert into database values (0, 2, 0, 2024, 'x', 0);"
         "create table recentDatabase (path TEXT, name TEXT, year INT);"
         "create table databaseList (path TEXT, name TEXT, year INT);"
         "insert into databaseList values ('/d/Old.db', 'Old', 2025);"
         "create table folderPaths (folderType INT, pathString TEXT, vRefNum INT, parID INT);"
         "create table priorYearList(path TEXT, name TEXT, year INT, imported INT);"
         "create table preferences (name TEXT, fontSize INT, fontWidth INT, fontHeight INT, fontBaseWidth "
         "INT, Customer_ID TEXT, Email_ID TEXT, Cloud_Check INT);"
         "insert into preferences (Customer_ID, Cloud_Check) values ('A', 1);"
         "insert into preferences (Customer_ID, Cloud_Check) values ('B', 0);"
         "create table frameInfo (title TEXT, xPos INT, yPos INT, width INT, height INT);");
    Database1095App app;
    ASSERT_TRUE(app.Init(file_.string()));
    EXPECT_EQ(app.GetVersion(), 6);
    EXPECT_EQ(ScalarInt(file_, "select count(*) from preferences"), 1);

    // An entry catalogued before the test-file column existed is no test file
    // and no plain file either.
    std::vector<DatabaseInfo> list;
    EXPECT_EQ(app.selectDatabaseList(list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].testFile, -1);
    // The non-test query returns 0 for the same catalogue, so an entry whose testFile is -1 is
    // left out of it.
    EXPECT_EQ(app.selectDatabaseListNonTest(list), 0);
}

TEST_F(AppDatabaseTest, RefusesFilesItCannotHandle)
{
    const struct {
        const char* name;
        const char* sql;
    } cases[] = {
        {"newer version",
         "create table database (pk INT, current_version INT); insert into database values (0, 7);"},
        {"no version row", "create table database (pk INT, current_version INT);"},
        {"version 0",
         "create table database (pk INT, current_version INT); insert into database values (0, 0);"},
        {"another application", "create table customers (id INT);"},
        {"missing frameInfo",
         "create table database (pk INT, current_version INT); insert into database values (0, 6);"
         "create table recentDatabase (a); create table databaseList (a); create table folderPaths (a);"
         "create table priorYearList (a); create table preferences (a);"},
    };
    // Each case gets its own file. The cases cover a version above 6, no version row, version 0, a
    // file with no database table, and version 6 without frameInfo. Counting sqlite_master entries
    // before and after Init shows that a refused file gains no tables, although Init builds the
    // whole schema for a new file.
    for (const auto& c : cases) {
        const fs::path file = dir_ / (std::string(c.name) + ".db");
        Exec(file, c.sql);
        const int objects = ScalarInt(file, "select count(*) from sqlite_master");
        Database1095App app;
        EXPECT_FALSE(app.Init(file.string())) << c.name;
        EXPECT_FALSE(app.ready) << c.name;
        EXPECT_EQ(ScalarInt(file, "select count(*) from sqlite_master"), objects) << c.name;
    }
}

TEST_F(AppDatabaseTest, CatalogueQueries)
{
    Database1095App app;
    ASSERT_TRUE(app.Init(file_.string()));
    ASSERT_TRUE(app.insertDatabaseInfo(
        DatabaseInfo("Acme", "/d/Acme 2025.db", 2025, false, "12-3456789", "Acme", 0)));
    // Same path as the Acme entry under another name. The insert still reports success, yet the
    // listing below keeps only the first entry for that path.
    ASSERT_TRUE(app.insertDatabaseInfo(DatabaseInfo("Other", "/d/Acme 2025.db", 2025, false, "", "", 0)));
    ASSERT_TRUE(
        app.insertDatabaseInfo(DatabaseInfo("O'Brien", "/d/O'Brien 2025.db", 2025, false, "", "", 1)));
    ASSERT_TRUE(app.insertDatabaseInfo(DatabaseInfo("Old", "/d/Old 2024.db", 2024, false, "", "", 0)));

    std::vector<DatabaseInfo> list{DatabaseInfo("stale", "", 1, false, "", "", 0)};
    // Four inserts list as three rows, and the stale entry placed in the vector beforehand is
    // gone, so the call replaces the vector's contents rather than appending to them.
    EXPECT_EQ(app.selectDatabaseList(list), 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Acme"); // the first insert of a path wins
    EXPECT_EQ(list[1].name, "O'Brien");
    EXPECT_EQ(list[2].year, 2024);
    // O'Brien was inserted with testFile 1, so the non-test list keeps the other two entries.
    EXPECT_EQ(app.selectDatabaseListNonTest(list), 1);
    EXPECT_EQ(list.size(), 2u);

    DatabaseInfo found;
    // The lookup is by name and fills the whole entry, path included.
    EXPECT_EQ(app.selectDatabase(found, "O'Brien"), 1);
    EXPECT_EQ(found.path, "/d/O'Brien 2025.db");
    DatabaseInfo untouched("keep", "/keep", 1, false, "", "", 0);
    // A name that is not found returns 0 and leaves every field of the argument as it was.
    EXPECT_EQ(app.selectDatabase(untouched, "Nobody"), 0);
    EXPECT_EQ(untouched.path, "/keep");

    DatabaseInfo changed("Acme", "/d/Acme 2025.db", 2024, false, "99-9999999", "Acme Inc", 1);
    // Name and path match the stored Acme entry and only the year differs, so the unchanged fedId
    // shows that the year takes part in the match.
    app.updateDatabaseInfoFed(changed); // another year: nothing changes
    EXPECT_EQ(app.selectDatabaseByName(found, "Acme"), 1);
    EXPECT_EQ(found.fedId, "12-3456789");

    EXPECT_TRUE(app.purgeDatabaseList(2025));
    EXPECT_EQ(app.selectDatabaseList(list), 1);
    EXPECT_EQ(list.size(), 2u);

    // An empty entry is stored as the recent database, then read into an entry with every field
    // set. This shows that the read overwrites each field: year 5 becomes 0 and imported true
    // becomes false.
    EXPECT_TRUE(app.setRecentDatabase(DatabaseInfo()));
    DatabaseInfo recent("x", "y", 5, true, "", "", 0);
    EXPECT_TRUE(app.getRecentDatabase(recent));
    EXPECT_EQ(recent.path, "");
    EXPECT_EQ(recent.year, 0);
    EXPECT_FALSE(recent.imported);

    std::string folder = "/default";
    // Nothing has been saved for type 4, so the call returns 0 and leaves the caller's default in
    // place.
    EXPECT_EQ(app.loadFolderPath(4, folder), 0);
    EXPECT_EQ(folder, "/default");
    EXPECT_TRUE(app.saveFolderPath(1, "/backups"));
    // A second save for the same type replaces the first as far as loading goes.
    EXPECT_TRUE(app.saveFolderPath(1, "/backups2"));
    EXPECT_EQ(app.loadFolderPath(1, folder), 1);
    EXPECT_EQ(folder, "/backups2");

    // Two prior-year entries share one path. As with the catalogue, the first one stays, which the
    // imported flag of true below shows.
    EXPECT_TRUE(app.insertPriorYearInfo(DatabaseInfo("Prior", "/p/Prior 2024.db", 2024, true, "", "", 0)));
    EXPECT_TRUE(app.insertPriorYearInfo(DatabaseInfo("Prior2", "/p/Prior 2024.db", 2024, false, "", "", 0)));
    EXPECT_EQ(app.selectPriorYear(list), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].imported);
    EXPECT_TRUE(app.clearPriorYearList());
    EXPECT_EQ(app.selectPriorYear(list), 0);
}

TEST_F(AppDatabaseTest, CloudAccountsKeepTheirOwnDetails)
{
    Database1095App app;
    ASSERT_TRUE(app.Init(file_.string()));
    DatabaseInfo first;
    first.cloudCheck = 1;
    first.customerId = "C-100";
    first.emailId = "a@example.com";
    DatabaseInfo second;
    second.cloudCheck = 2;
    second.customerId = "C-200";
    second.emailId = "b@example.com";
    // The third insert reuses first's cloudCheck and email with a new customer id. The row count
    // of 2 below shows that it replaces that row instead of adding one.
    ASSERT_TRUE(app.insertCloudBackupInfo(first));
    ASSERT_TRUE(app.insertCloudBackupInfo(second));
    first.customerId = "C-101";
    ASSERT_TRUE(app.insertCloudBackupInfo(first));

    // Stored scrambled, never in the clear.
    EXPECT_EQ(ScalarInt(file_, "select count(*) from preferences where Customer_ID like 'C-%'"), 0);
    EXPECT_EQ(ScalarInt(file_, "select count(*) from preferences"), 2);

    DatabaseInfo read;
    app.getCloudBackupInfo(read);
    EXPECT_EQ(read.cloudCheck, 1);
    // getCloudBackupInfo hands the fields back still scrambled, and DescrambleText recovers the
    // text that was inserted.
    EXPECT_EQ(lwDatabase::DescrambleText(read.customerId), "C-101");
    ASSERT_TRUE(app.deleteCloudBackupInfo(first));
    app.getCloudBackupInfo(read);
    EXPECT_EQ(read.cloudCheck, 2);
    EXPECT_EQ(lwDatabase::DescrambleText(read.customerId), "C-200");
    EXPECT_EQ(lwDatabase::DescrambleText(read.emailId), "b@example.com");

    // What was stored last is what is read back, whichever account it is.
    ASSERT_TRUE(app.deleteCloudBackupInfo(second));
    DatabaseInfo off;
    off.customerId = "C-000";
    ASSERT_TRUE(app.insertCloudBackupInfo(off));
    ASSERT_TRUE(app.insertCloudBackupInfo(first));
    DatabaseInfo latest;
    app.getCloudBackupInfo(latest);
    EXPECT_EQ(latest.cloudCheck, 1);
    EXPECT_EQ(lwDatabase::DescrambleText(latest.customerId), "C-101");
}

TEST_F(AppDatabaseTest, FacadesForwardToTheYearsDatabase)
{
    LarchwellClass larchwell;
    // getappdb opens the application file through the facade, and isready reports the open state
    // as 1 or 0.
    ASSERT_EQ(larchwell.getappdb(file_.string()), 1);
    EXPECT_EQ(larchwell.isready(), 1);
    EXPECT_EQ(larchwell.yearset(2024), 1);
    EXPECT_EQ(ScalarInt(file_, "select year from database"), 2025);

    EXPECT_EQ(larchwell.close(), 1);
    EXPECT_EQ(larchwell.Setpath(file_.string()), 1);
    EXPECT_EQ(larchwell.open(true), 1);
    EXPECT_EQ(larchwell.isready(), 1);

    larchwell.insertpriorYearInfo(DatabaseInfo("P", "/p.db", 2024, false, "", "", 0));
    larchwell.prioryearlist();
    EXPECT_EQ(ScalarInt(file_, "select count(*) from priorYearList"), 0);

    // A path inside a missing folder fails to open. isready then reports 0, although the fixture
    // file was open just before, so the facade does not stay ready on the earlier file.
    EXPECT_EQ(larchwell.getappdb((dir_ / "missing-folder/x.db").string()), 0);
    EXPECT_EQ(larchwell.isready(), 0);
}

TEST(DatabaseInfoRules, NameChecks)
{
    const struct {
        const char* name;
        bool valid;
        bool startProblem;
    } cases[] = {
        {"Acme 2025_B-1", true, false}, {"", false, true},
        {"2025 Acme", false, true},     {"Acme&Co", false, false},
        {"Caf\xC3\xA9", false, false},  {"1 Acme!", false, false},
    };
    // The output arguments are preset to non-empty values, to see which of them ValidateName
    // writes.
    for (const auto& c : cases) {
        DatabaseInfo entry(c.name, "", 2025, false, "", "", 0);
        std::string message = "kept", first = "x", second = "y";
        EXPECT_EQ(entry.ValidateName(message, first, second), c.valid) << c.name;
        if (c.valid) {
            EXPECT_EQ(message, "kept");
            // A valid name empties both markers but leaves the message untouched.
            EXPECT_EQ(first + second, "");
            continue;
        }
        // An empty name, or one starting with a digit, sets the first marker; a character such as
        // &, ! or a non-ASCII letter sets the second. "1 Acme!" breaks both rules yet sets only
        // the second, so the character check wins.
        EXPECT_EQ(first, c.startProblem ? "Yes error" : "") << c.name;
        EXPECT_EQ(second, c.startProblem ? "" : "Yes error") << c.name;
        // The message is the 1095 error text after two "\n\r" pairs, padded with 56 spaces for a
        // start problem or 53 for a character problem.
        EXPECT_EQ(message, "\n\r\n\r" + std::string(c.startProblem ? 56 : 53, ' ') +
                               "Unable to create the 1095 Database.")
            << c.name;

        // Renaming marks the other marker.
        std::string reFirst, reSecond;
        EXPECT_FALSE(entry.REValidateName(message, reFirst, reSecond));
        EXPECT_EQ(reFirst, c.startProblem ? "" : "Yes error") << c.name;
        EXPECT_EQ(reSecond, c.startProblem ? "Yes error" : "") << c.name;
    }
}

TEST(DatabaseInfoRules, BackupNamesAndEmptyEntries)
{
    using namespace std::chrono;
    // UTC makes the date in the backup name independent of the host's time zone, and the fixed
    // instant at noon stays well inside its day.
    setenv("TZ", "UTC", 1);
    tzset();
    lw::SetNowForTests(lw::Clock::time_point(sys_days(year(2026) / 3 / 7).time_since_epoch() + hours(12)));
    DatabaseInfo acme("Acme", "/d/Acme 2025.db", 2025, false, "", "", 0);
    // The date is written month-day-year, so noon on March 7, 2026 gives 03-07-26; automatic
    // backups say Auto-Backup instead of Backup.
    EXPECT_EQ(acme.BackupName(false), "Acme 2025 Backup 03-07-26.db");
    EXPECT_EQ(acme.BackupName(true), "Acme 2025 Auto-Backup 03-07-26.db");
    // Without a stored name the file's name stands for it.
    for (const auto& [path, expected] :
         {std::pair{"/d/Acme_ Inc_ 2025.db", "Acme_ Inc_ 2025 Auto-Backup 03-07-26.db"},
          std::pair{"/d/Acme_ Inc_ (2) 2025.db", "Acme_ Inc_ (2) 2025 Auto-Backup 03-07-26.db"},
          std::pair{"/d/Older.db", "Older 2025 Auto-Backup 03-07-26.db"}}) {
        // The file's stem stands in for the name, and the year is added only when the stem does
        // not already end in it: "Acme_ Inc_ 2025" stays as it is, while "Older" gains " 2025".
        DatabaseInfo unnamed("", path, 2025, false, "", "", 0);
        EXPECT_EQ(unnamed.BackupName(true), expected) << path;
    }
    lw::SetNowForTests(lw::Clock::time_point(sys_days(year(2009) / 1 / 5).time_since_epoch() + hours(12)));
    DatabaseInfo hostile("../../etc/x", "", 0, false, "", "", 0);
    // Slashes become underscores and each ".." shrinks to ".", so the result holds no path
    // separator. For 2009 the year part of the date is just 9.
    EXPECT_EQ(hostile.BackupName(false), "._._etc_x 0 Backup 01-05-9.db");
    // A long name is cut so that the whole file name fits in 255 bytes, never
    // inside a character ("é" is two bytes).
    lw::SetNowForTests(lw::Clock::time_point(sys_days(year(2026) / 12 / 31).time_since_epoch() + hours(12)));
    // December 31 gives a two-digit month and day, the widest date. The 150 two-byte characters
    // make 300 bytes, enough to force a cut.
    std::string accented;
    for (int i = 0; i < 150; ++i) {
        accented += "\xC3\xA9";
    }
    const struct {
        std::string name;
        bool automatic;
        std::string expected;
    } longNames[] = {
        {std::string(300, 'A'), false, std::string(225, 'A') + " 2025 Backup 12-31-26.db"},
        {std::string(300, 'A'), true, std::string(220, 'A') + " 2025 Auto-Backup 12-31-26.db"},
        {"BB" + accented, false, "BB" + accented.substr(0, 222) + " 2025 Backup 12-31-26.db"},
    };
    // Names are cut so that the backup name takes at most 249 bytes, leaving 6 for " (999)". The
    // plain suffix " 2025 Backup 12-31-26.db" is 24 bytes, so 225 A's fit; the Auto-Backup suffix
    // is 29, leaving 220. After "BB", cutting at 225 bytes would split a two-byte character, so
    // the cut falls back to 224, giving 248.
    for (const auto& c : longNames) {
        DatabaseInfo entry(c.name, "", 2025, false, "", "", 0);
        const std::string backup = entry.BackupName(c.automatic);
        EXPECT_EQ(backup, c.expected);
        EXPECT_LE(backup.size() + std::string(" (999)").size(), 255u) << "room for a second copy's number";
    }
    // Clearing the override returns the clock to real time for later tests.
    lw::SetNowForTests(std::nullopt);

    DatabaseInfo entry("Acme", "/p", 2025, true, "12-3456789", "Acme", 1);
    // Nullify resets the entry but keeps fedId and companyName, and sets testFile to 0.
    entry.Nullify();
    EXPECT_FALSE(entry.IsNull()); // the federal id stays
    EXPECT_EQ(entry.fedId, "12-3456789");
    EXPECT_EQ(entry.companyName, "Acme");
    EXPECT_EQ(entry.testFile, 0);
    entry.fedId.clear();
    entry.Nullify();
    // IsNull ignores the remaining companyName, so only the fedId kept it false before.
    EXPECT_TRUE(entry.IsNull());
}

} // namespace

namespace {

TEST_F(AppDatabaseTest, CreateDatabaseFacadeMakesAndOpensCompanyFiles)
{
    CreateDatabaseClass create;
    LarchwellClass larchwell;
    ASSERT_EQ(larchwell.getappdb(file_.string()), 1);

    const std::string acme = (dir_ / "Acme 2025.db").string();
    EXPECT_EQ(create.getpath(acme, "Acme"), 1);
    EXPECT_EQ(ScalarInt(acme, "select year from database"), 2025);
    // Creating a file in a folder that does not exist fails with 0 and does not create the folder
    // either.
    EXPECT_EQ(create.getpath((dir_ / "no-such-folder/x.db").string(), "X"), 0);
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));

    // getinfopath1 opens the company file, and the getters below read the open file's name, year
    // and path.
    EXPECT_EQ(create.getinfopath1(acme), 1);
    EXPECT_EQ(create.isreadycom(), 1);
    EXPECT_EQ(create.getname(), "Acme");
    EXPECT_EQ(create.getyear(), 2025);
    EXPECT_EQ(create.getpathcom(), acme);
    EXPECT_EQ(create.Setuse(1), 1);
    EXPECT_EQ(ScalarInt(acme, "select in_use from database"), 0);
    EXPECT_EQ(create.setbackup(true), 1);
    EXPECT_EQ(create.Isbackup(), 1);

    // The year-start reset of the void and corrected flags reaches the open database.
    Exec(acme, "insert into recipient_C_1 (pk, Company_FK, void, corrected) values (0, 0, 1, 1);");
    create.voidCorrectedCheckBox();
    EXPECT_EQ(ScalarInt(acme, "select void + corrected from recipient_C_1"), 0);

    // Creating another file leaves the open database open.
    EXPECT_EQ(create.gettemppath((dir_ / "Temp.db").string()), 1);
    EXPECT_EQ(create.isreadycom(), 1);
    EXPECT_EQ(create.dbclose(), 0);
    EXPECT_EQ(create.isreadycom(), 0);

    DatabaseInfo entry("Acme", acme, 2025, false, "12-3456789", "Acme", 0);
    EXPECT_EQ(create.InsertDatabaseInfo(entry), 1);
    // SelectDatabase returns 1 when the name is catalogued. SelectDatabase1 returns the stored
    // entry, or the entry passed in unchanged when the name is not found.
    EXPECT_EQ(create.SelectDatabase(DatabaseInfo(), "Acme"), 1);
    EXPECT_EQ(create.SelectDatabase1(DatabaseInfo(), "Acme").path, acme);
    const DatabaseInfo given("keep", "/keep", 3, false, "", "", 0);
    EXPECT_EQ(create.SelectDatabase1(given, "Nobody").path, "/keep");
    EXPECT_EQ(create.SelectdatabaseList({given}).size(), 1u);

    create.setrecentdatabase(entry);
    EXPECT_EQ(create.getrecentdatabase().path, acme);
    // LoadFolderPath returns its second argument when nothing is saved for the type, and the saved
    // path once one exists.
    EXPECT_EQ(create.LoadFolderPath(3, "/default"), "/default");
    create.SaveFolderPath(3, "/chosen");
    EXPECT_EQ(create.LoadFolderPath(3, "/default"), "/chosen");
    EXPECT_EQ(create.Deletedatabaseinfo(entry), 1);
    EXPECT_EQ(create.SelectDatabase(DatabaseInfo(), "Acme"), 0);

    // With the application database closed nothing is catalogued, and the answers say so.
    larchwell.close();
    // These calls go through the application database that larchwell opened, so after close they
    // report 0.
    EXPECT_EQ(create.InsertDatabaseInfo(entry), 0);
    EXPECT_EQ(create.Deletedatabaseinfo(entry), 0);
}

} // namespace

namespace {

TEST_F(AppDatabaseTest, CatalogueReplaceIsAllOrNothing)
{
    CreateDatabaseClass create;
    LarchwellClass larchwell;
    ASSERT_EQ(larchwell.getappdb(file_.string()), 1);
    const DatabaseInfo old("Acme", "/old/Acme 2025.db", 2025, false, "12-3456789", "Acme Inc", 0);
    DatabaseInfo moved = old;
    moved.path = "/new/Acme 2025.db";
    ASSERT_EQ(create.InsertDatabaseInfo(old), 1);

    // Moving the entry to a new path keeps its fedId, so the replace carries the other fields
    // across.
    ASSERT_EQ(create.ReplaceDatabaseInfo(old, moved), 1);
    std::vector<DatabaseInfo> list = create.SelectdatabaseList({});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, moved.path);
    EXPECT_EQ(list[0].fedId, "12-3456789");

    // An insert that the store refuses leaves the entry as it was.
    lw::test::ExecOnConnection(DatabaseHolder1095::appDatabase,
                               "create temp trigger refuse before insert on databaseList "
                               "begin select raise(abort, 'refused'); end;");
    // The temp trigger lives only on the shared connection and makes every insert into
    // databaseList abort. The replace below therefore fails, and the old entry still being listed
    // shows that nothing the replace did stayed.
    DatabaseInfo renamed = moved;
    renamed.name = "Beta";
    renamed.path = "/new/Beta 2025.db";
    EXPECT_EQ(create.ReplaceDatabaseInfo(moved, renamed), 0);
    list = create.SelectdatabaseList({});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].path, moved.path);
    EXPECT_EQ(list[0].name, "Acme");
    // Depth 0 shows that the failed replace left no transaction open on the shared connection.
    EXPECT_EQ(DatabaseHolder1095::appDatabase.transactionDepth(), 0);
}

TEST_F(AppDatabaseTest, ReadingAFileLeavesTheOpenDatabaseOpenAndCreatesNothing)
{
    CreateDatabaseClass create;
    const std::string acme = (dir_ / "Acme 2025.db").string();
    const std::string other = (dir_ / "Other 2025.db").string();
    ASSERT_EQ(create.getpath(acme, "Acme"), 1);
    ASSERT_EQ(create.getpath(other, "Other"), 1);
    // Changing the second file's year and backup flag directly shows that ReadDatabaseFile reads
    // the stored values rather than the year in the file's name.
    Exec(other, "update database set year = 2024, isBackup = 1;");
    ASSERT_EQ(create.getinfopath1(acme), 1);

    std::string name;
    int year = 0;
    int backup = 0;
    ASSERT_EQ(create.ReadDatabaseFile(other, name, year, backup), 1);
    EXPECT_EQ(name, "Other");
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(backup, 1);
    // Reading another file leaves the open database, and its path, as they were.
    EXPECT_EQ(create.isreadycom(), 1);
    EXPECT_EQ(create.getpathcom(), acme);

    // A missing file returns 0 and, unlike a plain sqlite3_open, creates no file.
    EXPECT_EQ(create.ReadDatabaseFile((dir_ / "Missing 2025.db").string(), name, year, backup), 0);
    EXPECT_FALSE(fs::exists(dir_ / "Missing 2025.db"));
    std::ofstream(dir_ / "Text 2025.db") << "not a database\n";
    // A text file with a .db name is refused as well.
    EXPECT_EQ(create.ReadDatabaseFile((dir_ / "Text 2025.db").string(), name, year, backup), 0);
    create.dbclose();
}

} // namespace

/*
 * Tests VersionDatabase against SQLite files that the fixture's Make builds on the fly. An empty
 * file must come out of Init with the version table, the two list tables and an index, and version
 * 1 stored. For every other file the test first takes Init's boolean verdict. It then reopens the
 * same file with setPath and open and calls verifySchema directly, so the thrown Exceptions can be
 * checked for code, message and detail.
 */
#include "library/interface/version_database.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;

class VersionDatabaseTest : public ::testing::Test {
protected:
    // A file made by running `sql` on a fresh database.
    std::string Make(const std::string& name, const std::string& sql)
    {
        // The file lands in the fixture's temporary folder, and sqlite3_open creates it when
        // missing. An empty sql string runs no statement, so the file is then left with no tables.
        const std::string path = (root_ / name).string();
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
        // sqlite3_free accepts the null that a successful exec leaves, so the error text is
        // released on both paths.
        sqlite3_free(error);
        sqlite3_close(db);
        return path;
    }

    lw::test::TempFolder root_{"lw-versions"};
};

TEST_F(VersionDatabaseTest, AnEmptyFileIsGivenTheVersionsSchema)
{
    VersionDatabase versions;
    ASSERT_TRUE(versions.Init(Make("empty.db", "")));
    EXPECT_TRUE(versions.IsReady());
    EXPECT_EQ(versions.transactionDepth(), 0);
    const auto names = versions.getTableNames();
    for (const char* name : {"version", "versionList", "mostRecentVersion", "versionListIndex"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    // Init stored one row in the new version table, and its version column is 1.
    EXPECT_EQ(versions.runQuery("select version from version;").getIntColumn("version", -1), 1);
    EXPECT_EQ(versions.readVersionInfo(), 0);
}

TEST_F(VersionDatabaseTest, OnlyAVersionOneFileWithTheThreeTablesIsAccepted)
{
    // The two list tables that the cases append after their version table; the last case writes
    // its own list instead, with versionlist in lower case.
    const std::string tables = "create table versionList (year INT, efile INT);"
                               "create table mostRecentVersion (majorVers INT);";
    struct Case {
        const char* name;
        std::string sql;
        std::string verifyError; // "" when the schema is accepted
    };
    const Case cases[] = {
        {"version 1", "create table version (version INT); insert into version values (1);" + tables, ""},
        {"extra table allowed",
         "create table version (version INT); insert into version values (1); create table more (x);" +
             tables,
         ""},
        {"version 0", "create table version (version INT); insert into version values (0);" + tables,
         "Larchwell Error: 15. Invalid database version."},
        {"version row missing", "create table version (version INT);" + tables,
         "Larchwell Error: 15. Invalid database version."},
        {"version 2", "create table version (version INT); insert into version values (2);" + tables,
         "Larchwell Error: 16. Invalid database version. Database is for a more recent version of Larchwell "
         "1095."},
        {"table name in other capitals",
         "create table version (version INT); insert into version values (1);"
         "create table versionlist (year INT); create table mostRecentVersion (majorVers INT);",
         "Larchwell Error: 16. Invalid database schema."},
    };
    // Each case gets its own file (case0.db, case1.db, ...), so no case reads tables left by
    // another.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Make("case" + std::to_string(serial++) + ".db", c.sql);
        VersionDatabase versions;
        // Init reports false exactly for the cases whose verifySchema call is expected to throw.
        EXPECT_EQ(versions.Init(path), c.verifyError.empty());
        // The file is opened again so verifySchema can be called directly and its exception
        // inspected, whatever Init returned.
        versions.setPath(path);
        versions.open();
        try {
            versions.verifySchema();
            EXPECT_EQ(c.verifyError, "");
        } catch (const Exceptions& error) {
            // Every rejection shares code 18, and the numbered error is carried in the message
            // text: 15 for version 0 or no version row, 16 for version 2 or a table name that
            // differs only in case.
            EXPECT_EQ(error.code(), 18);
            EXPECT_EQ(error.message(), c.verifyError);
        }
    }
}

TEST_F(VersionDatabaseTest, AFileWithoutTheVersionTableFailsAsASqliteError)
{
    VersionDatabase versions;
    const std::string path = Make("other.db", "create table something (x);");
    // Without a version table, verifySchema fails inside SQLite itself. This surfaces as code 17,
    // with the SQLite error name and number at the start of the detail.
    EXPECT_FALSE(versions.Init(path));
    versions.setPath(path);
    versions.open();
    try {
        versions.verifySchema();
        ADD_FAILURE() << "accepted";
    } catch (const Exceptions& error) {
        EXPECT_EQ(error.code(), 17);
        EXPECT_EQ(error.message(), "Unable to verify database schema.");
        EXPECT_TRUE(error.detail().starts_with("SQLITE_ERROR[1]")) << error.detail();
    }
}

} // namespace

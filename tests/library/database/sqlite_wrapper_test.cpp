/*
 * Checks the CppSQLite3 wrapper as lwDatabase uses it: how CppSQLite3Exception formats its code
 * and message, which errors a closed database or an empty CppSQLite3Query raises, and how rows are
 * read by exact column name. It also checks how statement failures, moving a query and composed
 * SQL texts behave. ExpectError is the shared check, and the file-backed fixture gives each test a
 * fresh two-row people table whose second row has a NULL name and age.
 */
#include "database_test_support.h"
#include "library/database/lw_database.h"

#include <gtest/gtest.h>

namespace {

using lwtest::TempFolderTest;

// Expects `call` to throw CppSQLite3Exception with this code and message text.
template <typename Call> void ExpectError(Call call, int code, const std::string& text)
{
    // Only CppSQLite3Exception is caught; any other exception type escapes and gtest fails the
    // test.
    try {
        call();
        // Reached only when the call returns normally, so a silent success counts as a failure.
        ADD_FAILURE() << "no exception; expected " << text;
    } catch (const CppSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), code);
        EXPECT_EQ(error.messageText(), text);
    }
}

TEST(SqliteWrapperTest, MessageTextNamesTheCode)
{
    // The text is the code's name, the code in brackets, a colon and the message; codes without a
    // known name, such as 26 or the extended 2067, fall back to UNKNOWN_ERROR.
    const struct {
        int code;
        const char* message;
        const char* text;
    } cases[] = {
        {0, "", "SQLITE_OK[0]: "},
        {5, "database is locked", "SQLITE_BUSY[5]: database is locked"},
        {25, "x", "SQLITE_RANGE[25]: x"},
        {100, "", "SQLITE_ROW[100]: "},
        {101, "", "SQLITE_DONE[101]: "},
        {1000, "Database not open", "CPPSQLITE_ERROR[1000]: Database not open"},
        {26, "file is not a database", "UNKNOWN_ERROR[26]: file is not a database"},
        {2067, "", "UNKNOWN_ERROR[2067]: "},
        {-1, "", "UNKNOWN_ERROR[-1]: "},
    };
    for (const auto& c : cases) {
        const CppSQLite3Exception error(c.code, c.message);
        EXPECT_EQ(error.errorCode(), c.code);
        EXPECT_EQ(error.messageText(), c.text);
        // The copied exception must give the same text as the one it was made from.
        const CppSQLite3Exception copy(error);
        EXPECT_EQ(copy.messageText(), c.text);
    }
}

TEST(SqliteWrapperTest, ClosedDatabaseAndEmptyCursorThrowWrapperErrors)
{
    // A default lwDatabase is never opened, so both calls fail with the wrapper's own code 1000
    // before reaching SQLite.
    lwDatabase db;
    ExpectError([&] { db.runStatement("create table t (a INT);"); }, 1000,
                "CPPSQLITE_ERROR[1000]: Database not open");
    ExpectError([&] { db.runQuery("select 1;"); }, 1000, "CPPSQLITE_ERROR[1000]: Database not open");

    // A default query holds no statement: each accessor refuses with the same message, while
    // release on it must not throw.
    CppSQLite3Query empty;
    const std::string noStatement = "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer";
    ExpectError([&] { (void)empty.atEnd(); }, 1000, noStatement);
    ExpectError([&] { empty.stepRow(); }, 1000, noStatement);
    ExpectError([&] { (void)empty.columnIndex("a"); }, 1000, noStatement);
    ExpectError([&] { (void)empty.columnType(0); }, 1000, noStatement);
    EXPECT_NO_THROW(empty.release());
}

class SqliteWrapperFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db_.setPath(pathFor("wrapper.db"));
        db_.open();
        db_.runStatement("create table people (pk INT PRIMARY KEY, full_name TEXT, age INT);"
                         "insert into people values (0, 'Ann', 41);"
                         "insert into people values (1, NULL, NULL);");
    }
    lwDatabase db_;
};

TEST_F(SqliteWrapperFileTest, ReadsRowsByExactColumnName)
{
    CppSQLite3Query q = db_.runQuery("select pk, full_name, age from people order by pk;");
    ASSERT_FALSE(q.atEnd());
    // Indexes count from zero in select order, so age, the third column, is 2.
    EXPECT_EQ(q.columnIndex("age"), 2);
    EXPECT_EQ(q.getIntColumn("age", -1), 41);
    EXPECT_STREQ(q.getTextColumn("full_name", "?"), "Ann");
    q.stepRow();
    ASSERT_FALSE(q.atEnd());
    // 5 is SQLite's SQLITE_NULL type code; on a NULL value the getters return the default passed
    // in, here -7 and "none".
    EXPECT_EQ(q.columnType(1), 5); // NULL
    EXPECT_EQ(q.getIntColumn("age", -7), -7);
    EXPECT_STREQ(q.getTextColumn("full_name", "none"), "none");
    q.stepRow();
    EXPECT_TRUE(q.atEnd());

    // A query with no matching row is at its end as soon as it is run.
    EXPECT_TRUE(db_.runQuery("select * from people where pk = 99;").atEnd());
}

TEST_F(SqliteWrapperFileTest, BadFieldNameAndIndexAreRefused)
{
    CppSQLite3Query q = db_.runQuery("select pk, full_name from people;");
    const std::string badName = "CPPSQLITE_ERROR[1000]: Invalid field name requested";
    // Lookup is exact and case-sensitive: case variants and a name without the underscore are
    // refused like a missing one.
    for (const char* name : {"FULL_NAME", "Full_Name", "fullname", "missing"}) {
        ExpectError([&] { (void)q.columnIndex(name); }, 1000, badName);
    }
    // A null name gets the same refusal as an unknown one.
    ExpectError([&] { (void)q.columnIndex(nullptr); }, 1000, badName);
    const std::string badIndex = "CPPSQLITE_ERROR[1000]: Invalid field index requested";
    // The query has two columns, so only 0 and 1 are valid; -1 and 2 fall just outside.
    ExpectError([&] { (void)q.columnType(-1); }, 1000, badIndex);
    ExpectError([&] { (void)q.columnType(2); }, 1000, badIndex);
}

TEST_F(SqliteWrapperFileTest, SqliteFailuresCarryCodeAndText)
{
    // A text that does not prepare reports the code only.
    ExpectError([&] { db_.runQuery("select nosuchcolumn from people;"); }, 1, "SQLITE_ERROR[1]: ");
    // Statements run whole report SQLite's own text.
    ExpectError([&] { db_.runStatement("insert into people (pk) values (0);"); }, 19,
                "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: people.pk");
    // A failure while stepping finalizes the statement and reports its text.
    ExpectError([&] { db_.runQuery("select abs(-9223372036854775807 - 1);"); }, 1,
                "SQLITE_ERROR[1]: integer overflow");
    // The failed insert changed nothing, so both rows are updated and the count of changed rows is
    // 2.
    EXPECT_EQ(db_.runStatement("update people set age = 1;"), 2);
}

TEST_F(SqliteWrapperFileTest, AssignmentMovesTheStatement)
{
    CppSQLite3Query first = db_.runQuery("select pk from people order by pk;");
    CppSQLite3Query second;
    second = std::move(first);
    EXPECT_EQ(second.getIntColumn("pk", -1), 0);
    // The moved-from query is left without a statement and reports the empty-query error.
    ExpectError([&] { (void)first.atEnd(); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");

    // Assigning a new query replaces the statement second held.
    second = db_.runQuery("select pk from people where pk = 1;");
    EXPECT_EQ(second.getIntColumn("pk", -1), 1);
    second.release();
    ExpectError([&] { (void)second.atEnd(); }, 1000, "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
}

TEST_F(SqliteWrapperFileTest, ComposedTextsQuoteValues)
{
    SqlTextBuffer sql;
    // %Q wraps the text in quotes and doubles its inner quote; %i writes the integer as is.
    db_.runStatement(sql.compose("insert into people values (%i, %Q, %i);", 2, "O'Neil", 30));
    EXPECT_STREQ(sql.text(), "insert into people values (2, 'O''Neil', 30);");
    // %Q given a null pointer writes a bare NULL with no quotes.
    EXPECT_EQ(SqlFormat("update people set full_name = %Q;", nullptr), "update people set full_name = NULL;");
    CppSQLite3Query q = db_.runQuery(SqlFormat("select full_name from people where pk = %i;", 2));
    EXPECT_STREQ(q.getTextColumn("full_name"), "O'Neil");
}

} // namespace

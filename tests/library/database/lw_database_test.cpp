#include "database_test_support.h"
#include "library/database/long_work.h"
#include "library/database/lw_database.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

using lwtest::Exposed;
using lwtest::RawDb;
using lwtest::Scalar;
using lwtest::StatementLog;
using lwtest::TempFolderTest;

template <typename Call> Exceptions CatchLayerError(Call call)
{
    try {
        call();
    } catch (const Exceptions& error) {
        return error;
    }
    ADD_FAILURE() << "no Exceptions thrown";
    return Exceptions(0, "", "");
}

using LwDatabaseTest = TempFolderTest;

TEST_F(LwDatabaseTest, OpeningAMissingFileCreatesIt)
{
    const std::string path = pathFor("new.db");
    lwDatabase db;
    EXPECT_EQ(db.busyTimeout(), 60000);
    db.setPath(path);
    EXPECT_TRUE(db.open());
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(db.hasTables());
    db.runStatement("create table a (x INT); create index aIndex on a (x);");
    EXPECT_EQ(db.getTableNames(), (std::vector<std::string>{"a", "aIndex"}));
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(LwDatabaseTest, OpenFailuresAndClosedObjectRaiseLayerErrors)
{
    lwDatabase db;
    Exceptions noPath = CatchLayerError([&] { db.open(); });
    EXPECT_EQ(noPath.code(), 1);
    EXPECT_EQ(noPath.message(), "Unable to open a database without a path.");
    EXPECT_EQ(noPath.messageText(), "SQLITE_OK[0]: ");

    Exceptions notOpen = CatchLayerError([&] { db.hasTables(); });
    EXPECT_EQ(notOpen.code(), 4);
    EXPECT_EQ(notOpen.message(), "Unable to check for database definition. Database is not open.");
    EXPECT_EQ(CatchLayerError([&] { db.getTableNames(); }).fullMessage(),
              "Larchwell Error: 5. Unable to get table names for a database without a file name.");

    db.setPath(pathFor("no-such-folder/x.db"));
    Exceptions refused = CatchLayerError([&] { db.open(); });
    EXPECT_EQ(refused.code(), 1);
    EXPECT_EQ(refused.message(), "Unable to open the database.");
    EXPECT_EQ(refused.detail(), "SQLITE_CANTOPEN[14]: unable to open database file");
    EXPECT_FALSE(db.isOpen());

    // A file that is not a database opens, but reading its schema fails.
    const std::string junk = pathFor("junk.db");
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        std::fputs("This is a plain text file, long enough to be mistaken for nothing at all.\n"
                   "It has a second line too, so that SQLite reads past its header.\n",
                   f);
        std::fclose(f);
    }
    db.setPath(junk);
    ASSERT_TRUE(db.open());
    Exceptions notDb = CatchLayerError([&] { db.hasTables(); });
    EXPECT_EQ(notDb.code(), 5);
    EXPECT_EQ(notDb.detail(), "UNKNOWN_ERROR[26]: "); // a failed prepare carries no SQLite text
}

TEST(ExceptionsTest, FullMessageAppendsDetailAfterABlank)
{
    EXPECT_EQ(Exceptions(7, "Unable to update/create the company database.", "SQLITE_FULL[13]: disk full")
                  .fullMessage(),
              "Larchwell Error: 7. Unable to update/create the company database. SQLITE_FULL[13]: disk full");
    EXPECT_EQ(Exceptions(lw::db_errors::kInvalidVersion).fullMessage(),
              std::string("Larchwell Error: 15. ") + lw::db_errors::kInvalidVersion.message);
    const Exceptions error(lw::db_errors::kUpdateFailed, "d");
    EXPECT_EQ(ErrorReportText(error), error.fullMessage());
    EXPECT_EQ(ErrorReportText(CppSQLite3Exception(5, "busy")), "SQLITE_BUSY[5]: busy");
}

TEST(LwDatabaseStaticTest, EscapeQuotesDoublesSingleQuotes)
{
    EXPECT_EQ(lwDatabase::EscapeQuotes("O'Neil"), "O''Neil");
    EXPECT_EQ(lwDatabase::EscapeQuotes("''"), "''''");
    EXPECT_EQ(lwDatabase::EscapeQuotes("Zoë \"Q\""), "Zoë \"Q\"");
}

// The busy timeout makes a write wait for another connection's lock instead of
// failing at once.
TEST_F(LwDatabaseTest, BusyTimeoutWaitsForAnotherWriter)
{
    const std::string path = pathFor("busy.db");
    lwDatabase db;
    db.setPath(path);
    db.open();
    db.runStatement("create table t (x INT);");

    RawDb other(path);
    lwtest::Exec(other, "begin exclusive;");
    std::thread releaser([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        lwtest::Exec(other, "commit;");
    });
    EXPECT_NO_THROW(db.runStatement("insert into t values (1);"));
    releaser.join();

    // With no timeout at all the same write fails with SQLITE_BUSY.
    lwDatabase impatient;
    impatient.setBusyTimeout(0);
    impatient.setPath(path);
    impatient.open();
    lwtest::Exec(other, "begin exclusive;");
    try {
        impatient.runStatement("insert into t values (2);");
        ADD_FAILURE() << "write went through a held lock";
    } catch (const CppSQLite3Exception& error) {
        EXPECT_EQ(error.errorCode(), 5);
    }
    lwtest::Exec(other, "commit;");
}

class TransactionTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db_.setPath(pathFor("tx.db"));
        db_.open();
        db_.runStatement("create table t (pk INT PRIMARY KEY, v TEXT);");
    }
    std::string count() { return Scalar(RawDb(pathFor("tx.db")), "select count(*) from t;"); }

    Exposed<lwDatabase> db_;
};

TEST_F(TransactionTest, OnlyTheOutermostLevelReachesSqlite)
{
    StatementLog log(db_.connection());
    {
        TransactionGuard outer(db_);
        {
            TransactionGuard inner(db_);
            EXPECT_EQ(db_.transactionDepth(), 2);
            db_.runStatement("insert into t values (1, 'a');");
            inner.commit();
        }
        EXPECT_EQ(db_.transactionDepth(), 1);
        EXPECT_EQ(count(), "0"); // not yet visible to another connection
        outer.commit();
    }
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_EQ(log.count("begin immediate transaction;"), 1);
    EXPECT_EQ(log.count("commit transaction;"), 1);
    EXPECT_EQ(log.statements().size(), 3u);
    EXPECT_EQ(count(), "1");
}

TEST_F(TransactionTest, AFailedWriteIsRolledBackAndTheNextOneLands)
{
    auto write = [this](const char* sql) {
        try {
            TransactionGuard tx(db_);
            db_.runStatement("insert into t values (10, 'first half');");
            db_.runStatement(sql);
            tx.commit();
            return true;
        } catch (const CppSQLite3Exception&) {
            return false;
        }
    };
    EXPECT_FALSE(write("insert into t values (10, 'duplicate key');"));
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_TRUE(write("insert into t values (11, 'second');"));
    db_.close();
    const RawDb check(pathFor("tx.db"));
    EXPECT_EQ(Scalar(check, "select group_concat(pk) from t;"), "10,11");
}

TEST_F(TransactionTest, AnInnerFailureUndoesTheWholeTransaction)
{
    StatementLog log(db_.connection());
    std::optional<TransactionGuard> outer(std::in_place, db_);
    db_.runStatement("insert into t values (1, 'outer');");
    try {
        TransactionGuard inner(db_);
        db_.runStatement("insert into t values (1, 'clash');");
        inner.commit();
    } catch (const CppSQLite3Exception&) {
        // an operation that swallows its own failure
    }
    db_.runStatement("insert into t values (2, 'after');");
    EXPECT_THROW(outer->commit(), CppSQLite3Exception);
    EXPECT_EQ(db_.transactionDepth(), 1); // the outer guard still owns its level
    outer.reset();
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_EQ(log.count("commit transaction;"), 0);
    EXPECT_EQ(log.count("rollback transaction;"), 1);
    EXPECT_EQ(count(), "0");
}

// A savepoint level that fails, or holds a level that fails, undoes only
// its own writes: the transaction around it goes on and commits once.
TEST_F(TransactionTest, AFailedSavepointUndoesOnlyItsOwnWrites)
{
    StatementLog log(db_.connection());
    const auto apart = [this](int key, const char* clash) {
        try {
            SavepointGuard level(db_);
            db_.runStatement("insert into t values (" + std::to_string(key) + ", 'own');");
            TransactionGuard inner(db_);
            db_.runStatement(clash);
            inner.commit();
            level.commit();
            return true;
        } catch (const CppSQLite3Exception&) {
            return false;
        }
    };
    {
        TransactionGuard outer(db_);
        db_.runStatement("insert into t values (1, 'outer');");
        EXPECT_FALSE(apart(2, "insert into t values (1, 'clash');"));
        EXPECT_EQ(db_.transactionDepth(), 1);
        EXPECT_FALSE(db_.transactionGivenUp());
        EXPECT_TRUE(apart(3, "insert into t values (4, 'inner');"));
        EXPECT_FALSE(apart(5, "insert into t values (3, 'clash');"));
        outer.commit();
    }
    EXPECT_EQ(log.count("commit transaction;"), 1);
    EXPECT_EQ(log.count("rollback transaction;"), 0);
    EXPECT_EQ(Scalar(RawDb(pathFor("tx.db")), "select group_concat(pk) from (select pk from t order by pk);"),
              "1,3,4");
}

// When SQLite rolls the whole transaction back by itself, no savepoint is
// left to undo to: the transaction is given up and nothing of it commits.
TEST_F(TransactionTest, ASavepointCannotSaveATransactionSqliteRolledBack)
{
    db_.runStatement("create temp trigger lose before insert on t when new.pk = 9 "
                     "begin select raise(rollback, 'lost'); end;");
    std::optional<TransactionGuard> outer(std::in_place, db_);
    db_.runStatement("insert into t values (1, 'outer');");
    try {
        SavepointGuard level(db_);
        db_.runStatement("insert into t values (9, 'lost');");
        level.commit();
    } catch (const CppSQLite3Exception&) {
    }
    EXPECT_TRUE(db_.transactionGivenUp());
    db_.runStatement("insert into t values (2, 'after');"); // held in a transaction that cannot commit
    EXPECT_THROW(outer->commit(), CppSQLite3Exception);
    outer.reset();
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_EQ(count(), "0");
    // At depth 0 a savepoint level is a transaction of its own.
    {
        SavepointGuard alone(db_);
        db_.runStatement("insert into t values (3, 'alone');");
        alone.commit();
    }
    EXPECT_EQ(count(), "1");
}

TEST_F(TransactionTest, CloseEndsEveryLevel)
{
    TransactionGuard tx(db_);
    db_.runStatement("insert into t values (1, 'x');");
    db_.close();
    EXPECT_EQ(db_.transactionDepth(), 0);
    EXPECT_THROW(tx.commit(), CppSQLite3Exception);
    EXPECT_EQ(count(), "0");
}

// A statement that meets a file another connection holds waits in steps that
// ask the program's listener, which can end the wait; the statement then
// fails as busy, and the listener hears once how the wait ended. A caller
// that waits in its own steps keeps the listener out of its waits.
TEST_F(LwDatabaseTest, AWaitForAHeldFileGoesInStepsTheListenerSeesAndCanEnd)
{
    const std::string path = pathFor("held.db");
    lwDatabase db;
    db.setPath(path);
    ASSERT_TRUE(db.open());
    db.runStatement("create table t (x INT);");
    struct Heard {
        std::vector<int> waited;
        std::vector<int> limits;
        std::vector<bool> ends; // gave up, for each end
        int answerFalseAt = -1; // the step that answers false (none below 0)
    } heard;
    const lw::BusyWaitListener before =
        lw::SetBusyWaitListener({[&heard](int waited, int limit) {
                                     heard.waited.push_back(waited);
                                     heard.limits.push_back(limit);
                                     return static_cast<int>(heard.waited.size()) != heard.answerFalseAt;
                                 },
                                 [&heard](bool gaveUp) { heard.ends.push_back(gaveUp); }});
    struct Restore {
        ~Restore() { lw::SetBusyWaitListener(before); }
        const lw::BusyWaitListener& before;
    } restore{before};
    const auto busyCode = [&db](const char* sql) {
        try {
            db.runStatement(sql);
        } catch (const CppSQLite3Exception& error) {
            return error.errorCode();
        }
        return 0;
    };

    EXPECT_EQ(busyCode("insert into t values (1);"), 0);
    EXPECT_TRUE(heard.waited.empty() && heard.ends.empty()) << "a free file: no wait, no end";

    RawDb other(path);
    lwtest::Exec(other, "begin exclusive;");
    // Given up by the listener at its third step, long before the minute.
    heard.answerFalseAt = 3;
    EXPECT_EQ(busyCode("select count(*) from t;"), 5);
    ASSERT_EQ(heard.waited.size(), 3u);
    EXPECT_TRUE(std::is_sorted(heard.waited.begin(), heard.waited.end()));
    EXPECT_EQ(heard.limits, (std::vector<int>(3, CppSQLite3DB::kDefaultBusyTimeoutMs)));
    EXPECT_EQ(heard.ends, std::vector<bool>{true});

    // Let go while waiting: the statement goes through, and the end says so.
    heard = {};
    std::thread releaser([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        lwtest::Exec(other, "commit;");
    });
    EXPECT_EQ(busyCode("insert into t values (2);"), 0);
    releaser.join();
    EXPECT_FALSE(heard.waited.empty());
    EXPECT_EQ(heard.ends, std::vector<bool>{false});

    // A wait that got the file ends as the statement starts its own work,
    // not when the statement returns: a long statement's first tick hears
    // the end already, so that no wait window stands over the work.
    lwtest::Exec(other, "begin exclusive;");
    heard = {};
    std::vector<std::size_t> endsAtTicks;
    const std::function<void()> ticks =
        lw::SetLongWorkListener([&] { endsAtTicks.push_back(heard.ends.size()); });
    std::thread letGo([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        lwtest::Exec(other, "commit;");
    });
    EXPECT_EQ(busyCode("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) "
                       "select count(*) from n, t;"),
              0);
    letGo.join();
    lw::SetLongWorkListener(ticks);
    EXPECT_FALSE(heard.waited.empty());
    ASSERT_FALSE(endsAtTicks.empty());
    EXPECT_EQ(endsAtTicks.front(), 1u) << "the wait was still under way while the statement worked";
    EXPECT_EQ(heard.ends, std::vector<bool>{false});

    // A wait that runs out ends as given up; a quiet one tells nothing.
    lwtest::Exec(other, "begin exclusive;");
    heard = {};
    db.waitForOthers(100);
    EXPECT_EQ(busyCode("select count(*) from t;"), 5);
    EXPECT_FALSE(heard.waited.empty());
    EXPECT_EQ(heard.limits.back(), 100);
    EXPECT_EQ(heard.ends, std::vector<bool>{true});
    heard = {};
    {
        const lw::QuietBusyWait quiet;
        EXPECT_EQ(busyCode("select count(*) from t;"), 5);
    }
    EXPECT_TRUE(heard.waited.empty() && heard.ends.empty());
    lwtest::Exec(other, "commit;");
}

} // namespace

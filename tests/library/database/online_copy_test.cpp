// The copy of an open database into a new file: made under a read
// transaction from a file in a rollback-journal mode it is the file's own
// bytes, read in large chunks; otherwise page by page. Either way the copy
// holds what the page-by-page copy holds, in the rollback-journal mode.
#include "library/database/long_work.h"
#include "library/database/online_copy.h"
#include "support/full_disk.h"
#include "tests/library/database/database_test_support.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using lw::sqlite_detail::CopyIntoNewFile;
using lw::sqlite_detail::PageCopy;
using lwtest::Exec;
using lwtest::Scalar;

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Connection = std::unique_ptr<sqlite3, Closer>;

Connection Open(const std::string& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    return Connection(db);
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every row of every table, each value with its type, table by table.
std::string Rows(const std::string& path)
{
    const Connection db = Open(path);
    std::ostringstream out;
    for (const std::string& table :
         lwtest::Column(db.get(), "select name from sqlite_master where type = 'table' order by name;")) {
        out << "[" << table << "]\n";
        sqlite3_stmt* rows = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.get(), ("select * from \"" + table + "\" order by rowid;").c_str(),
                                     -1, &rows, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(rows); ++i) {
                const int type = sqlite3_column_type(rows, i);
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows, i));
                out << type << ":"
                    << std::string(bytes != nullptr ? bytes : "", sqlite3_column_bytes(rows, i)) << "|";
            }
            out << "\n";
        }
        sqlite3_finalize(rows);
    }
    return out.str();
}

class OnlineCopyTest : public lwtest::TempFolderTest {};

// The fast copy against the page-by-page one, for the shapes a company file
// may have: small pages, a write-ahead log holding committed pages the file
// does not, and free pages left by a delete. In a rollback-journal mode the
// copy is the source file's own bytes.
TEST_F(OnlineCopyTest, TheCopyHoldsWhatThePageByPageCopyHolds)
{
    struct Case {
        const char* name;
        int pageSize;
        const char* mode;
        bool freePages;
    };
    const Case cases[] = {
        {"4 KB pages, rollback journal", 4096, "delete", false},
        {"1 KB pages, rollback journal", 1024, "delete", false},
        {"4 KB pages, free pages", 4096, "delete", true},
        {"4 KB pages, write-ahead log", 4096, "wal", false},
        {"1 KB pages, write-ahead log, free pages", 1024, "wal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = pathFor(std::string(c.name) + ".db");
        // The maker stays open, so that a write-ahead log keeps its pages.
        const Connection maker = Open(source);
        Exec(maker.get(), "pragma page_size = " + std::to_string(c.pageSize) + "; pragma journal_mode = " +
                              c.mode + "; pragma wal_autocheckpoint = 0; pragma synchronous = off;");
        // Several chunks of the copy, a text, a number, a blob and a null.
        Exec(maker.get(), "create table t (id integer primary key, name text, amount real, data blob, gap); "
                          "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2500) "
                          "insert into t (name, amount, data) "
                          "select 'row ' || i, i * 1.5, randomblob(1000) from n; "
                          "create index t_name on t (name);");
        if (c.freePages) {
            Exec(maker.get(), "delete from t where id between 500 and 1500;");
        }
        const Connection from = Open(source);
        const std::string fast = pathFor(std::string(c.name) + " fast.db");
        const std::string paged = pathFor(std::string(c.name) + " paged.db");
        ASSERT_EQ(CopyIntoNewFile(from.get(), paged), PageCopy::Done);
        Exec(from.get(), "begin; select count(*) from sqlite_master;");
        int ticks = 0;
        const std::function<void()> before = lw::SetLongWorkListener([&] { ++ticks; });
        ASSERT_EQ(CopyIntoNewFile(from.get(), fast), PageCopy::Done);
        lw::SetLongWorkListener(before);
        Exec(from.get(), "rollback;");
        EXPECT_GE(ticks, 2);

        EXPECT_EQ(Rows(fast), Rows(paged));
        for (const std::string& copy : {fast, paged}) {
            const Connection db = Open(copy);
            EXPECT_EQ(Scalar(db.get(), "pragma integrity_check;"), "ok") << copy;
            EXPECT_EQ(Scalar(db.get(), "pragma journal_mode;"), "delete") << copy;
            EXPECT_EQ(Scalar(db.get(), "pragma page_size;"), std::to_string(c.pageSize)) << copy;
            EXPECT_EQ(Scalar(db.get(), "pragma freelist_count;") != "0", c.freePages) << copy;
            for (const char* beside : {"-wal", "-journal", "-shm"}) {
                EXPECT_FALSE(fs::exists(copy + beside)) << copy << beside;
            }
        }
        if (std::string(c.mode) == "delete") {
            EXPECT_EQ(Bytes(fast), Bytes(source));
        }
    }
}

// Cancel is asked before each chunk; once it answers, the copy stops there.
TEST_F(OnlineCopyTest, TheCopyStopsBetweenChunksWhenAsked)
{
    const std::string source = pathFor("source.db");
    {
        const Connection maker = Open(source);
        Exec(maker.get(),
             "create table t (data blob); with recursive n(i) as (select 1 union all select i + 1 "
             "from n where i < 5000) insert into t select randomblob(1000) from n;");
    }
    const Connection from = Open(source);
    Exec(from.get(), "begin; select count(*) from sqlite_master;");
    int asked = 0;
    EXPECT_EQ(CopyIntoNewFile(from.get(), pathFor("copy.db"), [&] { return ++asked < 2; }),
              PageCopy::Stopped);
    EXPECT_EQ(asked, 2);
    EXPECT_LT(fs::file_size(pathFor("copy.db")), fs::file_size(source));
    Exec(from.get(), "rollback;");
}

// A write that finds the disk full (ENOSPC) gives SQLite's SQLITE_FULL, for
// which SQLite keeps no system error: every copy reports it as ENOSPC all
// the same, and the file copied into is as it was. Into a new file, from a
// source in either journal mode (its bytes, or page by page); into an
// existing database, in either journal mode.
TEST_F(OnlineCopyTest, AFullDiskIsReportedAsSuchByEveryCopy)
{
    if (!lw::test::RunsWithFullDiskShim()) {
        return;
    }
    const std::string source = pathFor("source.db");
    {
        const Connection maker = Open(source);
        Exec(maker.get(),
             "create table t (data blob); with recursive n(i) as (select 1 union all select i + 1 "
             "from n where i < 300) insert into t select randomblob(1000) from n;");
    }
    for (const char* mode : {"delete", "wal"}) {
        SCOPED_TRACE(mode);
        const std::string from = pathFor(std::string("from ") + mode + ".db");
        fs::copy_file(source, from);
        const Connection reader = Open(from);
        Exec(reader.get(), std::string("pragma journal_mode = ") + mode + "; begin; select count(*) from t;");
        const std::string copy = pathFor(std::string("copy ") + mode + ".db");
        int error = 0;
        {
            const lw::test::FullDisk full(copy, 20000);
            EXPECT_EQ(CopyIntoNewFile(reader.get(), copy, {}, &error), PageCopy::Failed);
        }
        EXPECT_EQ(error, ENOSPC);
        Exec(reader.get(), "rollback;");

        const std::string into = pathFor(std::string("into ") + mode + ".db");
        {
            const Connection maker = Open(into);
            Exec(maker.get(), std::string("pragma journal_mode = ") + mode + "; create table small (x);");
        }
        const Connection target = Open(into);
        const std::string before = Rows(into);
        error = 0;
        {
            const lw::test::FullDisk full(into, 20000);
            EXPECT_EQ(lw::sqlite_detail::CopyFromFile(source, target.get(), {}, &error), PageCopy::Failed);
        }
        EXPECT_EQ(error, ENOSPC);
        EXPECT_EQ(Rows(into), before);
        EXPECT_EQ(Scalar(target.get(), "pragma integrity_check;"), "ok");
    }
}

} // namespace

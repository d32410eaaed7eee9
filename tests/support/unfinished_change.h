#pragma once
// A database file as its writer leaves it when it is killed in the middle of
// a save: part of the change already written into the file, and beside it the
// hot journal that SQLite plays back to undo it. Made without a second
// process: the change is made with a page cache too small to hold it, the
// two files are taken as they are at that moment, and the transaction is
// then rolled back for the connection's own sake.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <system_error>

namespace lw::test {

inline std::string FileBytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Leaves `sql` half-made in `path`, its hot journal at `journal` (beside
// `path` when empty; another file's journal name to plant a stale one).
inline void LeaveUnfinishedChange(const std::string& path, const std::string& sql,
                                  const std::string& journal = {})
{
    namespace fs = std::filesystem;
    const std::string saved = FileBytesOf(path);
    const std::string file = path + ".stopped";
    const std::string hot = path + ".stopped-journal";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string change = "pragma cache_size = 2; begin; " + sql;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, change.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    if (rc == SQLITE_OK) {
        fs::copy_file(path, file, fs::copy_options::overwrite_existing);
        fs::copy_file(path + "-journal", hot, fs::copy_options::overwrite_existing);
    }
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    ASSERT_NE(FileBytesOf(file), saved) << "the change never reached the file";
    fs::rename(file, path);
    fs::rename(hot, journal.empty() ? path + "-journal" : journal);
}

// Leaves `sql` committed in the write-ahead log beside `path`, as a tool
// that writes in that mode leaves a file when it stops before a checkpoint:
// the file itself holds none of the change, its "-wal" all of it.
inline void LeaveInWriteAheadLog(const std::string& path, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    const std::string change = "pragma journal_mode = wal; pragma wal_autocheckpoint = 0; " + sql;
    char* error = nullptr;
    const int rc = sqlite3_exec(db, change.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    ASSERT_GT(std::filesystem::file_size(path + "-wal"), 0u) << "the change never reached the log";
}

// The same, but the log beside `path` is then one that another database,
// of another page size, left: SQLite finds it malformed when it reads it
// into the file.
inline void LeaveForeignWriteAheadLog(const std::string& path, const std::string& sql)
{
    namespace fs = std::filesystem;
    LeaveInWriteAheadLog(path, sql);
    const std::string other = path + ".other";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "pragma page_size = 1024; create table t (x);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    LeaveInWriteAheadLog(other, "insert into t values (1);");
    fs::rename(other + "-wal", path + "-wal");
    fs::remove(other);
}

// The same, but the log beside `path` is one that another copy of the file
// wrote (`logSql`) after the two parted, `fileSql` being committed to the
// file itself, which stays in write-ahead-log mode: of the same page size,
// SQLite reads the log in without a word, and the pages of the two copies
// then lead into each other, which the integrity check finds. The file
// alone is sound.
inline void LeaveLogOfAnotherCopy(const std::string& path, const std::string& fileSql,
                                  const std::string& logSql)
{
    namespace fs = std::filesystem;
    const std::string other = path + ".other";
    fs::copy_file(path, other, fs::copy_options::overwrite_existing);
    LeaveInWriteAheadLog(other, logSql);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string change = "pragma journal_mode = wal; " + fileSql;
    const int rc = sqlite3_exec(db, change.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db); // the last connection folds its log into the file and removes it
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_FALSE(fs::exists(path + "-wal"));
    fs::rename(other + "-wal", path + "-wal");
    std::error_code ignored;
    fs::remove(other + "-shm", ignored);
    fs::remove(other);
}

// What a reader of a closed file finds, as SQLite reads it (a hot journal
// beside it rolled back first): the rows of `table` that meet `condition`
// when its integrity check answers "ok", else -1.
inline int WholeRowsOf(const std::string& path, const std::string& table, const std::string& condition = "1")
{
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const std::string sql =
            "select case when (select group_concat(integrity_check) from pragma_integrity_check) = 'ok' "
            "then (select count(*) from " +
            table + " where " + condition + ") else -1 end;";
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = values[0] != nullptr ? std::atoi(values[0]) : -1;
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace lw::test

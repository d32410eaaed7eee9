#include "library/database/lw_database.h"

#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace {

// A write transaction takes the write lock when it begins, so that another
// process's writer makes it wait for the busy timeout. A deferred one would
// read first and then fail at its first write with "database is locked", as
// SQLite cannot wait there without risking a deadlock.
constexpr const char* kBegin = "begin immediate transaction;";
// A command's whole write also waits out the other processes' readers when it
// begins. In a rollback-journal file the commit (and a page cache spilled to
// the file) needs every reader gone; taken at the start, that wait happens
// where the caller waits in steps under its own window, and nothing of the
// work or its commit waits again in SQLite's busy handler.
constexpr const char* kBeginExclusive = "begin exclusive transaction;";
// A read level takes the shared lock at its first read, made at once.
constexpr const char* kBeginDeferred = "begin deferred transaction;";
constexpr const char* kFirstRead = "select count(*) from sqlite_master;";
constexpr const char* kCommit = "commit transaction;";
constexpr const char* kRollback = "rollback transaction;";

// Every database object alive in the process, for PathsInTransaction.
struct LiveDatabases {
    std::mutex mutex;
    std::vector<const lwDatabase*> all;
};
LiveDatabases& Live()
{
    static LiveDatabases live;
    return live;
}

} // namespace

// --- Exceptions ---------------------------------------------------------------

Exceptions::Exceptions(int code, std::string message, std::string detail)
    : CppSQLite3Exception(SQLITE_OK, ""), code_(code), message_(std::move(message)),
      detail_(std::move(detail))
{
}

Exceptions::Exceptions(const DatabaseErrorText& error, std::string detail)
    : Exceptions(error.code, error.message, std::move(detail))
{
}

Exceptions::~Exceptions() = default;

std::string Exceptions::fullMessage() const
{
    std::string text = "Larchwell Error: " + std::to_string(code_) + ". " + message_;
    if (!detail_.empty()) {
        text += ' ';
        text += detail_;
    }
    return text;
}

std::string ErrorReportText(const CppSQLite3Exception& error)
{
    if (const auto* layerError = dynamic_cast<const Exceptions*>(&error)) {
        return layerError->fullMessage();
    }
    return error.messageText();
}

// --- lwDatabase ---------------------------------------------------------------

lwDatabase::lwDatabase()
{
    const std::lock_guard<std::mutex> hold(Live().mutex);
    Live().all.push_back(this);
}

lwDatabase::~lwDatabase()
{
    {
        const std::lock_guard<std::mutex> hold(Live().mutex);
        std::vector<const lwDatabase*>& all = Live().all;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    // Every transaction level is owned by a guard that is gone by now; closing
    // discards anything SQLite still holds uncommitted.
    close();
}

std::vector<std::string> lwDatabase::PathsInTransaction()
{
    std::vector<std::string> paths;
    const std::lock_guard<std::mutex> hold(Live().mutex);
    for (const lwDatabase* db : Live().all) {
        if (db->connection() != nullptr && sqlite3_get_autocommit(db->connection()) == 0) {
            paths.push_back(db->path_);
        }
    }
    return paths;
}

void lwDatabase::setPath(std::string path)
{
    path_ = std::move(path);
}

bool lwDatabase::open()
{
    if (path_.empty()) {
        throw Exceptions(lw::db_errors::kOpenWithoutPath);
    }
    close();
    lw::sqlite_detail::ConnectionHandle handle;
    const int rc =
        lw::sqlite_detail::OpenFileConnection(path_, lw::sqlite_detail::OpenMode::ReadWrite, handle);
    if (rc != SQLITE_OK) {
        const CppSQLite3Exception cause(rc, handle ? sqlite3_errmsg(handle.get()) : "");
        throw Exceptions(lw::db_errors::kOpenFailed, cause.messageText());
    }
    lw::sqlite_detail::SetBusyWait(handle.get(), busyTimeout());
    setConnection(std::move(handle));
    open_ = true;
    // Each file opened reads the scrambler key afresh.
    forgetScramblerKey();
    return true;
}

void lwDatabase::close()
{
    closeConnection();
    open_ = false;
    depth_ = 0;
    doomed_ = false;
    ++generation_;
}

bool lwDatabase::hasTables()
{
    if (!open_) {
        throw Exceptions(lw::db_errors::kHasTablesNotOpen);
    }
    return !getTableNames().empty();
}

std::vector<std::string> lwDatabase::getTableNames()
{
    if (!open_) {
        throw Exceptions(lw::db_errors::kTableNamesNotOpen);
    }
    std::vector<std::string> names;
    try {
        for (CppSQLite3Query q = runQuery("select name from sqlite_master;"); !q.atEnd(); q.stepRow()) {
            names.emplace_back(q.getTextColumn("name", ""));
        }
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(lw::db_errors::kTableNamesFailed, error.messageText());
    }
    return names;
}

std::string lwDatabase::EscapeQuotes(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        out.push_back(ch);
        if (ch == '\'') {
            out.push_back('\'');
        }
    }
    return out;
}

// --- nested transactions ------------------------------------------------------

std::uint64_t lwDatabase::beginLevel(BeginLock lock)
{
    if (depth_ == 0) {
        runStatement(lock == BeginLock::Exclusive ? kBeginExclusive
                     : lock == BeginLock::Read    ? kBeginDeferred
                                                  : kBegin);
        doomed_ = false;
        if (lock == BeginLock::Read) {
            try {
                runQuery(kFirstRead);
            } catch (...) {
                rollbackAll();
                throw;
            }
        }
    }
    ++depth_;
    return generation_;
}

void lwDatabase::commitLevel(std::uint64_t generation)
{
    if (generation != generation_ || depth_ == 0) {
        throw CppSQLite3Exception(SQLITE_ABORT, "The transaction has already ended.");
    }
    if (doomed_) {
        throw CppSQLite3Exception(SQLITE_ABORT, "The transaction was given up after an earlier failure.");
    }
    if (depth_ == 1) {
        beforeCommit();
        runStatement(kCommit);
        depth_ = 0;
        ++generation_;
    } else {
        --depth_;
    }
}

void lwDatabase::abandonLevel(std::uint64_t generation) noexcept
{
    if (generation != generation_ || depth_ == 0) {
        return; // closed or already rolled back meanwhile
    }
    if (depth_ == 1) {
        rollbackAll();
        return;
    }
    --depth_;
    doomed_ = true;
    // Some errors make SQLite roll back by itself. The outer levels must not
    // then run their remaining statements outside any transaction, where each
    // would be committed on its own: hold them in a new one that the outermost
    // level will roll back.
    holdGivenUpTransaction();
}

void lwDatabase::holdGivenUpTransaction() noexcept
{
    if (connection() != nullptr && sqlite3_get_autocommit(connection()) != 0) {
        try {
            runStatement(kBegin);
        } catch (...) {
        }
    }
}

void lwDatabase::rollbackAll() noexcept
{
    if (connection() != nullptr && sqlite3_get_autocommit(connection()) == 0) {
        try {
            runStatement(kRollback);
        } catch (...) {
        }
    }
    depth_ = 0;
    doomed_ = false;
    ++generation_;
    afterRollback();
}

// --- savepoint levels ---------------------------------------------------------

namespace {

// Each level's savepoint is named after its depth, so that nested ones differ.
std::string SavepointName(int level)
{
    return "lw_level_" + std::to_string(level);
}

} // namespace

void lwDatabase::beginSavepoint(int level)
{
    if (level == 0) {
        beginLevel();
        return;
    }
    runStatement("savepoint " + SavepointName(level) + ";");
    ++depth_;
    savepointBegun(level);
}

void lwDatabase::releaseSavepoint(std::uint64_t generation, int level)
{
    if (level == 0) {
        commitLevel(generation);
        return;
    }
    if (generation != generation_ || depth_ != level + 1) {
        throw CppSQLite3Exception(SQLITE_ABORT, "The transaction has already ended.");
    }
    if (doomed_) {
        throw CppSQLite3Exception(SQLITE_ABORT, "The transaction was given up after an earlier failure.");
    }
    runStatement("release savepoint " + SavepointName(level) + ";");
    depth_ = level;
    savepointEnded(level, false);
}

void lwDatabase::undoSavepoint(std::uint64_t generation, int level, bool givenUpBefore) noexcept
{
    if (generation != generation_ || depth_ <= level) {
        return; // closed or already rolled back meanwhile
    }
    if (level == 0) {
        rollbackAll();
        return;
    }
    depth_ = level;
    const std::string name = SavepointName(level);
    // With no transaction open, SQLite rolled all of it back by itself; with
    // the savepoint gone, a transaction begun since to hold the outer levels.
    bool undone = false;
    if (connection() != nullptr && sqlite3_get_autocommit(connection()) == 0) {
        try {
            runStatement("rollback transaction to savepoint " + name + "; release savepoint " + name + ";");
            undone = true;
        } catch (...) {
        }
    }
    if (undone) {
        doomed_ = givenUpBefore;
    } else {
        doomed_ = true;
        holdGivenUpTransaction();
    }
    savepointEnded(level, true);
}

// --- SavepointGuard -----------------------------------------------------------

SavepointGuard::SavepointGuard(lwDatabase& db)
    : db_(db), level_(db.depth_), givenUpBefore_(db.doomed_), generation_(db.generation_)
{
    db_.beginSavepoint(level_);
    generation_ = db_.generation_;
}

SavepointGuard::~SavepointGuard()
{
    if (!done_) {
        db_.undoSavepoint(generation_, level_, givenUpBefore_);
    }
}

void SavepointGuard::commit()
{
    db_.releaseSavepoint(generation_, level_);
    done_ = true;
}

// --- TransactionGuard ---------------------------------------------------------

TransactionGuard::TransactionGuard(lwDatabase& db, BeginLock lock) : db_(db), generation_(db.beginLevel(lock))
{
}

TransactionGuard::~TransactionGuard()
{
    if (!done_) {
        db_.abandonLevel(generation_);
    }
}

void TransactionGuard::commit()
{
    db_.commitLevel(generation_);
    done_ = true;
}

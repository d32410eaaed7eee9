#include "library/database/online_copy.h"

#include "library/database/long_work.h"
#include "library/database/sqlite_wrapper.h"

#include <memory>
#include <sqlite3.h>
#include <string>

namespace lw::sqlite_detail {

namespace {

// Pages a step copies: a few megabytes, so that a wait window paints and
// its Cancel is honoured many times a second.
constexpr int kPagesPerStep = 512;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

} // namespace

PageCopy CopyPages(sqlite3* from, sqlite3* to, const std::function<bool()>& goOn)
{
    // Finishing a copy that has not reached its end rolls the target back.
    std::unique_ptr<sqlite3_backup, BackupFinisher> backup(sqlite3_backup_init(to, "main", from, "main"));
    if (!backup) {
        return PageCopy::Failed;
    }
    // Bounded: each step copies pages, or ends the copy; a source changed
    // by another program meanwhile starts it again, and that is bounded too.
    for (int steps = 0; steps < (1 << 24); ++steps) {
        if (goOn && !goOn()) {
            return PageCopy::Stopped;
        }
        const int rc = sqlite3_backup_step(backup.get(), kPagesPerStep);
        busy_detail::StatementReturned(rc);
        LongWorkTick();
        if (rc == SQLITE_DONE) {
            return sqlite3_backup_finish(backup.release()) == SQLITE_OK ? PageCopy::Done : PageCopy::Failed;
        }
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
            return PageCopy::Busy;
        }
        if (rc != SQLITE_OK) {
            return PageCopy::Failed;
        }
    }
    return PageCopy::Failed;
}

PageCopy CopyIntoNewFile(sqlite3* from, const std::string& target, const std::function<bool()>& goOn,
                         int* systemError)
{
    ConnectionHandle copy;
    const auto failed = [&] {
        if (systemError != nullptr && copy) {
            *systemError = sqlite3_system_errno(copy.get());
        }
        return PageCopy::Failed;
    };
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (OpenFileConnection(target, OpenMode::ReadWrite, copy) != SQLITE_OK) {
        return failed();
    }
    // The new file is the copy's alone, and whoever puts it in place
    // flushes it: no step of it waits for the disk.
    sqlite3_exec(copy.get(), "pragma synchronous = off;", nullptr, nullptr, nullptr);
    const PageCopy copied = CopyPages(from, copy.get(), goOn);
    if (copied == PageCopy::Failed) {
        return failed();
    }
    if (copied != PageCopy::Done) {
        return copied;
    }
    // The pages carry the source's header: a source in write-ahead-log mode
    // makes a copy that says so. A read opens the copy in that mode, and
    // leaving it writes the usual mode into the header and removes the log.
    std::string mode;
    const int rc = sqlite3_exec(
        copy.get(), "select count(*) from sqlite_master; pragma journal_mode = delete;",
        [](void* out, int columns, char** values, char** names) {
            if (columns == 1 && values[0] != nullptr && std::string(names[0]) == "journal_mode") {
                *static_cast<std::string*>(out) = values[0];
            }
            return 0;
        },
        &mode, nullptr);
    return rc == SQLITE_OK && mode == "delete" ? PageCopy::Done : failed();
}

namespace {

// The one-value answer of a pragma; empty when it gave none.
std::string PragmaValue(sqlite3* db, const char* sql, int* rc)
{
    std::string value;
    *rc = sqlite3_exec(
        db, sql,
        [](void* out, int columns, char** values, char**) {
            if (columns == 1 && values[0] != nullptr) {
                *static_cast<std::string*>(out) = values[0];
            }
            return 0;
        },
        &value, nullptr);
    busy_detail::StatementReturned(*rc);
    return value;
}

} // namespace

PageCopy CopyFromFile(const std::string& from, sqlite3* to, const std::function<bool()>& goOn,
                      int* systemError)
{
    if (systemError != nullptr) {
        *systemError = 0;
    }
    ConnectionHandle source;
    if (OpenFileConnection(from, OpenMode::ReadOnly, source) != SQLITE_OK) {
        return PageCopy::Failed;
    }
    const auto failed = [&](sqlite3* at) {
        if (systemError != nullptr) {
            *systemError = sqlite3_system_errno(at);
        }
        return PageCopy::Failed;
    };
    int rc = SQLITE_OK;
    const std::string sourcePageSize = PragmaValue(source.get(), "pragma main.page_size;", &rc);
    if (rc != SQLITE_OK) {
        return failed(source.get());
    }
    // SQLite copies into a file in write-ahead-log mode only pages of that
    // file's size. Leaving the mode takes the whole file, as the copy does,
    // and moves the log into it.
    bool leftLog = false;
    if (PragmaValue(to, "pragma main.journal_mode;", &rc) == "wal" &&
        PragmaValue(to, "pragma main.page_size;", &rc) != sourcePageSize) {
        const std::string mode = PragmaValue(to, "pragma main.journal_mode = delete;", &rc);
        if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
            return PageCopy::Busy;
        }
        if (rc != SQLITE_OK || mode != "delete") {
            return failed(to);
        }
        leftLog = true;
    }
    const PageCopy copied = CopyPages(source.get(), to, goOn);
    const int copyError = copied == PageCopy::Failed ? sqlite3_system_errno(to) : 0;
    if (leftLog && copied != PageCopy::Done) {
        // The file holds what it held; it goes back to the mode it was in.
        PragmaValue(to, "pragma main.journal_mode = wal;", &rc);
    }
    if (copied == PageCopy::Failed && systemError != nullptr) {
        *systemError = copyError;
    }
    return copied;
}

} // namespace lw::sqlite_detail

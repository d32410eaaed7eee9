#include "library/database/online_copy.h"

#include "library/database/long_work.h"
#include "library/database/sqlite_wrapper.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw::sqlite_detail {

namespace {

// Pages a step copies: a few megabytes, so that a wait window paints and
// its Cancel is honoured many times a second.
constexpr int kPagesPerStep = 512;

// Bytes a copy of the file itself reads and writes at a time: enough that
// the copy runs at the file system's speed, few enough that a wait window
// paints and its Cancel is honoured many times a second.
constexpr sqlite3_int64 kBytesPerChunk = sqlite3_int64{2} << 20;

struct BackupFinisher {
    void operator()(sqlite3_backup* backup) const { sqlite3_backup_finish(backup); }
};

// The file SQLite reads for the database `from` has open, when that file
// alone holds what `from` reads and nothing can change it meanwhile: `from`
// holds a read transaction (the shared lock, which keeps every writer's
// commit out of the file until it ends) and no change of its own, and the
// file is in a rollback-journal mode. In write-ahead-log mode the log holds
// committed pages the file does not; those copy page by page.
sqlite3_file* SteadyFileOf(sqlite3* from)
{
    if (sqlite3_txn_state(from, "main") != SQLITE_TXN_READ) {
        return nullptr;
    }
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(from, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        return nullptr;
    }
    // The file format's read and write versions: 1 for the rollback journal,
    // 2 for the write-ahead log.
    unsigned char header[20] = {};
    if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK) {
        return nullptr;
    }
    return header[18] == 1 && header[19] == 1 ? file : nullptr;
}

// One number a pragma of the connection answers; -1 when it does not.
sqlite3_int64 PragmaNumber(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        return -1;
    }
    StatementHandle statement(raw);
    return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

// Writes all of `size` bytes, whatever the system takes at a time.
bool WriteAll(int fd, const char* bytes, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Copies the pages `from` reads out of its `file` into a new file at
// `target`, in large chunks read through SQLite's own handle of the file, so
// that no descriptor of this process is opened on it (closing one would drop
// SQLite's locks). The pages are the database's as its read transaction
// sees it, its page count times its page size; the copy is the file's bytes,
// in the rollback-journal mode the file is in.
PageCopy CopyFileBytes(sqlite3* from, sqlite3_file* file, const std::string& target,
                       const std::function<bool()>& goOn, int* systemError)
{
    const auto failed = [&](int error) {
        if (systemError != nullptr) {
            *systemError = error;
        }
        return PageCopy::Failed;
    };
    const sqlite3_int64 pageSize = PragmaNumber(from, "pragma main.page_size;");
    const sqlite3_int64 pages = PragmaNumber(from, "pragma main.page_count;");
    if (pageSize <= 0 || pages < 0) {
        return PageCopy::Failed;
    }
    const sqlite3_int64 size = pageSize * pages;
    // Whole pages in each chunk: a page size divides the chunk, or is it.
    const sqlite3_int64 chunk = std::max(pageSize, kBytesPerChunk / pageSize * pageSize);
    struct Descriptor {
        int fd;
        ~Descriptor()
        {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    } out{::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)};
    if (out.fd < 0) {
        return failed(errno);
    }
    std::vector<char> buffer(static_cast<std::size_t>(std::min(chunk, std::max(size, pageSize))));
    // Bounded by the file's size, fixed while the shared lock is held.
    for (sqlite3_int64 offset = 0; offset < size; offset += chunk) {
        if (goOn && !goOn()) {
            return PageCopy::Stopped;
        }
        const int amount = static_cast<int>(std::min(chunk, size - offset));
        errno = 0;
        // A file shorter than its pages reads as zeros past its end, as
        // SQLite reads it.
        const int rc = file->pMethods->xRead(file, buffer.data(), amount, offset);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) {
            return failed(errno);
        }
        if (!WriteAll(out.fd, buffer.data(), static_cast<std::size_t>(amount))) {
            return failed(errno);
        }
        // The disk starts on each chunk while the next is copied, so that
        // the flush that puts the copy in place finds little left to write.
        ::sync_file_range(out.fd, offset, amount, SYNC_FILE_RANGE_WRITE);
        LongWorkTick();
    }
    // Some file systems report a write that failed late only at the close.
    if (::close(std::exchange(out.fd, -1)) != 0) {
        return failed(errno);
    }
    return PageCopy::Done;
}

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
            *systemError = SystemErrorOf(copy.get());
        }
        return PageCopy::Failed;
    };
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (sqlite3_file* file = SteadyFileOf(from); file != nullptr) {
        return CopyFileBytes(from, file, target, goOn, systemError);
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

// Makes SQLite undo, at once, a change of the database `db` has open that
// failed part way (a full disk): it rolls such a change back only at the
// next read of the file, and until then the file may hold part of it, with
// a hot journal beside it that a program opening the file read-only cannot
// play back.
void UndoFailedChange(sqlite3* db)
{
    int rc = SQLITE_OK;
    PragmaValue(db, "select count(*) from sqlite_master;", &rc);
}

// The whole file of the database `db` has open, taken by a transaction in
// the exclusive locking mode, which waits for other programs as any write
// does (its busy wait); SQLite then keeps it until the mode ends. Whatever
// the hold took is given back when it ends, on every path: the usual
// locking mode, and the file's lock down to what the connection holds
// between transactions, so that every other program opens, reads and
// writes the file again at once.
class WholeFileHold {
public:
    explicit WholeFileHold(sqlite3* db) : db_(db)
    {
        PragmaValue(db_, "pragma main.locking_mode = exclusive;", &rc_);
        PragmaValue(db_, "begin exclusive;", &rc_);
        if (rc_ == SQLITE_OK) {
            PragmaValue(db_, "rollback;", &rc_);
        }
    }
    ~WholeFileHold()
    {
        EndExclusiveMode();
        // The lock goes with the end of the read that follows.
        int rc = SQLITE_OK;
        const std::string mode = PragmaValue(db_, "pragma main.journal_mode;", &rc);
        PragmaValue(db_, "select count(*) from sqlite_master;", &rc);
        // A begin that gave up in write-ahead-log mode keeps the pending
        // lock it took on its way to the whole file, which keeps every
        // other program from even reading: SQLite gives it back only when
        // the file is next taken whole, or closed. Between transactions a
        // connection in that mode holds the shared lock alone; the file's
        // lock goes back to it, as SQLite itself does when leaving the mode
        // fails.
        if (mode == "wal" && sqlite3_txn_state(db_, "main") == SQLITE_TXN_NONE) {
            sqlite3_file* file = nullptr;
            if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
                file != nullptr && file->pMethods != nullptr) {
                file->pMethods->xUnlock(file, SQLITE_LOCK_SHARED);
            }
        }
    }
    WholeFileHold(const WholeFileHold&) = delete;
    WholeFileHold& operator=(const WholeFileHold&) = delete;

    // SQLITE_OK when the file was taken; else what the begin met.
    int Result() const { return rc_; }

    // Back to the usual locking mode, the file still taken until the hold
    // ends: what is done meanwhile (entering write-ahead-log mode) is done
    // as it is for every program, not for this connection alone.
    void EndExclusiveMode()
    {
        int rc = SQLITE_OK;
        PragmaValue(db_, "pragma main.locking_mode = normal;", &rc);
    }

private:
    sqlite3* db_;
    int rc_ = SQLITE_OK;
};

} // namespace

PageCopy CopyFromFile(const std::string& from, sqlite3* to, const std::function<bool()>& goOn,
                      int* systemError, bool* logModeLeft)
{
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (logModeLeft != nullptr) {
        *logModeLeft = false;
    }
    ConnectionHandle source;
    if (OpenFileConnection(from, OpenMode::ReadOnly, source) != SQLITE_OK) {
        return PageCopy::Failed;
    }
    const auto failed = [&](sqlite3* at) {
        if (systemError != nullptr) {
            *systemError = SystemErrorOf(at);
        }
        return PageCopy::Failed;
    };
    int rc = SQLITE_OK;
    const std::string sourcePageSize = PragmaValue(source.get(), "pragma main.page_size;", &rc);
    if (rc != SQLITE_OK) {
        return failed(source.get());
    }
    // SQLite copies into a file in write-ahead-log mode only pages of that
    // file's size. Leaving the mode needs the whole file, which SQLite does
    // not wait for (it calls no busy handler there). So the file is first
    // taken whole by a transaction in the exclusive locking mode, which waits
    // for other programs as any write does, and stays taken until the copy
    // has ended: no other program comes in between, and the mode can always
    // be put back.
    std::optional<WholeFileHold> whole;
    if (PragmaValue(to, "pragma main.journal_mode;", &rc) == "wal" &&
        PragmaValue(to, "pragma main.page_size;", &rc) != sourcePageSize) {
        whole.emplace(to);
        rc = whole->Result();
        const std::string mode =
            rc == SQLITE_OK ? PragmaValue(to, "pragma main.journal_mode = delete;", &rc) : std::string();
        if (rc != SQLITE_OK || mode != "delete") {
            const bool busy = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
            return busy ? PageCopy::Busy : failed(to);
        }
    }
    const PageCopy copied = CopyPages(source.get(), to, goOn);
    const int copyError = copied == PageCopy::Failed ? SystemErrorOf(to) : 0;
    if (copied == PageCopy::Failed) {
        // Undone before the file goes back to its mode, and before anyone
        // is told that it holds what it held.
        UndoFailedChange(to);
    }
    if (whole) {
        // A copy that did not happen leaves the file holding what it held:
        // it goes back to the mode it was in, the file still taken. The
        // usual locking mode comes first, so that the log is shared with
        // other programs again (entered in the exclusive mode, it would
        // keep the file from them for as long as it is open here).
        whole->EndExclusiveMode();
        const bool putBack =
            copied == PageCopy::Done || PragmaValue(to, "pragma main.journal_mode = wal;", &rc) == "wal";
        if (!putBack && logModeLeft != nullptr) {
            *logModeLeft = true;
        }
    }
    if (copied == PageCopy::Failed && systemError != nullptr) {
        *systemError = copyError;
    }
    return copied;
}

} // namespace lw::sqlite_detail

// Opening and closing a company database, the `database` row and the failure
// text composer.
#include "library/database/company_database.h"
#include "library/database/company_database_store_sql.h"
#include "library/database/current_login.h"
#include "library/database/long_work.h"
#include "platform/system/open_file_mark.h"
#include "platform/system/text_conversion.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr const char* kDefaultFailure = "Unable to perform database operation.";

// Every open of any company file in the process gets a number of its own.
std::uint64_t nextOpenSerial = 0;

} // namespace

struct CompanyDatabase1095::SavepointCounters {
    std::vector<lw::store::StatementCache::Counter> byLevel;
};

CompanyDatabase1095::CompanyDatabase1095() : openMark_(std::make_unique<lw::system::OpenFileMark>()) {}

CompanyDatabase1095::~CompanyDatabase1095()
{
    lw::ReleaseCurrentLogin(this);
}

bool CompanyDatabase1095::Init(const std::string& path, bool showErrors, bool migrate, Durability durability)
{
    ready_ = false;
    writeAccess_ = WriteAccess::Writable;
    Close();
    try {
        setPath(path);
        open();
        if (struct stat opened{}; ::stat(path.c_str(), &opened) == 0) {
            openedFile_ = {static_cast<std::uint64_t>(opened.st_dev),
                           static_cast<std::uint64_t>(opened.st_ino), true};
        }
        // A mark that cannot be made (a folder that takes no new file) leaves
        // the file open unmarked: it is advice to other programs only.
        openMark_->Take(path);
        if (sqlite3_db_readonly(connection(), "main") == 1) {
            // A migration of the file will fail: the reason is known already.
            writeAccess_ = WriteAccess::ReadOnlyFile;
        }
        openSerial_ = ++nextOpenSerial;
        ownMarkChanges_ = 0;
        if (durability == Durability::Deferred) {
            // Opening and closing each write the in-use mark; for a copy that
            // is deleted, or flushed once when done, none of those commits
            // has to wait for the disk.
            runStatement("pragma synchronous = off;");
        }
        if (hasTables()) {
            verifySchema();
            requireSchemaOfStoredVersion();
            if (migrate) {
                update(false);
                createIndexesAtOpen();
            }
        } else {
            update(true);
            createIndexesAtOpen();
        }
        ready_ = true;
        SetInUse(1);
        // The mark is usually 1 already, and SQLite writes nothing for a
        // change that changes nothing.
        writeAccess_ = probeWriteAccess();
    } catch (const CppSQLite3Exception& error) {
        DatabaseError(-1, "Unable to initialize the Company Database.", ErrorReportText(error), showErrors,
                      true);
        lastSystemError_ = lw::sqlite_detail::SystemErrorOf(connection(), error.errorCode());
        ready_ = false;
    }
    if (!ready_) {
        Close();
    }
    return ready_;
}

CompanyDatabase1095::WriteAccess CompanyDatabase1095::probeWriteAccess()
{
    if (sqlite3_db_readonly(connection(), "main") == 1) {
        return WriteAccess::ReadOnlyFile;
    }
    try {
        TransactionGuard probe(*this); // never committed
        try {
            writeOwnMark([&] { runStatement("update database set in_use = ifnull(in_use, 0) + 1;"); });
        } catch (const CppSQLite3Exception&) {
            switch (sqlite3_extended_errcode(connection())) {
            case SQLITE_READONLY_DIRECTORY:
            case SQLITE_CANTOPEN:
                return WriteAccess::ReadOnlyFolder;
            case SQLITE_READONLY:
                return WriteAccess::ReadOnlyFile;
            default:
                break; // another fault (a lock held elsewhere, a full disk): not said at the open
            }
        }
    } catch (const CppSQLite3Exception&) {
        // The write lock was not had: nothing is known.
    }
    return WriteAccess::Writable;
}

void CompanyDatabase1095::Close()
{
    try {
        if (inUseMark_ && ready_) {
            SetInUse(0);
        }
    } catch (...) {
        // closing never fails
    }
    // The stores' prepared statements end with the connection, so that it closes at once.
    if (statements_) {
        statements_->clear();
    }
    storedNumbers_.reset();
    close();
    // After the connection: its own locks are on the file, the mark's beside it.
    openMark_->Release();
    openedFile_ = {};
    ready_ = false;
    lw::ReleaseCurrentLogin(this);
}

bool CompanyDatabase1095::fileReplaced() const
{
    if (!isOpen() || !openedFile_.known) {
        return false;
    }
    struct stat now {};
    if (::stat(path().c_str(), &now) != 0) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    return static_cast<std::uint64_t>(now.st_dev) != openedFile_.device ||
           static_cast<std::uint64_t>(now.st_ino) != openedFile_.inode;
}

bool CompanyDatabase1095::isOpenedFile(const std::string& path) const
{
    if (!isOpen()) {
        return false;
    }
    struct stat now {};
    if (!openedFile_.known) {
        // The file was not looked at when it was opened: it is the one its
        // name finds now, or, where neither can be looked at, the same name.
        struct stat open {};
        if (::stat(this->path().c_str(), &open) != 0 || ::stat(path.c_str(), &now) != 0) {
            return std::filesystem::path(path).lexically_normal() ==
                   std::filesystem::path(this->path()).lexically_normal();
        }
        return now.st_dev == open.st_dev && now.st_ino == open.st_ino;
    }
    return ::stat(path.c_str(), &now) == 0 && static_cast<std::uint64_t>(now.st_dev) == openedFile_.device &&
           static_cast<std::uint64_t>(now.st_ino) == openedFile_.inode;
}

CompanyContentStamp CompanyDatabase1095::contentStamp()
{
    if (!ready_) {
        return {};
    }
    return attempt("Unable to read the data version. ", CompanyContentStamp{}, [&] {
        CppSQLite3Query version = runQuery("PRAGMA data_version;");
        return CompanyContentStamp{openSerial_, sqlite3_total_changes64(connection()) - ownMarkChanges_,
                                   version.getIntColumn("data_version", -1)};
    });
}

void CompanyDatabase1095::beforeCommit()
{
    if (statements_) {
        statementStore().storeSerialCounter();
    }
}

void CompanyDatabase1095::afterRollback() noexcept
{
    if (statements_) {
        statements_->counter = {};
    }
    if (savepointCounters_) {
        savepointCounters_->byLevel.clear();
    }
}

void CompanyDatabase1095::savepointBegun(int level)
{
    if (!savepointCounters_) {
        savepointCounters_ = std::make_unique<SavepointCounters>();
    }
    std::vector<lw::store::StatementCache::Counter>& byLevel = savepointCounters_->byLevel;
    byLevel.resize(static_cast<std::size_t>(level) + 1);
    byLevel.back() = statements_ ? statements_->counter : lw::store::StatementCache::Counter{};
}

void CompanyDatabase1095::savepointEnded(int level, bool undone) noexcept
{
    const auto at = static_cast<std::size_t>(level);
    if (!savepointCounters_ || at >= savepointCounters_->byLevel.size()) {
        return;
    }
    if (undone && statements_) {
        statements_->counter = savepointCounters_->byLevel[at];
    }
    savepointCounters_->byLevel.resize(at);
}

lw::store::Store CompanyDatabase1095::statementStore()
{
    if (!statements_) {
        statements_ = std::make_shared<lw::store::StatementCache>();
    }
    return lw::store::Store{connection(), *statements_};
}

// --- the database row ---------------------------------------------------------

int CompanyDatabase1095::GetVersion(bool showErrors)
{
    try {
        CppSQLite3Query q = runQuery("select current_version from database;");
        if (q.atEnd()) {
            DatabaseError(-1, "Version not found.", "", showErrors, true);
            return -1;
        }
        return q.getIntColumn("current_version", -1);
    } catch (const CppSQLite3Exception& error) {
        DatabaseError(-1, "Unable to get the database version.", ErrorReportText(error), showErrors, true);
        return -1;
    }
}

int CompanyDatabase1095::GetInUseCount()
{
    try {
        CppSQLite3Query q = runQuery("select in_use from database;");
        return q.atEnd() ? 0 : q.getIntColumn("in_use", 0);
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

void CompanyDatabase1095::writeOwnMark(const std::function<void()>& write)
{
    if (connection() == nullptr) {
        write(); // fails as any write to a closed database does
        return;
    }
    const std::int64_t before = sqlite3_total_changes64(connection());
    try {
        write();
    } catch (...) {
        ownMarkChanges_ += sqlite3_total_changes64(connection()) - before;
        throw;
    }
    ownMarkChanges_ += sqlite3_total_changes64(connection()) - before;
}

void CompanyDatabase1095::SetInUse(int value)
{
    attempt("Unable to set the database 'in use' flag.", [&] {
        writeOwnMark(
            [&] { runStatement(SqlFormat("update database set in_use = (%i);", value < 0 ? 0 : value)); });
    });
}

bool CompanyDatabase1095::SetBackup(bool backup)
{
    return attempt("Unable to set database as a backup.", false, [&] {
        writeOwnMark(
            [&] { runStatement(SqlFormat("update database set isBackup = (%i);", backup ? 1 : 0)); });
        return true;
    });
}

bool CompanyDatabase1095::IsBackup()
{
    return attempt("Unable to determine if database is a backup.", false, [&] {
        CppSQLite3Query q = runQuery("select isBackup from database;");
        return !q.atEnd() && q.getIntColumn("isBackup", 0) == 1;
    });
}

bool CompanyDatabase1095::SetBackupOrigin(const std::string& origin)
{
    // A table of its own: files without it (every database, and backups made
    // before it existed) read as of unknown origin.
    return attempt("Unable to record where the backup was made from.", false, [&] {
        TransactionGuard transaction(*this);
        runStatement("create table if not exists backup_origin (path TEXT);");
        runStatement("delete from backup_origin;");
        runStatement(SqlFormat("insert into backup_origin (path) values (%Q);", origin.c_str()));
        transaction.commit();
        return true;
    });
}

namespace {

// Whether the connection, inside a transaction, reads its file in
// write-ahead-log mode (set by another tool: the program itself writes none).
bool InWriteAheadLogMode(CppSQLite3DB& db)
{
    CppSQLite3Query mode = db.runQuery("pragma main.journal_mode;");
    return !mode.atEnd() && std::string(mode.getTextColumn("journal_mode", "")) == "wal";
}

} // namespace

bool CompanyDatabase1095::whileFileSteady(const std::function<void()>& work)
{
    if (!ready_ || transactionDepth() != 0) {
        return false;
    }
    std::optional<TransactionGuard> steady;
    // In write-ahead-log mode the writer's lock, held through a second
    // connection of this process: SQLite keeps the locks of one file's
    // connections together, so closing it drops none of this one's.
    lw::sqlite_detail::ConnectionHandle writers;
    try {
        steady.emplace(*this, BeginLock::Read); // never committed: it only reads
        if (InWriteAheadLogMode(*this)) {
            if (fileReplaced()) {
                throw CppSQLite3Exception(SQLITE_CANTOPEN, "Another file took the company file's name.");
            }
            if (lw::sqlite_detail::OpenFileConnection(path(), lw::sqlite_detail::OpenMode::Existing,
                                                      writers) != SQLITE_OK) {
                throw CppSQLite3Exception(SQLITE_CANTOPEN, "The writer's lock could not be taken.");
            }
            lw::sqlite_detail::SetBusyWait(writers.get(), busyTimeout());
            const int rc = sqlite3_exec(writers.get(), "begin immediate;", nullptr, nullptr, nullptr);
            lw::busy_detail::StatementReturned(rc);
            if (rc != SQLITE_OK) {
                throw CppSQLite3Exception(rc, sqlite3_errmsg(writers.get()));
            }
        }
    } catch (const CppSQLite3Exception& error) {
        reportError("Unable to read the company database.", error);
        return false;
    }
    work();
    if (writers) {
        sqlite3_exec(writers.get(), "rollback;", nullptr, nullptr, nullptr);
    }
    return true;
}

bool CompanyDatabase1095::copyOpenFileTo(const std::string& target, const std::function<bool()>& goOn,
                                         int* systemError)
{
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (!ready_) {
        return false;
    }
    if (transactionDepth() == 0) {
        bool copied = false;
        return whileFileSteady([&] { copied = copyOpenFileTo(target, goOn, systemError); }) && copied;
    }
    return lw::sqlite_detail::CopyIntoNewFile(connection(), target, goOn, systemError) ==
           lw::sqlite_detail::PageCopy::Done;
}

lw::sqlite_detail::PageCopy CompanyDatabase1095::replaceContentFrom(const std::string& from,
                                                                    const std::function<bool()>& goOn,
                                                                    int* systemError, bool* logModeLeft)
{
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (!isOpen() || transactionDepth() != 0) {
        return lw::sqlite_detail::PageCopy::Failed;
    }
    return lw::sqlite_detail::CopyFromFile(from, connection(), goOn, systemError, logModeLeft);
}

std::string CompanyDatabase1095::GetName()
{
    return attempt("Unable to get the database name.", std::string(), [&] {
        CppSQLite3Query q = runQuery("select name from database;");
        return q.atEnd() ? std::string() : lw::ToValidUtf8(q.getTextColumn("name", ""));
    });
}

bool CompanyDatabase1095::SetName(std::string name)
{
    return attempt("Unable to set the database name.", false, [&] {
        runStatement(SqlFormat("update database set name = (%Q);", name.c_str()));
        return true;
    });
}

bool CompanyDatabase1095::SetYear(int year)
{
    return attempt("Unable to set the database year.", false, [&] {
        runStatement(SqlFormat("update database set year = (%i);", year));
        return true;
    });
}

int CompanyDatabase1095::GetYear()
{
    return attempt("Unable to get the database year.", -1, [&] {
        CppSQLite3Query q = runQuery("select year from database;");
        return q.atEnd() ? -1 : q.getIntColumn("year", -1);
    });
}

bool CompanyDatabase1095::SetID(int)
{
    return true;
}

int CompanyDatabase1095::GetID()
{
    return attempt("Unable to get the database ID.", -1, [&] {
        CppSQLite3Query q = runQuery("select id from database;");
        return q.atEnd() ? -1 : q.getIntColumn("id", -1);
    });
}

// --- failure texts ------------------------------------------------------------

namespace {

// The detail without the "NAME[CODE]: " an error's text starts with: the
// reason in words, as a person is shown it.
std::string ReasonOf(const std::string& detail)
{
    const std::size_t end = detail.find("]: ");
    const std::size_t open = detail.find('[');
    if (end == std::string::npos || open == std::string::npos || open > end ||
        detail.find_first_of(" \n") < end) {
        return detail;
    }
    return detail.substr(end + 3);
}

} // namespace

void CompanyDatabase1095::DatabaseError(int, std::string message, std::string detail, bool withDetail,
                                        bool withPrefix)
{
    lastReason_ = withDetail ? ReasonOf(detail) : std::string();
    lastSystemError_ = 0;
    std::string text = message.empty() ? std::string(kDefaultFailure) : std::move(message);
    if (ready_ && withPrefix) {
        text = "ERROR - " + text;
    }
    if (withDetail) {
        text += "\n\n" + detail;
    }
    // The library shows no error of its own: callers report failures from the
    // values they get back.
    lastError_ = std::move(text);
}

void CompanyDatabase1095::reportError(const char* failure, const CppSQLite3Exception& error)
{
    DatabaseError(-1, failure, ErrorReportText(error), true, true);
    lastSystemError_ = lw::sqlite_detail::SystemErrorOf(connection(), error.errorCode());
}

/*
 * Implements the program's company-file and application-database calls by forwarding them to the
 * two databases DatabaseHolder1095 holds, turning their bool answers into the 1 and 0 the callers
 * expect. A file other than the open one is prepared through PrepareCompanyFile: a private
 * CompanyDatabase1095 opens it with deferred commits, runs one step, closes it and fsyncs it only
 * when nothing copies it on. Copies and replacements go through SQLite connections from
 * sqlite_detail, and CopyAnswer maps each page copy's outcome to the class's answer codes.
 */
#include "library/interface/create_database_facade.h"

#include "library/database/long_work.h"
#include "library/database/online_copy.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/catalogue_facades.h"
#include "library/interface/database_holder.h"
#include "platform/system/open_file_mark.h"

#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace {

// The year that getpath and gettemppath store in every file they create.
constexpr int kTaxYear = 2025;

// Both accessors reach static members of DatabaseHolder1095, so every CreateDatabaseClass object
// works on the same two databases.
Database1095App& App()
{
    return DatabaseHolder1095::appDatabase;
}

CompanyDatabase1095& Company()
{
    return DatabaseHolder1095::companyDatabase;
}

// Waits until what was written to the file is on the disk.
bool FlushToDisk(const std::string& path)
{
    // A read-only descriptor is enough for fsync. Answers false when the file cannot be opened or
    // fsync fails.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

// What a prepared file still needs: a new database is flushed once when
// prepared; a copy on its way to another name (a backup, a staged restore) is
// left to the copy that puts it in place, which flushes what it writes.
enum class WhenPrepared { Flush, CopiedOn };

// Prepares a file (a new database, a backup or staged restore before it is
// put in place) through a short-lived object, so that the database the user
// has open stays open. Its commits (the in-use mark at open and close, a
// migration, the change asked for) do not wait for the disk. Answers whether
// the file could be initialised. A failure sets `systemError`, when given,
// to the system's error behind it (ENOSPC for a full disk; 0 when none).
template <typename Prepare>
int PrepareCompanyFile(const std::string& path, WhenPrepared then, Prepare prepare,
                       int* systemError = nullptr)
{
    // A local object, gone at return, so the shared Company() database is never reopened by a
    // prepare.
    CompanyDatabase1095 db;
    // Reads the error from db while it still exists, then answers 0.
    const auto failed = [&] {
        if (systemError != nullptr) {
            *systemError = db.lastSystemError();
        }
        return 0;
    };
    // Cleared first, so a success leaves 0 behind.
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (!db.Init(path, false, true, CompanyDatabase1095::Durability::Deferred)) {
        return failed();
    }
    // The error is taken before Close, so it is the one from the failing step.
    if (!prepare(db)) {
        failed();
        db.Close();
        return 0;
    }
    db.Close();
    // CopiedOn answers 1 without a flush. Flush answers 1 only when fsync succeeds, so a new file
    // whose bytes did not reach the disk answers 0 even though it was prepared.
    return then == WhenPrepared::CopiedOn || FlushToDisk(path) ? 1 : 0;
}

} // namespace

// These three are the application-database facade's own operations.
int CreateDatabaseClass::isready()
{
    // Each call builds a temporary LarchwellClass to answer it.
    return LarchwellClass().isready();
}

std::vector<DatabaseInfo> CreateDatabaseClass::SelectdatabaseList(std::vector<DatabaseInfo> list)
{
    return LarchwellClass().SelectdatabaseList(std::move(list));
}

std::vector<DatabaseInfo> CreateDatabaseClass::SelectdatabaseList_nontsdb(std::vector<DatabaseInfo> list)
{
    return LarchwellClass().SelectdatabaseList_nontestfiledbs(std::move(list));
}

int CreateDatabaseClass::SelectDatabase(DatabaseInfo entry, std::string name)
{
    return App().selectDatabase(entry, name);
}

// selectDatabase's own answer is dropped; the caller gets back the entry.
DatabaseInfo CreateDatabaseClass::SelectDatabase1(DatabaseInfo entry, std::string name)
{
    App().selectDatabase(entry, name);
    return entry;
}

std::string CreateDatabaseClass::LoadFolderPath(int folderType, std::string defaultPath)
{
    // The answer is defaultPath after loadFolderPath has had it, not loadFolderPath's own result.
    App().loadFolderPath(folderType, defaultPath);
    return defaultPath;
}

int CreateDatabaseClass::SaveFolderPath(int folderType, std::string path)
{
    // Answers 1 whatever saving did.
    App().saveFolderPath(folderType, path);
    return 1;
}

int CreateDatabaseClass::InsertDatabaseInfo(DatabaseInfo entry)
{
    return App().insertDatabaseInfo(entry) ? 1 : 0;
}

void CreateDatabaseClass::UpdateDatabaseInfoFed(DatabaseInfo& entry)
{
    App().updateDatabaseInfoFed(entry);
}

int CreateDatabaseClass::Deletedatabaseinfo(DatabaseInfo entry)
{
    return App().deleteDatabaseInfo(entry) ? 1 : 0;
}

int CreateDatabaseClass::ReplaceDatabaseInfo(DatabaseInfo old, DatabaseInfo entry)
{
    return App().replaceDatabaseInfo(old, entry) ? 1 : 0;
}

int CreateDatabaseClass::SelectdatabaseList_testfile_enb(DatabaseInfo& entry, std::string& name)
{
    // Answers 1 whether or not a match was found.
    App().selectDatabaseByName(entry, name);
    return 1;
}

DatabaseInfo CreateDatabaseClass::setrecentdatabase(DatabaseInfo entry)
{
    App().setRecentDatabase(entry);
    return entry;
}

DatabaseInfo CreateDatabaseClass::getrecentdatabase()
{
    // A default entry that getRecentDatabase fills in.
    DatabaseInfo entry;
    App().getRecentDatabase(entry);
    return entry;
}

std::vector<DatabaseInfo> CreateDatabaseClass::selectprioryear()
{
    std::vector<DatabaseInfo> list;
    App().selectPriorYear(list);
    return list;
}

int CreateDatabaseClass::getpath(std::string path, std::string name)
{
    return PrepareCompanyFile(path, WhenPrepared::Flush, [&](CompanyDatabase1095& db) {
        // The && skips SetYear when SetName fails, and either failure makes the answer 0.
        return db.SetName(name) && db.SetYear(kTaxYear);
    });
}

int CreateDatabaseClass::gettemppath(std::string path)
{
    return PrepareCompanyFile(path, WhenPrepared::Flush,
                              [](CompanyDatabase1095& db) { return db.SetYear(kTaxYear); });
}

int CreateDatabaseClass::ReadDatabaseFile(std::string path, std::string& name, int& year, int& backup)
{
    // Opening a missing path would create a database there.
    std::error_code error;
    // The error_code overload does not throw: a missing path, a folder or an unreadable path all
    // answer 0.
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return 0;
    }
    CompanyDatabase1095 db;
    if (!db.Init(path, false, false)) {
        return 0;
    }
    // All three values come from the private db, not from the open company database.
    name = db.GetName();
    year = db.GetYear();
    backup = db.IsBackup() ? 1 : 0;
    db.Close();
    return 1;
}

int CreateDatabaseClass::PrepareStagedFile(std::string path, int& year, int& accounts, int* systemError)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return 0;
    }
    // The step always answers true, so only a failed Init makes this 0, leaving year and accounts
    // unset.
    return PrepareCompanyFile(
        path, WhenPrepared::CopiedOn,
        [&](CompanyDatabase1095& db) {
            year = db.GetYear();
            accounts = db.hasNonDefaultLogin(false, -1) ? 1 : 0;
            return true;
        },
        systemError);
}

int CreateDatabaseClass::MarkAsBackup(std::string path, int* systemError)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return 0;
    }
    // Same guard as ReadDatabaseFile. The mark's commit is not flushed here.
    return PrepareCompanyFile(
        path, WhenPrepared::CopiedOn, [](CompanyDatabase1095& db) { return db.SetBackup(true); },
        systemError);
}

int CreateDatabaseClass::MarkBackupOrigin(std::string path, std::string origin, int* systemError)
{
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return 0;
    }
    return PrepareCompanyFile(
        path, WhenPrepared::CopiedOn, [&](CompanyDatabase1095& db) { return db.SetBackupOrigin(origin); },
        systemError);
}

int CreateDatabaseClass::getinfopath(DatabaseInfo entry)
{
    return getinfopath1(entry.path);
}

int CreateDatabaseClass::getinfopath1(std::string path)
{
    // Init runs on the shared object, unlike the private ones above, so every later company call
    // reaches this file.
    return Company().Init(path, true, true) ? 1 : 0;
}

int CreateDatabaseClass::CompanyWriteAccess()
{
    // Writable falls through to the 0 below; each read-only case has its own code.
    switch (Company().writeAccess()) {
    case CompanyDatabase1095::WriteAccess::Writable:
        break;
    case CompanyDatabase1095::WriteAccess::ReadOnlyFile:
        return 1;
    case CompanyDatabase1095::WriteAccess::ReadOnlyFolder:
        return 2;
    }
    return 0;
}

int CreateDatabaseClass::OpenScratchCopy(std::string path)
{
    // Same as getinfopath1, but with Durability::Deferred, so the copy's commits do not wait for
    // the disk.
    return Company().Init(path, true, true, CompanyDatabase1095::Durability::Deferred) ? 1 : 0;
}

int CreateDatabaseClass::dbclose()
{
    Company().Close();
    return 0;
}

int CreateDatabaseClass::WhileCompanyFileSteady(const std::function<bool()>& work)
{
    // Stays false unless whileFileSteady actually runs the callback.
    bool done = false;
    if (!Company().whileFileSteady([&] { done = work(); })) {
        // -1 comes only from whileFileSteady failing; after that, work's own answer alone decides
        // between 1 and 0.
        return -1;
    }
    return done ? 1 : 0;
}

int CreateDatabaseClass::CopyOpenCompanyFile(std::string target, const std::function<bool()>& goOn,
                                             int* systemError)
{
    return Company().copyOpenFileTo(target, goOn, systemError) ? 1 : 0;
}

namespace {

// What a copy of pages that ended as `copied` answers: `whole` when it is.
int CopyAnswer(lw::sqlite_detail::PageCopy copied, int whole)
{
    // With whole = kReplaced (1): Done gives 1, Busy -1, Stopped -2 and Failed 0. CopyDatabaseFile
    // passes kCopied, which is also 1.
    switch (copied) {
    case lw::sqlite_detail::PageCopy::Done:
        return whole;
    case lw::sqlite_detail::PageCopy::Busy:
        return CreateDatabaseClass::kFileHeld;
    case lw::sqlite_detail::PageCopy::Stopped:
        return CreateDatabaseClass::kStopped;
    case lw::sqlite_detail::PageCopy::Failed:
        break;
    }
    return 0;
}

} // namespace

int CreateDatabaseClass::ReplaceCompanyFile(std::string path, std::string from,
                                            const std::function<bool()>& goOn, int* systemError,
                                            bool* logModeLeft)
{
    using lw::sqlite_detail::PageCopy;
    // Both outputs are reset first, so a path that never reaches a copy, such as a connection that
    // fails to open, reports 0 and false.
    if (systemError != nullptr) {
        *systemError = 0;
    }
    if (logModeLeft != nullptr) {
        *logModeLeft = false;
    }
    PageCopy replaced = PageCopy::Failed;
    // The open database's own connection is used whenever it has this file; a second connection is
    // opened only for any other file.
    if (Company().isOpenedFile(path)) {
        replaced = Company().replaceContentFrom(from, goOn, systemError, logModeLeft);
    } else {
        lw::sqlite_detail::ConnectionHandle own;
        // A failed open leaves replaced at Failed, so the answer is 0.
        if (lw::sqlite_detail::OpenFileConnection(path, lw::sqlite_detail::OpenMode::Existing, own) == 0) {
            // The new connection waits for a held file as long as the open database does.
            lw::sqlite_detail::SetBusyWait(own.get(), Company().busyTimeout());
            replaced = lw::sqlite_detail::CopyFromFile(from, own.get(), goOn, systemError, logModeLeft);
        }
    }
    return CopyAnswer(replaced, kReplaced);
}

int CreateDatabaseClass::CopyDatabaseFile(std::string from, std::string target,
                                          const std::function<bool()>& goOn, int* systemError)
{
    if (systemError != nullptr) {
        *systemError = 0;
    }
    // A read-only open that fails returns before target is touched, leaving the copy to the
    // caller.
    lw::sqlite_detail::ConnectionHandle source;
    if (lw::sqlite_detail::OpenFileConnection(from, lw::sqlite_detail::OpenMode::ReadOnly, source) !=
        SQLITE_OK) {
        return kCopyOtherWay;
    }
    // The same held-file wait as the open database.
    lw::sqlite_detail::SetBusyWait(source.get(), Company().busyTimeout());
    // The read takes the shared lock, and keeps it until the connection
    // closes; a hot journal beside the file is no read for a connection
    // that may not write.
    const int rc =
        sqlite3_exec(source.get(), "begin; select count(*) from sqlite_master;", nullptr, nullptr, nullptr);
    lw::busy_detail::StatementReturned(rc);
    // The mask drops SQLite's extended code bits: for example SQLITE_BUSY_RECOVERY (261) & 0xFF is
    // 5, SQLITE_BUSY, so it also answers kFileHeld.
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) {
        return kFileHeld;
    }
    // Any other failure in starting the read, such as a file SQLite cannot read here, is left for
    // the caller to copy another way.
    if (rc != SQLITE_OK) {
        return kCopyOtherWay;
    }
    // The copy runs inside the transaction begun above, which is never committed here.
    return CopyAnswer(lw::sqlite_detail::CopyIntoNewFile(source.get(), target, goOn, systemError), kCopied);
}

int CreateDatabaseClass::CompanyFileOpenElsewhere(std::string path)
{
    // NotOpen maps to 0, Open to 1; CannotTell falls through to 2.
    switch (lw::system::OpenElsewhere(path)) {
    case lw::system::OpenElsewhereAnswer::NotOpen:
        return 0;
    case lw::system::OpenElsewhereAnswer::Open:
        return 1;
    case lw::system::OpenElsewhereAnswer::CannotTell:
        break;
    }
    return 2;
}

int CreateDatabaseClass::CompanyFileReplaced()
{
    // Only the shared open database is asked; 0 also when it answers false.
    return Company().fileReplaced() ? 1 : 0;
}

int CreateDatabaseClass::IsOpenCompanyFile(std::string path)
{
    return Company().isOpenedFile(path) ? 1 : 0;
}

int CreateDatabaseClass::AttachPriorYear(std::string path)
{
    return Company().attachPriorYear(path) ? 1 : 0;
}

void CreateDatabaseClass::DetachPriorYear()
{
    Company().detachPriorYear();
}

int CreateDatabaseClass::isreadycom()
{
    return Company().IsReady() ? 1 : 0;
}

std::string CreateDatabaseClass::getpathcom()
{
    return Company().path();
}

std::string CreateDatabaseClass::getname()
{
    return Company().GetName();
}

int CreateDatabaseClass::Setname(std::string name)
{
    // SetName's answer is not checked; always 1.
    Company().SetName(std::move(name));
    return 1;
}

int CreateDatabaseClass::getyear()
{
    return Company().GetYear();
}

int CreateDatabaseClass::setbackup(bool flag)
{
    // Answers the flag asked for, not whether SetBackup stored it.
    Company().SetBackup(flag);
    return flag ? 1 : 0;
}

int CreateDatabaseClass::Isbackup()
{
    return Company().IsBackup() ? 1 : 0;
}

int CreateDatabaseClass::Setuse(int value)
{
    // The in-use mark is always cleared, whatever the program passes.
    Company().SetInUse(0);
    return value;
}

void CreateDatabaseClass::voidCorrectedCheckBox()
{
    Company().VoidCorrectedCheckBox();
}

void CreateDatabaseClass::purgeGENstatusflags()
{
    Company().purgeGENStatusFlags();
}

void CreateDatabaseClass::purgeALEstatusflags()
{
    Company().purgeALEStatusFlags();
}

void CreateDatabaseClass::EFileCheckBoxes()
{
    Company().EFileCheckBoxes();
}

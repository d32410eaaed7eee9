#include "app/common/file_copy.h"

#include "app/common/work_files.h"
#include "library/database/long_work.h"
#include "library/interface/company_file_check.h"
#include "library/interface/create_database_facade.h"
#include "platform/system/file_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw {

namespace fs = std::filesystem;

namespace testing {
int failingCopies = 0;
int failingDeletes = 0;
std::function<void(DiskStep step, const std::string& path)> diskSteps;
} // namespace testing

namespace {

// The system's error of the last step on the disk that failed.
thread_local int lastFileError = 0;
// The source's log that the last copy could not play into the copy.
thread_local std::string unreadableLog;
// The source's log that the last copy played into the copy.
thread_local std::string playedLog;

// Keeps the error of the step that just failed; false, for the caller to return.
bool Failed()
{
    lastFileError = errno;
    return false;
}

// Counts down an injected failure; true when this step is to fail.
bool InjectedFailure(int& count)
{
    if (count <= 0) {
        return false;
    }
    --count;
    return true;
}

} // namespace

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

bool RegularFileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_regular_file(fs::path(path), error);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return FileExists(a) && FileExists(b) && fs::equivalent(fs::path(a), fs::path(b), error) && !error;
}

namespace {

// A file descriptor that is closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now; false when the close reports an error (a write that
    // failed late, on some file systems).
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Whether copy_file_range cannot copy between these two files at all (an
// older kernel, two file systems it does not copy between), so that reading
// and writing must.
bool KernelCopyUnsupported(int error)
{
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP;
}

// Writes the bytes of `from` to a new file at `part`. The kernel copies them
// where it can, sparing the trip through this process's memory; else they
// are read and written. The new file gets the mode every file the user makes
// gets (0666 less the umask), never the source's: a read-only backup must not
// make the database it replaces read-only.
bool CopyBytes(const fs::path& from, const fs::path& part)
{
    // Opening a named pipe waits for a writer, and a device may never end:
    // the open does not wait, and only a regular file is read.
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st {};
    if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    Descriptor out(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        return Failed();
    }
    // Chunks small enough that a wait window stays painted between them.
    constexpr std::size_t kKernelChunk = std::size_t{8} << 20;
    for (bool copiedSome = false;;) {
        const ssize_t copied = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kKernelChunk, 0);
        if (copied == 0) {
            return out.Close() || Failed();
        }
        if (copied > 0) {
            copiedSome = true;
            LongWorkTick();
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        // Both offsets are where the last copied byte left them.
        if (copiedSome || !KernelCopyUnsupported(errno)) {
            return Failed();
        }
        break;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed();
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return Failed();
            }
            done += put;
        }
        LongWorkTick();
    }
    return out.Close() || Failed();
}

void Report(testing::DiskStep step, const fs::path& path)
{
    if (testing::diskSteps) {
        testing::diskSteps(step, path.string());
    }
}

// Waits until what was written to the file, or to the folder's list of
// names, is on the disk.
bool Flush(testing::DiskStep step, const fs::path& path)
{
    const int folder = step == testing::DiskStep::FlushFolder ? O_DIRECTORY : 0;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | folder));
    const bool flushed = fd.get() >= 0 && ::fsync(fd.get()) == 0;
    if (!flushed) {
        return Failed();
    }
    Report(step, path);
    return true;
}

} // namespace

namespace {

// Whether a copy waits for the disk: a copy that takes a file's place does;
// a scratch copy, made again whenever it is needed, does not.
enum class Durability { Flushed, Scratch };

void RemoveJournals(const std::string& path)
{
    for (const char* suffix : kJournalSuffixes) {
        std::error_code ignored;
        fs::remove(fs::path(path + suffix), ignored);
    }
}

// A source whose writer stopped in the middle of a save has a hot journal
// beside it, and its bytes alone hold half a change. The journal is copied
// with it and rolled back in the copy, which then holds what was last saved,
// as the source itself would read; the source and its journal are left as
// they are, for they may be another program's to finish. True when the copy
// holds no journal any more.
bool CopyJournalAlong(const std::string& from, const fs::path& part)
{
    const fs::path journal(from + "-journal");
    std::error_code error;
    if (!fs::exists(journal, error)) {
        return true;
    }
    const fs::path copied(part.string() + "-journal");
    const bool settled =
        CopyBytes(journal, copied) && RollBackUnfinishedChange(part.string(), &lastFileError);
    // A journal SQLite found nothing to roll back in is no part of the copy.
    RemoveJournals(part.string());
    return settled;
}

// The journal mode a database file's header says it was last written in:
// its read and write versions, 1 for the rollback journal, 2 for the
// write-ahead log; 0 for a file that is no database.
int JournalVersion(const fs::path& path)
{
    static constexpr char kMagic[] = "SQLite format 3";
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    unsigned char header[20] = {};
    const bool database = fd.get() >= 0 && ::pread(fd.get(), header, sizeof header, 0) == sizeof header &&
                          std::memcmp(header, kMagic, sizeof kMagic) == 0 && header[18] == header[19];
    return database ? header[18] : 0;
}

bool InWriteAheadLogMode(const fs::path& path)
{
    return JournalVersion(path) == 2;
}

// A source last written in write-ahead-log mode (by another tool: the
// program itself writes none) may hold committed changes in its "-wal" that
// its file does not have yet. The log is copied with it and moved into the
// copy, which then holds all that was committed, as SQLite reads the source;
// the copy is left in rollback-journal mode with no log beside it. The
// source and its log are left as they are. True when the copy is settled.
bool CopyWriteAheadLogAlong(const std::string& from, const fs::path& part)
{
    if (!InWriteAheadLogMode(part)) {
        return true;
    }
    const fs::path log(from + "-wal");
    std::error_code error;
    const bool logThere = fs::exists(log, error);
    const bool copied = !logThere || CopyBytes(log, fs::path(part.string() + "-wal"));
    bool damaged = false;
    const bool settled = copied && SettleWriteAheadLog(part.string(), &damaged, &lastFileError);
    if (damaged) {
        unreadableLog = log.string();
    } else if (settled && logThere) {
        playedLog = log.string();
    }
    RemoveJournals(part.string());
    return settled;
}

// Makes an empty file at `part` with the mode every new file of the user
// gets, for SQLite to write a database into.
bool MakeEmptyFile(const fs::path& part)
{
    Descriptor out(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    return (out.get() >= 0 && out.Close()) || Failed();
}

// Writes the database at `from` into a new file at `part`. The company file
// this program has open goes through the connection that holds its locks;
// read through a descriptor of ours, whose close drops every lock the
// process holds on the file, it would be open to other programs' writes
// from then on. Another database in the rollback-journal mode is read under
// SQLite's shared lock of its own, which keeps other programs' saves out of
// it until the copy has ended: its bytes read as they lie could hold half of
// one save and half of the next. Any other file is copied as its bytes,
// with what a journal or log beside it holds.
bool WriteCopy(const std::string& from, const fs::path& part, const std::function<bool()>& goOn)
{
    CreateDatabaseClass files;
    if (files.IsOpenCompanyFile(from) == 1) {
        return MakeEmptyFile(part) && files.CopyOpenCompanyFile(part.string(), goOn, &lastFileError) == 1;
    }
    if (JournalVersion(from) == 1) {
        if (!MakeEmptyFile(part)) {
            return false;
        }
        const int copied = files.CopyDatabaseFile(from, part.string(), goOn, &lastFileError);
        if (copied != CreateDatabaseClass::kCopyOtherWay) {
            return copied == CreateDatabaseClass::kCopied;
        }
        RemoveWithJournals(part.string());
    }
    return CopyBytes(fs::path(from), part) && CopyJournalAlong(from, part) &&
           CopyWriteAheadLogAlong(from, part);
}

bool CopyThroughPartial(const std::string& from, const std::string& to,
                        const std::function<bool(const std::string& part)>& prepare, Durability durability,
                        const std::function<bool()>& goOn = {})
{
    lastFileError = 0;
    unreadableLog.clear();
    playedLog.clear();
    if (!FileExists(from)) {
        return false;
    }
    if (SameFile(from, to)) {
        return true;
    }
    if (InjectedFailure(testing::failingCopies)) {
        return false;
    }
    const bool flushed = durability == Durability::Flushed;
    const fs::path target(to);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // What an interrupted copy left in this folder is no copy; what another
    // run is copying there now is that run's.
    RemovePartialCopies(folder.string());
    const WorkFile partial = WorkFile::PartialOf(to);
    const fs::path part(partial.Path());
    // A copy that takes a file's place is on the disk before it takes the
    // name, so that a power cut leaves the earlier file or the whole copy
    // there, never an empty one.
    if (!WriteCopy(from, part, goOn) || (prepare && !prepare(part.string())) ||
        (flushed && !Flush(testing::DiskStep::FlushFile, part))) {
        RemoveWithJournals(part.string());
        return false;
    }
    // The replaced file's journal goes before the copy takes the name: it
    // belongs to the file replaced, and would be played into the copy.
    RemoveJournals(to);
    // A rename over an existing file makes some file systems (ext4's
    // auto_da_alloc) write the new file out at once, as the flush it stands
    // in for; a scratch copy goes to a free name instead.
    std::error_code error;
    if (!flushed) {
        fs::remove(target, error);
    }
    if (::rename(part.c_str(), target.c_str()) != 0) {
        Failed();
        RemoveWithJournals(part.string());
        return false;
    }
    Report(testing::DiskStep::Rename, target);
    // The new name reaches the disk with the folder. The copy is in place
    // whatever this answers; a file system that cannot flush a folder has
    // nothing more to do.
    if (flushed) {
        Flush(testing::DiskStep::FlushFolder, folder);
    }
    return true;
}

} // namespace

bool CopyFileIntoPlace(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string& part)>& prepare,
                       const std::function<bool()>& goOn)
{
    return CopyThroughPartial(from, to, prepare, Durability::Flushed, goOn);
}

bool CopyScratchFile(const std::string& from, const std::string& to)
{
    return CopyThroughPartial(from, to, {}, Durability::Scratch);
}

bool RemoveWithJournals(const std::string& path)
{
    RemoveJournals(path);
    std::error_code error;
    fs::remove(fs::path(path), error);
    return !error;
}

void RemovePartialCopies(const std::string& folder)
{
    ClearWorkFilesOfGoneRuns(folder, true);
}

std::string FreeFilePath(const std::string& folder, const std::string& fileName,
                         const std::function<bool(const std::string& path)>& reusable)
{
    const fs::path name(fileName);
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        const std::string candidate =
            (fs::path(folder) / (number == 1 ? fileName
                                             : name.stem().string() + " (" + std::to_string(number) + ")" +
                                                   name.extension().string()))
                .string();
        // A link that leads nowhere still holds the name: a copy renamed
        // onto it would take the place of the link the user made.
        std::error_code error;
        const fs::file_type there = fs::symlink_status(candidate, error).type();
        if (there == fs::file_type::not_found) {
            return candidate;
        }
        if (error) {
            return {};
        }
        if (reusable && reusable(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool SameBytes(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (!fs::is_regular_file(a, error) || !fs::is_regular_file(b, error)) {
        return false;
    }
    const std::uintmax_t size = fs::file_size(a, error);
    if (error || fs::file_size(b, error) != size || error) {
        return false;
    }
    Descriptor first(::open(a.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    Descriptor second(::open(b.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (first.get() < 0 || second.get() < 0) {
        return false;
    }
    std::vector<char> left(std::size_t{1} << 20);
    std::vector<char> right(left.size());
    // A file that grows while it is read is not compared for ever.
    for (std::uintmax_t compared = 0; compared <= size;) {
        const ssize_t got = ::read(first.get(), left.data(), left.size());
        if (got < 0) {
            return false;
        }
        compared += static_cast<std::uintmax_t>(got);
        // Regular files: a read is short only at their end.
        if (::read(second.get(), right.data(), right.size()) != got ||
            !std::equal(left.begin(), left.begin() + got, right.begin())) {
            return false;
        }
        if (got == 0) {
            return compared == size;
        }
    }
    return false;
}

bool DeleteFile(const std::string& path)
{
    if (InjectedFailure(testing::failingDeletes)) {
        return false;
    }
    std::error_code error;
    return fs::remove(fs::path(path), error) && !error;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    fs::rename(fs::path(from), fs::path(to), error);
    if (!error) {
        return true;
    }
    if (error != std::errc::cross_device_link || !CopyFileIntoPlace(from, to)) {
        return false;
    }
    if (!DeleteFile(from)) {
        // Leave one file, not two: the original stays where it was.
        std::error_code ignored;
        fs::remove(fs::path(to), ignored);
        return false;
    }
    return true;
}

std::string NotRegularFileKind(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        return {};
    }
    struct Kind {
        mode_t type;
        const char* name;
    };
    static const Kind kKinds[] = {
        {S_IFIFO, "a named pipe (FIFO)"}, {S_IFCHR, "a character device"}, {S_IFBLK, "a block device"},
        {S_IFSOCK, "a socket"},           {S_IFDIR, "a folder"},
    };
    for (const Kind& kind : kKinds) {
        if ((st.st_mode & S_IFMT) == kind.type) {
            return kind.name;
        }
    }
    return "not a regular file";
}

int LastFileError()
{
    return lastFileError;
}

void KeepFileError(int error)
{
    lastFileError = error;
}

std::string UnreadableLogOfLastCopy()
{
    return unreadableLog;
}

std::string LogPlayedIntoLastCopy()
{
    return playedLog;
}

bool NoRoomLeft(int error)
{
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

std::string FileErrorText(int error)
{
    return error == 0 ? std::string() : std::error_code(error, std::generic_category()).message();
}

bool MakeFileThroughPartial(const std::string& to, const std::function<bool(const std::string& part)>& make)
{
    const fs::path target(to);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    RemovePartialCopies(folder.string());
    const WorkFile partial = WorkFile::PartialOf(to);
    const fs::path part(partial.Path());
    lastFileError = 0;
    if (!make(part.string()) || !Flush(testing::DiskStep::FlushFile, part)) {
        RemoveWithJournals(part.string());
        return false;
    }
    // A journal at a free name was left by a database deleted without it:
    // SQLite would play it into the new file that takes the name.
    if (!FileExists(to)) {
        RemoveJournals(to);
    }
    // A file that took the name meanwhile is the user's, not to be replaced.
    int renamed = ::renameat2(AT_FDCWD, part.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (renamed != 0 && errno == EINVAL && !FileExists(to)) {
        // A file system that cannot rename without replacing.
        renamed = ::rename(part.c_str(), target.c_str());
    }
    if (renamed != 0) {
        Failed();
        RemoveWithJournals(part.string());
        return false;
    }
    Report(testing::DiskStep::Rename, target);
    Flush(testing::DiskStep::FlushFolder, folder);
    return true;
}

} // namespace lw

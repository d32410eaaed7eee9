#include "app/output/text_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Large enough that a form-data file of many thousand forms takes few
// system calls, small enough to stay out of the way.
constexpr std::size_t kBlock = 64 * 1024;
// Tries at a temporary name that no file has yet, and at a free name beside
// a final one that another file took.
constexpr int kNameAttempts = 100;

FileSink::LockCall lockCall = ::flock;

std::function<void(const char*)>& StepHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

void Step(const char* step)
{
    if (StepHook()) {
        StepHook()(step);
    }
}

// The record beside a temporary file ".<name>.<n>.tmp": ".<name>.<n>.run".
std::string RecordOf(const std::string& temporary)
{
    return temporary.substr(0, temporary.size() - 4) + ".run";
}

// What a record holds: a first line that marks it as ours, the name of the
// temporary file it speaks for, and, once the file awaits a commit, the
// company file whose commit decides (as its path was then: only the clean-up
// goes by it, and removes nothing of a company file that moved) and the
// token of the run, which the company file stores with the file's names and
// which tells the file wherever the company file went. Earlier versions
// wrote no token.
constexpr std::string_view kRecordMark = "Larchwell 1095 e-file temporary file";
constexpr std::size_t kLongestRecord = 8192;
constexpr std::string_view kOwnerKey = "owner ";
constexpr std::string_view kRunKey = "run ";

std::string RecordText(const std::string& temporary, const std::string& owner, const std::string& run)
{
    std::string text =
        std::string(kRecordMark) + "\nfile " + std::filesystem::path(temporary).filename().string() + "\n";
    if (!owner.empty()) {
        text += std::string(kOwnerKey) + owner + "\n";
    }
    if (!run.empty()) {
        text += std::string(kRunKey) + run + "\n";
    }
    return text;
}

// A record read: whether it is ours and speaks for the temporary file named
// `temporaryName` beside it, and the owner and run it names (empty: none
// yet). `known` is false when the record is there but could not be read:
// that tells neither way.
struct RecordRead {
    bool ours = false;
    bool known = true;
    std::string owner;
    std::string run;
};

// The value of the line `key` at the start of `rest`, which it leaves after
// that line; false when `rest` does not start with such a line.
bool TakeRecordLine(std::string_view& rest, std::string_view key, std::string& value)
{
    const std::size_t end = rest.find('\n');
    if (!rest.starts_with(key) || end == std::string_view::npos || end == key.size()) {
        return false;
    }
    value = std::string(rest.substr(key.size(), end - key.size()));
    rest.remove_prefix(end + 1);
    return true;
}
RecordRead ReadRecord(const std::string& record, const std::string& temporaryName)
{
    RecordRead read;
    // Never waits on what is not a regular file, never follows a link.
    const int fd = ::open(record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.known = errno == ENOENT || errno == ELOOP;
        return read;
    }
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) != 0) {
        read.known = false;
    } else if (S_ISREG(st.st_mode) && st.st_size > 0 &&
               static_cast<std::size_t>(st.st_size) <= kLongestRecord) {
        text.resize(static_cast<std::size_t>(st.st_size));
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        read.known = n == static_cast<ssize_t>(text.size());
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    if (!read.known) {
        return read;
    }
    const std::string head = RecordText(temporaryName, {}, {});
    if (text.rfind(head, 0) != 0) {
        return read;
    }
    std::string_view rest = std::string_view(text).substr(head.size());
    const bool owned = TakeRecordLine(rest, kOwnerKey, read.owner);
    if (owned) {
        TakeRecordLine(rest, kRunKey, read.run);
    }
    read.ours = rest.empty();
    if (!read.ours) {
        read.owner.clear();
        read.run.clear();
    }
    return read;
}

// Whether the folder is the root of a file system of its own (a stick, a
// share): its device is not its parent's. False when it cannot be told.
bool IsMountRoot(const std::filesystem::path& folder)
{
    struct stat self {};
    struct stat parent {};
    return ::stat(folder.c_str(), &self) == 0 && ::stat((folder / "..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

// Creates the file `path` with `text`, synced; false when it could not.
bool WriteNewFile(const std::string& path, const std::string& text, int flags)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | flags, 0666);
    if (fd < 0) {
        return false;
    }
    bool written = true;
    for (std::string_view rest = text; written && !rest.empty();) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        rest.remove_prefix(written ? static_cast<std::size_t>(n) : 0);
    }
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        const int error = errno;
        ::unlink(path.c_str());
        errno = error;
    }
    return written;
}

// Errors of a file system that cannot give a file a second name, or cannot
// rename without replacing.
bool LacksLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK || error == EXDEV;
}

// Puts `temporary` under `final` unless a file has that name: 0, or the errno
// (EEXIST when a file has it). A second name first, so that nothing is ever
// replaced; where the file system has none, a rename that refuses to replace;
// where it cannot refuse, a look just before the rename.
int PlaceIfFree(const std::string& temporary, const std::string& final)
{
    if (::link(temporary.c_str(), final.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    int error = errno;
    if (error == EEXIST) {
        struct stat ours {};
        struct stat theirs {};
        // A clean-up of another program finished this placement meanwhile.
        if (::stat(temporary.c_str(), &ours) == 0 && ::stat(final.c_str(), &theirs) == 0 &&
            ours.st_dev == theirs.st_dev && ours.st_ino == theirs.st_ino) {
            ::unlink(temporary.c_str());
            return 0;
        }
        return EEXIST;
    }
    if (!LacksLinks(error)) {
        return error;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    error = errno;
    if (error != EINVAL && error != ENOSYS) {
        return error;
    }
    struct stat there {};
    if (::lstat(final.c_str(), &there) == 0) {
        return EEXIST;
    }
    if (errno != ENOENT) {
        return errno; // cannot tell whether a file is there
    }
    return ::rename(temporary.c_str(), final.c_str()) == 0 ? 0 : errno;
}

// "<stem> (n)<extension>" beside `path`.
std::string NumberedName(const std::string& path, int n)
{
    const std::filesystem::path p = path;
    return (p.parent_path() / (p.stem().string() + " (" + std::to_string(n) + ")" + p.extension().string()))
        .string();
}
// Puts `temporary` under `final` while no file has that name, else under
// the first free "<name> (2).xml": it never replaces a file.
FileSink::Placement PlaceAside(const std::string& temporary, const std::string& final)
{
    FileSink::Placement placement;
    int error = PlaceIfFree(temporary, final);
    for (int n = 2; error == EEXIST && n < kNameAttempts; ++n) {
        placement.beside = NumberedName(final, n);
        error = PlaceIfFree(temporary, placement.beside);
    }
    if (error != 0) {
        placement.beside.clear();
        placement.error = std::strerror(error);
        return placement;
    }
    placement.placed = true;
    return placement;
}

// Puts `temporary` in place of `final` only while `final` is the file
// `agreed`, unchanged (lw::system::FileIdentity::Unchanged: a rewrite is
// told by its change time, which no program sets back); a file that is not
// there any more leaves the name free, and another file there is kept (the
// placement goes beside it).
FileSink::Placement PlaceOver(const std::string& temporary, const std::string& final,
                              const lw::system::FileIdentity& agreed)
{
    struct stat there {};
    if (::lstat(final.c_str(), &there) != 0 && errno == ENOENT) {
        return PlaceAside(temporary, final);
    }
    if (!agreed.Unchanged(lw::system::FileIdentity::Of(final))) {
        return PlaceAside(temporary, final);
    }
    FileSink::Placement placement;
    // The two names are exchanged and the file that left is looked at: one
    // that came in the instant between is put back and kept. The exchange
    // itself sets the change time of both.
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_EXCHANGE) == 0) {
        Step("earlier file exchanged");
        if (agreed.SameFileRenamed(lw::system::FileIdentity::Of(temporary))) {
            ::unlink(temporary.c_str());
            placement.placed = true;
            return placement;
        }
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, final.c_str(), RENAME_EXCHANGE) != 0) {
            placement.error = std::strerror(errno);
            return placement;
        }
        return PlaceAside(temporary, final);
    }
    if ((errno == EINVAL || errno == ENOSYS) && ::rename(temporary.c_str(), final.c_str()) == 0) {
        placement.placed = true; // a file system that cannot exchange two names: looked at just before
        return placement;
    }
    placement.error = std::strerror(errno);
    return placement;
}

// Whether the regular file at `path` (no link followed, nothing but a
// regular file opened) holds `size` bytes whose SHA-256 is `sha256`: 1 when
// it does, 0 when it does not or nothing is there, -1 when it cannot be told.
int HoldsContent(const std::string& path, std::int64_t size, const std::string& sha256)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
    }
    if (!S_ISREG(st.st_mode) || st.st_size != size) {
        return 0;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    lw::Sha256Stream digest;
    std::string block(kBlock, '\0');
    std::int64_t read = 0;
    bool failed = false;
    while (!failed && read < size) {
        const ssize_t n = ::pread(fd, block.data(), block.size(), static_cast<off_t>(read));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        failed = n <= 0;
        if (!failed) {
            digest.Add(std::string_view(block.data(), static_cast<std::size_t>(n)));
            read += n;
        }
    }
    ::close(fd);
    if (failed) {
        return -1;
    }
    return digest.Hex() == sha256 ? 1 : 0;
}

// Where a stored run's file stands that left its hidden name: `final` or a
// "(n)" name beside it holding its content. `known` is false when a name
// that might hold it could not be read.
struct FoundContent {
    std::string path;
    bool known = true;
};
FoundContent FindContent(const std::string& final, std::int64_t size, const std::string& sha256)
{
    FoundContent found;
    for (int n = 1; n < kNameAttempts; ++n) {
        const std::string candidate = n == 1 ? final : NumberedName(final, n);
        const int holds = HoldsContent(candidate, size, sha256);
        if (holds == 1) {
            found.path = candidate;
            found.known = true;
            return found;
        }
        found.known = found.known && holds == 0;
    }
    return found;
}

bool RegularFileAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether the folder of a stored run's file is there to be looked into: not
// when its path leads nowhere, nor when it was the root of a file system of
// its own and is no longer one (an empty mount point). Gives why not.
std::string FolderAway(const lw::PendingPlacement& file)
{
    const std::filesystem::path folder = std::filesystem::path(file.temporary).parent_path();
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR
                   ? "its folder cannot be reached"
                   : std::string("its folder cannot be looked into: ") + std::strerror(errno);
    }
    if (!S_ISDIR(st.st_mode) || (file.mountRoot && !IsMountRoot(folder))) {
        return "its folder cannot be reached";
    }
    return {};
}

} // namespace

void FileSink::SetStepHookForTests(std::function<void(const char* step)> hook)
{
    StepHook() = std::move(hook);
}

void FileSink::SetLockCall(LockCall call)
{
    lockCall = call != nullptr ? call : ::flock;
}

FileSink::~FileSink()
{
    Settle();
}

void FileSink::Settle()
{
    if (placed_ == Placed::Temporary) {
        Discard();
        return;
    }
    if (placed_ == Placed::Exchanged) {
        ::unlink(temporary_.c_str()); // the file the committed one replaced
    }
    if (placed_ == Placed::AwaitingCommit) {
        // Recorded for its owner, whose next e-file places or removes it.
        record_.clear();
    }
    placed_ = Placed::Gone;
    Release();
}

void FileSink::Release()
{
    if (!record_.empty()) {
        ::unlink(record_.c_str());
        record_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool FileSink::Open(const std::string& path, std::string& error)
{
    Settle();
    failed_ = false;
    closed_ = false;
    keepExisting_ = false;
    agreed_ = {};
    run_.clear();
    mountRoot_ = false;
    reason_.clear();
    buffer_.clear();
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::exists(target, ec)) {
        target = std::filesystem::canonical(target, ec); // replace the file a link names, not the link
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        error = "It is not a regular file.";
        return false;
    }
    digest_.Reset();
    pendingByte_ = -1;
    digested_ = false;
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        const std::filesystem::path candidate =
            target.parent_path() /
            ("." + target.filename().string() + "." + std::to_string(random()) + ".tmp");
        fd_ = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) {
            break;
        }
        if (fd_ < 0) {
            continue;
        }
        temporary_ = candidate.string();
        // The lock first, then the record: a clean-up never finds a record
        // of a file whose writer has not locked it yet. A record left by a
        // killed run under this name makes the sink try another.
        if (lockCall(fd_, LOCK_EX | LOCK_NB) != 0) {
            break; // no lock on this file system: no record either
        }
        if (WriteNewFile(RecordOf(temporary_), RecordText(temporary_, {}, {}), O_EXCL)) {
            record_ = RecordOf(temporary_);
        } else if (errno == EEXIST) {
            ::close(fd_);
            fd_ = -1;
            ::unlink(temporary_.c_str());
            temporary_.clear();
        }
    }
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (exists) {
        ::fchmod(fd_, st.st_mode & 07777); // the replacement keeps the permissions of the file it replaces
    }
    target_ = target.string();
    placed_ = Placed::Temporary;
    buffer_.reserve(kBlock);
    return true;
}

bool FileSink::Write(std::string_view bytes)
{
    if (fd_ < 0 || closed_ || failed_) {
        return false;
    }
    if (buffer_.size() + bytes.size() > kBlock && !Flush()) {
        return false;
    }
    if (bytes.size() >= kBlock) {
        return WriteThrough(bytes);
    }
    buffer_.append(bytes);
    return true;
}

bool FileSink::WriteThrough(std::string_view bytes)
{
    Digest(bytes);
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void FileSink::Digest(std::string_view written)
{
    if (written.empty()) {
        return;
    }
    if (pendingByte_ >= 0) {
        const char held = static_cast<char>(pendingByte_);
        digest_.Add(std::string_view(&held, 1));
    }
    digest_.Add(written.substr(0, written.size() - 1));
    pendingByte_ = static_cast<unsigned char>(written.back());
}

std::string FileSink::Sha256Hex() const
{
    return digested_ && !failed_ ? digest_.Hex() : std::string();
}

bool FileSink::Fail(int error)
{
    if (!failed_ || reason_.empty()) {
        reason_ = std::strerror(error);
    }
    failed_ = true;
    return false;
}

bool FileSink::Flush()
{
    if (fd_ < 0 || closed_ || failed_) {
        return false;
    }
    const bool written = WriteThrough(buffer_);
    buffer_.clear();
    return written;
}

std::int64_t FileSink::Size()
{
    struct stat st {};
    if ((!closed_ && !Flush()) || fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

bool FileSink::Rewind()
{
    // What is still buffered belongs to the content that goes.
    buffer_.clear();
    failed_ = false;
    reason_.clear();
    digest_.Reset();
    pendingByte_ = -1;
    digested_ = false;
    return fd_ >= 0 && !closed_ && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

int FileSink::LastByte()
{
    if (!buffer_.empty()) {
        return static_cast<unsigned char>(buffer_.back());
    }
    const off_t pos = fd_ < 0 || closed_ ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    unsigned char byte = 0;
    if (pos <= 0 || ::pread(fd_, &byte, 1, pos - 1) != 1) {
        return -1;
    }
    return byte;
}

bool FileSink::DropLastByte()
{
    if (!buffer_.empty()) {
        buffer_.pop_back();
        return true;
    }
    const off_t pos = fd_ < 0 || closed_ ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    if (pos > 0 && ::ftruncate(fd_, pos - 1) == 0 && ::lseek(fd_, pos - 1, SEEK_SET) == pos - 1) {
        pendingByte_ = -1; // the byte dropped was the one the digest held back
        return true;
    }
    return false;
}

bool FileSink::Close()
{
    if (fd_ < 0 || closed_) {
        return !failed_;
    }
    if (Flush() && ::fsync(fd_) != 0) {
        Fail(errno);
    }
    if (pendingByte_ >= 0) {
        const char held = static_cast<char>(pendingByte_);
        digest_.Add(std::string_view(&held, 1));
        pendingByte_ = -1;
    }
    digested_ = true;
    // The descriptor stays open: it holds the lock until the file has its
    // name or is given up.
    closed_ = true;
    buffer_.clear();
    return !failed_;
}

bool FileSink::CloseWhole(std::string& error)
{
    error.clear();
    if (placed_ != Placed::Temporary) {
        error = "The file is no longer open.";
        return false;
    }
    if (!Close()) {
        error = reason_.empty() ? "It could not be written whole." : reason_;
        return false;
    }
    return true;
}

bool FileSink::Commit(std::string& error)
{
    return CloseWhole(error) && Place(error);
}

bool FileSink::Place(std::string& error)
{
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        error = "It is no longer a regular file.";
        return false;
    }
    const unsigned flags = exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), flags) == 0) {
        placed_ = exists ? Placed::Exchanged : Placed::New;
    } else if ((errno == EINVAL || errno == ENOSYS) && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        // A file system that cannot exchange two names still renames.
        placed_ = exists ? Placed::Replaced : Placed::New;
    } else {
        error = std::strerror(errno);
        return false;
    }
    // What the temporary name holds now is no writer's file.
    if (!record_.empty()) {
        ::unlink(record_.c_str());
        record_.clear();
    }
    return true;
}

bool FileSink::AwaitCommit(const std::string& owner, const std::string& run, std::string& error)
{
    if (!CloseWhole(error)) {
        return false;
    }
    struct stat written {};
    if (::fstat(fd_, &written) != 0) {
        error = std::strerror(errno);
        return false;
    }
    size_ = written.st_size;
    // What would keep the file from its name after the commit, known before.
    struct stat st {};
    if (::lstat(temporary_.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = "It is no longer a regular file.";
        return false;
    }
    // The record is replaced whole: a clean-up reads either the old one or
    // the new, never half of it.
    if (!record_.empty()) {
        const std::string next = record_ + ".next";
        const bool nextWritten = WriteNewFile(next, RecordText(temporary_, owner, run), O_TRUNC);
        if (nextWritten) {
            Step("record awaiting commit written");
        }
        if (!nextWritten || ::rename(next.c_str(), record_.c_str()) != 0) {
            error = std::strerror(errno);
            ::unlink(next.c_str());
            return false;
        }
    }
    run_ = run;
    mountRoot_ = IsMountRoot(std::filesystem::path(temporary_).parent_path());
    placed_ = Placed::AwaitingCommit;
    return true;
}

FileSink::Placement FileSink::PlaceCommitted()
{
    Placement placement;
    if (placed_ != Placed::AwaitingCommit) {
        placement.error = "The file is no longer open.";
        return placement;
    }
    placement = keepExisting_ ? PlaceAside(temporary_, target_) : PlaceOver(temporary_, target_, agreed_);
    if (placement.placed) {
        placed_ = Placed::Gone;
        Release();
    }
    return placement;
}

FileSink::StoredPlacement FileSink::PlaceStored(const lw::PendingPlacement& file, const std::string& owner)
{
    namespace fs = std::filesystem;
    static const std::regex shape(R"(\.(.+)\.[0-9]+\.tmp)");
    StoredPlacement result;
    const fs::path temporary = file.temporary;
    const fs::path final = file.final;
    const std::string temporaryName = temporary.filename().string();
    std::smatch named;
    if (!temporary.is_absolute() || temporary.lexically_normal() != temporary ||
        temporary.parent_path() != final.parent_path() || !std::regex_match(temporaryName, named, shape) ||
        named[1].str() != final.filename().string()) {
        result.outcome = Stored::NotOurs;
        return result;
    }
    // A row of this version tells its file by its content, wherever it is.
    const bool told = !file.run.empty() && file.size >= 0 && !file.sha256.empty();
    struct stat st {};
    if (::lstat(file.temporary.c_str(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) {
            result.error = std::string("it cannot be looked at: ") + std::strerror(error);
            return result;
        }
        result.error = FolderAway(file);
        if (!result.error.empty()) {
            return result;
        }
        // Gone from its folder: it took its name, or "(n)" beside it, unless
        // no file there has its content (a row of an earlier version, which
        // keeps none, trusts a file under its name).
        if (!told) {
            result.outcome = RegularFileAt(file.final) ? Stored::PlacedBefore : Stored::Gone;
            return result;
        }
        const FoundContent found = FindContent(file.final, file.size, file.sha256);
        if (!found.path.empty()) {
            result.outcome = Stored::PlacedBefore;
        } else if (!found.known) {
            result.error = "the files under its name cannot be read, so it cannot be told whether it took it";
        } else {
            result.outcome = Stored::Gone;
        }
        return result;
    }
    const std::string recordPath = RecordOf(file.temporary);
    const RecordRead record = ReadRecord(recordPath, temporaryName);
    if (!record.known) {
        result.error = "its record cannot be read, so it cannot be told whether it is a file of this company";
        return result;
    }
    // The run's token where the row keeps one; a row of an earlier version
    // only for a record naming this company file where it is. Where the file
    // system gives no lock the run wrote no record: a row of this version
    // then tells its file by its content alone.
    struct stat recordThere {};
    const bool recordless = ::lstat(recordPath.c_str(), &recordThere) != 0 && errno == ENOENT;
    const bool ours = told ? (record.ours && record.run == file.run) || recordless
                           : record.ours && record.run.empty() && record.owner == owner;
    if (!S_ISREG(st.st_mode) || !ours) {
        result.outcome = Stored::NotOurs;
        return result;
    }
    const int fd = ::open(file.temporary.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::string("it cannot be opened: ") + std::strerror(errno);
        return result;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        ::close(fd);
        result.outcome = Stored::NotOurs;
        return result;
    }
    // Without a lock to take, a file of the stored content is whole: its
    // writer is done with it.
    if (lockCall(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || !told)) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result.outcome = Stored::InUse;
        } else {
            result.error = "its lock cannot be taken, so it cannot be told whether a program still writes it";
        }
        return result;
    }
    const lw::system::FileIdentity agreed =
        file.keepExisting ? lw::system::FileIdentity() : lw::system::FileIdentity::FromText(file.agreed);
    // The file the run exchanged names with, where the file system keeps
    // numbers (only there are names exchanged), may hold the same bytes.
    const bool exchanged = agreed.present && agreed.inodeKept &&
                           agreed.SameFileRenamed(lw::system::FileIdentity::Of(file.temporary));
    const int content = told ? HoldsContent(file.temporary, file.size, file.sha256) : 1;
    if (content != 1 || exchanged) {
        result = OtherFileUnderHiddenName(file, agreed, content < 0);
        ::close(fd);
        return result;
    }
    // Placed as the run would have: over the file its clerk agreed to
    // replace while that is unchanged, else never over another file.
    const Placement placement = agreed.present ? PlaceOver(file.temporary, file.final, agreed)
                                               : PlaceAside(file.temporary, file.final);
    ::close(fd);
    if (!placement.placed) {
        result.error = "it could not take its name: " + placement.error;
        return result;
    }
    ::unlink(recordPath.c_str());
    result.outcome = Stored::Placed;
    result.beside = placement.beside;
    return result;
}

FileSink::StoredPlacement FileSink::OtherFileUnderHiddenName(const lw::PendingPlacement& file,
                                                             const lw::system::FileIdentity& agreed,
                                                             bool unread)
{
    StoredPlacement result;
    if (unread) {
        result.error = "it cannot be read, so it cannot be told whether it is this e-file's";
        return result;
    }
    // Killed between exchanging names with the file its clerk agreed to
    // replace and removing that file: the run's file has its name, and the
    // hidden name holds the file it replaced, which goes as agreed.
    const FoundContent found = FindContent(file.final, file.size, file.sha256);
    if (!found.known) {
        result.error = "the files under its name cannot be read, so it cannot be told whether it took it";
        return result;
    }
    const std::string recordPath = RecordOf(file.temporary);
    if (found.path == file.final && agreed.SameFileRenamed(lw::system::FileIdentity::Of(file.temporary))) {
        if (::unlink(file.temporary.c_str()) == 0) {
            ::unlink(recordPath.c_str());
        }
        result.outcome = Stored::PlacedBefore;
        return result;
    }
    // Anything else is no file of the run any more: no clean-up may take it.
    ::unlink(recordPath.c_str());
    result.outcome = Stored::NotOurs;
    return result;
}

void FileSink::Discard()
{
    switch (placed_) {
    case Placed::Temporary:
    case Placed::AwaitingCommit:
        Close();
        ::unlink(temporary_.c_str());
        break;
    case Placed::New:
        ::unlink(target_.c_str()); // created by this sink: there was no file before
        break;
    case Placed::Exchanged:
        // The file that was there goes back; should that fail it stays under
        // the temporary name rather than be lost.
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(temporary_.c_str());
        }
        break;
    case Placed::Replaced:
    case Placed::Gone:
        break;
    }
    placed_ = Placed::Gone;
    Release();
}

std::vector<std::string> FileSink::RemoveLeftovers(const std::string& folder, const std::string& owner,
                                                   const std::vector<std::string>& pending)
{
    // A record, or the new record a run killed while replacing its record
    // left beside it (".run.next").
    static const std::regex recordName(R"(\..+\.[0-9]+\.run(\.next)?)");
    constexpr std::string_view nextSuffix = ".next";
    std::vector<std::string> pendingNames;
    for (const std::string& path : pending) {
        pendingNames.push_back(std::filesystem::path(path).filename().string());
    }
    std::vector<std::string> kept;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return kept;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!std::regex_match(name, recordName) || !entry.is_regular_file(error) || entry.is_symlink(error)) {
            continue;
        }
        const std::string recordPath = entry.path().string();
        const bool next = name.ends_with(nextSuffix);
        const std::string ofRecord =
            next ? recordPath.substr(0, recordPath.size() - nextSuffix.size()) : recordPath;
        const std::string temporary = ofRecord.substr(0, ofRecord.size() - 4) + ".tmp";
        const std::string temporaryName = std::filesystem::path(temporary).filename().string();
        // Only a record in our form that speaks for the file beside it.
        const RecordRead record = ReadRecord(recordPath, temporaryName);
        if (!record.ours) {
            continue;
        }
        // A new record whose record is still there goes with it; whose record
        // is gone, it stands for it.
        struct stat beside {};
        if (next && ::lstat(ofRecord.c_str(), &beside) == 0) {
            continue;
        }
        const auto forget = [&] {
            ::unlink(recordPath.c_str());
            if (!next && ReadRecord(recordPath + std::string(nextSuffix), temporaryName).ours) {
                ::unlink((recordPath + std::string(nextSuffix)).c_str());
            }
        };
        const int fd = ::open(temporary.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT) {
                forget(); // its file took its name or went
            }
            continue;
        }
        // Only a regular file whose lock can be had: a writer still at work
        // holds it; a lock this file system cannot give cannot tell.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockCall(fd, LOCK_EX | LOCK_NB) == 0) {
            const bool free = record.owner.empty() || (!owner.empty() && record.owner == owner &&
                                                       std::find(pendingNames.begin(), pendingNames.end(),
                                                                 temporaryName) == pendingNames.end());
            if (free) {
                if (::unlink(temporary.c_str()) == 0) {
                    forget();
                } else {
                    kept.push_back(temporaryName);
                }
            }
        }
        ::close(fd);
    }
    return kept;
}

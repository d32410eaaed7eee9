#include "platform/system/open_file_mark.h"

#include "platform/system/file_names.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lw::system {

namespace testing {
int failingLockError = 0;
} // namespace testing

namespace {

constexpr const char* kMarkSuffix = ".lock";

// A program that removes the lock file holds it alone for a moment; a mark
// taken meanwhile waits for that and tries again, this many times.
constexpr int kTakeTries = 50;
constexpr long kTakePauseNs = 10'000'000;

// Every lock call on a lock file; -1 with errno set when it fails.
int LockCall(int fd, int command, struct flock& lock)
{
    if (testing::failingLockError != 0) {
        errno = testing::failingLockError;
        return -1;
    }
    return ::fcntl(fd, command, &lock);
}

// The whole file: a lock from offset 0 with length 0 reaches every byte.
bool SetLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (LockCall(fd, F_OFD_SETLK, lock) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

// Whether an open of the lock file other than `fd` holds a lock on it.
OpenElsewhereAnswer LockedByAnother(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (LockCall(fd, F_OFD_GETLK, lock) != 0) {
        return OpenElsewhereAnswer::CannotTell;
    }
    return lock.l_type == F_UNLCK ? OpenElsewhereAnswer::NotOpen : OpenElsewhereAnswer::Open;
}

// A lock file this process made, or an earlier run of its user left, that
// other users could not read (a umask such as 077): every user who can read
// the folder may read it. A mark of another user is left as it is.
void LetEveryoneRead(int fd)
{
    constexpr mode_t kEveryoneReads = S_IRUSR | S_IRGRP | S_IROTH;
    struct stat file {};
    if (::fstat(fd, &file) == 0 && file.st_uid == ::geteuid() &&
        (file.st_mode & kEveryoneReads) != kEveryoneReads) {
        ::fchmod(fd, (file.st_mode & 07777) | kEveryoneReads);
    }
}

// Whether `fd` is open on the file now at `path`.
bool StillAt(int fd, const std::string& path)
{
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

void Pause()
{
    const timespec pause{0, kTakePauseNs};
    ::nanosleep(&pause, nullptr);
}

// The file the path leads to, also when it is reached through a link or a
// relative path; the path itself when it leads nowhere.
std::string Resolved(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

} // namespace

// This process's one open of a lock file, shared by every mark of the file.
struct OpenFileMark::Entry {
    Entry(std::string lockPath, int descriptor, bool writable)
        : path(std::move(lockPath)), fd(descriptor), canRemove(writable)
    {
    }
    ~Entry()
    {
        // A child process (between its fork and exec) shares the parent's
        // open of the lock file, and with it the parent's lock: it leaves both.
        if (owner != ::getpid()) {
            ::close(fd);
            return;
        }
        // Held alone, the lock file is removed while the exclusive lock keeps
        // a program that opened it meanwhile from taking it: that program
        // then finds the file gone and makes a new one.
        if (canRemove && SetLock(fd, F_WRLCK) && StillAt(fd, path)) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    std::string path;
    int fd;
    bool canRemove;
    pid_t owner = ::getpid();
};

namespace {

// Both outlive every mark: a database object that lives as long as the
// process lets its mark go after the static objects made later are gone.
std::mutex& RegistryMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// The lock files this process has open, by path.
std::map<std::string, std::weak_ptr<OpenFileMark::Entry>>& Registry()
{
    static auto* registry = new std::map<std::string, std::weak_ptr<OpenFileMark::Entry>>;
    return *registry;
}

std::shared_ptr<OpenFileMark::Entry> Registered(const std::string& lockPath)
{
    const auto found = Registry().find(lockPath);
    std::shared_ptr<OpenFileMark::Entry> entry = found == Registry().end() ? nullptr : found->second.lock();
    // A forked process marks a file with an open of its own.
    return entry && entry->owner == ::getpid() ? entry : nullptr;
}

// Opens the lock file and takes the shared lock on it; null when that
// cannot be done.
std::shared_ptr<OpenFileMark::Entry> OpenShared(const std::string& lockPath)
{
    // Not blocking: a named pipe put in the lock file's place would hold the
    // open up for ever.
    constexpr int kFlags = O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
    for (int attempt = 0; attempt < kTakeTries; ++attempt) {
        bool writable = true;
        int fd = ::open(lockPath.c_str(), O_RDWR | kFlags, 0666);
        if (fd < 0 && errno == EACCES) {
            // Another user's lock file: a shared lock needs reading only.
            writable = false;
            fd = ::open(lockPath.c_str(), O_RDONLY | kFlags, 0666);
        }
        if (fd < 0) {
            return nullptr;
        }
        LetEveryoneRead(fd);
        if (!SetLock(fd, F_RDLCK)) {
            const int error = errno;
            ::close(fd);
            if (error != EAGAIN && error != EACCES) {
                return nullptr;
            }
            Pause();
            continue;
        }
        if (StillAt(fd, lockPath)) {
            return std::make_shared<OpenFileMark::Entry>(lockPath, fd, writable);
        }
        // Removed by the program that held it last: made again next time.
        ::close(fd);
    }
    return nullptr;
}

} // namespace

std::string OpenMarkPath(const std::string& path)
{
    const std::filesystem::path file(Resolved(path));
    std::string name = file.filename().string();
    if (name.empty()) {
        return {};
    }
    const std::size_t room = kMaxFileNameBytes - 1 - std::strlen(kMarkSuffix);
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return (file.parent_path() / ("." + name + kMarkSuffix)).string();
}

OpenFileMark::~OpenFileMark()
{
    Release();
}

bool OpenFileMark::Take(const std::string& path)
{
    Release();
    const std::string lockPath = OpenMarkPath(path);
    if (lockPath.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> hold(RegistryMutex());
    entry_ = Registered(lockPath);
    if (!entry_) {
        entry_ = OpenShared(lockPath);
        if (entry_) {
            Registry()[lockPath] = entry_;
        }
    }
    return entry_ != nullptr;
}

void OpenFileMark::Release()
{
    if (!entry_) {
        return;
    }
    std::lock_guard<std::mutex> hold(RegistryMutex());
    const std::string lockPath = entry_->path;
    entry_.reset();
    if (const auto found = Registry().find(lockPath);
        found != Registry().end() && (found->second.expired() || !Registered(lockPath))) {
        Registry().erase(found);
    }
}

OpenElsewhereAnswer OpenElsewhere(const std::string& path)
{
    const std::string lockPath = OpenMarkPath(path);
    if (lockPath.empty()) {
        return OpenElsewhereAnswer::CannotTell;
    }
    std::lock_guard<std::mutex> hold(RegistryMutex());
    // This process's own open of the lock file does not count; a new open
    // of it would, so the one open is asked.
    if (const std::shared_ptr<OpenFileMark::Entry> own = Registered(lockPath)) {
        return LockedByAnother(own->fd);
    }
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // No lock file: nobody marks the file. Any other failure (no right to
        // read it, a link in its place) leaves the question open.
        return errno == ENOENT || errno == ENOTDIR ? OpenElsewhereAnswer::NotOpen
                                                   : OpenElsewhereAnswer::CannotTell;
    }
    struct stat file {};
    const OpenElsewhereAnswer answer = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)
                                           ? LockedByAnother(fd)
                                           : OpenElsewhereAnswer::CannotTell;
    ::close(fd);
    return answer;
}

} // namespace lw::system

#include "app/output/text_sink.h"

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
// Tries at a temporary name that no file has yet.
constexpr int kNameAttempts = 100;
} // namespace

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
    placed_ = Placed::Gone;
    Unlock();
}

void FileSink::Unlock()
{
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool FileSink::Open(const std::string& path, std::string& error)
{
    Settle();
    failed_ = false;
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
        if (fd_ >= 0) {
            temporary_ = candidate.string();
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A second description of the file holds the lock, so that it lasts
    // until the file has its name or is given up, past the writes' Close.
    // Without the lock another program's clean-up would take the file for a
    // killed run's leftover and remove it while it is written: no lock, no
    // file.
    lockFd_ = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        error = std::strerror(errno);
        Unlock();
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
        temporary_.clear();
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
    if (fd_ < 0 || failed_) {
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
    if (fd_ < 0 || failed_) {
        return false;
    }
    const bool written = WriteThrough(buffer_);
    buffer_.clear();
    return written;
}

std::int64_t FileSink::Size()
{
    struct stat st {};
    if (!Flush() || ::fstat(fd_, &st) != 0) {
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
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

int FileSink::LastByte()
{
    if (!buffer_.empty()) {
        return static_cast<unsigned char>(buffer_.back());
    }
    const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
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
    const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    if (pos > 0 && ::ftruncate(fd_, pos - 1) == 0 && ::lseek(fd_, pos - 1, SEEK_SET) == pos - 1) {
        pendingByte_ = -1; // the byte dropped was the one the digest held back
        return true;
    }
    return false;
}

bool FileSink::Close()
{
    if (fd_ < 0) {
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
    if (::close(fd_) != 0) {
        Fail(errno);
    }
    fd_ = -1;
    buffer_.clear();
    return !failed_;
}

bool FileSink::Commit(std::string& error)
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
    return Place(error);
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
        return true;
    }
    // A file system that cannot exchange two names still renames.
    if ((errno == EINVAL || errno == ENOSYS) && ::rename(temporary_.c_str(), target_.c_str()) == 0) {
        placed_ = exists ? Placed::Replaced : Placed::New;
        return true;
    }
    error = std::strerror(errno);
    return false;
}

void FileSink::Discard()
{
    switch (placed_) {
    case Placed::Temporary:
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
    Unlock();
}

std::vector<std::string> FileSink::RemoveLeftovers(const std::string& folder,
                                                   const std::function<bool(const std::string&)>& ours)
{
    static const std::regex temporary(R"(\.(.+)\.[0-9]+\.tmp)");
    std::vector<std::string> kept;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return kept;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        if (!std::regex_match(name, match, temporary) || !ours(match[1].str())) {
            continue;
        }
        // Only a regular file no live sink holds: a run still writing keeps
        // its lock, a killed one lost it with the process.
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlink(entry.path().c_str()) != 0) {
            kept.push_back(name);
        }
        ::close(fd);
    }
    return kept;
}

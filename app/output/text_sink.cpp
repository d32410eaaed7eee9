#include "app/output/text_sink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Large enough that a form-data file of many thousand forms takes few
// system calls, small enough to stay out of the way.
constexpr std::size_t kBlock = 64 * 1024;
} // namespace

FileSink::~FileSink()
{
    Close();
}

bool FileSink::Open(const std::string& path, std::string& error)
{
    Close();
    failed_ = false;
    buffer_.clear();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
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
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            failed_ = true;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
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
    return pos > 0 && ::ftruncate(fd_, pos - 1) == 0 && ::lseek(fd_, pos - 1, SEEK_SET) == pos - 1;
}

bool FileSink::Close()
{
    if (fd_ < 0) {
        return true;
    }
    const bool flushed = Flush();
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    buffer_.clear();
    return flushed && closed;
}

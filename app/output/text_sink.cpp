#include "app/output/text_sink.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileSink::~FileSink()
{
    Close();
}

bool FileSink::Open(const std::string& path, std::string& error)
{
    Close();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool FileSink::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (fd_ < 0) {
            return false;
        }
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::int64_t FileSink::Size()
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return -1;
    }
    return st.st_size;
}

bool FileSink::Rewind()
{
    return fd_ >= 0 && ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

int FileSink::LastByte()
{
    const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    unsigned char byte = 0;
    if (pos <= 0 || ::pread(fd_, &byte, 1, pos - 1) != 1) {
        return -1;
    }
    return byte;
}

bool FileSink::DropLastByte()
{
    const off_t pos = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    return pos > 0 && ::ftruncate(fd_, pos - 1) == 0 && ::lseek(fd_, pos - 1, SEEK_SET) == pos - 1;
}

bool FileSink::Close()
{
    if (fd_ < 0) {
        return true;
    }
    const bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
}

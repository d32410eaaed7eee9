#pragma once
// Rewrites a file in place, as another program may, and sets its times back
// as they were (`touch -r`, `cp -p`), so that only its change time tells.

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::test {

// Writes `text` over the start of the file at `path` through the same file,
// then gives it back its access and modification times. Tries again (at most
// a second) until the system's clock shows another change time, which is
// coarser than a nanosecond. False when the file could not be rewritten so.
inline bool RewriteWithTimesSetBack(const std::string& path, const std::string& text)
{
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        return false;
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const bool written =
            fd >= 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
        if (fd >= 0) {
            ::close(fd);
        }
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        struct stat after {};
        if (!written || ::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0 ||
            ::stat(path.c_str(), &after) != 0) {
            return false;
        }
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
            after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) {
            return after.st_ino == before.st_ino && after.st_size == before.st_size &&
                   after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                   after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
        }
        ::usleep(1000);
    }
    return false;
}

} // namespace lw::test

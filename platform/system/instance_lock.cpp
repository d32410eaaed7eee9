#include "platform/system/instance_lock.h"

#include "platform/system/file_names.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::system {

namespace {

// The runtime folder, or a folder of this user's own under the temporary folder.
std::string RuntimeFolder()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/larchwell-" +
                         std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

} // namespace

InstanceLock::~InstanceLock()
{
    Release();
}

std::string InstanceLock::LockFilePath(const std::string& name)
{
    return RuntimeFolder() + "/" + CleanFileName(name) + ".lock";
}

bool InstanceLock::Acquire(const std::string& name)
{
    if (Held()) {
        return true;
    }
    heldElsewhere_ = false;
    const int fd = ::open(LockFilePath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace lw::system

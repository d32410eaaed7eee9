#pragma once
// File systems' lock rules, as the lock call of the file sinks and their
// clean-ups sees them: byte-range locks that only a descriptor open for
// writing can take (NFS), and no locks at all.

#include "app/output/text_sink.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace lw::test {

inline int LockNeedingWritableDescriptor(int fd, int operation)
{
    if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return ::flock(fd, operation);
}

template <int Error> int NoLock(int, int)
{
    errno = Error;
    return -1;
}

// The lock rule of this process while it lives.
class LockRule {
public:
    explicit LockRule(FileSink::LockCall call) { FileSink::SetLockCall(call); }
    ~LockRule() { FileSink::SetLockCall(nullptr); }
    LockRule(const LockRule&) = delete;
    LockRule& operator=(const LockRule&) = delete;
};

} // namespace lw::test

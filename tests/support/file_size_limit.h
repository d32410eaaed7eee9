#pragma once
// Runs a piece of a test as on a disk that fills up: while it runs, no file of
// this process may grow past a given size, and a write past it fails with the
// system's reason (EFBIG) instead of stopping the process. Nothing else may
// write files meanwhile.

#include <csignal>
#include <sys/resource.h>

namespace lw::test {

template <class Job> auto WithFilesLimitedTo(rlim_t room, Job job)
{
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = room;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto result = job();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    return result;
}

} // namespace lw::test

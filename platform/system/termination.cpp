#include "platform/system/termination.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace lw::system {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

// Read and written by the handler: lock-free, hence safe in it.
std::atomic<int> caught{0};
std::atomic<int> pipeRead{-1};
std::atomic<int> pipeWrite{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal)
{
    const int saved = errno;
    caught.store(signal);
    const int fd = pipeWrite.load();
    if (fd >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

int CatchTerminationSignals()
{
    if (pipeRead.load() >= 0) {
        return pipeRead.load();
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return -1;
    }
    pipeWrite.store(ends[1]);
    pipeRead.store(ends[0]);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A read or wait the signal comes in goes on instead of failing.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    return ends[0];
}

int CaughtTerminationSignal()
{
    return caught.load();
}

void DrainTerminationPipe()
{
    const int fd = pipeRead.load();
    char bytes[64];
    while (fd >= 0 && ::read(fd, bytes, sizeof bytes) > 0) {
    }
}

void EndBySignal(int signal)
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::raise(signal);
    // A signal whose default does not end the process.
    std::_Exit(128 + signal);
}

} // namespace lw::system

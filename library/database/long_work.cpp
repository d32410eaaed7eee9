#include "library/database/long_work.h"

#include <chrono>
#include <utility>

namespace lw {

namespace {

std::function<void()>& Listener()
{
    static std::function<void()> listener;
    return listener;
}

bool ticking = false;

} // namespace

void LongWorkTick()
{
    if (ticking || !Listener()) {
        return;
    }
    struct Ticking {
        Ticking() { ticking = true; }
        ~Ticking() { ticking = false; }
    } during;
    Listener()();
}

std::function<void()> SetLongWorkListener(std::function<void()> listener)
{
    return std::exchange(Listener(), std::move(listener));
}

} // namespace lw

namespace lw {

namespace {

BusyWaitListener& Busy()
{
    static BusyWaitListener listener;
    return listener;
}

// The wait of a statement under way on this thread: when it began, and
// whether the listener is being asked (a statement run from inside the
// listener's window waits on its own, without asking again).
struct WaitState {
    bool waiting = false;
    bool asking = false;
    int quiet = 0;
    std::chrono::steady_clock::time_point started;
};

thread_local WaitState wait;

constexpr int kSqliteBusy = 5;

} // namespace

BusyWaitListener SetBusyWaitListener(BusyWaitListener listener)
{
    return std::exchange(Busy(), std::move(listener));
}

QuietBusyWait::QuietBusyWait()
{
    ++wait.quiet;
}

QuietBusyWait::~QuietBusyWait()
{
    --wait.quiet;
}

namespace busy_detail {

bool WaitOn(int count, int limitMs)
{
    const auto now = std::chrono::steady_clock::now();
    if (wait.asking || wait.quiet > 0) {
        // Waited without the listener: the steps are counted as they come.
        return static_cast<long long>(count) * kBusyStepMs < limitMs;
    }
    if (count == 0 || !wait.waiting) {
        wait.waiting = true;
        wait.started = now;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - wait.started).count();
    if (waited >= limitMs) {
        return false;
    }
    if (!Busy().waiting) {
        return true;
    }
    wait.asking = true;
    const bool on = Busy().waiting(static_cast<int>(waited), limitMs);
    wait.asking = false;
    return on;
}

void StatementReturned(int code)
{
    if (wait.asking || wait.quiet > 0) {
        return;
    }
    // A statement busy without a wait (a connection told not to wait, or one
    // that SQLite would not let wait) is its caller's to report.
    if (!wait.waiting) {
        return;
    }
    wait.waiting = false;
    if (Busy().over) {
        Busy().over((code & 0xFF) == kSqliteBusy);
    }
}

void StatementWorks()
{
    if (wait.asking || wait.quiet > 0 || !wait.waiting) {
        return;
    }
    wait.waiting = false;
    if (Busy().over) {
        Busy().over(false);
    }
}

} // namespace busy_detail

} // namespace lw

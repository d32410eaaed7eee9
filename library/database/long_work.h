#pragma once
// Work on the GUI thread can spend seconds inside one call: a statement over
// tens of thousands of rows, the copy of a large file. Such calls tick here
// between their own small steps, so that a window showing the work's wait
// can stay painted and its Cancel stay live while nothing else reports.

#include "library/records/lw_export.h"

#include <functional>

namespace lw {

// Called between the small steps of one long call (every few thousand
// instructions of a SQLite statement, every chunk of a file copy). Calls the
// listener when one is set; a tick that comes while the listener runs is
// passed over.
LW_API void LongWorkTick();

// Sets what each tick calls (nothing when empty) and answers the one set
// before, for the caller to put back when its work ends.
LW_API std::function<void()> SetLongWorkListener(std::function<void()> listener);

} // namespace lw

namespace lw {

// A statement that meets a file another program holds waits for it in short
// steps (see sqlite_detail::SetBusyWait). Before each step the listener is
// asked whether to wait on, told how long this wait has gone on and the most
// it may take; it may paint a window and let that window's Cancel through,
// and answers false to give up, so that the statement fails as busy. Once
// the statement that waited has returned, `over` is told whether it gave up
// (the file still held, or the wait cancelled) or got the file.
struct BusyWaitListener {
    std::function<bool(int waitedMs, int limitMs)> waiting;
    std::function<void(bool gaveUp)> over;
};

// Sets the listener (none when its functions are empty) and answers the one
// set before.
LW_API BusyWaitListener SetBusyWaitListener(BusyWaitListener listener);

// For as long as it lives, the statements of this thread that wait do so
// without telling the listener: the caller waits in steps of its own, in a
// window of its own, and a step that finds the file still held is no reason
// for the work to give up.
class LW_API QuietBusyWait {
public:
    QuietBusyWait();
    ~QuietBusyWait();
    QuietBusyWait(const QuietBusyWait&) = delete;
    QuietBusyWait& operator=(const QuietBusyWait&) = delete;
};

namespace busy_detail {
// How long one step of a wait sleeps: short, so that a window painted
// between steps stays live and its Cancel is honoured at once.
inline constexpr int kBusyStepMs = 20;
// The wrapper's side: one step of a wait (the `count`th of this statement's
// wait, at most `limitMs` in all); answers whether to sleep one more step.
LW_API bool WaitOn(int count, int limitMs);
// A statement returned `code`: ends the wait it was in, if any, and tells
// the listener, a busy code meaning a give-up.
LW_API void StatementReturned(int code);
// A statement does its own work: a wait it was in got the file and has
// ended, which the listener is told now rather than when the statement
// returns, so that the wait's window does not stand over the work.
LW_API void StatementWorks();
} // namespace busy_detail

} // namespace lw

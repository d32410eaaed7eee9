#pragma once
// Starting another program without a shell.
//
// The program and its arguments are passed as a list, each element reaching
// the program as one argument, so no text is ever parsed by a shell. A first
// element without a slash is looked up in PATH.

#include <chrono>
#include <string>
#include <vector>

namespace lw::system {

struct ProcessResult {
    bool started = false;
    // The program's exit status; -1 when it did not start or ended by a signal.
    int exitCode = -1;
    std::string reason;
    // StartProcessFor only: the program had not ended when the wait was over.
    bool stillRunning = false;
};

// Runs the program and waits until it ends.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

// Starts the program and returns at once (`exitCode` stays -1); the program
// is reaped in the background when it ends. For launchers such as xdg-open
// that may stay until the browser they started is closed.
ProcessResult StartProcess(const std::vector<std::string>& arguments);

// Starts the program and waits at most `limit` for it to end: its exit status
// when it ended in time, else `stillRunning`, the program being reaped in the
// background as StartProcess does.
ProcessResult StartProcessFor(const std::vector<std::string>& arguments, std::chrono::milliseconds limit);

} // namespace lw::system

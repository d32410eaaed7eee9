#pragma once
// Starting another program without a shell.
//
// The program and its arguments are passed as a list, each element reaching
// the program as one argument, so no text is ever parsed by a shell. A first
// element without a slash is looked up in PATH.

#include <string>
#include <vector>

namespace lw::system {

struct ProcessResult {
    bool started = false;
    // The program's exit status; -1 when it did not start or ended by a signal.
    int exitCode = -1;
    std::string reason;
};

// Runs the program and waits until it ends.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

// Starts the program and returns at once (`exitCode` stays -1); the program
// is reaped in the background when it ends. For launchers such as xdg-open
// that may stay until the browser they started is closed.
ProcessResult StartProcess(const std::vector<std::string>& arguments);

} // namespace lw::system

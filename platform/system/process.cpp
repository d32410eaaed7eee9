#include "platform/system/process.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace lw::system {
namespace {

// Spawns the program; the process id, or -1 with `result.reason` set.
pid_t Spawn(const std::vector<std::string>& arguments, ProcessResult& result)
{
    if (arguments.empty() || arguments.front().empty()) {
        result.reason = "No program was given.";
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        result.reason = "Unable to start " + arguments.front() + ": " + std::strerror(error);
        return -1;
    }
    result.started = true;
    return pid;
}

pid_t WaitFor(pid_t pid, int& status)
{
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited;
}

// Fills the result from a wait's outcome.
void TakeStatus(pid_t waited, int status, const std::vector<std::string>& arguments, ProcessResult& result)
{
    if (waited < 0) {
        result.reason = std::string("Unable to wait for the program: ") + std::strerror(errno);
    } else if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    } else {
        result.reason = arguments.front() + " ended abnormally.";
    }
}

void ReapInBackground(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        WaitFor(pid, status);
    }).detach();
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& arguments)
{
    ProcessResult result;
    const pid_t pid = Spawn(arguments, result);
    if (pid < 0) {
        return result;
    }
    int status = 0;
    const pid_t waited = WaitFor(pid, status);
    TakeStatus(waited, status, arguments, result);
    return result;
}

ProcessResult StartProcess(const std::vector<std::string>& arguments)
{
    ProcessResult result;
    const pid_t pid = Spawn(arguments, result);
    if (pid >= 0) {
        ReapInBackground(pid);
    }
    return result;
}

ProcessResult StartProcessFor(const std::vector<std::string>& arguments, std::chrono::milliseconds limit)
{
    ProcessResult result;
    const pid_t pid = Spawn(arguments, result);
    if (pid < 0) {
        return result;
    }
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t waited = ::waitpid(pid, &status, WNOHANG);
        if (waited == pid || (waited < 0 && errno != EINTR)) {
            TakeStatus(waited, status, arguments, result);
            return result;
        }
        if (std::chrono::steady_clock::now() >= end) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    result.stillRunning = true;
    ReapInBackground(pid);
    return result;
}

} // namespace lw::system

#pragma once
// A file's bytes as another process reads them. A test that opens and
// closes a database file the program has open, in the program's own
// process, drops every lock the process holds on it (closing any
// descriptor of a file does so on Linux): it would test another program
// than the one the clerk runs.

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lw::test {

// The bytes of the file at `path` as `cat` prints them; empty when it
// cannot be read.
inline std::string BytesReadElsewhere(const std::string& path)
{
    int out[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "cat";
    std::string dashes = "--";
    std::string file = path;
    char* argv[] = {program.data(), dashes.data(), file.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string bytes;
    if (failed == 0) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(out[0], buffer, sizeof buffer);
            if (got > 0) {
                bytes.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                break;
            }
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(out[0]);
    return bytes;
}

} // namespace lw::test

#pragma once
// A second program of a test: this test binary started again as a new
// process, as a clerk's second program is one, running a role named in its
// environment in place of the tests (test_main.cpp runs it). Never a fork of
// the test process itself: a fork of a process with threads may wait for
// ever on a lock that one of them held at the fork.
//
// A role is registered under its name at static initialisation and gets the
// arguments the test gave. It may tell the test that it is ready, and wait
// until the test lets it go.

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lw::test {

using SecondProgramRole = int (*)(const std::vector<std::string>& arguments);

inline constexpr const char* kSecondProgramVariable = "LW_SECOND_PROGRAM";
// The second program's ends of its two pipes: it writes whether it is ready
// to the first and reads the second until the test lets it go.
inline constexpr int kReadyFd = 3;
inline constexpr int kLetGoFd = 4;

inline std::map<std::string, SecondProgramRole>& SecondProgramRoles()
{
    static std::map<std::string, SecondProgramRole> roles;
    return roles;
}

// Registers a role: `inline const bool registered = RegisterSecondProgramRole(...)`.
inline bool RegisterSecondProgramRole(const char* name, SecondProgramRole role)
{
    SecondProgramRoles()[name] = role;
    return true;
}

// In the second program: tells the test whether it holds what it was
// started to hold.
inline void TellTestReady(bool ready)
{
    const char answer = ready ? 'y' : 'n';
    [[maybe_unused]] const ssize_t written = ::write(kReadyFd, &answer, 1);
    ::close(kReadyFd);
}

// In the second program: waits until the test lets it go (or ends).
inline void WaitUntilLetGo()
{
    char ignored = 0;
    ssize_t got = 0;
    do {
        got = ::read(kLetGoFd, &ignored, 1);
    } while (got > 0 || (got < 0 && errno == EINTR));
}

// In main: the exit status of the role this process was started to run, or
// nullopt when it runs the tests. An unknown role ends with 125.
inline std::optional<int> RunSecondProgramRole(int argc, char** argv)
{
    const char* name = std::getenv(kSecondProgramVariable);
    if (name == nullptr) {
        return std::nullopt;
    }
    const auto role = SecondProgramRoles().find(name);
    if (role == SecondProgramRoles().end()) {
        return 125;
    }
    return role->second(std::vector<std::string>(argv + 1, argv + argc));
}

class SecondProgram {
public:
    // Starts the role with the arguments, in this process's environment.
    SecondProgram(const std::string& role, const std::vector<std::string>& arguments)
    {
        int ready[2] = {-1, -1};
        int letGo[2] = {-1, -1};
        if (::pipe2(ready, O_CLOEXEC) != 0 || ::pipe2(letGo, O_CLOEXEC) != 0) {
            CloseAll(ready, letGo);
            return;
        }
        std::vector<std::string> variables;
        for (char** at = environ; *at != nullptr; ++at) {
            if (std::string(*at).rfind(std::string(kSecondProgramVariable) + "=", 0) != 0) {
                variables.emplace_back(*at);
            }
        }
        variables.push_back(std::string(kSecondProgramVariable) + "=" + role);
        std::vector<std::string> words{"/proc/self/exe"};
        words.insert(words.end(), arguments.begin(), arguments.end());

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
        posix_spawn_file_actions_adddup2(&actions, letGo[0], kLetGoFd);
        const std::vector<char*> argv = Pointers(words);
        const std::vector<char*> envp = Pointers(variables);
        const int failed =
            ::posix_spawn(&pid_, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        ::close(letGo[0]);
        if (failed != 0) {
            pid_ = -1;
            ::close(ready[0]);
            ::close(letGo[1]);
            return;
        }
        ready_ = ready[0];
        letGo_ = letGo[1];
    }
    ~SecondProgram()
    {
        LetGo();
        Wait();
        if (ready_ >= 0) {
            ::close(ready_);
        }
    }
    SecondProgram(const SecondProgram&) = delete;
    SecondProgram& operator=(const SecondProgram&) = delete;

    pid_t Pid() const { return pid_; }

    // Waits until the second program says whether it is ready; false when
    // it is not, or ended without saying.
    bool Ready()
    {
        if (ready_ < 0) {
            return false;
        }
        char answer = 0;
        ssize_t got = 0;
        do {
            got = ::read(ready_, &answer, 1);
        } while (got < 0 && errno == EINTR);
        ::close(ready_);
        ready_ = -1;
        return got == 1 && answer == 'y';
    }

    // Lets a waiting second program go on.
    void LetGo()
    {
        if (letGo_ >= 0) {
            ::close(letGo_);
            letGo_ = -1;
        }
    }

    // Waits for the second program to end, however long it takes; its wait
    // status (-1 when it never started).
    int Wait()
    {
        if (pid_ > 0) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
        return status_;
    }

    // Whether it has ended (its status then in Wait), without waiting.
    bool Ended()
    {
        if (pid_ <= 0) {
            return true;
        }
        if (::waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = -1;
            return true;
        }
        return false;
    }

    // Its exit status once ended by itself; -1 when killed or never started.
    int ExitStatus()
    {
        const int status = Wait();
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static std::vector<char*> Pointers(std::vector<std::string>& words)
    {
        std::vector<char*> pointers;
        for (std::string& word : words) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }
    static void CloseAll(int (&a)[2], int (&b)[2])
    {
        for (const int fd : {a[0], a[1], b[0], b[1]}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    pid_t pid_ = -1;
    int status_ = -1;
    int ready_ = -1;
    int letGo_ = -1;
};

} // namespace lw::test

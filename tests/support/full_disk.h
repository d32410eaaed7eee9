#pragma once
// A disk that fills up as the system fills one: the writes and flushes into
// the files under a folder fail with ENOSPC once the room given is spent.
// A shim preloaded into the process makes it (support/full_disk_shim.c), so
// a test that needs it runs again as a new process of this test binary with
// the shim preloaded: the test's first line is
//
//     if (!lw::test::RunsWithFullDiskShim()) { return; }
//
// which, in the test's own process, runs the test again with the shim and
// fails when that run fails; in the run with the shim it answers true and
// the test goes on. A sanitized binary gets its runtime first in the
// preload, as the runtime requires.

#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace lw::test {

// The path of a loaded library whose name holds `part`; empty when none is.
inline std::string LoadedLibrary(const char* part)
{
    struct Search {
        const char* part;
        std::string found;
    } search{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* wanted = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr &&
                std::string(info->dlpi_name).find(wanted->part) != std::string::npos) {
                wanted->found = info->dlpi_name;
                return 1;
            }
            return 0;
        },
        &search);
    return search.found;
}

inline bool RunsWithFullDiskShim()
{
    if (dlsym(RTLD_DEFAULT, "lw_full_disk_shim_loaded") != nullptr) {
        return true;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string preload = LW_FULL_DISK_SHIM;
    if (const std::string sanitizer = LoadedLibrary("libasan"); !sanitizer.empty()) {
        preload = sanitizer + ":" + preload;
    }
    std::vector<std::string> variables;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string variable(*at);
        if (variable.rfind("LD_PRELOAD=", 0) != 0 && variable.rfind("LW_FULL_DISK_", 0) != 0) {
            variables.push_back(variable);
        }
    }
    variables.push_back("LD_PRELOAD=" + preload);
    std::vector<std::string> words{"/proc/self/exe", std::string("--gtest_filter=") +
                                                         test->test_suite_name() + "." + test->name()};
    const auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    const std::vector<char*> argv = pointers(words);
    const std::vector<char*> envp = pointers(variables);
    pid_t pid = -1;
    if (::posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "the test could not be run again with the full-disk shim";
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the run with the full-disk shim failed (its output is above)";
    return false;
}

// While it lives, the files under `under` (a folder or a file's path) take
// `room` more bytes in all; a write past that fails with ENOSPC, and so does
// a flush of one of them once the room is spent.
class FullDisk {
public:
    FullDisk(const std::string& under, unsigned long long room)
    {
        setenv("LW_FULL_DISK_ROOM", std::to_string(room).c_str(), 1);
        // The shim sees the path the system gives a descriptor: links resolved.
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(under, error);
        setenv("LW_FULL_DISK_UNDER", (error ? under : resolved.string()).c_str(), 1);
    }
    ~FullDisk()
    {
        unsetenv("LW_FULL_DISK_UNDER");
        unsetenv("LW_FULL_DISK_ROOM");
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// Where a copy of a database file into a folder meets a full disk, from a
// file `size` bytes long in either journal mode: during the copy (room for
// half of it), and with room for the copy but not for marking it.
struct CopyOnFullDisk {
    const char* name;
    bool writeAheadLog;
    std::uintmax_t room;
};
inline std::vector<CopyOnFullDisk> CopyAndMarkOnFullDisk(std::uintmax_t size)
{
    return {
        {"the copy, rollback journal", false, size / 2},
        {"the copy, write-ahead log", true, size / 2},
        {"the mark, rollback journal", false, size + 2048},
        {"the mark, write-ahead log", true, size + 2048},
    };
}

} // namespace lw::test

#pragma once
// A fake xdg-open put first in PATH: it writes how many arguments it got and
// each argument on a line of its own to a file, so that a test sees exactly
// what a launcher would have received, and keeps a log of every run.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace lw::test {

class FakeOpener {
public:
    // `exitStatus` is what the launcher answers: 0 opened, another value no
    // program could open the text (xdg-open says 3 when it finds none).
    explicit FakeOpener(const std::filesystem::path& folder, int exitStatus = 0)
        : record_(folder / "opened.txt"), log_(folder / "opened.log")
    {
        const std::filesystem::path bin = folder / "fake-bin";
        std::filesystem::create_directories(bin);
        const std::filesystem::path script = bin / "xdg-open";
        const std::string part = record_.string() + ".part";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" << log_.string() << "\"\n"
                              << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \""
                              << part << "\"\nmv \"" << part << "\" \"" << record_.string() << "\"\nexit "
                              << exitStatus << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path != nullptr ? path : "";
        setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // "<count>\n<argument>\n..." of the next run, waited for since the
    // launcher runs detached; "" when none came within five seconds.
    std::string Next()
    {
        for (int i = 0; i < 500 && !std::filesystem::exists(record_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(record_);
        std::stringstream text;
        text << in.rdbuf();
        in.close();
        std::filesystem::remove(record_);
        return text.str();
    }

    // Whether a run came that Next has not taken yet. The launcher has
    // written its record by the time OpenUrl returns, so a false right after
    // a command means the command handed nothing on.
    bool Ran() const { return std::filesystem::exists(record_); }

    // Every argument of every run since the opener was made, in order, one
    // a line (Next takes none of them away).
    std::vector<std::string> Log() const
    {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::filesystem::path record_;
    std::filesystem::path log_;
    std::string oldPath_;
};

} // namespace lw::test

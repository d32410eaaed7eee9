#pragma once
// Another program that has a company file open: a second database object in
// a child process, holding the file from its start until it is let go.

#include "library/database/company_database.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lw::test {

class OtherProgram {
public:
    explicit OtherProgram(const std::string& path)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            CompanyDatabase1095 other;
            const char ready = other.Init(path, false, false) ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(fromChild[1], &ready, 1);
            char ignored = 0;
            while (::read(toChild[0], &ignored, 1) > 0) {
            }
            other.Close();
            std::_Exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char ready = 0;
        open_ = ::read(fromChild[0], &ready, 1) == 1 && ready == 'y';
        ::close(fromChild[0]);
    }
    ~OtherProgram() { Close(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Open() const { return open_; }
    void Close()
    {
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
        }
        if (pid_ > 0) {
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool open_ = false;
};

} // namespace lw::test

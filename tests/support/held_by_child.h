#pragma once
// Something another process holds: a forked child takes it at its start,
// says whether it could, and keeps it until the test lets it go.

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace lw::test {

class HeldByChild {
public:
    // take() runs in the child and returns whether it holds the thing;
    // release() runs there once the test lets go.
    template <typename Take, typename Release> HeldByChild(Take take, Release release)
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
            const char ready = take() ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(fromChild[1], &ready, 1);
            char ignored = 0;
            while (::read(toChild[0], &ignored, 1) > 0) {
            }
            release();
            std::_Exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char ready = 0;
        held_ = ::read(fromChild[0], &ready, 1) == 1 && ready == 'y';
        ::close(fromChild[0]);
    }
    ~HeldByChild() { LetGo(); }
    HeldByChild(const HeldByChild&) = delete;
    HeldByChild& operator=(const HeldByChild&) = delete;

    bool Held() const { return held_; }
    // Ends the child once it let its hold go.
    void LetGo()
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
    bool held_ = false;
};

} // namespace lw::test

#pragma once
// The mark a program leaves on a file it has open, so that another program
// about to replace or remove the file can tell: a shared lock on a small
// hidden file beside it (".NAME.lock"), taken when the file is opened and let
// go when it is closed. The lock is an open-file-description lock (fcntl
// F_OFD_SETLK): it belongs to this process's open of the lock file, and a
// lock on another program's open of it conflicts, whoever that program runs
// as and on whatever computer shares the folder, where the file system
// passes such locks on.
//
// The lock is on a file of its own and never on the marked file: closing any
// descriptor of a file drops every POSIX lock the process holds on it, which
// for a database would drop the database engine's own locks of another
// connection to it.
//
// Within one process every mark of a file shares one open of its lock file:
// the process's own opens never count as another program's. The last mark
// to go removes the lock file, when no other program holds it.

#include <memory>
#include <string>

namespace lw::system {

class OpenFileMark {
public:
    OpenFileMark() = default;
    ~OpenFileMark();
    OpenFileMark(const OpenFileMark&) = delete;
    OpenFileMark& operator=(const OpenFileMark&) = delete;

    // Marks the file at `path` as open in this process. False when it could
    // not be marked (the folder takes no new file, the file system has no
    // such locks): the file is then open unmarked, as a mark is advice only.
    // A lock file made here can be read by every user who can read the
    // folder, whatever the process's umask: it holds no data, and another
    // user's program must be able to ask it.
    bool Take(const std::string& path);
    void Release();
    bool Held() const { return entry_ != nullptr; }

    struct Entry;

private:
    std::shared_ptr<Entry> entry_;
};

// Whether a program other than this process has the file at `path` open and
// marked. A mark that cannot be read (another user's, made unreadable, or
// something else in its place) or a lock that cannot be asked (a file system
// that keeps no such locks) cannot tell: the file may be in use.
enum class OpenElsewhereAnswer { NotOpen, Open, CannotTell };
OpenElsewhereAnswer OpenElsewhere(const std::string& path);

// The lock file that marks the file at `path`: beside the file the path
// leads to (a link followed), its name cut short where it would be too long
// for the file system.
std::string OpenMarkPath(const std::string& path);

namespace testing {
// While not 0, every lock call on a lock file fails with this error, as on a
// file system that keeps no such locks (ENOLCK).
extern int failingLockError;
} // namespace testing

} // namespace lw::system

// The mark of an open file: another process's mark is seen, this process's
// own are not, the lock file goes with the last mark, and a mark that cannot
// be read or asked never reads as nobody's.
#include "platform/system/open_file_mark.h"
#include "support/as_ordinary_user.h"
#include "support/held_by_child.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace lw::system {

// Names the answer in a failed check.
void PrintTo(OpenElsewhereAnswer answer, std::ostream* out)
{
    constexpr const char* kNames[] = {"NotOpen", "Open", "CannotTell"};
    *out << kNames[static_cast<int>(answer)];
}

namespace {

namespace fs = std::filesystem;

// Another process that holds a mark on the file until it is let go.
class OtherProcess {
public:
    explicit OtherProcess(const std::string& path)
        : child_([this, &path] { return mark_.Take(path); }, [this] { mark_.Release(); })
    {
    }

    bool Marked() const { return child_.Held(); }
    void LetGo() { child_.LetGo(); }

private:
    // Taken only in the child's copy of this object.
    OpenFileMark mark_;
    lw::test::HeldByChild child_;
};

// The answer another user's program gets: the question asked in a child
// process that runs as another user (when the test runs as root).
std::optional<OpenElsewhereAnswer> AskedAsAnotherUser(const std::string& path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        lw::test::AsOrdinaryUser user;
        std::_Exit(user.ready() ? static_cast<int>(OpenElsewhere(path)) : 100);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > static_cast<int>(OpenElsewhereAnswer::CannotTell)) {
        return std::nullopt;
    }
    return static_cast<OpenElsewhereAnswer>(WEXITSTATUS(status));
}

class OpenFileMarkTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(file_) << "company"; }

    lw::test::TempFolder folder_{"lw-mark"};
    std::string file_ = (folder_.path() / "Acme 2025.db").string();
    std::string lock_ = (folder_.path() / ".Acme 2025.db.lock").string();
};

TEST_F(OpenFileMarkTest, AnotherProcesssMarkIsSeenThisProcesssOwnAreNot)
{
    EXPECT_EQ(OpenMarkPath(file_), lock_);
    EXPECT_EQ(OpenElsewhereAnswer::NotOpen, OpenElsewhere(file_));
    {
        OpenFileMark first;
        OpenFileMark second;
        ASSERT_TRUE(first.Take(file_));
        ASSERT_TRUE(second.Take(file_));
        EXPECT_TRUE(fs::exists(lock_));
        EXPECT_EQ(OpenElsewhereAnswer::NotOpen, OpenElsewhere(file_)) << "this process's own opens";
        second.Release();
        EXPECT_TRUE(fs::exists(lock_)) << "the first mark still holds it";

        OtherProcess other(file_);
        ASSERT_TRUE(other.Marked());
        EXPECT_EQ(OpenElsewhereAnswer::Open, OpenElsewhere(file_));
        other.LetGo();
        EXPECT_EQ(OpenElsewhereAnswer::NotOpen, OpenElsewhere(file_));
        EXPECT_TRUE(fs::exists(lock_)) << "kept while this process holds it";
    }
    EXPECT_FALSE(fs::exists(lock_)) << "the last mark removes the lock file";

    // Marked by the other process alone: seen, and its lock file kept when
    // a mark here goes first.
    OtherProcess other(file_);
    ASSERT_TRUE(other.Marked());
    EXPECT_EQ(OpenElsewhereAnswer::Open, OpenElsewhere(file_));
    {
        OpenFileMark mine;
        ASSERT_TRUE(mine.Take(file_));
        EXPECT_EQ(OpenElsewhereAnswer::Open, OpenElsewhere(file_));
    }
    EXPECT_TRUE(fs::exists(lock_));
    EXPECT_EQ(OpenElsewhereAnswer::Open, OpenElsewhere(file_));
    other.LetGo();
    EXPECT_EQ(OpenElsewhereAnswer::NotOpen, OpenElsewhere(file_));
}

// A link, a relative path and the file's own path mark the one file; a name
// too long for a lock file beside it is cut short.
TEST_F(OpenFileMarkTest, EveryPathToTheFileLeadsToOneLockFile)
{
    const std::string link = (folder_.path() / "link.db").string();
    fs::create_symlink(file_, link);
    EXPECT_EQ(OpenMarkPath(link), lock_);
    const fs::path before = fs::current_path();
    fs::current_path(folder_.path());
    EXPECT_EQ(OpenMarkPath("Acme 2025.db"), lock_);
    fs::current_path(before);

    OtherProcess other(link);
    ASSERT_TRUE(other.Marked());
    EXPECT_EQ(OpenElsewhereAnswer::Open, OpenElsewhere(file_));
    other.LetGo();

    // The cut falls inside the "é", which goes whole.
    const std::string longName = std::string(248, 'x') + "\xC3\xA9.db";
    const std::string longFile = (folder_.path() / longName).string();
    std::ofstream(longFile) << "company";
    const fs::path longLock = OpenMarkPath(longFile);
    EXPECT_EQ(longLock.filename().string(), "." + std::string(248, 'x') + ".lock");
    OpenFileMark mark;
    EXPECT_TRUE(mark.Take(longFile));
    EXPECT_TRUE(fs::exists(longLock));
}

// Another user's program can ask a mark this one made, whatever the
// umask it was made under: the lock file holds no data.
TEST_F(OpenFileMarkTest, AMarkMadeUnderATightUmaskCanBeAskedByAnotherUser)
{
    lw::test::AsOrdinaryUser::OpenToAll(folder_.path());
    const mode_t before = ::umask(077);
    OpenFileMark mark;
    const bool taken = mark.Take(file_);
    ::umask(before);
    ASSERT_TRUE(taken);
    EXPECT_EQ(fs::status(lock_).permissions() & fs::perms::others_read, fs::perms::others_read);
    EXPECT_EQ(AskedAsAnotherUser(file_), OpenElsewhereAnswer::Open);
}

// Where the mark cannot be asked, the answer says so and never "not open":
// a lock file the asking user may not read, something else in its place (a
// named pipe is not waited on), a file system whose lock calls fail. With
// no lock file at all nobody marks the file.
TEST_F(OpenFileMarkTest, AMarkThatCannotBeReadOrAskedCannotTell)
{
    lw::test::AsOrdinaryUser::OpenToAll(folder_.path());
    {
        OtherProcess other(file_);
        ASSERT_TRUE(other.Marked());
        fs::permissions(lock_, fs::perms::none);
        EXPECT_EQ(AskedAsAnotherUser(file_), OpenElsewhereAnswer::CannotTell);
        fs::permissions(lock_, fs::perms::owner_read | fs::perms::owner_write);

        testing::failingLockError = ENOLCK;
        EXPECT_EQ(OpenElsewhere(file_), OpenElsewhereAnswer::CannotTell);
        OpenFileMark mine;
        EXPECT_FALSE(mine.Take(file_));
        testing::failingLockError = 0;
        ASSERT_TRUE(mine.Take(file_));
        testing::failingLockError = ENOLCK;
        EXPECT_EQ(OpenElsewhere(file_), OpenElsewhereAnswer::CannotTell)
            << "asked through this process's open";
        testing::failingLockError = 0;
    }
    EXPECT_FALSE(fs::exists(lock_));
    EXPECT_EQ(OpenElsewhere(file_), OpenElsewhereAnswer::NotOpen);
    EXPECT_EQ(OpenElsewhere((folder_.path() / "missing" / "Acme 2025.db").string()),
              OpenElsewhereAnswer::NotOpen);

    ASSERT_EQ(::mkfifo(lock_.c_str(), 0666), 0);
    EXPECT_EQ(OpenElsewhere(file_), OpenElsewhereAnswer::CannotTell);
    fs::remove(lock_);
    fs::create_symlink(file_, lock_);
    EXPECT_EQ(OpenElsewhere(file_), OpenElsewhereAnswer::CannotTell);
}

} // namespace
} // namespace lw::system

// The mark of an open file: another process's mark is seen, this process's
// own are not, and the lock file goes with the last mark.
#include "platform/system/open_file_mark.h"
#include "support/held_by_child.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace lw::system {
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
    EXPECT_FALSE(OpenElsewhere(file_));
    {
        OpenFileMark first;
        OpenFileMark second;
        ASSERT_TRUE(first.Take(file_));
        ASSERT_TRUE(second.Take(file_));
        EXPECT_TRUE(fs::exists(lock_));
        EXPECT_FALSE(OpenElsewhere(file_)) << "this process's own opens";
        second.Release();
        EXPECT_TRUE(fs::exists(lock_)) << "the first mark still holds it";

        OtherProcess other(file_);
        ASSERT_TRUE(other.Marked());
        EXPECT_TRUE(OpenElsewhere(file_));
        other.LetGo();
        EXPECT_FALSE(OpenElsewhere(file_));
        EXPECT_TRUE(fs::exists(lock_)) << "kept while this process holds it";
    }
    EXPECT_FALSE(fs::exists(lock_)) << "the last mark removes the lock file";

    // Marked by the other process alone: seen, and its lock file kept when
    // a mark here goes first.
    OtherProcess other(file_);
    ASSERT_TRUE(other.Marked());
    EXPECT_TRUE(OpenElsewhere(file_));
    {
        OpenFileMark mine;
        ASSERT_TRUE(mine.Take(file_));
        EXPECT_TRUE(OpenElsewhere(file_));
    }
    EXPECT_TRUE(fs::exists(lock_));
    EXPECT_TRUE(OpenElsewhere(file_));
    other.LetGo();
    EXPECT_FALSE(OpenElsewhere(file_));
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
    EXPECT_TRUE(OpenElsewhere(file_));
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

} // namespace
} // namespace lw::system

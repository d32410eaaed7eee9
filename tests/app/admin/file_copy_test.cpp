// The copy that takes a database file's place, over real files: the mode it
// is given, the order in which it reaches the disk, its partial file's name
// and the leftovers it clears; and the scratch copy, which is not flushed.
#include "app/admin/database_files.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lw {
namespace {

namespace fs = std::filesystem;
using lw::testing::DiskStep;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteAll(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class FileCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lw::testing::diskSteps = [this](DiskStep step, const std::string& path) {
            steps_.emplace_back(step, path);
        };
    }
    void TearDown() override { lw::testing::diskSteps = {}; }

    lw::test::TempFolder temp_{"lw-file-copy"};
    const fs::path root_ = temp_.path();
    std::vector<std::pair<DiskStep, std::string>> steps_;
};

// A backup the user keeps read-only must not make the live database
// read-only: the copy gets the mode of any new file (0666 less the umask),
// whatever the source's or the replaced file's mode. It is flushed before it
// takes the name, and the folder after.
TEST_F(FileCopyTest, ACopyGetsTheUsersModeAndReachesTheDiskAroundItsRename)
{
    const fs::path source = root_ / "Acme backup.db";
    const fs::path target = root_ / "Acme 2025.db";
    WriteAll(source, "backup bytes");
    fs::permissions(source, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    for (const mode_t mask : {mode_t{022}, mode_t{002}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        WriteAll(target, "live bytes");
        ::chmod(target.c_str(), 0600);
        steps_.clear();
        const mode_t saved = ::umask(mask);
        const bool copied = CopyFileIntoPlace(source.string(), target.string());
        ::umask(saved);

        ASSERT_TRUE(copied);
        EXPECT_EQ(ReadAll(target), "backup bytes");
        EXPECT_EQ(ModeOf(target), 0666 & ~mask);
        EXPECT_EQ(ModeOf(source), 0444u);
        const std::vector<std::pair<DiskStep, std::string>> expected = {
            {DiskStep::FlushFile, (root_ / ".Acme 2025.db.copying").string()},
            {DiskStep::Rename, target.string()},
            {DiskStep::FlushFolder, root_.string()},
        };
        EXPECT_EQ(steps_, expected);
    }
}

// A scratch copy takes its name whole, as any copy does, but waits for no
// disk. Bytes past the first megabyte and a last odd chunk arrive whole
// whichever way the bytes are copied.
TEST_F(FileCopyTest, AScratchCopyIsWholeUnderItsNameAndNeverFlushed)
{
    const fs::path source = root_ / "Acme 2025.db";
    std::string bytes;
    for (int i = 0; bytes.size() < (std::size_t{3} << 20) + 4093; ++i) {
        bytes += std::to_string(i) + ' ';
    }
    WriteAll(source, bytes);
    const fs::path staging = root_ / "config" / "temporaryRestoreDatabase.db";
    fs::create_directories(staging.parent_path());
    WriteAll(staging, "an earlier staged copy");

    ASSERT_TRUE(CopyScratchFile(source.string(), staging.string()));

    EXPECT_EQ(ReadAll(staging), bytes);
    const std::vector<std::pair<DiskStep, std::string>> expected = {{DiskStep::Rename, staging.string()}};
    EXPECT_EQ(steps_, expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(staging.parent_path()), fs::directory_iterator()), 1);
    EXPECT_FALSE(CopyScratchFile((root_ / "missing.db").string(), staging.string()));
    EXPECT_EQ(ReadAll(staging), bytes);
}

// A name at the longest a file system takes still gets a partial copy, whose
// name is cut short between characters; what an interrupted copy left in the
// destination folder goes, and nothing else there.
TEST_F(FileCopyTest, ALongNameIsCopiedAndLeftoversInTheDestinationFolderGo)
{
    const fs::path folder = root_ / "chosen";
    fs::create_directories(folder);
    const fs::path source = root_ / "Acme 2025.db";
    WriteAll(source, "database bytes");
    // 2-byte characters, so that the cut falls where one would be split.
    std::string name = "A";
    while (name.size() + 2 <= 252) {
        name += "\xc3\xa9";
    }
    name += ".db";
    ASSERT_EQ(name.size(), 254u);
    const fs::path leftover = folder / ".Acme 2025 Auto-Backup 03-07-26.db.copying";
    const fs::path other = folder / "Acme 2025.db.copying";
    WriteAll(leftover, "half a copy");
    WriteAll(other, "a file of the user's");

    ASSERT_TRUE(CopyFileIntoPlace(source.string(), (folder / name).string()));

    EXPECT_EQ(ReadAll(folder / name), "database bytes");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(ReadAll(other), "a file of the user's");
    ASSERT_FALSE(steps_.empty());
    const std::string part = fs::path(steps_.front().second).filename().string();
    EXPECT_LE(part.size(), 255u);
    ASSERT_TRUE(part.starts_with(".") && part.ends_with(".copying")) << part;
    const std::string kept = part.substr(1, part.size() - 1 - 8);
    EXPECT_TRUE(name.starts_with(kept));
    EXPECT_NE(static_cast<unsigned char>(name[kept.size()]) & 0xC0, 0x80) << "cut inside a character";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

} // namespace
} // namespace lw

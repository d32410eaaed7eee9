#include "library/interface/larchwell_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class LarchwellDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("lw-dir-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        setenv("HOME", (root_ / "home").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(LarchwellDirTest, BuildsEveryPathFromBaseAndYear)
{
    larchwellDir dir("/data/docs", 2025);
    EXPECT_EQ(dir.GetBaseDir(), "/data/docs/");
    EXPECT_EQ(dir.GetDir(), "/data/docs/Larchwell/1095/2025/");
    EXPECT_EQ(dir.GetConfigDir(), "/data/docs/Larchwell/1095/2025/__Configuration/");
    EXPECT_EQ(dir.GetAutoBackupsDir(), "/data/docs/Larchwell/1095/2025/_Backups/_Auto_Backups/");
    EXPECT_EQ(dir.GetReportsDir(), "/data/docs/Larchwell/1095/2025/_Reports/");
    dir.SetYear(-5);
    EXPECT_EQ(dir.GetDir(), "/data/docs/Larchwell/1095/-5/");
    EXPECT_EQ(dir.GetDir_PriorYear(), "/data/docs/Larchwell/1095/2024/");
    EXPECT_EQ(dir.GetYear(), 2024);
}

TEST_F(LarchwellDirTest, NormalisesTheBase)
{
    const struct {
        const char* base;
        const char* normalised;
    } cases[] = {
        {"/data/docs/", "/data/docs/"},
        {"/data/Larchwell/1095/2025", "/data/"},
        {"/a/Larchwell/b/Larchwell/c", "/a/"},
        {"/a/larchwell/b", "/a/larchwell/b/"},
        {"/", "/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(larchwellDir(c.base).GetBaseDir(), c.normalised) << c.base;
    }
    EXPECT_TRUE(larchwellDir("/").IsAtRoot());
    EXPECT_FALSE(larchwellDir("/data").IsAtRoot());
    EXPECT_EQ(larchwellDir().GetBaseDir(), (root_ / "home/Documents/").string());
    setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
    EXPECT_EQ(larchwellDir().GetBaseDir(), "/srv/docs/");
}

TEST_F(LarchwellDirTest, FirstRunCreatesTheTreeInTwoSteps)
{
    // A new account has no documents folder yet: it is made, with the folders above it.
    const fs::path base = root_ / "home/Documents/Work";
    larchwellDir dir(base.string());
    ASSERT_TRUE(dir.Init());
    EXPECT_TRUE(dir.firstRun);
    EXPECT_TRUE(fs::is_directory(base / "Larchwell"));
    EXPECT_FALSE(fs::exists(base / "Larchwell/1095"));

    ASSERT_TRUE(dir.Init1());
    EXPECT_TRUE(fs::is_directory(dir.GetAutoBackupsDir()));
    EXPECT_TRUE(fs::is_directory(dir.GetReportsDir()));
    EXPECT_TRUE(fs::is_directory(dir.GetConfigDir()));

    larchwellDir again(base.string(), 2026);
    ASSERT_TRUE(again.Init());
    EXPECT_FALSE(again.firstRun);
    EXPECT_TRUE(fs::is_directory(again.GetReportsDir()));
}

TEST_F(LarchwellDirTest, AFolderThatCannotBeCreatedIsReported)
{
    // A plain file where the year folder belongs keeps it from being created.
    const fs::path base = root_ / "blocked";
    fs::create_directories(base / "Larchwell/1095");
    std::ofstream(base / "Larchwell/1095/2025") << "not a folder";
    larchwellDir dir(base.string());
    EXPECT_FALSE(dir.Init());
    EXPECT_FALSE(dir.firstRun);
    EXPECT_EQ(dir.failedFolder, (base / "Larchwell/1095/2025/").string());
    EXPECT_EQ(dir.failureReason, "A file of that name is in the way");
    EXPECT_FALSE(dir.Init1());
    EXPECT_EQ(dir.failedFolder, (base / "Larchwell/1095/2025/").string());

    // A base that cannot be made names the folder on its way that failed.
    std::ofstream(root_ / "plain") << "a file";
    larchwellDir under((root_ / "plain/Documents").string());
    EXPECT_FALSE(under.Init());
    EXPECT_EQ(under.failedFolder, (root_ / "plain").string());
    EXPECT_EQ(under.failureReason, "A file of that name is in the way");
    EXPECT_FALSE(under.Init1());
}

} // namespace

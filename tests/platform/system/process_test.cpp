#include "platform/system/process.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lw::system::RunProcess;

TEST(ProcessTest, ReportsTheExitStatus)
{
    EXPECT_EQ(RunProcess({"true"}).exitCode, 0);
    const auto failed = RunProcess({"false"});
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 1);
}

TEST(ProcessTest, ArgumentsReachTheProgramUninterpreted)
{
    std::string pattern = (fs::temp_directory_path() / "lw-process-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string name = "a b; touch injected $(touch injected2) \"q\" 'r'";

    const auto result = RunProcess({"touch", (dir / name).string()});

    EXPECT_EQ(result.exitCode, 0) << result.reason;
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(ProcessTest, AMissingProgramIsNotStarted)
{
    const auto result = RunProcess({"/nonexistent/lw-no-such-program", "x"});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_NE(result.reason.find("lw-no-such-program"), std::string::npos);
    EXPECT_FALSE(RunProcess({}).started);
}

} // namespace

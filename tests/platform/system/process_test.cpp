#include "platform/system/process.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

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
    const lw::test::TempFolder folder("lw-process");
    const fs::path& dir = folder.path();
    const std::string name = "a b; touch injected $(touch injected2) \"q\" 'r'";

    const auto result = RunProcess({"touch", (dir / name).string()});

    EXPECT_EQ(result.exitCode, 0) << result.reason;
    EXPECT_TRUE(fs::exists(dir / name));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(ProcessTest, AMissingProgramIsNotStarted)
{
    const auto result = RunProcess({"/nonexistent/lw-no-such-program", "x"});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(result.exitCode, -1);
    EXPECT_NE(result.reason.find("lw-no-such-program"), std::string::npos);
    EXPECT_FALSE(RunProcess({}).started);
}

TEST(ProcessTest, StartReturnsBeforeTheProgramEnds)
{
    const lw::test::TempFolder folder("lw-process");
    const fs::path fifo = folder / "gate";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // `cat` blocks on the empty pipe until we open it for writing and close it.
    const auto result = lw::system::StartProcess({"cat", fifo.string()});
    EXPECT_TRUE(result.started) << result.reason;
    EXPECT_EQ(result.exitCode, -1);
    {
        std::ofstream release(fifo);
    }
    EXPECT_FALSE(lw::system::StartProcess({"/nonexistent/lw-no-such-program"}).started);
}

TEST(ProcessTest, AStartWithAWaitGivesTheStatusOrSaysItStillRuns)
{
    using namespace std::chrono_literals;
    const auto ended = lw::system::StartProcessFor({"false"}, 10s);
    EXPECT_TRUE(ended.started);
    EXPECT_FALSE(ended.stillRunning);
    EXPECT_EQ(ended.exitCode, 1);

    const lw::test::TempFolder folder("lw-process");
    const fs::path fifo = folder / "gate";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto running = lw::system::StartProcessFor({"cat", fifo.string()}, 50ms);
    EXPECT_TRUE(running.started);
    EXPECT_TRUE(running.stillRunning);
    EXPECT_EQ(running.exitCode, -1);
    {
        std::ofstream release(fifo);
    }
    EXPECT_FALSE(lw::system::StartProcessFor({"/nonexistent/lw-no-such-program"}, 50ms).started);
}

} // namespace

// The single-instance guard: a second holder is refused while the first
// holds it, also from another process, and the guard is free again after.
#include "platform/system/instance_lock.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lw::system {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_RUNTIME_DIR", folder_.path().c_str(), 1); }
    lw::test::TempFolder folder_{"lw-lock"};
};

// Whether a child process gets the guard.
bool OtherProcessAcquires(const std::string& name)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        InstanceLock lock;
        ::_exit(lock.Acquire(name) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(InstanceLockTest, OneHolderAtATime)
{
    const std::string name = "Larchwell 1095 E-File 2025";
    EXPECT_EQ(InstanceLock::LockFilePath(name), folder_.path().string() + "/Larchwell 1095 E-File 2025.lock");
    {
        InstanceLock first;
        ASSERT_TRUE(first.Acquire(name));
        InstanceLock second;
        EXPECT_FALSE(second.Acquire(name));
        EXPECT_TRUE(second.HeldElsewhere());
        EXPECT_FALSE(OtherProcessAcquires(name));
        EXPECT_TRUE(OtherProcessAcquires("another guard"));
    }
    EXPECT_TRUE(OtherProcessAcquires(name)) << "released with its holder";
}

// A lock file that cannot be made is not taken for a copy that runs.
TEST_F(InstanceLockTest, NoLockFileIsToldApartFromAHolder)
{
    setenv("XDG_RUNTIME_DIR", (folder_.path() / "gone").c_str(), 1);
    InstanceLock lock;
    EXPECT_FALSE(lock.Acquire("Larchwell 1095 E-File 2025"));
    EXPECT_FALSE(lock.HeldElsewhere());
}

} // namespace
} // namespace lw::system

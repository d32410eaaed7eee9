#pragma once
// Root may write any file whatever its mode (the tests run as root in CI): a
// test that needs a file or folder the program cannot write runs that part as
// another user, for whom the mode bits hold. Run as an ordinary user the
// modes hold already and nothing is switched. The folders on the way to the
// test's files must let that user through.

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

namespace lw::test {

class AsOrdinaryUser {
public:
    AsOrdinaryUser() : switched_(::geteuid() == 0 && ::seteuid(kNobody) == 0) {}
    ~AsOrdinaryUser()
    {
        if (switched_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

    // False when running as root and the switch failed.
    bool ready() const { return switched_ || ::geteuid() != 0; }

    // Lets every user read and write everything below `folder`.
    static void OpenToAll(const std::filesystem::path& folder)
    {
        std::filesystem::permissions(folder, std::filesystem::perms::all);
        for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
            std::filesystem::permissions(item.path(), std::filesystem::perms::all);
        }
    }

private:
    static constexpr uid_t kNobody = 65534;
    bool switched_;
};

} // namespace lw::test

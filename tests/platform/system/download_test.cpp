#include "platform/system/download.h"
#include "support/local_http_server.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using lw::system::DownloadToFile;
using lw::system::IsPermittedAddress;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DownloadTest : public ::testing::Test {
protected:
    // Names in the folder other than `keep`: a failed or finished download
    // must leave no partial file behind.
    std::vector<std::string> OtherFiles(const std::string& keep = "") const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            if (entry.path().filename() != keep) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    lw::test::TempFolder dir_{"lw-download"};
    lw::test::LocalHttpServer server_;
};

TEST(DownloadAddressTest, OnlyHttpsOrLoopbackHttpIsPermitted)
{
    struct Case {
        const char* url;
        bool permitted;
    };
    const Case cases[] = {
        {"https://updates.larchwell.example/forms1095/versions/x.db", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.45.6.7/x", true},
        {"http://localhost:9/x", true},
        {"http://[::1]:9/x", true},
        {"http://updates.larchwell.example/x", false},
        {"http://127.0.0.1.attacker.example/x", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.256/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"not an address", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(IsPermittedAddress(c.url, &reason), c.permitted) << c.url;
        EXPECT_EQ(reason.empty(), c.permitted) << c.url << ": " << reason;
    }
}

TEST_F(DownloadTest, WritesTheWholeBodyAndReplacesAnOldFile)
{
    std::string body(1 << 20, '\0');
    for (size_t i = 0; i < body.size(); ++i) {
        body[i] = static_cast<char>(i * 7 % 251);
    }
    server_.Serve("/files/big.bin", body);
    const fs::path target = dir_ / "big.bin";
    std::ofstream(target) << "old content";

    const auto result = DownloadToFile(server_.Url("/files/big.bin"), target.string());

    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(ReadFile(target), body);
    EXPECT_TRUE(OtherFiles("big.bin").empty());
}

TEST_F(DownloadTest, ATargetNameOfTheLongestLengthIsWritten)
{
    server_.Serve("/x", "content");
    const std::string name(255, 'n');
    const auto result = DownloadToFile(server_.Url("/x"), (dir_ / name).string());
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(ReadFile(dir_ / name), "content");
}

TEST_F(DownloadTest, FailuresLeaveNoFileAndSayWhy)
{
    int closedPort = 0;
    {
        lw::test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    struct Case {
        const char* name;
        std::string url;
        std::string target;
        std::string reasonPart;
    };
    const std::string target = (dir_ / "out.db").string();
    const Case cases[] = {
        {"missing on the server", server_.Url("/missing.db"), target, "404"},
        {"plain http to another host", "http://updates.larchwell.example/x.db", target, "HTTPS"},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/x.db", target, ""},
        {"https to a plain server", "https://127.0.0.1:" + std::to_string(server_.Port()) + "/x.db", target,
         ""},
        {"target folder missing", server_.Url("/x.db"), (dir_ / "no-such-folder" / "x.db").string(),
         "no-such"},
    };
    server_.Serve("/x.db", "content");
    for (const Case& c : cases) {
        std::ofstream(target) << "stale";
        const auto result = DownloadToFile(c.url, c.target);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << result.reason;
        EXPECT_FALSE(fs::exists(c.target)) << c.name;
        EXPECT_TRUE(OtherFiles(fs::path(target).filename().string()).empty()) << c.name;
    }
    // Only the 404 reached the server: the refused address and the unwritable target
    // stop before any request, and the TLS greeting is no HTTP request.
    EXPECT_EQ(server_.Requests(), (std::vector<std::string>{"/missing.db"}));
}

} // namespace

#include "platform/system/download.h"
#include "support/local_http_server.h"
#include "support/self_signed_server.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using lw::system::DownloadLimits;
using lw::system::IsPermittedAddress;
using namespace std::chrono_literals;

// Generous bounds for the tests that are not about them.
constexpr DownloadLimits kRoomy{20s, 64u << 20};

lw::system::DownloadResult Fetch(const std::string& url, const std::string& path,
                                 const DownloadLimits& limits = kRoomy)
{
    return lw::system::DownloadToFile(url, path, limits);
}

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
        // curl connects to numeric hosts in their dotted form, which is loopback here.
        {"http://2130706433/x", true},
        {"http://0x7f.0.0.1/x", true},
        {"http://127.1/x", true},
        // Not an address but a name that a resolver could send anywhere.
        {"http://4294967423.0.0.1/x", false},
        {"http://127.0.0.1./x", false},
        {"http://localhost.attacker.example/x", false},
        {"http://[::ffff:127.0.0.1]/x", false},
        {"http://[::2]/x", false},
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

    const auto result = Fetch(server_.Url("/files/big.bin"), target.string());

    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(ReadFile(target), body);
    EXPECT_TRUE(OtherFiles("big.bin").empty());
}

TEST_F(DownloadTest, ATargetNameOfTheLongestLengthIsWritten)
{
    server_.Serve("/x", "content");
    const std::string name(255, 'n');
    const auto result = Fetch(server_.Url("/x"), (dir_ / name).string());
    EXPECT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(ReadFile(dir_ / name), "content");
}

// Each failure says what failed and why, in the terms of its kind: only a
// host that cannot be reached at all is the connection's matter.
TEST_F(DownloadTest, FailuresLeaveNoFileAndSayWhy)
{
    using lw::system::DownloadFailure;
    int closedPort = 0;
    {
        lw::test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    // Sent on to plain http on another address of this machine, which must
    // not be asked: nothing listens there.
    const std::string elsewhere = "http://127.0.0.2:" + std::to_string(closedPort) + "/setup.run";
    server_.Redirect("/moved.db", elsewhere);
    server_.Redirect("/moved-with-login.db",
                     "http://pat:secret@127.0.0.2:" + std::to_string(closedPort) + "/x");
    struct Case {
        const char* name;
        std::string url;
        std::string target;
        DownloadFailure failure;
        std::vector<std::string> reasonParts;
    };
    const std::string target = (dir_ / "out.db").string();
    const Case cases[] = {
        {"missing on the server",
         server_.Url("/missing.db"),
         target,
         DownloadFailure::Answer,
         {"The site 127.0.0.1 answered 404 (Not Found) for " + server_.Url("/missing.db") + "."}},
        {"plain http to another host",
         "http://updates.larchwell.example/x.db",
         target,
         DownloadFailure::Refused,
         {"HTTPS"}},
        {"nobody listening",
         "http://127.0.0.1:" + std::to_string(closedPort) + "/x.db",
         target,
         DownloadFailure::NoConnection,
         {"The site 127.0.0.1 could not be reached (", "onnect"}},
        {"https to a plain server",
         "https://127.0.0.1:" + std::to_string(server_.Port()) + "/x.db",
         target,
         DownloadFailure::SecureConnection,
         {"No secure connection could be made with 127.0.0.1"}},
        {"sent on to plain http",
         server_.Url("/moved.db"),
         target,
         DownloadFailure::Redirect,
         {"The download of " + server_.Url("/moved.db") + " was sent on to " + elsewhere +
          ", which is not an https address, so it was not followed."}},
        {"sent on with a password",
         server_.Url("/moved-with-login.db"),
         target,
         DownloadFailure::Redirect,
         {"was sent on to http://127.0.0.2:"}},
        {"target folder missing",
         server_.Url("/x.db"),
         (dir_ / "no-such-folder" / "x.db").string(),
         DownloadFailure::Local,
         {"no-such"}},
    };
    server_.Serve("/x.db", "content");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(target) << "stale";
        const auto result = Fetch(c.url, c.target);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.failure, c.failure);
        for (const std::string& part : c.reasonParts) {
            EXPECT_NE(result.reason.find(part), std::string::npos) << result.reason;
        }
        EXPECT_EQ(result.reason.find("secret"), std::string::npos) << result.reason;
        EXPECT_FALSE(fs::exists(c.target));
        EXPECT_TRUE(OtherFiles(fs::path(target).filename().string()).empty());
    }
    // Only the 404 and the two redirects reached the server: the refused
    // address and the unwritable target stop before any request, and the
    // TLS greeting is no HTTP request.
    EXPECT_EQ(server_.Requests(),
              (std::vector<std::string>{"/missing.db", "/moved.db", "/moved-with-login.db"}));
}

TEST_F(DownloadTest, ACertificateThisComputerDoesNotTrustIsSaidAsSuch)
{
    const lw::test::TempFolder certificates("lw-certificate");
    lw::test::SelfSignedServer server(certificates.path());
    if (!server.Running()) {
        GTEST_SKIP() << "no HTTPS server of this machine's openssl command: " << server.Why();
    }
    const std::string target = (dir_ / "out.db").string();
    const auto result = Fetch(server.Url("/x.db"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, lw::system::DownloadFailure::Certificate);
    EXPECT_TRUE(
        result.reason.starts_with("The site 127.0.0.1 showed a certificate that this computer does not "
                                  "trust, so nothing was fetched from it ("))
        << result.reason;
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(DownloadTest, EveryDownloadEndsWithinItsTimeAndSize)
{
    // A server that trickles 2 bytes every 50 ms would keep a download going
    // for hours; one that sends 200 MB would fill the disk or the memory.
    constexpr std::uint64_t kHuge = 200u << 20;
    server_.ServeStream("/trickle", 1u << 20, 2, 50ms);
    server_.ServeStream("/huge-announced", kHuge, 1u << 16, 0ms, true);
    server_.ServeStream("/huge-unannounced", kHuge, 1u << 16, 0ms, false);
    server_.ServeStream("/just-fits", 4096, 1024, 0ms, false);
    struct Case {
        const char* path;
        DownloadLimits limits;
        bool ok;
        std::string reasonPart;
    };
    const Case cases[] = {
        {"/trickle", {1500ms, 64u << 20}, false, "did not finish within 2 seconds"},
        {"/huge-announced", {20s, 1u << 20}, false, "larger than 1048576 bytes"},
        {"/huge-unannounced", {20s, 1u << 20}, false, "larger than 1048576 bytes"},
        {"/just-fits", {20s, 4096}, true, ""},
        {"/huge-unannounced", {20s, 4095}, false, "larger than 4095 bytes"},
    };
    const std::string target = (dir_ / "out.bin").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto result = Fetch(server_.Url(c.path), target, c.limits);
        EXPECT_EQ(result.ok, c.ok) << result.reason;
        EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << result.reason;
        EXPECT_EQ(fs::exists(target), c.ok);
        EXPECT_TRUE(OtherFiles("out.bin").empty());
        fs::remove(target);
    }
}

TEST_F(DownloadTest, PartialFilesOfAKilledDownloadAreRemovedAndNothingElse)
{
    for (const char* name : {".download-a1B2c3", ".download-zzzzzz", "download-a1B2c3", ".download-a1B2c34",
                             ".download-", "forms1095Versions_64.db"}) {
        std::ofstream(dir_ / name) << "left";
    }
    fs::create_directory(dir_ / ".download-folder");
    lw::system::RemovePartialDownloads(dir_.path().string());
    auto left = OtherFiles();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".download-", ".download-a1B2c34", ".download-folder",
                                              "download-a1B2c3", "forms1095Versions_64.db"}));
    lw::system::RemovePartialDownloads((dir_ / "missing").string()); // nothing to do, no error
}

} // namespace

namespace {

TEST_F(DownloadTest, AConnectionCheckCountsAnyAnswerAndOnlyAnAnswer)
{
    using namespace std::chrono_literals;
    server_.Serve("/", "home");
    EXPECT_TRUE(lw::system::CheckConnection(server_.Url("/"), 5s));
    EXPECT_TRUE(lw::system::CheckConnection(server_.Url("/missing"), 5s)); // an error page is an answer
    EXPECT_FALSE(lw::system::CheckConnection("http://127.0.0.1:9/", 5s));
    EXPECT_FALSE(lw::system::CheckConnection("http://example.com/", 5s)); // not permitted: never asked
}

} // namespace

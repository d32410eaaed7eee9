#include "library/database/message_hook.h"
#include "library/interface/update_check.h"
#include "library/interface/version_database.h"
#include "platform/system/open_url.h"
#include "platform/system/process.h"
#include "platform/system/settings.h"
#include "support/ed25519_test_key.h"
#include "support/local_http_server.h"
#include "support/self_signed_server.h"
#include "support/temp_folder.h"
#include "support/versions_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kVersionsPath[] = "/forms1095/versions/forms1095Versions_64.db";
constexpr char kCheckFailed[] = "Unable to check for updates.";
constexpr char kNoDownload[] =
    "Unable to download version file from the Internet.\n\nTo resolve this issue, please make sure that you "
    "are connected to the Internet and that Larchwell 1095 is allowed through your firewall.";
constexpr char kInitFailed[] = "Unable to initialize version file. Please try again.";
constexpr char kReadFailed[] = "Unable to read from version file. Please try again.";

using lw::test::ReadFile;
using lw::test::RecentRow;
using lw::test::VersionRow;
using lw::test::VersionsFile;

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "tmp");
        yearFolder_ = root_ / "docs/Larchwell/1095/2025";
        fs::create_directories(yearFolder_);
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (root_ / "docs").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        std::ofstream(root_ / "defaults.ini") << "[Deployment]\nUpdateHost=" << server_.BaseUrl() << "/\n";
        setenv("LARCHWELL_DEFAULTS", (root_ / "defaults.ini").c_str(), 1);
        latestVersionInfo = LatestVersionInfo{};
        // Short enough for a trickling server to fail the check quickly.
        UpdateDownloadLimits limits;
        limits.versions.time = 1s;
        limits.installer = {2s, 16u << 20};
        SetUpdateDownloadLimits(limits);
    }
    void TearDown() override
    {
        SetUpdateDownloadLimits(UpdateDownloadLimits{});
        unsetenv("TMPDIR");
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("LARCHWELL_DEFAULTS");
    }

    void ServeVersions(const VersionsFile& file)
    {
        server_.Serve(kVersionsPath, file.Bytes(root_ / "build.db"));
    }
    fs::path VersionsFilePath() const { return yearFolder_ / "forms1095Versions_64.db"; }

    struct Outcome {
        bool result = false;
        std::string title = "old title";
        std::string message = "old message";
        int patch = 7;
        int edition = 7;
    };
    Outcome Check(bool interactive)
    {
        Outcome out;
        out.result = LatestVersion(interactive, out.title, out.message, out.patch, out.edition, nullptr);
        return out;
    }

    lw::test::TempFolder temp_{"lw-update"};
    const fs::path root_ = temp_.path();
    fs::path yearFolder_;
    lw::test::LocalHttpServer server_;
};

TEST_F(UpdateCheckTest, ComparesTheListedBuildsWithTheRunningOne)
{
    struct Case {
        const char* name;
        std::optional<int> patchVers;
        RecentRow recent;
        int patch;
        int edition;
    };
    const Case cases[] = {
        {"nothing new", 1, {25, 0}, 0, 0},
        {"patch", 2, {25, 0}, 1, 0},
        {"patch number unknown", std::nullopt, {25, 0}, 0, 0},
        {"update of this edition", 1, {25, 1}, 0, 1},
        {"next edition", 1, {26, 0}, 0, 1},
        {"older edition listed", 1, {24, 9}, 0, 0},
        {"patch and new edition", 3, {26, 4}, 1, 1},
    };
    for (const Case& c : cases) {
        VersionsFile file;
        // Rows of another year or edition must not count.
        file.rows = {VersionRow{2024, 1, 9}, VersionRow{2025, 0, 9}, VersionRow{2025, 1, c.patchVers}};
        file.recent = c.recent;
        ServeVersions(file);
        for (const bool interactive : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (interactive ? ", interactive" : ", quiet"));
            const Outcome out = Check(interactive);
            EXPECT_FALSE(out.result);
            EXPECT_EQ(out.patch, c.patch);
            EXPECT_EQ(out.edition, c.edition);
            const bool upToDate = interactive && c.patch == 0 && c.edition == 0;
            EXPECT_EQ(out.title, upToDate ? "Latest version is installed." : "");
            EXPECT_EQ(out.message,
                      upToDate ? "You are running the most recent version of Larchwell 1095." : "");
            EXPECT_FALSE(fs::exists(VersionsFilePath()));
            EXPECT_EQ(latestVersionInfo.year, 2025);
            EXPECT_EQ(latestVersionInfo.patchVers, c.patchVers.value_or(-1));
            EXPECT_EQ(latestVersionInfo.recentMajorVers, c.recent.majorVers);
            EXPECT_EQ(latestVersionInfo.winPatchURL,
                      "https://updates.larchwell.example/patches/setup-25.0.2.run");
            EXPECT_EQ(latestVersionInfo.winPatchWebPageURL, "https://www.larchwell.example/patch");
            EXPECT_EQ(latestVersionInfo.winUpdateWebPageURL, "https://www.larchwell.example/new");
        }
    }
    EXPECT_EQ(server_.Requests().front(), kVersionsPath);
}

TEST_F(UpdateCheckTest, AFailedCheckIsReportedAndNeverPassesForUpToDate)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool result;
        std::string message;
        bool fileLeft;
    };
    const std::string stale =
        "To resolve this issue, please delete, or have a system administrator provide you "
        "with Read & Write access for the following file:\n\n\t" +
        VersionsFilePath().string();
    // The site answered: it is named with what it did, and no connection is blamed.
    const std::string site = "Unable to download version file from the update site 127.0.0.1.\n\n";
    const std::string tell = "\n\nPlease tell whoever installed Larchwell 1095.";
    const std::string url = server_.Url(kVersionsPath);
    const Case cases[] = {
        {"server has no versions file", [&] { server_.Remove(kVersionsPath); }, true,
         site + "The site 127.0.0.1 answered 404 (Not Found) for " + url + "." + tell, false},
        {"server trickles", [&] { server_.ServeStream(kVersionsPath, 4096, 2, 100ms); }, true,
         site + "The download of " + url + " did not finish within 1 second." + tell, false},
        {"answer of 200 MB", [&] { server_.ServeStream(kVersionsPath, 200u << 20, 1u << 16, 0ms, false); },
         true, site + "The answer for " + url + " is larger than 1048576 bytes." + tell, false},
        {"not a database", [&] { server_.Serve(kVersionsPath, std::string(4096, 'x')); }, false, kInitFailed,
         false},
        {"newer versions schema",
         [&] {
             VersionsFile file;
             file.schemaVersion = 2;
             ServeVersions(file);
         },
         false, kInitFailed, false},
        {"table missing",
         [&] {
             VersionsFile file;
             file.withRecentTable = false;
             ServeVersions(file);
         },
         false, kInitFailed, false},
        {"list is an endless view",
         [&] {
             VersionsFile file;
             file.versionListAsView = true;
             ServeVersions(file);
         },
         false, kInitFailed, false},
        {"version is an endless view",
         [&] {
             VersionsFile file;
             file.versionAsView = true;
             ServeVersions(file);
         },
         false, kInitFailed, false},
        {"empty download", [&] { server_.Serve(kVersionsPath, ""); }, false, kReadFailed, false},
        {"no row for this year and edition",
         [&] {
             VersionsFile file;
             file.rows = {VersionRow{2024, 1, 2}, VersionRow{2025, 0, 2}};
             ServeVersions(file);
         },
         false, kReadFailed, false},
        {"no most-recent row",
         [&] {
             VersionsFile file;
             file.recent.reset();
             ServeVersions(file);
         },
         false, kReadFailed, false},
        {"stale versions file cannot be deleted",
         [&] {
             ServeVersions(VersionsFile{});
             fs::create_directories(VersionsFilePath() / "locked");
         },
         false, stale, true},
    };
    for (const Case& c : cases) {
        for (const bool interactive : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (interactive ? ", interactive" : ", quiet"));
            fs::remove_all(VersionsFilePath());
            c.arrange();
            const Outcome out = Check(interactive);
            EXPECT_EQ(out.result, c.result);
            EXPECT_EQ(out.title, interactive ? kCheckFailed : "");
            EXPECT_EQ(out.message, interactive ? c.message : "");
            EXPECT_EQ(out.patch, 7);
            EXPECT_EQ(out.edition, 7);
            EXPECT_EQ(fs::exists(VersionsFilePath()), c.fileLeft);
            if (!c.fileLeft) {
                EXPECT_TRUE(fs::is_empty(yearFolder_)); // no partial file either
            }
        }
    }
}

// Only a site that cannot be reached at all is the connection's matter,
// with the Part's own words; a site that answered is named with what it did.
TEST_F(UpdateCheckTest, AFailingSiteIsNamedWithWhatItDid)
{
    int closedPort = 0;
    {
        lw::test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    const std::string elsewhere = "http://127.0.0.2:" + std::to_string(closedPort) + "/v.db";
    const struct {
        const char* name;
        std::string updateHost;
        std::string start;
        std::string then;
    } cases[] = {
        {"server not running", "http://127.0.0.1:" + std::to_string(closedPort), std::string(kNoDownload),
         "\n\nThe site 127.0.0.1 could not be reached ("},
        {"sent on to plain http elsewhere", server_.BaseUrl(),
         "Unable to download version file from the update site 127.0.0.1.",
         "\n\nThe download of " + server_.Url(kVersionsPath) + " was sent on to " + elsewhere +
             ", which is not an https address, so it was not followed."},
    };
    server_.Redirect(kVersionsPath, elsewhere);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", c.updateHost));
        const Outcome out = Check(true);
        EXPECT_TRUE(out.result);
        EXPECT_EQ(out.title, kCheckFailed);
        EXPECT_TRUE(out.message.starts_with(c.start + c.then)) << out.message;
        EXPECT_EQ(out.message.find("Internet") != std::string::npos, c.start == kNoDownload) << out.message;
        EXPECT_EQ(out.patch, 7);
        EXPECT_TRUE(fs::is_empty(yearFolder_));
    }
}

TEST_F(UpdateCheckTest, ASiteWhoseCertificateThisComputerDoesNotTrustIsNamedAsSuch)
{
    lw::test::SelfSignedServer tls(root_);
    if (!tls.Running()) {
        GTEST_SKIP() << "no HTTPS server of this machine's openssl command: " << tls.Why();
    }
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", tls.Url("")));
    const Outcome out = Check(true);
    EXPECT_TRUE(out.result);
    EXPECT_TRUE(out.message.starts_with("Unable to download version file from the update site 127.0.0.1.\n\n"
                                        "The site 127.0.0.1 showed a certificate that this computer does not "
                                        "trust"))
        << out.message;
    EXPECT_EQ(out.message.find("Internet"), std::string::npos);

    // The patch from that site, likewise.
    std::vector<std::string> boxes;
    lw::SetMessageHook([&](const std::string&, const std::string& text, lw::MessageKind) {
        boxes.push_back(text);
        return lw::kMessageOk;
    });
    latestVersionInfo.winPatchURL = tls.Url("/setup-25.0.2.run");
    std::string title;
    std::string message;
    std::string commandLine;
    EXPECT_FALSE(DoAutoPatch(title, message, commandLine));
    lw::SetMessageHook({});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(
        boxes[0].starts_with("Unable to download patch from 127.0.0.1.\n\nThe site 127.0.0.1 showed a "
                             "certificate that this computer does not trust"))
        << boxes[0];
}

TEST_F(UpdateCheckTest, AMissingYearFolderIsReportedAsSuch)
{
    ServeVersions(VersionsFile{});
    fs::remove_all(yearFolder_);
    const Outcome out = Check(true);
    EXPECT_TRUE(out.result); // no check took place
    EXPECT_EQ(out.title, kCheckFailed);
    EXPECT_EQ(out.message,
              "Unable to save the version file, because the following folder does not exist:\n\n\t" +
                  (yearFolder_ / "").string());
    EXPECT_EQ(out.patch, 7);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_FALSE(fs::exists(yearFolder_));
}

TEST_F(UpdateCheckTest, APartialFileOfAKilledCheckGoesAtTheNextCheck)
{
    std::ofstream(yearFolder_ / ".download-Ab12Cd") << "half a versions file";
    ServeVersions(VersionsFile{});
    const Outcome out = Check(false);
    EXPECT_EQ(out.patch, 0);
    EXPECT_TRUE(fs::is_empty(yearFolder_));
}

// The patch download, against installers and signatures served locally.
class PatchDownloadTest : public UpdateCheckTest {
protected:
    static constexpr char kInstallerPath[] = "/patches/setup-25.0.2.run";

    void SetUp() override
    {
        UpdateCheckTest::SetUp();
        marker_ = root_ / "installed";
        installer_ = "#!/bin/sh\necho ran > '" + marker_.string() + "'\n";
        latestVersionInfo.winPatchURL = server_.Url(kInstallerPath);
        page_ = server_.Url("/patch");
        latestVersionInfo.winPatchWebPageURL = page_;
        lw::SetMessageHook([this](const std::string& caption, const std::string& text, lw::MessageKind kind) {
            boxes_.push_back({caption, text, kind});
            return kind == lw::MessageKind::Question ? answer_ : lw::kMessageOk;
        });
        // xdg-open stand-in that records the address it was asked to open.
        fs::create_directories(root_ / "bin");
        std::ofstream(root_ / "bin/xdg-open")
            << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (root_ / "opened").string() << "'\n";
        fs::permissions(root_ / "bin/xdg-open", fs::perms::owner_all);
        oldPath_ = std::getenv("PATH");
        setenv("PATH", ((root_ / "bin").string() + ":" + oldPath_).c_str(), 1);
    }
    void TearDown() override
    {
        lw::SetMessageHook({});
        setenv("PATH", oldPath_.c_str(), 1);
        UpdateCheckTest::TearDown();
    }

    // The installer with a signature that states its version.
    void ServeSigned(const std::string& path, const std::string& content, const lw::test::Ed25519TestKey& key,
                     const std::string& version = "25.0.2")
    {
        server_.Serve(path, content);
        server_.Serve(path + ".sig", key.Sign(content, version));
    }
    void TrustKey(const std::string& key) { lw::settings::SetValue("Deployment", "PatchSigningKey", key); }

    struct Outcome {
        bool result = false;
        std::string title = "old title";
        std::string message = "old message";
        std::string commandLine = "old command";
    };
    Outcome Patch()
    {
        Outcome out;
        out.result = DoAutoPatch(out.title, out.message, out.commandLine);
        return out;
    }
    // What the private temporary folder holds after a failed download: nothing.
    std::vector<std::string> TemporaryEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root_ / "tmp")) {
            names.push_back(entry.path().string());
        }
        return names;
    }

    struct Box {
        std::string caption;
        std::string text;
        lw::MessageKind kind;
    };
    std::vector<Box> boxes_;
    int answer_ = lw::kMessageNo;
    std::string installer_;
    fs::path marker_;
    std::string oldPath_;
    std::string page_; // the patch page the versions file names
    lw::test::Ed25519TestKey release_;
};

TEST_F(PatchDownloadTest, AVerifiedInstallerIsHandedOverToRunWithoutAShell)
{
    ServeSigned(kInstallerPath, installer_, release_);
    TrustKey(release_.PublicBase64());

    const Outcome out = Patch();

    ASSERT_TRUE(out.result);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(out.title, "Larchwell 1095 needs to close.");
    EXPECT_EQ(out.message, "Larchwell 1095 needs to close to finish installing the patch.");
    const fs::path installer = out.commandLine;
    EXPECT_EQ(installer.filename(), "setup-25.0.2.run");
    EXPECT_EQ(installer.parent_path().parent_path(), root_ / "tmp");
    EXPECT_TRUE(installer.parent_path().filename().string().starts_with("larchwell-patch-"));
    EXPECT_EQ(fs::status(installer.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(installer).permissions(), fs::perms::owner_all);
    EXPECT_EQ(ReadFile(installer), installer_);
    EXPECT_FALSE(fs::exists(installer.string() + ".sig"));
    EXPECT_EQ(server_.Requests(),
              (std::vector<std::string>{kInstallerPath, std::string(kInstallerPath) + ".sig"}));

    const auto run = lw::system::RunProcess({out.commandLine});
    EXPECT_EQ(run.exitCode, 0) << run.reason;
    EXPECT_TRUE(fs::exists(marker_));
}

TEST_F(PatchDownloadTest, AnUnverifiedInstallerIsRemovedAndThePatchPageOffered)
{
    const lw::test::Ed25519TestKey stranger;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string reason;
        bool signatureFetched;
    };
    const Case cases[] = {
        {"no key set up", [&] { ServeSigned(kInstallerPath, installer_, release_); },
         "No key for checking patch installers is set up for Larchwell 1095.", false},
        {"key is not a key",
         [&] {
             ServeSigned(kInstallerPath, installer_, release_);
             TrustKey("not-a-key");
         },
         "The key for checking patch installers is not valid.", true},
        {"signed by someone else",
         [&] {
             ServeSigned(kInstallerPath, installer_, stranger);
             TrustKey(release_.PublicBase64());
         },
         "The patch installer does not match its signature.", true},
        {"installer altered after signing",
         [&] {
             server_.Serve(kInstallerPath, installer_ + "rm -rf ~\n");
             server_.Serve(std::string(kInstallerPath) + ".sig", release_.Sign(installer_, "25.0.2"));
             TrustKey(release_.PublicBase64());
         },
         "The patch installer does not match its signature.", true},
        {"signature answer of 200 MB",
         [&] {
             server_.Serve(kInstallerPath, installer_);
             server_.ServeStream(std::string(kInstallerPath) + ".sig", 200u << 20, 1u << 16, 0ms, false);
             TrustKey(release_.PublicBase64());
         },
         "The signature of the patch installer could not be downloaded. The answer for " +
             server_.Url(kInstallerPath) + ".sig is larger than 1024 bytes.",
         true},
        {"no signature on the server",
         [&] {
             server_.Serve(kInstallerPath, installer_);
             server_.Remove(std::string(kInstallerPath) + ".sig");
             TrustKey(release_.PublicBase64());
         },
         "The signature of the patch installer could not be downloaded. The site 127.0.0.1 answered 404 (Not "
         "Found) for " +
             server_.Url(kInstallerPath) + ".sig.",
         true},
    };
    for (const Case& c : cases) {
        for (const int answer : {lw::kMessageNo, lw::kMessageYes}) {
            SCOPED_TRACE(std::string(c.name) + (answer == lw::kMessageYes ? ", page opened" : ", declined"));
            lw::settings::DeleteValue("Deployment", "PatchSigningKey");
            fs::remove(root_ / "opened");
            boxes_.clear();
            answer_ = answer;
            c.arrange();
            const size_t requestsBefore = server_.Requests().size();

            const Outcome out = Patch();

            EXPECT_FALSE(out.result);
            EXPECT_EQ(out.title, "");
            EXPECT_EQ(out.message, "");
            EXPECT_EQ(out.commandLine, "");
            EXPECT_TRUE(TemporaryEntries().empty());
            EXPECT_FALSE(fs::exists(marker_));
            EXPECT_EQ(server_.Requests().size() - requestsBefore, c.signatureFetched ? 2u : 1u);
            ASSERT_EQ(boxes_.size(), 1u);
            EXPECT_EQ(boxes_[0].caption, "Unable to verify patch installer.");
            EXPECT_EQ(boxes_[0].kind, lw::MessageKind::Question);
            EXPECT_NE(boxes_[0].text.find(c.reason), std::string::npos) << boxes_[0].text;
            EXPECT_NE(boxes_[0].text.find(page_), std::string::npos);
            if (answer == lw::kMessageYes) {
                // The page opens in the background; give the launcher a moment.
                for (int i = 0; i < 100 && ReadFile(root_ / "opened").empty(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                EXPECT_EQ(ReadFile(root_ / "opened"), page_);
            } else {
                EXPECT_FALSE(fs::exists(root_ / "opened"));
            }
        }
    }
}

// A properly signed installer of an older build, served by a host that lists
// it as a patch, must not replace the running 25.0.1.
TEST_F(PatchDownloadTest, OnlyAnInstallerSignedAsNewerThanTheRunningBuildRuns)
{
    const std::string older = "The patch installer setup-25.0.2.run is version ";
    const std::string notNewer = ", which is not newer than this Larchwell 1095 (version 25.0.1).";
    const std::string noVersion = "The signature of the patch installer setup-25.0.2.run states no version.";
    struct Case {
        std::string version;
        std::string reason; // empty: the installer is handed over
    };
    const Case cases[] = {
        {"25.0.0", older + "25.0.0" + notNewer},
        {"25.0.1", older + "25.0.1" + notNewer},
        {"24.9.9", older + "24.9.9" + notNewer},
        {"", noVersion},
        {"25.0", noVersion},
        {"25.0.2-beta", noVersion},
        {"25.-1.9", noVersion},
        {"25.0.2", ""},
        {"25.1.0", ""},
        {"26.0.0", ""},
    };
    TrustKey(release_.PublicBase64());
    for (const Case& c : cases) {
        SCOPED_TRACE("signed as " + c.version);
        boxes_.clear();
        ServeSigned(kInstallerPath, installer_, release_, c.version);

        const Outcome out = Patch();

        EXPECT_EQ(out.result, c.reason.empty());
        if (c.reason.empty()) {
            EXPECT_TRUE(boxes_.empty());
            EXPECT_EQ(ReadFile(out.commandLine), installer_);
            fs::remove_all(fs::path(out.commandLine).parent_path());
            continue;
        }
        EXPECT_EQ(out.commandLine, "");
        EXPECT_TRUE(TemporaryEntries().empty());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].caption, "Unable to verify patch installer.");
        EXPECT_NE(boxes_[0].text.find(c.reason), std::string::npos) << boxes_[0].text;
    }
    EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(PatchDownloadTest, APatchPageNoProgramCanOpenIsSaidWithItsAddress)
{
    std::ofstream(root_ / "bin/xdg-open") << "#!/bin/sh\nexit 3\n"; // finds no browser
    ServeSigned(kInstallerPath, installer_, release_);              // and no key to check it
    answer_ = lw::kMessageYes;
    EXPECT_FALSE(Patch().result);
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[1].kind, lw::MessageKind::Error);
    EXPECT_EQ(boxes_[1].caption, lw::system::kNoOpenerCaption);
    EXPECT_EQ(boxes_[1].text, lw::system::NoOpenerText(page_));
}

// The patch's own failures: the Part's words where the machine reached
// nothing, else the site named with what it did; an address the versions
// file gives passes the rule of every address before anything is asked.
TEST_F(PatchDownloadTest, DownloadAndSaveFailuresAreReportedInTheLibrarysOwnBoxes)
{
    const std::string saveText =
        "Unable to overwrite file.\n\nTo resolve this issue, please have a system "
        "administrator provide you with Read & Write access for the following file:\n\n";
    const std::string downloadText =
        "Unable to download patch from the Internet. Please make sure that you are connected to the Internet "
        "and that Larchwell 1095 is allowed through your firewall.";
    const std::string fromSite = "Unable to download patch from 127.0.0.1.\n\n";
    const std::string tell = "\n\nPlease tell whoever installed Larchwell 1095.";
    const std::string refusedAddress =
        "The update site names the patch at an address Larchwell 1095 does not download from:\n\n\t";
    const std::string url = server_.Url(kInstallerPath);
    int closedPort = 0;
    {
        lw::test::LocalHttpServer gone;
        closedPort = gone.Port();
    }
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort);
    const std::string elsewhere = "http://127.0.0.2:" + std::to_string(closedPort) + "/setup-25.0.2.run";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string caption;
        std::string text; // the box's text, or its start when `whole` is false
        bool whole;
    };
    const Case cases[] = {
        {"installer missing on the server", [] {}, "Unable to download patch.",
         fromSite + "The site 127.0.0.1 answered 404 (Not Found) for " + url + "." + tell, true},
        {"installer larger than an installer",
         [&] { server_.ServeStream(kInstallerPath, 200u << 20, 1u << 16, 0ms, false); },
         "Unable to download patch.",
         fromSite + "The answer for " + url + " is larger than 16777216 bytes." + tell, true},
        {"installer trickles", [&] { server_.ServeStream(kInstallerPath, 1u << 20, 2, 100ms); },
         "Unable to download patch.",
         fromSite + "The download of " + url + " did not finish within 2 seconds." + tell, true},
        {"installer sent on to plain http elsewhere", [&] { server_.Redirect(kInstallerPath, elsewhere); },
         "Unable to download patch.",
         fromSite + "The download of " + url + " was sent on to " + elsewhere +
             ", which is not an https address, so it was not followed." + tell,
         true},
        {"server not running", [&] { latestVersionInfo.winPatchURL = closed + "/setup.run"; },
         "Unable to download patch.", downloadText + "\n\nThe site 127.0.0.1 could not be reached (", false},
        {"no earlier check named a patch", [] { latestVersionInfo.winPatchURL.clear(); },
         "Unable to save patch installer.", saveText + (root_ / "tmp" / "").string(), true},
        {"address ends in a parent folder",
         [&] { latestVersionInfo.winPatchURL = server_.Url("/patches/.."); },
         "Unable to save patch installer.", saveText + (root_ / "tmp" / "").string(), true},
        // Refused before anything is asked: nothing of these is ever contacted.
        {"plain http to another machine", [] { latestVersionInfo.winPatchURL = "http://10.1.2.3/setup.run"; },
         "Unable to download patch.",
         refusedAddress + "http://10.1.2.3/setup.run\n\nA patch's address begins with https://.", true},
        {"a placeholder host",
         [] { latestVersionInfo.winPatchURL = "https://updates.larchwell.example/setup.run"; },
         "Unable to download patch.",
         refusedAddress + "https://updates.larchwell.example/setup.run\n\nIts host lies under a domain "
                          "reserved for examples, "
                          "which leads nowhere.",
         true},
        {"a user name and password",
         [&] {
             latestVersionInfo.winPatchURL =
                 "http://pat:secret@127.0.0.1:" + std::to_string(closedPort) + "/x";
         },
         "Unable to download patch.",
         refusedAddress +
             "127.0.0.1\n\nAn address may not carry a user name or password, so only its host is "
             "shown here.",
         true},
        {"temporary folder missing", [&] { setenv("TMPDIR", (root_ / "missing").c_str(), 1); },
         "Unable to save patch installer.", "", false},
    };
    TrustKey(release_.PublicBase64());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.clear();
        server_.Remove(kInstallerPath);
        latestVersionInfo.winPatchURL = url;
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        const size_t requestsBefore = server_.Requests().size();
        c.arrange();

        const Outcome out = Patch();

        EXPECT_FALSE(out.result);
        EXPECT_EQ(out.title + out.message + out.commandLine, "");
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].caption, c.caption);
        EXPECT_EQ(boxes_[0].kind, lw::MessageKind::Error);
        if (c.whole) {
            EXPECT_EQ(boxes_[0].text, c.text);
        } else {
            EXPECT_TRUE(boxes_[0].text.starts_with(c.text)) << boxes_[0].text;
        }
        EXPECT_EQ(boxes_[0].text.find("secret"), std::string::npos);
        EXPECT_TRUE(TemporaryEntries().empty());
        if (c.text.starts_with(refusedAddress)) {
            EXPECT_EQ(server_.Requests().size(), requestsBefore);
        }
    }
}

// The patch page the versions file names passes the same rule: a page it
// refuses is named as refused, neither offered nor opened.
TEST_F(PatchDownloadTest, APatchPageTheAddressRuleRefusesIsNeitherOfferedNorOpened)
{
    const struct {
        std::string page;
        std::string shown;
        std::string why;
    } cases[] = {
        {"http://10.1.2.3/patch", "http://10.1.2.3/patch", "A patch page's address begins with https://."},
        {"https://pat:secret@127.0.0.1:8443/patch", "127.0.0.1",
         "An address may not carry a user name or password"},
        {"https://www.example.com/patch", "https://www.example.com/patch",
         "Its host lies under a domain reserved for examples"},
        {"javascript:alert(1)", "javascript:alert(1)", "A patch page's address begins with https://."},
    };
    ServeSigned(kInstallerPath, installer_, release_); // and no key to check it
    answer_ = lw::kMessageYes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        boxes_.clear();
        latestVersionInfo.winPatchWebPageURL = c.page;
        EXPECT_FALSE(Patch().result);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].kind, lw::MessageKind::Error); // no question: nothing is offered
        EXPECT_NE(
            boxes_[0].text.find("The update site names a patch page at an address Larchwell 1095 does not "
                                "open:\n\n\t" +
                                c.shown + "\n\n" + c.why),
            std::string::npos)
            << boxes_[0].text;
        EXPECT_EQ(boxes_[0].text.find("secret"), std::string::npos);
        EXPECT_FALSE(fs::exists(root_ / "opened"));
    }
}

TEST_F(PatchDownloadTest, HostileInstallerNamesStayInThePrivateFolder)
{
    struct Case {
        std::string urlPath;
        std::string fileName;
    };
    const Case cases[] = {
        {"/patches/..\\..\\..\\home\\evil.run", "._._._home_evil.run"},
        {"/patches/set\"up'.run", "set_up_.run"},
        {"/patches/...run", ".run"},
    };
    TrustKey(release_.PublicBase64());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.urlPath);
        latestVersionInfo.winPatchURL = server_.Url(c.urlPath);
        ServeSigned(c.urlPath, installer_, release_);

        const Outcome out = Patch();

        ASSERT_TRUE(out.result) << (boxes_.empty() ? "" : boxes_.back().text);
        const fs::path installer = out.commandLine;
        EXPECT_EQ(installer.filename(), c.fileName);
        EXPECT_EQ(installer.parent_path().parent_path(), root_ / "tmp");
        EXPECT_EQ(ReadFile(installer), installer_);
        fs::remove_all(installer.parent_path());
    }
    EXPECT_TRUE(boxes_.empty());
}

} // namespace

// The update prompts against a local update server and the test signing key:
// what is offered at start and from the menu, what runs, what opens.
#include "app/admin/update_prompts.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "app/state/app_globals.h"
#include "library/database/current_login.h"
#include "library/database/message_hook.h"
#include "library/interface/database_holder.h"
#include "library/interface/update_check.h"
#include "platform/system/settings.h"
#include "platform/ui/modal_script.h"
#include "support/ed25519_test_key.h"
#include "support/fake_opener.h"
#include "support/local_http_server.h"
#include "support/temp_folder.h"
#include "support/versions_file.h"

#include <QApplication>
#include <QClipboard>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace lw {
namespace {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr char kVersionsPath[] = "/forms1095/versions/forms1095Versions_64.db";
constexpr char kInstallerPath[] = "/patches/setup-25.0.2.run";
constexpr char kPurchaseHeading[] = "A new version of 1095 is available for purchase.";
constexpr char kCloseHeading[] = "Larchwell 1095 needs to close.";
constexpr char kHost[] = "support.larchwell.test";

using lw::test::ReadFile;

class UpdatePromptsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root_ / "home/Documents/Larchwell/1095/2025");
        fs::create_directories(root_ / "tmp");
        setenv("HOME", (root_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ / "home/.config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        lw::settings::SetValue("Deployment", "UpdateHost", server_.BaseUrl() + "/");
        lw::settings::SetValue("Deployment", "HelpHost", kHost);
        lw::settings::SetValue("Deployment", "PatchSigningKey", release_.PublicBase64());
        marker_ = root_ / "installed";
        installer_ = "#!/bin/sh\nprintf '%s %s' \"$#\" \"$0\" > '" + marker_.string() + "'\n";
        SetProcessEnd([this](int code) { endedWith_ = code; });
        // The library's own boxes: noted, and a question (open the patch page?) declined.
        lw::SetMessageHook([this](const std::string&, const std::string& text, lw::MessageKind kind) {
            libraryMessages_.push_back(text);
            return kind == lw::MessageKind::Question ? lw::kMessageNo : lw::kMessageOk;
        });
        // Logged in as an administrator: the built-in "Default" login of a fresh database.
        ASSERT_EQ(createDatabaseFacade.getinfopath1((root_ / "Acme 2025.db").string()), 1);
        ASSERT_EQ(loginFacade.GetLoginInfo(), 1);
    }

    void TearDown() override
    {
        SetProcessEnd({});
        lw::SetMessageHook({});
        DatabaseHolder1095::companyDatabase.Close();
        lw::ResetCurrentLogin();
        unsetenv("TMPDIR");
    }

    // The versions file listing patch `patch` of this build and edition `major`.`update` as the newest.
    void ServeVersions(int patch, int major = 25, int update = 0)
    {
        lw::test::VersionsFile file;
        file.rows[0].patchVers = patch;
        file.rows[0].patchUrl = server_.Url(kInstallerPath);
        file.recent = lw::test::RecentRow{major, update};
        server_.Serve(kVersionsPath, file.Bytes(root_ / "versions.db"));
    }

    void ServeInstaller(bool signedByRelease)
    {
        server_.Serve(kInstallerPath, installer_);
        server_.Serve(std::string(kInstallerPath) + ".sig", signedByRelease
                                                                ? release_.Sign(installer_, "25.0.2")
                                                                : stranger_.Sign(installer_, "25.0.2"));
    }

    // Answers the next box or prompt, checking its heading (2208 in every one of them).
    static void Answer(ModalScript& script, const QString& heading, int button)
    {
        script.Then([heading, button](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), heading);
            EXPECT_TRUE(run.Click(button)) << heading.toStdString();
        });
    }
    static void AnswerPatchPrompt(ModalScript& script, int button)
    {
        Answer(script, QStringLiteral("A free patch is available!"), button);
    }

    lw::test::TempFolder temp_{"lw-prompts"};
    const fs::path root_ = temp_.path();
    lw::test::LocalHttpServer server_;
    lw::test::Ed25519TestKey release_;
    lw::test::Ed25519TestKey stranger_;
    lw::test::FakeOpener opener_{root_};
    std::string installer_;
    fs::path marker_;
    std::optional<int> endedWith_;
    std::vector<std::string> libraryMessages_;
};

TEST_F(UpdatePromptsTest, AtStartOnlyWhatIsListedIsOffered)
{
    const struct {
        const char* name;
        int patch;
        int major;
        bool patchPrompt;
        bool purchasePrompt;
    } cases[] = {
        {"nothing new", 1, 25, false, false},
        {"a patch", 2, 25, true, false},
        {"a newer edition", 1, 26, false, true},
        {"both, the patch first", 2, 26, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServeVersions(c.patch, c.major);
        ModalScript script;
        if (c.patchPrompt) {
            AnswerPatchPrompt(script, lw::ui::IDCANCEL);
        }
        if (c.purchasePrompt) {
            Answer(script, kPurchaseHeading, kBoxButton2);
        }
        EXPECT_FALSE(CheckForUpdatesAtStart());
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(patchPrompt.result, 0);
    }
    EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(UpdatePromptsTest, AFailedCheckShowsNothingAtStartAndSaysSoFromTheMenu)
{
    ModalScript quiet;
    EXPECT_TRUE(CheckForUpdatesAtStart()); // nothing is served
    EXPECT_TRUE(quiet.Captions().empty());

    ModalScript script;
    QString caption;
    script.Then([&](ModalRun& run) {
        caption = run.Caption();
        EXPECT_EQ(run.Text(kBoxHeading), "Unable to check for updates.");
        run.Click(kBoxButton1);
    });
    EXPECT_TRUE(CheckForUpdatesCommand());
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(caption, "Larchwell Error");
    EXPECT_EQ(script.Captions().size(), 1u); // never "most recent version" after it

    ServeVersions(1);
    ModalScript upToDate;
    upToDate.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kBoxHeading), "Latest version is installed.");
        EXPECT_EQ(run.Text(kBoxDetail), "You are running the most recent version of Larchwell 1095.");
        run.Click(kBoxButton1);
    });
    EXPECT_FALSE(CheckForUpdatesCommand());
    EXPECT_TRUE(upToDate.Problems().empty()) << upToDate.Problems().front();
}

// What each update site setting leads to: a site that is not set asks
// nothing of the network and blames no connection; one that cannot be used
// is named as such; only a site that is set and does not answer is the
// connection's matter.
TEST_F(UpdatePromptsTest, EachUpdateSiteSettingSaysWhatKeptTheCheckFromHappening)
{
    const struct {
        std::string value;
        const char* caption;
        const char* heading;
        const char* detailStart;
    } cases[] = {
        {"", "Larchwell Message", kNoUpdateSiteTitle, "No update site is set for this copy"},
        {" \t ", "Larchwell Message", kNoUpdateSiteTitle, "No update site is set for this copy"},
        {"https://updates.larchwell.example", "Larchwell Message", kNoUpdateSiteTitle,
         "No update site is set for this copy"},
        {"updates.acme-payroll.com", "Larchwell Error", "Unable to check for updates.",
         "The update site set for this copy of Larchwell 1095 is not a web address it can use:\n\n\t"
         "updates.acme-payroll.com\n\nAn update site's address begins with https://."},
        {"https://updates.example.com/larchwell", "Larchwell Message", kNoUpdateSiteTitle,
         "No update site is set for this copy"},
        {"http://127.0.0.1:9", "Larchwell Error", "Unable to check for updates.",
         "Unable to download version file from the Internet."},
        // Never used, and the secret never shown: only the host is named.
        {"https://user:secret@127.0.0.1:8443", "Larchwell Error", "Unable to check for updates.",
         "The update site set for this copy of Larchwell 1095 is not a web address it can use:\n\n\t"
         "127.0.0.1\n\nAn address may not carry a user name or password"},
        {std::string("https://127.0.0.1:8443\0.attacker.org", 36), "Larchwell Error",
         "Unable to check for updates.",
         "The update site set for this copy of Larchwell 1095 is not a web address it can use:\n\n\t"
         "https://127.0.0.1:8443\\0\n\nThe setting holds a null character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", c.value));
        ModalScript quiet;
        // A site that fails skips the Important Information; with none set
        // nothing failed, and the Important Information shows.
        EXPECT_EQ(CheckForUpdatesAtStart(), c.heading != kNoUpdateSiteTitle);
        EXPECT_TRUE(quiet.Captions().empty());

        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), c.caption);
            EXPECT_EQ(run.Text(kBoxHeading), c.heading);
            EXPECT_TRUE(run.Text(kBoxDetail).startsWith(c.detailStart)) << run.Text(kBoxDetail).toStdString();
            EXPECT_FALSE(run.Text(kBoxDetail).contains("secret") ||
                         run.Text(kBoxDetail).contains("attacker"));
            run.Click(kBoxButton1);
        });
        EXPECT_TRUE(CheckForUpdatesCommand());
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Captions().size(), 1u);
    }
    EXPECT_TRUE(server_.Requests().empty());

    // A user's own site where the shipped settings name none: the check is made.
    ServeVersions(1);
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", server_.BaseUrl()));
    ModalScript upToDate;
    Answer(upToDate, QStringLiteral("Latest version is installed."), kBoxButton1);
    EXPECT_FALSE(CheckForUpdatesCommand());
    EXPECT_TRUE(upToDate.Problems().empty()) << upToDate.Problems().front();
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(UpdatePromptsTest, DeclinedAtStartAcceptedFromTheMenuTheVerifiedInstallerRuns)
{
    ServeVersions(2);
    ServeInstaller(true);
    ModalScript atStart;
    AnswerPatchPrompt(atStart, lw::ui::IDCANCEL);
    EXPECT_FALSE(CheckForUpdatesAtStart());
    EXPECT_EQ(server_.Requests(), std::vector<std::string>{kVersionsPath});

    ModalScript fromMenu;
    AnswerPatchPrompt(fromMenu, lw::ui::IDOK);
    fromMenu.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell 1095 E-File 2025");
        EXPECT_EQ(run.Text(kBoxHeading), kCloseHeading);
        run.Click(kBoxButton1);
    });
    EXPECT_TRUE(CheckForUpdatesCommand());
    EXPECT_TRUE(fromMenu.Problems().empty()) << fromMenu.Problems().front();
    ASSERT_TRUE(endedWith_.has_value());
    EXPECT_EQ(*endedWith_, 0);
    // The installer ran with no argument: its path is all it was given.
    const std::string ran = ReadFile(marker_);
    EXPECT_TRUE(ran.starts_with("0 " + (root_ / "tmp").string())) << ran;
    EXPECT_TRUE(ran.ends_with("/setup-25.0.2.run")) << ran;
    EXPECT_TRUE(libraryMessages_.empty());
}

TEST_F(UpdatePromptsTest, DecliningToCloseSkipsThePurchasePromptAndTheWelcome)
{
    ServeVersions(2, 26);
    ServeInstaller(true);
    ModalScript script;
    AnswerPatchPrompt(script, lw::ui::IDOK);
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), kCloseHeading);
        run.PressKey(Qt::Key_Escape); // the box has OK only
    });
    EXPECT_TRUE(CheckForUpdatesAtStart());
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(endedWith_.has_value());
    EXPECT_FALSE(fs::exists(marker_));
}

TEST_F(UpdatePromptsTest, AnUnverifiedInstallerNeverRunsAndTheOfferGoesOn)
{
    ServeVersions(2, 26);
    ServeInstaller(false);
    ModalScript script;
    AnswerPatchPrompt(script, lw::ui::IDOK);
    Answer(script, kPurchaseHeading, kBoxButton1);
    EXPECT_FALSE(CheckForUpdatesAtStart());
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(libraryMessages_.empty()); // the library said why
    EXPECT_FALSE(fs::exists(marker_));
    EXPECT_FALSE(endedWith_.has_value());
    EXPECT_EQ(opener_.Next(), std::string("1\nhttps://") + kHost + "/account/updates\n");
}

TEST_F(UpdatePromptsTest, WithoutASiteNoPromptOffersToGoToOne)
{
    ServeVersions(2, 26);
    // None set, one that carries a password, one reserved for examples.
    for (const char* help : {"", "https://user:secret@127.0.0.1:8443", "www.example.org"}) {
        SCOPED_TRACE(help);
        lw::settings::SetValue("Deployment", "HelpHost", help);
        ModalScript script;
        script.Then([](ModalRun& run) {
            EXPECT_FALSE(run.IsVisible(kPatchPageLink));
            EXPECT_TRUE(run.Text(kPatchText).endsWith("installing the latest\npatch, please try again."))
                << run.Text(kPatchText).toStdString();
            run.Click(lw::ui::IDCANCEL);
        });
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), kPurchaseHeading);
            EXPECT_EQ(run.Text(kBoxDetail), "");
            run.Click(kBoxButton1);
        });
        EXPECT_FALSE(CheckForUpdatesAtStart());
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_FALSE(opener_.Ran());
    }
}

TEST_F(UpdatePromptsTest, OnlyAnAdministratorMayCheckFromTheMenu)
{
    UserInfo clerk;
    clerk.setUserName("Clerk");
    clerk.setPassword("pw");
    ASSERT_EQ(userInfoFacade.AddUserInfo(clerk), 1);
    ASSERT_EQ(loginFacade.executelogin(clerk), 1);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kBoxHeading), "Restricted");
        EXPECT_EQ(run.Text(kBoxDetail), "Please login as an Administrator to check for updates.");
        run.End(kBoxButton1);
    });
    EXPECT_FALSE(CheckForUpdatesCommand());
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(server_.Requests().empty());

    // Where no check can take place, that is said first, to any login.
    for (const auto& [value, heading] :
         {std::pair{"", kNoUpdateSiteTitle}, std::pair{"https://updates.example.com", kNoUpdateSiteTitle},
          std::pair{"updates.acme-payroll.com", "Unable to check for updates."}}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", value));
        ModalScript notSetUp;
        notSetUp.Then([heading = heading](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), heading);
            run.Click(kBoxButton1);
        });
        EXPECT_TRUE(CheckForUpdatesCommand());
        EXPECT_TRUE(notSetUp.Problems().empty()) << notSetUp.Problems().front();
        EXPECT_EQ(notSetUp.Captions().size(), 1u) << "no login question before it";
    }
}

TEST_F(UpdatePromptsTest, ThePromptsTextLinkPrintAndCopy)
{
    const QString site = QStringLiteral("https://") + kHost;
    ModalScript script;
    QString heading;
    QString text;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Prompt");
        heading = run.Text(kPatchHeading);
        text = run.Text(kPatchText);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "patch_prompt")));
        run.Click(kPatchPageLink);
        run.Click(kPatchCopy);
        EXPECT_EQ(QApplication::clipboard()->text(), heading + "\r\n\r\n" + text);
        EXPECT_EQ(messageCaption, "Larchwell Prompt");
        run.Click(kPatchPrint);
        EXPECT_EQ(messageHeading, heading);
        EXPECT_EQ(messageDetail, text);
        EXPECT_EQ(QApplication::clipboard()->text(), "\r\n\r\n\r\n" + heading + "\r\n\r\n" + text);
        run.Click(lw::ui::IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Prompt");
        EXPECT_EQ(run.Text(kCopiedText), kCopiedMessage);
        run.End(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) { run.End(lw::ui::IDCANCEL); }); // the print preview
    EXPECT_EQ(patchPrompt.DoModal(), lw::ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(patchPrompt.result, 0);
    EXPECT_EQ(heading, "A free patch is available!");
    const QString full = CheckForUpdatesDialog::PatchText();
    EXPECT_TRUE(full.startsWith("A free patch is available for Larchwell 1095 for 2025.\r\n\r\nUpgrading"));
    EXPECT_TRUE(
        full.contains("enter an adiminstrator password to\r\nfinish installing.\r\n                After"));
    EXPECT_TRUE(full.endsWith("download it directly from " + site + " (link\r\nbelow)."));
    // The edit shows each "\r\n" as one line break.
    EXPECT_EQ(text, QString(full).replace("\r\n", "\n"));
    EXPECT_EQ(opener_.Next(), "1\n" + (site + "/1095-software/downloads").toStdString() + "\n");
}

} // namespace
} // namespace lw

// Every command and box that names or opens a web address, walked in the real
// main window: as the program ships, which names no service, and with every
// service on a server of this machine. Each box's text and each address
// handed to the browser is collected; none may name a host that no setting
// gave, and where no service is set the boxes say so.
#include "app/admin/backup_database.h"
#include "app/admin/cloud_backup.h"
#include "app/admin/update_prompts.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/welcome_dialog.h"
#include "app/output/efile_small_dialogs.h"
#include "app/state/help_links.h"
#include "app/state/menus.h"
#include "library/database/current_login.h"
#include "library/interface/catalogue_facades.h"
#include "library/interface/update_check.h"
#include "main_window_fixture.h"
#include "support/fake_opener.h"
#include "support/local_http_server.h"
#include "support/versions_file.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace lw {
namespace {

namespace fs = std::filesystem;
namespace cmd = command;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

QStringList Lines(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines) {
        list << QString::fromStdString(line);
    }
    return list;
}

// What a clerk reads in the window: its caption, and the text, the tip and
// the link target of every control in view.
QStringList ShownTexts(QWidget& window)
{
    QStringList texts{window.windowTitle()};
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            texts << button->text();
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            texts << line->text();
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(control)) {
            texts << box->toPlainText();
        }
        texts << control->toolTip();
    }
    texts.removeAll(QString());
    return texts;
}

// The hosts of the web addresses in the text.
std::set<std::string> HostsIn(const QString& text)
{
    static const QRegularExpression address(QStringLiteral(R"([A-Za-z][A-Za-z0-9+.-]*://[^\s"'<>]+)"));
    std::set<std::string> hosts;
    for (const QRegularExpressionMatch& match : address.globalMatch(text)) {
        hosts.insert(QUrl(match.captured()).host().toStdString());
    }
    return hosts;
}

class ServiceAddressesTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The shell's tests point the update site at a closed port; here the
        // shipped settings hold unless a test gives its own.
        ASSERT_TRUE(lw::settings::DeleteValue("Deployment", "UpdateHost"));
        CreateDatabase("Acme");
        AddEmployer(test::kGeneral, "Acme Payroll");
    }

    static void StoreAccount()
    {
        DatabaseInfo account;
        account.emailId = "pat@acme-payroll.com";
        account.customerId = "12345";
        account.cloudCheck = 1;
        CloudBackupFrameClass().InsertCloudBackupInfo(account);
    }

    // A step that notes what the window shows under `name`, runs `check`
    // on it, and answers it with `answer`.
    ModalScript::Step Note(const char* name, std::function<void(ModalRun&)> check,
                           std::function<void(ModalRun&)> answer)
    {
        return [=, this](ModalRun& run) {
            const QStringList texts = ShownTexts(run.Window());
            shown_[name] = texts.join('\n');
            SCOPED_TRACE(name);
            check(run);
            answer(run);
        };
    }
    static std::function<void(ModalRun&)> Press(int id)
    {
        return [id](ModalRun& run) { EXPECT_TRUE(run.Click(id)); };
    }
    // The save dialog of Backup Database: saves under `path`.
    std::function<void(ModalRun&)> SaveAs(const fs::path& path)
    {
        return [path](ModalRun& run) {
            auto* files = qobject_cast<QFileDialog*>(&run.Window());
            ASSERT_NE(files, nullptr);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            files->selectFile(QString::fromStdString(path.string()));
            name->setText(QString::fromStdString(path.string()));
            static_cast<QDialog*>(files)->accept();
        };
    }

    // The commands and boxes that name or open an address, reached in the
    // window as the user reaches them. `before` answers what shows before
    // the window, `after` the windows the walk opens, in order.
    void Walk(const std::vector<ModalScript::Step>& before, const std::vector<ModalScript::Step>& after)
    {
        ModalScript script;
        for (const ModalScript::Step& step : before) {
            script.Then(step);
        }
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), main_window::kWindowCaption);
            menuTip_ = window_.MenuItemTip(cmd::kDownloadCloudBackup);
            downloadEnabled_ = window_.IsMenuItemEnabled(cmd::kDownloadCloudBackup);
            window_.SendCommand(cmd::kBackupDatabase);
            StoreAccount(); // as Backup Database stores them, or a setup that had a portal left them
            window_.UpdateCloudBackupMenu();
            storedMenuTip_ = window_.MenuItemTip(cmd::kDownloadCloudBackup);
            storedDownloadEnabled_ = window_.IsMenuItemEnabled(cmd::kDownloadCloudBackup);
            window_.SendCommand(cmd::kBackupDatabase);
            window_.SendCommand(cmd::kDownloadCloudBackup); // as the menu does when enabled
            currentUserType = 1; // an administrator: Check For Updates asks the site
            window_.SendCommand(cmd::kCheckForUpdates);
            window_.SendCommand(cmd::kAbout);
            for (const bool important : {false, true}) {
                WelcomeDialog welcome;
                welcome.showImportantInformation = important;
                welcome.DoModal();
            }
            for (const HelpLink& link : HelpLinks()) {
                window_.SendCommand(link.command);
            }
            HowtoEFile howTo(&window_);
            howTo.DoModal();
            shown_["patch offer"] = CheckForUpdatesDialog::PatchText();
            run.End(ui::IDCANCEL);
        });
        for (const ModalScript::Step& step : after) {
            script.Then(step);
        }
        window_.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u) << "every scripted window came";
    }

    // The About box (its link followed when it shows one), the Welcome in
    // both modes.
    std::vector<ModalScript::Step> AboutAndWelcome()
    {
        return {
            Note(
                "about", [](ModalRun&) {},
                [](ModalRun& run) {
                    if (run.IsVisible(about::kSiteLink)) {
                        EXPECT_TRUE(run.Click(about::kSiteLink));
                    }
                    EXPECT_TRUE(run.Click(ui::IDCANCEL));
                }),
            Note(
                "welcome", [](ModalRun&) {}, Press(welcome::kContinue)),
            Note(
                "important information", [](ModalRun&) {}, Press(welcome::kContinue)),
        };
    }
    // The E-File dialog's How to E-File links, each followed.
    ModalScript::Step HowToEFile()
    {
        return Note(
            "how to e-file", [](ModalRun&) {},
            [](ModalRun& run) {
                for (const EFileStepLink& link : EFileStepLinks()) {
                    EXPECT_TRUE(run.Click(link.id)) << link.text;
                }
                EXPECT_TRUE(run.Click(ui::IDCANCEL));
            });
    }

    // Every host named in a box or handed to the browser, and whether a
    // placeholder domain shows anywhere.
    std::set<std::string> Hosts(const QStringList& opened) const
    {
        std::set<std::string> hosts;
        for (const auto& [name, text] : shown_) {
            const std::set<std::string> found = HostsIn(text);
            hosts.insert(found.begin(), found.end());
            EXPECT_FALSE(text.contains(QStringLiteral(".example"), Qt::CaseInsensitive)) << name;
        }
        for (const QString& address : opened) {
            if (!address.startsWith(u'/')) { // a document shipped with the program
                hosts.insert(QUrl(address).host().toStdString());
            }
            EXPECT_FALSE(address.contains(QStringLiteral(".example"))) << address.toStdString();
        }
        hosts.erase("www.irs.gov"); // the IRS's own pages, named by the forms' rules
        return hosts;
    }

    std::map<std::string, QString> shown_;
    QString menuTip_;
    QString storedMenuTip_;
    bool downloadEnabled_ = true;
    bool storedDownloadEnabled_ = true;
};

constexpr char kNoCloudService[] = "No cloud backup service is set up for this copy of Larchwell 1095.";

TEST_F(ServiceAddressesTest, AsShippedNoBoxNamesASiteAndEachSaysTheServiceIsNotSetUp)
{
    test::FakeOpener opener(folder_.path());
    const auto backup = [&](const char* name, const fs::path& saved) {
        return std::vector<ModalScript::Step>{
            Note(
                name,
                [](ModalRun& run) {
                    // Greyed and clear, with the line that says why; stored
                    // details are neither shown nor offered.
                    EXPECT_FALSE(run.Target()->IsEnabled(kCloudBackupCheck));
                    EXPECT_EQ(run.Target()->GetCheck(kCloudBackupCheck), 0);
                    EXPECT_EQ(run.Text(kCloudEmail), "");
                    EXPECT_TRUE(run.IsVisible(kCloudServiceNote));
                    EXPECT_EQ(run.Text(kCloudServiceNote), kNoCloudService);
                },
                Press(ui::IDOK)),
            // No "Exciting News.": the save dialog comes next.
            SaveAs(saved),
            Note(
                "backup made",
                [](ModalRun& run) { EXPECT_EQ(run.Text(kBoxHeading), "Successfully created backup."); },
                Press(kBoxButton1)),
        };
    };
    std::vector<ModalScript::Step> after = backup("backup database", folder_ / "first.db");
    for (ModalScript::Step& step : backup("backup database, details stored", folder_ / "second.db")) {
        after.push_back(std::move(step)); // and no portal afterwards
    }
    after.push_back(Note(
        "download cloud backup",
        [](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kCloudBackupCaption);
            EXPECT_EQ(run.Text(kBoxHeading), "Cloud backup is not set up.");
            EXPECT_TRUE(run.Text(kBoxDetail).startsWith(kNoCloudService));
        },
        Press(kBoxButton1)));
    after.push_back(Note(
        "check for updates",
        [](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Larchwell Message");
            EXPECT_EQ(run.Text(kBoxHeading), kNoUpdateSiteTitle);
            const QString detail = run.Text(kBoxDetail);
            EXPECT_TRUE(detail.startsWith("No update site is set for this copy of Larchwell 1095"))
                << detail.toStdString();
            EXPECT_FALSE(detail.contains("Internet") || detail.contains("firewall") ||
                         detail.contains("connect"));
        },
        Press(kBoxButton1)));
    for (ModalScript::Step& step : AboutAndWelcome()) {
        after.push_back(std::move(step));
    }
    after.push_back(Note(
        "license agreement", [](ModalRun&) {}, Press(ui::IDOK)));
    after.push_back(HowToEFile());
    // No update site: no start-up check and no prompt, but the Important
    // Information the clerk is owed, without a patch notice that never comes.
    Walk({Note(
             "important information at start",
             [](ModalRun& run) {
                 EXPECT_EQ(run.Caption(), "Important Information");
                 const QString text = run.Text(welcome::kBody);
                 EXPECT_TRUE(text.contains("register at least 45 days before the due date"));
                 EXPECT_FALSE(text.contains("patch")) << text.toStdString();
             },
             Press(welcome::kContinue))},
         after);

    EXPECT_FALSE(downloadEnabled_);
    EXPECT_FALSE(storedDownloadEnabled_) << "stored details lead nowhere without a portal";
    EXPECT_EQ(menuTip_, kNoCloudService);
    EXPECT_EQ(storedMenuTip_, kNoCloudService);
    EXPECT_TRUE(fs::exists(folder_ / "first.db") && fs::exists(folder_ / "second.db"));
    EXPECT_EQ(CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo()).cloudCheck, 1)
        << "the stored details stay for a setup that names a portal again";

    const QStringList opened = Lines(opener.Log());
    // The documents shipped beside the program and the four IRS pages, no more.
    EXPECT_EQ(opened.size(), static_cast<qsizetype>(HelpLinks().size() - 1 + EFileStepLinks().size()))
        << opened.join(' ').toStdString();
    EXPECT_TRUE(Hosts(opened).empty());
    for (const char* name :
         {"welcome", "important information", "important information at start", "about", "patch offer"}) {
        EXPECT_FALSE(shown_[name].contains("Contact Us") || shown_[name].contains("home page") ||
                     shown_[name].contains("web site"))
            << name << ":\n"
            << shown_[name].toStdString();
    }
}

TEST_F(ServiceAddressesTest, WithEveryServiceOnThisMachineOnlyItsAddressesAreNamed)
{
    fs::create_directories(Documents() / "Larchwell/1095/2025"); // where the check keeps its file
    lw::test::LocalHttpServer server;
    lw::test::VersionsFile versions; // this build, nothing newer
    server.Serve("/forms1095/versions/forms1095Versions_64.db", versions.Bytes(folder_ / "versions.db"));
    server.Serve("/", "home");
    for (const char* name : {"UpdateHost", "HelpHost", "CloudPortalHost", "WebSiteHost"}) {
        ASSERT_TRUE(lw::settings::SetValue("Deployment", name, server.BaseUrl()));
    }
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudBackupInfoPage", server.Url("/cloud-backup")));
    test::FakeOpener opener(folder_.path());
    const fs::path saved = folder_ / "saved.db";
    std::vector<ModalScript::Step> after = {
        Note(
            "backup database",
            [](ModalRun& run) {
                EXPECT_TRUE(run.Target()->IsEnabled(kCloudBackupCheck));
                EXPECT_FALSE(run.IsVisible(kCloudServiceNote));
            },
            Press(ui::IDOK)),
        Note(
            "exciting news", [](ModalRun& run) { EXPECT_EQ(run.Text(kBoxHeading), "Exciting News."); },
            Press(kBoxButton1)),
        SaveAs(folder_ / "local.db"),
        Note(
            "backup made", [](ModalRun&) {}, Press(kBoxButton1)),
        Note(
            "backup database, details stored",
            [](ModalRun& run) { EXPECT_EQ(run.Target()->GetCheck(kCloudBackupCheck), 1); }, Press(ui::IDOK)),
        SaveAs(saved),
        Note(
            "cloud backup made", [](ModalRun&) {}, Press(kBoxButton1)),
        Note(
            "backup saved for the portal",
            [&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), "Backup saved in the below path.");
                EXPECT_TRUE(run.Text(kBoxDetail).contains(QString::fromStdString(saved.string())));
            },
            Press(kBoxButton1)),
        // Download Cloud Backup opens its page with no box.
        Note(
            "check for updates",
            [](ModalRun& run) { EXPECT_EQ(run.Text(kBoxHeading), "Latest version is installed."); },
            Press(kBoxButton1)),
    };
    for (ModalScript::Step& step : AboutAndWelcome()) {
        after.push_back(std::move(step));
    }
    after.push_back(HowToEFile()); // the Help items open the site's pages, with no box
    // The check at start found nothing new: the Important Information shows.
    Walk({Note(
             "important information at start", [](ModalRun&) {}, Press(welcome::kContinue))},
         after);

    EXPECT_TRUE(menuTip_.isEmpty());
    EXPECT_TRUE(storedDownloadEnabled_);
    const QStringList opened = Lines(opener.Log());
    EXPECT_EQ(Hosts(opened), std::set<std::string>{"127.0.0.1"}) << opened.join(' ').toStdString();
    const std::string base = server.BaseUrl();
    const auto opens = [&](const std::string& start) {
        return std::any_of(opened.begin(), opened.end(),
                           [&](const QString& address) { return address.toStdString().starts_with(start); });
    };
    EXPECT_TRUE(opens(base + "/process-backup?uid=pat@acme-payroll.com&&cno="));
    EXPECT_TRUE(opens(base + "/process-download?uid=pat@acme-payroll.com&&cno="));
    EXPECT_TRUE(opens(base + "/1095/2024/1095Manual.pdf"));
    EXPECT_TRUE(opened.contains(QString::fromStdString(base)) ||
                opened.contains(QString::fromStdString(base + "/")))
        << "the About box's link";
    EXPECT_TRUE(shown_["welcome"].contains("'Contact Us' link on the 127.0.0.1"));
    EXPECT_TRUE(shown_["backup database"].contains(QString::fromStdString(base + "/cloud-backup")) ||
                shown_["exciting news"].contains(QString::fromStdString(base + "/cloud-backup")));
}

} // namespace
} // namespace lw

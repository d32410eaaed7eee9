// Backup Database, the cloud-backup details and Download Cloud Backup over
// real files, with the clock pinned, a fake browser launcher that records
// what it was asked to open, the cloud portal and its information page on a
// server of this machine and the web site pointed at a closed port.
#include "app/admin/backup_database.h"
#include "app/admin/cloud_backup.h"
#include "app/common/digest.h"
#include "app/common/error_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_lines.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "app/state/write_lock_wait.h"
#include "library/database/current_login.h"
#include "library/database/long_work.h"
#include "library/database/lw_database.h"
#include "library/interface/catalogue_facades.h"
#include "platform/system/clock.h"
#include "platform/system/open_url.h"
#include "platform/system/settings.h"
#include "support/fake_opener.h"
#include "support/full_disk.h"
#include "support/held_by_child.h"
#include "support/local_http_server.h"
#include "support/second_program.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"
#include "support/unfinished_change.h"
#include "tests/app/admin/database_manager_fixture.h"
#include "tests/app/admin/held_company_file.h"
#include "tests/app/admin/wait_window_watch.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using namespace lw::test;

std::string Digest(const std::string& text)
{
    return Sha512Hex(QString::fromStdString(text)).toStdString();
}

class BackupTest : public DatabaseDialogsTest {
protected:
    void SetUp() override
    {
        DatabaseDialogsTest::SetUp();
        opener_ = std::make_unique<FakeOpener>(root_ / "opener");
        // Port 9 of this machine refuses at once: the connection check fails.
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "WebSiteHost", "http://127.0.0.1:9"));
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudPortalHost", portal_.BaseUrl()));
        ASSERT_TRUE(
            lw::settings::SetValue("Deployment", "CloudBackupInfoPage", portal_.Url("/cloud-backup")));
        std::tm march{};
        march.tm_year = 126;
        march.tm_mon = 2;
        march.tm_mday = 7;
        march.tm_hour = 12;
        lw::SetNowForTests(Clock::from_time_t(std::mktime(&march)));
        acme_ = Make(fs::path(yearFolder_), "Acme");
        GiveEmployer(acme_);
        files_.setrecentdatabase(acme_);
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        backups_ = larchwellDir().GetBackupsDir();
    }

    void TearDown() override
    {
        lw::SetNowForTests(std::nullopt);
        opener_.reset();
        DatabaseDialogsTest::TearDown();
    }

    static void StoreAccount(const std::string& email, const std::string& customer)
    {
        DatabaseInfo account;
        account.emailId = email;
        account.customerId = customer;
        account.cloudCheck = 1;
        CloudBackupFrameClass().InsertCloudBackupInfo(account);
    }

    static DatabaseInfo StoredAccount() { return CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo()); }

    // Runs the command; `steps` answers its dialogs in order.
    void Run(const std::function<void(ModalScript&)>& steps)
    {
        ModalScript script;
        steps(script);
        BackupDatabaseCommand(window_);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static void ExpectBackupBox(ModalScript& script, BackupMessage message, const QString& tail = {},
                                int answer = kBoxButton1)
    {
        const BackupMessageText text = BackupMessageTexts(message);
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), text.caption);
            EXPECT_EQ(run.Text(kBoxHeading), text.heading);
            EXPECT_EQ(Shown(run.Text(kBoxDetail)), Shown(text.detail + tail));
            run.Click(answer);
        });
    }

    // The save dialog: checks the proposed name, then chooses the path.
    static void Save(ModalScript& script, const std::string& path, const QString& proposed = {})
    {
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kBackupSaveTitle);
            auto* files = qobject_cast<QFileDialog*>(&run.Window());
            ASSERT_NE(files, nullptr);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            if (!proposed.isEmpty()) {
                EXPECT_EQ(name->text(), proposed);
            }
            files->selectFile(QString::fromStdString(path));
            name->setText(QString::fromStdString(path));
            static_cast<QDialog*>(files)->accept();
        });
    }

    LocalHttpServer portal_;
    DatabaseInfo acme_;
    std::string backups_;
    FakeWindow window_;
    std::unique_ptr<FakeOpener> opener_;
};

TEST_F(BackupTest, CancelInTheDetailsMakesNoBackupAndRefreshesTheWindow)
{
    Run([](ModalScript& script) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kCloudBackupCaption);
            EXPECT_FALSE(run.Target()->IsEnabled(kCloudEmail));
            run.Click(IDCANCEL);
        });
    });
    EXPECT_EQ(window_.stateShown, 1);
    EXPECT_EQ(window_.closes, 0);
    EXPECT_EQ(files_.isreadycom(), 1);
}

TEST_F(BackupTest, TheDetailsAreCheckedInOrderAndTheFirstOnesAnnounced)
{
    const QString longEmail = "correspondence.department.accounts.abc@example.org";
    struct Attempt {
        QString email;
        QString customer;
        BackupMessage message;
    };
    const Attempt refused[] = {
        {"", "12345", BackupMessage::C1},
        {"not-an-address", "12345", BackupMessage::C2},
        {"dana@juniper.example", "12345", BackupMessage::C2}, // no known ending
        {"a@example.com", "", BackupMessage::C1},
        {"a@example.com", "1234", BackupMessage::C3},
        {"a@example.com", "12 345", BackupMessage::C3},
        {"a@example.com", "12a45", BackupMessage::C3},
    };
    Run([&](ModalScript& script) {
        script.Then([&](ModalRun& run) {
            run.Click(kCloudBackupCheck);
            EXPECT_TRUE(run.Target()->IsEnabled(kCloudEmail));
            for (const Attempt& attempt : refused) {
                // Typing nothing would leave the old text: an edit is emptied as Delete would.
                run.Target()->SetText(kCloudEmail, QString());
                run.Target()->SetText(kCloudCustomer, QString());
                run.Type(kCloudEmail, attempt.email);
                run.Type(kCloudCustomer, attempt.customer);
                run.Click(IDOK);
            }
            run.Type(kCloudEmail, longEmail + "more", true); // the edit takes 50 characters
            run.Type(kCloudCustomer, "123456789012345678901234", true);
            EXPECT_EQ(run.Text(kCloudEmail), longEmail);
            EXPECT_EQ(run.Text(kCloudCustomer), "12345678901234567890");
            EXPECT_TRUE(run.SavePng(PngPath("admin", "cloud_backup")));
            run.Click(IDOK);
        });
        for (const Attempt& attempt : refused) {
            ExpectBackupBox(script, attempt.message);
        }
        ExpectBackupBox(script, BackupMessage::C4);
        script.Dismiss(); // the save dialog
    });
    // Only the details' form was checked, and only they were saved: no box
    // speaks of records or of an account made.
    for (const BackupMessage message : {BackupMessage::C2, BackupMessage::C3, BackupMessage::C4}) {
        const BackupMessageText text = BackupMessageTexts(message);
        EXPECT_FALSE(text.detail.contains("records") || text.heading.contains("created"))
            << text.heading.toStdString();
    }
    const DatabaseInfo stored = StoredAccount();
    EXPECT_EQ(stored.cloudCheck, 1);
    EXPECT_EQ(DescrambleText(stored.emailId), longEmail.toStdString());
    EXPECT_EQ(DescrambleText(stored.customerId), "12345678901234567890");

    // Stored details come back descrambled and need no announcement.
    Run([&](ModalScript& script) {
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Target()->GetCheck(kCloudBackupCheck), 1);
            EXPECT_EQ(run.Text(kCloudEmail), longEmail);
            run.Type(kCloudCustomer, "54321", true);
            run.Click(IDOK);
        });
        script.Dismiss();
    });
    EXPECT_EQ(DescrambleText(StoredAccount().customerId), "54321");
}

TEST_F(BackupTest, ClearingTheBoxDeletesTheDetailsAtOnceAndAClearBoxAnnouncesTheService)
{
    StoreAccount("a@example.com", "12345");
    Run([](ModalScript& script) {
        script.Then([](ModalRun& run) {
            run.Click(kCloudBackupCheck);
            EXPECT_EQ(run.Text(kCloudEmail), "");
            run.Click(IDCANCEL);
        });
    });
    EXPECT_NE(StoredAccount().cloudCheck, 1);
    EXPECT_TRUE(StoredAccount().emailId.empty());

    Run([](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        script.Dismiss(); // the backup goes on to the save dialog
    });
}

// Without a portal the program can use, the box is greyed with the line that
// says so, nothing is advertised, the backup stays on this computer and no
// page opens; details a setup with a portal stored stay as stored.
TEST_F(BackupTest, WithoutAUsablePortalTheBoxIsGreyedAndTheBackupStaysHere)
{
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"", "No cloud backup service is set up for this copy of Larchwell 1095."},
        {"  ", "No cloud backup service is set up for this copy of Larchwell 1095."},
        {"portal.larchwell.example", "No cloud backup service is set up for this copy of Larchwell 1095."},
        {"portal acme-payroll.com",
         "The cloud backup service set for this copy is not an address Larchwell 1095 can use."},
        {"http://portal.acme-payroll.com",
         "The cloud backup service set for this copy is not an address Larchwell 1095 can use."},
    };
    StoreAccount("pat@acme-payroll.com", "12345");
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudPortalHost", c.value));
        const std::string target = (root_ / ("saved " + std::to_string(++made) + ".db")).string();
        Run([&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_FALSE(run.Target()->IsEnabled(kCloudBackupCheck));
                EXPECT_EQ(run.Target()->GetCheck(kCloudBackupCheck), 0);
                EXPECT_FALSE(run.Target()->IsEnabled(kCloudEmail));
                EXPECT_EQ(run.Text(kCloudEmail), "");
                EXPECT_TRUE(run.IsVisible(kCloudServiceNote));
                EXPECT_EQ(run.Text(kCloudServiceNote), c.line);
                if (made == 1) {
                    EXPECT_TRUE(run.SavePng(PngPath("admin", "backup_without_cloud_service")));
                }
                run.Click(IDOK);
            });
            Save(script, target);                       // no "Exciting News." before it
            ExpectBackupBox(script, BackupMessage::B2); // and no B4 after it
        });
        EXPECT_TRUE(fs::exists(target));
        EXPECT_FALSE(opener_->Ran());

        ModalScript download;
        download.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kCloudBackupCaption);
            EXPECT_EQ(run.Text(kBoxHeading), "Cloud backup is not set up.");
            EXPECT_TRUE(run.Text(kBoxDetail).startsWith(c.line));
            run.Click(kBoxButton1);
        });
        DownloadCloudBackupCommand();
        EXPECT_TRUE(download.Problems().empty()) << download.Problems().front();
        EXPECT_EQ(download.Captions().size(), 1u);
        EXPECT_FALSE(opener_->Ran());
    }
    const DatabaseInfo stored = StoredAccount();
    EXPECT_EQ(stored.cloudCheck, 1);
    EXPECT_EQ(DescrambleText(stored.emailId), "pat@acme-payroll.com");
}

// Without an information page the messages name the guide that ships.
TEST_F(BackupTest, WithoutAnInformationPageTheMessagesNameTheHelpMenusGuide)
{
    EXPECT_TRUE(BackupMessageTexts(BackupMessage::C1)
                    .detail.endsWith(QString::fromStdString(
                        "For more information, contact Support or visit " + portal_.Url("/cloud-backup"))));
    for (const char* value : {"", "www.larchwell.example/cloud-backup", "https://www.larchwell.example/cloud",
                              "www.acme-payroll.com/cloud-backup"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudBackupInfoPage", value));
        for (const BackupMessage message :
             {BackupMessage::C1, BackupMessage::C2, BackupMessage::C3, BackupMessage::C5}) {
            EXPECT_TRUE(BackupMessageTexts(message).detail.endsWith(
                "\r\nFor more information, see 1095 Cloud Backup Instructions in the Help menu."));
        }
    }
}

// The backup's own mark of whether a file is a backup, read without changing the file.
int StoredBackupMark(const std::string& path)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "select isBackup from database;", -1, &statement, nullptr), SQLITE_OK);
    const int mark = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mark;
}

// The copy is marked, then flushed with the mark, renamed and its folder
// flushed: the mark itself waits for no disk of its own.
TEST_F(BackupTest, TheOpenFileIsRefusedAlsoThroughALinkAndTheCopyKeepsTheMark)
{
    const std::string link = (root_ / "link.db").string();
    fs::create_symlink(acme_.path, link);
    const std::string target = backups_ + "Acme 2025 Auto-Backup 03-07-26.db";
    std::vector<std::pair<lw::testing::DiskStep, std::string>> steps;
    int markWhenFlushed = -1;
    lw::testing::diskSteps = [&](lw::testing::DiskStep step, const std::string& path) {
        steps.emplace_back(step, path);
        if (step == lw::testing::DiskStep::FlushFile) {
            markWhenFlushed = StoredBackupMark(path);
        }
    };
    Run([&](ModalScript& script) {
        script.Answer(IDOK); // Continue with the box clear
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, acme_.path, "Acme 2025 Backup 03-07-26.db");
        script.Answer(lw::ui::IDYES); // replace?
        ExpectBackupBox(script, BackupMessage::B1, "\r\n\r\n\t" + QString::fromStdString(acme_.path));
        Save(script, link);
        script.Answer(lw::ui::IDYES);
        ExpectBackupBox(script, BackupMessage::B1, "\r\n\r\n\t" + QString::fromStdString(link));
        Save(script, target);
        ExpectBackupBox(script, BackupMessage::B2);
    });
    lw::testing::diskSteps = {};
    using lw::testing::DiskStep;
    const fs::path copy(target);
    // The copy is made under this run's own partial name beside the backup.
    ASSERT_FALSE(steps.empty());
    const fs::path part(steps.front().second);
    EXPECT_EQ(part.parent_path(), copy.parent_path());
    EXPECT_TRUE(part.filename().string().starts_with("." + copy.filename().string() + ".~")) << part;
    EXPECT_TRUE(part.filename().string().ends_with(".copying")) << part;
    const std::vector<std::pair<DiskStep, std::string>> expected = {
        {DiskStep::FlushFile, part.string()},
        {DiskStep::Rename, target},
        {DiskStep::FlushFolder, copy.parent_path().string()},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(markWhenFlushed, 1);
    EXPECT_EQ(Stored(target).backup, 1);
    EXPECT_EQ(files_.isreadycom(), 1);
    EXPECT_EQ(files_.getpathcom(), acme_.path);
    EXPECT_EQ(files_.Isbackup(), 0);
    EXPECT_EQ(window_.closes, 0);
    EXPECT_EQ(files_.LoadFolderPath(1, ""), backups_.substr(0, backups_.size() - 1));
    EXPECT_EQ(opener_->Next(), ""); // cloud backup is off: no page
}

// A backup killed as the mark on its partial copy was being saved leaves
// that partial copy, under its run's name, and its hot journal. The next
// backup to that name, of a database grown since, is whole and holds every
// row.
TEST_F(BackupTest, ABackupAfterOneKilledAtItsMarkIsWhole)
{
    const std::string target = backups_ + "Acme 2025 Auto-Backup 03-07-26.db";
    const std::string part = backups_ + ".Acme 2025 Auto-Backup 03-07-26.db.~4242-0123456789abcdef-1.copying";
    const std::string employees =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
        "insert into recipient_C_1 (PK, Company_FK, name) "
        "select i, 0, hex(randomblob(200)) from n;";
    fs::create_directories(backups_);
    fs::copy_file(acme_.path, part);
    lw::test::LeaveUnfinishedChange(part, "update database set isBackup = 1; " + employees);
    lw::test::ExecOnFile(acme_.path, employees);
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, target);
        ExpectBackupBox(script, BackupMessage::B2);
    });
    EXPECT_EQ(lw::test::WholeRowsOf(target, "recipient_C_1"), 400);
    EXPECT_EQ(Stored(target).backup, 1);
    EXPECT_FALSE(fs::exists(part + "-journal"));
}

TEST_F(BackupTest, AFailedCopyLeavesAnEarlierFileWholeAndReopensTheDatabase)
{
    const std::string target = (root_ / "Earlier.db").string();
    std::ofstream(target) << "earlier backup";
    lw::testing::failingCopies = 1;
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, target);
        script.Answer(lw::ui::IDYES);
        ExpectBackupBox(script, BackupMessage::B3,
                        QString::fromStdString(acme_.path) + "\n\t" + QString::fromStdString(target));
    });
    EXPECT_EQ(ReadBytes(target), "earlier backup");
    EXPECT_EQ(files_.isreadycom(), 1);
    EXPECT_EQ(files_.Isbackup(), 0);
}

bool CopyingInto(const std::string& folder);

// A disk that fills up (ENOSPC from the write) is said as a full disk, with
// the system's reason, not as a matter of access rights: during the copy,
// and with room for the copy but not for marking it as a backup, from a
// company file in either journal mode. An earlier file at the chosen name
// stays whole, no partial copy is left, and the database stays open.
TEST_F(BackupTest, AFullDiskIsSaidAsSuch)
{
    if (!RunsWithFullDiskShim()) {
        return;
    }
    files_.dbclose();
    ExecOnFile(acme_.path, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                           "insert into recipient_C_1 (PK, Company_FK, name) "
                           "select i, 0, hex(randomblob(400)) from n;");
    const std::uintmax_t size = fs::file_size(acme_.path);
    const fs::path folder = root_ / "stick";
    fs::create_directories(folder);
    const std::string target = (folder / "Earlier.db").string();
    for (const CopyOnFullDisk& c : CopyAndMarkOnFullDisk(size)) {
        SCOPED_TRACE(c.name);
        files_.dbclose();
        ExecOnFile(acme_.path,
                   c.writeAheadLog ? "pragma journal_mode = wal;" : "pragma journal_mode = delete;");
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        std::ofstream(target, std::ios::trunc) << "earlier backup";
        {
            const FullDisk full(folder.string(), c.room);
            Run([&](ModalScript& script) {
                script.Answer(IDOK);
                ExpectBackupBox(script, BackupMessage::C5);
                Save(script, target);
                script.Answer(lw::ui::IDYES);
                ExpectBackupBox(script, BackupMessage::B6,
                                QString::fromStdString(acme_.path) + "\n\t" + QString::fromStdString(target) +
                                    "\r\n\r\n" + QString::fromStdString(std::strerror(ENOSPC)));
            });
        }
        EXPECT_EQ(ReadBytes(target), "earlier backup");
        EXPECT_FALSE(CopyingInto(folder.string()));
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.Isbackup(), 0);
    }
    EXPECT_FALSE(BackupMessageTexts(BackupMessage::B6).detail.contains("Read & Write access"));
}

// Whether a partial copy is in the folder: a copy is being made there.
bool CopyingInto(const std::string& folder)
{
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename().string().ends_with(".copying")) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.push_back(item.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Through the main window, shown at 1024x768: the wait window appears under
// the command's caption while the database is copied,
// never beside another modal window, and is gone when the success box shows.
TEST_F(BackupTest, TheWaitWindowShowsWhileTheBackupIsMadeAndIsGoneBeforeItsMessage)
{
    const std::string target = backups_ + "Acme copy.db";
    CLarchwell1095Dlg mainWindow;
    QWidget* shown = nullptr;
    QPixmap picture;
    WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
        if (!picture.isNull() || shown == nullptr || !fs::exists(backups_) || !CopyingInto(backups_)) {
            return;
        }
        // As the clerk sees it: the wait window over the main window.
        picture = shown->grab();
        QPainter painter(&picture);
        painter.drawPixmap(wait.Window()->geometry().topLeft() - shown->geometry().topLeft(),
                           wait.Window()->grab());
    });
    ModalScript script;
    script.Then([&](ModalRun& run) {
        shown = &run.Window();
        watch.beneath << shown;
        shown->resize(1024, 768);
        mainWindow.OnBackupDatabase();
        mainWindow.EndDialog(IDCANCEL);
    });
    script.Answer(IDOK);
    ExpectBackupBox(script, BackupMessage::C5);
    Save(script, target);
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBoxHeading), BackupMessageTexts(BackupMessage::B2).heading);
        EXPECT_FALSE(WaitWindowWatch::Shown());
        run.Click(kBoxButton1);
    });
    mainWindow.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_GE(watch.paints, 1);
    EXPECT_EQ(watch.besideAnother, 0);
    EXPECT_EQ(watch.captions.filter(QString::fromUtf8(kBackupCaption)).size(), watch.captions.size());
    EXPECT_FALSE(WaitWindowWatch::Shown());
    EXPECT_EQ(Stored(target).backup, 1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(picture.save(PngPath("admin", "backup_wait_window")));
}

// Cancel in the wait window at any time before the finished copy takes its
// name: no backup and no partial copy in the folder, a file already at the
// name as it was, the database open as it was, and the clerk told so.
TEST_F(BackupTest, CancelBeforeTheCopyTakesItsNameMakesNoBackupAndLeavesTheDatabaseOpen)
{
    fs::create_directories(backups_);
    const std::string target = backups_ + "Acme copy.db";
    struct Moment {
        const char* what;
        bool earlierFile;
        bool whileCopying;
    };
    const Moment moments[] = {
        {"at the wait window's first paint", false, false},
        {"while the copy is being made, over an earlier file", true, true},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.what);
        if (moment.earlierFile) {
            std::ofstream(target) << "earlier backup";
        }
        const std::vector<std::string> before = NamesIn(backups_);
        const int reopens = window_.reopens;
        int pressed = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (pressed == 0 && (!moment.whileCopying || CopyingInto(backups_))) {
                ++pressed;
                wait.CancelButton()->click();
            }
        });
        Run([&](ModalScript& script) {
            script.Answer(IDOK);
            ExpectBackupBox(script, BackupMessage::C5);
            Save(script, target);
            if (moment.earlierFile) {
                script.Answer(lw::ui::IDYES); // replace?
            }
            ExpectBackupBox(script, BackupMessage::B7, QString::fromStdString(target));
        });
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(NamesIn(backups_), before);
        if (moment.earlierFile) {
            EXPECT_EQ(ReadBytes(target), "earlier backup");
        }
        EXPECT_EQ(window_.reopens, reopens);
        EXPECT_EQ(window_.closes, 0);
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.getpathcom(), acme_.path);
        EXPECT_EQ(files_.Isbackup(), 0);
    }
}

// Another program holding the company file as a reader, as a writer or
// whole (keeping readers out), from before the click or from the moment the
// backup's location is chosen: the copy is made while no program can write
// the file, so a reader and a writer let it be made at once, and a program
// that keeps readers out is waited for in sight. A Cancel there, a wait that
// runs out, or the other program done ends the command with one box that
// says what was made, no wait window after that, and the database open
// throughout.
TEST_F(BackupTest, AnotherProgramHoldingTheFileGivesOneBoxAndLeavesTheDatabaseOpen)
{
    enum class At { BeforeTheClick, AfterChoosing };
    enum class Then { None, Cancel, LetGo, RunOut };
    struct Case {
        const char* what;
        const char* hold;
        At at;
        Then then; // what the clerk or the other program does at the wait
        bool made;
    };
    const Case cases[] = {
        {"a reader", "begin; select count(*) from sqlite_master;", At::BeforeTheClick, Then::None, true},
        {"a writer", "begin immediate;", At::BeforeTheClick, Then::None, true},
        {"exclusive, Cancel at the first read", "begin exclusive;", At::BeforeTheClick, Then::Cancel, false},
        {"exclusive, let go at the first read", "begin exclusive;", At::BeforeTheClick, Then::LetGo, true},
        {"exclusive from the choice, Cancel at the copy", "begin exclusive;", At::AfterChoosing, Then::Cancel,
         false},
        {"exclusive from the choice, let go at the copy", "begin exclusive;", At::AfterChoosing, Then::LetGo,
         true},
        {"exclusive from the choice, the copy's wait runs out", "begin exclusive;", At::AfterChoosing,
         Then::RunOut, false},
    };
    fs::create_directories(backups_);
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = backups_ + "Acme held " + std::to_string(++made) + ".db";
        std::unique_ptr<HeldByChild> other;
        const auto hold = [&] {
            other = HoldInAnotherProcess(acme_.path, c.hold);
            ASSERT_TRUE(other->Held());
        };
        // Each wait window is seen once; the first is answered as the case
        // says, and one that shows after it is a second wait.
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (!FirstSightOfHeldFileWait(wait)) {
                return;
            }
            if (++waits > 1 || c.then == Then::None || c.then == Then::LetGo) {
                other->LetGo(); // no case waits for ever, on this code or another
            }
            if (waits == 1 && c.then == Then::Cancel) {
                wait.CancelButton()->click();
            }
        });
        // The wait runs out at once where the case says it does.
        CppSQLite3DB& company = DatabaseHolder1095::companyDatabase;
        company.setBusyTimeout(c.then == Then::RunOut ? 300 : CppSQLite3DB::kDefaultBusyTimeoutMs);
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        const std::string before = ReadBytes(acme_.path);
        if (c.at == At::BeforeTheClick) {
            hold();
        }
        QString said;
        Run([&](ModalScript& script) {
            script.Answer(IDOK);
            ExpectBackupBox(script, BackupMessage::C5);
            if (c.then != Then::Cancel || c.at == At::AfterChoosing) {
                script.Then([&](ModalRun& run) {
                    if (c.at == At::AfterChoosing) {
                        hold();
                    }
                    auto* files = qobject_cast<QFileDialog*>(&run.Window());
                    ASSERT_NE(files, nullptr);
                    files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                        ->setText(QString::fromStdString(target));
                    static_cast<QDialog*>(files)->accept();
                });
            }
            script.Then([&](ModalRun& run) {
                said = run.Text(kBoxHeading) + QStringLiteral("|") + Shown(run.Text(kBoxDetail));
                EXPECT_FALSE(WaitWindowWatch::Shown());
                if (c.at == At::AfterChoosing && c.then == Then::Cancel) {
                    EXPECT_TRUE(run.SavePng(PngPath("admin", "backup_file_held")));
                }
                run.Click(kBoxButton1);
            });
        });
        if (other) {
            other->LetGo();
        }
        company.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
        const BackupMessageText success = BackupMessageTexts(BackupMessage::B2);
        const BackupMessageText held = BackupMessageTexts(BackupMessage::B8);
        EXPECT_EQ(waits, c.then == Then::None ? 0 : 1);
        if (c.made) {
            EXPECT_EQ(said, success.heading + "|" + Shown(success.detail));
            EXPECT_EQ(Stored(target).backup, 1);
            EXPECT_EQ(lw::test::WholeRowsOf(target, "companies_B"), 1);
        } else {
            EXPECT_TRUE(said.startsWith(held.heading + "|" + QString::fromUtf8(kFileHeldText)))
                << said.toStdString();
            EXPECT_TRUE(said.contains("the database is open as it was")) << said.toStdString();
            EXPECT_EQ(said.contains(QString::fromStdString(target)), c.at == At::AfterChoosing)
                << said.toStdString();
            EXPECT_FALSE(said.contains(success.heading));
            EXPECT_FALSE(fs::exists(target));
            EXPECT_FALSE(CopyingInto(backups_));
        }
        // Open as the clerk had it: never closed or opened again, unchanged.
        EXPECT_EQ(window_.closes, 0);
        EXPECT_EQ(window_.reopens, 0);
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.getpathcom(), acme_.path);
        EXPECT_EQ(files_.Isbackup(), 0);
        EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
    }
}

// Through the main window the database stays open with the login the user
// gave, the open file is never marked as a backup, an interrupted copy's
// leftover in the folder is removed, and no automatic backup is made.
TEST_F(BackupTest, ThroughTheMainWindowTheLoginStaysAndOnlyTheCopyIsMarked)
{
    AddAccounts(acme_.path);
    ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
    UserInfo clerk;
    clerk.setUserName("clerk");
    clerk.setPassword("secret1");
    ASSERT_EQ(loginFacade.executelogin(clerk), 1);
    loggedIn = 1; // as the main window's login leaves it
    fs::create_directories(backups_);
    const std::string leftover = backups_ + ".Acme earlier.db.~4242-0123456789abcdef-2.copying";
    std::ofstream(leftover) << "half a copy";
    const std::string target = backups_ + "Acme copy.db";
    CLarchwell1095Dlg mainWindow;
    ModalScript script;
    script.Answer(IDOK);
    ExpectBackupBox(script, BackupMessage::C5);
    Save(script, target);
    script.Then([&](ModalRun& run) {
        // While the success box shows, the database is open, unmarked.
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.Isbackup(), 0);
        EXPECT_EQ(currentUserName, "clerk");
        run.Click(kBoxButton1);
    });
    mainWindow.OnBackupDatabase();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Stored(target).backup, 1);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(files_.getpathcom(), acme_.path);
    EXPECT_EQ(files_.Isbackup(), 0);
    EXPECT_EQ(currentUserName, "clerk");
    EXPECT_EQ(loggedIn, 1);
    const fs::path automatic = larchwellDir().GetAutoBackupsDir();
    EXPECT_TRUE(!fs::exists(automatic) || fs::is_empty(automatic));
}

// The program's catalogue (in its own place) and a catalogued database are
// refused, named, whatever the replace question was answered; both stay as
// they were.
TEST_F(BackupTest, TheCatalogueAndCataloguedDatabasesAreRefusedAsDestinations)
{
    const std::string catalogue = CLarchwell1095App().GetAppDatabasePath();
    ASSERT_TRUE(DatabaseHolder1095::appDatabase.Init(catalogue));
    ASSERT_EQ(files_.InsertDatabaseInfo(acme_), 1);
    files_.setrecentdatabase(acme_);
    const DatabaseInfo beta = Make(fs::path(yearFolder_), "Beta");
    ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
    for (const std::string& destination : {catalogue, beta.path}) {
        SCOPED_TRACE(destination);
        const std::string before = ReadBytes(destination);
        Run([&](ModalScript& script) {
            script.Answer(IDOK);
            ExpectBackupBox(script, BackupMessage::C5);
            Save(script, destination);
            script.Answer(lw::ui::IDYES); // replace? answered Yes
            ExpectBackupBox(script, BackupMessage::B1, "\r\n\r\n\t" + QString::fromStdString(destination),
                            kBoxButton2);
        });
        EXPECT_EQ(ReadBytes(destination), before);
        EXPECT_EQ(window_.closes, 0);
        EXPECT_EQ(files_.getpathcom(), acme_.path);
    }
    EXPECT_EQ(Catalogued(beta.path).path, beta.path);
}

// The second backup of a day is offered a name of its own, named as a manual
// backup; choosing the first one's file asks, and Enter there answers No.
TEST_F(BackupTest, ASecondBackupOfTheDayProposesAFreeNameAndEnterDoesNotReplace)
{
    const std::string first = backups_ + "Acme 2025 Backup 03-07-26.db";
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, first, "Acme 2025 Backup 03-07-26.db");
        ExpectBackupBox(script, BackupMessage::B2);
    });
    const std::string firstBytes = ReadBytes(first);
    ASSERT_FALSE(firstBytes.empty());
    ASSERT_EQ(files_.getpathcom(), acme_.path);
    CompanyGENInfo later; // a change since the first backup
    later.setName("Acme Later");
    EXPECT_GE(companyGENFacade.AddCompanyInfo(later), 0);
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, first, "Acme 2025 Backup 03-07-26 (2).db");
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Confirm Save As");
            EXPECT_TRUE(run.SavePng(PngPath("admin", "backup_replace_question")));
            run.PressKey(Qt::Key_Return);
        });
        script.Dismiss(); // back in the save dialog: Escape
    });
    EXPECT_TRUE(ReadBytes(first) == firstBytes);
    EXPECT_EQ(window_.closes, 0) << "a backup leaves the database open";
}

// A link that leads nowhere holds the day's name; when every copy number is
// taken, that is said, naming the folder, and the day's name is proposed.
TEST_F(BackupTest, ALinkHoldsItsNameAndNoFreeNameIsSaid)
{
    const std::string day = "Acme 2025 Backup 03-07-26";
    fs::create_symlink(root_ / "gone.db", backups_ + day + ".db");
    const std::string chosen = backups_ + "Acme chosen.db";
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        Save(script, chosen, QString::fromStdString(day + " (2).db"));
        ExpectBackupBox(script, BackupMessage::B2);
    });
    EXPECT_TRUE(fs::is_symlink(backups_ + day + ".db"));
    const std::string folder = files_.LoadFolderPath(1, std::string());
    ASSERT_TRUE(fs::equivalent(folder, backups_));

    for (int number = 2; number <= kLastCopyNumber; ++number) {
        std::ofstream(backups_ + day + " (" + std::to_string(number) + ").db");
    }
    fs::remove(chosen);
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        ExpectBackupBox(script, BackupMessage::C5);
        ExpectBackupBox(script, BackupMessage::B5, QString::fromStdString(folder));
        Save(script, chosen, QString::fromStdString(day + ".db"));
        ExpectBackupBox(script, BackupMessage::B2);
    });
    EXPECT_TRUE(fs::exists(chosen));
    EXPECT_FALSE(fs::exists(backups_ + day + " (1000).db"));
}

TEST_F(BackupTest, CloudBackupOpensThePortalWithTheSuggestedNamesDigest)
{
    StoreAccount("pat&co@example.com", "12345");
    // A name with a separator in it is cleaned before it names a file.
    ASSERT_EQ(files_.Setname("Acme/../Evil"), 1);
    DatabaseInfo named("Acme/../Evil", "", 2025, false, "", "", 0);
    const std::string suggested = named.BackupName(true);
    const std::string proposed = named.BackupName(false);
    EXPECT_EQ(proposed.find('/'), std::string::npos);
    const std::string target = (root_ / "Saved Under Another Name.db").string();
    Run([&](ModalScript& script) {
        script.Answer(IDOK);
        Save(script, target, QString::fromStdString(proposed));
        ExpectBackupBox(script, BackupMessage::B2);
        ExpectBackupBox(script, BackupMessage::B4, QString::fromStdString(target));
    });
    EXPECT_EQ(opener_->Next(), "1\n" + portal_.Url("/process-backup?uid=pat%26co@example.com&&cno=") +
                                   Digest("12345") + "&&prod=" + Digest("1095 E-File") +
                                   "&&file=" + Digest(suggested) + "&&year=2025\n");
}

// Another program's one commit, not waiting for the file: exit 0 when it
// committed, 1 when the file kept it out.
int CommitOnce(const std::vector<std::string>& arguments)
{
    sqlite3* db = nullptr;
    if (arguments.size() != 1 ||
        sqlite3_open_v2(arguments[0].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        return 2;
    }
    const int rc = sqlite3_exec(db, "begin immediate; update database set in_use = in_use; commit;", nullptr,
                                nullptr, nullptr);
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
const bool kCommitOnceRole = RegisterSecondProgramRole("backup-commit-once", CommitOnce);

bool AnotherProgramCommits(const std::string& path)
{
    SecondProgram other("backup-commit-once", {path});
    return other.ExitStatus() == 0;
}

// Another program that commits in a loop until let go, each commit giving
// the names of employees 1 and `kLastTick` the same new value: a copy of one
// committed state holds them equal. Exit 0 when it committed at all.
constexpr int kLastTick = 12000;
int CommitInALoop(const std::vector<std::string>& arguments)
{
    sqlite3* db = nullptr;
    if (arguments.size() != 1 ||
        sqlite3_open_v2(arguments[0].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        return 2;
    }
    sqlite3_busy_timeout(db, 10000);
    TellTestReady(true);
    int commits = 0;
    for (int tick = 1; tick < 1000000; ++tick) {
        pollfd letGo{kLetGoFd, POLLIN, 0};
        if (::poll(&letGo, 1, 0) != 0) {
            break;
        }
        const std::string sql = "begin immediate; update recipient_C_1 set name = 'tick " +
                                std::to_string(tick) + "' where PK in (1, " + std::to_string(kLastTick) +
                                "); commit;";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
            ++commits;
        } else {
            sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
        }
        // A clerk's program between two saves, not one that never lets go.
        ::usleep(2000);
    }
    sqlite3_close(db);
    return commits > 0 ? 0 : 1;
}
const bool kCommitInALoopRole = RegisterSecondProgramRole("backup-commit-in-a-loop", CommitInALoop);

// What a copy holds: "ok" and whether both ticked names are equal, else
// what its integrity check says; and its journal mode.
struct CopyState {
    std::string integrity;
    bool oneState = false;
    std::string mode;
};
CopyState StateOfCopy(const std::string& path)
{
    CopyState state;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const auto text = [db](const std::string& sql) {
            std::string value;
            sqlite3_exec(
                db, sql.c_str(),
                [](void* out, int, char** values, char**) {
                    *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
                    return 0;
                },
                &value, nullptr);
            return value;
        };
        state.integrity = text("pragma integrity_check;");
        state.oneState = text("select count(distinct name) from recipient_C_1 where PK in (1, " +
                              std::to_string(kLastTick) + ");") == "1";
        state.mode = text("pragma journal_mode;");
    }
    sqlite3_close(db);
    return state;
}

// The journal modes a company file may be in: the program's own, and the
// write-ahead log another tool may leave it in.
constexpr const char* kJournalModes[] = {"delete", "wal"};

class BackupLockTest : public BackupTest {
protected:
    // The company file, large enough to be copied in several steps, in the
    // journal mode given, open in the program.
    void OpenLarge(const std::string& mode)
    {
        files_.dbclose();
        ExecOnFile(acme_.path,
                   "pragma journal_mode = " + mode +
                       "; with recursive n(i) as (select 1 union all select i + 1 from n where i < " +
                       std::to_string(kLastTick) +
                       ") insert or replace into recipient_C_1 (PK, Company_FK, name) "
                       "select i, 0, hex(randomblob(200)) from n;");
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
    }

    // Backup Database to `target`, as the clerk makes it.
    void BackUp(const std::string& target)
    {
        Run([&](ModalScript& script) {
            script.Answer(IDOK);
            ExpectBackupBox(script, BackupMessage::C5);
            Save(script, target);
            ExpectBackupBox(script, BackupMessage::B2);
        });
    }
};

// The copy of Backup Database and of the automatic backup goes through the
// program's own connection: at every paint of the wait window between the
// copy's chunks (or steps), and for Backup Database at the copy's rename,
// no other program commits, in the rollback-journal mode and in the
// write-ahead-log mode alike, and once it ends one does. The copies are
// whole and in the program's journal mode.
TEST_F(BackupLockTest, TheCompanyFilesLockIsHeldFromTheCopysStartToItsEnd)
{
    fs::create_directories(backups_);
    for (const char* mode : kJournalModes) {
        SCOPED_TRACE(mode);
        OpenLarge(mode);
        std::vector<bool> midCopy;
        std::vector<bool> committed; // at the rename, after
        WaitWindowWatch watch([&](ui::ProgressWindow&) {
            if (committed.empty() && CopyingInto(backups_)) {
                midCopy.push_back(AnotherProgramCommits(acme_.path));
            }
        });
        lw::testing::diskSteps = [&](lw::testing::DiskStep step, const std::string&) {
            if (step == lw::testing::DiskStep::Rename) {
                committed.push_back(AnotherProgramCommits(acme_.path));
            }
        };
        const std::string manual = backups_ + "Acme locked " + mode + ".db";
        BackUp(manual);
        committed.push_back(AnotherProgramCommits(acme_.path));
        // The file takes several chunks of the copy.
        EXPECT_GE(midCopy.size(), 2u);
        EXPECT_EQ(std::count(midCopy.begin(), midCopy.end(), true), 0);
        EXPECT_EQ(committed, (std::vector<bool>{false, true}));

        // The automatic backup holds the lock for its copy alone.
        lw::testing::diskSteps = nullptr;
        const std::string automatic = backups_ + "Acme automatic " + mode + ".db";
        midCopy.clear();
        committed.clear();
        EXPECT_TRUE(CopyAsAutomaticBackup(acme_.path, automatic));
        EXPECT_GE(midCopy.size(), 2u);
        EXPECT_EQ(std::count(midCopy.begin(), midCopy.end(), true), 0);
        EXPECT_TRUE(AnotherProgramCommits(acme_.path));

        for (const std::string& copy : {manual, automatic}) {
            const CopyState state = StateOfCopy(copy);
            EXPECT_EQ(state.integrity, "ok") << copy;
            EXPECT_EQ(state.mode, "delete") << copy;
            EXPECT_FALSE(fs::exists(copy + "-wal")) << copy;
        }
        EXPECT_EQ(Stored(manual).backup, 1);
        EXPECT_EQ(ReadBackupOrigin(automatic), acme_.path);
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(StateOfCopy(acme_.path).integrity, "ok");
    }
}

// Beside another program that commits in a loop, every backup copy, by
// Backup Database and as the automatic backup, passes the integrity check
// and holds one committed state; the company file too.
TEST_F(BackupLockTest, EveryCopyBesideACommittingWriterIsWholeAndOfOneCommit)
{
    fs::create_directories(backups_);
    for (const char* mode : kJournalModes) {
        SCOPED_TRACE(mode);
        OpenLarge(mode);
        std::vector<std::string> copies;
        {
            SecondProgram writer("backup-commit-in-a-loop", {acme_.path});
            ASSERT_TRUE(writer.Ready());
            for (int round = 1; round <= 3; ++round) {
                const std::string stem = backups_ + "Acme " + mode + " " + std::to_string(round);
                BackUp(stem + ".db");
                EXPECT_TRUE(CopyAsAutomaticBackup(acme_.path, stem + " automatic.db"));
                copies.push_back(stem + ".db");
                copies.push_back(stem + " automatic.db");
            }
            writer.LetGo();
            EXPECT_EQ(writer.ExitStatus(), 0) << "the other program committed";
        }
        copies.push_back(acme_.path);
        for (const std::string& copy : copies) {
            const CopyState state = StateOfCopy(copy);
            EXPECT_EQ(state.integrity, "ok") << copy;
            EXPECT_TRUE(state.oneState) << copy;
        }
    }
}

TEST(CloudAddressTest, AnOrdinaryAddressGoesOutAsBuiltAndTheDownloadHasNoFile)
{
    TempFolder folder("lw-cloud-address");
    const std::string defaults = (folder / "defaults.ini").string();
    std::ofstream(defaults) << "[Deployment]\nCloudPortalHost=backup.acme.com\n";
    setenv("LARCHWELL_DEFAULTS", defaults.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    const std::string common =
        "uid=pat@example.com&&cno=" + Digest("98765") + "&&prod=" + Digest("1095 E-File");
    EXPECT_EQ(BackupPortalAddress("pat@example.com", "98765", "A.db"),
              "https://backup.acme.com/process-backup?" + common + "&&file=" + Digest("A.db") +
                  "&&year=2025");
    EXPECT_EQ(DownloadPortalAddress("pat@example.com", "98765"),
              "https://backup.acme.com/process-download?" + common + "&&year=2025");
    EXPECT_NE(
        DownloadPortalAddress("a b+c#d?e%f\x01@x.com", "1").find("?uid=a%20b%2Bc%23d%3Fe%25f%01@x.com&&cno="),
        std::string::npos);
    // As shipped, no portal: no address at all.
    setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
    EXPECT_EQ(DownloadPortalAddress("pat@example.com", "98765"), "");
    unsetenv("XDG_CONFIG_HOME");
}

TEST(DescrambleTest, OddLengthLowerCasePairsAndTheLibrarysScrambler)
{
    setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
    const std::string plain = "pat@example.com 12345";
    const std::string scrambled = lwDatabase::ScrambleText(plain);
    EXPECT_EQ(DescrambleText(scrambled), plain);
    EXPECT_EQ(DescrambleText(scrambled + "F"), plain); // a last single character is ignored
    EXPECT_EQ(DescrambleText("A"), "");
    // A lower-case pair counts as 255 before the key is applied.
    const std::string lower = DescrambleText("ab");
    const std::string upper = DescrambleText("FF");
    EXPECT_EQ(lower, upper);
    EXPECT_NE(DescrambleText("AB"), upper);
}

class DownloadCloudBackupTest : public BackupTest {};

TEST_F(DownloadCloudBackupTest, WithoutDetailsItAsksForThemElseOpensTheDownloadPage)
{
    {
        ModalScript script;
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kCloudBackupCaption);
            EXPECT_EQ(run.Text(kBoxHeading), "Cloud Backup Details Required");
            run.Click(kBoxButton1);
        });
        DownloadCloudBackupCommand();
        EXPECT_TRUE(script.Problems().empty());
    }
    StoreAccount("pat@example.com", "12345");
    ASSERT_FALSE(CheckInternetConnection()); // the web site does not answer
    DownloadCloudBackupCommand();
    EXPECT_EQ(opener_->Next(), "1\n" + portal_.Url("/process-download?uid=pat@example.com&&cno=") +
                                   Digest("12345") + "&&prod=" + Digest("1095 E-File") + "&&year=2025\n");
    // A web site that answers changes nothing of what opens.
    portal_.Serve("/", "home");
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "WebSiteHost", portal_.BaseUrl()));
    ASSERT_TRUE(CheckInternetConnection());
    DownloadCloudBackupCommand();
    EXPECT_EQ(opener_->Next(), "1\n" + DownloadPortalAddress("pat@example.com", "12345") + "\n");
}

// Drags the mouse over the text box from character `from` to character `to`
// as a user selecting with the mouse does.
void DragSelect(QPlainTextEdit& box, int from, int to)
{
    const auto at = [&box](int position) {
        QTextCursor cursor(box.document());
        cursor.setPosition(position);
        return QPointF(box.cursorRect(cursor).center());
    };
    const auto send = [&box](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, box.viewport()->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    send(QEvent::MouseMove, at((from + to) / 2), Qt::LeftButton);
    send(QEvent::MouseMove, at(to), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
}

// A portal that no program can open is said, with its address to copy: the
// address of some 400 characters is seen whole, wrapped inside the message,
// and the mouse selects it whole.
TEST_F(DownloadCloudBackupTest, APortalNoProgramCanOpenIsSaidWithItsAddress)
{
    opener_.reset(); // it puts PATH back as it found it
    opener_ = std::make_unique<FakeOpener>(root_ / "opener", 3);
    ASSERT_TRUE(
        lw::settings::SetValue("Deployment", "CloudPortalHost", "cloud-backup-portal.larchwell.test"));
    StoreAccount("longer.name.of.a.payroll.clerk@northwind-manufacturing.example", "CN-2025-000123456");
    const std::string address = DownloadPortalAddress(
        "longer.name.of.a.payroll.clerk@northwind-manufacturing.example", "CN-2025-000123456");
    ASSERT_GE(address.size(), 390u);
    ModalScript script;
    script.Then([&](ModalRun& run) {
        const QString shown = QString::fromStdString(lw::system::NoOpenerText(address));
        EXPECT_EQ(run.Text(kErrorText), shown);
        auto* box = qobject_cast<QPlainTextEdit*>(run.Target()->Control(kErrorText));
        ASSERT_NE(box, nullptr) << "a label cannot break an address";
        QApplication::processEvents();
        // No line runs off the right edge and no line is out of view.
        lw::test::ExpectLinesInside(box);
        EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
        EXPECT_TRUE(QRect(QPoint(0, 0), run.Target()->ClientSize()).contains(box->geometry()));
        const int start = static_cast<int>(shown.indexOf(QString::fromStdString(address)));
        ASSERT_GE(start, 0);
        DragSelect(*box, start, start + static_cast<int>(address.size()));
        EXPECT_EQ(box->textCursor().selectedText().toStdString(), address);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "portal-without-browser")));
        run.Click(IDOK);
    });
    DownloadCloudBackupCommand();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(opener_->Next(), "1\n" + address + "\n");
}

} // namespace
} // namespace lw

// Restore Database over real files: the refusals before anything is copied,
// the checks of the staged backup with its login, the overwrite and what a
// failure leaves open.
#include "app/admin/login_dialog.h"
#include "app/admin/restore_database.h"
#include "app/shell/app_globals.h"
#include "app/shell/main_window.h"
#include "library/database/current_login.h"
#include "library/records/user_info.h"
#include "tests/app/admin/database_manager_fixture.h"

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using namespace lw::test;

class RestoreTest : public DatabaseDialogsTest {
protected:
    void SetUp() override
    {
        DatabaseDialogsTest::SetUp();
        acme_ = Make(fs::path(yearFolder_), "Acme");
        backup_ = Make(root_ / "saved", "Acme Backup", false);
        GiveEmployer(acme_);
        GiveEmployer(backup_);
        staging_ = larchwellDir().GetBackupsDir() + "temporaryRestoreDatabase.db";
        files_.setrecentdatabase(acme_);
        OpenAcme();
        lw::testing::endProcess = [this](int code) { endedWith_ = code; };
    }

    void TearDown() override
    {
        lw::testing::endProcess = [](int code) { std::exit(code); };
        loggedIn = 0;
        DatabaseDialogsTest::TearDown();
    }

    void OpenAcme()
    {
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        ASSERT_EQ(LarchwellLoginDialogClass().GetLoginInfo(), 1);
    }

    // Runs the command: No in dialog 195, the backup chosen, then `after`.
    void Restore(const std::string& chosen, const std::function<void(ModalScript&)>& after = {},
                 const std::function<void()>& command = {})
    {
        ModalScript script;
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kRestoreQuestionCaption);
            run.Click(IDCANCEL);
        });
        script.ChooseFile(QString::fromStdString(chosen));
        if (after) {
            after(script);
        }
        if (command) {
            command();
        } else {
            RestoreDatabaseCommand(window_);
        }
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static void ExpectRestoreError(ModalScript& script, RestoreMessage message, const QString& tail = {})
    {
        const RestoreMessageText text = RestoreMessageTexts(message);
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), text.caption);
            EXPECT_EQ(errorText, text.text + tail);
            run.Click(IDOK);
        });
    }

    void ExpectAcmeUntouchedAndOpen()
    {
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.getpathcom(), acme_.path);
        EXPECT_EQ(files_.getname(), "Acme");
    }

    DatabaseInfo acme_;
    DatabaseInfo backup_;
    std::string staging_;
    FakeWindow window_;
    int endedWith_ = -1;
};

TEST_F(RestoreTest, NothingOpenOrNoAdministratorIsRefusedAtOnce)
{
    files_.dbclose();
    {
        ModalScript script;
        ExpectRestoreError(script, RestoreMessage::R0);
        RestoreDatabaseCommand(window_);
        EXPECT_TRUE(script.Problems().empty());
    }
    AddAccounts(acme_.path);
    ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
    UserInfo clerk;
    clerk.setUserName("clerk");
    clerk.setPassword("secret1");
    ASSERT_EQ(LarchwellLoginDialogClass().executelogin(clerk), 1);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), kAdministratorRequiredCaption);
        EXPECT_EQ(errorText, kAdministratorRequiredText);
        run.Click(IDOK);
    });
    RestoreDatabaseCommand(window_);
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(RestoreTest, YesBacksUpFirstAndACancelledSaveStillGoesOn)
{
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_question")));
        run.Click(IDOK);
    });
    script.Answer(IDOK);                                   // details: Continue with the box clear
    script.Answer(kBoxButton1);                            // the cloud-backup news
    script.Dismiss();                                      // the backup's save dialog
    script.Then([](ModalRun& run) { run.End(IDCANCEL); }); // the restore's open dialog
    RestoreDatabaseCommand(window_);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(script.Pending(), 0u);
    ExpectAcmeUntouchedAndOpen();
}

TEST_F(RestoreTest, TheOpenFileAnUncopyableUnreadableOrOtherYearBackupIsRefused)
{
    const std::string link = (root_ / "link.db").string();
    fs::create_symlink(acme_.path, link);
    for (const std::string& chosen : {acme_.path, link}) {
        Restore(chosen, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R1); });
    }
    EXPECT_FALSE(FileExists(staging_));

    lw::testing::failingCopies = 1;
    Restore(backup_.path, [&](ModalScript& script) {
        ExpectRestoreError(script, RestoreMessage::R2,
                           QString::fromStdString(backup_.path) + "\n\t" + QString::fromStdString(staging_));
    });

    const std::string text = (root_ / "saved/Text.db").string();
    std::ofstream(text) << "not a database";
    Restore(text, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R3); });
    ExpectAcmeUntouchedAndOpen();

    ExecOnFile(backup_.path, "update database set year = 2024;");
    Restore(backup_.path, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R4); });
    ExpectAcmeUntouchedAndOpen();
}

TEST_F(RestoreTest, ABackupWithAccountsNeedsAnAdministratorsLogin)
{
    AddAccounts(backup_.path);
    OpenAcme();
    const std::string before = ReadBytes(acme_.path);
    struct Attempt {
        const char* what;
        std::function<void(ModalScript&)> login;
        RestoreMessage message;
    };
    const Attempt attempts[] = {
        {"Escape", [](ModalScript& s) { s.Press(Qt::Key_Escape); }, RestoreMessage::R5b},
        {"Cancel Login", [](ModalScript& s) { s.Answer(kCancelLogin); }, RestoreMessage::R5b},
        {"wrong password, then Escape",
         [](ModalScript& s) {
             s.Then([](ModalRun& run) {
                 run.Type(kLoginName, "boss");
                 run.Type(kLoginPassword, "wrong");
                 run.Click(kExecuteLogin); // answered by the next step
                 run.PressKey(Qt::Key_Escape);
             });
             s.Answer(IDOK); // Invalid Login
         },
         RestoreMessage::R5b},
        {"an ordinary user", [](ModalScript& s) { Login(s, "clerk", "secret1"); }, RestoreMessage::R5a},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        Restore(backup_.path, [&](ModalScript& script) {
            attempt.login(script);
            ExpectRestoreError(script, attempt.message);
        });
        ExpectAcmeUntouchedAndOpen();
    }
    EXPECT_EQ(ReadBytes(acme_.path).size(), before.size());
    EXPECT_EQ(files_.getname(), "Acme");

    Restore(backup_.path, [&](ModalScript& script) {
        Login(script, "boss", "secret1");
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    EXPECT_EQ(files_.isreadycom(), 0);
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
}

TEST_F(RestoreTest, ABackupWithoutAccountsIsRestoredWithoutLoginAndClosedWithItsAutomaticBackup)
{
    Restore(backup_.path, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });
    EXPECT_EQ(files_.isreadycom(), 0);
    EXPECT_EQ(ReadBytes(acme_.path), ReadBytes(staging_));
    EXPECT_EQ(window_.closes, 1);
    EXPECT_TRUE(window_.closedWithBackup);
    EXPECT_EQ(endedWith_, -1);
}

TEST_F(RestoreTest, TheStagingFileItselfMayBeTheBackupAndAFailedOverwriteLeavesTheTargetWhole)
{
    ASSERT_TRUE(CopyFileIntoPlace(backup_.path, staging_));
    lw::testing::failingCopies = 1; // the staging file is not copied onto itself: this is the overwrite
    Restore(staging_, [&](ModalScript& script) {
        ExpectRestoreError(script, RestoreMessage::R8,
                           QString::fromStdString(staging_) + "\n\t" + QString::fromStdString(acme_.path));
    });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_EQ(window_.opens, 1);
    EXPECT_EQ(endedWith_, -1);

    Restore(staging_, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
}

// The main window's own open brings the target back after a stop, asking its
// login again; a finished restore closes with the automatic backup.
TEST_F(RestoreTest, ThroughTheMainWindowAStopReopensTheTargetWithItsOwnLogin)
{
    AddAccounts(acme_.path);
    ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
    UserInfo boss;
    boss.setUserName("boss");
    boss.setPassword("secret1");
    ASSERT_EQ(LarchwellLoginDialogClass().executelogin(boss), 1);
    const std::string before = ReadBytes(acme_.path);
    ExecOnFile(backup_.path, "update database set year = 2024;");
    CLarchwell1095Dlg mainWindow;
    Restore(
        backup_.path,
        [](ModalScript& script) {
            ExpectRestoreError(script, RestoreMessage::R4);
            Login(script, "clerk", "secret1");
        },
        [&] { mainWindow.OnRestoreDatabase(); });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_EQ(currentUserName, "clerk");
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(ReadBytes(acme_.path), before);
    EXPECT_EQ(endedWith_, -1);
}

TEST_F(RestoreTest, ThroughTheMainWindowTheRestoredDatabaseClosesWithItsAutomaticBackup)
{
    CLarchwell1095Dlg mainWindow;
    Restore(
        backup_.path, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); },
        [&] { mainWindow.OnRestoreDatabase(); });
    EXPECT_EQ(files_.isreadycom(), 0);
    std::vector<fs::path> automatic;
    for (const auto& file : fs::directory_iterator(larchwellDir().GetAutoBackupsDir())) {
        automatic.push_back(file.path());
    }
    ASSERT_EQ(automatic.size(), 1u);
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    EXPECT_EQ(Stored(automatic.front().string()).name, "Acme Backup");
}

} // namespace
} // namespace lw

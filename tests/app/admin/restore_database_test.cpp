// Restore Database over real files: the refusals before anything is copied,
// the checks of the staged backup with its login, the overwrite and what a
// failure leaves open.
#include "app/admin/backup_database.h"
#include "app/admin/login_dialog.h"
#include "app/admin/restore_database.h"
#include "app/common/file_copy.h"
#include "app/common/work_files.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/open_elsewhere.h"
#include "app/state/write_lock_wait.h"
#include "library/database/current_login.h"
#include "library/interface/company_file_check.h"
#include "library/records/user_info.h"
#include "support/full_disk.h"
#include "support/hostile_company_files.h"
#include "support/other_program.h"
#include "support/second_program.h"
#include "support/sql_exec.h"
#include "support/unfinished_change.h"
#include "tests/app/admin/database_manager_fixture.h"
#include "tests/app/admin/held_company_file.h"
#include "tests/app/admin/wait_window_watch.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using namespace lw::test;

// The restore's staged copy of the backup, in the backups folder, while the
// restore waits on a question; empty when there is none.
std::string StagedNow()
{
    for (const auto& item : fs::directory_iterator(larchwellDir().GetBackupsDir())) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(std::string(kStagedStem) + ".~") && name.ends_with(".db")) {
            return item.path().string();
        }
    }
    return {};
}

class RestoreTest : public DatabaseDialogsTest {
protected:
    void SetUp() override
    {
        DatabaseDialogsTest::SetUp();
        acme_ = Make(fs::path(yearFolder_), "Acme");
        backup_ = Make(root_ / "saved", "Acme Backup", false);
        GiveEmployer(acme_);
        GiveEmployer(backup_);
        // The name an earlier edition staged every restore under.
        staging_ = larchwellDir().GetBackupsDir() + "temporaryRestoreDatabase.db";
        files_.setrecentdatabase(acme_);
        OpenAcme();
    }

    void TearDown() override
    {
        loggedIn = 0;
        DatabaseDialogsTest::TearDown();
    }

    void OpenAcme()
    {
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        ASSERT_EQ(LarchwellLoginDialogClass().GetLoginInfo(), 1);
    }

    // Opens the company file, which has accounts, logged in as `name`.
    void OpenAcmeAs(const std::string& name)
    {
        ASSERT_EQ(files_.getinfopath1(acme_.path), 1);
        UserInfo user;
        user.setUserName(name);
        user.setPassword("secret1");
        ASSERT_EQ(LarchwellLoginDialogClass().executelogin(user), 1);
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

    static void ExpectRefusal(ModalScript& script, RestoreRefusal refusal, const std::string& chosen,
                              int version = 0, const std::string& detail = {})
    {
        const RestoreMessageText text = RestoreRefusalText(refusal, chosen, version, detail);
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), text.caption);
            EXPECT_EQ(errorText, text.text);
            if (refusal == RestoreRefusal::NewerVersion) {
                EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_refused_newer_version")));
            }
            if (refusal == RestoreRefusal::HoldsCode) {
                EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_refused_holds_code")));
            }
            if (refusal == RestoreRefusal::OtherSchema) {
                EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_refused_other_schema")));
            }
            if (refusal == RestoreRefusal::DamagedLog) {
                EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_refused_damaged_log")));
            }
            run.Click(IDOK);
        });
    }

    // `tail` ends the text, or begins its end when `tailStart` (a path that
    // names a run's own staged copy).
    static void ExpectRestoreError(ModalScript& script, RestoreMessage message, const QString& tail = {},
                                   bool tailStart = false)
    {
        const RestoreMessageText text = RestoreMessageTexts(message);
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), text.caption);
            if (tailStart) {
                EXPECT_TRUE(errorText.startsWith(text.text + tail)) << errorText.toStdString();
            } else {
                EXPECT_EQ(errorText, text.text + tail);
            }
            run.Click(IDOK);
        });
    }

    // The question before a backup of another database replaces the open one.
    static void ExpectOtherData(ModalScript& script, int answer = kBoxButton1,
                                const std::function<void(ModalRun&)>& look = {})
    {
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kOtherDataCaption);
            EXPECT_EQ(run.Text(kBoxHeading), kOtherDataHeading);
            if (look) {
                look(run);
            }
            run.Click(answer);
        });
    }

    // Whether a staged copy of a restore, its journal or its mark is left in
    // the backups folder.
    static bool StagedLeft()
    {
        for (const auto& item : fs::directory_iterator(larchwellDir().GetBackupsDir())) {
            if (item.path().filename().string().find(std::string(kStagedStem) + ".~") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void ExpectAcmeUntouchedAndOpen()
    {
        EXPECT_EQ(files_.isreadycom(), 1);
        EXPECT_EQ(files_.getpathcom(), acme_.path);
        EXPECT_EQ(files_.getname(), "Acme");
    }

    // The one box of a restore that gave up on a file another program held
    // (caption and text as `said` joins them), and the company as it was.
    void ExpectStoppedOnHeldFile(const QString& said, const std::string& before)
    {
        EXPECT_TRUE(said.startsWith(QStringLiteral("Restore Database|The backup was not restored.")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(kFileHeldText))) << said.toStdString();
        EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
        ExpectAcmeUntouchedAndOpen();
        EXPECT_FALSE(StagedLeft());
    }

    DatabaseInfo acme_;
    DatabaseInfo backup_;
    std::string staging_;
    FakeWindow window_;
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
    OpenAcmeAs("clerk");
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
    script.Answer(IDOK);                                   // details: Continue, no cloud service set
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
    EXPECT_FALSE(StagedLeft());

    lw::testing::failingCopies = 1;
    Restore(backup_.path, [&](ModalScript& script) {
        ExpectRestoreError(script, RestoreMessage::R2,
                           QString::fromStdString(backup_.path) + "\n\t" +
                               QString::fromStdString(larchwellDir().GetBackupsDir() + kStagedStem + ".~"),
                           true);
    });

    const std::string text = (root_ / "saved/Text.db").string();
    std::ofstream(text) << "not a database";
    Restore(text, [&](ModalScript& script) { ExpectRefusal(script, RestoreRefusal::NotDatabase, text); });
    ExpectAcmeUntouchedAndOpen();

    ExecOnFile(backup_.path, "update database set year = 2024;");
    Restore(backup_.path, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R4); });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_FALSE(StagedLeft()); // never offered as a backup later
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
            ExpectOtherData(script);
            attempt.login(script);
            ExpectRestoreError(script, attempt.message);
        });
        ExpectAcmeUntouchedAndOpen();
        EXPECT_FALSE(StagedLeft());
    }
    EXPECT_EQ(ReadBytes(acme_.path).size(), before.size());
    EXPECT_EQ(files_.getname(), "Acme");

    Restore(backup_.path, [&](ModalScript& script) {
        ExpectOtherData(script);
        Login(script, "boss", "secret1");
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    EXPECT_EQ(files_.isreadycom(), 0);
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
}

TEST_F(RestoreTest, ABackupWithoutAccountsIsRestoredWithoutLoginAndClosedWithItsAutomaticBackup)
{
    Restore(backup_.path, [](ModalScript& script) {
        ExpectOtherData(script);
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    EXPECT_EQ(files_.isreadycom(), 0);
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    EXPECT_FALSE(StagedLeft());
    // Closed without a backup after the overwrite, then with one.
    EXPECT_EQ(window_.closes, 2);
    EXPECT_EQ(window_.lastClose, AutoBackup::BesideEarlier);
}

// A file under the name an earlier edition staged its copies under is a
// backup like any other.
TEST_F(RestoreTest, TheStagingFileItselfMayBeTheBackupAndAFailedOverwriteLeavesTheTargetWhole)
{
    ASSERT_TRUE(CopyFileIntoPlace(backup_.path, staging_));
    // The copy after the staged one is the overwrite: it fails.
    lw::testing::diskSteps = [](lw::testing::DiskStep step, const std::string& path) {
        if (step == lw::testing::DiskStep::Rename && IsWorkFileName(fs::path(path).filename().string())) {
            lw::testing::failingCopies = 1;
        }
    };
    Restore(staging_, [&](ModalScript& script) {
        ExpectOtherData(script);
        ExpectRestoreError(script, RestoreMessage::R8,
                           QString::fromStdString(larchwellDir().GetBackupsDir() + kStagedStem + ".~"), true);
    });
    lw::testing::diskSteps = {};
    EXPECT_TRUE(errorText.endsWith("\n\t" + QString::fromStdString(acme_.path))) << errorText.toStdString();
    // Never closed: the replace writes through the open database.
    ExpectAcmeUntouchedAndOpen();
    EXPECT_EQ(window_.opens, 0);
    EXPECT_EQ(window_.closes, 0);

    Restore(staging_, [](ModalScript& script) {
        ExpectOtherData(script);
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
}

// A backup refused by its checks never closes the open database: it stays
// open with the login the user gave, and nothing asks for another.
TEST_F(RestoreTest, ThroughTheMainWindowARefusedBackupLeavesTheTargetOpenWithItsLogin)
{
    AddAccounts(acme_.path);
    OpenAcmeAs("boss");
    const std::string before = ReadBytes(acme_.path);
    ExecOnFile(backup_.path, "update database set year = 2024;");
    CLarchwell1095Dlg mainWindow;
    Restore(
        backup_.path, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R4); },
        [&] { mainWindow.OnRestoreDatabase(); });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_EQ(currentUserName, "boss");
    EXPECT_EQ(ReadBytes(acme_.path), before);
}

TEST_F(RestoreTest, ThroughTheMainWindowTheRestoredDatabaseClosesWithAnAutomaticBackupBesideTheEarlierOne)
{
    // The day's earlier automatic backup under the name the restored database closes with.
    const std::string folder = larchwellDir().GetAutoBackupsDir();
    fs::create_directories(folder);
    const std::string earlier =
        folder + DatabaseInfo("Acme Backup", "", 2025, false, "", "", 0).BackupName(true);
    ASSERT_TRUE(CopyFileIntoPlace(acme_.path, earlier));
    const std::string earlierBytes = ReadBytes(earlier);
    CLarchwell1095Dlg mainWindow;
    Restore(
        backup_.path,
        [](ModalScript& script) {
            ExpectOtherData(script);
            ExpectRestoreError(script, RestoreMessage::R7);
        },
        [&] { mainWindow.OnRestoreDatabase(); });
    EXPECT_EQ(files_.isreadycom(), 0);
    std::vector<fs::path> automatic;
    for (const auto& file : fs::directory_iterator(folder)) {
        automatic.push_back(file.path());
    }
    ASSERT_EQ(automatic.size(), 2u);
    EXPECT_EQ(ReadBytes(earlier), earlierBytes);
    const fs::path added = fs::path(earlier).parent_path() / (fs::path(earlier).stem().string() + " (2)" +
                                                              fs::path(earlier).extension().string());
    EXPECT_TRUE(fs::exists(added));
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    EXPECT_EQ(Stored(added.string()).name, "Acme Backup");
}

// A read-only backup restores a live file that stays writable: the backup
// is written into the live file itself, through SQLite's own commit, so the
// file keeps its name, its identity and its mode; only the staged copy takes
// a name on the disk.
TEST_F(RestoreTest, AReadOnlyBackupIsWrittenIntoTheLiveFileWhichKeepsItsIdentityAndMode)
{
    fs::permissions(backup_.path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadBytes(backup_.path);
    struct stat was {};
    ASSERT_EQ(::stat(acme_.path.c_str(), &was), 0);
    std::vector<std::pair<lw::testing::DiskStep, std::string>> steps;
    lw::testing::diskSteps = [&](lw::testing::DiskStep step, const std::string& path) {
        steps.emplace_back(step, path);
    };
    Restore(backup_.path, [](ModalScript& script) {
        ExpectOtherData(script);
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    lw::testing::diskSteps = {};

    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    struct stat live {};
    ASSERT_EQ(::stat(acme_.path.c_str(), &live), 0);
    EXPECT_EQ(live.st_ino, was.st_ino);
    EXPECT_EQ(live.st_mode & 07777, was.st_mode & 07777);
    EXPECT_TRUE(live.st_mode & S_IWUSR);
    EXPECT_EQ(ReadBytes(backup_.path), before);
    ASSERT_EQ(steps.size(), 1u);
    const fs::path staged(steps[0].second);
    EXPECT_EQ(steps[0].first, lw::testing::DiskStep::Rename);
    EXPECT_TRUE(staged.filename().string().starts_with(std::string(kStagedStem) + ".~")) << staged;
}

// The files in the backups folder and its automatic-backups folder, by path,
// with their bytes; the staging file, which every restore overwrites, aside.
std::map<std::string, std::string> BackupFiles(const std::string& staging)
{
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(larchwellDir().GetBackupsDir())) {
        if (item.is_regular_file() && item.path().string() != staging) {
            files[item.path().string()] = ReadBytes(item.path().string());
        }
    }
    return files;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every source a user may pick, from an empty file to a good backup: a
// refused one leaves the open file and every backup byte for byte as they
// were and says which check failed; the good one is restored, and the
// automatic backup taken as it closes leaves the day's earlier one alone.
TEST_F(RestoreTest, EachSourceIsCheckedBeforeAnythingIsReplaced)
{
    // Enough rows that every page of the file is in use, so damage anywhere shows.
    ExecOnFile(backup_.path, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                             "insert into recipient_C_1 (PK, Company_FK, name) "
                             "select i, 0, hex(randomblob(200)) from n;");
    const std::string good = ReadBytes(backup_.path);
    ASSERT_GT(good.size(), 16u * 4096u);
    const std::string automatic = larchwellDir().GetAutoBackupsDir() + "Acme 2025 Auto-Backup earlier.db";
    fs::create_directories(larchwellDir().GetAutoBackupsDir());
    ASSERT_TRUE(CopyFileIntoPlace(acme_.path, automatic));
    const std::string todays = larchwellDir().GetAutoBackupsDir() +
                               DatabaseInfo("Acme", acme_.path, 2025, false, "", "", 0).BackupName(true);
    ASSERT_TRUE(CopyFileIntoPlace(acme_.path, todays));

    std::string garbage = good;
    garbage.replace(garbage.size() / 2 / 4096 * 4096, 4096, std::string(4096, '\x5a'));
    struct Source {
        const char* what;
        std::function<void(const std::string&)> make;
        std::optional<RestoreRefusal> refusal; // none: restored
        int version = 0;
        std::string detail = {}; // what the refusal names
    };
    std::vector<Source> sources = {
        {"0 bytes", [](const std::string& path) { WriteBytes(path, ""); }, RestoreRefusal::Empty},
        {"garbage mid-file", [&](const std::string& path) { WriteBytes(path, garbage); },
         RestoreRefusal::Damaged},
        {"truncated", [&](const std::string& path) { WriteBytes(path, good.substr(0, good.size() / 2)); },
         RestoreRefusal::Damaged},
        {"newer version",
         [&](const std::string& path) {
             WriteBytes(path, good);
             ExecOnFile(path, "update database set current_version = 25;");
         },
         RestoreRefusal::NewerVersion, 25},
        {"no logins",
         [&](const std::string& path) {
             WriteBytes(path, good);
             ExecOnFile(path, "delete from logins;");
         },
         RestoreRefusal::NoLogins},
    };
    // Files carrying SQL of their own or a schema not ours: nothing planted
    // runs, and the refusal names what the check found.
    for (const HostileCompanyFile& hostile : HostileCompanyFiles()) {
        sources.push_back({hostile.name,
                           [&](const std::string& path) {
                               WriteBytes(path, good);
                               ExecOnFile(path, hostile.sql);
                           },
                           hostile.holdsCode ? RestoreRefusal::HoldsCode : RestoreRefusal::OtherSchema, 19,
                           hostile.checkFinds});
    }
    // A named pipe would hold the restore up in open() for ever.
    sources.push_back({"a named pipe",
                       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                       RestoreRefusal::NotAFile, 0, "a named pipe (FIFO)"});
    sources.push_back({"a good one", [&](const std::string& path) { WriteBytes(path, good); }, std::nullopt});
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        const std::string chosen = (root_ / "saved" / (std::string(source.what) + ".db")).string();
        source.make(chosen);
        OpenAcme();
        const std::string live = ReadBytes(acme_.path);
        const std::map<std::string, std::string> backups = BackupFiles(staging_);
        Restore(chosen, [&](ModalScript& script) {
            if (source.refusal) {
                ExpectRefusal(script, *source.refusal, chosen, source.version, source.detail);
            } else {
                ExpectOtherData(script);
                ExpectRestoreError(script, RestoreMessage::R7);
            }
        });
        if (source.refusal) {
            ExpectAcmeUntouchedAndOpen();
            EXPECT_EQ(ReadBytes(acme_.path), live);
            EXPECT_EQ(BackupFiles(staging_), backups);
            EXPECT_FALSE(StagedLeft());
            EXPECT_EQ(window_.closes, 0);
            continue;
        }
        EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
        EXPECT_EQ(window_.lastClose, AutoBackup::BesideEarlier);
    }
    EXPECT_EQ(window_.opens, 0);
}

// Names alike, another company: the question names both sides, Enter
// answers No, and No leaves the open file and the backups as they were. A
// copy of the open database itself is restored without a question.
TEST_F(RestoreTest, AnotherDatabasesBackupIsAskedAboutAndNoLeavesEverythingAsItWas)
{
    const DatabaseInfo other = Make(root_ / "saved", "Acme Inc", false);
    ASSERT_EQ(files_.getinfopath1(other.path), 1);
    CompanyGENInfo company;
    company.setName("Acme, Inc.");
    EXPECT_GE(companyGENFacade.AddCompanyInfo(company), 0);
    OpenAcme();
    const std::string live = ReadBytes(acme_.path);
    const std::map<std::string, std::string> backups = BackupFiles(staging_);
    Restore(other.path, [&](ModalScript& script) {
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kOtherDataCaption);
            const QString detail = Shown(run.Text(kBoxDetail));
            for (const QString& named : {QString("The backup \"Acme Inc\" holds: Acme, Inc.\n"),
                                         QString("The open database \"Acme\" holds: Acme Payroll\n"),
                                         QString("Backup: ") + QString::fromStdString(other.path),
                                         QString("Open database: ") + QString::fromStdString(acme_.path)}) {
                EXPECT_TRUE(detail.contains(named)) << named.toStdString();
            }
            EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_other_database")));
            run.PressKey(Qt::Key_Return);
        });
    });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_TRUE(ReadBytes(acme_.path) == live);
    EXPECT_TRUE(BackupFiles(staging_) == backups);
    EXPECT_FALSE(StagedLeft());
    EXPECT_EQ(window_.closes, 0);

    const std::string copy = (root_ / "saved" / "Acme copy.db").string();
    ASSERT_TRUE(CopyFileIntoPlace(acme_.path, copy));
    Restore(copy, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });
    EXPECT_EQ(window_.lastClose, AutoBackup::BesideEarlier);
}

// A backup under the open database's own name is asked about too when its
// companies are others: another company's name, or the same name in the
// other form family or with another EIN. Where the names alone are alike,
// the question shows what differs.
TEST_F(RestoreTest, ABackupOfTheSameNameHoldingOtherCompaniesIsAskedAbout)
{
    enum class Differs { Name, Family, Ein };
    const struct {
        Differs differs;
        const char* backupHolds;
        const char* openHolds;
    } cases[] = {
        {Differs::Name, "Acme Payroll West", "Acme Payroll"},
        {Differs::Family, "Acme Payroll (Form 1094-C, no EIN)", "Acme Payroll (Form 1094-B, no EIN)"},
        {Differs::Ein, "Acme Payroll (Form 1094-B, EIN 12-3456789)", "Acme Payroll (Form 1094-B, no EIN)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backupHolds);
        const DatabaseInfo other = Make(root_ / std::to_string(static_cast<int>(c.differs)), "Acme", false);
        ASSERT_EQ(files_.getinfopath1(other.path), 1);
        if (c.differs == Differs::Family) {
            CompanyALEInfo employer;
            employer.setName("Acme Payroll");
            EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        } else {
            CompanyGENInfo filer;
            filer.setName(c.differs == Differs::Name ? "Acme Payroll West" : "Acme Payroll");
            if (c.differs == Differs::Ein) {
                filer.setTaxID1("12-3456789");
            }
            EXPECT_GE(companyGENFacade.AddCompanyInfo(filer), 0);
        }
        OpenAcme();
        const std::string live = ReadBytes(acme_.path);
        Restore(other.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kOtherDataCaption);
                const QString detail = Shown(run.Text(kBoxDetail));
                EXPECT_TRUE(detail.contains(QString("The backup \"Acme\" holds: ") + c.backupHolds + "\n"))
                    << detail.toStdString();
                EXPECT_TRUE(
                    detail.contains(QString("The open database \"Acme\" holds: ") + c.openHolds + "\n"))
                    << detail.toStdString();
                run.PressKey(Qt::Key_Return);
            });
        });
        ExpectAcmeUntouchedAndOpen();
        EXPECT_TRUE(ReadBytes(acme_.path) == live);
    }
}

// The open dialog starts in the folder of the last backup made, else in the
// user's backups folder.
TEST_F(RestoreTest, TheOpenDialogStartsWhereTheBackupsAre)
{
    const std::string saved = (root_ / "saved").string();
    for (const auto& [remembered, expected] :
         {std::pair{std::string(), larchwellDir().GetBackupsDir()}, std::pair{saved, saved}}) {
        if (!remembered.empty()) {
            files_.SaveFolderPath(1, remembered);
        }
        ModalScript script;
        script.Answer(IDCANCEL); // no backup first
        script.Then([&](ModalRun& run) {
            auto* dialog = qobject_cast<QFileDialog*>(&run.Window());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->directory().absolutePath(),
                      QDir(QString::fromStdString(expected)).absolutePath());
            run.End(IDCANCEL);
        });
        RestoreDatabaseCommand(window_);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }
}

constexpr const char* kManyEmployees =
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
    "insert into recipient_C_1 (PK, Company_FK, name) select i, 0, hex(randomblob(200)) from n;";

// A restore killed while its staged copy was open leaves the copy's hot
// journal in the backups folder; a start clears it, and a restore made
// without a start does not play it into the next staged copy either.
TEST_F(RestoreTest, ARestoreAfterAKilledRestoreSucceeds)
{
    // A backup of the open database itself, grown since: restored without a question.
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    ExecOnFile(saved, kManyEmployees);
    // The killed run's staged copy, under its run's name.
    const std::string killed = larchwellDir().GetBackupsDir() + kStagedStem + ".~4242-0123456789abcdef-1.db";
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted);
        RemoveWithJournals(killed);
        fs::copy_file(acme_.path, killed);
        LeaveUnfinishedChange(killed, "delete from recipient_C_1; " + std::string(kManyEmployees));
        ASSERT_TRUE(fs::exists(killed + "-journal"));
        if (restarted) {
            larchwellDir folders;
            ClearInterruptedCopies(folders);
            EXPECT_FALSE(fs::exists(killed));
            EXPECT_FALSE(fs::exists(killed + "-journal"));
        }
        OpenAcme();
        Restore(saved, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });
        EXPECT_EQ(Stored(acme_.path).name, "Acme");
        EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1"), 400);
        // The restore stages its copy under a name of its own; what the
        // killed one left waits for the next start.
        EXPECT_EQ(fs::exists(killed + "-journal"), !restarted);
        EXPECT_EQ(StagedNow(), restarted ? std::string() : killed);
    }
}

// A backup whose writer stopped in the middle of a save (its employees being
// replaced) is restored as it was last saved, and left as it was.
TEST_F(RestoreTest, ABackupStoppedMidSaveIsRestoredAsLastSaved)
{
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    ExecOnFile(saved, kManyEmployees);
    LeaveUnfinishedChange(saved, "delete from recipient_C_1 where PK > 100; update recipient_C_1 set "
                                 "name = 'never saved';");
    const std::string bytes = ReadBytes(saved);
    const std::string journal = ReadBytes(saved + "-journal");

    Restore(saved, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });

    EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1"), 400);
    EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1", "name = 'never saved'"), 0);
    EXPECT_EQ(ReadBytes(saved), bytes);
    EXPECT_EQ(ReadBytes(saved + "-journal"), journal);
}

// A backup last written by a tool that keeps a write-ahead log holds part of
// its rows in that log: it is restored with them, as SQLite reads it, and
// the restored file keeps no log. The backup and its log stay as they were.
TEST_F(RestoreTest, ABackupWithAWriteAheadLogIsRestoredWithWhatItsLogHolds)
{
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    ExecOnFile(saved, kManyEmployees);
    LeaveInWriteAheadLog(saved,
                         "with recursive n(i) as (select 401 union all select i + 1 from n where i < 650) "
                         "insert into recipient_C_1 (PK, Company_FK, name) select i, 0, 'logged' from n;");
    const std::string log = ReadBytes(saved + "-wal");

    Restore(saved, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });

    EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1"), 650);
    EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1", "name = 'logged'"), 250);
    EXPECT_FALSE(fs::exists(acme_.path + "-wal"));
    EXPECT_EQ(ReadBytes(saved + "-wal"), log);
}

// A backup whose write-ahead log cannot be read into it (one left beside it
// by another database, of another page size) is refused naming the log, not
// as a copy the folder refused; the open database, the backup and its log
// stay as they were.
TEST_F(RestoreTest, ABackupWithAForeignLogIsRefusedNamingTheLog)
{
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    LeaveForeignWriteAheadLog(saved,
                              "insert into recipient_C_1 (PK, Company_FK, name) values (1, 0, 'logged');");
    const std::string backup = ReadBytes(saved);
    const std::string log = ReadBytes(saved + "-wal");
    const std::string live = ReadBytes(acme_.path);

    Restore(saved, [&](ModalScript& script) {
        ExpectRefusal(script, RestoreRefusal::DamagedLog, saved, 0, saved + "-wal");
    });
    EXPECT_TRUE(errorText.contains("The selected backup's log")) << errorText.toStdString();

    ExpectAcmeUntouchedAndOpen();
    EXPECT_TRUE(ReadBytes(acme_.path) == live);
    EXPECT_TRUE(ReadBytes(saved) == backup);
    EXPECT_TRUE(ReadBytes(saved + "-wal") == log);
    EXPECT_FALSE(StagedLeft());
}

// Another program with the open database's file open is said, the file
// named, before a restore replaces it: No (the default) leaves everything as
// it was, Yes restores. Nobody else with it open, nothing is asked.
TEST_F(RestoreTest, AnotherProgramWithTheFileOpenIsSaidBeforeItIsReplaced)
{
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    ExecOnFile(saved, "insert into recipient_C_1 (PK, Company_FK, name) values (1, 0, 'restored');");
    lw::test::OtherProgram other(acme_.path);
    ASSERT_TRUE(other.Open());
    const std::string live = ReadBytes(acme_.path);
    const auto expectQuestion = [&](ModalScript& script, bool yes) {
        script.Then([&, yes](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Restore Database");
            EXPECT_EQ(run.Text(kBoxHeading), kOpenElsewhereHeading);
            EXPECT_TRUE(Shown(run.Text(kBoxDetail)).contains(QString::fromStdString(acme_.path)));
            if (yes) {
                run.Click(kBoxButton1);
                return;
            }
            EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_file_open_elsewhere")));
            run.PressKey(Qt::Key_Return);
        });
    };
    Restore(saved, [&](ModalScript& script) { expectQuestion(script, false); });
    ExpectAcmeUntouchedAndOpen();
    EXPECT_TRUE(ReadBytes(acme_.path) == live);
    EXPECT_FALSE(StagedLeft());
    EXPECT_EQ(window_.closes, 0);

    Restore(saved, [&](ModalScript& script) {
        expectQuestion(script, true);
        ExpectRestoreError(script, RestoreMessage::R7);
    });
    EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1"), 1);

    other.Close();
    OpenAcme();
    Restore(saved, [](ModalScript& script) { ExpectRestoreError(script, RestoreMessage::R7); });
}

// Another program holding the open database's file: whole (keeping readers
// out), as a writer or as a reader, from the start or from the question
// before the replace. The restore writes the file only once this program
// holds it alone through SQLite, and waits for that in sight: a Cancel, or
// a wait that runs out, stops it with one box naming the cause, the file
// byte for byte as it was and the database open as it was; the other
// program done, the backup is restored.
TEST_F(RestoreTest, AHeldFileIsReplacedOnlyOnceTheProgramHoldsItAlone)
{
    enum class Then { Cancel, RunOut, LetGo };
    struct Case {
        const char* what;
        const char* hold;
        bool fromTheQuestion; // else from before the command
        Then then;
    };
    const Case cases[] = {
        {"whole, from the question, Cancel", "begin exclusive;", true, Then::Cancel},
        {"a writer, Cancel", "begin immediate;", false, Then::Cancel},
        {"a writer, the wait runs out", "begin immediate;", false, Then::RunOut},
        {"a reader, Cancel", "begin; select count(*) from sqlite_master;", false, Then::Cancel},
        {"a reader, let go", "begin; select count(*) from sqlite_master;", false, Then::LetGo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<HeldByChild> other;
        const auto hold = [&] {
            other = HoldInAnotherProcess(acme_.path, c.hold);
            ASSERT_TRUE(other->Held());
        };
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (!FirstSightOfHeldFileWait(wait)) {
                return;
            }
            ++waits;
            if (c.then == Then::Cancel) {
                wait.CancelButton()->click();
            } else if (c.then == Then::LetGo) {
                other->LetGo();
            }
        });
        CppSQLite3DB& company = DatabaseHolder1095::companyDatabase;
        company.setBusyTimeout(c.then == Then::RunOut ? 300 : CppSQLite3DB::kDefaultBusyTimeoutMs);
        OpenAcme();
        const std::string before = ReadBytes(acme_.path);
        if (!c.fromTheQuestion) {
            hold();
        }
        QString said;
        Restore(backup_.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kOtherDataCaption);
                if (c.fromTheQuestion) {
                    hold();
                }
                run.Click(kBoxButton1);
            });
            script.Then([&](ModalRun& run) {
                said = run.Caption() + QLatin1Char('|') + errorText;
                if (c.then == Then::Cancel && c.fromTheQuestion) {
                    EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_file_held")));
                }
                run.Click(IDOK);
            });
        });
        if (other) {
            other->LetGo();
        }
        company.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
        EXPECT_EQ(waits, 1);
        if (c.then == Then::LetGo) {
            EXPECT_EQ(said, RestoreMessageTexts(RestoreMessage::R7).caption + QLatin1Char('|') +
                                RestoreMessageTexts(RestoreMessage::R7).text);
            EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
            continue;
        }
        ExpectStoppedOnHeldFile(said, before);
        EXPECT_EQ(window_.closes, 0);
    }
}

// A read of the open database that gave up on another program, and a
// backup asked for first that was not made, stop the restore there with
// the one box that said so: no backup is asked for or chosen, and the file
// is byte for byte as it was.
TEST_F(RestoreTest, AReadThatGaveUpOrAFailedBackupFirstStopsTheRestore)
{
    const std::string before = ReadBytes(acme_.path);
    {
        SCOPED_TRACE("the read of the open database gave up");
        const std::unique_ptr<HeldByChild> other = HoldInAnotherProcess(acme_.path, "begin exclusive;");
        ASSERT_TRUE(other->Held());
        WaitWindowWatch watch([](ui::ProgressWindow& wait) { wait.CancelButton()->click(); });
        ModalScript script;
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Restore Database");
            EXPECT_TRUE(errorText.startsWith("The backup was not restored.")) << errorText.toStdString();
            EXPECT_TRUE(errorText.contains(QString::fromUtf8(kFileHeldText))) << errorText.toStdString();
            run.Click(IDOK);
        });
        RestoreDatabaseCommand(window_);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
    }
    struct Failure {
        const char* what;
        bool cancel; // in the backup's wait window, else the copy fails
        const char* heading;
    };
    const Failure failures[] = {
        {"the backup's copy failed", false, "Unable to create backup."},
        {"the backup was cancelled", true, "No backup was made."},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        OpenAcme();
        lw::testing::failingCopies = failure.cancel ? 0 : 1;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (failure.cancel) {
                wait.CancelButton()->click();
            }
        });
        ModalScript script;
        script.Answer(IDOK); // back up first
        script.Answer(IDOK); // details: Continue, no cloud service set
        script.Then([&](ModalRun& run) {
            auto* files = qobject_cast<QFileDialog*>(&run.Window());
            ASSERT_NE(files, nullptr);
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QString::fromStdString((root_ / "first.db").string()));
            static_cast<QDialog*>(files)->accept();
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), failure.heading);
            run.Click(kBoxButton1);
        });
        RestoreDatabaseCommand(window_);
        lw::testing::failingCopies = 0;
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u) << "nothing after the backup's box";
        EXPECT_FALSE(fs::exists(root_ / "first.db"));
        ExpectAcmeUntouchedAndOpen();
    }
    EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
    EXPECT_EQ(window_.closes, 0);
}

// Another program removes, empties or replaces the restore's staged copy
// while a question waits: the other database's, or the administrator's
// login. Nothing is restored, the refusal says what became of the copy, and
// the open database's file stays byte for byte as it was.
TEST_F(RestoreTest, AStagedCopyTakenAwayOrReplacedWhileAQuestionWaitsRestoresNothing)
{
    const DatabaseInfo northwind = Make(root_ / "other", "Northwind", false);
    GiveEmployer(northwind);
    // A new database, whose built-in login lets anyone in.
    const DatabaseInfo fresh = Make(root_ / "fresh", "Fresh", false);
    OpenAcme();
    const auto replaceWith = [](const std::string& file) {
        return [file](const std::string& staged) {
            fs::copy_file(file, staged + ".new");
            fs::rename(staged + ".new", staged);
        };
    };
    const struct {
        const char* what;
        std::function<void(const std::string&)> change;
        RestoreRefusal refusal;
    } cases[] = {
        {"removed", [](const std::string& staged) { fs::remove(staged); }, RestoreRefusal::StagedGone},
        {"emptied", [](const std::string& staged) { fs::resize_file(staged, 0); },
         RestoreRefusal::StagedEmptied},
        {"replaced by a new database", replaceWith(fresh.path), RestoreRefusal::StagedChanged},
        {"replaced by another company's file", replaceWith(northwind.path), RestoreRefusal::StagedChanged},
        {"overwritten with another company's file",
         [&](const std::string& staged) {
             fs::copy_file(northwind.path, staged, fs::copy_options::overwrite_existing);
         },
         RestoreRefusal::StagedChanged},
    };
    const auto refused = [this](ModalScript& script, const std::string& staged, RestoreRefusal refusal) {
        script.Then([&staged, refusal, this](ModalRun& run) {
            const RestoreMessageText text = RestoreRefusalText(refusal, backup_.path, 0, staged);
            EXPECT_EQ(run.Caption(), text.caption);
            EXPECT_EQ(errorText, text.text);
            EXPECT_TRUE(errorText.contains("Nothing was restored"));
            if (refusal == RestoreRefusal::StagedChanged) {
                EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_staged_copy_changed")));
            }
            run.Click(IDOK);
        });
    };
    // Nothing was restored, nothing closed, no copy left.
    const auto untouched = [this](const std::string& live) {
        ExpectAcmeUntouchedAndOpen();
        EXPECT_TRUE(ReadBytes(acme_.path) == live);
        EXPECT_FALSE(StagedLeft());
        EXPECT_EQ(window_.closes, 0);
    };
    for (const bool accounts : {false, true}) {
        if (accounts) {
            AddAccounts(backup_.path);
            OpenAcme();
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (accounts ? ", a backup with accounts" : ""));
            const std::string live = ReadBytes(acme_.path);
            std::string staged;
            Restore(backup_.path, [&](ModalScript& script) {
                ExpectOtherData(script, kBoxButton1, [&](ModalRun&) {
                    staged = StagedNow();
                    ASSERT_FALSE(staged.empty());
                    c.change(staged);
                });
                refused(script, staged, c.refusal);
            });
            untouched(live);
        }
    }

    // Replaced while the administrator logs in: the login is to the backup
    // as checked, but the file it stands for is gone.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " during the login");
        std::string staged;
        const std::string live = ReadBytes(acme_.path);
        Restore(backup_.path, [&](ModalScript& script) {
            ExpectOtherData(script, kBoxButton1, [&](ModalRun&) { staged = StagedNow(); });
            script.Then([&](ModalRun& run) {
                c.change(staged);
                run.Type(kLoginName, "boss");
                run.Type(kLoginPassword, "secret1");
                run.Click(kExecuteLogin);
            });
            refused(script, staged, c.refusal);
        });
        untouched(live);
    }
}

// The wait window shows from the staged copy to the automatic backup of the
// restored file, under the command's caption; every question, the login and
// the closing message take it away. From the close of the open database on,
// its Cancel is greyed and pressing it stops nothing.
TEST_F(RestoreTest, TheWaitWindowShowsThroughTheRestoreAndCancelIsGreyedOnceTheFileIsReplaced)
{
    AddAccounts(backup_.path);
    OpenAcme();
    int afterClose = 0;
    int liveBeforeClose = 0;
    WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
        if (window_.closes == 0) {
            liveBeforeClose += wait.CancelButton()->isEnabled() ? 1 : 0;
            return;
        }
        ++afterClose;
        EXPECT_FALSE(wait.CancelButton()->isEnabled());
        wait.CancelButton()->click();
    });
    const auto noWaitWindow = [](ModalRun&) { EXPECT_FALSE(WaitWindowWatch::Shown()); };
    Restore(backup_.path, [&](ModalScript& script) {
        ExpectOtherData(script, kBoxButton1, noWaitWindow);
        script.Then([&](ModalRun& run) {
            noWaitWindow(run);
            run.Type(kLoginName, "boss");
            run.Type(kLoginPassword, "secret1");
            run.Click(kExecuteLogin);
        });
        script.Then([&](ModalRun& run) {
            noWaitWindow(run);
            EXPECT_EQ(run.Caption(), RestoreMessageTexts(RestoreMessage::R7).caption);
            run.Click(IDOK);
        });
    });
    EXPECT_GE(liveBeforeClose, 1);
    EXPECT_GE(afterClose, 1);
    EXPECT_EQ(watch.besideAnother, 0);
    EXPECT_EQ(watch.captions.filter(QString::fromUtf8(kRestoreCaption)).size(), watch.captions.size());
    EXPECT_FALSE(WaitWindowWatch::Shown());
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    EXPECT_EQ(window_.lastClose, AutoBackup::BesideEarlier);
}

// Cancel in the wait window before the open database is closed, while the
// backup is copied and checked or once the question about another database
// is answered: nothing is restored, the company file stays byte for byte as
// it was and open, no staged copy is left, and the message says so.
TEST_F(RestoreTest, CancelBeforeTheReplaceRestoresNothing)
{
    const std::string before = ReadBytes(acme_.path);
    for (const bool afterQuestion : {false, true}) {
        SCOPED_TRACE(afterQuestion ? "after the question" : "at the first paint");
        bool answered = false;
        int pressed = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (pressed == 0 && (!afterQuestion || answered)) {
                ++pressed;
                wait.CancelButton()->click();
            }
        });
        Restore(backup_.path, [&](ModalScript& script) {
            if (afterQuestion) {
                ExpectOtherData(script, kBoxButton1, [&](ModalRun&) { answered = true; });
            }
            ExpectRefusal(script, RestoreRefusal::Cancelled, backup_.path);
        });
        EXPECT_EQ(pressed, 1);
        EXPECT_TRUE(ReadBytes(acme_.path) == before);
        ExpectAcmeUntouchedAndOpen();
        EXPECT_EQ(window_.closes, 0);
        EXPECT_FALSE(StagedLeft());
    }
    const QString said = RestoreRefusalText(RestoreRefusal::Cancelled, backup_.path).text;
    EXPECT_TRUE(said.endsWith("Nothing was restored: the open database has not been changed."))
        << said.toStdString();
}

// Cancel pressed while the backup is copied for the administrator's login
// stops there: no login is asked, the company file stays byte for byte as it
// was and open, no copy is left, and the message says nothing was restored.
TEST_F(RestoreTest, CancelDuringTheCopyForTheLoginAsksNoLogin)
{
    AddAccounts(backup_.path);
    OpenAcme();
    const std::string before = ReadBytes(acme_.path);
    // The wait window's clock stands still but where the test moves it.
    std::int64_t now = 0;
    ui::ProgressWindow::SetClock([&] { return now; });
    int copyPaints = 0;
    WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
        const QList<QLabel*> labels = wait.Window()->findChildren<QLabel*>();
        if (std::none_of(labels.begin(), labels.end(), [](const QLabel* label) {
                return label->text() == QStringLiteral("Copying the backup for the administrator's login");
            })) {
            return;
        }
        // Painted as the copy begins; the repaint interval passed, the
        // copy's own ticks paint it again, and Cancel is pressed there.
        if (++copyPaints == 1) {
            now += 60;
        } else if (copyPaints == 2) {
            wait.CancelButton()->click();
        }
    });
    Restore(backup_.path, [&](ModalScript& script) {
        ExpectOtherData(script, kBoxButton1);
        ExpectRefusal(script, RestoreRefusal::Cancelled, backup_.path);
    });
    ui::ProgressWindow::SetClock({});
    EXPECT_EQ(copyPaints, 2);
    EXPECT_TRUE(ReadBytes(acme_.path) == before);
    ExpectAcmeUntouchedAndOpen();
    EXPECT_EQ(window_.closes, 0);
    EXPECT_FALSE(StagedLeft());
}

// The clerk logged in to a company with accounts restores a backup with
// accounts while another program reads or writes the company file, and
// presses Cancel where the restore waits for it: one box says the backup
// was not restored, and the company is open as the clerk had it, logged in
// as before, never closed for the backup's login nor opened again.
TEST_F(RestoreTest, ABackupWithLoginsBesideAHeldFileStopsWithOneBoxAndTheCompanyAsItWas)
{
    AddAccounts(acme_.path);
    AddAccounts(backup_.path);
    ExecOnFile(acme_.path, "update logins set name = 'owner' where name = 'boss';");
    const struct {
        const char* what;
        const char* hold;
        bool mainWindow;
    } cases[] = {
        {"a reader, through the main window", "begin; select count(*) from sqlite_master;", true},
        {"a writer", "begin immediate;", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAcmeAs("owner");
        loggedIn = 1;
        const std::string before = ReadBytes(acme_.path);
        const std::unique_ptr<HeldByChild> other = HoldInAnotherProcess(acme_.path, c.hold);
        ASSERT_TRUE(other->Held());
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (FirstSightOfHeldFileWait(wait)) {
                ++waits;
                wait.CancelButton()->click();
            }
        });
        QString said;
        const auto script = [&](ModalScript& s) {
            ExpectOtherData(s);
            Login(s, "boss", "secret1");
            s.Then([&](ModalRun& run) {
                said = run.Caption() + QLatin1Char('|') + errorText;
                run.Click(IDOK);
            });
        };
        std::unique_ptr<CLarchwell1095Dlg> mainWindow;
        if (c.mainWindow) {
            mainWindow = std::make_unique<CLarchwell1095Dlg>();
            Restore(backup_.path, script, [&] { mainWindow->OnRestoreDatabase(); });
        } else {
            Restore(backup_.path, script);
        }
        other->LetGo();
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Restore Database|The backup was not restored.")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(kFileHeldText))) << said.toStdString();
        ExpectAcmeUntouchedAndOpen();
        EXPECT_EQ(currentUserName, "owner");
        EXPECT_EQ(loggedIn, 1);
        EXPECT_EQ(window_.opens + window_.reopens + window_.closes, 0);
        EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
        EXPECT_FALSE(StagedLeft());
    }
}

// Another program holds the company file whole from the moment the clerk
// chose to restore the company's own backup. The read of the open file that
// tells whether the backup is another database's waits for it, in sight,
// until Cancel, well past the moment a file check gives up on its own: it
// is never taken for "another database". Cancel stops with the one box; a
// program that lets go meanwhile lets the restore go on, asking nothing.
TEST_F(RestoreTest, AWholeHoldIsWaitedForAndNeverTakenForAnotherDatabase)
{
    const std::string saved = (root_ / "saved" / "Acme copy.db").string();
    fs::copy_file(acme_.path, saved);
    ExecOnFile(saved, "insert into recipient_C_1 (PK, Company_FK, name) values (1, 0, 'restored');");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "let go");
        OpenAcme();
        const std::string before = ReadBytes(acme_.path);
        std::unique_ptr<HeldByChild> other;
        std::optional<std::chrono::steady_clock::time_point> firstSight;
        double waitedSeconds = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            const auto now = std::chrono::steady_clock::now();
            if (FirstSightOfHeldFileWait(wait)) {
                firstSight = now;
            }
            if (!other || !firstSight) {
                return;
            }
            waitedSeconds = std::chrono::duration<double>(now - *firstSight).count();
            // Past the short wait of a check of a file, not the command's minute.
            if (waitedSeconds < kFileCheckWaitMs / 1000.0 + 1.0) {
                return;
            }
            if (cancel) {
                wait.CancelButton()->click();
            } else {
                other->LetGo();
                other.reset();
            }
        });
        QString said;
        errorText.clear();
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kRestoreQuestionCaption);
            other = HoldInAnotherProcess(acme_.path, "begin exclusive;");
            ASSERT_TRUE(other->Held());
            run.Click(IDCANCEL);
        });
        script.ChooseFile(QString::fromStdString(saved));
        script.Then([&](ModalRun& run) {
            said = run.Caption() + QLatin1Char('|') + errorText;
            run.Click(cancel ? IDOK : kBoxButton1);
        });
        RestoreDatabaseCommand(window_);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        other.reset();
        EXPECT_GE(waitedSeconds, kFileCheckWaitMs / 1000.0 + 1.0);
        EXPECT_FALSE(said.contains(QString::fromUtf8(kOtherDataHeading))) << said.toStdString();
        if (cancel) {
            EXPECT_TRUE(said.startsWith(QStringLiteral("Restore Database|The backup was not restored.")))
                << said.toStdString();
            EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
            ExpectAcmeUntouchedAndOpen();
        } else {
            EXPECT_EQ(said, RestoreMessageTexts(RestoreMessage::R7).caption + QLatin1Char('|') +
                                RestoreMessageTexts(RestoreMessage::R7).text);
            EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1", "name = 'restored'"), 1);
        }
    }
}

// The page size of a file in write-ahead-log mode, as SQLite reads it, and
// the file's journal mode.
std::pair<int, std::string> PageSizeAndMode(const std::string& path)
{
    sqlite3* db = nullptr;
    std::pair<int, std::string> found{0, {}};
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "pragma page_size; pragma journal_mode;",
            [](void* out, int, char** values, char** names) {
                auto& pair = *static_cast<std::pair<int, std::string>*>(out);
                if (std::string(names[0]) == "page_size") {
                    pair.first = std::atoi(values[0]);
                } else {
                    pair.second = values[0];
                }
                return 0;
            },
            &found, nullptr);
    }
    sqlite3_close(db);
    return found;
}

// A company file another tool left in write-ahead-log mode takes a backup
// of another page size: the restore takes the file out of that mode for the
// copy, which needs the whole file. Another program that merely has the file
// open is waited for in sight: Cancel leaves the file as it was, in its mode;
// once the program lets go the backup is restored; a copy that did not
// happen after the mode was left (the staged backup changed meanwhile) puts
// the file back in that mode.
TEST_F(RestoreTest, AFileInWriteAheadLogModeTakesABackupOfAnotherPageSize)
{
    files_.dbclose();
    ExecOnFile(acme_.path, "pragma journal_mode = wal;");
    ExecOnFile(backup_.path, "pragma page_size = 1024; vacuum;");
    ASSERT_EQ(PageSizeAndMode(backup_.path).first, 1024);
    ASSERT_EQ(PageSizeAndMode(acme_.path), std::make_pair(4096, std::string("wal")));
    enum class Then { Cancel, StagedChanged, LetGo };
    const struct {
        const char* what;
        Then then;
    } cases[] = {
        {"a reader, Cancel", Then::Cancel},
        {"a reader lets go as the staged backup changes", Then::StagedChanged},
        {"a reader lets go", Then::LetGo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files_.dbclose();
        // Taken before this process opens the file: a child forked from a
        // process with a file open in that mode shares SQLite's record of its
        // lock and takes none of its own.
        const std::unique_ptr<HeldByChild> other =
            HoldInAnotherProcess(acme_.path, "begin; select count(*) from sqlite_master;");
        ASSERT_TRUE(other->Held());
        OpenAcme();
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (!FirstSightOfHeldFileWait(wait)) {
                return;
            }
            ++waits;
            if (c.then == Then::Cancel) {
                wait.CancelButton()->click();
                return;
            }
            if (c.then == Then::StagedChanged) {
                std::ofstream(StagedNow(), std::ios::binary | std::ios::app) << "x";
            }
            other->LetGo();
        });
        QString said;
        Restore(backup_.path, [&](ModalScript& script) {
            ExpectOtherData(script);
            script.Then([&](ModalRun& run) {
                said = run.Caption() + QLatin1Char('|') + errorText;
                run.Click(IDOK);
            });
        });
        other->LetGo();
        EXPECT_EQ(waits, 1) << "no wait window";
        if (c.then == Then::LetGo) {
            EXPECT_EQ(said, RestoreMessageTexts(RestoreMessage::R7).caption + QLatin1Char('|') +
                                RestoreMessageTexts(RestoreMessage::R7).text);
            continue;
        }
        const QString expected = c.then == Then::Cancel
                                     ? QStringLiteral("Restore Database|The backup was not restored.")
                                     : QStringLiteral("Unable to restore from backup.|");
        EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
        EXPECT_FALSE(said.contains("write-ahead-log")) << said.toStdString();
        ExpectAcmeUntouchedAndOpen();
        files_.dbclose();
        EXPECT_EQ(PageSizeAndMode(acme_.path), std::make_pair(4096, std::string("wal")));
        EXPECT_EQ(Stored(acme_.path).name, "Acme");
    }
    EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
    EXPECT_EQ(PageSizeAndMode(acme_.path).first, 1024);
    EXPECT_EQ(WholeRowsOf(acme_.path, "companies_C_1"), WholeRowsOf(backup_.path, "companies_C_1"));
}

// What another program holding the company file runs, and how this
// program's wait for it gives up: Cancel, or the time runs out.
constexpr const char* kIdleHold = "select count(*) from sqlite_master;";
constexpr const char* kReaderHold = "begin; select count(*) from sqlite_master;";
constexpr const char* kWriterHold = "begin immediate;";
constexpr const char* kWholeHold = "begin exclusive;";
struct HoldThenGiveUp {
    std::string what;
    const char* hold;
    bool cancel; // else the wait runs out
};
std::vector<HoldThenGiveUp> GivingUpOn(const std::vector<std::pair<const char*, const char*>>& holds)
{
    std::vector<HoldThenGiveUp> cases;
    for (const auto& [what, hold] : holds) {
        cases.push_back({std::string(what) + ", Cancel", hold, true});
        cases.push_back({std::string(what) + ", the wait runs out", hold, false});
    }
    return cases;
}

// The second program's side: opens the company file, reads it and writes
// it (a commit that changes no value), none of it waiting for another
// program. Exits 0 when all of it was done at once.
int ReadAndWriteAtOnce(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        return 2;
    }
    sqlite3* db = nullptr;
    const bool done =
        sqlite3_open_v2(arguments.front().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "select count(*) from sqlite_master; begin immediate; update database set name = name; "
                     "commit;",
                     nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done ? 0 : 1;
}
const bool kReadAndWriteAtOnceRole = RegisterSecondProgramRole("read-and-write-at-once", ReadAndWriteAtOnce);

// The second program's side: opens the company file and holds what the
// statement takes until let go.
int HoldWithStatement(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        return 2;
    }
    sqlite3* db = nullptr;
    TellTestReady(sqlite3_open_v2(arguments[0].c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, arguments[1].c_str(), nullptr, nullptr, nullptr) == SQLITE_OK);
    WaitUntilLetGo();
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
const bool kHoldWithStatementRole =
    RegisterSecondProgramRole("restore-hold-with-statement", HoldWithStatement);

// The wait for the whole of a company file in write-ahead-log mode, which a
// backup of another page size needs, gives up on another program that has
// the file open (idle, reading or writing): Cancel, or the time runs out.
// What the wait took is given back before its box: with the company still
// open here, another program opens, reads and writes the file at once, and
// this program's Backup and the close's automatic backup are made; the
// file holds what it held, in its mode.
TEST_F(RestoreTest, AWaitForTheWholeFileThatGaveUpLeavesTheFileFreeToEveryone)
{
    files_.dbclose();
    ExecOnFile(acme_.path, "pragma journal_mode = wal;");
    ExecOnFile(backup_.path, "pragma page_size = 1024; vacuum;");
    const int companies = WholeRowsOf(acme_.path, "companies_C_1");
    const std::vector<HoldThenGiveUp> cases =
        GivingUpOn({{"idle", kIdleHold}, {"a reader", kReaderHold}, {"a writer", kWriterHold}});
    const fs::path automatic = larchwellDir().GetAutoBackupsDir();
    const std::string copy = (root_ / "saved" / "Acme by hand.db").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        files_.dbclose();
        CppSQLite3DB& company = DatabaseHolder1095::companyDatabase;
        company.setBusyTimeout(c.cancel ? CppSQLite3DB::kDefaultBusyTimeoutMs : 300);
        OpenAcme();
        // A program started anew, not a fork of this one, which has the
        // file open: a fork would share SQLite's record of its locks.
        SecondProgram other("restore-hold-with-statement", {acme_.path, c.hold});
        ASSERT_TRUE(other.Ready());
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (FirstSightOfHeldFileWait(wait)) {
                ++waits;
                if (c.cancel) {
                    wait.CancelButton()->click();
                }
            }
        });
        CLarchwell1095Dlg mainWindow;
        QString said;
        Restore(
            backup_.path,
            [&](ModalScript& script) {
                ExpectOtherData(script);
                script.Then([&](ModalRun& run) {
                    said = run.Caption() + QLatin1Char('|') + errorText;
                    run.Click(IDOK);
                });
            },
            [&] { mainWindow.OnRestoreDatabase(); });
        company.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
        other.LetGo();
        EXPECT_EQ(other.ExitStatus(), 0);
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Restore Database|The backup was not restored.")))
            << said.toStdString();
        ExpectAcmeUntouchedAndOpen();

        SecondProgram atOnce("read-and-write-at-once", {acme_.path});
        EXPECT_EQ(atOnce.ExitStatus(), 0) << "another program waited for the file or was refused";

        fs::remove(copy);
        ModalScript backup;
        backup.Answer(IDOK); // no cloud service set: no news of one
        backup.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kBackupSaveTitle);
            auto* files = qobject_cast<QFileDialog*>(&run.Window());
            ASSERT_NE(files, nullptr);
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            files->selectFile(QString::fromStdString(copy));
            name->setText(QString::fromStdString(copy));
            static_cast<QDialog*>(files)->accept();
        });
        backup.Then([](ModalRun& run) {
            EXPECT_EQ(run.Text(kBoxHeading), "Successfully created backup.");
            run.Click(kBoxButton1);
        });
        mainWindow.OnBackupDatabase();
        EXPECT_TRUE(backup.Problems().empty()) << backup.Problems().front();
        EXPECT_EQ(backup.Pending(), 0u);
        EXPECT_TRUE(fs::exists(copy) && Stored(copy).name == "Acme") << "no backup made";

        fs::remove_all(automatic);
        ModalScript close;
        mainWindow.CloseDatabase(true, true);
        EXPECT_TRUE(close.Problems().empty()) << close.Problems().front();
        EXPECT_EQ(close.Pending(), 0u);
        EXPECT_TRUE(fs::exists(automatic) && !fs::is_empty(automatic)) << "no automatic backup";

        EXPECT_EQ(PageSizeAndMode(acme_.path), std::make_pair(4096, std::string("wal")));
        EXPECT_EQ(Stored(acme_.path).name, "Acme");
        EXPECT_EQ(WholeRowsOf(acme_.path, "companies_C_1"), companies);
    }
}

// After the backup is in the company file, another program takes the file
// while the restored database is opened again: as a reader or a writer
// (which keep the open's own marks out) or whole (which keeps out even its
// reads); that wait gives up (Cancel, or its time runs out). The program
// goes on, with no company open and one box: the restore worked, why the
// company is not open, and how to open it. The restored data is whole and
// opens once the program lets go.
TEST_F(RestoreTest, ARestoredDatabaseThatCannotBeOpenedAgainLeavesTheProgramRunning)
{
    const std::vector<HoldThenGiveUp> cases =
        GivingUpOn({{"whole", kWholeHold}, {"a reader", kReaderHold}, {"a writer", kWriterHold}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool cancel = c.cancel;
        files_.dbclose();
        ExecOnFile(acme_.path, "update database set name = 'Acme';");
        OpenAcme();
        CppSQLite3DB& company = DatabaseHolder1095::companyDatabase;
        company.setBusyTimeout(cancel ? CppSQLite3DB::kDefaultBusyTimeoutMs : 300);
        std::unique_ptr<HeldByChild> other;
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            const auto labels = wait.Window()->findChildren<QLabel*>();
            const bool reopening = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
                return label->text() == QStringLiteral("Opening the restored database");
            });
            if (!other && reopening) {
                other = HoldInAnotherProcess(acme_.path, c.hold);
                ASSERT_TRUE(other->Held());
            }
            if (FirstSightOfHeldFileWait(wait)) {
                ++waits;
                if (cancel) {
                    wait.CancelButton()->click();
                }
            }
        });
        QString said;
        Restore(backup_.path, [&](ModalScript& script) {
            ExpectOtherData(script);
            script.Then([&](ModalRun& run) {
                said = run.Caption() + QLatin1Char('|') + errorText;
                if (cancel && c.hold == kWholeHold) {
                    EXPECT_TRUE(run.SavePng(PngPath("admin", "restore_not_reopened")));
                }
                run.Click(IDOK);
            });
        });
        company.setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs);
        ASSERT_TRUE(other);
        EXPECT_EQ(waits, 1);
        const RestoreMessageText text = RestoreMessageTexts(RestoreMessage::NotReopened);
        EXPECT_TRUE(said.startsWith(text.caption + QLatin1Char('|') + text.text)) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(kFileHeldText))) << said.toStdString();
        EXPECT_TRUE(said.endsWith(QString::fromStdString(acme_.path))) << said.toStdString();
        EXPECT_EQ(files_.isreadycom(), 0);
        other->LetGo();
        EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
        OpenAcme();
        EXPECT_EQ(files_.getname(), "Acme Backup");
    }
}

// The chosen backup is read under SQLite's lock: a program writing its save
// into it (holding it whole) is waited for in sight, and Cancel stops the
// restore with one box, the company as it was; once the program is done,
// the backup it saved is restored.
TEST_F(RestoreTest, ABackupAnotherProgramIsSavingIsWaitedForInSight)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "let go");
        OpenAcme();
        const std::string before = ReadBytes(acme_.path);
        std::unique_ptr<HeldByChild> other = HoldInAnotherProcess(backup_.path, "begin exclusive;");
        ASSERT_TRUE(other->Held());
        int waits = 0;
        WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
            if (!FirstSightOfHeldFileWait(wait)) {
                return;
            }
            ++waits;
            if (cancel) {
                wait.CancelButton()->click();
            } else {
                other->LetGo();
            }
        });
        QString said;
        Restore(backup_.path, [&](ModalScript& script) {
            if (!cancel) {
                ExpectOtherData(script);
            }
            script.Then([&](ModalRun& run) {
                said = run.Caption() + QLatin1Char('|') + errorText;
                run.Click(IDOK);
            });
        });
        other->LetGo();
        EXPECT_EQ(waits, 1);
        if (!cancel) {
            EXPECT_EQ(said, RestoreMessageTexts(RestoreMessage::R7).caption + QLatin1Char('|') +
                                RestoreMessageTexts(RestoreMessage::R7).text);
            EXPECT_EQ(Stored(acme_.path).name, "Acme Backup");
            continue;
        }
        ExpectStoppedOnHeldFile(said, before);
    }
}

// Cancel at the restore's login while another program holds the company
// file whole: the login's box is the command's one box. The company stayed
// as it was, so nothing of it is read again after the login (no wait for
// the file, no second box).
TEST_F(RestoreTest, CancelAtTheLoginBesideAHolderGivesOneBox)
{
    AddAccounts(backup_.path);
    OpenAcme();
    const std::string before = ReadBytes(acme_.path);
    CLarchwell1095Dlg mainWindow;
    std::unique_ptr<HeldByChild> other;
    int waits = 0;
    WaitWindowWatch watch([&](ui::ProgressWindow& wait) {
        if (FirstSightOfHeldFileWait(wait)) {
            ++waits;
            wait.CancelButton()->click();
        }
    });
    Restore(
        backup_.path,
        [&](ModalScript& script) {
            ExpectOtherData(script);
            script.Then([&](ModalRun& run) {
                other = HoldInAnotherProcess(acme_.path, "begin exclusive;");
                ASSERT_TRUE(other->Held());
                run.Click(kCancelLogin);
            });
            ExpectRestoreError(script, RestoreMessage::R5b);
        },
        [&] { mainWindow.OnRestoreDatabase(); });
    ASSERT_TRUE(other);
    other->LetGo();
    EXPECT_EQ(waits, 0);
    EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
    ExpectAcmeUntouchedAndOpen();
    EXPECT_FALSE(StagedLeft());
}

// The second program's side: looks at a company file as another program
// finds it. Copies its bytes, as they lie, to the second path, and opens it
// read-only and reads it. Exits 0 when it read the file and no journal lies
// beside it; else 1 for a journal, 2 for a read that failed, 4 for no copy,
// added up.
int LookAtTheFile(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        return 8;
    }
    const std::string& path = arguments[0];
    int found = fs::exists(path + "-journal") ? 1 : 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "select count(*) from sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        found += 2;
    }
    sqlite3_close(db);
    std::error_code error;
    if (!fs::copy_file(path, arguments[1], fs::copy_options::overwrite_existing, error)) {
        found += 4;
    }
    return found;
}
const bool kLookAtTheFileRole = RegisterSecondProgramRole("look-at-the-file", LookAtTheFile);

// A disk that fills up (ENOSPC from the write) is said as a full disk, with
// the system's reason, never as a matter of access rights: in the backups
// folder as the backup is staged there, and beside the company file as the
// backup is written into it, in either journal mode, with no room at all,
// room for part of the backup, or room for the backup but not its journal.
// A write that failed is undone before its box: at the moment the box
// shows, another program finds the company file's bytes as they were, no
// journal beside it, and reads it. Afterwards the file is as it was, and
// open.
TEST_F(RestoreTest, AFullDiskIsSaidAsSuchAndTheFileIsUnchanged)
{
    if (!RunsWithFullDiskShim()) {
        return;
    }
    files_.dbclose();
    ExecOnFile(acme_.path, kManyEmployees);
    // A backup larger than the company file, and than what SQLite keeps in
    // memory of a change: its write grows the file, and some of its pages
    // go into the file before the commit.
    ExecOnFile(backup_.path, "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
                             "insert into recipient_C_1 (PK, Company_FK, name) "
                             "select i, 0, hex(randomblob(200)) from n;");
    const int employees = WholeRowsOf(acme_.path, "recipient_C_1");
    const auto size = static_cast<unsigned long long>(fs::file_size(acme_.path));
    const auto growth = static_cast<unsigned long long>(fs::file_size(backup_.path)) - size;
    ASSERT_GT(growth, size);
    struct Case {
        const char* name;
        bool writeAheadLog;
        bool staging; // the backups folder is full, else the company file's
        unsigned long long room;
    };
    // Beside the company file the room is shared with its journal or log,
    // which takes about the file's size before the file grows.
    const unsigned long long journal = size + 64 * 1024;
    const Case cases[] = {
        {"the staged copy", false, true, 0},
        {"the write, no room", false, false, 0},
        {"the write, room for part of the backup", false, false, journal + growth / 20},
        {"the write, room for the backup but not its journal", false, false, growth},
        {"the write in write-ahead-log mode, no room", true, false, 0},
        {"the write in write-ahead-log mode, room for part of the backup", true, false, journal + growth / 2},
        {"the write in write-ahead-log mode, room for the backup but not its log", true, false, growth},
    };
    const std::string seen = (root_ / "seen.db").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.writeAheadLog) {
            ExecOnFile(acme_.path, "pragma journal_mode = wal;");
        }
        const std::string before = ReadBytes(acme_.path);
        OpenAcme();
        {
            const FullDisk full(c.staging ? larchwellDir().GetBackupsDir() : acme_.path, c.room);
            Restore(backup_.path, [&](ModalScript& script) {
                if (!c.staging) {
                    ExpectOtherData(script);
                }
                const RestoreMessage message =
                    c.staging ? RestoreMessage::StagingDiskFull : RestoreMessage::DiskFull;
                const RestoreMessageText text = RestoreMessageTexts(message);
                script.Then([&, text](ModalRun& run) {
                    EXPECT_EQ(run.Caption(), text.caption);
                    EXPECT_TRUE(errorText.startsWith(
                        text.text + QString::fromStdString(c.staging ? backup_.path : std::string())))
                        << errorText.toStdString();
                    EXPECT_TRUE(errorText.endsWith("\n\n" + QString::fromStdString(std::strerror(ENOSPC))))
                        << errorText.toStdString();
                    EXPECT_TRUE(
                        errorText.contains(QString::fromStdString(c.staging ? backup_.path : acme_.path)));
                    EXPECT_FALSE(errorText.contains("Read & Write access"));
                    if (c.room == 0) {
                        EXPECT_TRUE(run.SavePng(PngPath("admin", c.staging ? "restore-staging-full-disk"
                                                                           : "restore-write-full-disk")));
                    }
                    // As the box shows, the file is as the box says.
                    SecondProgram look("look-at-the-file", {acme_.path, seen});
                    EXPECT_EQ(look.ExitStatus(), 0) << "1: a journal beside the file, 2: unread, 4: no copy";
                    EXPECT_TRUE(ReadBytes(seen) == before) << "the company file changed";
                    run.Click(IDOK);
                });
            });
        }
        ExpectAcmeUntouchedAndOpen();
        EXPECT_EQ(window_.closes, 0);
        EXPECT_FALSE(StagedLeft());
        files_.dbclose();
        if (!c.writeAheadLog) {
            EXPECT_TRUE(ReadBytes(acme_.path) == before) << "the company file changed";
        }
        EXPECT_EQ(PageSizeAndMode(acme_.path).second, c.writeAheadLog ? "wal" : "delete");
        EXPECT_TRUE(FileAlonePassesIntegrityCheck(acme_.path));
        EXPECT_EQ(Stored(acme_.path).name, "Acme");
        EXPECT_EQ(WholeRowsOf(acme_.path, "recipient_C_1"), employees);
    }
}

} // namespace
} // namespace lw

// The reads of the main window's commands while another program holds the
// company file: each waits in the program's wait window, which says why and
// offers Cancel; a Cancel ends the command with a box naming the cause, and
// nothing is shown as read or stored.
#include "app/admin/cloud_backup.h"
#include "app/admin/database_manager.h"
#include "app/admin/rename_database.h"
#include "app/admin/user_accounts.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/output/efile_dialog.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "app/state/write_lock_wait.h"
#include "library/database/current_login.h"
#include "library/database/long_work.h"
#include "main_window_fixture.h"
#include "platform/ui/modal_run.h"
#include "platform/ui/progress_window.h"
#include "support/bytes_elsewhere.h"
#include "support/second_program.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace lw {
namespace {

using namespace main_window;
using test::kGeneral;
using ui::testing::ModalRun;
namespace cmd = command;

// Read by another process: an open and close here would drop the program's
// locks on the file it has open.
std::string FileBytes(const std::string& path)
{
    return test::BytesReadElsewhere(path);
}

// The second program that holds the file ("read", "write" or "exclusive")
// is the one the conversion tests start.
constexpr const char* kHoldRole = "conversion-hold-company-file";

// Another process copies a file byte for byte: a file the program has open
// is read from there, since a descriptor of it opened and closed in the
// program's own process would end the program's locks on it.
int CopyFileBytes(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        return 2;
    }
    std::error_code error;
    const bool copied = std::filesystem::copy_file(arguments[0], arguments[1],
                                                   std::filesystem::copy_options::overwrite_existing, error);
    test::TellTestReady(copied);
    return copied ? 0 : 1;
}
const bool kCopyFileBytesRole = test::RegisterSecondProgramRole("held-reads-copy-file-bytes", CopyFileBytes);

// The bytes of a file the program may have open, as another process reads them.
std::string BytesReadElsewhere(const std::string& path)
{
    const std::string copy = path + ".bytes";
    test::SecondProgram reader("held-reads-copy-file-bytes", {path, copy});
    EXPECT_TRUE(reader.Ready());
    EXPECT_EQ(reader.ExitStatus(), 0);
    std::string bytes = FileBytes(copy);
    std::filesystem::remove(copy);
    return bytes;
}

// Every text a box shows.
QString BoxText(const ModalRun& run)
{
    QStringList texts;
    for (const QLabel* label : run.Window().findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QTextEdit* edit : run.Window().findChildren<QTextEdit*>()) {
        texts << edit->toPlainText();
    }
    for (const QPlainTextEdit* edit : run.Window().findChildren<QPlainTextEdit*>()) {
        texts << edit->toPlainText();
    }
    for (const QLineEdit* edit : run.Window().findChildren<QLineEdit*>()) {
        texts << edit->text();
    }
    return texts.join(QLatin1Char('|'));
}

class HeldFileReadsTest : public test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        showDelay_ = ui::ProgressWindow::ShowDelay();
        ui::ProgressWindow::SetShowDelay(0);
        // The wait window, once it says what it waits for, is seen and cancelled.
        ui::ProgressWindow::SetObserver([this](ui::ProgressWindow& window) {
            for (const QLabel* label : window.Window()->findChildren<QLabel*>()) {
                if (label->isVisible() && label->text() == QString::fromUtf8(kFileHeldText)) {
                    if (!waitSeen_ && !pictured_) {
                        pictured_ = window.Window()->grab().save(test::PngPath("shell", "held_file_wait"));
                    }
                    waitSeen_ = true;
                    window.CancelButton()->click();
                }
            }
        });
    }
    void TearDown() override
    {
        ui::ProgressWindow::SetObserver(nullptr);
        ui::ProgressWindow::SetShowDelay(showDelay_);
        MainWindowTest::TearDown();
    }

    int showDelay_ = 0;
    bool waitSeen_ = false;
    bool pictured_ = false;
};

// What one command showed while another program held the file: the wait
// windows it cancelled, the boxes naming the cause and any other window.
struct Seen {
    int waits = 0;
    QStringList heldBoxes;
    QStringList otherWindows;
};

// Cancels each wait window as it shows, counting them. A window whose
// Cancel is greyed waits for no other program (the close's automatic
// backup shows one of its own): it is not counted.
void CancelEachWait(Seen& seen)
{
    ui::ProgressWindow::SetObserver([&seen](ui::ProgressWindow& window) {
        if (!window.Cancelled() && window.CancelButton()->isEnabled()) {
            ++seen.waits;
            window.CancelButton()->click();
        }
    });
}

// A script step that notes the window it gets and closes it: a box naming
// the cause, else any other window (a question of the command is answered
// by `answer`, which says whether it took the window).
// The first box naming the cause is pictured as `png` when one is given.
ui::testing::ModalScript::Step Note(Seen& seen, std::function<bool(ModalRun&)> answer = nullptr,
                                    const char* png = nullptr)
{
    return [&seen, answer, png](ModalRun& run) {
        if (answer && answer(run)) {
            return;
        }
        const QString text = BoxText(run);
        const bool held = text.contains(QString::fromUtf8(kFileHeldText));
        if (held && png != nullptr && seen.heldBoxes.isEmpty()) {
            EXPECT_TRUE(run.SavePng(test::PngPath("shell", png)));
        }
        (held ? seen.heldBoxes : seen.otherWindows) << run.Caption() + QLatin1Char('|') + text;
        run.End(ui::IDCANCEL);
    };
}

// A command of the main window, run with the employer chosen and its
// employees highlighted, and the box it ends with.
struct Command {
    const char* name;
    std::function<void(CLarchwell1095Dlg&, ModalRun&)> run;
    const char* first; // what the box says did not happen
};

TEST_F(HeldFileReadsTest, EachCommandsReadsWaitInSightAndACancelSaysWhyAndStoresNothing)
{
    const Command commands[] = {
        {"print employee forms",
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kPrintEmployeeForms); },
         "The forms were not printed."},
        {"print employer forms",
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kPrintEmployerForms); },
         "The forms were not printed."},
        {"e-file command", [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kEFile); },
         "The e-file was not created."},
        {"e-file dialog",
         [](CLarchwell1095Dlg& w, ModalRun&) {
             EFile efile(&w);
             efile.DoModal();
         },
         "The e-file was not created."},
        {"update employee",
         [](CLarchwell1095Dlg& w, ModalRun& run) {
             ASSERT_TRUE(ui::testing::SelectRows(w, kEmployeeList, {0}));
             ASSERT_TRUE(run.Click(kUpdateEmployee));
         },
         "The employee was not opened."},
        {"employee list",
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kSortEmployeesDescending); },
         "The list was not read again"},
    };
    int made = 0;
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        const std::string path = CreateDatabase("Held " + std::to_string(++made));
        ASSERT_FALSE(path.empty());
        currentCompanyPK = AddEmployer(kGeneral, "Acme Health");
        AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea", "", false}});
        std::string before;
        QStringList rowsBefore;
        QStringList rowsAfter;
        QString said;
        waitSeen_ = false;
        Run({[&](ModalRun& run) {
                 ChooseEmployer(run, kGeneral);
                 ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0, 1}));
                 rowsBefore = Rows(kEmployeeList);
                 before = FileBytes(path);
                 test::SecondProgram other(kHoldRole, {path, "exclusive"});
                 ASSERT_TRUE(other.Ready());
                 command.run(window_, run);
                 rowsAfter = Rows(kEmployeeList);
                 other.LetGo();
                 EXPECT_EQ(other.ExitStatus(), 0);
                 window_.EndDialog(ui::IDCANCEL);
             },
             [&](ModalRun& box) {
                 said = BoxText(box);
                 if (made == 1) {
                     EXPECT_TRUE(box.SavePng(test::PngPath("shell", "held_file_print")));
                 }
                 box.End(ui::IDOK);
             }});
        EXPECT_TRUE(waitSeen_) << "no wait window said why";
        EXPECT_TRUE(said.contains(QString::fromUtf8(command.first))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(kFileHeldText))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("ERRORS")))
            << "a failed read listed as a record with errors";
        EXPECT_EQ(rowsAfter, rowsBefore) << "the list shows what it showed";
        EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
    }
}

// Opening a company file that another program holds, reading or writing or
// keeping readers out: the open waits in sight, and a Cancel leaves nothing
// open and says why, not only that the file could not be opened.
TEST_F(HeldFileReadsTest, AnOpenOfAHeldFileSaysWhyAndLeavesNothingOpen)
{
    int made = 0;
    for (const char* hold : {"read", "write", "exclusive"}) {
        SCOPED_TRACE(hold);
        const std::string name = "Opened " + std::to_string(++made);
        const std::string path = CreateDatabase(name);
        AddEmployer(kGeneral, "Acme Health");
        window_.CloseDatabase(true, true);
        const std::string before = FileBytes(path);
        DatabaseInfo entry(name, path, 2025, false, "", name, 0);
        waitSeen_ = false;
        QString said;
        ui::testing::ModalScript script;
        script.Then([&](ModalRun& box) {
            said = BoxText(box);
            box.End(ui::IDOK);
        });
        {
            test::SecondProgram other(kHoldRole, {path, hold});
            ASSERT_TRUE(other.Ready());
            EXPECT_FALSE(window_.OpenCompanyDatabase(&entry));
            other.LetGo();
        }
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(waitSeen_);
        EXPECT_TRUE(said.contains(QStringLiteral("Unable to open"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(kFileHeldText))) << said.toStdString();
        EXPECT_EQ(loginFacade.readydb(), 0) << "nothing stays open";
        EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
    }
}

// One Cancel ends the whole command: no further wait window, one box naming
// the cause, nothing shown as missing or empty, nothing stored. Each command
// starts at the door a clerk uses (a menu item, a button).
TEST_F(HeldFileReadsTest, OneCancelEndsTheWholeCommandWithOneBoxNamingTheCause)
{
    struct HeldCommand {
        const char* name;
        int family;
        std::vector<const char*> holds; // how the other program holds the file
        std::function<void(CLarchwell1095Dlg&, ModalRun&)> start;
        std::function<bool(ModalRun&)> answer = nullptr; // the command's own question
    };
    // Reads wait for a program that keeps readers out; stores for one that
    // writes as well.
    const std::vector<const char*> reading{"exclusive"};
    const auto yes = [](ModalRun& run) {
        return BoxText(run).contains(QStringLiteral("Are you sure")) && run.Click(ui::IDOK);
    };
    const HeldCommand commands[] = {
        {"sort employees", kGeneral, reading,
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kSortEmployeesDescending); }},
        {"update general employer", kGeneral, reading,
         [](CLarchwell1095Dlg&, ModalRun& run) { run.Click(kUpdateEmployer); }},
        {"update ALE employer", test::kAle, reading,
         [](CLarchwell1095Dlg&, ModalRun& run) { run.Click(kUpdateEmployer); }},
        {"convert general to ALE",
         kGeneral,
         {"write", "exclusive"},
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kConvertGeneralToAle); },
         yes},
        // Backup names the cause in a box of its own, which must be the only one.
        {"backup database", kGeneral, reading,
         [](CLarchwell1095Dlg& w, ModalRun&) { w.SendCommand(cmd::kBackupDatabase); },
         [](ModalRun& run) {
             if (run.Caption() != QString::fromUtf8(kCloudBackupCaption)) {
                 return false;
             }
             // The backup's own dialog (with its cloud check), then its notice.
             if (!run.Window().findChildren<QCheckBox*>().isEmpty()) {
                 return run.Click(ui::IDOK);
             }
             run.End(ui::IDOK);
             return true;
         }},
        // Restore names the cause in a box of its own and replaces nothing.
        {"restore database", kGeneral, reading,
         [](CLarchwell1095Dlg& w, ModalRun&) {
             currentUserType = 1; // an administrator's login, taken before the file was held
             w.SendCommand(cmd::kRestoreDatabase);
         }},
    };
    int made = 0;
    for (const HeldCommand& command : commands) {
        for (const char* hold : command.holds) {
            SCOPED_TRACE(testing::Message() << command.name << ", another program " << hold << "s");
            const std::string path = CreateDatabase("Held command " + std::to_string(++made));
            currentCompanyPK = AddEmployer(command.family, "Acme Health");
            AddEmployees(command.family, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}});
            Seen seen;
            CancelEachWait(seen);
            QStringList employersBefore;
            QStringList employersAfter;
            QStringList employeesBefore;
            QStringList employeesAfter;
            std::string before;
            std::vector<ui::testing::ModalScript::Step> steps{[&](ModalRun& run) {
                ChooseEmployer(run, command.family);
                employersBefore = Rows(kEmployerList);
                employeesBefore = Rows(kEmployeeList);
                before = FileBytes(path);
                test::SecondProgram other(kHoldRole, {path, hold});
                ASSERT_TRUE(other.Ready());
                command.start(window_, run);
                employersAfter = Rows(kEmployerList);
                employeesAfter = Rows(kEmployeeList);
                other.LetGo();
                EXPECT_EQ(other.ExitStatus(), 0);
                window_.EndDialog(ui::IDCANCEL);
            }};
            for (int box = 0; box < 6; ++box) {
                steps.push_back(Note(seen, command.answer));
            }
            Run(std::move(steps), 6);
            ui::ProgressWindow::SetObserver(nullptr);
            EXPECT_EQ(seen.waits, 1) << "one Cancel ends the command";
            EXPECT_EQ(seen.heldBoxes.size(), 1) << seen.heldBoxes.join(QLatin1Char('#')).toStdString();
            EXPECT_TRUE(seen.otherWindows.isEmpty())
                << seen.otherWindows.join(QLatin1Char('#')).toStdString();
            EXPECT_FALSE(employersBefore.isEmpty());
            EXPECT_EQ(employersAfter, employersBefore) << "the employer list keeps its rows";
            EXPECT_EQ(employeesAfter, employeesBefore) << "the employee list keeps its rows";
            EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
        }
    }
}

// The commands of the windows the main window opens, Admin and Database
// Manager, and closing the database, while another program holds a company
// file: one wait, one box that says what happened and names the cause; no
// window opens on a read that gave up, no account is added, changed or made
// administrator, no file is renamed. Each row takes the hold in the window
// it runs in, where that window reads the file as it opens.
TEST_F(HeldFileReadsTest, OneCancelEndsACommandOfTheAdminAndManagerWindowsAndTheClose)
{
    struct WindowCommand {
        const char* name;
        std::vector<const char*> holds;
        int opens; // the main window's command that opens the window; 0: none
        // In the window (or the main window), the file held: starts the command.
        std::function<void(ModalRun&)> start;
        std::function<bool(ModalRun&)> answer; // the windows the command opens
        const char* said;                      // what the box says happened
        bool holdsOther = false;               // another database's file is held, not the open one
        bool closes = false;                   // the command closes the database
        const char* png = nullptr;             // the picture of its box
    };
    const std::vector<const char*> each{"exclusive", "write", "read"};
    const std::vector<const char*> reading{"exclusive"};
    const QString typed = QStringLiteral("changed1");
    // The details window, when it opens, gets a name and a password and
    // stores them; it is closed once the store gave up, keeping what was typed.
    QStringList detailsSeen;
    const auto details = [&](ModalRun& run) {
        if (dynamic_cast<UserDetailsDialog*>(run.Target()) == nullptr) {
            return false; // its boxes have its caption
        }
        detailsSeen << run.Text(kUserName);
        run.Target()->SetText(kUserName, QStringLiteral("newclerk"));
        run.Target()->SetText(kUserPassword, typed);
        run.Target()->SetText(kUserPasswordAgain, typed);
        run.Click(userDetailsMode == kAddUserMode ? kDetailsAddUser : kDetailsUpdateUser);
        EXPECT_TRUE(run.Window().isVisible()) << "the window stays with what was typed";
        EXPECT_EQ(run.Text(kUserPassword), typed);
        run.End(ui::IDCANCEL);
        return true;
    };
    // The database the rename row renames: the one of the row's own run.
    QString otherName;
    const auto renamed = [](ModalRun& run) {
        if (BoxText(run).contains(QStringLiteral("Continue anyway?"))) {
            return run.Click(kBoxButton1);
        }
        if (run.Caption() != QStringLiteral("Rename Database")) {
            return false;
        }
        run.Type(kRenameNewName, QStringLiteral("Other Renamed"), true);
        return run.Click(ui::IDOK);
    };
    const WindowCommand commands[] = {
        {"open the Database Manager", reading, 0,
         [this](ModalRun&) { window_.SendCommand(cmd::kDatabaseManager); }, nullptr,
         "The Database Manager was not opened."},
        {"rename a database", each, cmd::kDatabaseManager,
         [&otherName](ModalRun& manager) {
             const ui::Dialog& list = *manager.Target();
             int row = 0;
             while (row < list.GetCount(kManagerList) &&
                    !list.GetItemText(kManagerList, row).endsWith(otherName)) {
                 ++row;
             }
             ASSERT_TRUE(ui::testing::ClickRow(*manager.Target(), kManagerList, row));
             manager.Click(kManagerRename);
         },
         renamed, "The database was not renamed.", true},
        {"add a user", each, cmd::kAdmin, [](ModalRun& admin) { admin.Click(kAdminAddUser); }, details,
         "The user was not added.", false, false, "held_file_add_user"},
        {"change a password", reading, cmd::kAdmin,
         [](ModalRun& admin) {
             ASSERT_TRUE(admin.Select(kUserList, 0));
             admin.Click(kAdminUpdateUser);
         },
         details, "The user was not opened."},
        {"change a password",
         {"write", "read"},
         cmd::kAdmin,
         [](ModalRun& admin) {
             ASSERT_TRUE(admin.Select(kUserList, 0));
             admin.Click(kAdminUpdateUser);
         },
         details,
         "The user was not saved."},
        {"close the database", each, 0, [this](ModalRun&) { window_.SendCommand(cmd::kCloseDatabase); },
         nullptr, "The database was closed", false, true, "held_file_close"},
    };
    int made = 0;
    for (const WindowCommand& command : commands) {
        for (const char* hold : command.holds) {
            SCOPED_TRACE(testing::Message() << command.name << ", another program " << hold << "s");
            otherName = QStringLiteral("Other %1").arg(++made);
            const std::string other = CreateDatabase(otherName.toStdString());
            const std::string path = CreateDatabase("Window command " + std::to_string(made));
            currentCompanyPK = AddEmployer(kGeneral, "Acme Health");
            AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}});
            loginFacade.GetLoginInfo();
            UserInfo clerk;
            clerk.setUserName("clerk");
            clerk.setPassword("secret1");
            clerk.setUserType(true);
            ASSERT_EQ(userInfoFacade.AddUserInfo(clerk), 1);
            const std::string held = command.holdsOther ? other : path;
            const std::string before = BytesReadElsewhere(held);
            Seen seen;
            CancelEachWait(seen);
            detailsSeen.clear();
            const auto holdAndStart = [&](ModalRun& run) {
                test::SecondProgram holder(kHoldRole, {held, hold});
                ASSERT_TRUE(holder.Ready());
                command.start(run);
                holder.LetGo();
                EXPECT_EQ(holder.ExitStatus(), 0);
            };
            std::vector<ui::testing::ModalScript::Step> steps{[&](ModalRun& run) {
                ChooseEmployer(run, kGeneral);
                if (command.opens == 0) {
                    holdAndStart(run);
                } else {
                    window_.SendCommand(command.opens);
                }
                window_.EndDialog(ui::IDCANCEL);
            }};
            if (command.opens != 0) {
                steps.push_back([&](ModalRun& window) {
                    holdAndStart(window);
                    window.End(ui::IDCANCEL);
                });
            }
            for (int box = 0; box < 6; ++box) {
                steps.push_back(Note(seen, command.answer, command.png));
            }
            Run(std::move(steps), 6);
            ui::ProgressWindow::SetObserver(nullptr);
            EXPECT_EQ(seen.waits, 1) << "one Cancel ends the command";
            EXPECT_EQ(seen.heldBoxes.size(), 1) << seen.heldBoxes.join(QLatin1Char('#')).toStdString()
                                                << seen.otherWindows.join(QLatin1Char('#')).toStdString();
            const QString said = seen.heldBoxes.value(0);
            EXPECT_TRUE(said.contains(QString::fromUtf8(command.said))) << said.toStdString();
            EXPECT_TRUE(seen.otherWindows.isEmpty())
                << seen.otherWindows.join(QLatin1Char('#')).toStdString();
            EXPECT_TRUE(detailsSeen.isEmpty() || std::string(hold) != "exclusive")
                << "a details window opened on a read that gave up";
            for (const QString& name : detailsSeen) {
                EXPECT_FALSE(name.isEmpty() && userDetailsMode == kUpdateUserMode)
                    << "a blank details window";
            }
            EXPECT_TRUE(BytesReadElsewhere(held) == before) << "the file changed";
            if (command.closes) {
                EXPECT_EQ(loginFacade.readydb(), 0) << "the close closes";
                EXPECT_FALSE(said.contains(QStringLiteral("was not done"))) << said.toStdString();
                EXPECT_TRUE(said.contains(std::string(hold) == "exclusive"
                                              ? QStringLiteral("its automatic backup was not made")
                                              : QStringLiteral("its automatic backup was made")))
                    << said.toStdString();
                continue;
            }
            EXPECT_TRUE(std::filesystem::exists(other)) << "the file was renamed";
            // No account was added or changed, and none became administrator.
            std::vector<std::string> accounts;
            for (const UserInfo& user : userInfoFacade.FillUserList()) {
                if (!IsBuiltInLoginName(user.getUserName())) {
                    accounts.push_back(user.getUserName() + (user.getUserType() ? "*" : ""));
                }
            }
            EXPECT_EQ(accounts, std::vector<std::string>{"clerk*"});
        }
    }
}

// A read that gave up answers nothing: after "The employer was not opened."
// the New Employer button stays as it was (the database has its employer),
// and while "The list was not read again" stands, the employee list shows
// the rows it showed.
TEST_F(HeldFileReadsTest, AGiveUpLeavesTheButtonsAndTheListAsTheyWere)
{
    const std::string path = CreateDatabase("Held buttons");
    currentCompanyPK = AddEmployer(kGeneral, "Acme Health");
    AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}});
    Seen seen;
    CancelEachWait(seen);
    const auto whileHeld = [&](const std::function<void()>& command) {
        test::SecondProgram other(kHoldRole, {path, "exclusive"});
        ASSERT_TRUE(other.Ready());
        command();
        other.LetGo();
    };
    QStringList rowsBefore;
    QStringList rowsWhileSaid;
    bool newEmployerBefore = true;
    bool newEmployerAfter = true;
    Run({[&](ModalRun& run) {
             ChooseEmployer(run, kGeneral);
             rowsBefore = Rows(kEmployeeList);
             newEmployerBefore = window_.IsEnabled(kNewEmployer);
             whileHeld([&] { run.Click(kUpdateEmployer); });
             newEmployerAfter = window_.IsEnabled(kNewEmployer);
             whileHeld([&] { window_.SendCommand(cmd::kSortEmployeesDescending); });
             window_.EndDialog(ui::IDCANCEL);
         },
         Note(seen),
         [&, note = Note(seen)](ModalRun& box) {
             rowsWhileSaid = Rows(kEmployeeList);
             note(box);
         }});
    ui::ProgressWindow::SetObserver(nullptr);
    ASSERT_EQ(seen.heldBoxes.size(), 2) << seen.heldBoxes.join(QLatin1Char('#')).toStdString();
    EXPECT_TRUE(seen.heldBoxes[0].contains(QStringLiteral("The employer was not opened.")));
    EXPECT_TRUE(seen.heldBoxes[1].contains(QStringLiteral("The list was not read again")));
    EXPECT_FALSE(newEmployerBefore);
    EXPECT_FALSE(newEmployerAfter) << "a count that gave up read as no employer";
    EXPECT_FALSE(rowsBefore.isEmpty());
    EXPECT_EQ(rowsWhileSaid, rowsBefore) << "the list was blank behind the box";
}

// An Escape meant for a box ends no program: a second quick press after the
// one that closed the box, one held down (its repeats marked as such or
// not), one typed while a command works. The main window's own Escape, no
// box and no Escape just before it, still ends the run.
TEST_F(HeldFileReadsTest, AnEscapeMeantForABoxDoesNotEndTheProgram)
{
    constexpr int kShowBox = 0x7F04;
    constexpr int kWorkWhileEscapeTyped = 0x7F05;
    window_.OnCommand(kShowBox, [] {
        setMessage(nullptr, QStringLiteral("Box"), QStringLiteral("A box."), 0);
        errorDialog.DoModal();
    });
    window_.OnCommand(kWorkWhileEscapeTyped,
                      [this] { ui::testing::PressKey(window_, QKeyCombination(Qt::Key_Escape)); });
    const auto mainWindowRuns = [this] {
        return window_.Window() != nullptr && window_.Window()->isVisible();
    };
    // Past the moment in which an Escape still belongs to the box or to the
    // Escape before it.
    const auto pause = [] {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1100) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    };
    const auto press = [](QWidget& window, bool repeat) {
        QWidget* focus = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(focus, &escape);
    };
    bool afterSecondPress = false;
    bool afterHeldDown = false;
    bool afterTypedInWork = false;
    Run({[&](ModalRun& run) {
             window_.SendCommand(kShowBox);
             run.PressKey(QKeyCombination(Qt::Key_Escape));
             afterSecondPress = mainWindowRuns();
             pause();
             press(run.Window(), true);
             press(run.Window(), false); // a repeat the window system did not mark
             afterHeldDown = mainWindowRuns();
             pause();
             window_.SendCommand(kWorkWhileEscapeTyped);
             afterTypedInWork = mainWindowRuns();
             pause();
             run.PressKey(QKeyCombination(Qt::Key_Escape)); // ends the run
         },
         [](ModalRun& box) { box.PressKey(QKeyCombination(Qt::Key_Escape)); }});
    EXPECT_TRUE(afterSecondPress) << "the second Escape at the box ended the program";
    EXPECT_TRUE(afterHeldDown) << "a held-down Escape ended the program";
    EXPECT_TRUE(afterTypedInWork) << "an Escape typed while a command worked ended the program";
}

// Next and Previous of the employee editor while another program holds the
// file: a Cancel leaves the editor on its employee and the walk as it was,
// with a box naming the cause; once the file is free, Next lands on the next
// employee and Previous on the one before.
TEST_F(HeldFileReadsTest, NextAndPreviousStayOnTheirEmployeeWhileTheFileIsHeld)
{
    const std::string path = CreateDatabase("Held walk");
    currentCompanyPK = AddEmployer(kGeneral, "Acme Health");
    AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}, {"Baker", "Bea"}, {"Cole", "Cy"}});
    Seen seen;
    CancelEachWait(seen);
    std::vector<std::string> shown;
    const auto held = [&](ModalRun& editor, int button) {
        test::SecondProgram other(kHoldRole, {path, "exclusive"});
        ASSERT_TRUE(other.Ready());
        EXPECT_TRUE(editor.Click(button));
        shown.push_back(currentGENEmployee.getLName());
        other.LetGo();
    };
    std::vector<ui::testing::ModalScript::Step> steps{
        [&](ModalRun& run) {
            ChooseEmployer(run, kGeneral);
            ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0}));
            ASSERT_TRUE(run.Click(kUpdateEmployee));
            window_.EndDialog(ui::IDCANCEL);
        },
        [&](ModalRun& editor) {
            shown.push_back(currentGENEmployee.getLName());
            held(editor, kGenNextEmployee);
            EXPECT_TRUE(editor.Click(kGenNextEmployee));
            shown.push_back(currentGENEmployee.getLName());
            held(editor, kGenPreviousEmployee);
            EXPECT_TRUE(editor.Click(kGenPreviousEmployee));
            shown.push_back(currentGENEmployee.getLName());
            EXPECT_TRUE(editor.Click(kGenNextEmployee));
            EXPECT_TRUE(editor.Click(kGenNextEmployee));
            shown.push_back(currentGENEmployee.getLName());
            editor.End(ui::IDCANCEL);
        }};
    for (int box = 0; box < 4; ++box) {
        steps.push_back(Note(seen, nullptr, "held_file_next"));
    }
    Run(std::move(steps), 4);
    ui::ProgressWindow::SetObserver(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"Adams", "Adams", "Baker", "Baker", "Adams", "Cole"}));
    EXPECT_EQ(seen.waits, 2);
    EXPECT_EQ(seen.heldBoxes.size(), 2) << seen.heldBoxes.join(QLatin1Char('#')).toStdString();
    EXPECT_TRUE(seen.otherWindows.isEmpty()) << seen.otherWindows.join(QLatin1Char('#')).toStdString();
}

// The E-File dialog's Create E-File Now is a command of its own each time it
// is pressed, also when the command that opened the dialog watches its own
// reads as the E-File command does: after one Cancel, a second press while
// the file is still held waits again, rather than being refused at once.
TEST_F(HeldFileReadsTest, EachPressOfCreateEFileWaitsForTheFileAgain)
{
    constexpr int kOpenEFile = 0x7F03;
    window_.OnCommand(kOpenEFile, [this] {
        const HeldFileWatch watch(QStringLiteral("Create E-File"));
        EFile efile(&window_);
        efile.DoModal();
    });
    const std::string path = CreateDatabase("Held e-file");
    currentCompanyPK = AddEmployer(kGeneral, "Acme Health");
    AddEmployees(kGeneral, currentCompanyPK, {{"Adams", "Ann"}});
    Seen seen;
    CancelEachWait(seen);
    const auto goOn = [](ModalRun& run) { return run.Click(kContinueAnyway); };
    std::vector<ui::testing::ModalScript::Step> steps{
        [&](ModalRun& run) {
            ChooseEmployer(run, kGeneral);
            ASSERT_TRUE(ui::testing::SelectRows(window_, kEmployeeList, {0}));
            window_.SendCommand(kOpenEFile);
            window_.EndDialog(ui::IDCANCEL);
        },
        [&](ModalRun& dialog) {
            test::SecondProgram other(kHoldRole, {path, "exclusive"});
            ASSERT_TRUE(other.Ready());
            EXPECT_TRUE(dialog.Click(efile::kCreateEFile));
            EXPECT_TRUE(dialog.Click(efile::kCreateEFile));
            other.LetGo();
            dialog.End(ui::IDCANCEL);
        }};
    for (int window = 0; window < 4; ++window) {
        steps.push_back(Note(seen, goOn));
    }
    Run(std::move(steps));
    ui::ProgressWindow::SetObserver(nullptr);
    EXPECT_EQ(seen.waits, 2);
    EXPECT_EQ(seen.heldBoxes.size(), 2) << seen.heldBoxes.join(QLatin1Char('#')).toStdString();
    EXPECT_TRUE(seen.otherWindows.isEmpty()) << seen.otherWindows.join(QLatin1Char('#')).toStdString();
}

// The seconds a command waits are counted once, across all of its waits, up
// to the most one wait may take: two waits of one command that come to more
// than the limit give up, and a later wait of the command gives up at once;
// the next command counts from nothing. The waits are told to the program's
// wait as a statement's steps tell it, with the time each has taken.
TEST_F(HeldFileReadsTest, ACommandCountsItsWaitOnceAcrossItsWaits)
{
    ui::ProgressWindow::SetObserver(nullptr);
    ui::ProgressWindow::SetShowDelay(1000000);
    const BusyWaitListener wait = SetBusyWaitListener({});
    SetBusyWaitListener(wait);
    ASSERT_TRUE(wait.waiting && wait.over);
    constexpr int kLimit = 1000;
    constexpr int kFirstCommand = 0x7F01;
    constexpr int kSecondCommand = 0x7F02;
    std::vector<bool> first;
    std::vector<bool> second;
    window_.OnCommand(kFirstCommand, [&] {
        first.push_back(wait.waiting(0, kLimit));
        first.push_back(wait.waiting(700, kLimit));
        wait.over(false); // the file came free after 0.7 s
        first.push_back(wait.waiting(0, kLimit));
        first.push_back(wait.waiting(200, kLimit));
        first.push_back(wait.waiting(300, kLimit)); // 1.0 s in all
        wait.over(true);
        first.push_back(wait.waiting(0, kLimit)); // a later statement of the command
        wait.over(true);
    });
    window_.OnCommand(kSecondCommand, [&] {
        second.push_back(wait.waiting(0, kLimit));
        second.push_back(wait.waiting(900, kLimit));
        wait.over(false);
    });
    Seen seen;
    Run({[&](ModalRun&) {
             window_.SendCommand(kFirstCommand);
             window_.SendCommand(kSecondCommand);
             window_.EndDialog(ui::IDCANCEL);
         },
         Note(seen, nullptr, "held_file_command")});
    EXPECT_EQ(first, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_EQ(second, (std::vector<bool>{true, true}));
    EXPECT_EQ(seen.heldBoxes.size(), 1) << "the command that gave up says why";
    EXPECT_TRUE(seen.otherWindows.isEmpty()) << seen.otherWindows.join(QLatin1Char('#')).toStdString();
}

} // namespace
} // namespace lw

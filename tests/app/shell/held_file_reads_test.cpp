// The reads of the main window's commands while another program holds the
// company file: each waits in the program's wait window, which says why and
// offers Cancel; a Cancel ends the command with a box naming the cause, and
// nothing is shown as read or stored.
#include "app/output/efile_dialog.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "app/state/write_lock_wait.h"
#include "main_window_fixture.h"
#include "platform/ui/progress_window.h"
#include "support/second_program.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <fstream>
#include <iterator>
#include <sqlite3.h>

namespace lw {
namespace {

using namespace main_window;
using test::kGeneral;
using ui::testing::ModalRun;
namespace cmd = command;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another program holding the file: reading it, writing to it, or in the
// middle of a commit that keeps readers out too, until let go.
int HoldCompanyFileAs(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 2) {
        return 2;
    }
    const std::string& how = arguments[1];
    const char* hold = how == "exclusive" ? "begin exclusive;"
                       : how == "write"   ? "begin immediate;"
                                          : "begin; select count(*) from sqlite_master;";
    sqlite3* db = nullptr;
    const bool held = sqlite3_open(arguments[0].c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, hold, nullptr, nullptr, nullptr) == SQLITE_OK;
    test::TellTestReady(held);
    test::WaitUntilLetGo();
    sqlite3_exec(db, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
const bool kHoldRole = test::RegisterSecondProgramRole("held-file-reads-hold", HoldCompanyFileAs);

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
};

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
                 test::SecondProgram other("held-file-reads-hold", {path, "exclusive"});
                 ASSERT_TRUE(other.Ready());
                 command.run(window_, run);
                 rowsAfter = Rows(kEmployeeList);
                 other.LetGo();
                 EXPECT_EQ(other.ExitStatus(), 0);
                 window_.EndDialog(ui::IDCANCEL);
             },
             [&](ModalRun& box) {
                 said = BoxText(box);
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
            test::SecondProgram other("held-file-reads-hold", {path, hold});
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

} // namespace
} // namespace lw

// The Database Manager over a real catalogue and real files: rows, marker and
// preselection, the refusals before a change, Rename, Move, Add and Locate,
// Find, and the open database left open throughout.
#include "app/admin/create_database.h"
#include "app/admin/find_database_dialog.h"
#include "app/admin/rename_database.h"
#include "app/common/welcome_dialog.h"
#include "app/common/work_files.h"
#include "library/database/company_schema.h"
#include "platform/system/open_file_mark.h"
#include "support/full_disk.h"
#include "support/hostile_company_files.h"
#include "support/other_program.h"
#include "support/unfinished_change.h"
#include "tests/app/admin/database_manager_fixture.h"
#include "tests/app/common/enter_answers_no.h"

#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using namespace lw::test;

// Drives the Database Manager dialog end to end against a real catalogue and real database files.
// Each test builds entries with Make and opens the dialog through RunManager, which takes two
// callbacks: one acts on the dialog, and the other is a ModalScript whose steps answer, in the
// order they appear, the modals each action raises. After each run the tests check the disk
// (FileExists, ReadBytes), the catalogue (Catalogued) and the name stored inside the file
// (Stored). This shows that a refused or failed change leaves all three as they were.
// AddDatabaseTest adds helpers for running Add and for spotting staged copies left in the
// configuration folder.
constexpr const char* kLongName = "Bolt Logistics Regional Holdings Database Name Of Sixty Chars";
// In the manager's message boxes the first button answers Yes and the second answers No. Naming
// them here keeps the case tables and scripts readable.
constexpr int kYes = kBoxButton1;
constexpr int kNo = kBoxButton2;

// Adds to the shared dialog fixture the steps that several tests repeat: the M3 warning answered
// Yes, a whole warned Move, and answering the rename prompt.
class DatabaseManagerTest : public DatabaseDialogsTest {
protected:
    // The M3 warning answered Yes.
    static void Warned(ModalScript& script) { ExpectMessage(script, ManagerMessage::M3, kYes); }

    // Moves the entry's file to the folder, warned; `after` answers what follows.
    void Move(const DatabaseInfo& entry, const QString& folder,
              const std::function<void(ModalScript&)>& after)
    {
        // The dialog callback picks the entry's row and sends Move. The script answers the M3
        // warning with Yes and then picks the folder. So `after` handles only what follows the
        // folder choice, such as Welcome, success or a refusal.
        RunManager(
            [&](DatabaseManager& dialog) {
                // Choose selects by path rather than by row number, so the rows can be in any
                // order.
                Choose(dialog, entry.path);
                dialog.SendCommand(kManagerMove);
            },
            [&](ModalScript& script) {
                Warned(script);
                script.ChooseFile(folder);
                after(script);
            });
    }

    // Scripts the rename prompt with `name`. A non-empty name is typed and OK is clicked as a user
    // would do it. The empty case goes round the disabled button.
    static void Renamed(ModalScript& script, const QString& name)
    {
        // The name is captured by copy, so the step does not depend on the caller's string still
        // existing when the prompt opens.
        script.Then([=](ModalRun& run) {
            if (name.isEmpty()) {
                // The prompt's OK is disabled for an empty name; its command
                // still reaches the manager's check.
                run.Target()->SetText(kRenameNewName, QString());
                run.Target()->SendCommand(IDOK);
                return;
            }
            // Typing and then clicking goes through the prompt's own enabling of OK, unlike the
            // empty case above.
            run.Type(kRenameNewName, name, true);
            run.Click(IDOK);
        });
    }
};

TEST_F(DatabaseManagerTest, RowsMarkTheOpenDatabaseAndPreselectIt)
{
    // There are three entries: one outside the year folder, one inside it with a long name, and
    // one whose file is then deleted.
    const DatabaseInfo acme = Make(root_ / "elsewhere", "Acme");
    const DatabaseInfo bolt = Make(fs::path(yearFolder_) / "Regional Offices", kLongName);
    // Gone stays catalogued after its file is removed. Making it the recent database is what later
    // makes it the candidate for preselection once nothing is open.
    const DatabaseInfo gone = Make(root_ / "gone", "Gone");
    fs::remove(gone.path);
    files_.setrecentdatabase(gone);

    // With Acme open its row is marked and chosen, and it cannot be opened again.
    ASSERT_EQ(files_.getinfopath1(acme.path), 1);
    // This first run has no script, because nothing in it raises a modal while Acme is open.
    RunManager([&](DatabaseManager& dialog) {
        for (const DatabaseInfo& entry : {acme, bolt, gone}) {
            // Only the open database's row carries the asterisk. Every row shows the year in a
            // fixed-width column before the name. Comparing against the full long name shows that
            // the name is not cut short.
            const QString marker = entry.path == acme.path ? "*  " : "    ";
            EXPECT_EQ(dialog.GetItemText(kManagerList, RowOf(entry.path)),
                      marker + "2025          " + QString::fromStdString(entry.name));
        }
        EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(acme.path));
        // OK stays off while the already open database is chosen. Rename, Create and Remove stay
        // on, and their refusals for the open database come later as messages.
        EXPECT_FALSE(dialog.IsEnabled(IDOK));
        EXPECT_TRUE(dialog.IsEnabled(kManagerRename));
        EXPECT_TRUE(dialog.IsEnabled(kManagerCreate));
        EXPECT_TRUE(dialog.IsEnabled(kManagerRemove));
        Choose(dialog, bolt.path);
        EXPECT_TRUE(dialog.IsEnabled(IDOK));
        // The path field follows the chosen row, here showing Bolt's file in the year folder.
        EXPECT_EQ(dialog.GetText(kManagerPath), QString::fromStdString(bolt.path));
        // The screenshot is taken with Bolt chosen, so the image shows the path field filled in
        // and the marker on Acme.
        EXPECT_TRUE(dialog.Window()->grab().save(PngPath("admin", "database_manager")));
    });
    // Closing Acme before the second run lets the recent entry, rather than an open one, decide
    // the preselection.
    files_.dbclose();

    // With none open the recent entry counts; its file has gone, so nothing
    // is selected and nothing is said until the user clicks it.
    DatabaseInfo chosen;
    RunManager(
        [&](DatabaseManager& dialog) {
            // With Acme closed, its row loses the asterisk and gets four spaces in its place.
            EXPECT_EQ(dialog.GetItemText(kManagerList, RowOf(acme.path)), "    2025          Acme");
            EXPECT_EQ(dialog.GetCurSel(kManagerList), -1);
            // With no row chosen, Rename is off.
            EXPECT_FALSE(dialog.IsEnabled(kManagerRename));
            // Clicking Gone's row raises the missing-selection message, which the script answers.
            // The row stays chosen, OK stays off, and the Add button turns into Locate.
            Choose(dialog, gone.path);
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(gone.path));
            EXPECT_FALSE(dialog.IsEnabled(IDOK));
            EXPECT_EQ(dialog.GetText(kManagerAdd), kLocateButtonText);
            ASSERT_TRUE(lw::ui::testing::ClickRow(dialog, kManagerList,
                                                  RowOf(gone.path))); // the selected row again: cleared
            // Clearing the selection empties the path field and disables Move and Remove. Create
            // stays on because it needs no row.
            EXPECT_EQ(dialog.GetCurSel(kManagerList), -1);
            EXPECT_EQ(dialog.GetText(kManagerPath), "");
            EXPECT_FALSE(dialog.IsEnabled(kManagerMove));
            EXPECT_FALSE(dialog.IsEnabled(kManagerRemove));
            EXPECT_TRUE(dialog.IsEnabled(kManagerCreate));
            // With no missing file chosen, the button reads Add again.
            EXPECT_EQ(dialog.GetText(kManagerAdd), kAddButtonText);
            // Choosing an existing file and sending OK records that entry on the dialog and counts
            // one open request. The entry is copied out so it can be checked after the dialog
            // closes.
            Choose(dialog, acme.path);
            dialog.SendCommand(IDOK);
            chosen = dialog.selectedEntry;
            EXPECT_EQ(dialog.openRequested, 1);
        },
        [](ModalScript& script) {
            // The only modal in this run is the missing-selection message raised by choosing Gone.
            script.Then([](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kMissingSelectionCaption);
                EXPECT_EQ(run.Text(kErrorText), kMissingSelectionText);
                run.Click(IDOK);
            });
        });
    EXPECT_EQ(chosen.path, acme.path);
}

// Create New Database makes and selects a new database; Remove from List
// takes an entry off the list after a question, never its file, and never
// the open database.
TEST_F(DatabaseManagerTest, CreateNewDatabaseAndRemoveFromListDoWhatTheySay)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    const DatabaseInfo beta = Make(root_ / "b", "Beta");
    const DatabaseInfo gone = Make(root_ / "g", "Gone");
    fs::remove(gone.path);
    // Gone is made the recent entry so that removing it must also clear the recent record, as
    // checked at the end.
    files_.setrecentdatabase(gone);
    ASSERT_EQ(files_.getinfopath1(acme.path), 1);
    // Create is expected to put Cedar's file in the year folder under the name followed by the
    // year.
    const std::string cedar = yearFolder_ + "Cedar 2025.db";
    RunManager(
        [&](DatabaseManager& dialog) {
            // Create opens its own dialog, answered by the first script step. The manager then
            // selects the new Cedar row and enables OK for it.
            dialog.SendCommand(kManagerCreate);
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(cedar));
            EXPECT_TRUE(dialog.IsEnabled(IDOK));
            Choose(dialog, acme.path);
            dialog.SendCommand(kManagerRemove); // Acme is open: refused
            Choose(dialog, beta.path);
            dialog.SendCommand(kManagerRemove); // answered No
            Choose(dialog, gone.path);
            dialog.SendCommand(kManagerRemove); // answered Yes
            // There were four rows (Acme, Beta, Gone and Cedar). Removing Gone leaves three.
            // Nothing is selected after a removal, so Remove turns off.
            EXPECT_EQ(dialog.GetCount(kManagerList), 3);
            EXPECT_EQ(dialog.GetCurSel(kManagerList), -1);
            EXPECT_FALSE(dialog.IsEnabled(kManagerRemove));
        },
        [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                // The first modal must be the Create dialog itself, which is identified by its
                // template id.
                EXPECT_EQ(run.Target()->Template().id, kCreateDialog);
                run.Type(kCreateName, "Cedar", true);
                run.Click(kCreateButton);
            });
            // The refusal to remove the open database is dismissed with its first button.
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), ManagerMessageTexts(ManagerMessage::RemoveOpen).heading);
                run.Click(kBoxButton1);
            });
            // The question for Beta names its path. Answering No keeps the entry.
            script.Then([&](ModalRun& run) {
                EXPECT_TRUE(run.Text(kBoxDetail).contains(QString::fromStdString(beta.path)));
                run.Click(kNo);
            });
            script.Answer(IDOK); // the missing file's message
            // Gone's row first raises the missing-file message. Only then is its removal asked and
            // confirmed.
            ExpectMessage(script, ManagerMessage::RemoveAsk, kYes);
        });
    std::vector<std::string> listed;
    // The catalogue is read back directly, so the check does not rest on what the dialog showed.
    // Gone must be absent and Cedar present exactly once.
    for (const DatabaseInfo& entry : files_.SelectdatabaseList({})) {
        listed.push_back(entry.path);
    }
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), gone.path), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), cedar), 1);
    EXPECT_TRUE(files_.getrecentdatabase().path.empty()) << "the removed entry is no longer the recent one";
    // Remove takes entries off the list only. Beta's file and Cedar's new file stay on disk, and
    // Acme is still the open database.
    EXPECT_TRUE(FileExists(beta.path));
    EXPECT_TRUE(FileExists(cedar));
    EXPECT_EQ(files_.getpathcom(), acme.path);
}

TEST_F(DatabaseManagerTest, ChangesAreRefusedForTheOpenAMissingOrAnUnconfirmedFile)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    const DatabaseInfo beta = Make(root_ / "b", "Beta");
    const DatabaseInfo gone = Make(root_ / "g", "Gone");
    fs::remove(gone.path);
    // Acme must be open for the first Rename to meet the M2 refusal.
    ASSERT_EQ(files_.getinfopath1(acme.path), 1);
    RunManager(
        [&](DatabaseManager& dialog) {
            dialog.SendCommand(kManagerRename); // M2: Acme is open
            Choose(dialog, beta.path);
            dialog.SendCommand(kManagerMove); // M3 answered by Enter, No: no folder chooser
            Choose(dialog, gone.path);        // Rename stays enabled from Beta
            // Rename's enabled state is not re-evaluated for a missing file. So the M1 refusal
            // comes from the command itself, after the missing file's own message.
            EXPECT_TRUE(dialog.IsEnabled(kManagerRename));
            dialog.SendCommand(kManagerRename); // M1
        },
        [&](ModalScript& script) {
            ExpectMessage(script, ManagerMessage::M2);
            script.Then([&](ModalRun& run) {
                // The warning's numbered steps quote the chosen entry's name, Beta here, in the
                // line telling the user how to select it again.
                EXPECT_TRUE(Shown(run.Text(kBoxDetail))
                                .contains("\t(5) Select the following database from the "
                                          "Database List:\n\t\t\"Beta\"\n"));
                EXPECT_TRUE(
                    run.Text(kBoxDetail).endsWith("Do you want to continue modifying this database file?"));
                EXPECT_TRUE(run.SavePng(PngPath("admin", "database_manager_warning")));
                // No is the default button, so Return answers No. The Move then stops before any
                // folder chooser opens, and Beta's file stays where it was.
                ExpectNoIsTheDefault(run);
                run.PressKey(Qt::Key_Return);
            });
            script.Answer(IDOK); // the missing file's message
            ExpectMessage(script, ManagerMessage::M1);
        });
    // Beta's file is still in place after the Move was declined.
    EXPECT_TRUE(FileExists(beta.path));
}

TEST_F(DatabaseManagerTest, RenameMovesTheFileIntoTheYearFolderAndTheRecentRecordFollows)
{
    // Acme starts outside the year folder. Renaming moves it into the year folder under the new
    // name followed by the year, so the old path disappears.
    const DatabaseInfo acme = Make(root_ / "elsewhere", "Acme");
    // Made recent so the test can see the recent record follow the renamed path.
    files_.setrecentdatabase(acme);
    const std::string renamed = yearFolder_ + "Acme Renamed 2025.db";
    RunManager(
        [&](DatabaseManager& dialog) {
            dialog.SendCommand(kManagerRename);
            // The manager reselects the renamed entry by its new path and shows that path.
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(renamed));
            EXPECT_EQ(dialog.GetText(kManagerPath), QString::fromStdString(renamed));
        },
        [](ModalScript& script) {
            Warned(script);
            Renamed(script, "Acme Renamed");
        });
    // The file, the catalogue entry, the recent record and the name stored inside the file all
    // change together.
    EXPECT_FALSE(FileExists(acme.path));
    EXPECT_EQ(Catalogued(renamed).name, "Acme Renamed");
    EXPECT_TRUE(Catalogued(acme.path).IsNull());
    EXPECT_EQ(files_.getrecentdatabase().path, renamed);
    EXPECT_EQ(Stored(renamed).name, "Acme Renamed");
}

// Another program with the file open is said, the file named, before a
// Rename or a Move takes the file from under it: No (the default) leaves the
// file and the list as they were; Yes goes on to the warning and the change.
// Where it cannot be told whether one has it open (its mark cannot be read,
// or the folder keeps no locks), they ask the same and say so.
TEST_F(DatabaseManagerTest, RenameAndMoveAskWhenAnotherProgramHasTheFileOpen)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    // Holds Acme open from outside the dialog for the whole test, including the final rename that
    // is answered Yes.
    OtherProgram other(acme.path);
    ASSERT_TRUE(other.Open());
    // This is one scripted step for the open-elsewhere question. It checks the caption, the
    // heading (told or cannot-tell), that the detail names the file, and that the detail ends with
    // the command's question. It then answers Yes by clicking, or answers No by pressing Return
    // after saving a screenshot. Return relies on No being the default.
    const auto asked = [&](ModalScript& script, const QString& question, bool yes, bool told = true) {
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), kManagerCaption);
            EXPECT_EQ(run.Text(kBoxHeading), told ? kOpenElsewhereHeading : kOpenElsewhereUnknownHeading);
            const QString detail = Shown(run.Text(kBoxDetail));
            EXPECT_TRUE(detail.contains(QString::fromStdString(acme.path))) << detail.toStdString();
            // The "cannot be read here" wording appears exactly when whether the file is open
            // could not be determined.
            EXPECT_EQ(detail.contains("cannot be read here"), !told) << detail.toStdString();
            EXPECT_TRUE(detail.endsWith(question)) << detail.toStdString();
            if (yes) {
                run.Click(kYes);
                return;
            }
            // question.left(4) gives "Rena" or "Move", so each command and each mode gets its own
            // image name, for example "database_manager_cannot_tell_Move".
            EXPECT_TRUE(run.SavePng(PngPath("admin", QString(told ? "database_manager_open_elsewhere_"
                                                                  : "database_manager_cannot_tell_") +
                                                         question.left(4))));
            run.PressKey(Qt::Key_Return);
        });
    };
    const std::pair<int, QString> commands[] = {{kManagerRename, "Rename it anyway?"},
                                                {kManagerMove, "Move it anyway?"}};
    // Each command runs twice. In the first pass locking works, so the other program is seen. In
    // the second pass lock attempts are made to fail with ENOLCK, so whether anyone has the file
    // open cannot be told.
    for (const bool told : {true, false}) {
        lw::system::testing::failingLockError = told ? 0 : ENOLCK;
        for (const auto& [command, question] : commands) {
            SCOPED_TRACE(question.toStdString() + (told ? "" : ", cannot be told"));
            RunManager(
                [&](DatabaseManager& dialog) {
                    Choose(dialog, acme.path);
                    dialog.SendCommand(command);
                },
                [&](ModalScript& script) { asked(script, question, false, told); });
            // Answering No leaves the file, its catalogue name and its stored name unchanged in
            // all four combinations.
            EXPECT_TRUE(FileExists(acme.path));
            EXPECT_EQ(Catalogued(acme.path).name, "Acme");
            EXPECT_EQ(Stored(acme.path).name, "Acme");
        }
    }
    // The switch is a global, so it is reset before the Yes run below and before any later test.
    lw::system::testing::failingLockError = 0;

    const std::string renamed = yearFolder_ + "Acme Renamed 2025.db";
    // Answering Yes goes on to the usual M3 warning and the rename, while the other program still
    // holds the file.
    RunManager(
        [&](DatabaseManager& dialog) {
            Choose(dialog, acme.path);
            dialog.SendCommand(kManagerRename);
        },
        [&](ModalScript& script) {
            asked(script, "Rename it anyway?", true);
            Warned(script);
            Renamed(script, "Acme Renamed");
        });
    EXPECT_FALSE(FileExists(acme.path));
    EXPECT_EQ(Catalogued(renamed).name, "Acme Renamed");
}

TEST_F(DatabaseManagerTest, RenameRefusesBadNamesAndTakenFiles)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    Make(root_ / "b", "Beta");
    // Taken's file is put in the year folder so that renaming to that name collides with an
    // existing file.
    Make(fs::path(yearFolder_), "Taken", false);
    // A text file is catalogued as if it were a database. Its name passes every name check, so
    // only the later step that reads the file can refuse it.
    std::ofstream((root_ / "a/Text 2025.db").string()) << "not a database";
    const DatabaseInfo text("Text", (root_ / "a/Text 2025.db").string(), 2025, false, "", "", 0);
    files_.InsertDatabaseInfo(text);
    const QString rename = "Unable to rename database.";

    // Each case holds the entry to rename, the name typed, the message expected, any text the
    // detail must add after the message's own detail, and the button that answers the box.
    struct Case {
        DatabaseInfo entry;
        QString newName;
        ManagerMessage message;
        QString detailTail;
        int answer;
    };
    // The cases run in order of the checks: an empty name, a bad first character, a bad character,
    // a file already taken, a name already in the list, and a file that cannot be read. Beta's
    // case is answered No because its box is a question rather than a refusal.
    const Case cases[] = {
        {acme, "", ManagerMessage::M4, "", kYes},
        {acme, "1Acme", ManagerMessage::M5, "The Database Name must start with a letter.", kYes},
        {acme, "Ac!me", ManagerMessage::M5, "The Database Name may contain only letters", kYes},
        {acme, "Taken", ManagerMessage::M6, "", kYes},
        {acme, "Beta", ManagerMessage::M7, "", kNo},
        {text, "Other", ManagerMessage::M8, "", kYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName.toStdString());
        RunManager(
            [&](DatabaseManager& dialog) {
                Choose(dialog, c.entry.path);
                dialog.SendCommand(kManagerRename);
            },
            [&](ModalScript& script) {
                Warned(script);
                Renamed(script, c.newName);
                const ManagerMessageText message = ManagerMessageTexts(c.message);
                // Every expected message except M7 is headed "Unable to rename database.".
                // Comparing only the heading's prefix lets the rest of each heading differ.
                EXPECT_EQ(message.heading.left(rename.size()) == rename, c.message != ManagerMessage::M7);
                ExpectBox(script, message.heading, message.detail + c.detailTail, c.answer);
            });
        // Whatever the answer, each case leaves the file and its catalogue name as they were.
        EXPECT_TRUE(FileExists(c.entry.path));
        EXPECT_EQ(Catalogued(c.entry.path).name, c.entry.name);
    }
    // The stored name is checked once at the end, after all the refused attempts.
    EXPECT_EQ(Stored(acme.path).name, "Acme");
}

// A rename that cannot happen and a catalogue that refuses both leave file,
// stored name and entry as they were.
TEST_F(DatabaseManagerTest, AFailedRenameOrCatalogueChangePutsEverythingBack)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    // Renames Acme and expects the failure box with the given detail. It then checks that the
    // file, the catalogue entry and the stored name all stayed or came back.
    const auto renameTo = [&](const QString& name, const QString& detail) {
        RunManager(
            [&](DatabaseManager& dialog) {
                Choose(dialog, acme.path);
                dialog.SendCommand(kManagerRename);
            },
            [&](ModalScript& script) {
                Warned(script);
                Renamed(script, name);
                ExpectBox(script, "Unable to rename database.", detail, kBoxButton1);
            });
        EXPECT_TRUE(FileExists(acme.path));
        EXPECT_EQ(Catalogued(acme.path).name, "Acme");
        EXPECT_EQ(Stored(acme.path).name, "Acme");
    };

    // A temporary trigger on the application's own connection makes any insert into databaseList
    // abort. The catalogue therefore cannot take the renamed entry.
    ExecOnConnection(DatabaseHolder1095::appDatabase,
                     "create temp trigger refuse before insert on databaseList "
                     "begin select raise(abort, 'refused'); end;");
    renameTo("Beta", kListNotUpdated);
    // No file is left under the new name once the catalogue has refused it.
    EXPECT_FALSE(FileExists(yearFolder_ + "Beta 2025.db"));
    // The trigger is dropped so that the second case fails for a different reason.
    ExecOnConnection(DatabaseHolder1095::appDatabase, "drop trigger refuse;");

    // Removing the year folder leaves the rename no destination, so the file rename itself fails.
    fs::remove_all(yearFolder_);
    renameTo("Gamma", "Unable to rename the database file.");
}

TEST_F(DatabaseManagerTest, MoveBuildsTheTreeOnceAndRefusesWhatCannotWork)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    const DatabaseInfo beta = Make(root_ / "b", "Beta");
    const DatabaseInfo gamma = Make(root_ / "c", "Gamma");
    // A text file is catalogued beside Gamma so that one Move meets a file that is not a database.
    std::ofstream((root_ / "c/Text 2025.db").string()) << "not a database";
    const DatabaseInfo text("Text", (root_ / "c/Text 2025.db").string(), 2025, false, "", "", 0);
    files_.InsertDatabaseInfo(text);
    files_.setrecentdatabase(acme);
    fs::create_directories(root_ / "target");
    const QString target = QString::fromStdString((root_ / "target").string());
    // Move is expected to build Larchwell/1095/2025 under the chosen folder. The path ends with a
    // separator so that file names can be appended directly.
    const std::string targetYear = (root_ / "target/Larchwell/1095/2025/").string();
    const auto move = [&](const DatabaseInfo& entry, const std::function<void(ModalScript&)>& after) {
        Move(entry, target, after);
    };

    // The first move makes the tree and greets the user; the second does not.
    move(acme, [](ModalScript& script) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Welcome");
            // The Welcome screen is answered with Continue before the success box appears.
            run.Click(welcome::kContinue);
        });
        ExpectBox(script, "Successfully moved database.", "", kBoxButton1);
    });
    EXPECT_TRUE(FileExists(targetYear + "Acme 2025.db"));
    // The tree that is built also includes the automatic backup folder under the year folder.
    EXPECT_TRUE(fs::is_directory(targetYear + "_Backups/_Auto_Backups"));
    EXPECT_FALSE(FileExists(acme.path));
    EXPECT_EQ(Catalogued(targetYear + "Acme 2025.db").name, "Acme");
    // Acme was the recent entry, so the recent record follows it to the new path.
    EXPECT_EQ(files_.getrecentdatabase().path, targetYear + "Acme 2025.db");

    // The next delete is made to fail. Beta is copied and catalogued at its new path, but the
    // original stays, and the success box names it for removal by hand.
    lw::testing::failingDeletes = 1;
    move(beta, [&](ModalScript& script) {
        ExpectBox(
            script, "Successfully moved database.",
            "The database was successfully copied to the new location, however, Larchwell 1095 was unable "
            "to delete the original file. To avoid confusion, the original file should be manually "
            "deleted:\r\n\r\n\t" +
                QString::fromStdString(beta.path),
            kBoxButton1);
    });
    EXPECT_TRUE(FileExists(beta.path));
    EXPECT_EQ(Catalogued(targetYear + "Beta 2025.db").name, "Beta");

    // Acme is moved again from where it now is into the same target folder, which is refused with
    // M9.
    DatabaseInfo moved = acme;
    moved.path = targetYear + "Acme 2025.db";
    move(moved, [](ModalScript& script) { ExpectMessage(script, ManagerMessage::M9); });
    // The catalogued text file is refused with M11 when a Move is attempted.
    move(text, [](ModalScript& script) { ExpectMessage(script, ManagerMessage::M11); });

    // A failing copy gives M13. Nothing appears in the target, and Gamma stays catalogued at its
    // old path.
    lw::testing::failingCopies = 1;
    move(gamma, [](ModalScript& script) { ExpectMessage(script, ManagerMessage::M13); });
    EXPECT_FALSE(FileExists(targetYear + "Gamma 2025.db"));
    EXPECT_EQ(Catalogued(gamma.path).name, "Gamma");

    // Another file of that name: one with bytes of its own (a byte-for-byte
    // copy would be the one a stopped Move left).
    ExecOnFile(Make(fs::path(targetYear), "Gamma", false).path, "update database set isBackup = 1;");
    // Marking the planted file as a backup gives it bytes that differ from Gamma's. It is
    // therefore not taken as a leftover copy, and the Move is refused with M10 while Gamma's file
    // stays.
    move(gamma, [](ModalScript& script) { ExpectMessage(script, ManagerMessage::M10); });
    EXPECT_TRUE(FileExists(gamma.path));
}

TEST_F(DatabaseManagerTest, MoveReportsAFolderWhereNoTreeCanBeMade)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    // A file where the maker folder would go.
    fs::create_directories(root_ / "blocked");
    // A plain file named Larchwell blocks the first folder of the tree, so the directories cannot
    // be created under "blocked".
    std::ofstream((root_ / "blocked/Larchwell").string()) << "x";
    RunManager(
        [&](DatabaseManager& dialog) {
            Choose(dialog, acme.path);
            dialog.SendCommand(kManagerMove);
        },
        [&](ModalScript& script) {
            Warned(script);
            script.ChooseFile(QString::fromStdString((root_ / "blocked").string()));
            // The M12 detail names the chosen folder with a trailing separator. The Move stops
            // before any copy is made, and Acme's file stays.
            ExpectBox(script, "Unable to move database.",
                      ManagerMessageTexts(ManagerMessage::M12).detail + "the following directory:\r\n\r\n\t" +
                          QString::fromStdString((root_ / "blocked/").string()),
                      kBoxButton1);
        });
    EXPECT_TRUE(FileExists(acme.path));
}

// A Move killed after its copy was made, before the list changed, leaves the
// whole copy under the new name: the next Move of that database finishes
// from it. Another file under the name is kept, and the refusal names it.
TEST_F(DatabaseManagerTest, ARetriedMoveFinishesFromItsCopyAndNamesAnyOtherFile)
{
    const DatabaseInfo acme = Make(root_ / "a", "Acme");
    const DatabaseInfo beta = Make(root_ / "b", "Beta");
    // Builds the target tree in advance, as a first Move would, so no Welcome is expected below.
    larchwellDir target((root_ / "target").string(), 2025);
    ASSERT_TRUE(target.Init() && target.Init1());
    const std::string targetYear = target.GetDir();
    // A byte-for-byte copy of Acme is put in the target, as a Move stopped after its copy would
    // leave it.
    fs::copy_file(acme.path, targetYear + "Acme 2025.db");
    // Beta's name in the target is taken by a different file. Marking it as a backup gives it
    // bytes of its own, and those bytes are kept for comparison.
    const DatabaseInfo other = Make(fs::path(targetYear), "Beta", false);
    ExecOnFile(other.path, "update database set isBackup = 1;");
    const std::string otherBytes = ReadBytes(other.path);
    const auto move = [&](const DatabaseInfo& entry, const std::function<void(ModalScript&)>& after) {
        Move(entry, QString::fromStdString((root_ / "target").string()), after);
    };

    // The copy in place matches Acme, so the Move finishes from it. The entry moves, and the
    // original file is removed.
    move(acme,
         [](ModalScript& script) { ExpectBox(script, "Successfully moved database.", "", kBoxButton1); });
    EXPECT_EQ(Catalogued(targetYear + "Acme 2025.db").name, "Acme");
    EXPECT_FALSE(FileExists(acme.path));

    // This time the file under the name differs, so the refusal names that file. Beta stays
    // catalogued where it was, and the other file's bytes are untouched.
    move(beta, [&](ModalScript& script) {
        ExpectBox(script, "Database already exists.",
                  ManagerMessageTexts(ManagerMessage::M10).detail + "\r\n\r\n\t" +
                      QString::fromStdString(other.path),
                  kBoxButton1);
    });
    EXPECT_EQ(Catalogued(beta.path).name, "Beta");
    EXPECT_EQ(ReadBytes(other.path), otherBytes);
}

class AddDatabaseTest : public DatabaseManagerTest {
protected:
    // Whether a staged copy of a run, its journal or its mark is left in the
    // configuration folder.
    static bool StagedLeft()
    {
        // Any name in the configuration folder that contains the staged stem followed by ".~"
        // counts. That covers the copy itself and the files that share its name.
        for (const auto& item : fs::directory_iterator(larchwellDir().GetConfigDir())) {
            if (item.path().filename().string().find(std::string(kStagedStem) + ".~") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Runs Add Database to List with a chosen file and the messages after it.
    void Add(const std::string& path, const std::function<void(ModalScript&)>& after = {},
             const std::function<void(DatabaseManager&)>& check = {})
    {
        RunManager(
            [&](DatabaseManager& dialog) {
                dialog.SendCommand(kManagerAdd);
                if (check) {
                    check(dialog);
                }
            },
            [&](ModalScript& script) {
                script.ChooseFile(QString::fromStdString(path));
                if (after) {
                    after(script);
                }
            });
    }

    // The heading that every refusal from Add is expected to carry.
    static constexpr const char* kHeading = "Unable to add database to list.";
};

TEST_F(AddDatabaseTest, AFileOfThisYearIsCataloguedUnchangedAndSelected)
{
    // The file is made without a catalogue entry so that Add has something to catalogue.
    const DatabaseInfo acme = Make(root_ / "a", "Acme", false);
    // An older schema version: the file is only read, never brought up to date.
    std::string toVersion10 = "update database set current_version = 10;";
    // Every column added at step 10 or later is dropped, and version 10 is recorded. This makes
    // the file look like one of an older schema.
    for (const schema::Table& table : schema::CompanyTables()) {
        for (const schema::Column& column : table.columns) {
            if (column.addedAtStep >= 10) {
                toVersion10 += "alter table " + table.name + " drop column " + column.name + ";";
            }
        }
    }
    ExecOnFile(acme.path, toVersion10);
    const std::string before = ReadBytes(acme.path);
    for (int round = 0; round < 2; ++round) { // adding again selects the same row
        Add(acme.path, {}, [&](DatabaseManager& dialog) {
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(acme.path));
            // Adding the same file twice still leaves a single row, and that row is chosen.
            EXPECT_EQ(dialog.GetCount(kManagerList), 1);
        });
    }
    // Identical bytes show that Add neither migrated nor wrote to the file.
    EXPECT_EQ(ReadBytes(acme.path), before);
    EXPECT_EQ(Catalogued(acme.path).name, "Acme");
    // The folder the file was added from is remembered for the next time the chooser opens.
    EXPECT_EQ(files_.LoadFolderPath(2, ""), (root_ / "a").string());
    // No staged copy, journal or mark is left in the configuration folder after the two rounds.
    EXPECT_FALSE(StagedLeft());
}

// A disk that fills up (ENOSPC from the write) in the configuration folder,
// where the file is copied to be checked, is said as a full disk with the
// system's reason, not as a matter of access rights: as its bytes are copied,
// and as the changes its write-ahead log holds are moved into the copy. The
// file is not catalogued, and stays as it was.
TEST_F(AddDatabaseTest, AFullDiskIsSaidAsSuch)
{
    // The test is skipped where the full-disk shim is not in place.
    if (!RunsWithFullDiskShim()) {
        return;
    }
    const DatabaseInfo alone = Make(root_ / "a", "Alone", false);
    const DatabaseInfo logged = Make(root_ / "l", "Logged", false);
    // Leaves a large change in the write-ahead log: 100 rows of 4000 random bytes. The log's pages
    // must then be moved into the staged copy.
    LeaveInWriteAheadLog(logged.path,
                         "create table filler (bytes BLOB); with recursive n(i) as (select 1 union "
                         "all select i + 1 from n where i < 100) insert into filler select "
                         "randomblob(4000) from n;");
    struct Case {
        const DatabaseInfo& entry;
        std::uintmax_t room;
    };
    // Room for the file and its log (and the log's index), not for the pages moved into the copy.
    const Case cases[] = {
        {alone, 0},
        {logged, fs::file_size(logged.path) + fs::file_size(logged.path + "-wal") + 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.name);
        const std::string before = ReadBytes(c.entry.path);
        // The detail must begin with the full-disk text followed by the file's path.
        const QString start = Shown(ManagerMessageTexts(ManagerMessage::M15DiskFull).detail) +
                              QString::fromStdString(c.entry.path);
        // Fills the configuration folder, where the copy is staged, so that only c.room bytes
        // remain. With zero room, the copy's first write fails.
        const FullDisk full(larchwellDir().GetConfigDir(), c.room);
        Add(c.entry.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), kHeading);
                const QString detail = Shown(run.Text(kBoxDetail));
                EXPECT_TRUE(detail.startsWith(start)) << detail.toStdString();
                EXPECT_TRUE(
                    detail.endsWith(Shown("\r\n\r\n" + QString::fromStdString(std::strerror(ENOSPC)))))
                    << detail.toStdString();
                // Wording about access rights would send the user to the wrong cause.
                EXPECT_FALSE(detail.contains("Read & Write access"));
                EXPECT_TRUE(run.SavePng(PngPath("admin", QString("add-full-disk-") + c.entry.name.c_str())));
                run.Click(kBoxButton1);
            });
        });
        // The file is not catalogued, its bytes are unchanged, and nothing staged remains.
        EXPECT_TRUE(Catalogued(c.entry.path).IsNull());
        EXPECT_EQ(ReadBytes(c.entry.path), before);
        EXPECT_FALSE(StagedLeft());
    }
}

// A file carrying SQL of its own or a schema not ours is refused before it is
// read: nothing planted runs, and the message names the file and what the
// check found.
TEST_F(AddDatabaseTest, AHostileFileIsRefusedNamingFileAndReason)
{
    // Each hostile file is a normal company file with one employee plus the planted SQL. Its bytes
    // are kept to show that Add left it unchanged.
    for (const HostileCompanyFile& hostile : HostileCompanyFiles()) {
        SCOPED_TRACE(hostile.name);
        const DatabaseInfo entry = Make(root_ / "h", hostile.name, false);
        ExecOnFile(entry.path, kHostileFileEmployee);
        ExecOnFile(entry.path, hostile.sql);
        const std::string before = ReadBytes(entry.path);
        Add(entry.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), kHeading);
                const QString detail = Shown(run.Text(kBoxDetail));
                // The detail must start with the M16 text, then the path, then "The database ",
                // followed by what the check found.
                EXPECT_TRUE(detail.startsWith(Shown(ManagerMessageTexts(ManagerMessage::M16).detail) +
                                              QString::fromStdString(entry.path) + "\n\nThe database "))
                    << detail.toStdString();
                EXPECT_TRUE(detail.contains(QString::fromUtf8(hostile.checkFinds))) << detail.toStdString();
                run.Click(kBoxButton1);
            });
        });
        EXPECT_TRUE(Catalogued(entry.path).IsNull());
        EXPECT_EQ(ReadBytes(entry.path), before);
        EXPECT_FALSE(StagedLeft());
    }
}

// Add reads a file as it was last saved: the hot journal that a Start New
// Year or Add of an earlier edition, killed with the shared staging copy
// open, left in the configuration folder is not played into Add's own copy
// (it is left as it is), and a file whose
// own writer stopped mid-save (employees being deleted) is neither called
// damaged nor changed. A named pipe is refused at once, named.
TEST_F(AddDatabaseTest, AFileIsReadAsLastSavedWhateverJournalsAKillLeftAndAPipeIsRefused)
{
    // The shared staging path that a killed Start New Year or Add would leave in the configuration
    // folder.
    const std::string staging = larchwellDir().GetConfigDir() + "temporaryRestoreDatabase.db";
    const std::string employees =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
        "insert into recipient_C_1 (PK, Company_FK, name) "
        "select i, 0, hex(randomblob(200)) from n;";
    // A copy placed at the staging path has a change left unfinished, so a hot journal sits beside
    // it for Add to ignore.
    fs::copy_file(Make(root_ / "k", "Killed", false).path, staging);
    LeaveUnfinishedChange(staging, employees);
    const DatabaseInfo acme = Make(root_ / "a", "Acme", false);
    // Acme saves 400 employees. Then a delete and a name change are left unfinished, with their
    // journal beside the file.
    ExecOnFile(acme.path, employees);
    LeaveUnfinishedChange(acme.path,
                          "delete from recipient_C_1 where PK > 10; update database set name = 'Half';");
    const std::string bytes = ReadBytes(acme.path);
    const std::string journal = ReadBytes(acme.path + "-journal");

    // No script is given, because Add is expected to succeed without any message.
    Add(acme.path);

    // The entry is catalogued under the name as last saved, not the half-done "Half".
    EXPECT_EQ(Catalogued(acme.path).name, "Acme");
    EXPECT_EQ(ReadBytes(acme.path), bytes);
    // The journal is left byte for byte as it was found.
    EXPECT_EQ(ReadBytes(acme.path + "-journal"), journal);
    EXPECT_FALSE(StagedLeft());

    const std::string pipe = (root_ / "a/Pipe 2025.db").string();
    // A FIFO is created at a .db path. It is refused at once and named in the message.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Add(pipe, [&](ModalScript& script) {
        ExpectBox(script, kHeading,
                  ManagerMessageTexts(ManagerMessage::M16).detail + QString::fromStdString(pipe) +
                      "\r\n\r\nThe database is a named pipe (FIFO), not a file.",
                  kBoxButton1);
    });
    EXPECT_TRUE(Catalogued(pipe).IsNull());
}

// A file whose write-ahead log is another database's is refused naming the
// log, in Restore's words: a log SQLite cannot read into the copy (another
// page size), and one of the same page size that it reads in, the copy then
// failing the integrity check while the file alone is sound. A file damaged
// itself is said to be damaged, whatever log it has. The file and its log
// stay as they were, and nothing is catalogued.
TEST_F(AddDatabaseTest, AFileWithAForeignLogIsRefusedNamingTheLog)
{
    const std::string employees =
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
        "insert into recipient_C_1 (PK, Company_FK, name) select i, 0, hex(randomblob(200)) from n;";
    // The log-damage text in Restore's wording, which names the database.
    const QString logBlamed = DamagedLogText(QStringLiteral("The database"));
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool logNamed;
    };
    const Case cases[] = {
        {"Other Page Size",
         [](const std::string& path) {
             LeaveForeignWriteAheadLog(path, "insert into recipient_C_1 (PK, Company_FK, name) "
                                             "values (1, 0, 'logged');");
         },
         true},
        {"Same Page Size",
         [&](const std::string& path) {
             // A log from another copy of the same database with the same page size. It reads in,
             // but the copy then fails the integrity check.
             LeaveLogOfAnotherCopy(path, employees,
                                   "with recursive n(i) as (select 1 union all select i + 1 from n "
                                   "where i < 300) insert into recipient_B_1 (pk, company_FK, respo_name) "
                                   "select i, 0, hex(randomblob(200)) from n;");
         },
         true},
        {"Damaged Itself",
         [&](const std::string& path) {
             ExecOnFile(path, employees);
             LeaveInWriteAheadLog(path, "update database set name = 'Logged';");
             std::string bytes = ReadBytes(path);
             // Requiring at least 16 blocks keeps the damaged block well past the start of the
             // file.
             ASSERT_GT(bytes.size(), 16u * 4096u);
             bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, std::string(4096, '\x5a'));
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deep folders with long names make the detail carry a long path.
        const DatabaseInfo entry = Make(root_ / "Shared company files of the whole payroll office" /
                                            "Older years kept for reference",
                                        c.name, false);
        c.make(entry.path);
        const std::string bytes = ReadBytes(entry.path);
        const std::string log = ReadBytes(entry.path + "-wal");
        // Every case must leave a log, so the check below covers the log as well.
        ASSERT_FALSE(log.empty());
        QString detail;
        Add(entry.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), kHeading);
                detail = run.Text(kBoxDetail);
                if (c.logNamed) {
                    EXPECT_TRUE(run.SavePng(PngPath("admin", QStringLiteral("add_foreign_log ") + c.name)));
                }
                run.Click(kBoxButton1);
            });
        });
        const QString start = ManagerMessageTexts(ManagerMessage::M16).detail +
                              QString::fromStdString(entry.path) + QStringLiteral("\r\n\r\n");
        // The comparison is exact: the M16 detail, the path and a blank line, then either the log
        // text with the log's path, or the integrity failure.
        EXPECT_EQ(Shown(detail).toStdString(),
                  Shown(start + (c.logNamed ? logBlamed + QStringLiteral("\r\n\r\n\t") +
                                                  QString::fromStdString(entry.path + "-wal")
                                            : QStringLiteral("The database is damaged: the database "
                                                             "integrity check found errors in it.")))
                      .toStdString());
        EXPECT_TRUE(Catalogued(entry.path).IsNull());
        // Neither the file nor its log was touched, whatever the case.
        EXPECT_TRUE(ReadBytes(entry.path) == bytes);
        EXPECT_TRUE(ReadBytes(entry.path + "-wal") == log);
        EXPECT_FALSE(StagedLeft());
    }
}

TEST_F(AddDatabaseTest, FilesOfOtherYearsNonDatabasesAndBackupsAreRefusedOrConfirmed)
{
    struct YearCase {
        const char* name;
        const char* sql;
        const char* wording;
    };
    // A year of 2024 and no year at all both point to starting a New Year, while 2026 points to
    // the following year's edition.
    const YearCase years[] = {
        {"Old", "update database set year = 2024;", "If you're trying to start a New Year"},
        {"Bare", "update database set year = null;", "If you're trying to start a New Year"},
        {"New", "update database set year = 2026;", "Please use Larchwell 1095 2026 to open"},
    };
    for (const YearCase& c : years) {
        SCOPED_TRACE(c.name);
        const DatabaseInfo entry = Make(root_ / "y", c.name, false);
        ExecOnFile(entry.path, c.sql);
        Add(entry.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), kHeading);
                const QString detail = Shown(run.Text(kBoxDetail));
                EXPECT_TRUE(
                    detail.startsWith(Shown(ManagerMessageTexts(ManagerMessage::M17).detail + c.wording)));
                EXPECT_TRUE(detail.endsWith(" to open the following database:\n\n\t" +
                                            QString::fromStdString(entry.path)));
                // These refusals hide the second button, so they offer no choice.
                EXPECT_FALSE(run.IsVisible(kBoxButton2));
                run.Click(kBoxButton1);
            });
        });
        EXPECT_TRUE(Catalogued(entry.path).IsNull());
    }

    const std::string text = (root_ / "y/Text 2025.db").string();
    std::ofstream(text) << "not a database";
    // A file that is not a database gets the bare M16 detail with only its path.
    Add(text, [&](ModalScript& script) {
        ExpectBox(script, kHeading,
                  ManagerMessageTexts(ManagerMessage::M16).detail + QString::fromStdString(text),
                  kBoxButton1);
    });

    const DatabaseInfo backup = Make(root_ / "y", "Saved", false);
    ExecOnFile(backup.path, "update database set isBackup = 1;");
    // Answering No leaves the backup uncatalogued. Answering Yes on the next Add then catalogues
    // it anyway.
    for (const int answer : {kNo, kYes}) {
        Add(backup.path, [&](ModalScript& script) {
            script.Then([&](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading),
                          "Warning! File appears to be a database backup! Continue anyway?");
                EXPECT_TRUE(Shown(run.Text(kBoxDetail)).contains("\tOriginal Database: Saved\n"));
                run.Click(answer);
            });
        });
        EXPECT_EQ(Catalogued(backup.path).IsNull(), answer == kNo);
    }

    // Without a configuration folder there is nowhere to stage the copy.
    fs::remove_all(larchwellDir().GetConfigDir());
    const DatabaseInfo late = Make(root_ / "y", "Late", false);
    Add(late.path, [&](ModalScript& script) {
        // The message names both the file and the staged path that could not be written.
        ExpectBox(
            script, kHeading,
            QStringLiteral("Unable to copy the database to the temporary initialization location.\r\n\r\n"
                           "To resolve this issue, please try again, or have a system administrator "
                           "provide you with Read & Write access for the following files:\r\n\r\n\t") +
                QString::fromStdString(late.path) + "\r\n\t" +
                QString::fromStdString(larchwellDir().GetConfigDir() + kStagedStem + ".~"),
            kBoxButton1);
    });
    EXPECT_TRUE(Catalogued(late.path).IsNull());
}

TEST_F(AddDatabaseTest, LocatingTheRecentEntryReplacesItAndEmptiesTheRecentRecord)
{
    // Acme is catalogued and made recent, and then its file is moved elsewhere, so the entry
    // points at nothing.
    const DatabaseInfo gone = Make(root_ / "g", "Acme");
    files_.setrecentdatabase(gone);
    const std::string found = (root_ / "found/Acme 2025.db").string();
    fs::create_directories(root_ / "found");
    fs::rename(gone.path, found);
    RunManager(
        [&](DatabaseManager& dialog) {
            Choose(dialog, gone.path);
            EXPECT_EQ(dialog.GetText(kManagerAdd), kLocateButtonText);
            dialog.SendCommand(kManagerAdd);
        },
        [&](ModalScript& script) {
            script.Answer(IDOK); // the missing file's message
            script.Then([&](ModalRun& run) {
                // Locate opens a chooser captioned like Add. Cancelling it must change nothing.
                EXPECT_EQ(run.Caption(), kAddButtonText);
                run.End(IDCANCEL);
            });
        });
    // The entry at the old path is still catalogued after Cancel.
    EXPECT_FALSE(Catalogued(gone.path).IsNull());
    // Cancel changed nothing; the next click on the row shows the message again.
    RunManager(
        [&](DatabaseManager& dialog) {
            Choose(dialog, gone.path);
            dialog.SendCommand(kManagerAdd);
            // Locating replaces the entry with the found path and selects it. The button reads Add
            // again because the chosen file now exists.
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(found));
            EXPECT_EQ(dialog.GetText(kManagerAdd), kAddButtonText);
        },
        [&](ModalScript& script) {
            script.Answer(IDOK);
            script.ChooseFile(QString::fromStdString(found));
        });
    // The old entry is gone and the found one carries the same name.
    EXPECT_TRUE(Catalogued(gone.path).IsNull());
    EXPECT_EQ(Catalogued(found).name, "Acme");
    EXPECT_TRUE(files_.getrecentdatabase().path.empty());
    EXPECT_EQ(files_.LoadFolderPath(2, "none"), "none"); // locating remembers no folder
}

TEST_F(AddDatabaseTest, TheOpenDatabaseStaysOpenAndLoggedInThroughAddFindAndMove)
{
    const DatabaseInfo open = Make(root_ / "open", "Open");
    ASSERT_EQ(files_.getinfopath1(open.path), 1);
    // The user is logged in before any action. The user type is checked again at the end to show
    // that it did not change.
    ASSERT_EQ(LarchwellLoginDialogClass().GetLoginInfo(), 1);
    ASSERT_EQ(LarchwellLoginDialogClass().getusertype(), 0);
    const DatabaseInfo added = Make(root_ / "add", "Added", false);
    const DatabaseInfo found = Make(root_ / "find", "Found", false);
    const DatabaseInfo mover = Make(root_ / "mover", "Mover");
    fs::create_directories(root_ / "target");

    Add(added.path);
    RunManager(
        [&](DatabaseManager& dialog) {
            // Find opens its dialog. The script searches, picks the first result and adds it, and
            // then answers in order the boxes and the folder chooser that follow.
            dialog.SendCommand(kManagerFind);
            EXPECT_EQ(dialog.GetCurSel(kManagerList), RowOf(found.path));
            Choose(dialog, mover.path);
            dialog.SendCommand(kManagerMove);
        },
        [&](ModalScript& script) {
            script.Then([](ModalRun& run) {
                run.Click(kFindButton);
                run.Select(kFindList, 0);
                run.Click(kFindAddToList);
            });
            script.Answer(kBoxButton1)
                .ChooseFile(QString::fromStdString((root_ / "find").string()))
                .Answer(kBoxButton1);
            Warned(script);
            script.ChooseFile(QString::fromStdString((root_ / "target").string()));
            // The target tree is new, so the Welcome screen appears before the success box.
            script.Then([](ModalRun& run) { run.Click(welcome::kContinue); });
            ExpectBox(script, "Successfully moved database.", "", kBoxButton1);
        });
    EXPECT_EQ(Catalogued(added.path).name, "Added");
    EXPECT_EQ(Catalogued(found.path).name, "Found");
    EXPECT_TRUE(Catalogued(mover.path).IsNull());
    // Through Add, Find and Move, the open database stays ready at its own path and the login is
    // kept.
    EXPECT_EQ(files_.isreadycom(), 1);
    EXPECT_EQ(files_.getpathcom(), open.path);
    EXPECT_EQ(LarchwellLoginDialogClass().getusertype(), 0);
    EXPECT_FALSE(selectFoundPath);
}

} // namespace
} // namespace lw

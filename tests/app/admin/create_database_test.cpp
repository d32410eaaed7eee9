// The Create Database dialog over real folders and a real catalogue: the
// proposed names, the checks of Create in their order, the data folder tree
// with its first-run welcome, and what a failure leaves behind.
#include "app/admin/create_database.h"
#include "app/common/welcome_dialog.h"
#include "app/state/app_globals.h"
#include "tests/app/admin/database_manager_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/sql_exec.h"
#include "tests/support/unfinished_change.h"

#include <sys/wait.h>
#include <unistd.h>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using namespace lw::test;

// The error text of a refused name: two line feeds, then the name check's
// line breaks, its blanks and "Unable to create the 1095 Database.".
// The refusal says its reason in the text, not only in the title bar.
QString RefusalText(const QString& reason)
{
    // For example, a reason "R" gives "\n\nR\n\nUnable to create the 1095 Database.".
    return "\n\n" + reason + "\n\nUnable to create the 1095 Database.";
}

class CreateDatabaseTest : public DatabaseDialogsTest {
protected:
    void TearDown() override
    {
        // newDatabaseInfo is global state that Create sets, so it is reset before the base
        // teardown to keep one test's result out of the next.
        newDatabaseInfo = DatabaseInfo();
        DatabaseDialogsTest::TearDown();
    }

    // Runs the dialog; `act` works in it and ends it or leaves it to Cancel.
    int Run(const std::function<void(CreateDatabase&, ModalRun&)>& act,
            const std::function<void(ModalScript&)>& nested = {})
    {
        // The first script step runs `act`; the nested steps come after it and answer, in order,
        // the boxes `act` opens.
        CreateDatabase dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            act(dialog, run);
            // When `act` has not ended the dialog itself, Cancel ends it so DoModal can return.
            if (dialog.IsRunning()) {
                run.Click(IDCANCEL);
            }
        });
        if (nested) {
            nested(script);
        }
        EXPECT_EQ(dialog.DoModal(), kCreateDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(script.Pending(), 0u);
        // resultCode is read after the dialog has closed; after an explicit Cancel it is 2.
        return dialog.resultCode;
    }

    // The file name is appended directly, so yearFolder_ must already end with a separator.
    QString Year(const std::string& file) const { return QString::fromStdString(yearFolder_ + file); }

    static void ExpectError(ModalScript& script, const QString& caption, const QString& text = {},
                            const char* png = nullptr)
    {
        // The values are captured by copy because the step runs after ExpectError has returned.
        script.Then([=](ModalRun& run) {
            EXPECT_EQ(run.Caption(), caption);
            if (!text.isEmpty()) {
                // errorText is global and set by the error box; it is checked only when a text is
                // given.
                EXPECT_EQ(errorText, text);
            }
            if (png != nullptr) {
                run.SavePng(PngPath("admin", png));
            }
            run.Click(kBoxButton1);
        });
    }
};

TEST_F(CreateDatabaseTest, TheProposedNameAvoidsFilesAndCatalogueEntries)
{
    // Folder slot 3 remembers a folder that is gone, and the proposal still uses the year folder.
    files_.SaveFolderPath(3, (root_ / "deleted").string()); // a remembered folder that has gone
    const auto proposed = [&](const QString& name) {
        Run([&](CreateDatabase&, ModalRun& run) {
            EXPECT_EQ(run.Text(kCreateName), name);
            EXPECT_EQ(run.Text(kCreateDirectory), QString::fromStdString(yearFolder_));
            EXPECT_EQ(run.Text(kCreatePath), Year(name.toStdString() + " 2025.db"));
            EXPECT_EQ(run.Text(kCreateYear), "2025");
        });
    };
    // The base name is free; a file with that name then yields " 2"; a catalogue entry named " 2",
    // even at another path, yields " 3".
    proposed("Larchwell 1095 Database");
    std::ofstream(yearFolder_ + "Larchwell 1095 Database 2025.db") << "x";
    proposed("Larchwell 1095 Database 2");
    files_.InsertDatabaseInfo(
        DatabaseInfo("Larchwell 1095 Database 2", "/elsewhere/x.db", 2025, false, "", "", 0));
    proposed("Larchwell 1095 Database 3");
}

TEST_F(CreateDatabaseTest, NamesAreCheckedAsTyped)
{
    // The name edit keeps at most 60 characters, so the 61st typed is dropped.
    const QString sixty(60, QLatin1Char('N'));
    const QString startCaption = "Invalid Database Name. The Database Name must start with a letter.";
    const QString charCaption = "Invalid Database Name. The Database Name may contain only letters, numbers, "
                                "spaces, dashes, and underscores.";
    Run(
        [&](CreateDatabase& dialog, ModalRun& run) {
            // The path preview trims the leading blanks, but Create checks the raw text, whose
            // first character is not a letter.
            run.Type(kCreateName, "  Acme", true);
            EXPECT_EQ(run.Text(kCreatePath), Year("Acme 2025.db")); // shown without the blanks
            run.Click(kCreateButton);                               // refused: validated as typed
            run.Type(kCreateName, "Ac!me", true);
            run.Click(kCreateButton);
            // Blanks only disable Create, so no box appears for them.
            run.Type(kCreateName, "   ", true);
            EXPECT_FALSE(dialog.IsEnabled(kCreateButton));
            run.Type(kCreateName, sixty + "X", true);
            EXPECT_EQ(run.Text(kCreateName), sixty);
            EXPECT_TRUE(run.SavePng(PngPath("admin", "create_database")));
            // A trailing blank is accepted and kept: "Acme " plus " 2025.db" gives two spaces
            // before the year.
            run.Type(kCreateName, "Acme ", true);
            run.Click(kCreateButton);
        },
        [&](ModalScript& script) {
            // The boxes are scripted in the order of the two refused clicks.
            ExpectError(script, startCaption, RefusalText("The Database Name must start with a letter."));
            ExpectError(
                script, charCaption,
                RefusalText("The Database Name may contain only letters, numbers, spaces, dashes, and "
                            "underscores."),
                "create_database_refused_name");
        });
    EXPECT_TRUE(FileExists(yearFolder_ + "Acme  2025.db"));
    EXPECT_EQ(newDatabaseInfo.path, yearFolder_ + "Acme  2025.db");
    EXPECT_EQ(newDatabaseInfo.name, "Acme ");
    EXPECT_EQ(Catalogued(newDatabaseInfo.path).name, "Acme ");
}

TEST_F(CreateDatabaseTest, AnExistingFileOrAnUnwantedSameNameStopsAndCancelKeepsTheEarlierEntry)
{
    // The Acme file exists but is not catalogued; Beta is catalogued in another folder.
    Make(fs::path(yearFolder_), "Acme", false);
    Make(root_ / "other", "Beta");
    const DatabaseInfo earlier("Earlier", "/earlier.db", 2025, false, "", "", 0);
    newDatabaseInfo = earlier;
    const int result = Run(
        [&](CreateDatabase&, ModalRun& run) {
            run.Type(kCreateName, "Acme", true);
            run.Click(kCreateButton);
            run.Type(kCreateName, "Beta", true);
            // Beta's name is in the catalogue, so a warning asks whether to go on; the second
            // button declines and the dialog stays open.
            run.Click(kCreateButton); // No
            run.Click(IDCANCEL);
        },
        [&](ModalScript& script) {
            ExpectError(script, "Database already exists.");
            script.Then([](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kCreateCaption);
                EXPECT_EQ(run.Text(kBoxHeading), "Warning! Database Name already in use! Continue anyway?");
                run.Click(kBoxButton2);
            });
        });
    // Cancel leaves the earlier newDatabaseInfo in place and creates no Beta file.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(newDatabaseInfo.path, earlier.path);
    EXPECT_FALSE(FileExists(yearFolder_ + "Beta 2025.db"));
}

TEST_F(CreateDatabaseTest, AChosenFolderGetsItsTreeAndTheWelcomeOnlyTheFirstTime)
{
    fs::create_directories(root_ / "chosen");
    const std::string tree = (root_ / "chosen/Larchwell/1095/2025/").string();
    // Only the first run chooses a folder; the second reuses it.
    for (const char* name : {"First", "Second"}) {
        const bool first = std::string(name) == "First";
        Run(
            [&](CreateDatabase&, ModalRun& run) {
                if (first) {
                    run.Click(kCreateChooseDirectory);
                }
                EXPECT_EQ(run.Text(kCreateDirectory), QString::fromStdString(tree));
                run.Type(kCreateName, name, true);
                run.Click(kCreateButton);
            },
            [&](ModalScript& script) {
                // Only the first run scripts the Welcome box; if it appeared again, the problem
                // and pending checks in Run would fail.
                if (first) {
                    // This step answers the folder picker with the chosen folder; the tree below
                    // it is then built and shown.
                    script.ChooseFile(QString::fromStdString((root_ / "chosen").string()));
                    script.Then([](ModalRun& run) {
                        EXPECT_EQ(run.Caption(), "Welcome");
                        run.Click(welcome::kContinue);
                    });
                }
            });
        const std::string path = tree + name + " 2025.db";
        EXPECT_EQ(Catalogued(path).name, name);
        EXPECT_EQ(Stored(path).year, 2025);
    }
    // The tree gets a "_Reports" folder, and slot 3 remembers the tree.
    EXPECT_TRUE(fs::is_directory(tree + "_Reports"));
    EXPECT_EQ(files_.LoadFolderPath(3, ""), tree);
}

TEST_F(CreateDatabaseTest, AFileThatCannotBeMadeIsReportedAndNothingCatalogued)
{
    // A dangling link where the file would go: no file exists there, yet
    // none can be created through it.
    fs::create_symlink(root_ / "missing/folder/x.db", yearFolder_ + "Acme 2025.db");
    Run(
        [&](CreateDatabase& dialog, ModalRun& run) {
            run.Type(kCreateName, "Acme", true);
            run.Click(kCreateButton);
            // The failure leaves the dialog open.
            EXPECT_TRUE(dialog.IsRunning());
        },
        [](ModalScript& script) {
            script.Then([](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kCreateCaption);
                EXPECT_EQ(run.Text(kBoxHeading), "");
                EXPECT_EQ(run.Text(kBoxDetail), "Unable to initialize the database.");
                run.Click(kBoxButton1);
            });
        });
    // Neither the catalogue nor newDatabaseInfo records anything.
    EXPECT_TRUE(files_.SelectdatabaseList({}).empty());
    EXPECT_TRUE(newDatabaseInfo.path.empty());
}

TEST_F(CreateDatabaseTest, ADatabaseCutShortByAFullDiskLeavesNoFileAndTheNameFree)
{
    // Without the shim the test returns and counts as passed.
    if (!RunsWithFullDiskShim()) {
        return;
    }
    const std::string path = yearFolder_ + "Acme 2025.db";
    Run(
        [&](CreateDatabase& dialog, ModalRun& run) {
            run.Type(kCreateName, "Acme", true);
            {
                // The full disk holds only for the first click; the closing brace ends it before
                // the retry.
                const FullDisk full(yearFolder_, 3 * 4096);
                run.Click(kCreateButton); // answered by the next step
            }
            EXPECT_TRUE(dialog.IsRunning());
            // symlink_status finds even a dangling link, so this proves nothing is left at the
            // name, and there is no journal either.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
            EXPECT_FALSE(fs::exists(path + "-journal"));
            EXPECT_TRUE(files_.SelectdatabaseList({}).empty());
            // With space again, the same name succeeds and is stored and catalogued.
            run.Click(kCreateButton);
        },
        [](ModalScript& script) {
            script.Then([](ModalRun& run) {
                EXPECT_EQ(run.Caption(), kCreateCaption);
                EXPECT_EQ(run.Text(kBoxDetail), "Unable to initialize the database.");
                run.Click(kBoxButton1);
            });
        });
    EXPECT_EQ(Stored(path).name, "Acme");
    EXPECT_EQ(Catalogued(path).name, "Acme");
}

// Create killed at each step that puts the new file on the disk: once renamed
// to its name (the catalogue not yet told), and once made and flushed under
// its partial name. After the rename the file is whole and Create says it
// exists; before it the name stays free and the next Create makes the
// database.
TEST_F(CreateDatabaseTest, ACreateKilledOnItsWayLeavesNoHalfMadeFileUnderTheName)
{
    using lw::testing::DiskStep;
    const std::string path = yearFolder_ + "Acme 2025.db";
    for (const DiskStep killedAt : {DiskStep::Rename, DiskStep::FlushFile}) {
        SCOPED_TRACE(static_cast<int>(killedAt));
        // The Rename case leaves its whole file behind, so the name is cleared before each case.
        fs::remove(path);
        Run(
            [&](CreateDatabase& dialog, ModalRun& run) {
                run.Type(kCreateName, "Acme", true);
                // The child runs Create with a hook that exits with 0 at the chosen step. If
                // Create finishes without reaching that step, the child exits with 1. _Exit skips
                // destructors and atexit handlers, so the child neither goes on with the test nor
                // tears down its files.
                const pid_t child = ::fork();
                if (child == 0) {
                    lw::testing::diskSteps = [&](DiskStep step, const std::string&) {
                        if (step == killedAt) {
                            std::_Exit(0);
                        }
                    };
                    run.Click(kCreateButton);
                    std::_Exit(1);
                }
                int status = -1;
                // A status of 0 shows the child died at the step.
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no kill at that step";
                // Either way the child died before the catalogue was told.
                EXPECT_TRUE(files_.SelectdatabaseList({}).empty());
                if (killedAt == DiskStep::FlushFile) {
                    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
                    run.Click(kCreateButton);
                    EXPECT_EQ(dialog.resultCode, -1);
                } else {
                    EXPECT_EQ(Stored(path).name, "Acme");
                    run.Click(kCreateButton);
                }
            },
            killedAt == DiskStep::FlushFile
                ? std::function<void(ModalScript&)>{}
                : [](ModalScript& script) { ExpectError(script, "Database already exists."); });
    }
    // The last case, FlushFile, catalogued the database on its retry.
    EXPECT_EQ(Catalogued(path).name, "Acme");
}

// A database deleted while a write of it was under way leaves its journal at
// the name. The journal is no part of the new database made there: played
// into it, it would bring the deleted database's employees back.
TEST_F(CreateDatabaseTest, AJournalLeftAtTheNameNeverReachesTheNewDatabase)
{
    const DatabaseInfo deleted = Make(yearFolder_, "Books", false);
    GiveEmployer(deleted);
    // The recursive query inserts employees with PK 1 to 400.
    test::ExecOnFile(deleted.path,
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400) "
                     "insert into recipient_C_1 (PK, Company_FK, name) "
                     "select i, 0, 'Employee ' || i from n;");
    // The deletion is left unfinished with its journal on disk; removing the file then leaves the
    // journal alone at the name.
    test::LeaveUnfinishedChange(deleted.path, "delete from recipient_C_1; delete from companies_B;");
    ASSERT_TRUE(fs::exists(deleted.path + "-journal"));
    fs::remove(deleted.path);

    Run([&](CreateDatabase&, ModalRun& run) {
        run.Type(kCreateName, "Books", true);
        run.Click(kCreateButton);
    });
    // Create removed the stray journal, and the new database has no rows in either table, so the
    // journal's pre-deletion content was not played into it.
    EXPECT_FALSE(fs::exists(deleted.path + "-journal"));
    EXPECT_EQ(Stored(deleted.path).name, "Books");
    EXPECT_EQ(test::WholeRowsOf(deleted.path, "recipient_C_1"), 0);
    EXPECT_EQ(test::WholeRowsOf(deleted.path, "companies_B"), 0);
    EXPECT_EQ(Catalogued(deleted.path).name, "Books");
}

} // namespace
} // namespace lw

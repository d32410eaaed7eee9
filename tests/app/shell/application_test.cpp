// The program's start-up on real folders: the first run with its welcome,
// a second copy stopped by the guard, Shift held, the prior-year list from
// a hand-made 2024 application database, and the small routines.
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/shell/main_window.h"
#include "app/state/application.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"
#include "support/local_http_server.h"

#include <QStringList>
#include <climits>
#include <fstream>
#include <iterator>
#include <locale>
#include <sqlite3.h>

namespace lw {
namespace {

using ui::testing::ModalRun;
using ui::testing::ModalScript;

// Each test starts with the base fixture's setup, a documents folder that exists, and a Shift
// probe that reports the key as not held. Start drives the real start-up through a scripted
// sequence of modal runs.
class ApplicationTest : public test::ShellTest {
protected:
    // The probe is forced to false here so that only ShiftOpensTheConfigurationLoginFirst, which
    // installs its own probe, takes the Shift path.
    void SetUp() override
    {
        ShellTest::SetUp();
        std::filesystem::create_directories(Documents());
        SetShiftHeldProbe([] { return false; });
    }
    void TearDown() override
    {
        // The probe is cleared before the base teardown, so no lambda from this fixture stays
        // installed for a later test.
        SetShiftHeldProbe(nullptr);
        ShellTest::TearDown();
    }

    std::filesystem::path YearFolder(int year) const
    {
        // For example, year 2025 gives Documents()/…/1095/2025, the folder that a first start
        // creates.
        return Documents() / "Larchwell" / "1095" / std::to_string(year);
    }
    std::filesystem::path AppDatabase(int year) const
    {
        // This always adds __Configuration. PathsFoldersAndNumbers shows that the program does so
        // only from 2012 on, so this helper fits only those years.
        return YearFolder(year) / "__Configuration" / ("Larchwell_1095_" + std::to_string(year) + ".db");
    }

    // Starts the program once; each step plays one modal run in turn.
    QStringList Start(std::vector<ModalScript::Step> steps, bool* ranMain = nullptr)
    {
        // Steps are queued in the given order, and the script hands each one to the next modal run
        // that opens.
        ModalScript script;
        for (auto& step : steps) {
            script.Then(std::move(step));
        }
        // A fresh app object is used on each call. Every caller expects InitInstance to return
        // false, also on a normal start that opened the main window.
        CLarchwell1095App app;
        EXPECT_FALSE(app.InitInstance());
        // The streamed front() is evaluated only when the expectation fails, so an empty problem
        // list is never dereferenced.
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        // Zero pending steps means every step was used. A start that opens fewer modal runs than
        // steps were given fails here.
        EXPECT_EQ(script.Pending(), 0u);
        // This reads true only when the main dialog ended with IDCANCEL, which is the result
        // CloseMain produces.
        if (ranMain != nullptr) {
            *ranMain = app.mainDialogResult == ui::IDCANCEL;
        }
        // The captions come back in the order the runs opened, so tests compare the whole sequence
        // and not just membership.
        return QStringList(script.Captions().begin(), script.Captions().end());
    }

    // This is passed as the last step so that the main window's run ends and Start returns.
    static void CloseMain(ModalRun& run) { run.End(ui::IDCANCEL); }
};

TEST_F(ApplicationTest, FirstRunWelcomesBeforeAnythingExistsLaterStartsDoNot)
{
    bool welcomedEarly = false;
    // This step runs while the welcome is up, so it records whether the year folder and catalogue
    // were still absent at that moment, before start-up created them.
    const QStringList first = Start({[&](ModalRun& run) {
                                         welcomedEarly = !std::filesystem::exists(YearFolder(2025)) &&
                                                         !std::filesystem::exists(AppDatabase(2025));
                                         EXPECT_EQ(run.Text(2229), "Welcome to");
                                         run.Click(1);
                                     },
                                     CloseMain});
    EXPECT_EQ(first, QStringList({"Welcome", main_window::kWindowCaption}));
    EXPECT_TRUE(welcomedEarly);
    EXPECT_TRUE(std::filesystem::exists(AppDatabase(2025)));
    // All three subfolders must exist after the first start, with the automatic backups nested
    // under _Backups.
    for (const char* folder : {"__Configuration", "_Backups/_Auto_Backups", "_Reports"}) {
        EXPECT_TRUE(std::filesystem::is_directory(YearFolder(2025) / folder)) << folder;
    }
    // The stored configuration directory is the year folder with a trailing slash.
    EXPECT_EQ(lw::settings::Value(startup::kSettingsKey, "Config_Directory", ""),
              YearFolder(2025).string() + "/");
    EXPECT_EQ(lw::settings::Value(startup::kSettingsKey, "Version", ""), "25.0.1");

    // The shared connection is closed so that the second start opens the catalogue anew. Because
    // the catalogue now exists, only the main window shows.
    DatabaseHolder1095::appDatabase.close();
    EXPECT_EQ(Start({CloseMain}), QStringList({main_window::kWindowCaption}));
}

TEST_F(ApplicationTest, AnAccountWithoutDocumentsFolderGetsOneAndTheWelcome)
{
    // With no documents folder at all, start-up still creates the whole tree and shows the
    // welcome.
    std::filesystem::remove_all(Documents());
    const QStringList shown = Start({[](ModalRun& run) {
                                         EXPECT_EQ(run.Text(2229), "Welcome to");
                                         EXPECT_TRUE(run.SavePng(test::PngPath("shell", "first-start")));
                                         run.Click(1);
                                     },
                                     CloseMain});
    EXPECT_EQ(shown, QStringList({"Welcome", main_window::kWindowCaption}));
    EXPECT_TRUE(std::filesystem::exists(AppDatabase(2025)));
    EXPECT_TRUE(std::filesystem::is_directory(YearFolder(2025) / "_Backups" / "_Auto_Backups"));
}

TEST_F(ApplicationTest, AFolderThatCannotBeMadeIsSaidWithItsReason)
{
    // A plain file where the documents folder's parent belongs.
    std::ofstream(folder_ / "in-the-way") << "x";
    // The documents path lies beneath a regular file, so the folder cannot be created. The message
    // must name that blocking file, not the documents path itself.
    setenv("XDG_DOCUMENTS_DIR", (folder_ / "in-the-way" / "Documents").c_str(), 1);
    QString said;
    const QStringList shown = Start({[&](ModalRun& run) {
                                         said = run.Text(kErrorText);
                                         EXPECT_TRUE(run.SavePng(test::PngPath("shell", "folder-failed")));
                                         run.Click(ui::IDOK);
                                     },
                                     CloseMain});
    // The error's run reports the main window's caption as well, so two identical captions appear
    // before the main window.
    EXPECT_EQ(shown, QStringList({main_window::kWindowCaption, main_window::kWindowCaption}));
    EXPECT_EQ(said, "Unable to create the following folder:\n\n\t" +
                        QString::fromStdString((folder_ / "in-the-way").string()) +
                        "\n\nA file of that name is in the way.");
}

// A catalogue replaced by a company database (a backup saved over it) is
// said at start, named, and kept as it is; no empty window opens.
TEST_F(ApplicationTest, ACatalogueThatCannotBeOpenedIsSaidAndKept)
{
    // A first start creates a valid catalogue, which is then overwritten.
    Start({[](ModalRun& run) { run.Click(1); }, CloseMain});
    DatabaseHolder1095::appDatabase.close();
    const std::string company = (folder_ / "Acme 2025.db").string();
    // getpath is expected to return 1 once it has made the company database at that path.
    ASSERT_EQ(createDatabaseFacade.getpath(company, "Acme"), 1);
    // The catalogue file is replaced in place by a company database, so its name is right but its
    // contents are not a catalogue.
    std::filesystem::copy_file(company, AppDatabase(2025), std::filesystem::copy_options::overwrite_existing);
    // The file is read as whole bytes, so that any write by start-up, even one that keeps the file
    // size, shows in the comparison at the end.
    const auto bytes = [&] {
        std::ifstream in(AppDatabase(2025), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes();
    QString said;
    bool ranMain = true;
    // Only one step is given and ranMain starts true: the test needs start-up to stop after the
    // error, with the main window's run never ending with IDCANCEL.
    const QStringList shown =
        Start({[&](ModalRun& run) {
                  said = run.Text(kErrorText);
                  EXPECT_TRUE(run.SavePng(test::PngPath("shell", "catalogue-unreadable")));
                  run.Click(ui::IDOK);
              }},
              &ranMain);
    EXPECT_EQ(shown, QStringList({main_window::kWindowCaption}));
    EXPECT_FALSE(ranMain);
    // Only the prefix and the path are pinned down; the reason text after them is not.
    EXPECT_TRUE(said.startsWith("Unable to open the list of databases:\n\n\t" +
                                QString::fromStdString(AppDatabase(2025).string()) + "\n\n"))
        << said.toStdString();
    EXPECT_EQ(bytes(), before);
}

TEST_F(ApplicationTest, ASecondCopySaysItRunsAndChangesNothing)
{
    // The guard is held from inside this test process, so the start that follows finds it taken
    // and behaves as a second copy.
    lw::system::InstanceLock running;
    ASSERT_TRUE(running.Acquire(startup::kInstanceGuardName));
    QString heading;
    EXPECT_EQ(Start({[&](ModalRun& run) {
                  // The heading is read inside the step, while the message is still showing.
                  heading = messageHeading;
                  EXPECT_TRUE(run.SavePng(test::PngPath("shell", "second_copy")));
                  run.End(ui::IDOK);
              }}),
              QStringList({main_window::kWindowCaption}));
    EXPECT_EQ(heading, startup::kAlreadyRunningHeading);
    // A second copy must leave no folder, no settings key and no temporary restore database
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Documents() / "Larchwell"));
    EXPECT_FALSE(lw::settings::KeyExists(startup::kSettingsKey));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "runtime" / "temporaryRestoreDatabase.db"));
}

TEST_F(ApplicationTest, ShiftOpensTheConfigurationLoginFirst)
{
    // The year folder already exists, so no welcome shows. The first run is therefore the
    // Configuration File Manager, which is ended with IDCANCEL.
    std::filesystem::create_directories(YearFolder(2025));
    SetShiftHeldProbe([] { return true; });
    bool ranMain = false;
    EXPECT_EQ(Start({[](ModalRun& run) { run.End(ui::IDCANCEL); }, CloseMain}, &ranMain),
              QStringList({"Configuration File Manager", main_window::kWindowCaption}));
    // Cancelling the login still lets the main window run afterwards.
    EXPECT_TRUE(ranMain);
}

// A copy an earlier run was stopped in the middle of (".<name>.<run's
// tag>.copying") is gone after the start, in both backup folders; whatever
// else lies there stays, a user's hidden ".notes.copying" too.
TEST_F(ApplicationTest, StartRemovesPartialBackupCopiesOnly)
{
    const std::filesystem::path backups = YearFolder(2025) / "_Backups";
    const std::filesystem::path automatic = backups / "_Auto_Backups";
    std::filesystem::create_directories(automatic);
    // Only names of the form "." + file name + ".~" + tag + ".copying" count as leftovers, and
    // only inside _Backups and _Auto_Backups.
    const std::vector<std::filesystem::path> leftovers = {
        backups / ".Acme 2025.db.~4242-0123456789abcdef-1.copying",
        automatic / ".Acme 2025 auto.db.~4242-0123456789abcdef-2.copying"};
    // Each kept name misses some part of that pattern: no leading dot, no tag, a suffix after
    // .copying, a bare ".copying", or a place outside the two backup folders.
    const std::vector<std::filesystem::path> kept = {
        backups / "Acme 2025.db",         backups / "Acme 2025.db.copying",
        backups / ".Acme 2025.db",        backups / ".copying",
        automatic / "Acme 2025.db",       YearFolder(2025) / "Acme 2025.db",
        backups / ".Acme.db.copying.old", backups / ".notes.copying",
        automatic / ".notes.copying",     YearFolder(2025) / ".notes.copying",
    };
    for (const auto& file : leftovers) {
        std::ofstream(file) << "half a copy";
    }
    for (const auto& file : kept) {
        std::ofstream(file) << "a file of the user";
    }
    // A directory whose name ends in .copying must also survive.
    std::filesystem::create_directories(backups / ".folder.copying");

    EXPECT_EQ(Start({CloseMain}), QStringList({main_window::kWindowCaption}));
    for (const auto& file : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    for (const auto& file : kept) {
        // is_regular_file checks that each kept file is still there as a file, not just that
        // something with that name exists.
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
    EXPECT_TRUE(std::filesystem::is_directory(backups / ".folder.copying"));
}

// Runs SQL on a file of its own connection.
void Execute(const std::filesystem::path& file, const char* sql)
{
    // A separate connection lets a test write values that the facades do not offer, such as a NULL
    // Test_File.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The handle is closed even when the exec fails.
    sqlite3_close(db);
}

TEST_F(ApplicationTest, PriorYearListFromThe2024Catalogue)
{
    std::filesystem::create_directories(AppDatabase(2024).parent_path());
    std::filesystem::create_directories(YearFolder(2025) / "__Configuration");
    // getappdb is expected to return 1 once it has created the 2024 catalogue and made it the
    // current database.
    ASSERT_EQ(larchwellFacade.getappdb(AppDatabase(2024).string()), 1);
    // Each row's path points into the 2024 folder, e.g. "Beta" gives YearFolder(2024)/"Beta
    // 2024.db".
    const auto add = [&](const std::string& name, int year, int testFile) {
        createDatabaseFacade.InsertDatabaseInfo(DatabaseInfo(
            name, (YearFolder(2024) / (name + " 2024.db")).string(), year, false, "", name, testFile));
    };
    add("Acme", 2024, 0);
    add("Beta", 2024, 0);
    add("Old Co", 2023, 0);
    add("Test_File 1", 2024, 1);
    add("Null Co", 2024, 0);
    add("../Escape", 2024, 0);
    DatabaseHolder1095::appDatabase.close();
    // Null Co's test flag is set to NULL after the connection is closed. The row must still be
    // listed, unlike the row whose flag is 1.
    Execute(AppDatabase(2024), "update databaseList set Test_File = NULL where name = 'Null Co';");
    // A matching 2025 file exists, so Beta is to be marked imported.
    std::ofstream(YearFolder(2025) / "Beta 2025.db") << "x";
    // The file carries the cleaned form "._Escape" of the name "../Escape", inside the 2025
    // folder.
    std::ofstream(YearFolder(2025) / "._Escape 2025.db") << "x";
    // The 2024 catalogue's timestamp is recorded to show later that the import only reads it.
    const auto priorBefore = std::filesystem::last_write_time(AppDatabase(2024));

    const auto listed = [] {
        std::map<std::string, DatabaseInfo> byName;
        for (const DatabaseInfo& entry : createDatabaseFacade.selectprioryear()) {
            // A name listed twice fails here before the map collapses the entries.
            EXPECT_EQ(byName.count(entry.name), 0u) << "listed twice: " << entry.name;
            byName[entry.name] = entry;
        }
        return byName;
    };

    CLarchwell1095App app;
    ASSERT_TRUE(app.OpenAppDatabase());
    EXPECT_EQ(app.appDatabasePath, AppDatabase(2025).string());
    // All 6 rows are read from the 2024 list, but only 4 are listed: Old Co (year 2023) and
    // Test_File 1 (test flag 1) are left out.
    EXPECT_EQ(app.ImportPriorYearDatabaseList(app.appDatabasePath), 6);
    auto rows = listed();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FALSE(rows["Acme"].imported);
    EXPECT_EQ(rows["Acme"].path, (YearFolder(2024) / "Acme 2024.db").string());
    EXPECT_EQ(rows["Acme"].year, 2024);
    EXPECT_TRUE(rows["Beta"].imported);
    EXPECT_TRUE(rows.count("Null Co"));
    EXPECT_TRUE(rows["../Escape"].imported) << "the cleaned name finds its file";
    EXPECT_FALSE(
        std::filesystem::exists(YearFolder(2025) / "__Configuration" / "temporaryRestoreDatabase.db"));
    EXPECT_EQ(std::filesystem::last_write_time(AppDatabase(2024)), priorBefore);

    // A later start: no duplicates, stored flags kept.
    std::filesystem::remove(YearFolder(2025) / "Beta 2025.db");
    std::ofstream(YearFolder(2025) / "Acme 2025.db") << "x";
    CLarchwell1095App later;
    ASSERT_TRUE(later.OpenAppDatabase());
    rows = listed();
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows["Beta"].imported);
    EXPECT_FALSE(rows["Acme"].imported);
    EXPECT_FALSE(
        std::filesystem::exists(YearFolder(2025) / "__Configuration" / "temporaryRestoreDatabase.db"));
}

// The bytes of a versions database that lists this very build: the check
// completes and offers nothing.
std::string CurrentVersionsFile(const std::filesystem::path& scratch)
{
    // Each statement runs through its own connection. The tables list year 2025 and version 25.0.0
    // as both the entry for this year and the most recent version.
    for (const char* sql :
         {"create table version (version INT); insert into version values (1);",
          "create table versionList (year INT, efile INT, majorVers INT, updateVers INT, "
          "patchVers INT, macPatchWebPageURL TEXT, macPatchURL TEXT, macPatchFileName TEXT, "
          "winPatchWebPageURL TEXT, winPatchURL TEXT, winPatchFileName TEXT);",
          "insert into versionList values (2025, 1, 25, 0, 0, '', '', '', '', '', '');",
          "create table mostRecentVersion (majorVers INT, updateVers INT, patchVers INT, "
          "macUpdateWebPageURL TEXT, winUpdateWebPageURL TEXT);",
          "insert into mostRecentVersion values (25, 0, 0, '', '');"}) {
        Execute(scratch, sql);
    }
    // The file is read back only after every statement has been written, and its bytes are what
    // the server hands out.
    std::ifstream in(scratch, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ApplicationTest, ACompletedUpdateCheckShowsTheImportantInformation)
{
    std::filesystem::create_directories(YearFolder(2025));
    test::LocalHttpServer server;
    // The versions database is served at this path, and the update host setting points at the
    // local server.
    server.Serve("/forms1095/versions/forms1095Versions_64.db", CurrentVersionsFile(folder_ / "versions.db"));
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", server.BaseUrl()));
    // A completed check with nothing to offer shows the "Important Information" run before the
    // main window.
    EXPECT_EQ(Start({[](ModalRun& run) {
                         EXPECT_EQ(run.Text(2229), "Important Information");
                         run.Click(1);
                     },
                     CloseMain}),
              QStringList({"Important Information", main_window::kWindowCaption}));
}

TEST_F(ApplicationTest, PathsFoldersAndNumbers)
{
    CLarchwell1095App app;
    larchwellDir old(Documents().string(), 2011);
    // Years up to 2011 keep the database directly in the year folder; 2012 and later put it under
    // __Configuration.
    EXPECT_EQ(app.GetAppDatabasePath(&old), YearFolder(2011).string() + "/Larchwell_1095_2011.db");
    larchwellDir newer(Documents().string(), 2012);
    EXPECT_EQ(app.GetAppDatabasePath(&newer),
              (YearFolder(2012) / "__Configuration").string() + "/Larchwell_1095_2012.db");
    // With no argument, the current year 2025 is used.
    EXPECT_EQ(app.GetAppDatabasePath(), AppDatabase(2025).string());

    larchwellDir folders("/somewhere/else", 2025);
    // The given base "/somewhere/else" is not kept: the folder becomes the 2024 year folder under
    // Documents, with a trailing slash.
    EXPECT_TRUE(SetPriorYearFolders(folders));
    EXPECT_EQ(folders.GetDir(), YearFolder(2024).string() + "/");

    // The facet puts a comma every three digits, so a conversion that followed the global locale
    // would give "2,025".
    struct Grouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Grouping));
    // With the grouping locale installed globally, each value is still written without separators,
    // including INT_MIN in full.
    EXPECT_EQ(IntToString(-1), "-1");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(2025), "2025");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
    // The previous global locale is restored so later tests format numbers as before.
    std::locale::global(previous);
}

} // namespace
} // namespace lw

// The Start New Year dialog on real prior-year files: its rows, selection,
// messages, the Add, Locate, Find and Remove commands, and that the
// prior-year files themselves are never written.
#include "app/admin/database_files.h"
#include "app/import/new_year_fixture.h"
#include "library/database/company_fixtures.h"
#include "platform/system/file_names.h"
#include "support/full_disk.h"

#include <QKeyCombination>
#include <cerrno>
#include <cstring>
#include <optional>

namespace lw {
namespace {

using lw::test::NewYearTest;
using lw::test::PriorFile;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace fs = std::filesystem;

class ImportPriorYearTest : public NewYearTest {
protected:
    // Runs the dialog with one step that plays the user inside it.
    int Run(ImportPriorYear& dialog, ModalScript& script, ModalScript::Step inside)
    {
        // The step is appended to the script, so steps queued on it beforehand run first.
        script.Then(std::move(inside));
        return dialog.DoModal();
    }

    // Paths of the two files written in the first test.
    std::string acme_;
    std::string old_;
};

TEST_F(ImportPriorYearTest, RowsMarkersCompaniesAndDeselectingTheSelectedRow)
{
    // A PriorFile gives the year, the database name, the general companies and then the ALE
    // companies; Acme has two general companies and one ALE company.
    acme_ = WriteCompanyFile(PriorFolder() / "Acme 2024.db",
                             {2024, "Acme", {"Acme General Services Incorporated", "Beta"}, {"Acme ALE"}});
    old_ =
        WriteCompanyFile(PriorFolder() / "Zeta 2023.db",
                         {2023, "Zeta With A Rather Long Database Name For The Picture", {}, {"Zeta ALE"}});
    // The true marks Acme's row with "*" and gives it the Restart label checked below.
    List(acme_, "Acme", 2024, true);
    List(old_, "Zeta With A Rather Long Database Name For The Picture", 2023);

    ImportPriorYear dialog;
    ModalScript script;
    const int result = Run(dialog, script, [&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Start New Year (Import from Prior Year)");
        // Opening the dialog sets these globals to the prior year, 2024, and to the prior-year
        // find mode.
        EXPECT_EQ(searchYear, 2024);
        EXPECT_EQ(findDatabaseMode, kFindModePriorYear);
        const std::vector<QString> rows = Rows(dialog, kPriorYearList);
        ASSERT_EQ(rows.size(), 2u);
        // Each row is a mark column, the year, twenty spaces and the database name; only the
        // marked row starts with "*".
        EXPECT_EQ(rows[0], "*  2024" + QString(20, ' ') + "Acme");
        EXPECT_EQ(rows[1],
                  "    2023" + QString(20, ' ') + "Zeta With A Rather Long Database Name For The Picture");
        // No row is selected at first, so Start New Year and Remove are off.
        EXPECT_EQ(dialog.selectedIndex, -1);
        EXPECT_FALSE(dialog.IsEnabled(kStartNewYearButton));
        EXPECT_FALSE(dialog.IsEnabled(kRemoveFromList));

        ClickRow(dialog, kPriorYearList, 0);
        EXPECT_EQ(dialog.selectedIndex, 0);
        // Selecting a row shows its path and reads its companies.
        EXPECT_EQ(run.Text(kPriorYearPath), QString::fromStdString(acme_));
        EXPECT_EQ(run.Text(kStartNewYearButton), "Restart 2025");
        EXPECT_EQ(run.Text(kAddOrLocate), "Add Database to List");
        EXPECT_TRUE(dialog.IsEnabled(kStartNewYearButton));
        EXPECT_TRUE(dialog.IsEnabled(kRemoveFromList));
        // The 1094-B companies come first, each with its family beside its key.
        EXPECT_EQ(Rows(dialog, kPriorCompanyList),
                  (std::vector<QString>{"Acme General Services Incorporated", "Beta", "Acme ALE"}));
        // Keys count within each family: the two general companies have 0 and 1 and the ALE
        // company has 0 again, so a key only names a company together with its family.
        EXPECT_EQ(dialog.companyKeys, (std::vector<int>{0, 1, 0}));
        EXPECT_EQ(dialog.companyFamilies, (std::vector<int>{kFamilyGeneral, kFamilyGeneral, kFamilyAle}));
        // No company database stays open and no copy is left while the dialog shows.
        EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
        EXPECT_FALSE(StagingLeft());

        // Single clicks add companies to the selection.
        ClickRow(dialog, kPriorCompanyList, 0);
        ClickRow(dialog, kPriorCompanyList, 2);
        EXPECT_EQ(dialog.selectedCompanyRows, (std::vector<int>{0, 2}));
        EXPECT_TRUE(run.SavePng(Png("start_new_year")));

        // Selecting another file replaces the company list, and the unmarked row offers Start New
        // Year in place of Restart.
        ClickRow(dialog, kPriorYearList, 1);
        EXPECT_EQ(dialog.selectedIndex, 1);
        EXPECT_EQ(run.Text(kStartNewYearButton), "Start New Year");
        EXPECT_EQ(Rows(dialog, kPriorCompanyList), std::vector<QString>{"Zeta ALE"});

        // A click on the selected row deselects it.
        ClickRow(dialog, kPriorYearList, 1);
        // Deselecting also clears the path and the company list and turns both buttons off.
        EXPECT_EQ(dialog.selectedIndex, -1);
        EXPECT_EQ(dialog.GetCurSel(kPriorYearList), -1);
        EXPECT_FALSE(dialog.IsEnabled(kStartNewYearButton));
        EXPECT_FALSE(dialog.IsEnabled(kRemoveFromList));
        EXPECT_EQ(run.Text(kPriorYearPath), "");
        EXPECT_EQ(dialog.GetCount(kPriorCompanyList), 0);

        // Enter acts on the focused button only: nothing while the company list has the focus.
        ClickRow(dialog, kPriorYearList, 0);
        dialog.SetFocus(kPriorCompanyList);
        run.PressKey(Qt::Key_Return);
        // Escape leaves the dialog running too.
        run.PressKey(Qt::Key_Escape);
        EXPECT_TRUE(dialog.IsRunning());
        // Cancel is the Close button that sets closedByCloseButton.
        run.Click(lw::ui::IDCANCEL);
    });
    // The dialog ends with its own id however it is closed.
    EXPECT_EQ(result, kImportPriorYearDialog);
    EXPECT_TRUE(dialog.closedByCloseButton);
    EXPECT_FALSE(dialog.newYearStarted);
    // front() is read only on failure, when Problems() is not empty.
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

TEST_F(ImportPriorYearTest, AMissingFileAsksToLocateItAndLocatingReplacesTheEntry)
{
    // The file exists only outside the prior-year folder, and the listed path does not exist.
    const std::string moved =
        WriteCompanyFile(Home() / "elsewhere/Acme 2024.db", {2024, "Acme", {"Acme"}, {}});
    List((PriorFolder() / "Gone 2024.db").string(), "Gone", 2024);

    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then([&](ModalRun& run) {
        // A missing file offers Locate, keeps Remove on and lists no companies.
        ClickRow(dialog, kPriorYearList, 0);
        EXPECT_EQ(run.Text(kAddOrLocate), "Locate Database");
        EXPECT_FALSE(dialog.IsEnabled(kStartNewYearButton));
        EXPECT_TRUE(dialog.IsEnabled(kRemoveFromList));
        EXPECT_EQ(dialog.GetCount(kPriorCompanyList), 0);
        // Locate shows the message box, then the file dialog; the chosen file replaces the entry
        // in place, with the name Acme read from the file.
        run.Click(kAddOrLocate);
        const std::vector<QString> rows = Rows(dialog, kPriorYearList);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(rows[0].endsWith("Acme"));
        EXPECT_EQ(dialog.selectedIndex, 0);
        EXPECT_EQ(run.Text(kAddOrLocate), "Add Database to List");
        EXPECT_EQ(run.Text(kPriorYearPath), QString::fromStdString(moved));
        EXPECT_EQ(Rows(dialog, kPriorCompanyList), std::vector<QString>{"Acme"});
        run.Click(lw::ui::IDCANCEL);
    });
    // Queued after the first step: the message box, answered with its first button, then the file
    // dialog.
    AnswerBox(script, "Unable to locate the selected database.", kBoxButton1, &detail);
    script.ChooseFile(QString::fromStdString(moved));
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // One caption for each window, in order: the dialog, the message box, then the file dialog.
    ASSERT_EQ(script.Captions().size(), 3u);
    EXPECT_EQ(script.Captions()[2], "Locate Prior Year Database");
    EXPECT_TRUE(detail.startsWith("The file may have been moved, renamed, or deleted. \r\n\r\nTo resolve"));

    // Still one entry, now holding the moved path.
    const std::vector<DatabaseInfo> entries = createDatabaseFacade.selectprioryear();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, moved);
    EXPECT_EQ(entries[0].name, "Acme");
}

// Each added file: the message it gives, the answer, and whether it is listed.
TEST_F(ImportPriorYearTest, AddingFilesOfEachKind)
{
    const fs::path other = Home() / "files";
    fs::create_directories(other);
    // A text file under a database's name.
    std::ofstream(other / "Notes 2024.db") << "not a database";
    constexpr const char* kBackupHeading = "Warning! File appears to be a database backup! Continue anyway?";
    // Later years, missing files and files that are not databases are refused; the current year is
    // sent to the Database Manager; a backup is listed only when its warning is answered with the
    // first button.
    const struct {
        const char* file;
        PriorFile content;   // year 0: no database is written
        const char* heading; // "" when no message shows
        int answer;
        bool listed;
    } cases[] = {
        {"Old 2023.db", {2023, "Old", {"Old Co"}, {}}, "", 0, true},
        {"Now 2025.db",
         {2025, "Now", {"Now Co"}, {}},
         "Please use the Database Manager.",
         kBoxButton1,
         false},
        {"Later 2026.db", {2026, "Later", {}, {}}, "Unable to add database to list.", kBoxButton1, false},
        {"Acme 2024 Backup.db", {2024, "Acme", {}, {}, true}, kBackupHeading, kBoxButton2, false},
        {"Kept 2024 Backup.db", {2024, "Kept", {}, {}, true}, kBackupHeading, kBoxButton1, true},
        {"Missing 2024.db", {0, "", {}, {}}, "Unable to add database to list.", kBoxButton1, false},
        {"Notes 2024.db", {0, "", {}, {}}, "Unable to add database to list.", kBoxButton1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = other / c.file;
        // Year 0 writes nothing: Missing 2024.db stays absent and Notes 2024.db keeps its text.
        if (c.content.year != 0) {
            WriteCompanyFile(path, c.content);
        }
        // Taken before and compared after, so adding a file never writes to it.
        const std::string before = Bytes(path.string());
        ImportPriorYear dialog;
        QString detail;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            run.Click(kAddOrLocate);
            run.Click(lw::ui::IDCANCEL);
        });
        script.ChooseFile(QString::fromStdString(path.string()));
        // An empty heading means no message box is expected.
        if (*c.heading != '\0') {
            AnswerBox(script, QString::fromUtf8(c.heading), c.answer, &detail);
        }
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        // Index 0 is the dialog and index 1 the file dialog that Add opens.
        EXPECT_EQ(script.Captions().at(1), "Add Prior Year Database to List");
        bool listed = false;
        // Listed when any entry holds the added path.
        for (const DatabaseInfo& entry : createDatabaseFacade.selectprioryear()) {
            listed = listed || entry.path == path.string();
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_FALSE(StagingLeft());
        EXPECT_EQ(Bytes(path.string()), before);
        const QString shown = QString::fromStdString(path.string());
        // A later year's message names that year and the file.
        if (c.content.year == 2026) {
            EXPECT_EQ(detail,
                      "The selected database is for 1095 year 2026. Please use Larchwell 1095 2026 to "
                      "access the following database:\r\n\r\n\t." +
                          shown);
        } else if (std::string(c.file) == "Missing 2024.db") {
            EXPECT_TRUE(
                detail.startsWith("Unable to copy the database to the temporary initialization location."));
            EXPECT_TRUE(
                detail.contains("\t" + shown + "\r\n\t" +
                                QString::fromStdString(larchwellDir().GetConfigDir() + kStagedStem + ".~")))
                << detail.toStdString();
        } else if (std::string(c.file) == "Notes 2024.db") {
            // A file that is not a database fails to initialize and is named in the message.
            EXPECT_EQ(detail, "Unable to initialize the following database:\r\n\r\n " + shown +
                                  "\r\n\r\nThe database is not a Larchwell 1095 database.");
        } else if (c.content.backup) {
            EXPECT_TRUE(
                detail.contains("\r\n\r\n\tOriginal Database: " + QString::fromUtf8(c.content.name.c_str())));
        }
    }
    // The folder of an added file is remembered for the Database Manager's Add.
    EXPECT_EQ(createDatabaseFacade.LoadFolderPath(2, ""), other.string());
}

// A file added while the disk is full (ENOSPC as it is copied to be
// checked) is not listed, and the box says the disk is full, not that
// access rights are missing.
TEST_F(ImportPriorYearTest, AFileAddedOnAFullDiskIsNotListedAndTheBoxSaysWhy)
{
    // Without the shim the test ends at once and passes.
    if (!lw::test::RunsWithFullDiskShim()) {
        return;
    }
    const fs::path path = Home() / "files" / "Old 2023.db";
    fs::create_directories(path.parent_path());
    WriteCompanyFile(path, {2023, "Old", {"Old Co"}, {}});
    const std::string before = Bytes(path.string());
    ImportPriorYear dialog;
    QString detail;
    ModalScript script;
    // Made inside the step, once the dialog shows, so only the copy that Add makes into the config
    // folder meets the full disk; reset() after DoModal ends it.
    std::optional<lw::test::FullDisk> full;
    script.Then([&](ModalRun& run) {
        full.emplace(larchwellDir().GetConfigDir(), 0);
        run.Click(kAddOrLocate);
        run.Click(lw::ui::IDCANCEL);
    });
    script.ChooseFile(QString::fromStdString(path.string()));
    AnswerBox(script, "Unable to add database to list.", kBoxButton1, &detail, "add-prior-year-full-disk");
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    full.reset();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // The disk-full text, then the source path and the staged path, each on its own tab-indented
    // line.
    EXPECT_TRUE(
        detail.startsWith("Unable to copy the database to the temporary initialization location: the disk "
                          "has no room left for the copy.\r\n\r\nTo resolve this issue, please free "
                          "some space on the disk, then try again. The files:\r\n\r\n\t" +
                          QString::fromStdString(path.string()) + "\r\n\t"))
        << detail.toStdString();
    // It ends with the system's own text for ENOSPC.
    EXPECT_TRUE(detail.endsWith("\r\n\r\n" + QString::fromStdString(std::strerror(ENOSPC))))
        << detail.toStdString();
    // The file is not listed.
    for (const DatabaseInfo& entry : createDatabaseFacade.selectprioryear()) {
        EXPECT_NE(entry.path, path.string());
    }
    EXPECT_FALSE(StagingLeft());
    EXPECT_EQ(Bytes(path.string()), before);
}

TEST_F(ImportPriorYearTest, ReaddingAListedPathSelectsItsRowAndRemovingTheOnlyEntryLeavesNothing)
{
    const std::string acme = WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Acme"}, {}});
    const std::string beta = WriteCompanyFile(PriorFolder() / "Beta 2024.db", {2024, "Beta", {"Beta"}, {}});
    List(acme, "Acme", 2024);
    List(beta, "Beta", 2024);

    ImportPriorYear dialog;
    ModalScript script;
    QString detail;
    script.Then([&](ModalRun& run) {
        // Adding Beta, which is already listed, selects its row 1 in place of adding a row.
        run.Click(kAddOrLocate);
        EXPECT_EQ(dialog.GetCount(kPriorYearList), 2);
        EXPECT_EQ(dialog.selectedIndex, 1);
        EXPECT_EQ(run.Text(kPriorYearPath), QString::fromStdString(beta));
        // The first box is answered with its second button, so nothing is removed.
        run.Click(kRemoveFromList); // answered No
        EXPECT_EQ(dialog.GetCount(kPriorYearList), 2);
        // Yes removes Beta, the selected row, and leaves the unmarked Acme.
        run.Click(kRemoveFromList);
        EXPECT_EQ(Rows(dialog, kPriorYearList), std::vector<QString>{"    2024" + QString(20, ' ') + "Acme"});
        ClickRow(dialog, kPriorYearList, 0);
        run.Click(kRemoveFromList);
        EXPECT_EQ(dialog.GetCount(kPriorYearList), 0);
        EXPECT_EQ(dialog.selectedIndex, -1);
        EXPECT_FALSE(dialog.IsEnabled(kRemoveFromList));
        EXPECT_FALSE(dialog.IsEnabled(kStartNewYearButton));
        run.Click(lw::ui::IDCANCEL);
    });
    script.ChooseFile(QString::fromStdString(beta));
    // Three boxes in turn, No then Yes twice; only the first one's detail is kept.
    AnswerBox(script, "Remove database from list?", kBoxButton2, &detail);
    AnswerBox(script, "Remove database from list?", kBoxButton1);
    AnswerBox(script, "Remove database from list?", kBoxButton1);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_TRUE(detail.contains("automatically populated  with the list"));
    // The removals reach the stored list, which is now empty.
    EXPECT_TRUE(createDatabaseFacade.selectprioryear().empty());
}

TEST_F(ImportPriorYearTest, FindDatabasesAddsTheFoundFilesAndSelectsTheLastOne)
{
    const fs::path found = Home() / "found";
    const std::string acme = WriteCompanyFile(found / "Acme 2024.db", {2024, "Acme", {"Acme"}, {}});
    const std::string nameless = WriteCompanyFile(found / "Nameless 2024.db", {2024, "", {"N"}, {}});
    const std::string zed = WriteCompanyFile(found / "Zed 2024.db", {2024, "Zed", {"Zed"}, {}});

    ImportPriorYear dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Cancelled: the list stays as it was.
        run.Click(kFindPriorYear);
        EXPECT_EQ(dialog.GetCount(kPriorYearList), 0);
        EXPECT_FALSE(selectFoundPriorYear);
        // Enter on the focused Find button runs the search.
        dialog.SetFocus(kFindPriorYear);
        run.PressKey(Qt::Key_Return);
        // All three found files are added, and the last one, Zed, is selected.
        EXPECT_EQ(dialog.GetCount(kPriorYearList), 3);
        ASSERT_GE(dialog.selectedIndex, 0);
        EXPECT_EQ(dialog.priorYearEntries[static_cast<std::size_t>(dialog.selectedIndex)].path, zed);
        EXPECT_EQ(run.Text(kPriorYearPath), QString::fromStdString(zed));
        // The flag is false after the search, as it was before.
        EXPECT_FALSE(selectFoundPriorYear);
        run.Click(lw::ui::IDCANCEL);
    });
    // Dismiss answers the Find window that the click opened.
    script.Dismiss();
    // The second Find window, opened by Enter: it proposes 2024, searches and adds all three rows.
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Find Prior Year Databases");
        EXPECT_EQ(run.Text(kFindYear), "2024");
        run.Click(kFindButton);
        ASSERT_EQ(run.Target()->GetCount(kFindList), 3);
        lw::ui::testing::SelectRows(*run.Target(), kFindList, {0, 1, 2});
        run.Click(kFindAddToList);
    });
    // Answers for the windows that follow, in the order they appear: a box with its first button,
    // the folder chooser given the found folder, then another box with its first button.
    script.Answer(kBoxButton1).ChooseFile(QString::fromStdString(found.string())).Answer(kBoxButton1);
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();

    std::vector<std::string> names;
    for (const DatabaseInfo& entry : createDatabaseFacade.selectprioryear()) {
        names.push_back(entry.name);
    }
    // A found database without a name takes its file name without the year.
    EXPECT_EQ(names, (std::vector<std::string>{"Acme", "Nameless", "Zed"}));
}

TEST_F(ImportPriorYearTest, TheImportedMarkLooksInsideTheYearFolderOnly)
{
    // A database name with "../" in it.
    const std::string risky = "../Acme";
    const std::string acme = WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, risky, {"Acme"}, {}});
    // Where the raw name would lead, and where the cleaned one does.
    std::ofstream(YearFolder().parent_path() / "Acme 2025.db") << "x";
    ImportPriorYear dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Click(kAddOrLocate);
        run.Click(lw::ui::IDCANCEL);
    });
    script.ChooseFile(QString::fromStdString(acme));
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    ASSERT_EQ(createDatabaseFacade.selectprioryear().size(), 1u);
    // The mark ignores that file outside the year folder.
    EXPECT_FALSE(createDatabaseFacade.selectprioryear()[0].imported);

    // Drops the entry so the same file can be added again.
    larchwellFacade.deletepriorYearInfo(createDatabaseFacade.selectprioryear()[0]);
    // The same name cleaned by CleanFileName, placed inside the year folder.
    std::ofstream(YearFolder() / (lw::system::CleanFileName(risky) + " 2025.db")) << "x";
    ModalScript again;
    again.Then([&](ModalRun& run) {
        run.Click(kAddOrLocate);
        // Found there, the entry is marked and its row offers Restart.
        EXPECT_EQ(run.Text(kStartNewYearButton), "Restart 2025");
        run.Click(lw::ui::IDCANCEL);
    });
    again.ChooseFile(QString::fromStdString(acme));
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(again.Problems().empty()) << again.Problems().front();
    ASSERT_EQ(createDatabaseFacade.selectprioryear().size(), 1u);
    EXPECT_TRUE(createDatabaseFacade.selectprioryear()[0].imported);
}

TEST_F(ImportPriorYearTest, ThePriorYearFilesStayByteForByteUnchanged)
{
    const std::string acme =
        WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Acme"}, {"Acme C"}});
    const std::string old = (PriorFolder() / "Fixture 2024.db").string();
    lwtest::WriteCompanyFixture(old, 4);
    List(acme, "Acme", 2024);
    List(old, "Fixture", 2024);
    const std::string acmeBytes = Bytes(acme);
    const std::string oldBytes = Bytes(old);

    ImportPriorYear dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // Each click stages and reads the selected file again.
        ClickRow(dialog, kPriorYearList, 0);
        ClickRow(dialog, kPriorYearList, 1);
        ClickRow(dialog, kPriorYearList, 0);
        run.Window().close(); // the close box
    });
    EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_FALSE(dialog.closedByCloseButton); // the close box is not the Close button
    EXPECT_EQ(Bytes(acme), acmeBytes);
    EXPECT_EQ(Bytes(old), oldBytes);
    EXPECT_FALSE(StagingLeft());
    // No company database is left open.
    EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
}

// A staged copy that is not there any more (removed by another program, or
// emptied) is not opened: an empty database made in its place would read as
// a prior year without companies, employees or logins.
TEST_F(ImportPriorYearTest, AStagedCopyThatIsGoneIsNotOpenedAndNothingIsMadeInItsPlace)
{
    const std::string acme = WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Acme"}, {}});
    // Once with the staged file removed, and once with it cut to zero bytes.
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied);
        PriorYearStaging staging;
        ASSERT_TRUE(staging.CopyFrom(acme));
        if (emptied) {
            fs::resize_file(staging.Path(), 0);
        } else {
            fs::remove(staging.Path());
        }
        // Open refuses both cases and opens nothing.
        EXPECT_FALSE(staging.Open());
        EXPECT_EQ(createDatabaseFacade.isreadycom(), 0);
        // The emptied file stays as it is, and the removed one is not made again.
        EXPECT_EQ(fs::exists(staging.Path()), emptied);
    }
    // Once both PriorYearStaging objects are gone, no staged file remains, the emptied one
    // included.
    EXPECT_FALSE(StagingLeft());
}

// The staged copy is thrown away after use, so its commits (the in-use mark
// at every open and close, a migration) need not wait for the disk; the
// year's own files still do.
TEST_F(ImportPriorYearTest, OnlyTheStagedCopyOpensWithoutWaitingForTheDisk)
{
    const std::string acme =
        WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Acme"}, {"Acme C"}});
    // Reads SQLite's synchronous setting of the open company database.
    const auto synchronous = [] {
        return DatabaseHolder1095::companyDatabase.runQuery("pragma synchronous;")
            .getIntColumn("synchronous", -1);
    };
    // SQLite's values for synchronous OFF and FULL.
    constexpr int kOff = 0;
    constexpr int kFull = 2;
    {
        PriorYearStaging staging;
        ASSERT_TRUE(staging.CopyFrom(acme));
        ASSERT_TRUE(staging.Open());
        // The staged copy opens with OFF.
        EXPECT_EQ(synchronous(), kOff);
        EXPECT_EQ(createDatabaseFacade.getname(), "Acme");
        createDatabaseFacade.dbclose();
        // Opening the year's own file answers 1 and sets FULL.
        ASSERT_EQ(createDatabaseFacade.getinfopath1(acme), 1);
        EXPECT_EQ(synchronous(), kFull);
        createDatabaseFacade.dbclose();
    }
    EXPECT_FALSE(StagingLeft());
}

// The staged copy is made again for every read, so nothing waits for the
// disk for it. Selecting a row reads the companies; Start New Year reads them
// again only when the file was written since, and then lists what it holds
// now.
TEST_F(ImportPriorYearTest, TheStagedCopyIsNeverFlushedAndTheListIsReadAgainOnlyAfterAWrite)
{
    const std::string acme =
        WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Acme"}, {"Acme C"}});
    List(acme, "Acme", 2024);
    std::vector<lw::testing::DiskStep> steps;
    // Each disk step must touch a work file in the folder taken from the config directory path;
    // only the kind of each step is kept for the checks.
    lw::testing::diskSteps = [&](lw::testing::DiskStep step, const std::string& path) {
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(larchwellDir().GetConfigDir()).parent_path());
        EXPECT_TRUE(IsWorkFileName(fs::path(path).filename().string())) << path;
        steps.push_back(step);
    };
    // One staged copy leaves exactly one Rename and no other step, so nothing is flushed.
    const std::vector<lw::testing::DiskStep> copied = {lw::testing::DiskStep::Rename};
    struct Case {
        const char* what;
        bool written; // between the selection and Start New Year
        std::size_t copies;
    };
    // The unchanged file makes two copies, for the selection and for Start New Year; the file
    // written after the selection makes one more.
    for (const Case& c : {Case{"unchanged", false, 2}, Case{"written", true, 3}}) {
        SCOPED_TRACE(c.what);
        steps.clear();
        ImportPriorYear dialog;
        ModalScript script;
        QString confirmation;
        script.Then([&](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            EXPECT_EQ(steps, copied);
            if (c.written) {
                // Opens the year's own file directly and adds an ALE company after the selection
                // has read the list.
                ASSERT_EQ(createDatabaseFacade.getinfopath1(acme), 1);
                CompanyALEInfo added;
                added.setName("Beta C");
                EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(added), 1);
                // Closed again, so no company database is open when Start New Year runs.
                createDatabaseFacade.dbclose();
            }
            run.Click(kStartNewYearButton);
        });
        // The confirmation's text is kept, and its second button is the answer.
        AnswerBox(script, "Start New Year?", kBoxButton2, &confirmation);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(steps, std::vector<lw::testing::DiskStep>(c.copies, lw::testing::DiskStep::Rename));
        // Beta C is listed only when the file was written, so the list was read again only then.
        EXPECT_EQ(confirmation.contains("\r\nBeta C   ("), c.written) << confirmation.toStdString();
        EXPECT_TRUE(confirmation.contains("\r\nAcme C   (")) << confirmation.toStdString();
        EXPECT_FALSE(StagingLeft());
    }
    // Clears the hook for the tests that follow.
    lw::testing::diskSteps = {};
}

} // namespace
} // namespace lw

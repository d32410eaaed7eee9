// Find Databases: the walk over a real folder tree, and the dialog with its
// messages and folder chooser scripted.
#include "app/admin/find_database_dialog.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <QDialog>
#include <QDir>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Makes the parent folders first, so nested names such as "a/b/c/..." can be created, and writes
// one byte so the file is not empty.
void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Takes its vector by value and returns it sorted, so two lists can be compared whatever order the
// walk produced them in.
std::vector<std::string> Sorted(std::vector<std::string> paths)
{
    std::sort(paths.begin(), paths.end());
    return paths;
}

// A tree with files that are found and files that look close but are not.
class FindDatabasesTest : public ::testing::Test {
protected:
    // The tree mixes real matches with near misses: an upper-case ".DB", other years, a folder
    // named like a database that holds a real one, links that point nowhere or to themselves, a
    // folder link back to the root, and a name with a raw \xff byte.
    void SetUp() override
    {
        for (const char* name :
             {"Acme 2025.db", "Acme 2025.DB", "Acme 2024.db", "Acme 2020.db", "sub/Acme 2025.db-old 2025.db",
              "X 2025.db/Inner 2025.db", "a/b/c/Deep Folder With A Long Name For The Picture 2025.db"}) {
            Touch(root_ / name);
        }
        fs::create_symlink(root_ / "nowhere", root_ / "Gone 2025.db");
        fs::create_symlink(root_ / "Self 2025.db", root_ / "Self 2025.db");
        // This link makes a cycle back to the root, so the walk must end and must not list any
        // file twice through "sub/loop".
        fs::create_directory_symlink(root_, root_ / "sub/loop");
        Touch(root_ / "Bad\xff 2025.db");
        // These globals are read and written by the dialog and outlive each test, so each one is
        // reset here.
        searchYear = 2025;
        findDatabaseMode = kFindModeDatabases;
        foundDatabasePaths.clear();
        lastFoundPath.clear();
    }

    // Builds expected paths the same way findDatabases returns them, (root_ / name).string(), so
    // the strings compare equal.
    std::string Path(const char* name) const { return (root_ / name).string(); }
    QString Root() const { return QString::fromStdString(root_.string()); }

    // The steps of one search that the user confirms: the intro, the folder
    // and the finish message.
    void ConfirmSearch(ModalScript& script, const QString& folder)
    {
        // The three answers are queued in the order the boxes appear. The script consumes them one
        // by one as each modal window opens.
        script.Answer(kBoxButton1).ChooseFile(folder).Answer(kBoxButton1);
    }

    // folder_ is declared before root_ because members are initialised in declaration order, and
    // root_ is built from folder_.path().
    lw::test::TempFolder folder_{"lw-find"};
    fs::path root_ = folder_.path() / "tree";
};

// Four files match 2025. "Acme 2025.DB" fails on the case of its extension. "X 2025.db" is a
// folder, so only its inner file counts. "Acme 2025.db-old 2025.db" matches because its name still
// ends in " 2025.db". The links and the \xff name are passed over.
TEST_F(FindDatabasesTest, WalkFindsTheYearsDatabaseFilesAndPassesOverTheRest)
{
    const std::vector<std::string> expected = {
        Path("Acme 2025.db"), Path("X 2025.db/Inner 2025.db"),
        Path("a/b/c/Deep Folder With A Long Name For The Picture 2025.db"),
        Path("sub/Acme 2025.db-old 2025.db")};
    EXPECT_EQ(Sorted(findDatabases(root_, 2025)), Sorted(expected));
    EXPECT_EQ(findDatabases(root_, 2024), std::vector<std::string>{Path("Acme 2024.db")});
    // "0.db" would match every year ending in 0.
    EXPECT_TRUE(findDatabases(root_, 0).empty());
    // A start folder that is missing, or that is a file, gives an empty list rather than an error.
    EXPECT_TRUE(findDatabases(root_ / "missing", 2025).empty());
    EXPECT_TRUE(findDatabases(root_ / "Acme 2025.db", 2025).empty()); // a file is no start folder
}

TEST_F(FindDatabasesTest, CtrlSelectedRowsComeBackInListOrder)
{
    FindDatabaseDialog dialog;
    ModalScript script;
    std::vector<QString> rows;
    // Each step runs when the next modal window opens; this first one runs inside the Find dialog
    // itself.
    script.Then([&](ModalRun& run) {
        EXPECT_FALSE(dialog.IsEnabled(kFindAddToList));
        EXPECT_EQ(dialog.GetDefaultButton(), kFindButton);
        EXPECT_EQ(run.Text(kFindYear), "2025");
        EXPECT_EQ(run.Text(kFindExtension), ".db");
        // The intro, the folder choice and the finish message scripted below all run inside this
        // click. The list is therefore filled by the time the loop reads it.
        run.Click(kFindButton);
        for (int row = 0; row < dialog.GetCount(kFindList); ++row) {
            rows.push_back(dialog.GetItemText(kFindList, row));
        }
        EXPECT_FALSE(dialog.IsEnabled(kFindAddToList));
        // Rows 0 and 2 are not adjacent, so this checks a real multi-selection. Once any row is
        // selected, Add to List is enabled and becomes the default button.
        ASSERT_TRUE(lw::ui::testing::SelectRows(dialog, kFindList, {0, 2}));
        EXPECT_TRUE(dialog.IsEnabled(kFindAddToList));
        EXPECT_EQ(dialog.GetDefaultButton(), kFindAddToList);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "find_databases")));
        run.Click(kFindAddToList);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Find Databases");
        EXPECT_EQ(run.Text(kBox2Heading), "Find Databases");
        EXPECT_TRUE(run.Text(kBox2Detail).startsWith("In the following screen, please choose a folder"));
        // The folders it names are this computer's.
        EXPECT_TRUE(run.Text(kBox2Detail).contains(QDir::homePath()));
        EXPECT_TRUE(run.Text(kBox2Detail).contains(QString::fromStdString(larchwellDir().GetLarchwellDir())));
        EXPECT_FALSE(run.Text(kBox2Detail).contains("Local Disk"));
        // The intro box shows its second button; the finish message below hides it.
        EXPECT_TRUE(run.IsVisible(kBoxButton2));
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "find_databases_intro")));
        run.Click(kBoxButton1);
    });
    script.ChooseFile(Root());
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBox2Heading), "Finished Search.");
        EXPECT_EQ(run.Text(kBox2Detail),
                  "Larchwell 1095 has finished searching for 2025 databases in " + Root());
        EXPECT_FALSE(run.IsVisible(kBoxButton2));
        run.Click(kBoxButton1);
    });
    // Add to List ends the dialog with kFindDialog rather than IDOK.
    EXPECT_EQ(dialog.DoModal(), kFindDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();

    ASSERT_EQ(rows.size(), 4u);
    // The list is ordered by Dialog::CompareItems, not by the order of the walk.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const QString& a, const QString& b) {
        return lw::ui::Dialog::CompareItems(a, b) < 0;
    }));
    // foundDatabasePaths keeps the selected rows in list order, and lastFoundPath is the last of
    // them, row 2.
    EXPECT_EQ(foundDatabasePaths, (std::vector<std::string>{rows[0].toStdString(), rows[2].toStdString()}));
    EXPECT_EQ(lastFoundPath, rows[2].toStdString());
    EXPECT_EQ(message2OkLabel, 0);
}

TEST_F(FindDatabasesTest, APlainClickOnAnotherRowLeavesOnlyThatRow)
{
    FindDatabaseDialog dialog;
    ModalScript script;
    QString second;
    script.Then([&](ModalRun& run) {
        run.Click(kFindButton);
        // The second plain Select replaces the first rather than adding to it, so only row 1
        // remains selected.
        run.Select(kFindList, 0);
        run.Select(kFindList, 1);
        second = dialog.GetItemText(kFindList, 1);
        run.PressKey(Qt::Key_Return); // Add to List is the default button now
    });
    // These steps answer the search started by the click above.
    ConfirmSearch(script, Root());
    EXPECT_EQ(dialog.DoModal(), kFindDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(foundDatabasePaths, std::vector<std::string>{second.toStdString()});
    EXPECT_EQ(lastFoundPath, second.toStdString());
}

TEST_F(FindDatabasesTest, EnterWithoutSelectionSearchesAgainAndCancelAtTheIntroStops)
{
    FindDatabaseDialog dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Type(kFindYear, "", true);
        // Emptying the year field sets searchYear to 0 at once, so the field writes the global as
        // it changes.
        run.PressKey(Qt::Key_Backspace);
        EXPECT_EQ(searchYear, 0);
        run.Click(kFindButton); // finds nothing for year 0
        EXPECT_EQ(dialog.GetCount(kFindList), 0);
        run.Type(kFindYear, "2024", true);
        EXPECT_EQ(searchYear, 2024);
        // With no row selected, Find stays the default, so Return searches again.
        run.PressKey(Qt::Key_Return); // Find Databases is the default button
        EXPECT_EQ(dialog.GetCount(kFindList), 1);
        dialog.SetFocus(kFindList);
        // This third search is answered Cancel at the intro by the kBoxButton2 queued below, and
        // the list keeps its one row.
        run.PressKey(Qt::Key_Return); // again, and Cancel at the intro keeps the list
        EXPECT_EQ(dialog.GetCount(kFindList), 1);
        run.End(lw::ui::IDCANCEL);
    });
    // Queued in order: the year-0 search (intro, folder, finish message), then the 2024 search,
    // then Cancel at the third intro.
    script.Answer(kBoxButton1).ChooseFile(Root());
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kBox2Detail),
                  "Larchwell 1095 has finished searching for 0 databases in " + Root());
        run.Click(kBoxButton1);
    });
    ConfirmSearch(script, Root());
    script.Answer(kBoxButton2);
    EXPECT_EQ(dialog.DoModal(), lw::ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // Eight windows in all: the dialog, three for each of the first two searches, and one intro
    // for the third.
    EXPECT_EQ(script.Captions().size(), 8u);
    EXPECT_EQ(searchYear, 2024);
}

TEST_F(FindDatabasesTest, TitleAndMessageCaptionsFollowTheMode)
{
    struct Case {
        int mode;
        const char* title;
        const char* caption;
    };
    for (const Case& c : {Case{kFindModeDatabases, "Find Databases", "Find Databases"},
                          Case{kFindModePriorYear, "Find Prior Year Databases", "Find Prior Year Databases"},
                          Case{0, "Find Database", ""}}) {
        SCOPED_TRACE(c.mode);
        findDatabaseMode = c.mode;
        FindDatabaseDialog dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), c.title);
            // The intro is closed with kBoxButton2 by the next step, so no folder is chosen and no
            // search runs.
            run.Click(kFindButton);
            run.End(lw::ui::IDCANCEL);
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), c.caption);
            run.Click(kBoxButton2);
        });
        EXPECT_EQ(dialog.DoModal(), lw::ui::IDCANCEL);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
}

} // namespace
} // namespace lw

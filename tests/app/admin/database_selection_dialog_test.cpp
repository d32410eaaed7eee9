// The Open Database dialog over a real catalogue and real files: the rows and
// their marker, the preselection, clicks and double clicks, the
// message for a file that has gone, and the entry handed back.
#include "app/admin/database_selection_dialog.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/database1095_app.h"
#include "platform/ui/modal_script.h"
#include "tests/library/interface/facade_fixture.h"

#include <fstream>
#include <functional>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr const char* kLongName = "Bolt Logistics Regional Holdings Database Name Of Sixty Chars";

// A left click on a row of the list, as the mouse gives it.
void ClickRow(lw::ui::Dialog& dialog, int row)
{
    ASSERT_TRUE(lw::ui::testing::ClickRow(dialog, kOpenDatabaseList, row));
}

// Catalogue: the open database "Acme", a second "Acme" elsewhere, a long
// name in a deep folder, a file that has gone and a prior-year entry.
class OpenDatabaseTest : public lw::test::FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // Each test opens the application database in the fixture's root, and TearDown closes it,
        // so no test inherits another's open database.
        ASSERT_TRUE(DatabaseHolder1095::appDatabase.Init((root_ / "Larchwell_1095_2025.db").string()));
        other_ = (root_ / "other/Acme 2025.db").string();
        longPath_ = (root_ / "Larchwell/1095/2025/Regional Offices/Accounting Department Shared Folder" /
                     (std::string(kLongName) + " 2025.db"))
                        .string();
        gone_ = (root_ / "Gone 2025.db").string();
        // Only these three files are written to disk, with deep folders made first; gone_ is
        // catalogued but never created, so it is the entry whose file has gone.
        for (const std::string& path : {other_, longPath_, (root_ / "Old 2024.db").string()}) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path) << "x";
        }
        // The two "Acme" entries share name and year and differ only in path, so every row lookup
        // in these tests goes by path through RowOf, never by name.
        Catalogue("Acme", file_, 2025);
        Catalogue("Acme", other_, 2025);
        Catalogue(kLongName, longPath_, 2025);
        Catalogue("Gone", gone_, 2025);
        Catalogue("Old", (root_ / "Old 2024.db").string(), 2024);
        // Rows are expected in the order the catalogue returns them, not the order of the inserts,
        // so the tests index this list and the dialog's list by the same position.
        entries_ = files_.SelectdatabaseList({});
        ASSERT_EQ(entries_.size(), 5u);
    }

    void TearDown() override
    {
        DatabaseHolder1095::appDatabase.Close();
        FacadeTest::TearDown();
    }

    void Catalogue(const std::string& name, const std::string& path, int year)
    {
        files_.InsertDatabaseInfo(DatabaseInfo(name, path, year, false, "", "", 0));
    }

    // Finds a row by a linear search on path; a path that is not there records a non-fatal failure
    // naming it and returns -1, the same value GetCurSel gives when nothing is selected.
    int RowOf(const std::string& path) const
    {
        for (std::size_t at = 0; at < entries_.size(); ++at) {
            if (entries_[at].path == path) {
                return static_cast<int>(at);
            }
        }
        ADD_FAILURE() << path;
        return -1;
    }

    CreateDatabaseClass files_;
    std::vector<DatabaseInfo> entries_;
    std::string other_;
    std::string longPath_;
    std::string gone_;
};

TEST_F(OpenDatabaseTest, OpenDatabaseIsMarkedAndTheRecentOneSelected)
{
    // The recent entry points at a file that exists, so the dialog preselects it instead of the
    // open database.
    files_.setrecentdatabase(DatabaseInfo(kLongName, longPath_, 2025, false, "", "", 0));
    DatabaseSelectionDialog dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Open Database");
        ASSERT_EQ(dialog.GetCount(kOpenDatabaseList), 5);
        for (std::size_t row = 0; row < entries_.size(); ++row) {
            // The open database's row starts with "* " and every other row with two spaces, so the
            // names line up: "* Acme" for file_ against "  Acme" for other_.
            const bool open = entries_[row].path == file_;
            EXPECT_EQ(dialog.GetItemText(kOpenDatabaseList, static_cast<int>(row)),
                      QString::fromLatin1(open ? "* " : "  ") + QString::fromStdString(entries_[row].name));
        }
        EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), RowOf(longPath_));
        EXPECT_EQ(run.Text(kOpenDatabasePath), QString::fromStdString(longPath_));
        EXPECT_EQ(dialog.GetDefaultButton(), IDOK);
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "open_database")));
        // Return presses the default button, IDOK, so the preselected entry is what DoModal hands
        // back.
        run.PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The message after << is only built when the check fails, so front() is read only when
    // Problems() holds at least one entry.
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(dialog.selectedDatabase.path, longPath_);
    EXPECT_EQ(dialog.selectedDatabase.name, kLongName);
}

// With no recent entry set, the preselection falls back to the open database's row; Cancel then
// clears both fields of the returned entry.
TEST_F(OpenDatabaseTest, WithoutARecentRowTheOpenOneIsSelectedAndCancelEmptiesTheEntry)
{
    DatabaseSelectionDialog dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), RowOf(file_));
        EXPECT_EQ(run.Text(kOpenDatabasePath), QString::fromStdString(file_));
        run.Click(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.selectedDatabase.path.empty());
    EXPECT_TRUE(dialog.selectedDatabase.name.empty());
}

TEST_F(OpenDatabaseTest, EqualNamesGiveEqualRowsAndOpenWaitsForARow)
{
    Company().Close(); // nothing open, nothing marked
    files_.setrecentdatabase(DatabaseInfo("Gone", gone_, 2025, false, "", "", 0)); // gone: not selected
    DatabaseSelectionDialog dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // With nothing open, both rows read "  Acme", so two equal names give two rows that cannot
        // be told apart by their text.
        EXPECT_EQ(dialog.GetItemText(kOpenDatabaseList, RowOf(file_)), "  Acme");
        EXPECT_EQ(dialog.GetItemText(kOpenDatabaseList, RowOf(other_)), "  Acme");
        // The recent entry's file is missing, so no row is preselected, the path field is empty
        // and OK is disabled until a row is clicked.
        EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), -1);
        EXPECT_EQ(run.Text(kOpenDatabasePath), "");
        EXPECT_FALSE(dialog.IsEnabled(IDOK));
        run.PressKey(Qt::Key_Return); // nothing to open: the dialog stays
        ClickRow(dialog, RowOf(other_));
        EXPECT_TRUE(dialog.IsEnabled(IDOK));
        EXPECT_EQ(run.Text(kOpenDatabasePath), QString::fromStdString(other_));
        run.Click(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(dialog.selectedDatabase.path, other_);
}

// Clicking the row already selected keeps it; a double click opens the row
// it is on; Cancel, Escape and the close box end with nothing chosen.
TEST_F(OpenDatabaseTest, ClicksSelectDoubleClickOpensAndEveryWayOutChoosesNothing)
{
    files_.setrecentdatabase(DatabaseInfo(kLongName, longPath_, 2025, false, "", "", 0));
    {
        DatabaseSelectionDialog dialog;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            // A click on the row already selected leaves the selection, the path and OK as they
            // were.
            ClickRow(dialog, RowOf(longPath_)); // the preselected row
            EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), RowOf(longPath_));
            EXPECT_EQ(run.Text(kOpenDatabasePath), QString::fromStdString(longPath_));
            EXPECT_TRUE(dialog.IsEnabled(IDOK));
            // The double click alone ends the dialog with IDOK and the entry it lands on; no OK
            // press follows.
            ASSERT_TRUE(lw::ui::testing::DoubleClickRow(dialog, kOpenDatabaseList, RowOf(other_)));
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(dialog.selectedDatabase.path, other_);
    }
    // Each way out gets its own dialog and script, and each must end with IDCANCEL and a null
    // entry.
    const std::function<void(ModalRun&)> ways[] = {
        [](ModalRun& run) { run.Click(IDCANCEL); },
        [](ModalRun& run) { run.PressKey(Qt::Key_Escape); },
        [](ModalRun& run) { run.Window().close(); },
    };
    for (const auto& leave : ways) {
        DatabaseSelectionDialog dialog;
        ModalScript script;
        script.Then(leave);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(dialog.selectedDatabase.IsNull());
    }
}

TEST_F(OpenDatabaseTest, EveryClickOnADeletedFileShowsTheMessageAndKeepsTheRow)
{
    DatabaseSelectionDialog dialog;
    ModalScript script;
    // The row is found before DoModal from entries_, so the lambdas below use a fixed index.
    const int gone = RowOf(gone_);
    // Two clicks land on the gone row from a different row, each opening a message box, while the
    // double click on the already selected row opens none and leaves the dialog up until Escape.
    script.Then([&](ModalRun& run) {
        ClickRow(dialog, gone);
        EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), gone);
        EXPECT_EQ(run.Text(kOpenDatabasePath), QString::fromStdString(gone_));
        // The row and its path are shown, yet OK stays disabled for a file that is not on disk.
        EXPECT_FALSE(dialog.IsEnabled(IDOK)) << "a file that has gone cannot be opened";
        ClickRow(dialog, RowOf(other_));
        ClickRow(dialog, gone);
        EXPECT_EQ(dialog.GetCurSel(kOpenDatabaseList), gone);
        ASSERT_TRUE(lw::ui::testing::DoubleClickRow(dialog, kOpenDatabaseList, gone)); // opens nothing
        run.PressKey(Qt::Key_Escape);
    });
    // One step is queued per message box expected, and each checks the caption and texts, then
    // dismisses the box with its first button.
    for (int shown = 0; shown < 2; ++shown) {
        script.Then([](ModalRun& run) {
            EXPECT_EQ(run.Caption(), "Open Database");
            EXPECT_EQ(run.Text(kBoxHeading), kOpenDatabaseMissingHeading);
            EXPECT_TRUE(run.Text(kBoxDetail).startsWith("1095 was unable to find the selected database."));
            run.Click(kBoxButton1);
        });
    }
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // Three captions are the dialog and the two message boxes, which proves that the double click
    // on the gone row raised no third box.
    EXPECT_EQ(script.Captions().size(), 3u);
    EXPECT_TRUE(dialog.selectedDatabase.IsNull());
}

} // namespace
} // namespace lw

/*
 * Fills the Open Database list from the catalogue and returns a choice only when its file is on
 * disk. FillList rebuilds entries_ and passes one index to UpdateSelection, which is also the path
 * every click takes through Clicked. UpdateSelection sets selectedIndex_, selectedFileExists_ and
 * selectedDatabase together and enables Open from the first two, which are the same fields OnOK
 * and the double click check. userHasClicked_ is false until the first click, and while it is
 * false a missing file is skipped silently instead of reported.
 */
#include "app/admin/database_selection_dialog.h"

#include "app/admin/database_files.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/login_facades.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kOpenDatabaseTemplate = {
    kOpenDatabaseDialog,
    "Open Database",
    320,
    226,
    {
        {lw::ui::kNoId, ControlKind::Static, "Select a database in which to Open the Employers.", 10, 8, 300,
         10},
        {kOpenDatabaseTitle, ControlKind::Static, "Databases", 10, 22, 150, 16},
        {kOpenDatabaseList, ControlKind::ListBox, "", 10, 42, 300, 122, style::kBorder | style::kVScroll},
        {lw::ui::kNoId, ControlKind::Static, "Path", 10, 173, 20, 10},
        {kOpenDatabasePath, ControlKind::Edit, "", 32, 171, 278, 13, style::kBorder | style::kReadOnly},
        {lw::ui::kNoId, ControlKind::Static, "*company's current database", 10, 190, 150, 10},
        {lw::ui::IDOK, ControlKind::PushButton, "Open", 204, 204, 50, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 260, 204, 50, 14},
    },
};

constexpr const char* kMissingDetail =
    "1095 was unable to find the selected database. The file may have been moved, renamed, or deleted. Use "
    "the "
    "'Add Database to List' or 'Locate Database' button in the Database Manager to browse for the missing "
    "database if needed.";

} // namespace

DatabaseSelectionDialog::DatabaseSelectionDialog() : Dialog(kOpenDatabaseTemplate)
{
    InstallProgramIcons();
    // Every selection change counts as a click, so a file found missing after this point is
    // reported to the user.
    OnSelChange(kOpenDatabaseList, [this] { Clicked(GetCurSel(kOpenDatabaseList)); });
    // A click selects the row it is on, also the row already selected: the
    // preselected row is the one a clerk most often clicks before Open.
    OnDoubleClick(kOpenDatabaseList, [this] {
        // The same test that OnOK makes, so a double click on a missing or empty row leaves the
        // dialog open.
        if (selectedIndex_ >= 0 && selectedFileExists_) {
            OnOK();
        }
    });
}

DatabaseSelectionDialog::~DatabaseSelectionDialog() = default;

QString DatabaseSelectionDialog::RowText(const DatabaseInfo& entry, bool marked)
{
    // The marker is always two characters wide ("* " or two spaces), which keeps the names of
    // marked and unmarked rows lined up.
    return QString::fromLatin1(marked ? "* " : "  ") + QString::fromStdString(entry.name);
}

bool DatabaseSelectionDialog::OnInitDialog()
{
    SetControlFont(kOpenDatabaseTitle, lw::ui::MakeFont(QStringLiteral("Arial"), 14));
    SetControlFont(kOpenDatabasePath, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    SetDefaultButton(lw::ui::IDOK);
    FillList();
    // Runs after FillList so that the path field shows the preselected entry, or an empty path
    // when nothing was preselected.
    SetText(kOpenDatabasePath, QString::fromStdString(selectedDatabase.path));
    SetProgramWindowIcon(*this);
    return true;
}

void DatabaseSelectionDialog::FillList()
{
    CreateDatabaseClass catalogue;
    entries_ = catalogue.SelectdatabaseList({});
    // The open database's path is only looked up when readydb() answers 1; otherwise openPath
    // stays empty and no row is marked.
    const std::string openPath = LarchwellLoginDialogClass().readydb() == 1 ? catalogue.getpathcom() : "";
    const std::string recentPath = catalogue.getrecentdatabase().path;

    ResetContent(kOpenDatabaseList);
    int marked = -1;
    int recent = -1;
    for (std::size_t at = 0; at < entries_.size(); ++at) {
        const std::string& path = entries_[at].path;
        // An empty openPath is checked first so that an entry with an empty path is never marked.
        const bool isOpen = !openPath.empty() && path == openPath;
        AddString(kOpenDatabaseList, RowText(entries_[at], isOpen));
        // Only the first matching row counts, both for the marked row and for the recent row; a
        // path that appears twice in the list marks both rows but selects only the first.
        if (isOpen && marked < 0) {
            marked = static_cast<int>(at);
        }
        if (!recentPath.empty() && path == recentPath && recent < 0) {
            recent = static_cast<int>(at);
        }
    }
    // The recent database wins over the open one, and -1 (no match for either) leaves nothing
    // selected.
    UpdateSelection(recent >= 0 ? recent : marked);
}

void DatabaseSelectionDialog::UpdateSelection(int index)
{
    selectedIndex_ = index;
    selectedFileExists_ = false;
    selectedDatabase = DatabaseInfo();
    // An index of -1, or one past the end of entries_, clears the selection and leaves Open
    // disabled.
    if (index >= 0 && index < static_cast<int>(entries_.size())) {
        selectedDatabase = entries_[index];
        selectedFileExists_ = FileExists(selectedDatabase.path);
        // Before any click (during FillList), a recent or open entry whose file is gone is
        // dropped: nothing is selected and the path stays empty.
        if (!selectedFileExists_ && !userHasClicked_) {
            // A preselected file that has gone is passed over without a word.
            selectedIndex_ = -1;
            selectedDatabase = DatabaseInfo();
        } else if (!selectedFileExists_) {
            // After a click, the clicked row stays selected and selectedDatabase keeps its entry
            // while the error is shown, so the path field still names the missing file; Open stays
            // disabled because selectedFileExists_ is false.
            SetCurSel(kOpenDatabaseList, index);
            SetMessageBoxText(QStringLiteral("Open Database"), QString::fromUtf8(kOpenDatabaseMissingHeading),
                              QString::fromUtf8(kMissingDetail), kMessageError, 0);
            messageBox.DoModal();
        }
    } else {
        selectedIndex_ = -1;
    }
    SetCurSel(kOpenDatabaseList, selectedIndex_);
    // Open only does something with a row whose file is there.
    Enable(lw::ui::IDOK, selectedIndex_ >= 0 && selectedFileExists_);
}

void DatabaseSelectionDialog::Clicked(int index)
{
    // Set before UpdateSelection so that a missing file on this row is reported and not skipped.
    userHasClicked_ = true;
    UpdateSelection(index);
    SetText(kOpenDatabasePath, QString::fromStdString(selectedDatabase.path));
}

void DatabaseSelectionDialog::OnOK()
{
    // Open is made the default button again, so Enter keeps pointing at Open.
    SetDefaultButton(lw::ui::IDOK);
    if (selectedIndex_ < 0 || !selectedFileExists_) {
        return; // Enter with nothing to open
    }
    EndDialog(lw::ui::IDOK);
}

void DatabaseSelectionDialog::OnCancel()
{
    // Cleared here so that the caller sees an empty entry after Cancel, whatever had been selected
    // before.
    selectedDatabase = DatabaseInfo();
    EndDialog(lw::ui::IDCANCEL);
}

} // namespace lw

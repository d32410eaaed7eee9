/*
 * Searches a chosen folder tree for database files of one year and lets the user pick found paths,
 * which are handed back through globals. searchYear and findDatabaseMode are read when the dialog
 * opens, and searchYear then follows the year field as it is edited. foundDatabasePaths and
 * lastFoundPath are written on every selection change and read by the caller after Add to List
 * ends the dialog with kFindDialog. Find runs an intro box, a folder chooser, findDatabases and a
 * closing box, in that order.
 */
#include "app/admin/find_database_dialog.h"

#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/validators.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/text_conversion.h"
#include "platform/ui/folder_dialog.h"

#include <QDir>
#include <system_error>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;
namespace fs = std::filesystem;

// Shared with the caller: the year searched for, the mode that picks the dialog's caption, every
// selected path, and the last selected path.
int searchYear = 0;
int findDatabaseMode = 0;
std::vector<std::string> foundDatabasePaths;
std::string lastFoundPath;

namespace {

// The year field is limited to four characters and the ".db" beside it is read-only. The list is
// sorted, so its rows are not in the order the walk found them, and it allows several selected
// rows at once.
const DialogTemplate kFindTemplate = {
    kFindDialog,
    "Find Database",
    340,
    196,
    {
        {kFindButton, ControlKind::PushButton, "Find Databases", 10, 10, 70, 14},
        {kFindYear, ControlKind::Edit, "", 88, 10, 28, 14, style::kBorder},
        {kFindExtension, ControlKind::Edit, "", 116, 10, 22, 14, style::kBorder | style::kReadOnly},
        {kFindList, ControlKind::ListBox, "", 10, 32, 320, 134,
         style::kBorder | style::kSorted | style::kExtendedSel | style::kVScroll | style::kHScroll},
        {kFindAddToList, ControlKind::PushButton, "Add to List", 224, 174, 50, 14},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 280, 174, 50, 14},
    },
};

// The intro names the folders of this computer: the search takes the chosen
// folder and every folder below it that can be read.
QString IntroDetail()
{
    // %1 is replaced with the user's home folder and %2 with the Larchwell directory.
    return QStringLiteral(
               "In the following screen, please choose a folder to start searching: every folder "
               "below it is searched too. To search your entire computer, choose the top "
               "folder of its file system, '/'. \r\nHowever, searching your entire computer may "
               "be very slow (30+ minutes). For a faster search, choose your home folder, '%1', or "
               "the folder Larchwell 1095 keeps its databases in, '%2'.\r\n\r\nYou will not be "
               "able to cancel the search once it has started. The search may take several "
               "minutes, and Larchwell 1095 may appear unresponsive during the search.")
        .arg(QDir::homePath(), QString::fromStdString(larchwellDir().GetLarchwellDir()));
}

bool IsValidUtf8(const std::string& text)
{
    // A path passes only when ToValidUtf8 returns it unchanged, so paths that it would alter are
    // never listed.
    return ToValidUtf8(text) == text;
}

bool IsFound(const fs::directory_entry& entry, const std::string& wanted)
{
    std::error_code error;
    // is_regular_file follows a link, so a symbolic link to a .db file passes this test too;
    // failures while checking the type count as false.
    if (!entry.is_regular_file(error) || entry.path().extension() != ".db") {
        return false;
    }
    const std::string name = entry.path().filename().string();
    // The name only has to contain "<year>.db" somewhere: with year 2024, "Acme2024.db" matches
    // and "Acme2023.db" does not.
    return IsValidUtf8(entry.path().string()) && name.find(wanted) != std::string::npos;
}

} // namespace

std::vector<std::string> findDatabases(const fs::path& root, int year)
{
    std::vector<std::string> found;
    const std::string wanted = std::to_string(year) + ".db";
    std::error_code error;
    // Year 0 gives "0.db", which is treated as no year, so nothing is searched; a root that is not
    // a folder also returns an empty list.
    if (wanted == "0.db" || !fs::is_directory(root, error)) {
        return found;
    }
    // Depth first, one folder at a time, so that a folder that cannot be read
    // is passed over without ending the walk.
    std::vector<fs::path> folders{root};
    while (!folders.empty()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        // When a folder cannot be opened, the error stops this folder's loop at once, and the walk
        // goes on with the next folder on the stack.
        fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
        std::vector<fs::path> below;
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            const fs::directory_entry& entry = *it;
            std::error_code kind;
            // Links are checked as files but never descended into, even when they point at a
            // folder, so a link back up the tree cannot make the walk loop.
            if (entry.is_symlink(kind)) {
                if (IsFound(entry, wanted)) {
                    found.push_back(entry.path().string());
                }
            } else if (entry.is_directory(kind)) {
                below.push_back(entry.path());
            } else if (IsFound(entry, wanted)) {
                found.push_back(entry.path().string());
            }
        }
        // Cleared so that a failure in one folder does not carry over to the next folder's
        // iterator.
        error.clear();
        // Pushed in reverse so that the subfolders are popped, and so walked, in the order the
        // iterator gave them.
        folders.insert(folders.end(), below.rbegin(), below.rend());
    }
    return found;
}

QString FindModeCaption(int mode)
{
    switch (mode) {
    case kFindModeDatabases:
        return QStringLiteral("Find Databases");
    case kFindModePriorYear:
        return QStringLiteral("Find Prior Year Databases");
    default:
        // An unknown mode gives an empty caption, and OnInitDialog then keeps the template's "Find
        // Database".
        return {};
    }
}

FindDatabaseDialog::FindDatabaseDialog() : Dialog(kFindTemplate)
{
    InstallProgramIcons();
    OnCommand(kFindButton, [this] { FindClicked(); });
    OnCommand(kFindAddToList, [this] { EndDialog(kFindDialog); });
    OnSelChange(kFindList, [this] { SelectionChanged(); });
    OnChange(kFindYear, [this] { YearChanged(); });
}

bool FindDatabaseDialog::OnInitDialog()
{
    const QFont fixed = lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
    SetControlFont(kFindYear, fixed);
    SetControlFont(kFindExtension, fixed);
    LimitText(kFindYear, 4);
    SetText(kFindYear, QString::number(searchYear));
    SetText(kFindExtension, QStringLiteral(".db"));
    searchRunning_ = false;
    UpdateButtons();
    const QString title = FindModeCaption(findDatabaseMode);
    if (!title.isEmpty()) {
        SetCaption(title);
    }
    SetProgramWindowIcon(*this);
    return true;
}

void FindDatabaseDialog::UpdateButtons()
{
    // Add to List is enabled only when at least one row is selected, and it becomes the default
    // button then; otherwise Find is the default.
    const bool selected = GetSelCount(kFindList) > 0;
    Enable(kFindAddToList, selected);
    SetDefaultButton(selected ? kFindAddToList : kFindButton);
}

void FindDatabaseDialog::YearChanged()
{
    // The global changes with every edit, so the next search and the caller both see the year as
    // it stands.
    searchYear = ParseIntText(GetText(kFindYear));
    UpdateButtons();
}

void FindDatabaseDialog::FindClicked()
{
    // The folder chooser has a run of its own; a second Find meanwhile does nothing.
    if (searchRunning_) {
        return;
    }
    searchDatabases();
    // Reset however searchDatabases returned, even when the user cancelled at the intro box or the
    // folder chooser.
    searchRunning_ = false;
    // The list's horizontal scroll bar follows its widest row by itself.
}

void FindDatabaseDialog::searchDatabases()
{
    const QString caption = FindModeCaption(findDatabaseMode);
    SetMessageBoxText2(caption, QStringLiteral("Find Databases"), IntroDetail(), kMessageInformation);
    message2LargeInfo = true; // OK and Cancel
    // Anything but the first button (Cancel, or closing the box) ends the search before a folder
    // is asked for.
    if (messageBox2.DoModal() != kAnswerButton1) {
        return;
    }

    // The dialog stays disabled while the folder chooser runs, and searchRunning_ makes any Find
    // that arrives meanwhile return at once.
    Window()->setEnabled(false);
    searchRunning_ = true;
    lw::ui::FolderDialog chooser(QStringLiteral("Choose a starting point for your search."));
    const int chosen = chooser.DoModal();
    Window()->setEnabled(true);
    if (chosen != lw::ui::IDOK) {
        return;
    }
    const QString start = chooser.GetPathName();
    if (start.isEmpty()) {
        return;
    }

    // The old results are cleared only once a folder has been chosen, so cancelling the chooser
    // keeps the earlier list.
    ResetContent(kFindList);
    for (const std::string& path : findDatabases(fs::path(start.toStdString()), searchYear)) {
        AddString(kFindList, QString::fromStdString(path));
    }
    UpdateButtons();

    SetMessageBoxText2(caption, QStringLiteral("Finished Search."),
                       QStringLiteral("Larchwell 1095 has finished searching for %1 databases in %2")
                           .arg(QString::number(searchYear), start),
                       kMessageInformation);
    // The OK-label flag is set only for this closing box and is put back to 0 straight after it
    // closes.
    message2OkLabel = 1;
    messageBox2.DoModal();
    message2OkLabel = 0;
}

void FindDatabaseDialog::SelectionChanged()
{
    // No cap on the number of rows: every selected path is handed on.
    std::vector<std::string> paths;
    // The paths are read from the rows' texts, so the sorted order of the list does not matter.
    for (const int row : GetSelItems(kFindList)) {
        paths.push_back(GetItemText(kFindList, row).toStdString());
    }
    // Replaced on every change and left empty when nothing is selected, while lastFoundPath keeps
    // its earlier value in that case.
    foundDatabasePaths = paths;
    if (!paths.empty()) {
        lastFoundPath = paths.back();
    }
    UpdateButtons();
}

} // namespace lw

/*
 * Runs the Database Manager dialog over the catalogue kept by CreateDatabaseClass. entries_ holds
 * the rows read by FillDatabaseList, and selectedIndex_ is the chosen row. UpdateSelection derives
 * selectedEntry, the file and open flags, the button states and the Add/Locate label from those
 * two. Every button except the list goes through Command, which reads the list's selection before
 * calling its handler. Each handler changes the catalogue, usually through ReplaceEntry, and then
 * calls FillDatabaseList with the entry to select. Reads of files that another program may hold
 * run under a HeldFileWatch and are reported with SaidFileHeld.
 */
#include "app/admin/database_manager.h"

#include "app/admin/create_database.h"
#include "app/admin/database_files.h"
#include "app/admin/database_help.h"
#include "app/admin/database_manager_internal.h"
#include "app/admin/find_database_dialog.h"
#include "app/admin/rename_database.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/work_files.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/larchwell_dir.h"
#include "library/interface/login_facades.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/folder_dialog.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

// OnFind sets this while its dialog runs and clears it at the end. While it is true,
// FillDatabaseList matches rows against lastFoundPath instead of its reference entry.
bool selectFoundPath = false;

namespace {

// The Add button starts with kAddButtonText. UpdateSelection swaps it to kLocateButtonText when
// the selected entry's file is missing.
const DialogTemplate kManagerTemplate = {
    kDatabaseManagerDialog,
    kManagerCaption,
    420,
    232,
    {
        {lw::ui::kNoId, ControlKind::Static, "1095 Year", 17, 8, 40, 9},
        {lw::ui::kNoId, ControlKind::Static, "Database Name", 55, 8, 100, 9},
        {kManagerList, ControlKind::ListBox, "", 10, 19, 300, 160, style::kBorder | style::kVScroll},
        {lw::ui::kNoId, ControlKind::Static, "* currently open", 10, 182, 100, 9},
        {lw::ui::kNoId, ControlKind::Static, "Path", 10, 197, 20, 9},
        {kManagerPath, ControlKind::Edit, "", 32, 195, 278, 13, style::kBorder | style::kReadOnly},
        {kManagerHelp, ControlKind::PushButton, "Help", 320, 19, 90, 15},
        {kManagerCreate, ControlKind::PushButton, "Create New Database", 320, 40, 90, 15},
        {kManagerAdd, ControlKind::PushButton, kAddButtonText, 320, 58, 90, 15},
        {kManagerFind, ControlKind::PushButton, "Find Databases", 320, 76, 90, 15},
        {kManagerRename, ControlKind::PushButton, "Rename Database", 320, 97, 90, 15},
        {kManagerMove, ControlKind::PushButton, "Move Database", 320, 115, 90, 15},
        {kManagerRemove, ControlKind::PushButton, "Remove from List", 320, 133, 90, 15},
        {lw::ui::IDOK, ControlKind::PushButton, "Open Database", 320, 172, 90, 15, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Close Database Manager", 320, 193, 90, 15},
    },
};

// The year folder of the user's data folder.
std::string UserYearFolder()
{
    // The folder comes from an empty base path and kTaxYear. OnRename appends a file name straight
    // onto this result, and OnAddOrLocate uses it as the default folder when no folder was saved.
    return larchwellDir(std::string(), kTaxYear).GetDir();
}

bool CompanyDatabaseOpen()
{
    // Only a readydb() of exactly 1 counts as an open database; any other value counts as none.
    return LarchwellLoginDialogClass().readydb() == 1;
}

std::string OpenDatabasePath()
{
    // Returns an empty string when no database is open. Callers test for emptiness before they
    // compare, so an entry with an empty path never counts as open.
    return CompanyDatabaseOpen() ? CreateDatabaseClass().getpathcom() : std::string();
}

std::string FileNameOfPath(const std::string& path)
{
    // Splits only at '/'. For example, "/x/y/Co.db" gives "Co.db", and a path with no '/' comes
    // back whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether an entry of the list names the file at the path.
bool Catalogued(const std::string& path)
{
    // Reads the whole catalogue on every call and compares each entry with SameFile, not with
    // string equality.
    for (const DatabaseInfo& entry : CreateDatabaseClass().SelectdatabaseList({})) {
        if (SameFile(entry.path, path)) {
            return true;
        }
    }
    return false;
}

void ReportListNotUpdated(const QString& heading)
{
    // The caption and the detail are fixed; only the heading varies, so the message tells which
    // command failed.
    SetMessageBoxText(QString::fromUtf8(kManagerCaption), heading, QString::fromUtf8(kListNotUpdated),
                      kMessageError, 0);
    messageBox.DoModal();
}

// Puts `entry` in place of `old` in the catalogue and lets the recent record
// follow it; false (the catalogue unchanged) when the store refused.
bool ReplaceEntry(const DatabaseInfo& old, const DatabaseInfo& entry, const QString& heading)
{
    // The recent record is checked before the replacement, so a refused replacement leaves both
    // the catalogue and the recent record untouched. Any result other than 1 counts as a refusal.
    CreateDatabaseClass catalogue;
    const bool wasRecent = catalogue.getrecentdatabase().path == old.path;
    if (catalogue.ReplaceDatabaseInfo(old, entry) != 1) {
        ReportListNotUpdated(heading);
        return false;
    }
    if (wasRecent) {
        catalogue.setrecentdatabase(entry);
    }
    return true;
}

} // namespace

// Every button handler goes through Command, so selectedIndex_ is re-read from the list before
// each handler runs.
DatabaseManager::DatabaseManager() : Dialog(kManagerTemplate)
{
    InstallProgramIcons();
    // A selection change passes the list's current row to Clicked, which records that the user has
    // interacted.
    OnSelChange(kManagerList, [this] { Clicked(GetCurSel(kManagerList)); });
    OnCommand(kManagerHelp, [this] { Command(&DatabaseManager::OnHelp); });
    OnCommand(kManagerAdd, [this] { Command(&DatabaseManager::OnAddOrLocate); });
    OnCommand(kManagerFind, [this] { Command(&DatabaseManager::OnFind); });
    OnCommand(kManagerRename, [this] { Command(&DatabaseManager::OnRename); });
    OnCommand(kManagerMove, [this] { Command(&DatabaseManager::OnMove); });
    OnCommand(kManagerCreate, [this] { Command(&DatabaseManager::OnCreate); });
    OnCommand(kManagerRemove, [this] { Command(&DatabaseManager::OnRemove); });
}

QString DatabaseManager::RowText(const DatabaseInfo& entry, bool open)
{
    // For example, an open entry with year 10 and name "Co" gives "*  10", then ten blanks, then
    // "Co"; the same entry when not open starts with four blanks instead.
    return QString::fromLatin1(open ? "*  " : "    ") + QString::number(entry.year) +
           QString(10, QLatin1Char(' ')) + QString::fromStdString(entry.name);
}

bool DatabaseManager::OnInitDialog()
{
    // These members are reset each time the dialog initialises, so each run starts from the same
    // state.
    openRequested = -1;
    searchYear = kTaxYear;
    findDatabaseMode = kFindModeDatabases;
    moveInProgress_ = false;
    SetControlFont(kManagerPath, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    // A click on the row that is already selected clears the selection.
    WatchRowPresses(kManagerList, [this](int row) {
        if (row != selectedIndex_) {
            return false;
        }
        // Clicked(-1) runs UpdateSelection with no row, which clears the selection, disables Open,
        // Rename, Move and Remove, and empties the path box. Returning true tells the list to
        // ignore this press.
        Clicked(-1);
        return true;
    });
    // The reference is the row to preselect. It is the open database's info when a database is
    // open, otherwise the recent record.
    DatabaseInfo reference;
    {
        // The open database's name read from a file another program holds
        // is no name: the manager does not open, and says why at once.
        const HeldFileWatch held;
        reference = CompanyDatabaseOpen() ? LarchwellLoginDialogClass().getinfopath()
                                          : CreateDatabaseClass().getrecentdatabase();
        if (SaidFileHeld(held, Caption(), QStringLiteral("The Database Manager was not opened."))) {
            EndDialog(lw::ui::IDCANCEL);
            return false;
        }
    }
    // FillDatabaseList fails only when the catalogue file was held by another program.
    if (!FillDatabaseList(reference)) {
        // A list read from a file another program holds is no list of none.
        EndDialog(lw::ui::IDCANCEL);
        return false;
    }
    // UpdateSelection has already set the buttons during the fill. If no row has been clicked yet,
    // it dropped a preselected row whose file is missing, so a row that is still selected names an
    // existing file and Rename and Move can be enabled.
    if (entries_.empty() || selectedIndex_ < 0) {
        for (const int id : {kManagerRemove, kManagerRename, kManagerMove, static_cast<int>(lw::ui::IDOK)}) {
            Enable(id, false);
        }
    } else {
        Enable(kManagerRename, true);
        Enable(kManagerMove, true);
    }
    SetProgramWindowIcon(*this);
    return true;
}

bool DatabaseManager::FillDatabaseList(const DatabaseInfo& reference)
{
    // The catalogue is read into a local vector first, so a held file leaves entries_ and the list
    // exactly as they were.
    std::vector<DatabaseInfo> listed;
    {
        const HeldFileWatch held;
        listed = CreateDatabaseClass().SelectdatabaseList({});
        if (SaidFileHeld(
                held, Caption(),
                QStringLiteral("The list of databases was not read; it shows what it showed before."))) {
            return false;
        }
    }
    // The index is reset before entries_ is replaced, so it never points past the end of the new
    // vector.
    selectedIndex_ = -1;
    entries_ = std::move(listed);
    ResetContent(kManagerList);
    const std::string openPath = OpenDatabasePath();
    for (const DatabaseInfo& entry : entries_) {
        // A row is marked open only when a database is open and its path equals the entry's path
        // string exactly.
        AddString(kManagerList, RowText(entry, !openPath.empty() && entry.path == openPath));
    }
    int chosen = -1;
    DatabaseInfo wanted = reference;
    // The first match wins. For example, with paths A, B and C and a wanted path of B, chosen
    // becomes 1. An empty reference matches nothing unless selectFoundPath is set.
    for (std::size_t at = 0; at < entries_.size() && chosen < 0; ++at) {
        if (selectFoundPath ? entries_[at].path == lastFoundPath
                            : !wanted.IsNull() && entries_[at].path == wanted.path) {
            chosen = static_cast<int>(at);
        }
    }
    // The flag is cleared only when the found path matched, so a refill that missed it tries
    // again.
    if (selectFoundPath && chosen >= 0) {
        selectFoundPath = false;
    }
    selectedIndex_ = chosen;
    SetCurSel(kManagerList, chosen);
    if (!entries_.empty()) {
        SetDefaultButton(lw::ui::IDOK);
    }
    // UpdateSelection turns chosen into selectedEntry and sets the button states; it may still
    // drop the row if its file is gone.
    UpdateSelection();
    return true;
}

bool DatabaseManager::SelectedIsOpen() const
{
    const std::string openPath = OpenDatabasePath();
    return !openPath.empty() && openPath == selectedEntry.path;
}

void DatabaseManager::UpdateSelection()
{
    // Both flags start false, so no stale value survives a change of row.
    selectedFileExists_ = false;
    selectedIsOpen_ = false;
    if (selectedIndex_ >= 0 && selectedIndex_ < static_cast<int>(entries_.size())) {
        selectedEntry = entries_[selectedIndex_];
        selectedFileExists_ = FileExists(selectedEntry.path);
        // Before any click, a preselected row whose file is missing is silently dropped. After a
        // click, the missing file is reported but the row stays selected, so Locate can act on it.
        if (!selectedFileExists_ && !userHasClicked_) {
            selectedIndex_ = -1; // a preselected file that has gone is passed over without a word
        } else if (!selectedFileExists_) {
            setMessage(nullptr, QString::fromUtf8(kMissingSelectionCaption),
                       QString::fromUtf8(kMissingSelectionText), 0);
            errorDialog.DoModal();
        }
    } else {
        selectedIndex_ = -1;
    }
    if (selectedIndex_ >= 0) {
        selectedIsOpen_ = SelectedIsOpen();
    } else {
        selectedEntry = DatabaseInfo();
        SetCurSel(kManagerList, -1);
        for (const int id : {kManagerRemove, kManagerRename, kManagerMove, static_cast<int>(lw::ui::IDOK)}) {
            Enable(id, false);
        }
    }
    // Open starts disabled. It is re-enabled only for an existing file that is not the open
    // database, since that database is already open.
    Enable(lw::ui::IDOK, false);
    // An entry whose file has gone is as removable as any other.
    Enable(kManagerRemove, selectedIndex_ >= 0);
    if (selectedIndex_ >= 0 && selectedFileExists_) {
        Enable(kManagerRename, true);
        Enable(kManagerMove, true);
        Enable(lw::ui::IDOK, !selectedIsOpen_);
    }
    // OnAddOrLocate works out the same condition again when the button is pressed.
    const bool locate = selectedIndex_ >= 0 && !selectedFileExists_;
    SetText(kManagerAdd, QString::fromUtf8(locate ? kLocateButtonText : kAddButtonText));
    SetText(kManagerPath, QString::fromStdString(selectedEntry.path));
}

void DatabaseManager::Clicked(int index)
{
    // This flag is never reset, so once the user has clicked, every missing file is reported
    // instead of silently dropped.
    userHasClicked_ = true;
    selectedIndex_ = index;
    UpdateSelection();
}

void DatabaseManager::Command(void (DatabaseManager::*handler)())
{
    SetDefaultButton(lw::ui::IDOK);
    // Only selectedIndex_ is refreshed here. selectedEntry keeps the value UpdateSelection last
    // set, and handlers such as OnRename read it.
    selectedIndex_ = GetCurSel(kManagerList);
    (this->*handler)();
}

void DatabaseManager::OnOK()
{
    SetDefaultButton(lw::ui::IDOK);
    selectedIndex_ = GetCurSel(kManagerList);
    // UpdateSelection leaves selectedEntry empty when no valid row is selected, so the caller then
    // opens nothing.
    UpdateSelection();
    openRequested = 1;
    // The dialog ends with its own id, as Close does. The caller tells the two apart by
    // openRequested and selectedEntry.
    EndDialog(kDatabaseManagerDialog);
}

void DatabaseManager::OnCancel()
{
    // Clearing selectedEntry makes the caller open nothing after Close.
    selectedEntry = DatabaseInfo();
    moveInProgress_ = false;
    EndDialog(kDatabaseManagerDialog);
}

void DatabaseManager::OnCreate()
{
    CreateDatabase create;
    create.DoModal();
    // Any result other than kCancelled refreshes the list.
    if (create.resultCode == create_database::kCancelled) {
        return;
    }
    // The new database is catalogued; its row is selected, ready to open.
    FillDatabaseList(newDatabaseInfo);
}

void DatabaseManager::OnRemove()
{
    // Returns without a message when the index is out of range, which includes -1 for no
    // selection.
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(entries_.size())) {
        return;
    }
    const DatabaseInfo entry = entries_[selectedIndex_];
    if (SelectedIsOpen()) {
        ShowManagerMessage(ManagerMessage::RemoveOpen);
        return;
    }
    // The entry is removed only when the first button is the answer.
    if (ShowManagerMessage(ManagerMessage::RemoveAsk,
                           QString::fromStdString(entry.name) + QStringLiteral("\r\n\t") +
                               QString::fromStdString(entry.path)) != kAnswerButton1) {
        return;
    }
    CreateDatabaseClass catalogue;
    // If the removed entry was the recent record, that record is cleared, so the next start does
    // not preselect a removed database.
    const bool wasRecent = catalogue.getrecentdatabase().path == entry.path;
    if (catalogue.Deletedatabaseinfo(entry) != 1) {
        ReportListNotUpdated(ManagerMessageTexts(ManagerMessage::RemoveAsk).heading);
        return;
    }
    if (wasRecent) {
        catalogue.setrecentdatabase(DatabaseInfo());
    }
    // An empty reference leaves no row selected after the refill.
    FillDatabaseList(DatabaseInfo());
}

void DatabaseManager::OnHelp()
{
    DBManagerHelpDlg help;
    help.DoModal();
}

bool DatabaseManager::ConfirmModify(bool warn, FileChange change)
{
    // The checks run in order: the file exists, it is not the open database, and no other program
    // stops the change. Each refusal shows its own message and returns false.
    if (!FileExists(selectedEntry.path)) {
        ShowManagerMessage(ManagerMessage::M1);
        return false;
    }
    if (SelectedIsOpen()) {
        ShowManagerMessage(ManagerMessage::M2);
        return false;
    }
    // Another program working on the file could save nothing more to it.
    if (!ChangeGoesOn(selectedEntry.path, QString::fromUtf8(kManagerCaption), change)) {
        return false;
    }
    if (!warn) {
        return true;
    }
    // A Move deletes the file where it was, and another computer's copy loses
    // it either way: Enter keeps the file as it is.
    messageDefaultNo = true;
    return ShowManagerMessage(ManagerMessage::M3,
                              ModifyWarningDetail(QString::fromStdString(selectedEntry.name))) ==
           kAnswerButton1;
}

void DatabaseManager::OnRename()
{
    if (!ConfirmModify(true, FileChange::Rename)) {
        return;
    }
    // renameCurrentName and renameNewName are shared with the RenameDatabase dialog: the current
    // name goes in, and the new name is read back after the dialog closes. A result code of 2 ends
    // the rename with nothing changed.
    renameCurrentName = QString::fromStdString(selectedEntry.name);
    RenameDatabase prompt;
    prompt.DoModal();
    if (prompt.resultCode == 2) {
        return;
    }
    if (renameNewName.empty()) {
        ShowManagerMessage(ManagerMessage::M4);
        return;
    }
    DatabaseInfo probe;
    probe.name = renameNewName;
    std::string message;
    std::string charError;
    std::string startError;
    // REValidateName fills charError when a character is at fault, and that picks the wording of
    // InvalidNameDetail.
    if (!probe.REValidateName(message, charError, startError)) {
        ShowManagerMessage(ManagerMessage::M5, InvalidNameDetail(!charError.empty()));
        return;
    }
    const std::string oldPath = selectedEntry.path;
    // The new file always goes into the user's year folder, whatever folder the old file was in.
    // For example, the name "Co" with year 5 gives the year folder followed by "Co 5.db".
    const std::string newPath =
        UserYearFolder() + renameNewName + " " + std::to_string(selectedEntry.year) + ".db";
    // A new path equal to the old one is allowed, so a name that does not change the file name
    // goes ahead.
    if (FileExists(newPath) && newPath != oldPath) {
        ShowManagerMessage(ManagerMessage::M6);
        return;
    }
    CreateDatabaseClass catalogue;
    // If the catalogue already has this name for a different file, the user is asked (M7), and the
    // rename continues only on the first button.
    if (catalogue.SelectDatabase(DatabaseInfo(), renameNewName) > 0 &&
        catalogue.SelectDatabase1(DatabaseInfo(), renameNewName).path != oldPath &&
        ShowManagerMessage(ManagerMessage::M7) != kAnswerButton1) {
        return;
    }
    std::string storedName;
    int storedYear = -1;
    int backup = 0;
    {
        const HeldFileWatch held;
        // The file's stored name is read first, so each later failure step can pass storedName
        // back to getpath on the old path. The outer message is shown only when no held-file
        // message was shown.
        if (!FileExists(oldPath) ||
            catalogue.ReadDatabaseFile(oldPath, storedName, storedYear, backup) != 1 ||
            catalogue.getpath(oldPath, renameNewName) != 1) {
            if (!SaidFileHeld(held, Caption(), QStringLiteral("The database was not renamed."))) {
                ShowManagerMessage(ManagerMessage::M8);
            }
            return;
        }
    }
    const QString heading = ManagerMessageTexts(ManagerMessage::M8).heading;
    // The file is renamed only after getpath succeeded. If the rename fails, getpath is called
    // again with storedName before the error is shown.
    if (newPath != oldPath && !RenameFile(oldPath, newPath)) {
        catalogue.getpath(oldPath, storedName);
        SetMessageBoxText(QString::fromUtf8(kManagerCaption), heading,
                          QStringLiteral("Unable to rename the database file."), kMessageError, 0);
        messageBox.DoModal();
        return;
    }
    DatabaseInfo renamed = selectedEntry;
    renamed.name = renameNewName;
    renamed.path = newPath;
    // The catalogue is changed last. If it refuses, the file is renamed back and getpath is called
    // with storedName, so the catalogue, the file name and the stored name all stay as they were.
    if (!ReplaceEntry(selectedEntry, renamed, heading)) {
        // Back as it was: the catalogue still names the old file.
        if (newPath != oldPath) {
            RenameFile(newPath, oldPath);
        }
        catalogue.getpath(oldPath, storedName);
        return;
    }
    // selectedEntry is updated before the refill, so it names the renamed file even if the refill
    // fails.
    selectedEntry = renamed;
    FillDatabaseList(renamed);
}

void DatabaseManager::OnMove()
{
    // moveInProgress_ and the disabled window stop a second Move from starting while the folder
    // chooser is open. Both are undone before the result is checked, so a cancel leaves nothing
    // locked.
    if (moveInProgress_ || !ConfirmModify(true, FileChange::Move)) {
        return;
    }
    moveInProgress_ = true;
    if (QWidget* window = Window()) {
        window->setEnabled(false);
    }
    lw::ui::FolderDialog chooser(
        QStringLiteral("Choose a directory in which to move the selected database."));
    const int chosen = chooser.DoModal();
    if (QWidget* window = Window()) {
        window->setEnabled(true);
    }
    moveInProgress_ = false;
    if (chosen != lw::ui::IDOK) {
        return;
    }
    const std::string folder = chooser.GetPathName().toStdString();
    if (!folder.empty()) {
        MoveTo(folder);
    }
}

void DatabaseManager::MoveTo(const std::string& chosenFolder)
{
    larchwellDir target(chosenFolder, kTaxYear);
    const std::string oldPath = selectedEntry.path;
    // The file keeps its name and goes into the target's year folder.
    const std::string newPath = target.GetDir() + FileNameOfPath(oldPath);
    // A move onto the file's own path is refused with M9.
    if (newPath == oldPath) {
        ShowManagerMessage(ManagerMessage::M9);
        return;
    }
    // A Move stopped after its copy was made leaves that copy, whole, under
    // the new name: the next Move of the same file finishes from it. Any
    // other file there is named.
    const bool copyLeftBefore = FileExists(newPath) && SameBytes(oldPath, newPath) && !Catalogued(newPath);
    // Any file already at the new path that is not a reusable leftover copy stops the move, and
    // its path is shown.
    if (FileExists(newPath) && !copyLeftBefore) {
        ShowManagerMessage(ManagerMessage::M10,
                           QStringLiteral("\r\n\r\n\t") + QString::fromStdString(newPath));
        return;
    }
    std::string name;
    int year = -1;
    int backup = 0;
    {
        const HeldFileWatch held;
        // Reading the name, year and backup flag confirms the file is a readable database before
        // anything is created or copied; the values read are not used afterwards.
        if (!FileExists(oldPath) ||
            CreateDatabaseClass().ReadDatabaseFile(oldPath, name, year, backup) != 1) {
            if (!SaidFileHeld(held, Caption(), QStringLiteral("The database was not moved."))) {
                ShowManagerMessage(ManagerMessage::M11);
            }
            return;
        }
    }
    // Creates the target's folder tree, and names the folder on failure.
    if (!MakeDataFolders(target)) {
        ShowManagerMessage(ManagerMessage::M12, FolderAccessEnding(target, "\r\n\r\n\t"));
        return;
    }
    // The copy is skipped when a leftover copy is reused. It is checked for existence after the
    // copy returns.
    if (!copyLeftBefore && (!CopyFileIntoPlace(oldPath, newPath) || !FileExists(newPath))) {
        ShowManagerMessage(ManagerMessage::M13);
        return;
    }
    DatabaseInfo moved = selectedEntry;
    moved.path = newPath;
    // The catalogue changes before the original goes, so that a refusal
    // leaves the original where the catalogue names it.
    if (!ReplaceEntry(selectedEntry, moved, ManagerMessageTexts(ManagerMessage::M13).heading)) {
        // If the catalogue refuses, the copy is removed, so the original stays the only file and
        // is still where the catalogue names it.
        RemoveWithJournals(newPath);
        return;
    }
    // The result of the delete only picks the wording of M14. The catalogue already names the new
    // path, even when the old file stays behind.
    const bool oldDeleted = DeleteFile(oldPath);
    selectedEntry = moved;
    FillDatabaseList(moved);
    ShowManagerMessage(ManagerMessage::M14, MoveDoneDetail(oldDeleted, oldPath));
}

void DatabaseManager::OnAddOrLocate()
{
    const bool locate = selectedIndex_ >= 0 && !selectedFileExists_;
    const QString heading = locate ? QStringLiteral("Unable to locate database.")
                                   : QStringLiteral("Unable to add database to list.");
    lw::ui::FileDialog dialog(true, QString(), QString(), lw::ui::FileDialog::kFileMustExist,
                              QStringLiteral("1095 Company Database (*.db)|*.db"));
    dialog.SetTitle(QString::fromUtf8(kAddButtonText));
    CreateDatabaseClass catalogue;
    // Folder slot 2 keeps the last folder a file was added from. Only an add updates it; a locate
    // leaves it as it was.
    dialog.SetInitialFolder(QString::fromStdString(catalogue.LoadFolderPath(2, UserYearFolder())));
    if (dialog.DoModal() != lw::ui::IDOK) {
        return;
    }
    const std::string path = dialog.GetPathName().toStdString();
    if (path.empty()) {
        return;
    }
    if (!locate) {
        catalogue.SaveFolderPath(2, FolderOfPath(path));
    }
    // AddDatabaseFile has already shown any refusal, so an empty entry just ends the command.
    DatabaseInfo entry = AddDatabaseFile(path, heading);
    if (entry.IsNull()) {
        return;
    }
    if (locate) {
        // When locating, the missing entry is replaced by the chosen file. If the recent record
        // pointed at the old entry, it is cleared rather than moved to the new one.
        const bool wasRecent = catalogue.getrecentdatabase().path == selectedEntry.path;
        if (catalogue.ReplaceDatabaseInfo(selectedEntry, entry) != 1) {
            ReportListNotUpdated(heading);
            return;
        }
        if (wasRecent) {
            catalogue.setrecentdatabase(DatabaseInfo());
        }
    } else if (catalogue.InsertDatabaseInfo(entry) != 1) {
        ReportListNotUpdated(heading);
        return;
    }
    // The refill selects the entry just added or re-located.
    FillDatabaseList(entry);
}

DatabaseInfo DatabaseManager::AddDatabaseFile(const std::string& path, const QString& heading)
{
    // This run's own copy: another program may be adding a file at the same time.
    const WorkFile staged(larchwellDir(std::string(), kTaxYear).GetConfigDir(), kStagedStem);
    const std::string& staging = staged.Path();
    // A named pipe would hold the copy up for ever, a device fill the disk.
    if (const std::string kind = NotRegularFileKind(path); !kind.empty()) {
        ShowManagerMessage(
            ManagerMessage::M16,
            QString::fromStdString(path) +
                QStringLiteral("\r\n\r\nThe database is %1, not a file.").arg(QString::fromStdString(kind)),
            heading);
        return {};
    }
    // The file cannot be used, and why.
    const auto refuse = [&](const QString& reason) {
        ShowManagerMessage(ManagerMessage::M16,
                           QString::fromStdString(path) + QStringLiteral("\r\n\r\n") + reason, heading);
    };
    const QString subject = QStringLiteral("The database");
    // The copy finds a missing file itself, after it forgets the log of the one before.
    const HeldFileWatch held;
    // A failed copy is reported for the first reason that applies: a held file, then a damaged log
    // left by the copy, then a full disk, and otherwise a generic copy error showing both paths.
    if (!CopyScratchFile(path, staging) || !FileExists(staging)) {
        // The copy waited in sight for a program saving the file, in vain.
        if (SaidFileHeld(held, Caption(), heading)) {
            return {};
        }
        if (const std::string log = UnreadableLogOfLastCopy(); !log.empty()) {
            refuse(DamagedLogReason(subject, log));
        } else {
            const int error = LastFileError();
            const bool full = NoRoomLeft(error);
            ShowManagerMessage(
                full ? ManagerMessage::M15DiskFull : ManagerMessage::M15,
                QString::fromStdString(path) + QStringLiteral("\r\n\t") + QString::fromStdString(staging) +
                    (full ? QStringLiteral("\r\n\r\n") + QString::fromStdString(FileErrorText(error))
                          : QString()),
                heading);
        }
        return {};
    }
    // A file from outside is read only once it is known to be a company
    // database of our schema, holding no SQL of its own.
    const CompanyFileCheck check = CheckCompanyFile(staging);
    if (check.problem != CompanyFileProblem::None) {
        // The staging file and its journals are removed before the refusal is shown. A log the
        // check blamed is reported in place of the check's own problem text.
        RemoveWithJournals(staging);
        const std::string log = LogThatDamagedLastCopy(check.problem);
        refuse(log.empty() ? CompanyFileProblemText(check.problem, subject, check.version, check.detail)
                           : DamagedLogReason(subject, log));
        return {};
    }
    std::string name;
    int year = -1;
    int backup = 0;
    // The values come from the staging copy, which is removed whether the read succeeded or not.
    const bool read = CreateDatabaseClass().ReadDatabaseFile(staging, name, year, backup) == 1;
    RemoveWithJournals(staging);
    if (!read) {
        ShowManagerMessage(ManagerMessage::M16, QString::fromStdString(path), heading);
        return {};
    }
    // Only databases of the current tax year can be catalogued.
    if (year != kTaxYear) {
        ShowManagerMessage(ManagerMessage::M17, WrongYearDetail(year, path), heading);
        return {};
    }
    // A file marked as a backup (flag 1) is accepted only when the user answers the M18 warning
    // with the first button.
    if (backup == 1 &&
        ShowManagerMessage(ManagerMessage::M18, BackupWarningDetail(path, name), heading) != kAnswerButton1) {
        return {};
    }
    // The entry names the original path, not the staging file, together with the name read from
    // the file and kTaxYear.
    return DatabaseInfo(name, path, kTaxYear, false, std::string(), std::string(), 0);
}

void DatabaseManager::OnFind()
{
    // The flag is set before the finder runs, and foundDatabasePaths is emptied so only this
    // search's results are added.
    selectFoundPath = true;
    foundDatabasePaths.clear();
    FindDatabaseDialog finder;
    if (finder.DoModal() == kFindDialog) {
        bool added = false;
        CreateDatabaseClass catalogue;
        const std::vector<std::string> paths = foundDatabasePaths;
        for (const std::string& path : paths) {
            // Each found file goes through the same checks as a manual add, with its own messages.
            // A refused file is skipped and the loop goes on.
            DatabaseInfo entry = AddDatabaseFile(path, QStringLiteral("Unable to add database to list."));
            if (!entry.IsNull()) {
                // The insert's result is ignored. The list is refilled only when at least one
                // entry was accepted, and the refill selects the row of lastFoundPath.
                catalogue.InsertDatabaseInfo(entry);
                added = true;
            }
        }
        if (added) {
            FillDatabaseList(DatabaseInfo());
        }
    }
    // Clearing the flag makes later refills select by their reference entry again.
    selectFoundPath = false;
}

} // namespace lw

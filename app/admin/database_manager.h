#pragma once
// The Database Manager: the catalogue of company databases with the open one
// marked, and the commands that rename, move, add, re-locate and find
// database files. The main window runs it when it has no database to open
// and then opens `selectedEntry` when that is not empty and its file
// exists. The dialog always ends with kDatabaseManagerDialog.
//
// Inspecting another file never closes the open database: files are read
// through an object of their own, so the user stays logged in.

#include "app/state/open_elsewhere.h"
#include "library/records/database_info.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <string>
#include <vector>

namespace lw {

inline constexpr int kDatabaseManagerDialog = 152;
inline constexpr int kManagerList = 2166;
inline constexpr int kManagerPath = 1069;
inline constexpr int kManagerHelp = 1081;
inline constexpr int kManagerCreate = 1076;
inline constexpr int kManagerAdd = 1083;
inline constexpr int kManagerFind = 1694;
inline constexpr int kManagerRename = 1077;
inline constexpr int kManagerMove = 1078;
inline constexpr int kManagerRemove = 1079;

inline constexpr const char* kManagerCaption = "Database Manager";
inline constexpr const char* kAddButtonText = "Add Database to List";
inline constexpr const char* kLocateButtonText = "Locate Database";
inline constexpr const char* kMissingSelectionCaption = "Unable to locate the selected database.";
inline constexpr const char* kMissingSelectionText =
    "The file may have been moved, renamed, or deleted To resolve this issue, use the 'Add Database to List' "
    "or 'Locate Database' button to browse for the missing database.";
// The detail shown when the catalogue could not be changed.
inline constexpr const char* kListNotUpdated = "Unable to update the Database List.";

// The manager's messages, in the order of their table; then Remove from
// List's refusal for the open database and its question; then M15 for a
// full disk.
// clang-format off
enum class ManagerMessage {
    M1, M2, M3, M4, M5, M6, M7, M8, M9, M10, M11, M12, M13, M14, M15, M16, M17, M18, RemoveOpen, RemoveAsk,
    M15DiskFull
};
// clang-format on

// The heading and the fixed start of the detail of a message; an empty
// heading stands for the one the caller gives.
struct ManagerMessageText {
    QString heading;
    QString detail;
};
ManagerMessageText ManagerMessageTexts(ManagerMessage message);

// The next list refill selects the row of `lastFoundPath` (Find Databases).
extern bool selectFoundPath;

class DatabaseManager : public lw::ui::Dialog {
public:
    DatabaseManager();
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The chosen entry; empty when nothing is selected and after Close.
    DatabaseInfo selectedEntry;
    // -1 while the dialog runs, 1 after Open Database.
    int openRequested = -1;

    // A row's text: the marker ("*  " for the open database, else four
    // blanks), the year, ten blanks and the name.
    static QString RowText(const DatabaseInfo& entry, bool open);

    // False, the list as it was and the clerk told why, when the read gave
    // up on a file another program held.
    bool FillDatabaseList(const DatabaseInfo& reference);
    // Whether the selected file may be renamed or moved (messages M1 to M3,
    // and the question when another program has the file open).
    bool ConfirmModify(bool warn, FileChange change);
    // Checks a file before it is catalogued; its entry, or an empty one when
    // it is refused (messages M15 to M18 under `heading`).
    DatabaseInfo AddDatabaseFile(const std::string& path, const QString& heading);

private:
    void Command(void (DatabaseManager::*handler)());
    void UpdateSelection();
    void Clicked(int index);
    void OnHelp();
    void OnRename();
    void OnMove();
    void MoveTo(const std::string& chosenFolder);
    void OnAddOrLocate();
    void OnFind();
    void OnCreate();
    void OnRemove();
    bool SelectedIsOpen() const;

    std::vector<DatabaseInfo> entries_;
    int selectedIndex_ = -1;
    bool selectedFileExists_ = false;
    bool selectedIsOpen_ = false;
    bool userHasClicked_ = false;
    bool moveInProgress_ = false;
};

} // namespace lw

#pragma once
// Backup Database: the cloud-backup details dialog, then a copy of the open
// company database to a file the user chooses, made while the database is
// closed; the copy is marked as a backup before it takes its name, and the
// database itself is never marked. The close, the copy and the reopen show
// the wait window; Cancel there before the copy takes its name makes no
// backup. Then the cloud upload page.

#include "library/records/database_info.h"
#include "library/records/user_info.h"
#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr int kBackupDialog = 193;
inline constexpr int kCloudBackupCheck = 1218;
inline constexpr int kCloudEmail = 1219;
inline constexpr int kCloudCustomer = 1754;
inline constexpr int kCloudEmailLabel = 2201;
inline constexpr int kCloudCustomerLabel = 2202;
// Shown beside the buttons when this copy has no cloud backup service to offer.
inline constexpr int kCloudServiceNote = 2204;
inline constexpr int kCloudEmailLimit = 50;
inline constexpr int kCloudCustomerLimit = 20;

inline constexpr const char* kBackupCaption = "Larchwell 1095 E-File 2025";
inline constexpr const char* kBackupSaveTitle = "Create a Database Backup (All Companies in Database)";

// The messages of the details dialog (C) and of the command (B).
enum class BackupMessage { C1, C2, C3, C4, C5, B1, B2, B3, B4, B5, B6, B7, B8 };
struct BackupMessageText {
    QString caption;
    QString heading;
    QString detail; // the fixed text; values follow it
};
BackupMessageText BackupMessageTexts(BackupMessage message);

// What closing the company database copies into the automatic-backups
// folder: nothing, the day's copy in place of an earlier one of the same
// name, or a copy that leaves an earlier one of the same name as it is.
enum class AutoBackup { None, ReplacingEarlier, BesideEarlier };

// Where closing a database puts its automatic backup `fileName` in `folder`.
// Two databases may share a backup name; each copy records the path of the
// database it was made from (`origin`), and only a copy of the same origin is
// replaced, and only when `replacing` and the copy is not catalogued (a copy
// added to the list is a database the user works in). Any other file there (another
// database's, or one whose origin is not recorded) stays, and the copy takes
// a free "<stem> (2).db" name. Empty when no name is free.
std::string AutomaticBackupPath(const std::string& folder, const std::string& fileName,
                                const std::string& origin, bool replacing);
// Copies the open database to `target` as its automatic backup, through
// the connection that holds its lock (file_copy.h), the copy recording where
// it was made from before it takes its name. The program's wait window shows
// the copy once it has run half a second, its Cancel greyed.
bool CopyAsAutomaticBackup(const std::string& databasePath, const std::string& target);

// What the backup and restore commands need of the main window.
class DatabaseWindow {
public:
    virtual ~DatabaseWindow() = default;
    // Closes the open company database with its automatic backup, if any.
    virtual bool CloseDatabase(AutoBackup backup) = 0;
    // Opens the recent database again with the login the user gave before it
    // was closed (GivenLogin), asking only when that no longer matches.
    virtual bool ReopenRecentDatabase(const UserInfo& given) = 0;
    // Opens a database as the user does, asking the login when it has
    // accounts; true when it is open afterwards.
    virtual bool OpenDatabase(const DatabaseInfo& entry) = 0;
    virtual void UpdateCloudBackupMenu() = 0;
    // Lists, caption and control states.
    virtual void RefreshMainWindow() = 0;
    // Database caption, control states and the database button.
    virtual void ShowDatabaseState() = 0;
};

class BackupDatabase : public lw::ui::Dialog {
public:
    BackupDatabase();
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // 1 when no backup is to be made.
    int skipBackup = 0;

private:
    void CloudBackupToggled();
    int storedCloudCheck_ = 0;
    // Whether the settings name a portal the program can use; without one
    // the box stays greyed and clear, and any stored details stay as stored.
    bool cloudOffered_ = false;
};

// How Backup Database ended: a backup made; none, as the clerk chose in its
// dialogs; or none, said in a box of its own (the copy failed or was
// cancelled, or another program held the file).
enum class BackupOutcome { Made, Declined, NotMade };

// Menu command 32794.
BackupOutcome BackupDatabaseCommand(DatabaseWindow& window);

} // namespace lw

#pragma once
// Restore Database: replaces the file of the open company database with a
// backup the user chooses, after the backup has been copied to a staging
// file and found whole: a company database of this edition's schema or an
// older one (migrated in the staging file), passing SQLite's integrity
// check, of this tax year, holding logins when the open database does and,
// when it has accounts, letting an administrator log in. Until every check
// has passed the open database stays as it was. The copies, checks and the
// replace show the wait window; Cancel there stops the restore up to the
// close of the open database.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

class DatabaseWindow;

inline constexpr const char* kRestoreCaption = "Restore Database";
inline constexpr int kRestoreQuestionDialog = 195;
inline constexpr const char* kRestoreQuestionCaption = "Create a backup before restoring?";

// R0 to R9, the restore whose database could not be opened again, and the
// overwrite or staged copy that failed on a full disk.
enum class RestoreMessage {
    R0,
    R1,
    R2,
    R3,
    R4,
    R5a,
    R5b,
    R6,
    R7,
    R8,
    R9,
    NotReopened,
    DiskFull,
    StagingDiskFull
};
struct RestoreMessageText {
    QString caption;
    QString text; // the fixed text; values follow it
};
RestoreMessageText RestoreMessageTexts(RestoreMessage message);

// Why a staged backup is refused before anything is replaced.
enum class RestoreRefusal {
    Empty,
    NotDatabase,
    Damaged,
    NotCompanyDatabase,
    NewerVersion,
    HoldsCode,
    OtherSchema,
    NoLogins,
    NotAFile,
    DamagedLog,
    // The staged copy, once checked, was taken away, emptied, or changed or
    // replaced by another file (another program working in the folder).
    StagedGone,
    StagedEmptied,
    StagedChanged,
    // The user cancelled the restore in its wait window before the open
    // database was replaced.
    Cancelled,
    // The open database's logins could not be counted to compare them with
    // the backup's (none).
    OpenUnread,
};
// The refusal's text, naming the chosen file; `version` is the version the
// backup states and `detail` what the file check found (CompanyFileCheck),
// for NotAFile what the chosen path is (NotRegularFileKind), for DamagedLog
// the log, named in the chosen file's place, and for the staged copy's
// refusals that copy.
RestoreMessageText RestoreRefusalText(RestoreRefusal refusal, const std::string& chosen, int version = 0,
                                      const std::string& detail = {});

// The question before a backup of another database replaces the open one.
inline constexpr const char* kOtherDataCaption = "Restore Database";
inline constexpr const char* kOtherDataHeading = "The backup holds another database.";
inline constexpr const char* kOtherDataQuestion =
    "Restoring the backup replaces every employer of the open database with the backup's. Restore it?";

inline constexpr const char* kAdministratorRequiredCaption = "Administrator Login Required";
inline constexpr const char* kAdministratorRequiredText =
    "\n\n\n\t\t                Please login as an Administrator to restore a database.";

// Dialog 195: Yes (IDOK) backs the database up first, No (IDCANCEL) goes on.
class RestoreDatabase : public lw::ui::Dialog {
public:
    RestoreDatabase();
    bool OnInitDialog() override;
};

// Menu command 32808.
void RestoreDatabaseCommand(DatabaseWindow& window);

} // namespace lw

#include "app/admin/restore_database.h"

#include "app/admin/backup_database.h"
#include "app/admin/command_wait.h"
#include "app/admin/database_files.h"
#include "app/admin/login_dialog.h"
#include "app/common/error_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/work_files.h"
#include "app/import/prior_year_staging.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/open_elsewhere.h"
#include "app/state/write_lock_wait.h"
#include "library/interface/company_file_check.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/database_holder.h"
#include "library/interface/larchwell_dir.h"
#include "library/interface/login_facades.h"
#include "platform/ui/file_dialog.h"

#include <QStringList>
#include <iterator>
#include <optional>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kQuestionTemplate = {
    kRestoreQuestionDialog,
    kRestoreQuestionCaption,
    260,
    112,
    {
        {lw::ui::kNoId, ControlKind::Icon, "271", 10, 12, 20, 20},
        {lw::ui::kNoId, ControlKind::Static,
         "Restoring from a backup will overwrite all of your current information. Would you like to backup "
         "your current information now? (Recommended)",
         10, 40, 240, 32},
        {lw::ui::IDOK, ControlKind::PushButton, "Yes", 144, 90, 50, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "No", 200, 90, 50, 14},
    },
};

constexpr const char* kUnableFromBackup = "Unable to restore from backup.";
constexpr const char* kUnableToRestore = "Unable to restore database.";

struct MessageRow {
    RestoreMessage id;
    const char* caption;
    const char* text;
};

const MessageRow kMessages[] = {
    {RestoreMessage::R0, "Restore Database",
     "\n\n\n\t       Please create a database and create a backup then you can use restore option!!"},
    {RestoreMessage::R1, kUnableFromBackup,
     "\n\n\n\t\tThe selected database is the currently open database, not a backup."},
    {RestoreMessage::R2, kUnableFromBackup,
     "Unable to copy the database backup to the temporary restore database.\r\nTo resolve this issue, please "
     "try again, or have a system administrator provide you with Read & Write access for the following "
     "files:\r\n\t"},
    {RestoreMessage::R3, kUnableFromBackup,
     "\n\n\n\t\t\tUnable to initialize the temporary restore database."},
    {RestoreMessage::R4, kUnableFromBackup,
     "\n  Backup is for a different year. Please use 'Import Prior Year' from the File menu to access prior "
     "year "
     "\r\n  information."},
    {RestoreMessage::R5a, kUnableToRestore,
     "\n\n\n\t      Unable to restore without an Administrator password for the selected backup."},
    {RestoreMessage::R5b, kUnableToRestore,
     "\n\n\n\t          Unable to restore the selected backup as you have cancelled the login."},
    {RestoreMessage::R6, "Please restart Larchwell 1095",
     "An unexpected error occured and the database cannot be reopened. Larchwell 1095 will exit."},
    {RestoreMessage::R7, "Restore Successful", "\n\n\n\t\t\t\tSuccessfully restored from backup."},
    {RestoreMessage::R8, kUnableFromBackup,
     "Unable to copy the temporary restore database to the current database.\n\nTo resolve this issue, "
     "please "
     "try again, or have a system administrator provide you with Read & Write access for the following "
     "files:\n\n\t"},
    {RestoreMessage::R9, kUnableFromBackup,
     "An unexpected error occured and the database cannot be reopened. Larchwell 1095 will exit."},
    {RestoreMessage::NotReopened, "Restore Successful",
     "\n\n\tSuccessfully restored from backup, but the restored database could not be opened again."},
    {RestoreMessage::DiskFull, kUnableFromBackup,
     "Unable to copy the temporary restore database to the current database: the disk has no room left for "
     "it. Nothing was restored: the open database has not been changed.\n\nTo resolve this issue, please "
     "free some space on the disk, then try again. The files:\n\n\t"},
    {RestoreMessage::StagingDiskFull, kUnableFromBackup,
     "Unable to copy the database backup to the temporary restore database: the disk has no room left for "
     "it. Nothing was restored: the open database has not been changed.\r\nTo resolve this issue, please "
     "free some space on the disk, then try again. The files:\r\n\t"},
};

constexpr const char* kNoLogins =
    "The selected backup holds no logins, while the open database has logins. Restoring it would leave the "
    "database without its logins.";

// The first line of a restore's box when another program held the file.
constexpr const char* kNotRestored = "The backup was not restored.";

// How long a read of the open database's file beside its connection waits
// for another program: as long as the command's own reads wait.
int OpenFileWaitMs()
{
    return DatabaseHolder1095::companyDatabase.busyTimeout();
}

// Whether a read of the open database's file gave up on another program:
// then the restore stops with the one box that says so, and what the read
// found is no answer.
bool StoppedOnHeldFile(const HeldFileWatch& held)
{
    return SaidFileHeld(held, QString::fromUtf8(kRestoreCaption), QString::fromUtf8(kNotRestored));
}

constexpr const char* kNothingRestored =
    "\n\n\tNothing was restored: the open database has not been changed.";

void ShowRefusal(RestoreRefusal refusal, const std::string& chosen, int version = 0,
                 const std::string& detail = {}, const QString& after = {})
{
    const RestoreMessageText text = RestoreRefusalText(refusal, chosen, version, detail);
    setMessage(nullptr, text.caption, text.text + after, 0);
    errorDialog.DoModal();
}

// The refusals that name a failed check of the staged file, in the order of
// RestoreRefusal.
constexpr CompanyFileProblem kFileProblems[] = {
    CompanyFileProblem::Empty,        CompanyFileProblem::NotDatabase,
    CompanyFileProblem::Damaged,      CompanyFileProblem::NotCompanyDatabase,
    CompanyFileProblem::NewerVersion, CompanyFileProblem::HoldsCode,
    CompanyFileProblem::OtherSchema};

// What became of the staged copy, in the refusals that say so; empty for
// the others.
QString StagedFateText(RestoreRefusal refusal)
{
    switch (refusal) {
    case RestoreRefusal::StagedGone:
        return QStringLiteral("was removed");
    case RestoreRefusal::StagedEmptied:
        return QStringLiteral("was emptied");
    case RestoreRefusal::StagedChanged:
        return QStringLiteral("was changed or replaced by another file");
    default:
        return {};
    }
}

CompanyFileProblem ProblemOf(RestoreRefusal refusal)
{
    return kFileProblems[static_cast<int>(refusal)];
}

RestoreRefusal RefusalOf(CompanyFileProblem problem)
{
    for (int i = 0; i < static_cast<int>(std::size(kFileProblems)); ++i) {
        if (kFileProblems[i] == problem) {
            return static_cast<RestoreRefusal>(i);
        }
    }
    return RestoreRefusal::NotCompanyDatabase;
}

void Show(RestoreMessage message, const QString& tail = {})
{
    const RestoreMessageText text = RestoreMessageTexts(message);
    setMessage(nullptr, text.caption, text.text + tail, 0);
    errorDialog.DoModal();
}

// A failed replace whose file, taken out of write-ahead-log mode for a
// backup of another page size, could not be put back in it.
constexpr const char* kLogModeLeft =
    "The company file could not be put back in write-ahead-log mode: it holds what it held, in the usual "
    "journal mode, and opens as before.";

// The box of a restore whose backup is in the company file but whose
// reopen failed: the restore worked, why the company is not open, and how
// to open it. A reopen that gave up on another program has said why.
void ShowNotReopened(const std::string& path, bool held)
{
    const RestoreMessageText text = RestoreMessageTexts(RestoreMessage::NotReopened);
    QString detail = text.text;
    if (held) {
        FileHeldSaid();
        detail +=
            QStringLiteral(" ") + QString::fromUtf8(kFileHeldText) +
            QStringLiteral("\n\n\tOpen it with 'Open Database' in the 'File' menu once the other program "
                           "is done with it:");
    } else {
        detail += QStringLiteral("\n\n\tOpen it with 'Open Database' in the 'File' menu:");
    }
    setMessage(nullptr, text.caption, detail + QStringLiteral("\n\n\t") + QString::fromStdString(path), 0);
    errorDialog.DoModal();
}

QString TwoPaths(const std::string& first, const std::string& second)
{
    return QString::fromStdString(first) + QStringLiteral("\n\t") + QString::fromStdString(second);
}

// Says why a copy of the backup in the backups folder (the staged copy, its
// migration, the login's copy) failed: a full disk as what it is, with the
// system's reason; any other failure as `otherwise` says it.
void ShowStagingFailure(int error, const std::string& chosen, const std::string& staging,
                        RestoreMessage otherwise, const QString& otherwiseTail = {})
{
    if (NoRoomLeft(error)) {
        Show(RestoreMessage::StagingDiskFull, TwoPaths(chosen, staging) + QStringLiteral("\n\n") +
                                                  QString::fromStdString(FileErrorText(error)));
    } else {
        Show(otherwise, otherwiseTail);
    }
}

// The checks of the staged copy of the chosen backup that read it without
// opening it as the company database: the open database stays open and
// unchanged. True when they pass; `accounts` tells whether the backup asks
// for a login.
bool StagedBackupIsWhole(const std::string& chosen, const std::string& staging, const DatabaseInfo& target,
                         bool& accounts)
{
    const CompanyFileCheck check = CheckCompanyFile(staging);
    if (check.problem != CompanyFileProblem::None) {
        ShowRefusal(RefusalOf(check.problem), chosen, check.version, check.detail);
        return false;
    }
    if (check.logins == 0) {
        const HeldFileWatch held;
        const int openLogins = CountCompanyLogins(target.path, OpenFileWaitMs());
        if (StoppedOnHeldFile(held)) {
            return false;
        }
        // A count that could not be read tells nothing either way.
        if (openLogins != 0) {
            ShowRefusal(openLogins > 0 ? RestoreRefusal::NoLogins : RestoreRefusal::OpenUnread, chosen);
            return false;
        }
    }
    int year = -1;
    int withAccounts = 0;
    int failure = 0;
    if (CreateDatabaseClass().PrepareStagedFile(staging, year, withAccounts, &failure) != 1) {
        ShowStagingFailure(failure, chosen, staging, RestoreMessage::R3);
        return false;
    }
    if (year != kTaxYear) {
        Show(RestoreMessage::R4);
        return false;
    }
    accounts = withAccounts == 1;
    return true;
}

// One side of the question about another database's backup: the database
// name it stores and its companies (the first few), or that it could not be
// read.
QString DescribeSide(const QString& label, const CompanyFileIdentity& identity, bool withDetails)
{
    constexpr std::size_t kNamedCompanies = 5;
    if (!identity.read) {
        return label + QStringLiteral(" could not be read.");
    }
    QString text =
        label + (identity.name.empty()
                     ? QStringLiteral(" (no database name)")
                     : QStringLiteral(" \"") + QString::fromStdString(identity.name) + QStringLiteral("\""));
    // Companies of the same names on both sides differ in their form
    // family or EIN: those are shown too.
    const std::vector<std::string>& listed = withDetails ? identity.companyDetails : identity.companies;
    QStringList names;
    for (std::size_t at = 0; at < listed.size() && at < kNamedCompanies; ++at) {
        names << QString::fromStdString(listed[at]);
    }
    if (identity.companies.size() > kNamedCompanies) {
        names << QStringLiteral("and %1 more").arg(identity.companies.size() - kNamedCompanies);
    }
    return text + QStringLiteral(" holds: ") +
           (names.isEmpty() ? QStringLiteral("no companies") : names.join(QStringLiteral("; ")));
}

// A backup of another database (another stored name, or other companies)
// would put another company's data in place of the open one: the user is
// asked first, both named, and only Yes goes on. A read of the open file
// that gave up on another program asks nothing: the restore stops.
bool OtherDataConfirmed(const std::string& chosen, const std::string& staging, const std::string& target)
{
    const CompanyFileIdentity backup = ReadCompanyFileIdentity(staging);
    const HeldFileWatch held;
    const CompanyFileIdentity open = ReadCompanyFileIdentity(target, OpenFileWaitMs());
    if (StoppedOnHeldFile(held)) {
        return false;
    }
    if (backup.read && open.read && backup.name == open.name && backup.companyKeys == open.companyKeys) {
        return true;
    }
    const QString breakLine = QStringLiteral("\r\n");
    const bool sameNames = backup.read && open.read && backup.companies == open.companies;
    SetMessageBoxText1(QString::fromUtf8(kOtherDataCaption), QString::fromUtf8(kOtherDataHeading),
                       DescribeSide(QStringLiteral("The backup"), backup, sameNames) + breakLine +
                           DescribeSide(QStringLiteral("The open database"), open, sameNames) + breakLine +
                           breakLine + QString::fromUtf8(kOtherDataQuestion) + breakLine + breakLine +
                           QStringLiteral("Backup: ") + QString::fromStdString(chosen) + breakLine +
                           QStringLiteral("Open database: ") + QString::fromStdString(target),
                       kMessageQuestion);
    // Yes, No and Cancel, No the default: Enter keeps the open database.
    message1AltButtons = true;
    messageDefaultNo = true;
    return messageBox1.DoModal() == kAnswerButton1;
}

// Why the staged copy, as it is `now`, is not the file that was checked:
// gone, emptied, or changed or replaced by another file. After the program's
// own writes to it only which file it is counts (`sameFileOnly`).
std::optional<RestoreRefusal> StagedRefusal(const std::optional<FileState>& now, const FileState& checked,
                                            bool sameFileOnly = false)
{
    if (!now) {
        return RestoreRefusal::StagedGone;
    }
    if (now->size == 0) {
        return RestoreRefusal::StagedEmptied;
    }
    const bool same =
        sameFileOnly ? now->device == checked.device && now->inode == checked.inode : *now == checked;
    return same ? std::nullopt : std::optional(RestoreRefusal::StagedChanged);
}

// Whether the staged copy is still the file that was checked, unchanged;
// when it is not, that is said. Another program working in the backups
// folder may have removed, emptied or replaced it while a question waited.
bool StagedStillChecked(const std::string& chosen, const std::string& staging, const FileState& checked)
{
    if (const std::optional<RestoreRefusal> refusal = StagedRefusal(StateOfFile(staging), checked)) {
        ShowRefusal(*refusal, chosen, 0, staging);
        return false;
    }
    return true;
}

// The copy an administrator logs in to: made from the checked staged copy,
// so that what the login reads is the checked file while the staged copy
// waits for the replace. False, after saying why, when it cannot be made or
// the staged copy changed.
bool MakeLoginCopy(const std::string& chosen, const std::string& staging, const FileState& checked,
                   const std::string& login)
{
    if (!StagedStillChecked(chosen, staging, checked)) {
        return false;
    }
    if (!CopyScratchFile(staging, login)) {
        ShowStagingFailure(LastFileError(), chosen, login, RestoreMessage::R3);
        return false;
    }
    // What was copied is the checked file only when it is unchanged after.
    return StagedStillChecked(chosen, staging, checked);
}

// An administrator of the backup logs in to the login copy, which is only
// read: the open database stays open, with the clerk's login, whatever the
// end. True after an administrator's login to the copy as it was made.
bool AdministratorLogsIn(const std::string& chosen, const std::string& login)
{
    const std::optional<FileState> made = StateOfFile(login);
    if (!made || made->size == 0) {
        ShowRefusal(made ? RestoreRefusal::StagedEmptied : RestoreRefusal::StagedGone, chosen, 0, login);
        return false;
    }
    LoginDialog dialog;
    dialog.restoreMode = 1;
    dialog.restoreFile = login;
    dialog.DoModal();
    dialog.restoreMode = 0;
    if (dialog.restoreUnread == 1) {
        Show(RestoreMessage::R3);
        return false;
    }
    if (dialog.restorePassed != 1) {
        Show(dialog.notAdministrator == 1 ? RestoreMessage::R5a : RestoreMessage::R5b);
        return false;
    }
    // The login counts for the copy as it was made, not for another file
    // put in its place meanwhile.
    if (const std::optional<RestoreRefusal> refusal = StagedRefusal(StateOfFile(login), *made)) {
        ShowRefusal(*refusal, chosen, 0, login);
        return false;
    }
    return true;
}

} // namespace

RestoreMessageText RestoreMessageTexts(RestoreMessage message)
{
    const MessageRow& row = kMessages[static_cast<int>(message)];
    return {QString::fromUtf8(row.caption), QString::fromUtf8(row.text)};
}

RestoreMessageText RestoreRefusalText(RestoreRefusal refusal, const std::string& chosen, int version,
                                      const std::string& detail)
{
    QString reason;
    if (refusal == RestoreRefusal::NoLogins) {
        reason = QString::fromUtf8(kNoLogins);
    } else if (refusal == RestoreRefusal::NotAFile) {
        reason = QStringLiteral("The selected backup is %1, not a file.").arg(QString::fromStdString(detail));
    } else if (refusal == RestoreRefusal::OpenUnread) {
        reason =
            QStringLiteral("The open database could not be read to compare its logins with the backup's.");
    } else if (refusal == RestoreRefusal::Cancelled) {
        reason = QStringLiteral("The restore was cancelled before the open database was replaced.");
    } else if (refusal == RestoreRefusal::DamagedLog) {
        reason = DamagedLogText(QStringLiteral("The selected backup"));
    } else if (const QString staged = StagedFateText(refusal); !staged.isEmpty()) {
        reason = QStringLiteral("The copy of the selected backup made for the restore, %1, %2 after it was "
                                "checked.")
                     .arg(QString::fromStdString(detail), staged);
    } else {
        reason = CompanyFileProblemText(ProblemOf(refusal), QStringLiteral("The selected backup"), version,
                                        detail);
    }
    const std::string& named = refusal == RestoreRefusal::DamagedLog ? detail : chosen;
    // A cancel is the user's choice, not a failure of the restore.
    const char* caption = refusal == RestoreRefusal::Cancelled ? kRestoreCaption : kUnableFromBackup;
    const QString text = QStringLiteral("\n\n\t") + reason + QStringLiteral("\n\n\t") +
                         QString::fromStdString(named) + QString::fromUtf8(kNothingRestored);
    return {QString::fromUtf8(caption), text};
}

RestoreDatabase::RestoreDatabase() : Dialog(kQuestionTemplate)
{
    InstallProgramIcons();
}

bool RestoreDatabase::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    SetDefaultButton(lw::ui::IDOK);
    return true;
}

void RestoreDatabaseCommand(DatabaseWindow& window)
{
    LarchwellLoginDialogClass login;
    if (login.readydb() != 1) {
        Show(RestoreMessage::R0);
        return;
    }
    if (login.getusertype() != 0) {
        setMessage(nullptr, QString::fromUtf8(kAdministratorRequiredCaption),
                   QString::fromUtf8(kAdministratorRequiredText), 0);
        errorDialog.DoModal();
        return;
    }
    const QString caption = QString::fromUtf8(kRestoreCaption);
    // Up to the replace the company stays open as it was: a stop before it
    // leaves the menus as they were and reads nothing more of the file,
    // which another program may hold (its wait would be a second box).
    // The file open now is the one replaced, whatever is opened on the way.
    // A read of it that gave up on another program is no name or year to
    // go on with: the restore stops there.
    DatabaseInfo target;
    const auto readOpen = [&] { return login.getinfopath(); };
    if (!ReadUnlessHeld(target, readOpen, caption)) {
        SayFileHeld(caption, QString::fromUtf8(kNotRestored));
        return;
    }
    RestoreDatabase question;
    // A backup asked for first that was not made (its box said why) leaves
    // nothing to restore over: the data it was to keep stays as it is.
    if (question.DoModal() == lw::ui::IDOK && BackupDatabaseCommand(window) == BackupOutcome::NotMade) {
        return;
    }
    lw::ui::FileDialog open(true, QString(), QString(), lw::ui::FileDialog::kFileMustExist,
                            QStringLiteral("1095 Database Backup (*.db)|*.db||"));
    open.SetTitle(QString::fromUtf8(kRestoreCaption));
    // Where the user keeps backups: the folder of the last one made, else the backups folder.
    open.SetInitialFolder(QString::fromStdString(
        CreateDatabaseClass().LoadFolderPath(1, larchwellDir(std::string(), kTaxYear).GetBackupsDir())));
    if (open.DoModal() != lw::ui::IDOK) {
        return;
    }
    const std::string chosen = open.GetPathName().toStdString();
    if (chosen.empty()) {
        return;
    }
    if (SameFile(chosen, target.path)) {
        Show(RestoreMessage::R1);
        return;
    }
    // A named pipe would hold the copy up for ever, a device fill the disk.
    if (const std::string kind = NotRegularFileKind(chosen); !kind.empty()) {
        ShowRefusal(RestoreRefusal::NotAFile, chosen, 0, kind);
        return;
    }
    // This run's own copy in the backups folder; it goes on every way out,
    // so that it is never offered as a backup.
    const WorkFile staged(larchwellDir(std::string(), kTaxYear).GetBackupsDir(), kStagedStem);
    const std::string& staging = staged.Path();
    auto discardStaging = [&] { staged.Remove(); };
    // Up to the replace, Cancel in the wait window stops the restore with
    // the open database as it was; every dialog in between takes the window
    // away while it shows. The open database stays open, with its login,
    // until the backup is in its file.
    CommandWait wait(QString::fromUtf8(kRestoreCaption), QStringLiteral("Copying the backup to check it"));
    auto stopCancelled = [&] {
        discardStaging();
        wait.Hide();
        ShowRefusal(RestoreRefusal::Cancelled, chosen);
    };
    // The copy reads the backup under SQLite's lock, waiting in sight for a
    // program that is saving it.
    const HeldFileWatch copyHeld;
    if (!CopyScratchFile(chosen, staging)) {
        if (StoppedOnHeldFile(copyHeld)) {
            return;
        }
        if (const std::string log = UnreadableLogOfLastCopy(); !log.empty()) {
            ShowRefusal(RestoreRefusal::DamagedLog, chosen, 0, log);
        } else {
            ShowStagingFailure(LastFileError(), chosen, staging, RestoreMessage::R2,
                               TwoPaths(chosen, staging));
        }
        return;
    }
    if (!wait.Step(QStringLiteral("Checking the backup"))) {
        stopCancelled();
        return;
    }
    // From the copy to the replace the staged copy must stay the one file
    // made here: only the checks' own migration of it changes it.
    const std::optional<FileState> copied = StateOfFile(staging);
    bool accounts = false;
    std::optional<FileState> checked;
    if (!copied) {
        ShowRefusal(RestoreRefusal::StagedGone, chosen, 0, staging);
    } else if (StagedBackupIsWhole(chosen, staging, target, accounts)) {
        checked = StateOfFile(staging);
        if (const std::optional<RestoreRefusal> refusal = StagedRefusal(checked, *copied, true)) {
            ShowRefusal(*refusal, chosen, 0, staging);
            checked.reset();
        }
    }
    if (checked && wait.Cancelled()) {
        stopCancelled();
        return;
    }
    wait.Hide();
    if (!checked || !OtherDataConfirmed(chosen, staging, target.path) ||
        !ChangeGoesOn(target.path, QString::fromUtf8(kRestoreCaption), FileChange::WriteInto)) {
        discardStaging();
        return;
    }
    if (accounts) {
        const WorkFile loginCopy(larchwellDir(std::string(), kTaxYear).GetBackupsDir(), kStagedStem);
        if (!wait.Step(QStringLiteral("Copying the backup for the administrator's login"))) {
            stopCancelled();
            return;
        }
        if (!MakeLoginCopy(chosen, staging, *checked, loginCopy.Path())) {
            discardStaging();
            return;
        }
        // A Cancel pressed during the copy stops before the login is asked.
        if (wait.Cancelled()) {
            stopCancelled();
            return;
        }
        wait.Hide();
        if (!AdministratorLogsIn(chosen, loginCopy.Path())) {
            discardStaging();
            return;
        }
    }
    if (!StagedStillChecked(chosen, staging, *checked)) {
        discardStaging();
        return;
    }
    if (!wait.Step(QStringLiteral("Replacing the open database with the backup"))) {
        stopCancelled();
        return;
    }
    // SQLite writes the backup into the company file under its own lock,
    // which keeps every other program out and waits for them in sight; the
    // change commits whole or not at all, so the replace is not stopped.
    // The staged copy is checked once more before each step, so that only
    // the checked file is written.
    wait.CannotStop();
    std::optional<RestoreRefusal> changed;
    int replaced = 0;
    int failure = 0;
    bool logModeLeft = false;
    if (lw::testing::failingCopies > 0) {
        --lw::testing::failingCopies;
    } else {
        replaced = CreateDatabaseClass().ReplaceCompanyFile(
            target.path, staging,
            [&] {
                changed = StagedRefusal(StateOfFile(staging), *checked);
                return !changed;
            },
            &failure, &logModeLeft);
    }
    if (replaced != CreateDatabaseClass::kReplaced) {
        // The company file holds what it held, and is open as it was.
        wait.Hide();
        discardStaging();
        const QString modeLeft =
            logModeLeft ? QStringLiteral("\n\n") + QString::fromUtf8(kLogModeLeft) : QString();
        if (replaced == CreateDatabaseClass::kFileHeld) {
            SayFileHeld(caption, QString::fromUtf8(kNotRestored) + modeLeft);
        } else if (changed) {
            ShowRefusal(*changed, chosen, 0, staging, modeLeft);
        } else if (NoRoomLeft(failure)) {
            // A full disk is no matter of access rights: it is said as what it is.
            Show(RestoreMessage::DiskFull, TwoPaths(staging, target.path) + QStringLiteral("\n\n") +
                                               QString::fromStdString(FileErrorText(failure)) + modeLeft);
        } else {
            Show(RestoreMessage::R8, TwoPaths(staging, target.path) + modeLeft);
        }
        return;
    }
    window.CloseDatabase(AutoBackup::None);
    wait.Step(QStringLiteral("Opening the restored database"));
    CreateDatabaseClass files;
    const HeldFileWatch reopen;
    const bool reopened = files.getinfopath1(target.path) == 1 && files.isreadycom() == 1;
    // A reopen during which another program took the file (a reader or a
    // writer keeps the open's own marks out; a whole hold keeps out even its
    // reads) is no open company, whatever came of it: what waited was not
    // done, and the restore's one box says so.
    if (!reopened || reopen.Held()) {
        // The backup is in the file, whole: the program goes on with no
        // company open, and the clerk opens it again once it can be.
        wait.Hide();
        files.dbclose();
        ShowNotReopened(target.path, reopen.Held());
        window.UpdateCloudBackupMenu();
        window.ShowDatabaseState();
        return;
    }
    window.RefreshMainWindow();
    wait.Hide();
    Show(RestoreMessage::R7);
    wait.Step(QStringLiteral("Making the automatic backup of the restored database"));
    // The day's earlier automatic backup may hold what was just replaced.
    window.CloseDatabase(AutoBackup::BesideEarlier);
    window.UpdateCloudBackupMenu();
    files.dbclose();
    window.ShowDatabaseState();
}

} // namespace lw

// Opening, creating and closing company databases from the main window.
//
// The routines call one another again through RefreshMainWindow: opening a
// database stores it as the recent one and then reopens the recent one, which
// comes straight back because it is the database already open. A new
// database waits for its first employer while newCompanyFlag is set; the next
// open that finds it open asks for that employer first.
#include "app/admin/backup_database.h"
#include "app/admin/create_database.h"
#include "app/admin/database_manager.h"
#include "app/admin/database_selection_dialog.h"
#include "app/admin/login_dialog.h"
#include "app/common/error_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/employers/employer_globals.h"
#include "app/import/import_prior_year.h"
#include "app/shell/main_window.h"
#include "app/shell/new_company_frame.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "app/state/held_file_wait.h"
#include "app/state/long_work.h"
#include "app/state/menus.h"
#include "app/state/open_elsewhere.h"
#include "library/database/company_schema.h"
#include "library/interface/company_file_check.h"
#include "library/interface/larchwell_dir.h"

#include <filesystem>
#include <utility>

namespace lw {

using namespace main_window;

namespace {

constexpr int kAnswerYes = 1;
constexpr int kCreateCancelled = 2;
constexpr const char* kNewYearCaption = "Start New Year 2025 (Import Prior Year)";

constexpr const char* kUnopened = "Unable to open the following 1095 Company Database:";
constexpr const char* kEmployerUncreated =
    "Unable to create the employer in the following 1095 Company Database:";
constexpr const char* kUnsaveable = "Changes to the following 1095 Company Database cannot be saved:";

// The error dialog with what failed, the database's name, and why when known.
void ReportDatabaseFailure(const char* what, const std::string& name, const QString& reason = {})
{
    QString text = QString::fromUtf8(what) + QStringLiteral("\n\n\t") + QString::fromStdString(name);
    if (!reason.isEmpty()) {
        text += QStringLiteral("\n\n") + reason;
    }
    setMessage(nullptr, QString::fromUtf8(kWindowCaption), text, 0);
    errorDialog.DoModal();
}

// Why changes to the database just opened (or not opened) at `path` cannot
// be saved, naming the file or folder; empty when they can.
QString UnwritableReason(const std::string& path)
{
    switch (createDatabaseFacade.CompanyWriteAccess()) {
    case 1:
        return QStringLiteral("The following file is read-only:\n\n\t") + QString::fromStdString(path) +
               QStringLiteral(
                   "\n\nTo resolve this issue, please have a system administrator provide you with "
                   "Read & Write access for this file.");
    case 2:
        return QStringLiteral(
                   "Larchwell 1095 cannot create files in the following directory, which holds the "
                   "database:\n\n\t") +
               QString::fromStdString(std::filesystem::path(path).parent_path().string()) +
               QStringLiteral(
                   "\n\nTo resolve this issue, please have a system administrator provide you with "
                   "Read & Write access for this directory.");
    default:
        return {};
    }
}

// Yes goes on creating the employer; Cancel or closing the box does not.
bool AcceptDuplicate(const std::string& databaseName)
{
    SetMessageBoxText2(QStringLiteral("Larchwell 1095 for 2025"), QStringLiteral("Duplicate Company Warning"),
                       QStringLiteral("A company with the same Name is already created in the following "
                                      "database:\n\n  ") +
                           QString::fromStdString(databaseName) +
                           QStringLiteral("\n\n To avoid duplication issues. we recommend not creating a new "
                                          "company with this name. Do you still wish to proceed?"),
                       0);
    return messageBox2.DoModal() == kAnswerYes;
}

// Stores the first employer of the family; its key, or -1 when the store
// refused it.
int AddFirstEmployer(int formType, const std::string& name)
{
    if (formType == 0) {
        CompanyGENInfo employer;
        employer.setName(name);
        employer.setTaxID1("");
        employer.setCountry("US");
        employer.setIssuerCountry("US");
        return companyGENFacade.AddCompanyInfo(employer);
    }
    CompanyALEInfo employer;
    employer.setName(name);
    employer.setEIN("");
    employer.setCountry("US");
    employer.setDesignCountry("US");
    return companyALEFacade.AddCompanyALEInfo(employer) == 1 ? companyALEFacade.GetCompanyPK() : -1;
}

bool HasFirstEmployer()
{
    return !companyGENFacade.CompanytoViewInfo(0).getName().empty() ||
           !companyALEFacade.GetCompanyInfoToView(0).getName().empty();
}

// The line of the open's wait window: what happens to the file.
QString OpeningLine(const std::string& path)
{
    const int version = StatedCompanyFileVersion(path);
    return version > 0 && version < schema::kCurrentVersion
               ? QStringLiteral("Updating the database to this version of Larchwell 1095")
               : QStringLiteral("Opening the database");
}

// Opens the catalogued company file as the open database, in the open's
// wait window (a large file, one another program is writing, or one of an
// earlier version that is updated first); false when it could not be
// opened. Its Cancel is greyed: the update runs in one transaction that
// cannot stop half done, and an open cut short would leave nothing open.
bool OpenCompanyFile(const DatabaseInfo& entry)
{
    LongWork work(QStringLiteral("Opening the Database"), OpeningLine(entry.path), QString(), 0);
    work.CannotStop();
    work.Step(0);
    return createDatabaseFacade.getinfopath(entry) != 0;
}

} // namespace

bool CLarchwell1095Dlg::OpenCompanyDatabase(const DatabaseInfo* entry)
{
    DatabaseInfo requested = entry != nullptr ? *entry : DatabaseInfo();
    if (requested.IsNull()) {
        DatabaseManager manager;
        manager.DoModal();
        SetDefaultButton(kDatabaseButton);
        if (manager.openRequested == 1) {
            SetCurSel(kStatus, 0);
            statusFilter = 0;
        }
        requested = manager.selectedEntry;
    }

    if (loginFacade.readydb() != 0) {
        if (newCompanyFlag != 0 && !CreateFirstEmployer(requested)) {
            return false;
        }
        if (loginFacade.getinfopath().path == requested.path) {
            return true;
        }
    }
    if (requested.IsNull() || !RegularFileExists(requested.path)) {
        return false;
    }

    CloseDatabase(true, true);
    // A read of the open or the login that gave up on a file another program
    // holds leaves nothing open: the clerk is told why.
    const HeldFileWatch held(QStringLiteral("Opening the Database"));
    const auto refuseHeld = [&] {
        CloseDatabase(true, true);
        newCompanyFlag = 0;
        ReportDatabaseFailure(kUnopened, requested.name, HeldFileMessage());
        return false;
    };
    if (!OpenCompanyFile(requested)) {
        if (held.Held()) {
            return refuseHeld();
        }
        newCompanyFlag = 0;
        ReportDatabaseFailure(kUnopened, requested.name, UnwritableReason(requested.path));
        return false;
    }
    // Said now, not at the first save that fails.
    if (const QString reason = UnwritableReason(requested.path); !reason.isEmpty()) {
        ReportDatabaseFailure(kUnsaveable, requested.name, reason);
    }
    createDatabaseFacade.setbackup(false);
    createDatabaseFacade.setrecentdatabase(requested);

    const bool reopened = ReopenRecentDatabase();
    // No database stays open without a login, on either path; a login read
    // that gave up would otherwise find no login to ask for.
    if (!LogIn() || held.Held()) {
        return held.Held() ? refuseHeld() : false;
    }
    if (reopened) {
        // A database without an employer asks for one, as a new database does.
        newCompanyFlag = OpenDatabaseLacksEmployer() ? 1 : newCompanyFlag;
        ShowEmployerOfOpenDatabase();
        FillEmployerList();
        ReselectEmployer();
        FillEmployeeList();
        ReselectEmployees();
        RefreshMainWindow();
        return false;
    }
    ReadTestFileMark();
    return true;
}

bool CLarchwell1095Dlg::LogIn()
{
    const std::optional<UserInfo> given = std::exchange(givenLogin, std::nullopt);
    if (loginFacade.CheckLogins() == 0) {
        loginFacade.GetLoginInfo();
        return true;
    }
    if (given && loginFacade.ResumeLogin(*given) == 1) {
        loggedIn = 1;
        return true;
    }
    LoginDialog login;
    login.DoModal();
    SetDefaultButton(kDatabaseButton);
    if (loggedIn != 1) {
        CloseDatabase(true, true);
        return false;
    }
    return true;
}

bool CLarchwell1095Dlg::CreateFirstEmployer(const DatabaseInfo& requested)
{
    employerRedMarking = 0;
    NewCompanyFrame frame;
    frame.DoModal();
    if (frame.confirmed != 1) {
        newCompanyFlag = 0;
        return false;
    }
    const std::string typed = frame.employerName;
    const int testMark = newEmployerTestFile;
    std::string holder;
    const bool found = BuildCompanyListAcrossDatabases(typed, holder);
    if (testMark == 0 && found && !AcceptDuplicate(holder)) {
        return false;
    }
    const std::string name = TrimSpaces(QString::fromStdString(typed)).toStdString();
    // The search reads the other files on their own, so the database asked
    // about may be open already; opening it again would end its login.
    const bool open = loginFacade.readydb() != 0 && loginFacade.getinfopath().path == requested.path;
    const HeldFileWatch held(QStringLiteral("Opening the Database"));
    if (!open && createDatabaseFacade.getinfopath1(requested.path) == 0) {
        newCompanyFlag = 0;
        ReportDatabaseFailure(kUnopened, requested.name, held.Held() ? HeldFileMessage() : QString());
        return false;
    }
    const int family = frame.formTypeIndex == 0 ? kGeneralFamily : kAleFamily;
    const int key = AddFirstEmployer(family, name);
    if (key < 0) {
        // The catalogue keeps no name of an employer that was never stored.
        newCompanyFlag = 0;
        ReportDatabaseFailure(kEmployerUncreated, requested.name);
        return false;
    }
    if (testMark != 0) {
        newCompanyFlag = 0;
    }
    // The new employer is the one shown, in its own family.
    ChooseFamily(family);
    currentCompanyPK = key;
    DatabaseInfo catalogued = requested;
    catalogued.fedId.clear();
    catalogued.companyName = name;
    catalogued.testFile = testMark != 0 ? 1 : requested.testFile;
    createDatabaseFacade.UpdateDatabaseInfoFed(catalogued);
    RefreshMainWindow();
    return true;
}

bool CLarchwell1095Dlg::ReopenRecentDatabase()
{
    if (createDatabaseFacade.isready() == 0) {
        return false;
    }
    DatabaseInfo recent = createDatabaseFacade.getrecentdatabase();
    ReadTestFileMark();
    // An empty recent entry would make the open ask for a database in the
    // middle of a refresh.
    if (recent.IsNull()) {
        return false;
    }
    if (testFileDatabase == 0 && HasFirstEmployer()) {
        newCompanyFlag = 0;
    }
    return OpenCompanyDatabase(&recent);
}

namespace {

// What a close did when a read or write of its own gave up on a file
// another program holds: the connection closes all the same, but the
// file's in-use mark is left as it was.
QString ClosedWhileHeldText(bool backedUp, bool backupWanted)
{
    if (backedUp) {
        return QStringLiteral("The database was closed and its automatic backup was made; only the mark that "
                              "the database is no longer in use was not written to its file.");
    }
    if (backupWanted) {
        return QStringLiteral("The database was closed; its automatic backup was not made. 'Backup Database' "
                              "in the 'Tools' menu makes a copy by hand, into a folder you choose, once the "
                              "database is open again.");
    }
    return QStringLiteral(
        "The database was closed; only the mark that the database is no longer in use was not "
        "written to its file.");
}

} // namespace

bool CLarchwell1095Dlg::CloseDatabase(bool allowAutoBackup, bool makeAutoBackup, bool keepEarlierBackup)
{
    ClearMainWindow();
    // A close goes on when a read or a write of its own gives up on a file
    // another program holds: one box then says what was done. A command
    // that gave up before it closes says why itself.
    const bool gaveUpBefore = CommandGaveUpOnFile();
    const HeldFileWatch held;
    const bool wasOpen = loginFacade.readydb() != 0;
    const bool backupWanted = wasOpen && allowAutoBackup && makeAutoBackup;
    const bool backedUp = allowAutoBackup && AutoBackupOnClose(makeAutoBackup, keepEarlierBackup);
    createDatabaseFacade.dbclose();
    RefreshControlState(*this);
    ResetContent(kEmployeeList);
    employeeRowMap.clear();
    SetText(kEmployeeCount, EmployeeCountText(0, 0));
    if (wasOpen && held.Held() && !gaveUpBefore) {
        SayFileHeldAfterWork(QString::fromUtf8(kWindowCaption), ClosedWhileHeldText(backedUp, backupWanted));
    }
    return true;
}

namespace {

// Why the automatic backup was not made, in words the user can act on; the
// folder of the automatic backups is named where it is the cause.
QString AutoBackupFailureReason(bool noName, int error, const std::filesystem::path& folder)
{
    // The copy is made from the file's path, where nothing is left to copy.
    if (FateOfOpenFile() == OpenFileFate::Gone) {
        const QString gone = QStringLiteral(
            "Another program renamed, moved or removed the database's file after it was opened here: nothing "
            "is at its path any more to be copied. ");
        if (const DatabaseInfo listed = OpenFileListedAs(); !listed.path.empty()) {
            return gone + ListedAsText(listed) +
                   QStringLiteral("\n\n'Open Database' in the 'File' menu opens it under that name, and the "
                                  "backup is made when it is closed.");
        }
        return gone +
               QStringLiteral("The backup is made when the database is closed after it is opened again "
                              "under its new name or from its new folder.");
    }
    const QString folderLine = QStringLiteral("\n\n\t") + QString::fromStdString(folder.string());
    QString reason;
    if (noName) {
        reason = QStringLiteral("Every name for the day's automatic backup is taken in the folder of the "
                                "automatic backups, or the folder cannot be looked into:") +
                 folderLine;
    } else if (const QString system = QString::fromStdString(FileErrorText(error)); NoRoomLeft(error)) {
        reason = QStringLiteral("The disk has no room left for the backup (") + system + QStringLiteral(").");
    } else if (!system.isEmpty()) {
        reason = QStringLiteral("The folder of the automatic backups does not take the copy: ") + system +
                 QStringLiteral(".") + folderLine;
    } else {
        reason = QStringLiteral("The copy could not be made or marked as a backup.");
    }
    return reason + QStringLiteral("\n\n'Backup Database' in the 'Tools' menu makes a copy by hand, into a "
                                   "folder you choose, once the database is open again.");
}

} // namespace

bool CLarchwell1095Dlg::AutoBackupOnClose(bool makeAutoBackup, bool keepEarlierBackup)
{
    if (loginFacade.readydb() == 0 || !makeAutoBackup) {
        return false;
    }
    // A name or year that gave up on a file another program holds names no
    // backup; the close says so.
    const HeldFileWatch held;
    DatabaseInfo open;
    open.name = createDatabaseFacade.getname();
    open.path = createDatabaseFacade.getpathcom();
    open.year = createDatabaseFacade.getyear();
    if (held.Held()) {
        return false;
    }
    // The name is cleaned of path separators, so the copy stays in the folder.
    const std::string fileName = open.BackupName(true);
    larchwellDir folders(std::string(), startup::kTaxYear);
    const std::filesystem::path folder = folders.GetAutoBackupsDir();
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    // Each mark's commit waits for the disk, as the copy does: the wait
    // window covers the marks around the copy too (the copy's own is the
    // same window), from before the first, turning the event loop between
    // them.
    LongWork wait(QString::fromUtf8(kWindowCaption),
                  QStringLiteral("Copying the database to its automatic backup"), QString(), 0);
    wait.CannotStop();
    wait.Step(0);
    createDatabaseFacade.Setuse(0);
    wait.Step(0);
    createDatabaseFacade.setbackup(false);
    wait.Step(0);
    const std::filesystem::path target =
        AutomaticBackupPath(folder.string(), fileName, open.path, !keepEarlierBackup);
    // A copy cut short never takes the place of the day's earlier one.
    const bool copied = !target.empty() && CopyAsAutomaticBackup(open.path, target.string());
    const int failure = copied ? 0 : LastFileError();
    // A copy that failed for its own reason says so, also when a mark's
    // write after it gives up on a held file.
    const bool heldAtCopy = held.Held();
    wait.Step(0);
    createDatabaseFacade.setbackup(false);
    wait.Step(0);
    createDatabaseFacade.Setuse(1);
    wait.Hide();
    if (!copied && !heldAtCopy) {
        setMessage(
            nullptr, QString::fromUtf8(kWindowCaption),
            QStringLiteral("Unable to make the automatic backup of the company database:\n\n\t") +
                QString::fromStdString(target.empty() ? (folder / fileName).string() : target.string()) +
                QStringLiteral("\n\n") + AutoBackupFailureReason(target.empty(), failure, folder),
            0);
        errorDialog.DoModal();
    }
    return copied;
}

bool CLarchwell1095Dlg::ClearMainWindow()
{
    if (loginFacade.readydb() == 0) {
        return true;
    }
    ResetContent(kEmployeeList);
    ResetContent(kEmployerList);
    employeeRowMap.clear();
    employerRowMap.clear();
    employerFilterText.clear();
    employeeFilterText.clear();
    Enable(kEmployerFilter, false);
    SetText(kEmployeeFilter, QString());
    SetText(kDatabasePath, QStringLiteral(" "));
    SetText(kDatabaseName, QStringLiteral(" "));
    for (int id :
         {kNewEmployer, kUpdateEmployer, kDeleteEmployer, kDeleteEmployee, kUpdateEmployee, kNewEmployee}) {
        Enable(id, false);
    }
    SetText(kDatabaseButton, QStringLiteral("Open Database"));
    Enable(kDatabaseButton, true);
    SetFocus(kDatabaseButton);
    return true;
}

// --- commands ----------------------------------------------------------------------

namespace {

// Runs Create Database; after Cancel the window shows its state again and
// the command stops.
bool RunCreateDatabase(CLarchwell1095Dlg& window)
{
    CreateDatabase create;
    create.DoModal();
    if (create.resultCode != kCreateCancelled) {
        return true;
    }
    window.UpdateCloudBackupMenu();
    window.ShowDatabaseCaption();
    window.SetDefaultButton(kDatabaseButton);
    return false;
}

// The open chain of a new database comes back without showing it when its
// employer was not given (New Employer cancelled): the window shows the open
// database, whose New Employer button asks for the employer again.
void ShowNewDatabaseLeftOpen(CLarchwell1095Dlg& window)
{
    window.ShowDatabaseCaption();
    RefreshControlState(window);
    window.SetDefaultButton(kDatabaseButton);
}

// Runs Start New Year; the caption and enable states follow what it did,
// quietly when a new year was started.
void RunStartNewYear(CLarchwell1095Dlg& window)
{
    ImportPriorYear newYear;
    newYear.DoModal();
    window.formTypeChangeQuiet = newYear.newYearStarted;
    window.ShowDatabaseCaption();
    RefreshControlState(window);
    window.formTypeChangeQuiet = false;
    window.SetDefaultButton(kDatabaseButton);
}

} // namespace

void CLarchwell1095Dlg::OnMenuNewEmployer()
{
    if (!RunCreateDatabase(*this)) {
        return;
    }
    SetCurSel(kStatus, 0);
    statusFilter = 0;
    DatabaseInfo created = newDatabaseInfo;
    newCompanyFlag = 1;
    if (created.IsNull() || !OpenCompanyDatabase(&created)) {
        RefreshMainWindow();
        RefreshControlState(*this);
        SetDefaultButton(kDatabaseButton);
        return;
    }
    ShowNewDatabaseLeftOpen(*this);
}

void CLarchwell1095Dlg::OnDatabaseButton()
{
    const QString caption = GetText(kDatabaseButton);
    if (caption == QStringLiteral("New Employer")) {
        // Cancel stops here, as it does for the menu command.
        if (!RunCreateDatabase(*this)) {
            return;
        }
        SetText(kDatabaseButton, QStringLiteral("OpenDatabase"));
        newCompanyFlag = 1;
        DatabaseInfo created = newDatabaseInfo;
        if (!created.IsNull() && OpenCompanyDatabase(&created)) {
            ShowNewDatabaseLeftOpen(*this);
            return;
        }
        ShowDatabaseCaption();
        RefreshControlState(*this);
        SetDefaultButton(kDatabaseButton);
        return;
    }
    if (caption == QString::fromUtf8(kNewYearCaption)) {
        RunStartNewYear(*this);
        return;
    }
    OnOpenDatabase();
    RefreshControlState(*this);
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::OnOpenDatabase()
{
    DatabaseSelectionDialog selection;
    // Cancel leaves things as they were; the Database Manager has its own command.
    const bool chosen = selection.DoModal() == lw::ui::IDOK && !selection.selectedDatabase.IsNull();
    const DatabaseInfo entry = selection.selectedDatabase;
    if (chosen && OpenCompanyDatabase(&entry)) {
        FillEmployerList();
        UpdateEmployerButtons(0);
        FillEmployeeList();
        Enable(kDeleteEmployee, false);
        Enable(kUpdateEmployee, false);
        EnableMenuItem(command::kPrintEmployeeForms, false);
        SetFocus(kDatabaseButton);
    } else {
        RefreshControlState(*this);
    }
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::OnDatabaseManager()
{
    OpenCompanyDatabase();
    RefreshControlState(*this);
    SetDefaultButton(kDatabaseButton);
}

void CLarchwell1095Dlg::OnImportPriorYear()
{
    // The open database is closed, with its automatic backup, before the
    // dialog shows, also when the dialog is then cancelled.
    CloseDatabase(true, true);
    SetCurSel(kStatus, 0);
    statusFilter = 0;
    RunStartNewYear(*this);
}

void CLarchwell1095Dlg::OnCloseDatabase()
{
    CloseDatabase(true, true);
    SetDefaultButton(kDatabaseButton);
    SetCurSel(kStatus, 0);
    statusFilter = 0;
}

} // namespace lw

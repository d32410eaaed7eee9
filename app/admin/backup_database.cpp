#include "app/admin/backup_database.h"

#include "app/admin/cloud_backup.h"
#include "app/admin/command_wait.h"
#include "app/admin/database_files.h"
#include "app/common/message_box.h"
#include "app/common/open_page.h"
#include "app/common/program_icons.h"
#include "app/common/validators.h"
#include "app/common/work_files.h"
#include "app/state/held_file_wait.h"
#include "app/state/protected_files.h"
#include "app/state/write_lock_wait.h"
#include "library/interface/catalogue_facades.h"
#include "library/interface/company_file_check.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/larchwell_dir.h"
#include "library/interface/login_facades.h"
#include "platform/ui/file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kBackupTemplate = {
    kBackupDialog,
    kCloudBackupCaption,
    250,
    160,
    {
        {lw::ui::kNoId, ControlKind::Icon, "271", 10, 10, 20, 20},
        {lw::ui::kNoId, ControlKind::GroupBox, "Cloud Backup Details", 10, 38, 230, 80},
        {kCloudBackupCheck, ControlKind::CheckBox, "Cloud Backup", 20, 52, 90, 10},
        {kCloudEmailLabel, ControlKind::Static, "Email Address", 20, 71, 62, 9},
        {kCloudEmail, ControlKind::Edit, "", 84, 69, 148, 13, style::kBorder},
        {kCloudCustomerLabel, ControlKind::Static, "Customer Number", 20, 90, 62, 9},
        {kCloudCustomer, ControlKind::Edit, "", 84, 88, 148, 13, style::kBorder},
        {lw::ui::IDOK, ControlKind::PushButton, "Continue", 130, 126, 50, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 186, 126, 50, 14},
        // Beside the buttons, when there is no service to offer.
        {kCloudServiceNote, ControlKind::Static, "", 10, 122, 114, 34},
    },
};

enum class Buttons { Ok, OkCancel };
// A line the detail has besides its own text: the cloud-backup information
// line after it, or the held-file line before it.
enum class Line { None, Information, HeldFile };

struct MessageRow {
    BackupMessage id;
    const char* caption;
    int kind;
    Buttons buttons;
    int wide;
    Line line;
    const char* heading;
    const char* detail;
};

const MessageRow kMessages[] = {
    {BackupMessage::C1, kCloudBackupCaption, kMessageError, Buttons::Ok, 0, Line::Information,
     "Information Required.",
     "You must enter the Email Address and Customer Number on file with Larchwell to enable Cloud Backup "
     "Services."},
    {BackupMessage::C2, kCloudBackupCaption, kMessageError, Buttons::Ok, 0, Line::Information,
     "Invalid Email Address.",
     // Only the address's form is checked here; no records are asked.
     "The Email Address you entered is not in a form Larchwell 1095 accepts: one @ with a name before it, "
     "and after it a domain ending in a known ending such as .com or .org. Please enter the Email Address on "
     "file with Larchwell."},
    {BackupMessage::C3, kCloudBackupCaption, kMessageError, Buttons::Ok, 0, Line::Information,
     "Invalid Customer Number.",
     "The Customer Number you entered is not in the form of a Customer Number: 5 to 20 digits, with no "
     "blanks or other characters. Please enter the Customer Number on file with Larchwell."},
    {BackupMessage::C4, kCloudBackupCaption, kMessageInformation, Buttons::Ok, 1, Line::None,
     "Your Cloud Backup details have been saved.",
     // Nothing is created or sent here: the portal sees the details when the browser opens it.
     "Your Email Address and Customer Number are saved on this computer. Nothing has been sent yet: the "
     "Cloud Backup Portal checks them when you upload a file there.\r\nWhat happens next:\r\n1. Choose "
     "where the backup of your current data is saved.\r\n2. The software will open the Cloud Backup Portal "
     "in your default web browser.\r\n3. Locate the backed up data file there and click on 'Upload'."},
    {BackupMessage::C5, kCloudBackupCaption, kMessageInformation, Buttons::Ok, 0, Line::Information,
     "Exciting News.",
     "Larchwell has recently introduced Cloud Backup Service for all of our Software. Now you can backup "
     "your "
     "important data securely to the cloud.\r\n"},
    {BackupMessage::B1, kBackupCaption, kMessageError, Buttons::OkCancel, 0, Line::None,
     "Unable to create backup.",
     "Creating the backup would overwrite an important Larchwell 1095 file. Please click 'OK', then choose a "
     "different name or location for the backup."},
    {BackupMessage::B2, kBackupCaption, kMessageInformation, Buttons::Ok, 0, Line::None,
     "Successfully created backup.",
     "Successfully created a backup of all the employers in the currently open database. Keep in mind that "
     "restoring from this backup will revert all of the employers in the database to their state at the time "
     "this backup was created."},
    {BackupMessage::B3, kBackupCaption, kMessageError, Buttons::Ok, 0, Line::None, "Unable to create backup.",
     "Unable to copy the database to the selected backup location.\r\n\r\nTo resolve this issue, please try "
     "again, or have a system administrator provide you with Read & Write access for the following "
     "files:\r\n\r\n\t"},
    {BackupMessage::B4, kBackupCaption, kMessageInformation, Buttons::Ok, 0, Line::None,
     "Backup saved in the below path.",
     "The Cloud Backup Portal opens in your web browser next: upload this file there.\r\n\r\n\t"},
    {BackupMessage::B5, kBackupCaption, kMessageInformation, Buttons::Ok, 0, Line::None,
     "No free backup name.",
     "Every name for this day's backup is taken in the folder below, or the folder cannot be looked into. "
     "Please choose a name or a folder for the backup.\r\n\r\n\t"},
    {BackupMessage::B6, kBackupCaption, kMessageError, Buttons::Ok, 0, Line::None, "Unable to create backup.",
     "Unable to copy the database to the selected backup location: the disk has no room left for the "
     "backup.\r\n\r\nTo resolve this issue, please free some space on the disk or choose another "
     "location, then try again. The files:\r\n\r\n\t"},
    {BackupMessage::B7, kBackupCaption, kMessageInformation, Buttons::Ok, 0, Line::None,
     "No backup was made.",
     "The backup was cancelled before it was finished. No backup file was made, and a file that was "
     "already at the chosen location is as it was:\r\n\r\n\t"},
    {BackupMessage::B8, kBackupCaption, kMessageError, Buttons::Ok, 0, Line::HeldFile, "No backup was made.",
     " The backup stopped while it waited for that program to finish: no backup file was made, and the "
     "database is open as it was. Please try again once the other program is done."},
};

const MessageRow& Row(BackupMessage message)
{
    return kMessages[static_cast<int>(message)];
}

int ShowBackupMessage(BackupMessage message, const QString& detailTail = {})
{
    const BackupMessageText text = BackupMessageTexts(message);
    const MessageRow& row = Row(message);
    if (row.line == Line::HeldFile) {
        // This box names the cause: the command ends with it and no other.
        FileHeldSaid();
    }
    SetMessageBoxText(text.caption, text.heading, text.detail + detailTail, row.kind, row.wide);
    if (row.buttons == Buttons::OkCancel) {
        messageErrorPrompt = true;
        messageAltButtons = true;
    }
    return messageBox.DoModal();
}

void StoreAccount(const std::string& customer, const std::string& email, int cloudCheck)
{
    DatabaseInfo account;
    account.customerId = customer;
    account.emailId = email;
    account.cloudCheck = cloudCheck;
    CloudBackupFrameClass().InsertCloudBackupInfo(account);
}

bool CompanyDatabaseOpen()
{
    return LarchwellLoginDialogClass().readydb() == 1;
}

// Copies the open database to the chosen path, the copy marked as a backup
// before it takes its name there. The copy is made while no program can
// write the file, so that it holds one saved state; the database stays open.
// Until the copy takes its name a Cancel in the wait window drops it whole
// (`cancelled`); from there on the backup cannot stop. False, and `held`
// set, when another program kept the file from being read until the wait
// for it gave up.
bool CopyAsBackup(const std::string& databasePath, const std::string& chosen, CommandWait& wait,
                  bool& cancelled, bool& held)
{
    const HeldFileWatch watch;
    // The copy goes through the open database's connection, whose lock
    // spans the copy, its mark and its rename; a Cancel while it is made
    // stops it between its steps.
    const int copied = CreateDatabaseClass().WhileCompanyFileSteady([&] {
        return FileExists(databasePath) &&
               CopyFileIntoPlace(
                   databasePath, chosen,
                   [&](const std::string& part) {
                       int markError = 0;
                       if (!wait.Cancelled() && CreateDatabaseClass().MarkAsBackup(part, &markError) != 1) {
                           KeepFileError(markError);
                           return false;
                       }
                       // A Cancel pressed before the mark or while it was stored drops the copy.
                       cancelled = wait.Cancelled();
                       if (!cancelled) {
                           wait.CannotStop();
                       }
                       return !cancelled;
                   },
                   [&] { return !wait.Cancelled(); });
    });
    held = copied < 0 && watch.Held();
    cancelled = cancelled || (copied != 1 && !held && wait.Cancelled());
    return copied == 1;
}

// The name the save dialog proposes: the day's manual backup name, free in
// the folder, so that a second backup of the day does not offer the first
// one's file. When no copy number is free, that is said, naming the folder,
// and the day's name is proposed: the save dialog asks before it replaces.
std::string ProposedBackupName(DatabaseInfo& open, const std::string& folder)
{
    const std::string name = open.BackupName(false);
    if (folder.empty()) {
        return name;
    }
    const std::string free = FreeFilePath(folder, name);
    if (free.empty()) {
        ShowBackupMessage(BackupMessage::B5, QString::fromStdString(folder));
        return name;
    }
    return std::filesystem::path(free).filename().string();
}

void UploadCloudBackup(const std::string& chosenPath, const std::string& backupName)
{
    const DatabaseInfo account = CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo());
    if (account.cloudCheck != 1 || !CloudPortal().Usable()) {
        return;
    }
    ShowBackupMessage(BackupMessage::B4, QString::fromStdString(chosenPath));
    CheckInternetConnection(); // the portal opens whatever the answer
    OpenPageOrSay(QString::fromStdString(BackupPortalAddress(
        DescrambleText(account.emailId), DescrambleText(account.customerId), backupName)));
}

// The folder the save dialog proposes: the user's backups folder when the
// user's tree is there, else the backups folder of the tree the database
// lies in.
std::string ProposedBackupFolder(const std::string& databasePath)
{
    larchwellDir user(std::string(), kTaxYear);
    if (FileExists(user.GetAutoBackupsDir())) {
        return user.GetBackupsDir();
    }
    return larchwellDir(databasePath, kTaxYear).GetBackupsDir();
}

} // namespace

std::string AutomaticBackupPath(const std::string& folder, const std::string& fileName,
                                const std::string& origin, bool replacing)
{
    // A copy the user catalogued (added to the list and worked in) is a
    // database of its own now, whatever origin it records.
    return FreeFilePath(folder, fileName, [&](const std::string& candidate) {
        return replacing && !origin.empty() && ReadBackupOrigin(candidate) == origin &&
               !IsProtectedFile(candidate, origin);
    });
}

bool CopyAsAutomaticBackup(const std::string& databasePath, const std::string& target)
{
    // The close waits for its backup in sight, the window painted between
    // the copy's chunks. The backup is made whole: the window offers no
    // Cancel, for the day's backup is not to be lost to a stray click.
    const QString copying = QStringLiteral("Copying the database to its automatic backup");
    CommandWait wait(QString::fromUtf8(kBackupCaption), copying);
    wait.CannotStop();
    wait.Step(copying);
    return CopyFileIntoPlace(databasePath, target, [&](const std::string& part) {
        int markError = 0;
        if (CreateDatabaseClass().MarkBackupOrigin(part, databasePath, &markError) != 1) {
            KeepFileError(markError);
            return false;
        }
        return true;
    });
}

BackupMessageText BackupMessageTexts(BackupMessage message)
{
    const MessageRow& row = Row(message);
    QString detail = QString::fromUtf8(row.detail);
    if (row.line == Line::Information) {
        detail += CloudInformationLine();
    } else if (row.line == Line::HeldFile) {
        detail.prepend(QString::fromUtf8(kFileHeldText));
    }
    return {QString::fromUtf8(row.caption), QString::fromUtf8(row.heading), detail};
}

BackupDatabase::BackupDatabase() : Dialog(kBackupTemplate)
{
    InstallProgramIcons();
    OnCommand(kCloudBackupCheck, [this] { CloudBackupToggled(); });
}

bool BackupDatabase::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    LimitText(kCloudEmail, kCloudEmailLimit);
    LimitText(kCloudCustomer, kCloudCustomerLimit);
    const DatabaseInfo account = CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo());
    storedCloudCheck_ = account.cloudCheck;
    const QString unavailable = CloudServiceLine();
    cloudOffered_ = unavailable.isEmpty();
    SetText(kCloudServiceNote, unavailable);
    Show(kCloudServiceNote, !cloudOffered_);
    Enable(kCloudBackupCheck, cloudOffered_);
    const bool on = cloudOffered_ && account.cloudCheck == 1;
    if (on) {
        SetCheck(kCloudBackupCheck, 1);
        SetText(kCloudCustomer, QString::fromStdString(DescrambleText(account.customerId)));
        SetText(kCloudEmail, QString::fromStdString(DescrambleText(account.emailId)));
    }
    for (const int id : {kCloudEmail, kCloudCustomer, kCloudEmailLabel, kCloudCustomerLabel}) {
        Enable(id, on);
    }
    return true;
}

void BackupDatabase::CloudBackupToggled()
{
    SetText(kCloudEmail, QString());
    SetText(kCloudCustomer, QString());
    const bool on = GetCheck(kCloudBackupCheck) == 1;
    for (const int id : {kCloudEmail, kCloudCustomer, kCloudEmailLabel, kCloudCustomerLabel}) {
        Enable(id, on);
    }
    if (storedCloudCheck_ == 1 && !on) {
        // The details go at once, whatever the dialog ends with.
        DatabaseInfo account;
        account.cloudCheck = 1;
        CloudBackupFrameClass().DeleteCloudBackupInfo(account);
        storedCloudCheck_ = 0;
    }
}

void BackupDatabase::OnOK()
{
    if (!cloudOffered_) {
        // No service to advertise or to sign up for: a backup on this computer.
        skipBackup = 0;
        EndDialog(lw::ui::IDOK);
        return;
    }
    if (GetCheck(kCloudBackupCheck) != 1) {
        ShowBackupMessage(BackupMessage::C5);
        skipBackup = 0;
        EndDialog(lw::ui::IDOK);
        return;
    }
    const QString email = GetText(kCloudEmail);
    const QString customer = GetText(kCloudCustomer);
    if (email.isEmpty()) {
        ShowBackupMessage(BackupMessage::C1);
        return;
    }
    if (!IsValidEmail(email)) {
        ShowBackupMessage(BackupMessage::C2);
        return;
    }
    if (customer.isEmpty()) {
        ShowBackupMessage(BackupMessage::C1);
        return;
    }
    if (!IsAllDigits(customer) || customer.size() < 5) {
        ShowBackupMessage(BackupMessage::C3);
        return;
    }
    const DatabaseInfo stored = CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo());
    const bool first = stored.customerId.empty() && stored.emailId.empty();
    StoreAccount(customer.toStdString(), email.toStdString(), 1);
    if (!first || ShowBackupMessage(BackupMessage::C4) == kAnswerButton1) {
        EndDialog(kBackupDialog);
    }
}

void BackupDatabase::OnCancel()
{
    skipBackup = 1;
    EndDialog(lw::ui::IDOK);
}

BackupOutcome BackupDatabaseCommand(DatabaseWindow& window)
{
    BackupDatabase details;
    details.DoModal();
    window.UpdateCloudBackupMenu();
    if (details.skipBackup != 0) {
        window.ShowDatabaseState();
        return BackupOutcome::Declined;
    }
    if (!CompanyDatabaseOpen()) {
        return BackupOutcome::Declined;
    }
    // One watch over the command: once a read of the company's file gave up
    // on another program (Cancel, or the wait ran out), the command says so
    // in one box, and what it reads after that gives up without a window.
    // The database is never closed, so it stays open as the clerk had it.
    const HeldFileWatch held(QString::fromUtf8(kBackupCaption));
    CreateDatabaseClass files;
    const std::string databasePath = files.getpathcom();
    DatabaseInfo open(files.getname(), databasePath, files.getyear(), false, std::string(), std::string(), 0);
    if (held.Held()) {
        ShowBackupMessage(BackupMessage::B8);
        return BackupOutcome::NotMade;
    }
    // The portal is sent the digest of the automatic name, whatever the file is called.
    const std::string backupName = open.BackupName(true);
    const std::string folder = files.LoadFolderPath(1, ProposedBackupFolder(databasePath));
    const std::string proposed = ProposedBackupName(open, folder);
    QString startFolder = QString::fromStdString(folder);
    std::string chosen;
    while (true) {
        lw::ui::FileDialog save(false, QStringLiteral("db"), QString::fromStdString(proposed),
                                lw::ui::FileDialog::kOverwritePrompt,
                                QStringLiteral("1095 Database Backup (*.db)|*.db||"));
        save.SetTitle(QString::fromUtf8(kBackupSaveTitle));
        save.SetInitialFolder(startFolder);
        if (save.DoModal() != lw::ui::IDOK) {
            return BackupOutcome::Declined;
        }
        chosen = save.GetPathName().toStdString();
        if (chosen.empty()) {
            return BackupOutcome::Declined;
        }
        // Identity, not text: a link or "./" must not lead the copy onto the file itself.
        if (!IsProtectedFile(chosen, databasePath)) {
            break;
        }
        if (ShowBackupMessage(BackupMessage::B1, QStringLiteral("\r\n\r\n\t") +
                                                     QString::fromStdString(chosen)) != kAnswerButton1) {
            return BackupOutcome::Declined;
        }
        startFolder.clear();
    }
    files.SaveFolderPath(1, FolderOfPath(chosen));
    bool copied = false;
    bool cancelled = false;
    bool fileHeld = false;
    int failure = 0;
    {
        const QString copying = QStringLiteral("Copying the database to the backup");
        CommandWait wait(QString::fromUtf8(kBackupCaption), copying);
        cancelled = !wait.Step(copying);
        if (!cancelled) {
            copied = CopyAsBackup(databasePath, chosen, wait, cancelled, fileHeld);
            failure = copied ? 0 : LastFileError();
        }
    }
    if (fileHeld) {
        // Nothing of the main window changed, and it is not read again while
        // the other program may still hold the file.
        ShowBackupMessage(BackupMessage::B8,
                          QStringLiteral("\r\n\r\nNothing was written at the chosen location:\r\n\r\n\t") +
                              QString::fromStdString(chosen));
        return BackupOutcome::NotMade;
    }
    if (cancelled) {
        ShowBackupMessage(BackupMessage::B7, QString::fromStdString(chosen));
    } else if (!copied) {
        // A full disk is no matter of access rights: it is said as what it is.
        const bool full = NoRoomLeft(failure);
        ShowBackupMessage(
            full ? BackupMessage::B6 : BackupMessage::B3,
            QString::fromStdString(databasePath) + QStringLiteral("\n\t") + QString::fromStdString(chosen) +
                (full ? QStringLiteral("\r\n\r\n") + QString::fromStdString(FileErrorText(failure))
                      : QString()));
    } else if (ShowBackupMessage(BackupMessage::B2) == kAnswerButton1) {
        UploadCloudBackup(chosen, backupName);
    }
    window.UpdateCloudBackupMenu();
    window.ShowDatabaseState();
    return copied ? BackupOutcome::Made : BackupOutcome::NotMade;
}

} // namespace lw

#include "app/state/application.h"

#include "app/admin/configuration_login.h"
#include "app/common/error_dialog.h"
#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/common/welcome_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/exit_guard.h"
#include "platform/system/settings.h"

#include <QApplication>
#include <QGuiApplication>

namespace lw {

namespace {

using namespace startup;

ShiftHeldProbe& ShiftProbe()
{
    static ShiftHeldProbe probe;
    return probe;
}

bool ShiftHeld()
{
    if (ShiftProbe()) {
        return ShiftProbe()();
    }
    return (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0;
}

// The data folders are where every database goes: a folder that cannot be
// made is said at once, with the reason, rather than failing later on.
void ReportFolderFailure(const larchwellDir& folders)
{
    setMessage(nullptr, QString::fromUtf8(main_window::kWindowCaption),
               QStringLiteral("Unable to create the following folder:\n\n\t") +
                   QString::fromStdString(folders.failedFolder) + QStringLiteral("\n\n") +
                   QString::fromStdString(folders.failureReason) + QStringLiteral("."),
               0);
    errorDialog.DoModal();
}

// Without its catalogue the program knows no database: a window would open
// empty and say nothing. The file is named and left as it is, so that what
// it holds can still be recovered.
void ReportCatalogueFailure(const std::string& path)
{
    setMessage(
        nullptr, QString::fromUtf8(main_window::kWindowCaption),
        QStringLiteral("Unable to open the list of databases:\n\n\t") + QString::fromStdString(path) +
            QStringLiteral("\n\nThe file cannot be opened, or it is not a list of databases. Larchwell "
                           "1095 will close. Check that you can read and write the file and its "
                           "folder. If another file took its place, put back a copy of the list, or "
                           "move the file elsewhere so that an empty list is made at the next start: "
                           "the company databases stay in their folders and can be added to the "
                           "list again."),
        0);
    errorDialog.DoModal();
}

// Says why this copy does not start. Bringing the running window forward
// would need a channel between the two processes; a message is enough to
// send the user to the window that is there.
void ReportNotStarted(bool runningAlready)
{
    if (runningAlready) {
        SetMessageBoxText(QString::fromUtf8(main_window::kWindowCaption),
                          QString::fromUtf8(kAlreadyRunningHeading), QString::fromUtf8(kAlreadyRunningDetail),
                          kMessageInformation, 0);
    } else {
        SetMessageBoxText(
            QString::fromUtf8(main_window::kWindowCaption), QString::fromUtf8(kNoLockFileHeading),
            QString::fromUtf8(kNoLockFileDetail)
                .arg(QString::fromStdString(lw::system::InstanceLock::LockFilePath(kInstanceGuardName))),
            kMessageError, 0);
    }
    messageBox.DoModal();
}

void WriteSettingsValues()
{
    lw::settings::SetValue(kSettingsKey, kConfigDirectoryName,
                           larchwellDir(std::string(), kTaxYear).GetDir());
    lw::settings::SetValue(kSettingsKey, kVersionName, kVersionText);
}

} // namespace

bool CLarchwell1095App::InitInstance()
{
    // A second copy stops before it touches any folder, database or setting,
    // and says so: a start that ends without a word looks like a failure.
    if (!singleInstanceLock.Acquire(kInstanceGuardName)) {
        ReportNotStarted(singleInstanceLock.HeldElsewhere());
        return false;
    }
    bool made = dataFolders.Init();
    if (made && dataFolders.firstRun) {
        WelcomeDialog welcome;
        welcome.showImportantInformation = false;
        welcome.DoModal();
        made = dataFolders.Init1();
    }
    if (!made) {
        ReportFolderFailure(dataFolders);
    }
    // A copy or a staging that an earlier run was stopped in the middle of
    // is no file to keep, and its journal would be played into the next.
    ClearInterruptedCopies(dataFolders);
    if (!OpenAppDatabase()) {
        ReportCatalogueFailure(appDatabasePath);
        return false;
    }
    WriteSettingsValues();

    CLarchwell1095Dlg window;
    if (ShiftHeld()) {
        ConfigurationLogin login;
        login.DoModal();
    }
    // The session's end with only the main window up closes it as its close
    // box does, with the automatic backup.
    SetCloseWhenIdle([&window] {
        if (window.Window() == nullptr || QApplication::activeModalWidget() != window.Window()) {
            return false;
        }
        window.Window()->close();
        return true;
    });
    mainDialogResult = window.DoModal();
    SetCloseWhenIdle({});
    return false;
}

void SetShiftHeldProbe(ShiftHeldProbe probe)
{
    ShiftProbe() = std::move(probe);
}

} // namespace lw

// The administration commands of the main window's Tools and Help menus:
// backup, restore, cloud download and the update check on request.
#include "app/admin/backup_database.h"
#include "app/admin/cloud_backup.h"
#include "app/admin/database_files.h"
#include "app/admin/restore_database.h"
#include "app/admin/update_prompts.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"

namespace lw {

namespace {

// The main window as the backup and restore commands use it.
class MainWindowDatabase : public DatabaseWindow {
public:
    explicit MainWindowDatabase(CLarchwell1095Dlg& window) : window_(window) {}

    bool CloseDatabase(AutoBackup backup) override
    {
        const bool make = backup != AutoBackup::None;
        return window_.CloseDatabase(make, make, backup == AutoBackup::BesideEarlier);
    }
    bool ReopenRecentDatabase(const UserInfo& given) override
    {
        window_.givenLogin = given;
        const bool opened = window_.ReopenRecentDatabase();
        window_.givenLogin.reset();
        return opened;
    }
    // The window's own open, with its login and its error messages; its
    // answer tells how the open ended, so the entry's state is read after it.
    bool OpenDatabase(const DatabaseInfo& entry) override
    {
        window_.OpenCompanyDatabase(&entry);
        return loginFacade.readydb() != 0 && SameFile(createDatabaseFacade.getpathcom(), entry.path);
    }
    void UpdateCloudBackupMenu() override { window_.UpdateCloudBackupMenu(); }
    void RefreshMainWindow() override { window_.RefreshMainWindow(); }
    void ShowDatabaseState() override
    {
        window_.ShowDatabaseCaption();
        RefreshControlState(window_);
    }

private:
    CLarchwell1095Dlg& window_;
};

} // namespace

void CLarchwell1095Dlg::OnBackupDatabase()
{
    MainWindowDatabase window(*this);
    BackupDatabaseCommand(window);
}

void CLarchwell1095Dlg::OnRestoreDatabase()
{
    MainWindowDatabase window(*this);
    RestoreDatabaseCommand(window);
}

void CLarchwell1095Dlg::OnDownloadCloudBackup()
{
    DownloadCloudBackupCommand();
}

void CLarchwell1095Dlg::OnCheckForUpdates()
{
    CheckForUpdatesCommand();
}

} // namespace lw

// The administration commands of the main window's Tools and Help menus:
// backup, restore, cloud download and the update check on request. They do
// nothing until the administration windows exist.
#include "app/shell/main_window.h"

namespace lw {

void CLarchwell1095Dlg::OnBackupDatabase() {}
void CLarchwell1095Dlg::OnRestoreDatabase() {}
void CLarchwell1095Dlg::OnDownloadCloudBackup() {}
void CLarchwell1095Dlg::OnCheckForUpdates() {}

} // namespace lw

// Opening and closing company databases from the main window. Until the
// database commands are built, the window closes the open database without
// a backup and reopens nothing.
#include "app/shell/app_globals.h"
#include "app/shell/main_window.h"

namespace lw {

bool CLarchwell1095Dlg::CloseDatabase(bool /*allowAutoBackup*/, bool /*makeAutoBackup*/)
{
    createDatabaseFacade.dbclose();
    return true;
}

bool CLarchwell1095Dlg::ReopenRecentDatabase()
{
    return false;
}

void CLarchwell1095Dlg::OnDatabaseButton() {}
void CLarchwell1095Dlg::OnMenuNewEmployer() {}
void CLarchwell1095Dlg::OnCloseDatabase() {}

} // namespace lw

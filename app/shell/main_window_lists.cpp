// The main window's lists and what their selection enables. The lists are
// filled by the routines below; until they are, the window runs with its
// lists empty.
#include "app/shell/app_globals.h"
#include "app/shell/main_window.h"
#include "app/shell/menus.h"

namespace lw {

using namespace main_window;
namespace cmd = command;

void CLarchwell1095Dlg::RefreshMainWindow()
{
    UpdateCloudBackupMenu();
    ShowDatabaseCaption();
    ReopenRecentDatabase();
    UpdateEmployerButtons(GetCurSel(kEmployerList));
}

void CLarchwell1095Dlg::UpdateCloudBackupMenu()
{
    if (createDatabaseFacade.isready() == 0) {
        EnableMenuItem(cmd::kDownloadCloudBackup, false);
        return;
    }
    const DatabaseInfo account = cloudBackupFacade.GetCloudBackupInfo(DatabaseInfo());
    EnableMenuItem(cmd::kDownloadCloudBackup, account.cloudCheck == 1);
    DatabaseInfo entry;
    std::string name = createDatabaseFacade.getname();
    createDatabaseFacade.SelectdatabaseList_testfile_enb(entry, name);
    testFileDatabase = entry.testFile == 1 ? 1 : 0;
}

void CLarchwell1095Dlg::ShowDatabaseCaption() {}

void CLarchwell1095Dlg::UpdateEmployerButtons(int row)
{
    const bool chosen = row != -1;
    Enable(kNewEmployer, false);
    Enable(kUpdateEmployer, chosen);
    Enable(kDeleteEmployer, false);
    Enable(kNewEmployee, chosen);
    if (!chosen) {
        Enable(kUpdateEmployee, false);
        Enable(kDeleteEmployee, false);
    } else {
        EnableMenuItem(cmd::kImportEmployer, true);
    }
    for (int id : {cmd::kImportEmployee, cmd::kEFile, cmd::kConvertGeneralToAle, cmd::kConvertAleToGeneral,
                   cmd::kPrintEmployerForms}) {
        EnableMenuItem(id, chosen);
    }
    if (chosen && testFileDatabase != 0) {
        EnableMenuItem(cmd::kPrintEmployerForms, false);
    }
}

void CLarchwell1095Dlg::UpdateEmployeeButtons(int selectedCount)
{
    if (selectedCount > 0) {
        Enable(kDeleteEmployee, true);
        Enable(kUpdateEmployee, true);
        Enable(kNewEmployee, true);
        EnableMenuItem(cmd::kPrintEmployeeForms, testFileDatabase == 0);
    } else if (selectedCount == 0) {
        Enable(kDeleteEmployee, false);
        Enable(kUpdateEmployee, false);
        EnableMenuItem(cmd::kPrintEmployeeForms, false);
    }
    SetFocus(kDatabaseButton);
}

void CLarchwell1095Dlg::FillEmployerList() {}
void CLarchwell1095Dlg::ReselectEmployer() {}
void CLarchwell1095Dlg::FillEmployeeList() {}
void CLarchwell1095Dlg::ReselectEmployees() {}

void CLarchwell1095Dlg::OnSelchangeEmployerList() {}
void CLarchwell1095Dlg::OnSelchangeEmployeeList() {}
void CLarchwell1095Dlg::OnSelchangeFormType() {}
void CLarchwell1095Dlg::OnSelchangeStatus() {}
void CLarchwell1095Dlg::OnFilterEmployees() {}
void CLarchwell1095Dlg::OnChangeEmployerFilter() {}
void CLarchwell1095Dlg::OnChangeEmployeeFilter() {}
void CLarchwell1095Dlg::OnSortEmployerAscending() {}
void CLarchwell1095Dlg::OnSortEmployerDescending() {}
void CLarchwell1095Dlg::OnSortEmployeesAscending() {}
void CLarchwell1095Dlg::OnSortEmployeesDescending() {}

} // namespace lw

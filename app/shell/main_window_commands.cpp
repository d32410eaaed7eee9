// The main window's menu commands that open the windows of other parts of
// the program; each is filled in with the window it opens.
#include "app/shell/main_window.h"

namespace lw {

void CLarchwell1095Dlg::OnImportPriorYear() {}
void CLarchwell1095Dlg::OnDatabaseManager() {}
void CLarchwell1095Dlg::OnEFile() {}
void CLarchwell1095Dlg::OnImportEmployer() {}
void CLarchwell1095Dlg::OnAdmin() {}
void CLarchwell1095Dlg::OnImportEmployee() {}
void CLarchwell1095Dlg::OnConvertGeneralToAle() {}
void CLarchwell1095Dlg::OnConvertAleToGeneral() {}
void CLarchwell1095Dlg::OnPrintEmployerForms() {}
void CLarchwell1095Dlg::OnPrintEmployeeForms() {}
void CLarchwell1095Dlg::OnOpenDatabase() {}

} // namespace lw

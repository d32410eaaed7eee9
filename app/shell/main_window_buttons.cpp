// The buttons under the main window's lists, which open the employer and
// employee editors; each is filled in with the editor it opens.
#include "app/shell/main_window.h"

namespace lw {

void CLarchwell1095Dlg::OnUpdateEmployer() {}
void CLarchwell1095Dlg::OnNewEmployee() {}
void CLarchwell1095Dlg::OnUpdateEmployee() {}
void CLarchwell1095Dlg::OnDeleteEmployee() {}

} // namespace lw

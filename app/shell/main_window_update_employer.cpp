// The Update Employer button: the employer editor of the family chosen in the
// form-type box opens the selected employer; the lists are refilled after it.
#include "app/employers/company_ale_frame.h"
#include "app/employers/company_gen_frame.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"

namespace lw {

using namespace main_window;

void CLarchwell1095Dlg::OnUpdateEmployer()
{
    const int row = GetCurSel(kEmployerList);
    if (row >= 0 && row < static_cast<int>(employerRowMap.size())) {
        currentCompanyPK = employerRowMap[row].key;
    }
    if (GetCurSel(kFormType) == 0) {
        CompanyGENFrame editor(this);
        editor.DoModal();
    } else {
        CompanyALEFrame editor(this);
        editor.DoModal();
    }
    // The list is filled anew by the read, and keeps its rows when the read
    // gave up on a file another program held.
    FillEmployerList();
    UpdateEmployerButtons(0);
    ReselectEmployer();
    FillEmployeeList();
    ReselectEmployees();
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    SetFocus(kEmployerList);
    EndButtonCommand(*this, kUpdateEmployer);
}

} // namespace lw

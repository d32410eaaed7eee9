// The buttons under the main window's employee list: New, Update and Delete
// Employee (Update Employer is in main_window_update_employer.cpp). Each sets
// the globals the editor reads, runs the editor or the delete confirmation,
// refills the lists and brings the selection back. An editor closed without
// a change leaves the rows as they were.
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/shell/delete_recipient_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"

namespace lw {

using namespace main_window;

namespace {

constexpr int kGeneral = 0;

// Selects the listed rows of the employee with that key.
void SelectEmployeeRows(CLarchwell1095Dlg& window, int key)
{
    for (const ListRowKey& entry : window.employeeRowMap) {
        if (entry.key == key) {
            window.SetSel(kEmployeeList, entry.row, true);
        }
    }
}

} // namespace

void CLarchwell1095Dlg::OnNewEmployee()
{
    newEmployeeMode = 1;
    employeeEditMode = 0;
    employeeSaved = 0;
    bool held = false;
    if (GetCurSel(kFormType) == kGeneral) {
        employeeFamily = 0;
        genEmployeeEditor.NewEmployeeCompanyKey = currentCompanyPK;
        RecipientGENFrame editor(this);
        editor.DoModal();
        held = editor.OpenedOnHeldFile();
    } else {
        employeeFamily = 1;
        aleEmployeeEditor.NewEmployeeCompanyKey = currentCompanyPK;
        RecipientALEFrame editor(this);
        editor.DoModal();
        held = editor.OpenedOnHeldFile();
    }
    if (held) {
        ReselectEmployees();
        EndButtonCommand(*this, kNewEmployee);
        return;
    }
    FillEmployeeList();
    employeeToOpen = employeeFamily == kGeneral ? recipientGENFacade.getGENRecipientPK()
                                                : recipientALEFacade.getALERecipientPK();
    if (employeeSaved != 0) {
        // The new employee has the highest key; it alone is selected.
        SelectEmployeeRows(*this, employeeToOpen);
        UpdateEmployeeButtons(1);
        CollectSelectedEmployees();
    } else {
        ReselectEmployees();
    }
    SetFocus(kEmployeeList);
    EndButtonCommand(*this, kNewEmployee);
}

void CLarchwell1095Dlg::OnUpdateEmployee()
{
    savedEmployeeKey = -1;
    employeeEditMode = 1;
    newEmployeeMode = 0;
    CollectSelectedEmployees();
    // The top-most selected employee; the caret row may be one that is not selected.
    int key = -1;
    if (!selectedRecipientKeys.empty()) {
        key = selectedRecipientKeys.front();
    } else if (const int row = GetCurSel(kEmployeeList);
               row >= 0 && row < static_cast<int>(employeeRowMap.size())) {
        key = employeeRowMap[row].key;
    }
    if (key < 0) {
        EndButtonCommand(*this, kUpdateEmployee);
        return;
    }
    employeeToOpen = key;
    bool held = false;
    if (employeeFamily == kGeneral) {
        RecipientGENFrame editor(this);
        editor.DoModal();
        held = editor.OpenedOnHeldFile();
    } else {
        RecipientALEFrame editor(this);
        editor.DoModal();
        held = editor.OpenedOnHeldFile();
    }
    if (held) {
        // The list stays as it was: reading it again would wait once more.
        ReselectEmployees();
        EndButtonCommand(*this, kUpdateEmployee);
        return;
    }
    FillEmployeeList();
    if (savedEmployeeKey == -1) {
        ReselectEmployees();
    } else {
        SelectEmployeeRows(*this, savedEmployeeKey);
        CollectSelectedEmployees();
    }
    UpdateEmployeeButtons(GetSelCount(kEmployeeList));
    SetFocus(kEmployeeList);
    EndButtonCommand(*this, kUpdateEmployee);
}

void CLarchwell1095Dlg::OnDeleteEmployee()
{
    CollectSelectedEmployees();
    DeleteRecipientDialog confirm(this);
    if (confirm.DoModal() == ui::IDOK) {
        ResetContent(kEmployeeList);
        FillEmployeeList();
    } else {
        ReselectEmployees();
    }
    UpdateEmployeeButtons(GetSelCount(kEmployeeList) > 0 ? 1 : 0);
    EndButtonCommand(*this, kDeleteEmployee);
}

void EndButtonCommand(CLarchwell1095Dlg& window, int ownButton)
{
    window.SetDefaultButton(kDatabaseButton);
    window.SetDefaultButton(ownButton);
    window.SetDefaultButton(kDatabaseButton);
}

} // namespace lw

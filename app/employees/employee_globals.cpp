#include "app/employees/employee_globals.h"

int newEmployeeMode = 0;
int employeeEditMode = 0;
unsigned char employeeSaved = 0;
int employeeToOpen = 0;
int savedEmployeeKey = -1;

int statusFilter = 0;
std::vector<CompanyALEInfo> selectedALEEmployers;
std::vector<CompanyGENInfo> selectedGENEmployers;

RecipientALEInfo currentALEEmployee;
RecipientGENInfo currentGENEmployee;

namespace lw {

FormErrorDialog& AleEmployeeErrorList()
{
    static FormErrorDialog list;
    return list;
}

FormErrorDialog& GenEmployeeErrorList()
{
    static FormErrorDialog list;
    return list;
}

EmployeeEditorState aleEmployeeEditor(142);
EmployeeEditorState genEmployeeEditor(102);

const std::vector<lw::ui::Accelerator>& EmployeeEditorAccelerators()
{
    static const std::vector<lw::ui::Accelerator> table = {
        {QKeyCombination(Qt::ControlModifier, Qt::Key_F), kCommandFind},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Y), kCommandRedoKey},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_Q), kCommandExit},
        {QKeyCombination(Qt::ControlModifier, Qt::Key_W), kCommandClose},
        {QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_W), kCommandCloseAll},
        {QKeyCombination(Qt::NoModifier, Qt::Key_Return), kCommandEnter},
    };
    return table;
}

} // namespace lw

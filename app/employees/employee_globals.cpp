#include "app/employees/employee_globals.h"

int newEmployeeMode = 0;
int employeeEditMode = 0;
unsigned char employeeSaved = 0;
int savedEmployeeKey = -1;

namespace lw {

EmployeeEditorState aleEmployeeEditor(142);
EmployeeEditorState genEmployeeEditor(102);

} // namespace lw

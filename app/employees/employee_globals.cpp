#include "app/employees/employee_globals.h"

#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_gen_frame.h"

int newEmployeeMode = 0;
int employeeEditMode = 0;
unsigned char employeeSaved = 0;
int savedEmployeeKey = -1;

namespace lw {

EmployeeEditorState aleEmployeeEditor(kAleValidityBytes);
EmployeeEditorState genEmployeeEditor(kGenRecipientValidityBytes);

} // namespace lw

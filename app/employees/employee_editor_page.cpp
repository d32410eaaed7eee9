#include "app/employees/employee_editor_page.h"

#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/shell/menus.h"

namespace lw {

EmployeeEditorPage::EmployeeEditorPage(const lw::ui::DialogTemplate& dialogTemplate,
                                       EmployeeEditorFrame& frame)
    : EditorPage(dialogTemplate, MainAccelerators()), frame_(frame)
{
}

void EmployeeEditorPage::EnterPressed()
{
    frame_.EnterPressed();
}

bool EmployeeEditorPage::OtherKey(QKeyEvent&)
{
    const EmployeeEditorState& state = frame_.State();
    if (state.recipientModified == 1 && state.enterMeansUpdate == 1 && state.updateButtonEnabled != 1) {
        return frame_.ChangeSeen();
    }
    return false;
}

void EmployeeEditorPage::ColourField(int id, bool valid)
{
    PaintField(id, !valid && employeeEditMode == 1);
}

void EmployeeEditorPage::MarkChangesOf(const std::vector<int>& ids)
{
    for (const int id : ids) {
        OnChange(id, [this] { MarkEmployeeModified(); });
    }
}

void EmployeeEditorPage::MarkEmployeeModified()
{
    frame_.MarkEmployeeModified();
}

} // namespace lw

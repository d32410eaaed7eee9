#pragma once
// The General Information page of the Form 1095-C employee editor.

#include "app/employees/employee_editor_page.h"

namespace lw {

class RecipientALEGenTab : public EmployeeEditorPage {
public:
    explicit RecipientALEGenTab(EmployeeEditorFrame& frame);

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();
    void ShowEmployerBlock();
};

} // namespace lw

#pragma once
// The Covered Individuals page of the Form 1095-C employee editor.

#include "app/employees/employee_editor_page.h"

namespace lw {

class RecipientALECovTab : public EmployeeEditorPage {
public:
    explicit RecipientALECovTab(EmployeeEditorFrame& frame);

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();
};

} // namespace lw

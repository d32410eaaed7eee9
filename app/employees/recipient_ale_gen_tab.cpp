#include "app/employees/recipient_ale_gen_tab.h"

namespace lw {

namespace {

const lw::ui::DialogTemplate& GeneralTemplate()
{
    static const lw::ui::DialogTemplate page = {220, "", 894, 338, {}, lw::ui::window_style::kNoCaption};
    return page;
}

} // namespace

RecipientALEGenTab::RecipientALEGenTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(GeneralTemplate(), frame)
{
}

bool RecipientALEGenTab::ValidateFields()
{
    return true;
}

void RecipientALEGenTab::SaveToRecord() {}

void RecipientALEGenTab::LoadFromRecord() {}

void RecipientALEGenTab::ShowEmployerBlock() {}

} // namespace lw

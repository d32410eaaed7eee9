#include "app/employees/recipient_ale_cov_tab.h"

namespace lw {

namespace {

const lw::ui::DialogTemplate& CoveredTemplate()
{
    static const lw::ui::DialogTemplate page = {218, "", 898, 372, {}, lw::ui::window_style::kNoCaption};
    return page;
}

} // namespace

RecipientALECovTab::RecipientALECovTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(CoveredTemplate(), frame)
{
}

bool RecipientALECovTab::ValidateFields()
{
    return true;
}

void RecipientALECovTab::SaveToRecord() {}

void RecipientALECovTab::LoadFromRecord() {}

} // namespace lw

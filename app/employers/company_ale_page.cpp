#include "app/employers/company_ale_page.h"

#include "app/employers/company_ale_frame.h"
#include "app/employers/employer_globals.h"
#include "app/state/menus.h"

namespace lw {

CompanyALEPage::CompanyALEPage(const lw::ui::DialogTemplate& dialogTemplate, CompanyALEFrame& frame)
    : EditorPage(dialogTemplate, MainAccelerators()), frame_(frame)
{
}

void CompanyALEPage::EnterPressed()
{
    frame_.EnterPressed();
}

bool CompanyALEPage::OtherKey(QKeyEvent&)
{
    if (employerModified == 1 && employerUpdateEnabled != 1) {
        return frame_.ChangeSeen();
    }
    return false;
}

void CompanyALEPage::MarkEmployerModified()
{
    frame_.MarkEmployerModified();
}

void CompanyALEPage::MarkChangesOf(const std::vector<int>& ids)
{
    for (const int id : ids) {
        OnChange(id, [this] { MarkEmployerModified(); });
    }
}

void CompanyALEPage::PaintCheck(int id, bool valid)
{
    PaintField(id, !valid && employerRedMarking != 0);
}

} // namespace lw

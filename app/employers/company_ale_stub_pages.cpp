#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_monthly_tab.h"

namespace lw {

namespace {

const lw::ui::DialogTemplate& EmptyPage(int id)
{
    static const lw::ui::DialogTemplate monthly = {206, "", 738, 329, {}, lw::ui::window_style::kNoCaption};
    static const lw::ui::DialogTemplate agg = {208, "", 756, 390, {}, lw::ui::window_style::kNoCaption};
    return id == 206 ? monthly : agg;
}

} // namespace

CompanyALEMonthlyTab::CompanyALEMonthlyTab(CompanyALEFrame& frame) : CompanyALEPage(EmptyPage(206), frame) {}
CompanyALEAggTab::CompanyALEAggTab(CompanyALEFrame& frame) : CompanyALEPage(EmptyPage(208), frame) {}

} // namespace lw

#pragma once
// The monthly page (Part III) of the Form 1094-C employer editor.

#include "app/employers/company_ale_page.h"

namespace lw {

class CompanyALEMonthlyTab : public CompanyALEPage {
public:
    explicit CompanyALEMonthlyTab(CompanyALEFrame& frame);

    bool ValidateFields() override { return true; }
    void LoadFromRecord() override {}
    void SaveToRecord() override {}
    void EnableOfferColumns(int) {}
    void EnableAggregatedColumn(int, int) {}
};

} // namespace lw

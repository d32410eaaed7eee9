#pragma once
// The aggregated group page (Part IV) of the Form 1094-C employer editor.

#include "app/employers/company_ale_page.h"

namespace lw {

class CompanyALEAggTab : public CompanyALEPage {
public:
    explicit CompanyALEAggTab(CompanyALEFrame& frame);

    bool ValidateFields() override { return true; }
    void LoadFromRecord() override {}
    void SaveToRecord() override {}
    void EnableMemberFields(int) {}
};

} // namespace lw

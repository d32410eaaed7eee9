#pragma once
// The General Information page of the Form 1094-C employer editor.

#include "app/employers/company_ale_page.h"

namespace lw {

class CompanyALEGenTab : public CompanyALEPage {
public:
    explicit CompanyALEGenTab(CompanyALEFrame& frame);

    bool ValidateFields() override { return true; }
    void LoadFromRecord() override {}
    void SaveToRecord() override {}
    void EnableDependentFields() {}
};

} // namespace lw

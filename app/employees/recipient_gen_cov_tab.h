#pragma once
// The Covered Individuals page of the Form 1095-B employee editor: eighteen
// rows for form lines 23 to 40, individuals 1 to 18 of the record.

#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_editor_page.h"

#include <array>

namespace lw {

inline constexpr int kGenCoveredRows = 18;

extern const std::array<CoveredRowIds, kGenCoveredRows> kGenCoveredRowIds;

class RecipientGENCovTab : public EmployeeEditorPage {
public:
    explicit RecipientGENCovTab(EmployeeEditorFrame& frame);

    bool OnInitDialog() override;
    void ShowValidity() override;

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();
    void OnAllMonthsClicked(int row) { rows_.OnAllMonthsClicked(row); }
    // The box rule of a row (0 for line 23), as a month click applies it.
    void ApplyRowBoxRule(int row) { rows_.OnMonthClicked(row); }

    const CoveredIndividualRows& Rows() const { return rows_; }

private:
    CoveredIndividualRows rows_;
};

} // namespace lw

#pragma once
// The Covered Individuals page of the Form 1095-C employee editor: the
// self-insured box and thirteen rows for form lines 18 to 30, individuals 1 to
// 13 of the record (individuals 14 to 18 have no row).

#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_editor_page.h"

#include <array>

namespace lw {

inline constexpr int kAleSelfInsured = 2165;
inline constexpr int kAleCoveredRows = 13;
inline constexpr int kAleFirstCoveredLine = 18;

extern const std::array<CoveredRowIds, kAleCoveredRows> kAleCoveredRowIds;

class RecipientALECovTab : public EmployeeEditorPage {
public:
    explicit RecipientALECovTab(EmployeeEditorFrame& frame);

    bool OnInitDialog() override;
    void ShowValidity() override;

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();
    void ResetMonthBoxes();

    const CoveredIndividualRows& Rows() const { return rows_; }

private:
    CoveredIndividualRows rows_;
};

} // namespace lw

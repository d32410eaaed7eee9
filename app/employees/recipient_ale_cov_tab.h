#pragma once
// The Covered Individuals page of the Form 1095-C employee editor: the
// self-insured box and a row for each of the record's 18 covered individuals,
// form lines 18 to 30 and, for those the form's continuation page carries,
// lines 31 to 35. The page scrolls where the editor gives it less room.

#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_editor_page.h"

#include <array>

namespace lw {

inline constexpr int kAleSelfInsured = 2165;
inline constexpr int kAleCoveredRows = 18;
inline constexpr int kAleFirstCoveredLine = 18;
// Whether covered individual k has a month of coverage: validity byte 141 + k,
// after the bytes of the record's fields.
inline constexpr int kAleCoveredMonthsBase = 141;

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

#pragma once
// The monthly page of the Form 1094-C employer editor: Part III, lines 23 to
// 35, one row for all 12 months and one for each month, each with the offer
// indicator (Yes and No), the full-time and total employee counts and the
// aggregated group indicator. The row table drives layout, fill, collect,
// checks and colours.

#include "app/employers/company_ale_page.h"
#include "app/employers/company_ale_tables.h"

#include <QString>
#include <array>

namespace lw {

// The row check: the total is not below the full-time count, and a count
// that is given is a whole number. The counts are read as they will be
// stored (trailing blanks dropped); an empty count is below every number.
bool IsMonthRowValid(const QString& fullTime, const QString& total);

class CompanyALEMonthlyTab : public CompanyALEPage {
public:
    explicit CompanyALEMonthlyTab(CompanyALEFrame& frame);

    bool OnInitDialog() override;
    bool ValidateFields() override;
    void LoadFromRecord() override;
    void SaveToRecord() override;
    void PaintValidity() override;
    void EnableOfferColumns(int line19);
    void EnableAggregatedColumn(int line21, int line19);

private:
    void OnYes(int row);
    void EnableOfferControls(bool enabled);

    // Per row: 0 paints the row's total red (while red marking is on).
    std::array<unsigned char, kAleMonthRows> redFlags_{};
};

} // namespace lw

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

// The checks of one row. The counts are read as they will be stored
// (trailing blanks dropped). A count that is given must be a whole number;
// the comparison holds when the total is not below the full-time count,
// an empty count being below every number, and only two counts that are
// empty or numbers are compared.
struct MonthRowCheck {
    bool fullTimeIsNumber;
    bool totalIsNumber;
    bool ordered;
};
MonthRowCheck CheckMonthRow(const QString& fullTime, const QString& total);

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
    // True when a count box holds text or an offer or aggregated box is
    // ticked: what turning line 19 off would empty.
    bool HoldsMonthlyData() const;

private:
    void OnYes(int row);
    void EnableOfferControls(bool enabled);

    // Per row and box: true paints it red (while red marking is on).
    std::array<bool, kAleMonthRows> redFullTime_{};
    std::array<bool, kAleMonthRows> redTotal_{};
};

} // namespace lw

#include "app/employers/company_ale_monthly_tab.h"

#include "app/common/validators.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"

#include <algorithm>
#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

namespace {

constexpr int kOfferHeading = 2266;
constexpr int kYesHeading = 2267;
constexpr int kNoHeading = 2268;
constexpr int kFullTimeHeading = 2269;
constexpr int kTotalHeading = 2270;
constexpr int kAggregatedHeading = 2271;
constexpr int kReservedHeading = 2272;
constexpr int kCountLimit = 6;

std::size_t At(int row)
{
    return static_cast<std::size_t>(row);
}

lw::ui::DialogTemplate BuildMonthlyTemplate()
{
    std::vector<ControlTemplate> controls;
    // The rows first, each from left to right, so that the keyboard moves
    // through a row and then on to the next.
    for (const AleMonthRow& row : kAleMonthTable) {
        controls.push_back({row.yes, ControlKind::CheckBox, "", 204, row.y + 2, 9, 9});
        controls.push_back({row.no, ControlKind::CheckBox, "", 255, row.y + 2, 9, 9});
        controls.push_back({row.fullTime, ControlKind::Edit, "", 289, row.y, 33, 14, style::kBorder});
        controls.push_back({row.total, ControlKind::Edit, "", 351, row.y, 33, 14, style::kBorder});
        controls.push_back({row.aggregated, ControlKind::CheckBox, "", 413, row.y + 2, 9, 9});
    }
    for (const AleMonthRow& row : kAleMonthTable) {
        controls.push_back({row.label, ControlKind::Static, row.labelText, 141, row.y + 2, 60, 10});
        controls.push_back(
            {row.reserved, ControlKind::Edit, "", 457, row.y, 33, 14, style::kBorder | style::kDisabled});
    }
    controls.push_back({kOfferHeading, ControlKind::Static, "Essential Coverage Offer", 204, 20, 80, 10});
    controls.push_back({kYesHeading, ControlKind::Static, "Yes", 204, 38, 20, 8});
    controls.push_back({kNoHeading, ControlKind::Static, "No", 255, 38, 20, 8});
    controls.push_back({kFullTimeHeading, ControlKind::Static, "Full Time Employee Count", 289, 21, 58, 20});
    controls.push_back({kTotalHeading, ControlKind::Static, "Total Employee Count", 351, 21, 56, 20});
    controls.push_back({kAggregatedHeading, ControlKind::Static, "Aggregated Group", 412, 22, 42, 20});
    controls.push_back({kReservedHeading, ControlKind::Static, "Reserved", 457, 21, 40, 10});
    controls.push_back({kNoId, ControlKind::GroupBox, "", 137, 10, 411, 276});
    return {206, "", 738, 329, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& MonthlyTemplate()
{
    static const lw::ui::DialogTemplate page = BuildMonthlyTemplate();
    return page;
}

// A count's text as the save will store it.
QString StoredCountText(QString text)
{
    TrimTrailingSpaces(text);
    return text;
}

QString FromRecord(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToRecord(QString text)
{
    TrimTrailingSpaces(text);
    return text.toStdString();
}

} // namespace

MonthRowCheck CheckMonthRow(const QString& fullTime, const QString& total)
{
    const QString fullText = StoredCountText(fullTime);
    const QString allText = StoredCountText(total);
    const bool fullIsNumber = IsCountText(fullText);
    const bool allIsNumber = IsCountText(allText);
    return {fullIsNumber, allIsNumber,
            !fullIsNumber || !allIsNumber || ParseNonNegativeInt(fullText) <= ParseNonNegativeInt(allText)};
}

CompanyALEMonthlyTab::CompanyALEMonthlyTab(CompanyALEFrame& frame) : CompanyALEPage(MonthlyTemplate(), frame)
{
    std::vector<int> edits;
    for (int row = 0; row < kAleMonthRows; ++row) {
        const AleMonthRow& cells = kAleMonthTable[At(row)];
        OnCommand(cells.yes, [this, row] { OnYes(row); });
        OnCommand(cells.no, [this] { MarkEmployerModified(); });
        OnCommand(cells.aggregated, [this] { MarkEmployerModified(); });
        edits.push_back(cells.fullTime);
        edits.push_back(cells.total);
    }
    MarkChangesOf(edits);
}

bool CompanyALEMonthlyTab::OnInitDialog()
{
    CompanyALEPage::OnInitDialog();
    const QFont font = EditFont();
    for (const AleMonthRow& row : kAleMonthTable) {
        for (const int id : {row.fullTime, row.total, row.reserved}) {
            LimitText(id, kCountLimit);
            SetControlFont(id, font);
        }
    }
    return true;
}

void CompanyALEMonthlyTab::EnableOfferControls(bool enabled)
{
    for (const AleMonthRow& row : kAleMonthTable) {
        for (const int id : {row.yes, row.no, row.fullTime, row.total, row.label}) {
            Enable(id, enabled);
        }
    }
    for (const int id :
         {kOfferHeading, kYesHeading, kNoHeading, kFullTimeHeading, kTotalHeading, kReservedHeading}) {
        Enable(id, enabled);
    }
}

void CompanyALEMonthlyTab::EnableOfferColumns(int line19)
{
    if (line19 == 1) {
        EnableOfferControls(true);
        return;
    }
    EnableOfferControls(false);
    Enable(kAggregatedHeading, false);
    // Unchecking sends no click: the record's Yes flags follow at the next
    // check or save.
    for (const AleMonthRow& row : kAleMonthTable) {
        SetText(row.fullTime, QString());
        SetText(row.total, QString());
        SetCheck(row.yes, 0);
        SetCheck(row.no, 0);
    }
}

void CompanyALEMonthlyTab::EnableAggregatedColumn(int line21, int line19)
{
    const bool enabled = line21 == 1 && line19 == 1;
    for (const AleMonthRow& row : kAleMonthTable) {
        Enable(row.aggregated, enabled);
        if (!enabled) {
            SetCheck(row.aggregated, 0);
        }
    }
    Enable(kAggregatedHeading, enabled);
}

bool CompanyALEMonthlyTab::HoldsMonthlyData() const
{
    return std::any_of(kAleMonthTable.begin(), kAleMonthTable.end(), [this](const AleMonthRow& row) {
        return !GetText(row.fullTime).trimmed().isEmpty() || !GetText(row.total).trimmed().isEmpty() ||
               GetCheck(row.yes) != 0 || GetCheck(row.no) != 0 || GetCheck(row.aggregated) != 0;
    });
}

void CompanyALEMonthlyTab::LoadFromRecord()
{
    const CompanyALEInfo& record = currentALEEmployer;
    if (record.getIsMember()) {
        EnableOfferControls(true);
        for (int row = 0; row < kAleMonthRows; ++row) {
            const AleMonthRow& cells = kAleMonthTable[At(row)];
            SetText(cells.fullTime, FromRecord(record.getCount(row)));
            SetText(cells.total, FromRecord(record.getTotal(row)));
            SetCheck(cells.yes, record.getCover(row) ? 1 : 0);
            SetCheck(cells.no, record.getCoverNo(row) ? 1 : 0);
        }
    }
    if (record.getIsGroup()) {
        Enable(kAggregatedHeading, true);
        for (int row = 0; row < kAleMonthRows; ++row) {
            const AleMonthRow& cells = kAleMonthTable[At(row)];
            Enable(cells.aggregated, true);
            SetCheck(cells.aggregated, record.getAgg(row) ? 1 : 0);
        }
    }
}

void CompanyALEMonthlyTab::SaveToRecord()
{
    CompanyALEInfo& record = currentALEEmployer;
    for (int row = 0; row < kAleMonthRows; ++row) {
        const AleMonthRow& cells = kAleMonthTable[At(row)];
        record.setCount(row, ToRecord(GetText(cells.fullTime)));
        record.setTotal(row, ToRecord(GetText(cells.total)));
        record.setCover(row, GetCheck(cells.yes) != 0);
        record.setCoverNo(row, GetCheck(cells.no) != 0);
        record.setAgg(row, GetCheck(cells.aggregated) != 0);
    }
}

bool CompanyALEMonthlyTab::ValidateFields()
{
    CompanyALEInfo& record = currentALEEmployer;
    for (int index = 88; index <= 126; ++index) {
        fieldValidity[At(index)] = 1;
    }
    for (int row = 0; row < kAleMonthRows; ++row) {
        const AleMonthRow& cells = kAleMonthTable[At(row)];
        record.setCover(row, GetCheck(cells.yes) != 0);
        const MonthRowCheck check = CheckMonthRow(GetText(cells.fullTime), GetText(cells.total));
        fieldValidity[At(cells.validity)] = check.ordered ? 1 : 0;
        fieldValidity[At(cells.fullTimeByte)] = check.fullTimeIsNumber ? 1 : 0;
        fieldValidity[At(cells.totalByte)] = check.totalIsNumber ? 1 : 0;
        redFullTime_[At(row)] = record.getIsMember() && !check.fullTimeIsNumber;
        redTotal_[At(row)] = record.getIsMember() && !(check.totalIsNumber && check.ordered);
    }
    return true;
}

void CompanyALEMonthlyTab::PaintValidity()
{
    for (int row = 0; row < kAleMonthRows; ++row) {
        PaintCheck(kAleMonthTable[At(row)].fullTime, !redFullTime_[At(row)]);
        PaintCheck(kAleMonthTable[At(row)].total, !redTotal_[At(row)]);
    }
}

void CompanyALEMonthlyTab::OnYes(int row)
{
    MarkEmployerModified();
    currentALEEmployer.setCover(row, GetCheck(kAleMonthTable[At(row)].yes) != 0);
}

} // namespace lw

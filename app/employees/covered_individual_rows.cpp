#include "app/employees/covered_individual_rows.h"

#include "app/common/typing_limits.h"
#include "app/employees/employee_editor_page.h"
#include "app/employees/employee_field_rules.h"

#include <algorithm>

namespace lw {

SsnDateCheck CheckSsnAndDateOfBirth(const QString& ssn, const QString& dateOfBirth)
{
    SsnDateCheck check;
    if (ssn.isEmpty()) {
        check.ssn = !dateOfBirth.isEmpty();
        check.dateOfBirth = dateOfBirth.isEmpty() || IsFiledBirthDate(dateOfBirth);
    } else {
        check.ssn = IsValidSSN(ssn);
        check.dateOfBirth = dateOfBirth.isEmpty();
    }
    return check;
}

CoveredCheck CheckCoveredIndividual(const CoveredTexts& texts)
{
    CoveredCheck check;
    // Only the initial of the middle name is filed, as the filing takes it.
    check.middleInitial = IsFiledMiddleInitial(texts.middleInitial);
    if (texts.firstName.isEmpty() && texts.lastName.isEmpty() && texts.ssn.isEmpty()) {
        return check; // a date of birth alone marks nothing
    }
    check.firstName = !texts.firstName.isEmpty() && IsEmployeeNameText(texts.firstName);
    // A row with an SSN and no name at all is marked on its first name only.
    check.lastName =
        texts.lastName.isEmpty() ? texts.firstName.isEmpty() : IsEmployeeNameText(texts.lastName);
    const SsnDateCheck pair = CheckSsnAndDateOfBirth(texts.ssn, texts.dateOfBirth);
    check.ssn = pair.ssn;
    check.dateOfBirth = pair.dateOfBirth;
    check.months = texts.someMonth;
    return check;
}

RowBoxes RowBoxesFor(bool all, const std::array<bool, 12>& months)
{
    RowBoxes boxes;
    if (std::any_of(months.begin(), months.end(), [](bool month) { return month; })) {
        boxes.monthChecked = months;
        boxes.allEnabled = false;
    } else if (all) {
        boxes.allChecked = true;
        boxes.monthsEnabled = false;
    }
    return boxes;
}

CoveredIndividualRows::CoveredIndividualRows(lw::ui::Dialog& page, const CoveredRowsSetup& setup,
                                             std::function<void()> changed)
    : page_(page), setup_(setup), changed_(std::move(changed)),
      checks_(static_cast<std::size_t>(setup.rowCount))
{
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        page_.OnCommand(ids.allMonths, [this, row] { OnAllMonthsClicked(row); });
        for (const int month : ids.months) {
            page_.OnCommand(month, [this, row] { OnMonthClicked(row); });
        }
        for (const int edit : {ids.firstName, ids.middleInitial, ids.lastName, ids.ssn, ids.dateOfBirth}) {
            page_.OnChange(edit, [this] { changed_(); });
        }
    }
}

void CoveredIndividualRows::SetUpEdits(const QFont& font)
{
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        const std::array<std::pair<int, int>, 5> limits = {{{ids.firstName, kCoveredNameLimit},
                                                            {ids.middleInitial, kCoveredInitialLimit},
                                                            {ids.lastName, kCoveredNameLimit},
                                                            {ids.ssn, kCoveredSsnLimit},
                                                            {ids.dateOfBirth, kCoveredDateLimit}}};
        for (const auto& [id, limit] : limits) {
            page_.LimitText(id, limit);
            page_.SetControlFont(id, font);
        }
        // The names count as the filing counts them, and are never cut; the
        // initial box keeps the initial the filing takes of a name pasted.
        LimitToFiledPersonName(page_, ids.firstName);
        LimitToFiledPersonName(page_, ids.lastName);
        LimitToFiledMiddleInitial(page_, ids.middleInitial);
    }
}

void CoveredIndividualRows::ApplyBoxes(int row, const RowBoxes& boxes)
{
    const CoveredRowIds& ids = setup_.rows[row];
    page_.SetCheck(ids.allMonths, boxes.allChecked ? 1 : 0);
    page_.Enable(ids.allMonths, boxes.allEnabled);
    for (std::size_t month = 0; month < 12; ++month) {
        page_.SetCheck(ids.months[month], boxes.monthChecked[month] ? 1 : 0);
        page_.Enable(ids.months[month], boxes.monthsEnabled);
    }
}

std::array<bool, 12> CoveredIndividualRows::MonthChecks(int row) const
{
    std::array<bool, 12> months{};
    for (std::size_t month = 0; month < 12; ++month) {
        months[month] = page_.GetCheck(setup_.rows[row].months[month]) != 0;
    }
    return months;
}

bool CoveredIndividualRows::SomeMonthChecked(int row) const
{
    const std::array<bool, 12> months = MonthChecks(row);
    return page_.GetCheck(setup_.rows[row].allMonths) != 0 ||
           std::any_of(months.begin(), months.end(), [](bool month) { return month; });
}

void CoveredIndividualRows::ResetMonthBoxes()
{
    for (int row = 0; row < setup_.rowCount; ++row) {
        ApplyBoxes(row, RowBoxes{});
    }
}

void CoveredIndividualRows::OnAllMonthsClicked(int row)
{
    changed_();
    ApplyBoxes(row, RowBoxesFor(page_.GetCheck(setup_.rows[row].allMonths) != 0, {}));
}

void CoveredIndividualRows::OnMonthClicked(int row)
{
    changed_();
    ApplyBoxes(row, RowBoxesFor(false, MonthChecks(row)));
}

QString CoveredIndividualRows::Text(int id, bool trimmed) const
{
    QString text = page_.GetText(id);
    if (trimmed) {
        TrimTrailingSpaces(text);
    }
    return text;
}

QString CoveredIndividualRows::DateText(int id, bool trimmed) const
{
    const QString text = Text(id, trimmed);
    return setup_.slashedDates ? DashedDate(text) : text;
}

void CoveredIndividualRows::Check(std::vector<unsigned char>& validity)
{
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        checks_[static_cast<std::size_t>(row)] = CheckCoveredIndividual(
            {page_.GetText(ids.firstName), page_.GetText(ids.lastName), page_.GetText(ids.ssn),
             DateText(ids.dateOfBirth, false), SomeMonthChecked(row), page_.GetText(ids.middleInitial)});
        const int k = row + 1;
        const std::array<unsigned char, 6> flags = Flags(k);
        validity.at(static_cast<std::size_t>(setup_.nameBase + 3 * k)) = flags[0];
        validity.at(static_cast<std::size_t>(setup_.nameBase + 3 * k + 1)) = flags[1];
        validity.at(static_cast<std::size_t>(setup_.nameBase + 3 * k + 2)) = flags[2];
        validity.at(static_cast<std::size_t>(setup_.lastNameBase + k)) = flags[3];
        validity.at(static_cast<std::size_t>(setup_.monthsBase + k)) = flags[4];
        validity.at(static_cast<std::size_t>(CoveredInitialByte(setup_.monthsBase, setup_.rowCount, k))) =
            flags[5];
    }
}

std::array<unsigned char, 6> CoveredIndividualRows::Flags(int individual) const
{
    if (individual < 1 || individual > setup_.rowCount) {
        return {1, 1, 1, 1, 1, 1};
    }
    const CoveredCheck& check = checks_[static_cast<std::size_t>(individual - 1)];
    return {static_cast<unsigned char>(check.firstName),   static_cast<unsigned char>(check.ssn),
            static_cast<unsigned char>(check.dateOfBirth), static_cast<unsigned char>(check.lastName),
            static_cast<unsigned char>(check.months),      static_cast<unsigned char>(check.middleInitial)};
}

void CoveredIndividualRows::ShowValidity(bool red)
{
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        const std::array<unsigned char, 6> flags = Flags(row + 1);
        const std::array<int, 5> controls = {ids.firstName, ids.ssn, ids.dateOfBirth, ids.lastName, -1};
        for (std::size_t i = 0; i < 4; ++i) {
            PaintFieldText(page_, controls[i], red && flags[i] == 0);
        }
        PaintFieldText(page_, ids.middleInitial, red && flags[5] == 0);
    }
}

} // namespace lw

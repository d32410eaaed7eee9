#pragma once
// The covered-individual rows of both employee editors: per row a first name,
// middle initial, last name, SSN or other TIN and date of birth, a "covered
// all 12 months" box and twelve month boxes. One component, driven by a table
// of ids, serves the 13 rows of the Form 1095-C page and the 18 of the Form
// 1095-B page.

#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/employees/covered_individual_messages.h"
#include "platform/ui/dialog.h"

#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace lw {

struct CoveredRowIds {
    int firstName;
    int middleInitial;
    int lastName;
    int ssn;
    int dateOfBirth;
    int allMonths;
    std::array<int, 12> months; // January to December
};

struct CoveredRowsSetup {
    const CoveredRowIds* rows;
    int rowCount;
    // Validity bytes of individual k: first name at nameBase + 3k, SSN one
    // after, date of birth two after; last name at lastNameBase + k; whether
    // a month of coverage is checked at monthsBase + k; its middle initial
    // at CoveredInitialByte.
    int nameBase;
    int lastNameBase;
    int monthsBase;
    // Dates of birth typed YYYY/MM/DD are taken and kept as YYYY-MM-DD.
    bool slashedDates = false;
};

// Typing limits of a row's edits.
inline constexpr int kCoveredNameLimit = kFiledPersonNameLength;
inline constexpr int kCoveredInitialLimit = 1;
inline constexpr int kCoveredSsnLimit = 11;
inline constexpr int kCoveredDateLimit = 10;

// The verdict on a named person's SSN or other TIN and date of birth: an SSN
// is wanted, a date of birth only in its place, and then one the e-file takes.
struct SsnDateCheck {
    bool ssn = true;
    bool dateOfBirth = true;
};
SsnDateCheck CheckSsnAndDateOfBirth(const QString& ssn, const QString& dateOfBirth);

// The verdict on one person's names, SSN or other TIN, date of birth and
// months: someone named (or given an SSN) needs both names, since the filing
// carries a covered individual only with both, and an SSN or, failing that, a
// date of birth; with both, the date of birth is the one too many. Such a
// person is covered for all 12 months or for some month, never for none.
struct CoveredCheck {
    bool firstName = true;
    bool lastName = true;
    bool ssn = true;
    bool dateOfBirth = true;
    bool months = true;
    bool middleInitial = true;
};
struct CoveredTexts {
    QString firstName;
    QString lastName;
    QString ssn;
    QString dateOfBirth;
    bool someMonth = true;      // all 12 months or a month checked
    QString middleInitial = {}; // judged whenever given (IsFiledMiddleInitial)
};
CoveredCheck CheckCoveredIndividual(const CoveredTexts& texts);

// The box rule of a row, for clicks and loads alike: a month wins over the
// all-12 box.
struct RowBoxes {
    bool allChecked = false;
    bool allEnabled = true;
    std::array<bool, 12> monthChecked{};
    bool monthsEnabled = true;
};
RowBoxes RowBoxesFor(bool all, const std::array<bool, 12>& months);

class CoveredIndividualRows {
public:
    // `changed` runs on every edit and click of a row.
    CoveredIndividualRows(lw::ui::Dialog& page, const CoveredRowsSetup& setup, std::function<void()> changed);

    // Limits and fonts of the edits, after the page's controls exist.
    void SetUpEdits(const QFont& font);
    void ResetMonthBoxes();
    void OnAllMonthsClicked(int row);
    void OnMonthClicked(int row);

    // The page into the record, texts as typed (the checks' copy) or trimmed
    // (a save): first name, last name, SSN and date of birth lose trailing
    // blanks, the middle initial never. `boxes`: the month flags too.
    template <class Record> void CopyToRecord(Record& record, bool trimmed, bool boxes = true) const;
    template <class Record> void LoadFromRecord(const Record& record);

    // Decides the flags of every row and copies them into the validity bytes;
    // individuals without a row keep 1.
    void Check(std::vector<unsigned char>& validity);
    // Red text for failed names, SSNs and dates of birth while `red` holds.
    void ShowValidity(bool red);

    const CoveredRowIds& Row(int row) const { return setup_.rows[row]; }
    int RowCount() const { return setup_.rowCount; }
    // Flags of individual k (1-based): first name, SSN, date of birth, last
    // name, months, middle initial.
    std::array<unsigned char, 6> Flags(int individual) const;

private:
    void ApplyBoxes(int row, const RowBoxes& boxes);
    std::array<bool, 12> MonthChecks(int row) const;
    bool SomeMonthChecked(int row) const;
    QString Text(int id, bool trimmed) const;
    // A date of birth as the row's checks and the record take it.
    QString DateText(int id, bool trimmed) const;
    static std::string ToRecord(const QString& text) { return text.toStdString(); }

    lw::ui::Dialog& page_;
    CoveredRowsSetup setup_;
    std::function<void()> changed_;
    std::vector<CoveredCheck> checks_;
};

// --- templates -------------------------------------------------------------------

template <class Record>
void CoveredIndividualRows::CopyToRecord(Record& record, bool trimmed, bool boxes) const
{
    // Every control is read before the record changes.
    struct RowTexts {
        std::string firstName, middleInitial, lastName, ssn, dateOfBirth;
        std::array<bool, 13> covered; // all-12, then January to December
    };
    std::vector<RowTexts> read(static_cast<std::size_t>(setup_.rowCount));
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        RowTexts& texts = read[static_cast<std::size_t>(row)];
        texts.firstName = ToRecord(Text(ids.firstName, trimmed));
        texts.middleInitial = ToRecord(page_.GetText(ids.middleInitial));
        texts.lastName = ToRecord(Text(ids.lastName, trimmed));
        texts.ssn = ToRecord(Text(ids.ssn, trimmed));
        texts.dateOfBirth = ToRecord(DateText(ids.dateOfBirth, trimmed));
        texts.covered[0] = page_.GetCheck(ids.allMonths) != 0;
        for (std::size_t month = 0; month < 12; ++month) {
            texts.covered[month + 1] = page_.GetCheck(ids.months[month]) != 0;
        }
    }
    for (int row = 0; row < setup_.rowCount; ++row) {
        const RowTexts& texts = read[static_cast<std::size_t>(row)];
        const int k = row + 1;
        record.setCName(k, texts.firstName);
        record.setCMName(k, texts.middleInitial);
        record.setCLName(k, texts.lastName);
        record.setSSN(k, texts.ssn);
        record.setDOB(k, texts.dateOfBirth);
    }
    if (!boxes) {
        return;
    }
    for (int row = 0; row < setup_.rowCount; ++row) {
        for (int period = 0; period <= 12; ++period) {
            record.setCovered(period, row + 1,
                              read[static_cast<std::size_t>(row)].covered[static_cast<std::size_t>(period)]);
        }
    }
}

template <class Record> void CoveredIndividualRows::LoadFromRecord(const Record& record)
{
    ResetMonthBoxes();
    for (int row = 0; row < setup_.rowCount; ++row) {
        const CoveredRowIds& ids = setup_.rows[row];
        const int k = row + 1;
        const auto show = [this](int id, const std::string& text) {
            // A stored text ends at its first NUL.
            QString shown = QString::fromStdString(text.substr(0, text.find('\0')));
            TrimTrailingSpaces(shown);
            page_.SetText(id, shown);
        };
        show(ids.firstName, record.getCName(k));
        // The initial as filed: a whole middle name an older build stored
        // shows the one letter the filing takes of it ("St. John" shows S).
        show(ids.middleInitial, ShownMiddleInitial(record.getCMName(k)));
        show(ids.lastName, record.getCLName(k));
        show(ids.ssn, record.getSSN(k));
        show(ids.dateOfBirth, record.getDOB(k));
        std::array<bool, 12> months{};
        for (int month = 1; month <= 12; ++month) {
            months[static_cast<std::size_t>(month - 1)] = record.getCovered(month, k);
        }
        ApplyBoxes(row, RowBoxesFor(record.getCovered(0, k), months));
    }
}

} // namespace lw

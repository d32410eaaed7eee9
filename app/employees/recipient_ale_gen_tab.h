#pragma once
// The General Information page of the Form 1095-C employee editor: Part I of
// the form for the employee, a read-only copy of the employer (lines 7 to 13),
// the plan start month and age, and Part II lines 14 to 17 in an "All 12
// Months" column and twelve month columns.

#include "app/common/irs_value_rules.h"
#include "app/common/validators.h"
#include "app/common/value_kind.h"
#include "app/employees/employee_editor_page.h"
#include "app/employers/employer_field_rules.h"
#include "library/records/records.h"

#include <QString>
#include <array>
#include <string>

namespace lw {

struct AleGeneralTexts;

// --- controls -------------------------------------------------------------------
inline constexpr int kAleNotInUS = 2408;
inline constexpr int kAleFirstName = 1824;
inline constexpr int kAleMiddleInitial = 2246;
inline constexpr int kAleLastName = 1829;
inline constexpr int kAleSSN = 1830;
inline constexpr int kAleStreet = 1828;
// The street's box, its check and its message take what the IRS takes.
inline constexpr int kAleStreetLength = kFiledStreetLength;
inline constexpr int kAleCity = 1831;
inline constexpr int kAleStateList = 1832;
inline constexpr int kAleProvince = 2416;
inline constexpr int kAleCountry = 1833;
inline constexpr int kAleZip = 1834;
inline constexpr int kAlePlanStartMonth = 1843;
inline constexpr int kAleAge = 2317;

// A text box of Part I and the record field it shows.
struct AleTextField {
    int id;
    const char* label;
    int limit;
    std::string (RecipientALEInfo::*get)() const;
    void (RecipientALEInfo::*set)(std::string);
    // The kind of value the box holds, which every entry names: a name's or
    // a city's typing limit is what the filing holds, counted as it writes
    // the text, and the box never cuts (LimitBox).
    NamedKind kind;
};

// Part I boxes other than the state, in the order a save stores them.
extern const std::array<AleTextField, 8> kAleTextFields;

// The read-only employer block, lines 7 to 13, each shown whole.
struct AleEmployerBox {
    int id;
    const char* label;
    std::string (CompanyALEInfo::*get)() const;
};
extern const std::array<AleEmployerBox, 8> kAleEmployerBoxes;

// --- Part II: lines 14 to 17 by column ---------------------------------------------
// Column 0 is "All 12 Months", columns 1 to 12 January to December: the same
// index as the record's periods (getOffCov(period) and its kin).
inline constexpr int kOfferColumns = 13;
enum AleOfferLine { kLine14 = 0, kLine15 = 1, kLine16 = 2, kLine17 = 3 };
inline constexpr int kOfferLines = 4;

inline constexpr std::array<std::array<int, kOfferColumns>, kOfferLines> kAleOfferGrid = {{
    {2382, 1847, 1850, 1853, 1856, 1859, 1862, 1865, 1868, 1871, 1880, 1874, 1877},
    {1845, 1848, 1851, 1854, 1857, 1860, 1863, 1866, 1869, 1872, 1881, 1875, 1878},
    {1846, 1849, 1852, 1855, 1858, 1861, 1864, 1867, 1870, 1873, 1882, 1876, 1879},
    {2316, 2204, 2206, 2306, 2307, 2309, 2308, 2310, 2312, 2311, 2313, 2314, 2315},
}};
inline constexpr std::array<int, kOfferLines> kAleOfferLimits = {2, kContributionAmountLimit, 2, 10};

inline constexpr int OfferBox(int line, int column)
{
    return kAleOfferGrid[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
}

// The texts of a record's line 14 to 17 cell as the page shows it.
QString OfferCellText(const RecipientALEInfo& record, int line, int column);
// Stores a cell's text into the record (codes and ZIP codes trimmed, amounts in cents).
void StoreOfferCell(RecipientALEInfo& record, int line, int column, QString text);

// The validity flags the page keeps: 0 to 10 the single fields (first name,
// last name, SSN, street, city, state list, ZIP, country, middle initial, plan
// start month, age), 11 to 62 lines 14 to 17 column by column of each line,
// 63 the state typed for an address outside the US.
inline constexpr int kAleGenFlagCount = 64;
// The control a flag colours, and the validity byte it is copied to.
int AleGenFlagControl(int flag);
int AleGenFlagByte(int flag);

class RecipientALEGenTab : public EmployeeEditorPage {
public:
    explicit RecipientALEGenTab(EmployeeEditorFrame& frame);

    bool OnInitDialog() override;
    void ShowValidity() override;

    bool ValidateFields();
    void SaveToRecord();
    void LoadFromRecord();
    void ShowEmployerBlock();
    void ClearOfferLines();

    // 1 = valid; the checks write them, the colours read them.
    std::array<unsigned char, kAleGenFlagCount> validFlags{};

private:
    void OnAddressNotInUS();
    void OnLine14AllMonthsChange();
    void OnLine14MonthChange();
    void OnStatePicked();
    void ApplyNotInUS(bool notInUS);
    // The state a save stores while the box is clear.
    QString StateToStore(bool trimmed) const;
    AleGeneralTexts ReadTexts() const;
};

} // namespace lw

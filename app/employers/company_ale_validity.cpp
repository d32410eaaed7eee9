#include "app/employers/company_ale_validity.h"

#include "app/common/name_characters.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/employer_field_rules.h"

#include <algorithm>
#include <array>

namespace lw {

namespace {

constexpr const char* kCountMessage =
    " 'Total employee count' must be greater than or equal to it's 'Full time employee Count'.";
constexpr const char* kFullTimeNumberMessage =
    " 'Full time employee Count': Must be a number of digits only.";
constexpr const char* kTotalNumberMessage = " 'Total employee count': Must be a number of digits only.";

std::vector<AleValidityEntry> BuildTable()
{
    using P = AleEmployerPage;
    std::vector<AleValidityEntry> table = {
        {0, P::General, kAleName,
         "Employer's Name: Must be between 1 and 30 characters and the first letter cannot be empty"},
        {1, P::General, kAleEIN, "Employer's  EIN: Must be of form XX-XXXXXXX or XXXXXXXXX."},
        {2, P::General, kAleStreet, "Employer's Street address must be valid."},
        {3, P::General, kAleCity, "Employer's City: Must be between 1 and 22 characters."},
        {4, P::General, kAleStateList, "Employer's State - Please select a State or Province."},
        {5, P::General, kAleZip, "Employer's ZIP: Must be of form XXXXX or XXXXX-XXXX."},
        {6, P::General, kAleCountry,
         "Employer's Country: Must be between 1 and 15 characters and it should not have any numerics."},
        {7, P::General, kAleContactFirst,
         "Contact Person First Name: Contact person name must be upto 30 characters or less."},
        {8, P::General, kAleContactLast,
         "Contact Person Last Name: Contact person name must be upto 30 characters or less."},
        {9, P::General, kAleContactPhone, "Contact's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX."},
        {10, P::General, kAleEntityName,
         "Name of Designated Government Entity: Must be Between 1 and 30 characters."},
        {11, P::General, kAleEntityEIN,
         "EIN of Designated Government Entity: Must be of form XX-XXXXXXX or XXXXXXXXX."},
        {12, P::General, kAleEntityStreet,
         QStringLiteral("Address of Designated Government Entity: Must be between 1 and %1 characters.")
             .arg(kFiledStreetLength)},
        {13, P::General, kAleEntityCity,
         "City of Designated Government Entity: Must be between 1 and 22 characters."},
        {14, P::General, kAleEntityState,
         "State of Designated Government Entity - Please select a State or Province."},
        {15, P::General, kAleEntityZip,
         "ZIP of Designated Government Entity: Must be of form XXXXX or XXXXX-XXXX."},
        {16, P::General, kAleEntityCountry,
         "Country of Designated Government Entity: Must be between 1 and 15 characters and it should not "
         "have any numerics."},
        {19, P::General, kAleEntityFirst,
         "Contact Person of Designated Government First Name: Contact person name must be upto 30 "
         "characters or less."},
        {20, P::General, kAleEntityPhone,
         "Contact's Phone of Designated Government Entity: Must be of form XXX-XXX-XXXX or XXXXXXXXXX."},
        {kAleLine20Byte, P::General, kAleLine20,
         "Total number of Forms 1095-C (line 20): Must be a number of digits only."},
    };
    for (int line = 0; line < kAleGroupLines; ++line) {
        const AleGroupLine& row = kAleGroupTable[static_cast<std::size_t>(line)];
        const QString number = QString::number(36 + line);
        table.push_back({GroupNameByte(line), P::Aggregated, row.name,
                         "Aggregated ALE Name" + number + ": Must be between 1 and 30 characters."});
        table.push_back({GroupEinByte(line), P::Aggregated, row.ein,
                         "Aggregated ALE EIN No" + number + ": Must be of form XX-XXXXXXX or XXXXXXXXX."});
    }
    for (const AleMonthRow& row : kAleMonthTable) {
        const QString month = QString::fromUtf8(row.monthName);
        table.push_back({row.validity, P::Monthly, row.total, month + QString::fromUtf8(kCountMessage)});
        table.push_back(
            {row.fullTimeByte, P::Monthly, row.fullTime, month + QString::fromUtf8(kFullTimeNumberMessage)});
        table.push_back(
            {row.totalByte, P::Monthly, row.total, month + QString::fromUtf8(kTotalNumberMessage)});
    }
    table.push_back({127, P::General, kAleEntityLast,
                     "Contact Person of Designated Government Last Name: Contact person name must be upto 30 "
                     "characters or less."});
    table.push_back(
        {128, P::General, kAleProvince, "Employee's State - Must be between 1 and 25 characters."});
    std::sort(table.begin(), table.end(),
              [](const AleValidityEntry& a, const AleValidityEntry& b) { return a.index < b.index; });
    return table;
}

// Parts I and II in the order the list gives them; Part III follows, row by
// row, each row's counts that are not numbers before its comparison.
constexpr std::array<int, 22> kListOrder = {0,  1,  2,  3,  4,  128, 6,  5,  7,   8,  9,
                                            10, 11, 12, 13, 14, 15,  16, 19, 127, 20, 17};

std::vector<int> ListOrder()
{
    std::vector<int> order(kListOrder.begin(), kListOrder.end());
    for (const AleMonthRow& row : kAleMonthTable) {
        order.insert(order.end(), {row.fullTimeByte, row.totalByte, row.validity});
    }
    return order;
}

} // namespace

const std::vector<AleValidityEntry>& AleValidityTable()
{
    static const std::vector<AleValidityEntry> table = BuildTable();
    return table;
}

const AleValidityEntry* AleValidityEntryFor(int index)
{
    const std::vector<AleValidityEntry>& table = AleValidityTable();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [index](const AleValidityEntry& entry) { return entry.index == index; });
    return found == table.end() ? nullptr : &*found;
}

std::vector<QString> AleEmployerErrorList(const AleEmployerValidity& validity, bool isGroup,
                                          const std::function<QString(int index)>& noteOf)
{
    std::vector<QString> messages;
    const auto failed = [&validity](int index) { return validity[static_cast<std::size_t>(index)] == 0; };
    static const std::vector<int> order = ListOrder();
    for (const int index : order) {
        if (failed(index)) {
            messages.push_back(
                FailedFieldLine(AleValidityEntryFor(index)->message, noteOf ? noteOf(index) : QString()));
        }
    }
    if (!isGroup) {
        return messages;
    }
    const int first = kAleGroupFirstByte;
    const int last = GroupEinByte(kAleGroupLines - 1);
    bool allFailed = true;
    for (int index = first; index <= last; ++index) {
        allFailed = allFailed && failed(index);
    }
    if (allFailed) {
        messages.push_back(QString::fromUtf8(kAleGroupEmptyMessage));
        return messages;
    }
    for (int index = first; index <= last; ++index) {
        if (failed(index)) {
            messages.push_back(
                FailedFieldLine(AleValidityEntryFor(index)->message, noteOf ? noteOf(index) : QString()));
        }
    }
    return messages;
}

} // namespace lw

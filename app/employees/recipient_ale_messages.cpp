#include "app/employees/recipient_ale_messages.h"

#include "app/employees/covered_individual_messages.h"
#include "app/employees/employee_field_rules.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_gen_tab.h"

#include <array>

namespace lw {

namespace {

// Part I, in the order of the form (the country before the ZIP code).
constexpr std::array<ByteMessage, 11> kPartIMessages = {{
    {8, "Employee's Middle Name (Initial): Must be a letter."},
    {1, "Employee's Last Name: Must be between 1 and 20 characters."},
    {2, "Employee's SSN: Must be of form XXX-XX-XXXX or XXXXXXXXX."},
    {3, "Employee's Address: Must be between 1 and 35 characters."},
    {4, "Employee's City: Must be between 1 and 22 characters."},
    {5, "Employee's State - Please select a State or Province."},
    {141, "Employee's State - Must be between 1 and 25 characters."},
    {7, "Employee's Country: Must be between 1 and 15 characters and it should not have any numerics."},
    {6, "Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."},
    {9, "Employee's Plan Start Month: Must be between from 0 to 12."},
    {10, "Employee's age: Must be between from 0 to 120."},
}};

struct OfferLineMessages {
    const char* any; // null: the line has no such message
    const char* all;
    const char* month; // follows the month's three letters
};

constexpr std::array<OfferLineMessages, kOfferLines> kOfferMessages = {{
    {"Any of the 12 months or All months 'Offer of Coverage' must have value from '1A' to '1U', for more "
     "details "
     "refer instructions.",
     "All 'Offer of Coverage' must be of any value from '1A' to '1U', for more details refer instructions.",
     " 'Offer of Coverage' must be of any value from '1A' to '1U', for more details refer instructions."},
    {nullptr,
     "All month 'Employee Required Contribution' should be less than or equal to $3500, for more details "
     "refer "
     "instructions.",
     " month 'Employee Required Contribution' should be less than or equal to $3500, for more details refer "
     "instructions."},
    {nullptr,
     "All 'Section 4980H Transition Relief Indicator' must be of any value from '2A' To '2H', for more "
     "details "
     "refer instructions.",
     " 'Section 4980H Transition Relief Indicator' must be of any value from '2A' To '2H', for more details "
     "refer "
     "instructions."},
    {nullptr, "All 'ZIP Code' must be of form XXXXX or XXXXX-XXXX, for more details refer instructions.",
     " 'ZIP Code' must be of form XXXXX or XXXXX-XXXX, for more details refer instructions."},
}};

// A line 15 text that is no amount at all ("$95.00", "12.345") is told so,
// not that it is too large.
constexpr OfferLineMessages kLine15NotAmountMessages = {
    nullptr,
    "All month 'Employee Required Contribution' must be an amount such as 95.00 or 1,200.00 (no $ sign, "
    "two decimals at most).",
    " month 'Employee Required Contribution' must be an amount such as 95.00 or 1,200.00 (no $ sign, two "
    "decimals at most)."};

// The August text of line 16 has no "from".
constexpr const char* kLine16AugustMessage = "Aug 'Section 4980H Transition Relief Indicator' must be of any "
                                             "value '2A' To '2H', for more details refer "
                                             "instructions.";

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Individuals 1 to 18 stand on lines 18 to 35.
constexpr CoveredMessageRule kAleCoveredRule = {kAleCoveredRows, kAleFirstCoveredLine, 45, 122,
                                                kAleCoveredMonthsBase};

} // namespace

std::vector<QString> AleEmployeeMessages(const std::vector<unsigned char>& validity,
                                         const RecipientALEInfo& record)
{
    std::vector<QString> messages;
    const auto failed = [&validity](int byte) { return validity.at(static_cast<std::size_t>(byte)) == 0; };
    AddByteMessages(messages, validity, kPartIMessages, [&record](int byte) {
        if (byte == 8) {
            return MiddleInitialNote(QString::fromStdString(record.getMName()));
        }
        return byte == 1 ? FiledPersonNameNote(QString::fromStdString(record.getLName()))
                         : PlaceNote(byte, {3, 4, 141, 7}, record);
    });
    for (int line = 0; line < kOfferLines; ++line) {
        const OfferLineMessages& texts = kOfferMessages[static_cast<std::size_t>(line)];
        const auto textsFor = [&](int offerLine, int column) -> const OfferLineMessages& {
            const bool notAmount = offerLine == kLine15 && record.getEmpShare(column) == kFieldInvalid;
            return notAmount ? kLine15NotAmountMessages : texts;
        };
        const auto cellFailed = [&](int column) {
            return failed(AleGenFlagByte(11 + line * kOfferColumns + column));
        };
        bool anyMonthValid = false;
        for (int column = 1; column < kOfferColumns; ++column) {
            anyMonthValid = anyMonthValid || !cellFailed(column);
        }
        if (cellFailed(0)) {
            if (!anyMonthValid && texts.any != nullptr) {
                messages.push_back(QString::fromUtf8(texts.any));
                continue;
            }
            messages.push_back(QString::fromUtf8(textsFor(line, 0).all));
        }
        for (int column = 1; column < kOfferColumns; ++column) {
            if (!cellFailed(column)) {
                continue;
            }
            if (line == kLine16 && column == 8) {
                messages.push_back(QString::fromUtf8(kLine16AugustMessage));
            } else {
                messages.push_back(QString::fromUtf8(kMonthNames[static_cast<std::size_t>(column - 1)]) +
                                   QString::fromUtf8(textsFor(line, column).month));
            }
        }
    }
    AddCoveredIndividualMessages(
        messages, validity, kAleCoveredRule,
        {[&record](int k) { return record.getSSN(k); }, [&record](int k) { return record.getCName(k); },
         [&record](int k) { return record.getCLName(k); }, [&record](int k) { return record.getDOB(k); },
         [&record](int k) { return record.getCMName(k); }});
    return messages;
}

} // namespace lw

#pragma once
// A form that a print job delivered: the key of its record and what told that
// record apart when the form was printed. A key is no name: a record deleted
// while the job printed frees its key, and the next record added takes it
// (one more than the largest key). The printed mark goes only to a record that
// is still the one printed, so that a new employee under an old key does not
// pass for printed.

#include "library/records/company_ale_info.h"
#include "library/records/recipient_ale_info.h"
#include "library/records/recipient_gen_info.h"

#include <initializer_list>
#include <string>
#include <string_view>

struct PrintedForm {
    int key = -1;
    std::string identity; // PrintedIdentity of the record as printed
};

namespace lw::printed {

// The texts one after the other, each led by its length, so that no two
// lists of texts give the same identity.
inline std::string Identity(std::initializer_list<std::string_view> texts)
{
    std::string identity;
    for (const std::string_view text : texts) {
        identity += std::to_string(text.size());
        identity += ':';
        identity += text;
    }
    return identity;
}

} // namespace lw::printed

// Who a form is for: the employee's or responsible individual's name and SSN,
// the employer's name and EIN.
inline std::string PrintedIdentity(const RecipientALEInfo& employee)
{
    return lw::printed::Identity(
        {employee.getName(), employee.getMName(), employee.getLName(), employee.getSSN()});
}

inline std::string PrintedIdentity(const RecipientGENInfo& recipient)
{
    return lw::printed::Identity(
        {recipient.getName(), recipient.getMName(), recipient.getLName(), recipient.getSSN()});
}

inline std::string PrintedIdentity(const CompanyALEInfo& employer)
{
    return lw::printed::Identity({employer.getName(), employer.getEIN()});
}

#pragma once
// A form that a print job delivered: the key of its record, the serial of the
// record's row and what told that record apart when the form was printed. A
// key is no name: a record deleted while the job printed frees its key, and
// the next record added takes it (one more than the largest key). The serial
// is the row's own number, which the stores never give out twice in a file
// and which no correction of the record changes. The printed mark goes only to
// a record that is still the row printed and still shows the names and SSN
// printed, so that neither a new employee under an old key nor a form whose
// person was changed after it printed passes for printed.

#include "library/database/text_helpers.h"
#include "library/records/company_ale_info.h"
#include "library/records/recipient_ale_info.h"
#include "library/records/recipient_gen_info.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct PrintedForm {
    int key = -1;
    std::string identity;     // PrintedIdentity of the record as printed
    std::int64_t serial = -1; // the serial of its row; below 0 when not compared
};

// A record's row as a print job finds it: its key, its serial and the names
// the job's messages give it; with the record read whole, its SSN (an
// employer's EIN), so that a message can say that number changed.
struct PrintedRow {
    int key = -1;
    std::int64_t serial = -1;
    std::string firstName;
    std::string middleName;
    std::string lastName;
    std::string ssn = {};
};

// The printed forms a job could not mark: the keys of those whose row is gone
// (deleted, another record perhaps under its key), and the rows, as now
// stored, of those that still stand but show another name or SSN than the form.
struct UnmarkedForms {
    std::vector<int> deleted;
    std::vector<PrintedRow> changed;
};

namespace lw::printed {

// The texts one after the other, each led by its length, so that no two
// lists of texts give the same identity. Trailing blanks do not count: the
// stores drop them whenever they write a record, and the form looks the same.
inline std::string Identity(std::initializer_list<std::string> texts)
{
    std::string identity;
    for (std::string text : texts) {
        ::TrimTrailingSpaces(text);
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

// The names a print job's messages give the record's form, with its SSN; an
// employer has only its name, and its EIN.
template <class Recipient> PrintedRow PrintedNames(const Recipient& recipient)
{
    return {recipient.getPK(), -1, recipient.getName(), recipient.getMName(), recipient.getLName(),
            recipient.getSSN()};
}

inline PrintedRow PrintedNames(const CompanyALEInfo& employer)
{
    return {employer.getPK(), -1, employer.getName(), {}, {}, employer.getEIN()};
}

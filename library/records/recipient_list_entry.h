#pragma once
// One row of an employee list as the lists show it: the employee's key, its
// employer's key and the three names. The lists read no more than this; an
// editor reads the full record of the one employee it shows.

#include <string>

struct RecipientListEntry {
    int pk = -1;          // -1 when the row has no key
    int employerKey = -1; // Company_FK (company_FK of a Form 1095-B recipient)
    std::string lastName;
    std::string firstName; // the responsible individual's first name on Form 1095-B
    std::string middleName;
};

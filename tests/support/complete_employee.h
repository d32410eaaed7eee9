#pragma once
// A Form 1095-C employee with everything the editor insists on, so that a
// test can store it without the editor's questions.

#include "library/records/recipient_ale_info.h"

namespace lw::test {

inline void MakeAleEmployeeComplete(RecipientALEInfo& employee)
{
    employee.setSSN("123-45-6789");
    employee.setStreet("22 Oak Lane");
    employee.setCity("Columbus");
    employee.setState("Ohio-OH");
    employee.setCountry("US");
    employee.setZip("43004");
    employee.setAllOffCov("1E");
    employee.setAllEmpShare(12500);
    employee.setAllSection("2C");
}

} // namespace lw::test

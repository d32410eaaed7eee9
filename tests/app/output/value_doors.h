#pragma once
// The employer editors' boxes for the table of doors (value_doors_test.cpp),
// asked in a file of their own: the employer and employee editors' headers
// name their controls alike.

#include <string>

namespace lw::test {

enum class EmployerBox {
    AleName,
    AleEntityName,
    AleContactFirst,
    AleContactLast,
    AleEntityFirst,
    AleEntityLast,
    AleCity,
    AleEntityCity,
    GenName,
    GenIssuerName,
    GenContactFirst,
    GenContactMiddle,
    GenContactLast,
    GenCity,
    GenIssuerCity,
};

// Whether the box's check at Update takes the value, or lists it with the
// name as it will be filed, which Continue Anyway keeps.
bool EmployerEditorTakes(EmployerBox box, const std::string& value);
// The same of a group member's name on the Form 1094-C editor's Part IV,
// given with its EIN.
bool GroupMemberTakes(const std::string& value);

} // namespace lw::test

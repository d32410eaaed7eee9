#pragma once
// Moves an employer with all its employees from one form family to the other
// inside the open company database. The caller builds the new records; the
// store adds them and removes the old ones in one transaction, so that the
// file ends either fully converted or exactly as it was.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <cstddef>
#include <functional>
#include <vector>

class LW_API EmployerConversionClass {
public:
    // Told the number of employees moved so far after each one; false stops
    // the conversion, which then answers 0 with nothing changed.
    using Step = std::function<bool(std::size_t moved)>;

    // Adds the new Form 1094-B filer and, under its new key, one new recipient
    // for each old employee (newRecipients[i] replaces oldEmployeeKeys[i]);
    // deletes each old employee and then the old employer. 1 when all of it
    // was committed; 0 otherwise, with nothing changed. An employer that still
    // has employees after the deletes makes it fail rather than be refused
    // with a message.
    int ConvertALEtoGeneral(int oldEmployerKey, CompanyGENInfo newFiler, std::vector<int> oldEmployeeKeys,
                            std::vector<RecipientGENInfo> newRecipients, const Step& step = {});
    // The same from a Form 1094-B filer and its recipients to a Form 1094-C
    // employer and its employees.
    int ConvertGeneraltoALE(int oldFilerKey, CompanyALEInfo newEmployer, std::vector<int> oldRecipientKeys,
                            std::vector<RecipientALEInfo> newEmployees, const Step& step = {});
};

#pragma once
// Moves an employer with all its employees from one form family to the other
// inside the open company database. The caller builds each new record from
// its old one; the store reads the old employees one at a time, adds each new
// one and removes its old one as it goes, all in one transaction, so that the
// file ends either fully converted or exactly as it was, and no more than one
// employee's records are held at once.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <cstddef>
#include <functional>

class LW_API EmployerConversionClass {
public:
    // What the conversion does: first it reads the keys of the old
    // employees, then it converts them one by one.
    enum class Stage { Reading, Converting };
    // Told the stage and the employees done in it: after each key read, and
    // before each employee converted and once after the last; false stops
    // the conversion, which then answers 0 with nothing changed.
    using Step = std::function<bool(Stage stage, std::size_t done)>;
    // Builds the new record of one old employee; it gets no key, and the
    // store sets its employer.
    using ToGeneral = std::function<RecipientGENInfo(const RecipientALEInfo& employee)>;
    using ToAle = std::function<RecipientALEInfo(const RecipientGENInfo& recipient)>;

    // Adds the new Form 1094-B filer and, under its new key, one new recipient
    // for each old employee, in the order the employer's employees are read,
    // each added just before its old employee is deleted; then deletes the
    // old employer. 1 when all of it was committed; 0 otherwise, with nothing
    // changed. An employer that still has employees after the deletes makes
    // it fail rather than be refused with a message.
    int ConvertALEtoGeneral(int oldEmployerKey, CompanyGENInfo newFiler, const ToGeneral& build,
                            const Step& step = {});
    // The same from a Form 1094-B filer and its recipients to a Form 1094-C
    // employer and its employees.
    int ConvertGeneraltoALE(int oldFilerKey, CompanyALEInfo newEmployer, const ToAle& build,
                            const Step& step = {});
};

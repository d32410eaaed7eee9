#include "app/employees/employee_field_rules.h"

#include "app/common/validators.h"

namespace lw {

bool IsBlankText(const QString& text)
{
    return !text.isEmpty() && text.trimmed().isEmpty();
}

bool IsZipOrPostalCode(const QString& text, bool notInUS)
{
    return IsValidZip(text) || (notInUS && IsForeignPostalCode(text));
}

} // namespace lw

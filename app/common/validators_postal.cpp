// The foreign postal code follows the IRS file's own rule, so that what an
// editor accepts is what the e-file writers can write.

#include "app/common/irs_value_rules.h"
#include "app/common/validators.h"

namespace lw {

bool IsForeignPostalCode(const QString& text)
{
    return lw::irs::IsValid(lw::irs::ValueType::ForeignPostalCode, text.toStdString());
}

} // namespace lw

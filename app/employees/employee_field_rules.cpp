#include "app/employees/employee_field_rules.h"

#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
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

bool IsFiledBirthDate(std::string_view text)
{
    // The e-file writer's own rule, so what is stored validated is filed: a
    // real date written YYYY-MM-DD in its range, read on the bytes.
    return lw::irs::IsValid(lw::irs::ValueType::BirthDate, text);
}

bool IsFiledBirthDate(const QString& text)
{
    return IsFiledBirthDate(std::string_view(text.toStdString()));
}

QString BirthDateRangeReason(const QString& text)
{
    if (!IsValidDate(text) || IsFiledBirthDate(text)) {
        return QString();
    }
    return QStringLiteral("Must be a date from %1 to %2.")
        .arg(QString::fromUtf8(lw::irs::kEarliestBirthDate.data(), lw::irs::kEarliestBirthDate.size()),
             QString::fromUtf8(lw::irs::kLatestBirthDate.data(), lw::irs::kLatestBirthDate.size()));
}

QString DashedDate(const QString& text)
{
    if (text.size() != 10 || text[4] != u'/' || text[7] != u'/') {
        return text;
    }
    QString dashed = text;
    dashed[4] = u'-';
    dashed[7] = u'-';
    return dashed;
}

bool IsEmployeeNameText(const QString& text)
{
    return IsFiledPersonName(text);
}

} // namespace lw

#include "app/common/typing_limits.h"

#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "platform/ui/dialog.h"

#include <algorithm>

namespace lw {

namespace {

const QString& AsFiled()
{
    static const QString words = QStringLiteral("as filed");
    return words;
}

qsizetype FiledBusinessNameLength(const QString& name)
{
    return static_cast<qsizetype>(
        irs::Filtered(irs::ValueType::BusinessNameLine1, name.toStdString()).size());
}

qsizetype FiledCityLength(const QString& city)
{
    return static_cast<qsizetype>(FiledCity(city.toStdString()).size());
}

} // namespace

void LimitToFiledBusinessName(lw::ui::Dialog& dialog, int box, const QString& stored)
{
    const qsizetype most = std::max<qsizetype>(kFiledBusinessNameLength, FiledBusinessNameLength(stored));
    dialog.LimitTextKeepingWhole(box, static_cast<int>(most), FiledBusinessNameLength, AsFiled());
}

void LimitToFiledPersonName(lw::ui::Dialog& dialog, int box)
{
    dialog.LimitTextKeepingWhole(box, kFiledPersonNameLength, FiledPersonNameLength, AsFiled());
}

void LimitToFiledCity(lw::ui::Dialog& dialog, int box)
{
    dialog.LimitTextKeepingWhole(box, kFiledCityLength, FiledCityLength, AsFiled());
}

void LimitToFiledMiddleInitial(lw::ui::Dialog& dialog, int box)
{
    dialog.LimitTextFitting(
        box, 1, [](const QString& text) { return QString::fromStdString(MiddleInitial(text.toStdString())); },
        QStringLiteral("This box takes the initial of a middle name, as the IRS filing files it."));
}

void LimitToFiledStreet(lw::ui::Dialog& dialog, int box)
{
    dialog.LimitTextKeepingWhole(box, kFiledStreetLength, FiledStreetLength, AsFiled());
}

void LimitBox(lw::ui::Dialog& dialog, int box, ValueKind kind, int typedLimit)
{
    switch (kind) {
    case ValueKind::BusinessName:
        LimitToFiledBusinessName(dialog, box);
        return;
    case ValueKind::PersonName:
        LimitToFiledPersonName(dialog, box);
        return;
    case ValueKind::City:
        LimitToFiledCity(dialog, box);
        return;
    case ValueKind::MiddleInitial:
        LimitToFiledMiddleInitial(dialog, box);
        return;
    case ValueKind::Street:
        LimitToFiledStreet(dialog, box);
        return;
    case ValueKind::Other:
    case ValueKind::State:
    case ValueKind::Province:
    case ValueKind::Ein:
    case ValueKind::Zip:
        break;
    }
    dialog.LimitText(box, typedLimit);
}

} // namespace lw

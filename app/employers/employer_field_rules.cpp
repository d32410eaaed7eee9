#include "app/employers/employer_field_rules.h"

#include "app/common/validators.h"

namespace lw {

bool PassesRule(EmployerFieldRule rule, const QString& text, bool notInUS)
{
    using R = EmployerFieldRule;
    switch (rule) {
    case R::Name:
        return IsLengthInRange(text, 1, 30);
    case R::EIN:
        return IsValidEIN(text);
    case R::Street35:
        return IsAddressText(text, 35);
    case R::Street30:
        return IsAddressText(text, 30);
    case R::CityNoDigits:
        return IsTextWithoutDigits(text, 25);
    case R::City25:
        return IsLengthInRange(text, 1, 25);
    case R::StateList:
        return !text.isEmpty() && text != QStringLiteral("None");
    case R::Province:
        return IsLettersText(text, 25);
    case R::Country:
        return IsLengthInRange(text, 1, 15) && IsLettersText(text, 15);
    case R::Zip:
        return IsValidZip(text) || (notInUS && IsForeignPostalCode(text));
    case R::UsZip:
        return IsValidZip(text);
    case R::Person:
        return IsPersonNameText(text);
    case R::Business:
        return IsBusinessNameText(text);
    case R::Phone:
        return IsValidPhone(text);
    }
    return false;
}

} // namespace lw

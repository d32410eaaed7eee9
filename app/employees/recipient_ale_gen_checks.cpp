#include "app/employees/recipient_ale_gen_checks.h"

#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/employees/employee_field_rules.h"

namespace lw {

namespace {

enum Flag : int {
    kFirstNameFlag = 0,
    kLastNameFlag = 1,
    kSsnFlag = 2,
    kStreetFlag = 3,
    kCityFlag = 4,
    kStateFlag = 5,
    kZipFlag = 6,
    kCountryFlag = 7,
    kMiddleInitialFlag = 8,
    kPlanStartFlag = 9,
    kAgeFlag = 10,
    kProvinceFlag = 63,
};

int OfferFlag(int line, int column)
{
    return 11 + line * kOfferColumns + column;
}

void CheckOfferLines(const AleGeneralTexts& texts, AleGeneralFlags& flags)
{
    const auto& line14 = texts.offers[kLine14];
    const auto set = [&flags](int line, int column, bool valid) {
        flags[static_cast<std::size_t>(OfferFlag(line, column))] = valid ? 1 : 0;
    };
    const auto text = [&texts](int line, int column) -> const QString& {
        return texts.offers[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
    };
    bool anyMonth = false;
    for (int column = 1; column < kOfferColumns; ++column) {
        anyMonth = anyMonth || !line14[static_cast<std::size_t>(column)].isEmpty();
    }
    if (!anyMonth && line14[0].isEmpty()) {
        for (int column = 0; column < kOfferColumns; ++column) {
            set(kLine14, column, false);
        }
        return;
    }
    if (!anyMonth) {
        set(kLine14, 0, IsValidLine14Code(text(kLine14, 0)));
        set(kLine15, 0, IsValidContributionAmount(text(kLine15, 0)));
        set(kLine16, 0, IsValidLine16Code(text(kLine16, 0)));
        if (!text(kLine17, 0).isEmpty()) {
            set(kLine17, 0, IsValidZip(text(kLine17, 0)));
        }
        return;
    }
    for (int column = 1; column < kOfferColumns; ++column) {
        if (!text(kLine14, column).isEmpty()) {
            set(kLine14, column, IsValidLine14Code(text(kLine14, column)));
        }
        // A line 16 code is judged whenever it is there, as lines 15 and 17 are.
        if (!text(kLine16, column).isEmpty()) {
            set(kLine16, column, IsValidLine16Code(text(kLine16, column)));
        }
        if (!text(kLine15, column).isEmpty()) {
            set(kLine15, column, IsValidContributionAmount(text(kLine15, column)));
        }
        if (!text(kLine17, column).isEmpty()) {
            set(kLine17, column, IsValidZip(text(kLine17, column)));
        }
    }
}

} // namespace

AleGeneralFlags CheckAleGeneral(const AleGeneralTexts& texts)
{
    AleGeneralFlags flags;
    flags.fill(1);
    const auto set = [&flags](int flag, bool valid) {
        flags[static_cast<std::size_t>(flag)] = valid ? 1 : 0;
    };
    set(kFirstNameFlag, IsEmployeeNameText(texts.firstName));
    // Only the initial of the middle name is filed: none is fine, one given
    // is judged as the filing judges it, so that it is never a gap only at
    // the e-file.
    set(kMiddleInitialFlag, IsFiledMiddleInitial(texts.middleInitial));
    set(kLastNameFlag, IsEmployeeNameText(texts.lastName));
    set(kSsnFlag, IsValidSSN(texts.ssn));
    set(kStreetFlag, IsFiledStreet(texts.street));
    set(kCityFlag, IsFiledCity(texts.city));
    if (!texts.notInUS) {
        set(kStateFlag, !texts.stateEntry.isEmpty() && texts.stateEntry != QStringLiteral("None"));
    }
    set(kZipFlag, IsZipOrPostalCode(texts.zip, texts.notInUS));
    set(kCountryFlag, IsCountryText(texts.country) && !IsBlankText(texts.country));
    set(kPlanStartFlag, IsPlanStartMonthText(texts.planStartMonth));
    set(kAgeFlag, IsAgeText(texts.age));
    if (texts.notInUS) {
        set(kProvinceFlag, IsProvinceText(texts.province) && !IsBlankText(texts.province));
    }
    CheckOfferLines(texts, flags);
    return flags;
}

} // namespace lw

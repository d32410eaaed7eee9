#include "app/employees/recipient_gen_gen_checks.h"

#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_field_rules.h"
#include "app/employers/employer_field_rules.h"
#include "app/output/air_groups.h"

namespace lw {

const std::array<GenFlagPlace, kGenGenFlagCount> kGenGenFlagPlaces = {{
    {0, 0, 1111},    // first name
    {1, 1, 1110},    // last name
    {2, 2, 1109},    // SSN or other TIN
    {3, 3, 1108},    // date of birth
    {4, 4, 1107},    // street
    {5, 5, 1106},    // city
    {6, 6, 1105},    // state list
    {7, 7, 1104},    // ZIP
    {8, 8, 1103},    // country
    {9, 9, 1101},    // origin of the coverage
    {10, 10, -1},    // no field
    {11, 11, -1},    // no field
    {12, 67, 1122},  // middle name
    {13, 68, 1115},  // employer name
    {14, 69, 1114},  // employer EIN
    {15, 70, 1113},  // employer street
    {16, 71, 1121},  // employer city
    {17, 72, 1116},  // employer state
    {18, 73, 1117},  // employer country
    {19, 74, 1118},  // employer ZIP
    {20, 75, 1119},  // issuer name
    {21, 76, 1120},  // issuer EIN
    {22, 77, 1699},  // issuer telephone
    {23, 78, 1704},  // issuer street
    {24, 79, 1706},  // issuer city
    {25, 80, -1},    // issuer state: the list is never coloured
    {26, 81, 1132},  // issuer country
    {27, 82, 1705},  // issuer ZIP
    {28, 101, 2414}, // state or province outside the US
}};

namespace {

enum Flag : int {
    kFirstNameFlag = 0,
    kLastNameFlag = 1,
    kSsnFlag = 2,
    kDateOfBirthFlag = 3,
    kStreetFlag = 4,
    kCityFlag = 5,
    kStateFlag = 6,
    kZipFlag = 7,
    kCountryFlag = 8,
    kOriginFlag = 9,
    kMiddleNameFlag = 12,
    kSponsorNameFlag = 13,
    kSponsorEinFlag = 14,
    kSponsorStreetFlag = 15,
    kSponsorCityFlag = 16,
    kSponsorStateFlag = 17,
    kSponsorZipFlag = 19,
    kProvinceFlag = 28,
};

bool IsOriginLetter(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    return (first >= QLatin1Char('A') && first <= QLatin1Char('G')) ||
           (first >= QLatin1Char('a') && first <= QLatin1Char('g'));
}

// Lines 10 to 15 as the page shows them, as the filing would read them.
lw::air::SponsorLines SponsorLinesOf(const GenGeneralTexts& texts)
{
    lw::air::SponsorLines lines;
    lines.selfInsured = texts.selfInsured;
    lines.copied = texts.sponsorCopied;
    lines.name = texts.sponsorName.toStdString();
    lines.ein = texts.sponsorEIN.toStdString();
    lines.address = lw::air::AirAddress{texts.sponsorStreet.toStdString(),
                                        texts.sponsorCity.toStdString(),
                                        texts.sponsorState.toStdString(),
                                        texts.sponsorZip.toStdString(),
                                        {},
                                        false};
    return lines;
}

} // namespace

GenGeneralFlags CheckGenGeneral(const GenGeneralTexts& texts)
{
    GenGeneralFlags flags;
    flags.fill(1);
    const auto set = [&flags](int flag, bool valid) {
        flags[static_cast<std::size_t>(flag)] = valid ? 1 : 0;
    };
    // Without either name the last name, SSN and date of birth are not judged.
    if (!texts.firstName.isEmpty() || !texts.lastName.isEmpty()) {
        set(kLastNameFlag, IsEmployeeNameText(texts.lastName));
        const SsnDateCheck pair = CheckSsnAndDateOfBirth(texts.ssn, DashedDate(texts.dateOfBirth));
        set(kSsnFlag, pair.ssn);
        set(kDateOfBirthFlag, pair.dateOfBirth);
    }
    set(kFirstNameFlag, IsEmployeeNameText(texts.firstName));
    // The middle name is filed whole: none is fine, one given is judged as
    // the other names are, so that it is never a gap only at the e-file.
    set(kMiddleNameFlag, texts.middleName.isEmpty() || IsEmployeeNameText(texts.middleName));
    set(kStreetFlag, IsFiledStreet(texts.street));
    set(kCityFlag, IsFiledCity(texts.city));
    if (texts.notInUS) {
        set(kProvinceFlag, IsProvinceText(texts.state) && !IsBlankText(texts.state));
    } else {
        set(kStateFlag, !texts.state.isEmpty() && texts.state != QStringLiteral("None"));
    }
    set(kOriginFlag, IsOriginLetter(texts.origin));
    set(kZipFlag, IsZipOrPostalCode(texts.zip, texts.notInUS));
    set(kCountryFlag, IsCountryText(texts.country) && !IsBlankText(texts.country));
    // The sponsor is filed as given: its name by the filing's rule of a
    // business name, shown as filed without a "?" ending a word, its EIN,
    // street, city, state and ZIP code, an address in the US, by the rules
    // the employer editors ask of theirs.
    // A line the filing needs and finds missing fails as well: a sponsor
    // given in part is filed whole or refused.
    const lw::air::MissingSponsorLines missing = lw::air::MissingSponsorLinesOf(SponsorLinesOf(texts));
    set(kSponsorNameFlag,
        !missing.name && (texts.sponsorName.isEmpty() || TypedBusinessNameNote(texts.sponsorName).isEmpty()));
    const auto given = [&set](int flag, bool isMissing, const QString& text, EmployerFieldRule rule) {
        set(flag, !isMissing && (text.isEmpty() || PassesRule(rule, text, false)));
    };
    given(kSponsorEinFlag, missing.ein, texts.sponsorEIN, EmployerFieldRule::EIN);
    given(kSponsorStreetFlag, missing.street, texts.sponsorStreet, EmployerFieldRule::Street);
    given(kSponsorCityFlag, missing.city, texts.sponsorCity, EmployerFieldRule::City);
    given(kSponsorStateFlag, missing.state, texts.sponsorState, EmployerFieldRule::TypedState);
    given(kSponsorZipFlag, missing.zip, texts.sponsorZip, EmployerFieldRule::UsZip);
    return flags;
}

} // namespace lw

#pragma once
// Rules that the checks of both employee editors' General Information pages
// apply beside the shared validators.

#include "app/common/name_characters.h"

#include <QString>
#include <string>
#include <string_view>

namespace lw {

// A text of blanks only: a save would store it empty-looking, so a check fails it.
bool IsBlankText(const QString& text);
// A ZIP code, or, for an address outside the US, a foreign postal code as the
// IRS takes it.
bool IsZipOrPostalCode(const QString& text, bool notInUS);
// A real date written YYYY-MM-DD that the e-file takes as a date of birth:
// not after the end of the tax year and not more than 120 years before it.
bool IsFiledBirthDate(const QString& text);
bool IsFiledBirthDate(std::string_view text);
// The reason a date of birth that failed its check gives when it is a real
// date written YYYY-MM-DD: the range the e-file takes ("Must be a date from
// 1905-12-31 to 2025-12-31."); empty for a text of any other form.
QString BirthDateRangeReason(const QString& text);
// A date typed YYYY/MM/DD written YYYY-MM-DD; any other text as it is.
QString DashedDate(const QString& text);

// A person's name as the employee checks take it: the filing's verdict
// (IsFiledPersonName), the rule every door asks of a person's name.
bool IsEmployeeNameText(const QString& text);

} // namespace lw

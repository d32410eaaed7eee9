#pragma once
// Rules that the checks of both employee editors' General Information pages
// apply beside the shared validators.

#include <QString>

namespace lw {

// A text of blanks only: a save would store it empty-looking, so a check fails it.
bool IsBlankText(const QString& text);
// A ZIP code, or, for an address outside the US, a foreign postal code as the
// IRS takes it.
bool IsZipOrPostalCode(const QString& text, bool notInUS);
// A real date written YYYY-MM-DD that the e-file takes as a date of birth:
// not after the end of the tax year and not more than 120 years before it.
bool IsFiledBirthDate(const QString& text);

} // namespace lw

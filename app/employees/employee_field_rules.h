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

} // namespace lw

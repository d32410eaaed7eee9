#pragma once
// The checks of the Form 1095-C General Information page, as a function from
// the page's texts to its validity flags, so that they run without a window.

#include "app/employees/recipient_ale_gen_tab.h"

#include <QString>
#include <array>

namespace lw {

// The page's texts as typed (nothing trimmed).
struct AleGeneralTexts {
    bool notInUS = false;
    QString firstName;
    QString middleInitial;
    QString lastName;
    QString ssn;
    QString street;
    QString city;
    QString stateEntry; // the text the state list shows
    QString province;   // the state typed for an address outside the US
    QString country;
    QString zip;
    QString planStartMonth;
    QString age;
    // Lines 14 to 17 by column: 0 "All 12 Months", 1 to 12 the months.
    std::array<std::array<QString, kOfferColumns>, kOfferLines> offers;
};

using AleGeneralFlags = std::array<unsigned char, kAleGenFlagCount>;

// 1 = valid, by the flag numbers of the page.
AleGeneralFlags CheckAleGeneral(const AleGeneralTexts& texts);

} // namespace lw

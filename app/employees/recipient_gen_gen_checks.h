#pragma once
// The checks of the Form 1095-B General Information page, as a function from
// the page's texts to its 29 validity flags, so that they run without a window.

#include <QString>
#include <array>

namespace lw {

// The page's Part I texts as typed (nothing trimmed), and the sponsor's name,
// EIN, street, city, state and ZIP code (Part II), which the filing judges
// when given and requires as the filing's sponsoring employer does
// (lw::air::MissingSponsorLinesOf): none for self-insured coverage, the
// employer's information copied whole. The issuer block, the employer's
// own, carries no rule here.
struct GenGeneralTexts {
    bool selfInsured = false;
    bool sponsorCopied = false; // Copy Employer Information
    bool notInUS = false;
    QString firstName;
    QString middleName;
    QString lastName;
    QString ssn;
    QString dateOfBirth;
    QString street;
    QString city;
    QString state; // the entry the list shows, or the text typed outside the US
    QString country;
    QString zip;
    QString origin;
    QString sponsorName;
    QString sponsorEIN;
    QString sponsorStreet;
    QString sponsorCity;
    QString sponsorState;
    QString sponsorZip;
};

// Flags 0 to 11 go to validity bytes 0 to 11, flags 12 to 27 to bytes 67 to
// 82, flag 28 to byte 101.
inline constexpr int kGenGenFlagCount = 29;
using GenGeneralFlags = std::array<unsigned char, kGenGenFlagCount>;

struct GenFlagPlace {
    int flag;
    int byte;
    int control; // -1: no control is coloured
};
extern const std::array<GenFlagPlace, kGenGenFlagCount> kGenGenFlagPlaces;

// 1 = valid, by the flag numbers of the page.
GenGeneralFlags CheckGenGeneral(const GenGeneralTexts& texts);

} // namespace lw

#pragma once
// The Form 1095-B employee's message list: one message per failed validity
// byte, in the order of the form's fields.

#include "library/records/records.h"

#include <QString>
#include <vector>

namespace lw {

// The validity bytes of the sponsor's name (line 10), EIN (line 11), street
// (line 12), city (line 13), state (line 14) and ZIP code (line 15).
inline constexpr int kGenSponsorNameByte = 68;
inline constexpr int kGenSponsorEinByte = 69;
inline constexpr int kGenSponsorStreetByte = 70;
inline constexpr int kGenSponsorCityByte = 71;
inline constexpr int kGenSponsorStateByte = 72;
inline constexpr int kGenSponsorZipByte = 74;
inline constexpr const char* kGenSponsorNameMessage =
    "Employer's Name (line 10): Must be a name the IRS filing takes.";

// Individuals 1 to 18 stand on lines 23 to 40: first name, SSN and date of
// birth at 9 + 3k, last name at 82 + k; whether a month of coverage is
// checked at 101 + k, after the bytes of the record's fields.
inline constexpr int kGenCoveredNameBase = 9;
inline constexpr int kGenCoveredLastNameBase = 82;
inline constexpr int kGenCoveredMonthsBase = 101;
inline constexpr int kGenFirstCoveredLine = 23;

// Whether the form lists a covered individual the filing writes (one with
// both names), which a Form 1095-B needs: after the middle initials' bytes.
inline constexpr int kGenCoveredIndividualByte = 138;
inline constexpr const char* kGenNoCoveredIndividualMessage =
    "Employee's Covered Individuals (lines 23 to 40): A Form 1095-B lists at least one covered individual, "
    "with a first and a last name.";

// Reads the validity bytes and, for the date-of-birth texts, the SSNs of the
// recipient and of the covered individuals in the record.
std::vector<QString> GenEmployeeMessages(const std::vector<unsigned char>& validity,
                                         const RecipientGENInfo& record);

} // namespace lw

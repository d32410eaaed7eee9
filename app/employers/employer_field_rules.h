#pragma once
// The rules the two employer editors check their fields by, one per kind of
// field, so that both editors judge a field of one kind alike.

#include <QString>

namespace lw {

enum class EmployerFieldRule {
    Name,         // 1 to 30 characters
    EIN,          // IsValidEIN
    Street35,     // IsAddressText, at most 35
    Street30,     // IsAddressText, at most 30
    CityNoDigits, // IsTextWithoutDigits, at most 25
    City25,       // 1 to 25 characters
    StateList,    // the list shows neither "None" nor nothing
    Province,     // IsLettersText, at most 25
    Country,      // 1 to 15 characters, IsLettersText
    Zip,          // US form; a foreign postal code too while the address is outside the US
    UsZip,        // US form only
    Person,       // IsPersonNameText
    Business,     // IsBusinessNameText
    Phone,        // IsValidPhone
};

bool PassesRule(EmployerFieldRule rule, const QString& text, bool notInUS);

} // namespace lw

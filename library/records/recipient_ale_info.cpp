#include "library/records/recipient_ale_info.h"

#include "library/database/text_helpers.h"

namespace {

constexpr int kGeneralRecordType = 1;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Three digits, a hyphen, two digits, a hyphen and four digits.
bool IsHyphenatedSsn(const std::string& text)
{
    if (text.size() != 11) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphenHere = i == 3 || i == 6;
        if (hyphenHere ? text[i] != '-' : !IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

RecipientALEInfo::~RecipientALEInfo() = default;

bool RecipientALEInfo::isValid() const
{
    if (Type_ == kGeneralRecordType) {
        return false;
    }
    // An SSN is usually written NNN-NN-NNNN; the plain and employer forms of
    // the tax id check are accepted as well.
    const bool ssnValid = IsTaxIdTextValid(SSN_) || IsHyphenatedSsn(SSN_);
    const bool nameValid = IsTextLengthValid(Name_, 0);
    const bool streetValid = IsTextLengthValid(Street_, 1);
    const bool cityValid = IsTextLengthValid(City_, 1);
    const bool zipValid = IsZipTextValid(Zip_);
    return nameValid && ssnValid && streetValid && cityValid && zipValid;
}

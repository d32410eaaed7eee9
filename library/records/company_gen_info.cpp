#include "library/records/company_gen_info.h"

namespace {

constexpr std::size_t kAreaCodeDigits = 3;

std::string DigitsOf(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

} // namespace

CompanyGENInfo::CompanyGENInfo() = default;
CompanyGENInfo::~CompanyGENInfo() = default;

std::string CompanyGENInfo::getAreaCode() const
{
    return DigitsOf(Phone_).substr(0, kAreaCodeDigits);
}

std::string CompanyGENInfo::getNonAreaCode() const
{
    const std::string digits = DigitsOf(Phone_);
    return digits.size() > kAreaCodeDigits ? digits.substr(kAreaCodeDigits) : std::string();
}

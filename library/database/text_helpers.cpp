#include "library/database/text_helpers.h"

#include "platform/system/text_conversion.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr std::size_t kMaxTextLength = 40;

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The white space a trailing trim removes. All of it is ASCII, so removing it
// byte by byte never cuts into a multi-byte UTF-8 character.
bool IsWhiteSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// True when every byte is a digit except the one at `hyphenAt`, which is a hyphen.
bool DigitsWithHyphenAt(const std::string& text, std::size_t hyphenAt)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == hyphenAt ? text[i] != '-' : !IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

constexpr std::size_t kNoHyphen = std::string::npos;

// One accepted form of a number text: its length and where its hyphen stands.
struct DigitForm {
    std::size_t length;
    std::size_t hyphenAt;
};

bool MatchesDigitForm(const std::string& text, std::initializer_list<DigitForm> forms)
{
    for (const DigitForm& form : forms) {
        if (text.size() == form.length) {
            return DigitsWithHyphenAt(text, form.hyphenAt);
        }
    }
    return false;
}

} // namespace

std::string IntToText(int value)
{
    return std::to_string(value);
}

std::string Int64ToText(std::int64_t value)
{
    return std::to_string(value);
}

std::string TrimTrailingSpaces(std::string& text)
{
    // Only a text whose very last byte is a space loses its trailing white
    // space; one that ends in a tab or a line break is stored as typed.
    if (text.size() >= 2 && text.back() == ' ') {
        const auto keep = std::find_if_not(text.rbegin(), text.rend(), IsWhiteSpace);
        text.erase(keep.base(), text.end());
    }
    return text;
}

bool IsTextLengthValid(std::string text, int minimum)
{
    const std::size_t length = lw::Utf8Length(text);
    return static_cast<long long>(length) >= minimum && length <= kMaxTextLength;
}

bool IsTaxIdTextValid(std::string text)
{
    // Eleven characters can never hold a hyphen at index 2 and nine digits.
    return MatchesDigitForm(text, {{9, kNoHyphen}, {10, 2}});
}

bool IsZipTextValid(std::string text)
{
    return MatchesDigitForm(text, {{5, kNoHyphen}, {10, 5}});
}

// Checks of identifying numbers and codes, and the conversions between the
// texts of numeric fields and the values the records keep.

#include "app/common/builtin_lists.h"
#include "app/common/irs_value_rules.h"
#include "app/common/validators.h"
#include "app/common/validators_ascii.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace lw {

namespace {

// True when the text has the pattern's length and, place by place, a digit
// where the pattern has "N" and the pattern's own character elsewhere.
bool MatchesPattern(const QString& text, const char* pattern)
{
    // Reads the pattern as Latin-1. For example "123-45-6789" matches "NNN-NN-NNNN", while
    // "123456789" fails that pattern on length and must match "NNNNNNNNN" instead.
    const QLatin1StringView shape(pattern);
    if (text.size() != shape.size()) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only an ASCII digit fills an "N". Every other place must hold the very same character,
        // so a blank or a dot in the text fails where the pattern has a hyphen.
        const bool matches = shape[i] == u'N' ? ascii::IsDigit(text[i]) : text[i] == shape[i];
        if (!matches) {
            return false;
        }
    }
    return true;
}

// Gives false for an empty pattern list. Patterns are tried in order, and the first match ends the
// search.
bool MatchesAnyPattern(const QString& text, std::initializer_list<const char*> patterns)
{
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const char* pattern) { return MatchesPattern(text, pattern); });
}

// Empty text passes whatever the list holds. Any other text must equal an entry exactly, case
// included, so a lower-case letter never matches an upper-case entry.
bool IsEmptyOrListed(const QString& text, std::span<const std::string_view> codes)
{
    if (text.isEmpty()) {
        return true;
    }
    return std::any_of(codes.begin(), codes.end(), [&](std::string_view code) {
        return text == QLatin1StringView(code.data(), static_cast<qsizetype>(code.size()));
    });
}

} // namespace

bool IsValidEIN(const QString& text)
{
    // Hands the check to the filing rules through a UTF-8 standard-string copy, so an editor's box
    // and the e-file writers judge an EIN alike.
    return irs::IsEinText(text.toStdString());
}

bool IsValidSSN(const QString& text)
{
    return MatchesAnyPattern(text, {"NNNNNNNNN", "NNN-NN-NNNN"});
}

bool IsHyphenatedSSN(const QString& text)
{
    return IsValidSSN(text);
}

bool IsHyphenatedTIN(const QString& text)
{
    return IsValidSSN(text);
}

bool IsValidZip(const QString& text)
{
    return irs::IsZipText(text.toStdString());
}

bool IsValidPhone(const QString& text)
{
    // Counts ASCII digits anywhere and ignores every other character. "(555) 123-4567" passes with
    // ten digits, and so does any text that carries 10 to 15 digits among other characters.
    const auto digits = std::count_if(text.begin(), text.end(), ascii::IsDigit);
    return digits >= 10 && digits <= 15;
}

bool IsAllDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), ascii::IsDigit);
}

bool IsValidMonthNumber(int value)
{
    return value >= 0 && value <= 12;
}

bool IsValidAge(int value)
{
    return value >= 0 && value <= 120;
}

bool IsValidLine14Code(const QString& text)
{
    return IsEmptyOrListed(text, kLine14Codes);
}

bool IsValidLine16Code(const QString& text)
{
    return IsEmptyOrListed(text, kLine16Codes);
}

bool IsValidContributionAmount(const QString& text)
{
    // Parses first and then judges the cents, so the text rule and the stored-value rule stay the
    // same rule. Blank text passes as kFieldBlank.
    return IsContributionCents(ParseAmountCents(text));
}

bool IsPlanStartMonthText(const QString& text)
{
    return IsPlanStartMonthValue(ParseNonNegativeInt(text));
}

bool IsAgeText(const QString& text)
{
    return IsAgeValue(ParseNonNegativeInt(text));
}

bool IsCountText(const QString& text)
{
    return IsCountValue(ParseNonNegativeInt(text));
}

bool IsContributionCents(int cents)
{
    return cents == kFieldBlank || (cents >= 0 && cents <= kMaxContributionCents);
}

bool IsPlanStartMonthValue(int value)
{
    return value == kFieldBlank || IsValidMonthNumber(value);
}

bool IsAgeValue(int value)
{
    return value == kFieldBlank || IsValidAge(value);
}

bool IsCountValue(int value)
{
    // Any successful parse passes, blank included, because only kFieldInvalid is turned away.
    // There is no upper bound beyond INT_MAX.
    return value != kFieldInvalid;
}

int ParseNonNegativeInt(const QString& text)
{
    if (text.isEmpty()) {
        return kFieldBlank;
    }
    qint64 value = 0;
    for (QChar c : text) {
        // No sign, blank or point is allowed, so "+5" and " 5" are invalid, while "007" gives 7.
        if (!ascii::IsDigit(c)) {
            return kFieldInvalid;
        }
        value = value * 10 + ascii::DigitValue(c);
        // The check runs after every digit, so the value never exceeds INT_MAX before the next
        // multiply and the qint64 arithmetic cannot overflow. "2147483648" is invalid.
        if (value > INT_MAX) {
            return kFieldInvalid;
        }
    }
    return static_cast<int>(value);
}

int ParseIntText(const QString& text)
{
    constexpr int kMalformed = -1;
    // The first scan counts minus signs and points only up to the first character that is none of
    // those and no digit. So "1.2.3" and "--5" give -1, while a leading blank ends the scan at
    // once.
    int minusSigns = 0;
    int points = 0;
    for (QChar c : text) {
        if (c == u'-') {
            ++minusSigns;
        } else if (c == u'.') {
            ++points;
        } else if (!ascii::IsDigit(c)) {
            break;
        }
    }
    if (minusSigns > 1 || points > 1) {
        return kMalformed;
    }

    qsizetype i = 0;
    while (i < text.size() && ascii::IsSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // From here the text is read like a stream extraction: leading white space is skipped, then
    // one optional sign, then digits up to the first other character. "  -12abc" gives -12, and
    // text with no digit after the sign gives 0.
    if (i == text.size() || !ascii::IsDigit(text[i])) {
        return 0;
    }
    // A number beyond the int range reads as the nearest limit, as a stream
    // extraction of an int gives it.
    const qint64 limit = negative ? -static_cast<qint64>(INT_MIN) : INT_MAX;
    qint64 value = 0;
    for (; i < text.size() && ascii::IsDigit(text[i]); ++i) {
        // Clamping at each step keeps the value at or below the limit. "-2147483648" reaches the
        // limit 2147483648 exactly and comes back as INT_MIN, and "99999999999" comes back as
        // INT_MAX.
        value = std::min(value * 10 + ascii::DigitValue(text[i]), limit);
    }
    return static_cast<int>(negative ? -value : value);
}

int ParseAmountCents(const QString& text)
{
    if (text.isEmpty()) {
        return kFieldBlank;
    }
    // One pass with no copies, as every amount of an import file comes here:
    // the units with their groups, then the cents after the point.
    const qsizetype size = text.size();
    qsizetype i = 0;
    qint64 units = 0;
    int unitDigits = 0;
    int groups = 1;
    int groupLength = 0;
    for (; i < size && text[i] != u'.'; ++i) {
        const QChar c = text[i];
        if (ascii::IsDigit(c)) {
            units = units * 10 + ascii::DigitValue(c);
            // The bound leaves room to multiply by 100 and add the cents. Units above INT_MAX /
            // 100 mean the total cannot fit.
            if (units > INT_MAX / 100) {
                return kFieldInvalid;
            }
            ++unitDigits;
            ++groupLength;
        } else if (c == u',') {
            // Commas only as thousands separators: "1,200" is twelve hundred,
            // while "12,00" (a decimal comma) would otherwise be read a
            // hundred times too big. The first group has one to three digits.
            if (groups == 1 ? groupLength < 1 || groupLength > 3 : groupLength != 3) {
                return kFieldInvalid;
            }
            ++groups;
            groupLength = 0;
        } else {
            return kFieldInvalid;
        }
    }
    // Closes the last group: once there is any comma, that group must hold exactly three digits,
    // so "1,20" and "1,2345" are both invalid.
    if (groups > 1 && groupLength != 3) {
        return kFieldInvalid;
    }
    int cents = 0;
    int decimals = 0;
    // Starts past the point. With no point, i already equals size, so the loop does not run. At
    // most two digits may follow the point, so "1.234" is invalid.
    for (++i; i < size; ++i) {
        const QChar c = text[i];
        if (!ascii::IsDigit(c) || ++decimals > 2) {
            return kFieldInvalid;
        }
        cents = cents * 10 + ascii::DigitValue(c);
    }
    // A digit must appear on at least one side of the point. "." is invalid, while ".5" gives 50
    // and "5." gives 500.
    if (unitDigits == 0 && decimals == 0) {
        return kFieldInvalid;
    }
    // One decimal means tenths: "1,234.5" reads units 1234 and cents 5, which becomes 50, for a
    // total of 123450.
    if (decimals == 1) {
        cents *= 10;
    }
    // Units can reach 21474836, which is 2147483600 cents, so adding up to 99 cents can still pass
    // INT_MAX; the last check catches that.
    const qint64 total = units * 100 + cents;
    return total > INT_MAX ? kFieldInvalid : static_cast<int>(total);
}

QString FormatCents(int cents)
{
    // The invalid sentinel shows as its own text, and any other negative value gives empty text.
    if (cents == kFieldInvalid) {
        return QString::fromLatin1(kInvalidFieldText);
    }
    if (cents < 0) {
        return QString();
    }
    // For 1205 the units are 12 and the remainder is 5, padded with one zero to give "12.05". 1230
    // gives "12.30".
    const int remainder = cents % 100;
    return Int64ToString(cents / 100) + u'.' + (remainder < 10 ? QStringLiteral("0") : QString()) +
           Int64ToString(remainder);
}

QString FormatIntField(int value)
{
    // Blank is tested before invalid, and both before formatting, so neither sentinel ever prints
    // as a number.
    if (value == kFieldBlank) {
        return QString();
    }
    if (value == kFieldInvalid) {
        return QString::fromLatin1(kInvalidFieldText);
    }
    return Int64ToString(value);
}

QString Int64ToString(qint64 value)
{
    return QString::number(value);
}

void IntToChars(int value, char (&buffer)[kIntCharsSize])
{
    // Works on the magnitude as unsigned so that INT_MIN needs no negation.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[kIntCharsSize];
    int count = 0;
    do {
        // Digits come out least significant first and are written back in reverse: -305 collects
        // "503" and then writes "-305" followed by a terminating null.
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int pos = 0;
    if (value < 0) {
        buffer[pos++] = '-';
    }
    while (count > 0) {
        buffer[pos++] = digits[--count];
    }
    buffer[pos] = '\0';
}

} // namespace lw

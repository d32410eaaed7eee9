#include "app/common/irs_value_rules.h"

#include "app/common/blank_characters.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lw::irs {
namespace {

// Name shown in gaps, shortest and longest value, and the punctuation the
// schema's pattern allows (a type taken unfiltered needs none here).
constexpr std::array kRules = {
    ValueRule{ValueType::BusinessNameLine1, "business name", 0, kFiledBusinessNameLength, "-()&'"},
    ValueRule{ValueType::BusinessNameLine2, "business name line 2", 0, kFiledBusinessNameLength, "/%-()&'"},
    ValueRule{ValueType::PersonFirstName, "first name", 0, kFiledPersonNameLength, "-"},
    ValueRule{ValueType::PersonMiddleName, "middle name", 0, kFiledPersonNameLength, "-"},
    ValueRule{ValueType::PersonLastName, "last name", 0, kFiledPersonNameLength, "-"},
    ValueRule{ValueType::PersonSuffix, "name suffix", 0, kFiledPersonNameLength, "-"},
    ValueRule{ValueType::Street, "street address", 0, kFiledStreetLength, "-/"},
    ValueRule{ValueType::City, "city", 0, kFiledCityLength, ""},
    ValueRule{ValueType::StateCode, "state", 2, 2, ""},
    ValueRule{ValueType::Zip5, "ZIP code", 5, 5, ""},
    ValueRule{ValueType::Zip4, "ZIP code extension", 4, 4, ""},
    // A foreign address's city is filed in the same CityNm element as a US
    // one, which holds 22 characters.
    ValueRule{ValueType::ForeignCity, "city", 0, kFiledCityLength, ""},
    ValueRule{ValueType::ForeignProvince, "province", 0, 17, ""},
    ValueRule{ValueType::ForeignPostalCode, "postal code", 0, 16, ""},
    ValueRule{ValueType::CountryCode, "country code", 2, 2, ""},
    ValueRule{ValueType::CountryName, "country", 0, 35, ""},
    ValueRule{ValueType::Phone, "telephone number", 10, 30, ""},
    ValueRule{ValueType::Tin, "identification number", 9, 9, ""},
    ValueRule{ValueType::Count, "count", 0, 10, ""},
    ValueRule{ValueType::Date, "date", 10, 10, ""},
    ValueRule{ValueType::Amount, "amount", 0, 19, ""},
    ValueRule{ValueType::Age, "age", 0, 3, ""},
    ValueRule{ValueType::StartMonth, "plan start month", 2, 2, ""},
    ValueRule{ValueType::OfferCode, "offer of coverage code", 2, 2, ""},
    ValueRule{ValueType::SafeHarborCode, "safe harbor code", 2, 2, ""},
    ValueRule{ValueType::OriginCode, "origin of coverage code", 1, 1, ""},
    ValueRule{ValueType::ReceiptId, "receipt ID", 0, 82, ""},
    ValueRule{ValueType::Tcc, "transmitter control code", 5, 5, ""},
    ValueRule{ValueType::Text80, "text", 0, 80, ""},
    ValueRule{ValueType::SoftwareId, "software ID", 0, 10, ""},
    ValueRule{ValueType::BirthDate, "date of birth", 10, 10, ""},
    ValueRule{ValueType::Ein, "identification number", 9, 9, ""},
};

// The table is indexed by the type.
constexpr bool RulesFollowTheTypes()
{
    for (std::size_t i = 0; i < kRules.size(); ++i) {
        if (static_cast<std::size_t>(kRules[i].type) != i) {
            return false;
        }
    }
    return true;
}
static_assert(RulesFollowTheTypes());

// The state and territory codes of the schemas' US address group.
constexpr std::array<std::string_view, 62> kStateCodes = {
    "AL", "AK", "AS", "AZ", "AR", "CA", "CO", "MP", "CT", "DE", "DC", "FM", "FL", "GA", "GU", "HI",
    "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MH", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
    "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PW", "PA", "PR", "RI", "SC",
    "SD", "TN", "TX", "VI", "UT", "VT", "VA", "WA", "WV", "WI", "WY", "AA", "AE", "AP",
};

// The two-letter country codes the foreign address group accepts.
constexpr std::string_view kCountryCodes = "AF AX AL AG AQ AN AO AV AY AC AR AM AA AT AS AU AJ BF BA FQ BG "
                                           "BB BO BE BH BN BD BT BL BK BC BV BR IO VI "
                                           "BX BU UV BM BY CB CM CA CV CJ CT CD CI CH KT IP CK CO CN CF CG "
                                           "CW CR CS IV HR CU UC CY EZ DA DX DJ DO DR "
                                           "TT EC EG ES EK ER EN ET FK FO FM FJ FI FR FP FS GB GA GG GM GH "
                                           "GI GR GL GJ GQ GT GK GV PU GY HA HM VT HO "
                                           "HK HQ HU IC IN ID IR IZ EI IS IT JM JN JA DQ JE JQ JO KZ KE KQ "
                                           "KR KN KS KV KU KG LA LG LE LT LI LY LS LH "
                                           "LU MC MK MA MI MY MV ML MT IM RM MR MP MX MQ MD MN MG MJ MH MO "
                                           "MZ WA NR BQ NP NL NC NZ NU NG NI NE NF CQ "
                                           "NO MU OC PK PS LQ PM PP PF PA PE RP PC PL PO RQ QA RO RS RW TB "
                                           "RN WS SM TP SA SG RI SE SL SN NN LO SI BP "
                                           "SO SF SX OD SP PG CE SH SC ST SB VC SU NS SV WZ SW SZ SY TW TI "
                                           "TZ TH TO TL TN TD TS TU TX TK TV UG UP AE "
                                           "UK UY UZ NH VE VM VQ WQ WF WI YM ZA ZI";

// Line 14 codes the form defines: 1A to 1H and 1J to 1U (1I is reserved).
constexpr std::string_view kOfferCodes = "1A 1B 1C 1D 1E 1F 1G 1H 1J 1K 1L 1M 1N 1O 1P 1Q 1R 1S 1T 1U";

bool IsAsciiAlpha(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}
bool IsAsciiDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}
bool IsAsciiAlnum(char ch)
{
    return IsAsciiAlpha(ch) || IsAsciiDigit(ch);
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// Words of characters separated by single blanks, no blank at either end: the
// shape shared by the schemas' name and address patterns. The first and the
// last character may have narrower sets than the inner ones.
template <typename First, typename Inner, typename Last>
bool SpacedText(std::string_view text, First first, Inner inner, Last last)
{
    if (text.empty() || !first(text.front()) || !last(text.back())) {
        return false;
    }
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char ch = text[i];
        if (ch == ' ') {
            if (text[i + 1] == ' ') {
                return false;
            }
        } else if (!inner(ch)) {
            return false;
        }
    }
    return true;
}

template <typename Set> bool SpacedText(std::string_view text, Set set)
{
    return SpacedText(text, set, set, set);
}

bool InWordList(std::string_view list, std::string_view word)
{
    if (word.size() != 2) {
        return false;
    }
    for (std::size_t pos = 0; pos + 2 <= list.size(); pos += 3) {
        if (list.substr(pos, 2) == word) {
            return true;
        }
    }
    return false;
}

// The value of a few digits, read in place: every date of birth an import
// reads comes here.
int DigitsValue(std::string_view digits)
{
    int value = 0;
    for (const char ch : digits) {
        value = value * 10 + (ch - '0');
    }
    return value;
}

bool IsRealDate(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || text[0] == '0') {
        return false;
    }
    const std::string_view y = text.substr(0, 4), m = text.substr(5, 2), d = text.substr(8, 2);
    if (!AllDigits(y) || !AllDigits(m) || !AllDigits(d)) {
        return false;
    }
    const int year = DigitsValue(y);
    const int month = DigitsValue(m);
    const int day = DigitsValue(d);
    if (month < 1 || month > 12 || day < 1) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + ((month == 2 && leap) ? 1 : 0);
}

bool IsBirthDate(std::string_view text)
{
    return IsRealDate(text) && text >= kEarliestBirthDate && text <= kLatestBirthDate;
}

// A receipt id as the IRS issues it: the form family ("1094B", "1095B",
// "1094C" or "1095C"), "-", two digits of the year, "-" and at least eight
// digits of sequence.
bool IsReceiptId(std::string_view text)
{
    constexpr std::size_t kPrefix = 9; // "1095C-25-"
    if (text.size() < kPrefix + 8 || text.substr(0, 3) != "109" || (text[3] != '4' && text[3] != '5') ||
        (text[4] != 'B' && text[4] != 'C') || text[5] != '-' || text[8] != '-') {
        return false;
    }
    return AllDigits(text.substr(6, 2)) && AllDigits(text.substr(kPrefix));
}

// The plain letters of the Latin letters that have no decomposition.
struct PlainLetter {
    char16_t letter;
    const char* plain;
};
constexpr std::array<PlainLetter, 22> kPlainLetters = {{
    {u'\u00C6', "AE"}, {u'\u00E6', "ae"}, {u'\u00D0', "D"},  {u'\u00F0', "d"},  {u'\u00D8', "O"},
    {u'\u00F8', "o"},  {u'\u00DE', "Th"}, {u'\u00FE', "th"}, {u'\u00DF', "ss"}, {u'\u0110', "D"},
    {u'\u0111', "d"},  {u'\u0126', "H"},  {u'\u0127', "h"},  {u'\u0131', "i"},  {u'\u0141', "L"},
    {u'\u0142', "l"},  {u'\u014A', "N"},  {u'\u014B', "n"},  {u'\u0152', "OE"}, {u'\u0153', "oe"},
    {u'\u0166', "T"},  {u'\u0167', "t"},
}};

// A variation selector, which asks a font for another look of the character
// before it and draws nothing of its own: in the filing it stands for
// nothing a reader saw, so it is named rather than dropped or written as a
// blank.
bool IsVariationSelector(char32_t point)
{
    return (point >= 0xFE00 && point <= 0xFE0F) || (point >= 0xE0100 && point <= 0xE01EF);
}

// Calls `visit` with each code point of a text and its UTF-16 units, a
// surrogate pair as one code point.
template <class Visit> void ForEachCodePoint(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        const qsizetype length = pair ? 2 : 1;
        visit(point, QStringView(text).mid(i, length));
        i += length;
    }
}

const char* PlainLetterOf(char32_t ch)
{
    const auto found = std::find_if(kPlainLetters.begin(), kPlainLetters.end(),
                                    [ch](const PlainLetter& entry) { return entry.letter == ch; });
    return found == kPlainLetters.end() ? nullptr : found->plain;
}

bool IsAmount(std::string_view text)
{
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        return false;
    }
    const std::string_view whole = text.substr(0, dot), cents = text.substr(dot + 1);
    return AllDigits(whole) && !cents.empty() && cents.size() <= 2 && AllDigits(cents);
}

bool IsAge(std::string_view text)
{
    if (text.empty() || text.size() > 3 || !AllDigits(text) || text[0] == '0') {
        return false;
    }
    const int age = std::stoi(std::string(text));
    return age >= 1 && age <= 120;
}

// A TCC is five characters: two consonant letters, then three consonant
// letters or digits, upper case.
bool IsTcc(std::string_view text)
{
    auto consonant = [](char ch) {
        return ch >= 'A' && ch <= 'Z' && std::string_view("AEIOU").find(ch) == std::string_view::npos;
    };
    if (text.size() != 5 || !consonant(text[0]) || !consonant(text[1])) {
        return false;
    }
    return std::all_of(text.begin() + 2, text.end(),
                       [&](char ch) { return consonant(ch) || IsAsciiDigit(ch); });
}

bool MatchesType(ValueType type, std::string_view v)
{
    auto businessChar = [](char ch) {
        return IsAsciiAlnum(ch) || std::string_view("-()&'").find(ch) != std::string_view::npos;
    };
    auto businessChar2 = [&](char ch) { return businessChar(ch) || ch == '/' || ch == '%'; };
    auto nameChar = [](char ch) { return IsAsciiAlpha(ch) || ch == '-'; };
    auto streetChar = [](char ch) { return IsAsciiAlnum(ch) || ch == '-' || ch == '/'; };
    // A foreign province and a postal code take the same characters: the
    // province's schema type holds no apostrophe (ProvinceText leaves it out).
    auto postalChar = [](char ch) { return IsAsciiAlnum(ch) || ch == '.' || ch == '-' || ch == '/'; };

    switch (type) {
    case ValueType::BusinessNameLine1:
        return SpacedText(v, businessChar);
    case ValueType::BusinessNameLine2:
        return SpacedText(v, businessChar2, businessChar2, businessChar);
    case ValueType::PersonFirstName:
    case ValueType::PersonMiddleName:
    case ValueType::PersonLastName:
    case ValueType::PersonSuffix:
        return SpacedText(v, nameChar);
    case ValueType::Street:
        return SpacedText(v, IsAsciiAlnum, streetChar, streetChar);
    case ValueType::City:
    case ValueType::ForeignCity:
    case ValueType::CountryName:
        return SpacedText(v, IsAsciiAlpha);
    case ValueType::StateCode:
        return std::find(kStateCodes.begin(), kStateCodes.end(), v) != kStateCodes.end();
    case ValueType::Zip5:
    case ValueType::Zip4:
    case ValueType::Phone:
    case ValueType::Tin:
    case ValueType::Ein:
        return AllDigits(v);
    case ValueType::ForeignProvince:
    case ValueType::ForeignPostalCode:
        return SpacedText(v, IsAsciiAlnum, postalChar, postalChar);
    case ValueType::CountryCode:
        return InWordList(kCountryCodes, v);
    case ValueType::Count:
        return !v.empty() && AllDigits(v);
    case ValueType::Date:
        return IsRealDate(v);
    case ValueType::Amount:
        return IsAmount(v);
    case ValueType::Age:
        return IsAge(v);
    case ValueType::StartMonth:
        return AllDigits(v) && (v[0] == '0' || (v[0] == '1' && v[1] <= '2'));
    case ValueType::OfferCode:
        return InWordList(kOfferCodes, v);
    case ValueType::SafeHarborCode:
        return v.size() == 2 && v[0] == '2' && v[1] >= 'A' && v[1] <= 'H';
    case ValueType::OriginCode:
        return v[0] >= 'A' && v[0] <= 'G';
    case ValueType::ReceiptId:
        return IsReceiptId(v);
    case ValueType::BirthDate:
        return IsBirthDate(v);
    case ValueType::Tcc:
        return IsTcc(v);
    case ValueType::Text80:
    case ValueType::SoftwareId:
        return true;
    }
    return false;
}

// The digits of a ZIP code with its four-digit extension.
constexpr std::size_t kZipPlus4Digits = 9;

// Blanks, tabs and line breaks all part two words.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

bool IsPersonName(ValueType type)
{
    return type == ValueType::PersonFirstName || type == ValueType::PersonMiddleName ||
           type == ValueType::PersonLastName || type == ValueType::PersonSuffix;
}

bool IsBusinessName(ValueType type)
{
    return type == ValueType::BusinessNameLine1 || type == ValueType::BusinessNameLine2;
}

bool KeepsDigitsOnly(ValueType type)
{
    switch (type) {
    case ValueType::Zip5:
    case ValueType::Zip4:
    case ValueType::Phone:
    case ValueType::Tin:
    case ValueType::Ein:
    case ValueType::Count:
        return true;
    default:
        return false;
    }
}

// Why a value whose characters are of its type is not: its length, which is
// told with the length the IRS takes; empty otherwise. A value is never cut to
// fit: the user shortens it.
std::string LengthFault(ValueType type, std::string_view value)
{
    const ValueRule& rule = RuleFor(type);
    const bool tooLong = rule.maxLength != 0 && value.size() > rule.maxLength;
    const bool tooShort = !value.empty() && value.size() < rule.minLength;
    const bool digitCount = KeepsDigitsOnly(type) && (tooLong || tooShort);
    if (!digitCount && !(tooLong && MatchesType(type, value))) {
        return {};
    }
    const char* unit = KeepsDigitsOnly(type) ? " digits" : " characters";
    std::string takes;
    if (rule.minLength == rule.maxLength) {
        takes = std::to_string(rule.maxLength);
    } else if (tooLong) {
        takes = "at most " + std::to_string(rule.maxLength);
    } else {
        takes = "at least " + std::to_string(rule.minLength);
    }
    return ": it has " + std::to_string(value.size()) + unit + ", the IRS takes " + takes;
}

// A stored text as a value starts from: its letters made plain, its format
// and control characters left out, as the printed form leaves them (they
// show nothing there): a zero width space inside "Le\u200Be" is no blank
// between two words.
std::string PlainValue(std::string_view stored)
{
    const bool printableAscii = std::all_of(stored.begin(), stored.end(), [](char ch) {
        return static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F;
    });
    if (printableAscii) {
        return std::string(stored);
    }
    return PlainLetters(lw::WithoutFormatOrControl(stored));
}

} // namespace

const ValueRule& RuleFor(ValueType type)
{
    return kRules[static_cast<std::size_t>(type)];
}

bool IsHyphenDash(char32_t point)
{
    switch (point) {
    case 0x2010: // hyphen (the non-breaking hyphen decomposes to it)
    case 0x2012: // figure dash
    case 0x2013: // en dash
    case 0x2014: // em dash (the small and the vertical em dash decompose to it)
    case 0x2015: // horizontal bar
    case 0x2043: // hyphen bullet
    case 0x2212: // minus sign
    case 0x2E3A: // two-em dash
    case 0x2E3B: // three-em dash
        return true;
    default:
        return false;
    }
}

bool IsApostropheLike(char32_t point)
{
    switch (point) {
    case 0x0060: // grave accent, the backtick
    case 0x00B4: // acute accent
    case 0x02B9: // modifier letter prime
    case 0x02BB: // modifier letter turned comma, the okina
    case 0x02BC: // modifier letter apostrophe
    case 0x02BD: // modifier letter reversed comma
    case 0x02C8: // modifier letter vertical line
    case 0x2018: // left single quotation mark
    case 0x2019: // right single quotation mark, the typed apostrophe
    case 0x201B: // single high-reversed-9 quotation mark
    case 0x2032: // prime
    case 0x2035: // reversed prime
    case 0xFF07: // fullwidth apostrophe
    case 0xFF40: // fullwidth grave accent
        return true;
    default:
        return false;
    }
}

std::string DecomposedPlainLetters(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        return std::string(text);
    }
    // The look-alikes of the apostrophe are taken as one before decomposing,
    // which would part the acute accent into a blank and an accent.
    QString apostrophes;
    apostrophes.reserve(static_cast<qsizetype>(text.size()));
    ForEachCodePoint(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                     [&apostrophes](char32_t point, QStringView units) {
                         if (IsApostropheLike(point)) {
                             apostrophes += u'\'';
                         } else {
                             apostrophes += units;
                         }
                     });
    QString plain;
    plain.reserve(apostrophes.size());
    ForEachCodePoint(
        apostrophes.normalized(QString::NormalizationForm_KD), [&plain](char32_t point, QStringView units) {
            if (QChar::category(point) == QChar::Mark_NonSpacing && !IsVariationSelector(point)) {
                return; // the accent of a decomposed letter
            }
            if (const char* letters = PlainLetterOf(point)) {
                plain += QLatin1String(letters);
            } else if (IsHyphenDash(point)) {
                plain += u'-';
            } else if (IsApostropheLike(point)) {
                plain += u'\'';
            } else {
                plain += units;
            }
        });
    return plain.toStdString();
}

namespace {

// The blocks of precomposed Latin letters PlainLatinLetters knows: Latin-1's
// letters with Latin Extended-A and -B, and Latin Extended Additional
// (Vietnamese among them).
struct LatinBlock {
    char32_t first;
    char32_t last;
};
constexpr std::array<LatinBlock, 2> kLatinBlocks = {{{0x00C0, 0x024F}, {0x1E00, 0x1EFF}}};

// The plain letters of one of them; none (size 0) where PlainLetters writes
// anything but one to three ASCII letters.
struct LatinLetters {
    std::array<char, 3> letters{};
    std::uint8_t size = 0;
};

} // namespace

std::string_view PlainLatinLetters(char32_t point)
{
    constexpr std::size_t kCount = [] {
        std::size_t count = 0;
        for (const LatinBlock& block : kLatinBlocks) {
            count += block.last - block.first + 1;
        }
        return count;
    }();
    // Built once from PlainLetters itself, so that the lookup writes what the
    // filing's own transliteration writes, letter for letter.
    static const std::array<LatinLetters, kCount> kTable = [] {
        std::array<LatinLetters, kCount> table{};
        std::size_t at = 0;
        for (const LatinBlock& block : kLatinBlocks) {
            for (char32_t letter = block.first; letter <= block.last; ++letter, ++at) {
                const std::string plain = DecomposedPlainLetters(QString::fromUcs4(&letter, 1).toStdString());
                if (!plain.empty() && plain.size() <= table[at].letters.size() &&
                    std::all_of(plain.begin(), plain.end(), IsAsciiAlpha)) {
                    std::copy(plain.begin(), plain.end(), table[at].letters.begin());
                    table[at].size = static_cast<std::uint8_t>(plain.size());
                }
            }
        }
        return table;
    }();
    std::size_t offset = 0;
    for (const LatinBlock& block : kLatinBlocks) {
        if (point >= block.first && point <= block.last) {
            const LatinLetters& entry = kTable[offset + (point - block.first)];
            return {entry.letters.data(), entry.size};
        }
        offset += block.last - block.first + 1;
    }
    return {};
}

std::string PlainLetters(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
        return std::string(text);
    }
    // A text of ASCII and precomposed Latin letters, most of what is typed
    // beyond ASCII, is made plain a letter at a time, each as decomposing the
    // whole text makes it plain: the backtick there is an apostrophe.
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            plain.push_back(byte == '`' ? '\'' : static_cast<char>(byte));
            ++at;
            continue;
        }
        const auto [point, length] = lw::FirstCodePoint(text.substr(at));
        const std::string_view letters = length == 0 ? std::string_view() : PlainLatinLetters(point);
        if (letters.empty()) {
            return DecomposedPlainLetters(text);
        }
        plain.append(letters);
        at += length;
    }
    return plain;
}

bool IsNameOrPlace(ValueType type)
{
    switch (type) {
    case ValueType::Street:
    case ValueType::City:
    case ValueType::ForeignCity:
    case ValueType::ForeignProvince:
    case ValueType::CountryName:
        return true;
    default:
        return IsPersonName(type) || IsBusinessName(type);
    }
}

bool HoldsLostLetter(std::string_view text)
{
    return text.find(kLostLetter) != std::string_view::npos;
}

namespace {

// Whether the character that starts at `at` is a letter, of any script.
bool IsLetterAt(std::string_view text, std::size_t at)
{
    const auto [point, length] = lw::FirstCodePoint(text.substr(at));
    return length != 0 && (point < 0x80 ? IsAsciiAlpha(static_cast<char>(point)) : QChar::isLetter(point));
}

} // namespace

namespace {

// The signs that may follow a "?" which ends a word: "(Got Junk?)",
// "Why Not?, Inc.".
constexpr std::string_view kAfterQuestionMark = "!),.:;\"";

// The characters of a UTF-8 text: its bytes but those that go on a character.
std::size_t CharacterCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

// Whether the "?" at `at` can be English punctuation: one "?" ending a word
// of letters, before the end of the name, a blank or a closing sign. A "?"
// anywhere else (at the start of the name or of a word, doubled, beside a
// digit, between letters, on its own) is where a file lost a letter.
bool EndsWordAt(std::string_view text, std::size_t at)
{
    if (at == 0) {
        return false;
    }
    std::size_t before = at - 1;
    while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) {
        --before;
    }
    if (!IsLetterAt(text, before)) {
        return false;
    }
    const std::size_t after = at + kLostLetter.size();
    if (after == text.size()) {
        return true;
    }
    const auto [point, length] = lw::FirstCodePoint(text.substr(after));
    return length != 0 &&
           (lw::IsBlankCharacter(point) ||
            (point < 0x80 && kAfterQuestionMark.find(static_cast<char>(point)) != std::string_view::npos));
}

} // namespace

std::size_t LostLetterInBusinessName(std::string_view text)
{
    for (std::size_t at = text.find(kLostLetter); at != std::string_view::npos;
         at = text.find(kLostLetter, at + 1)) {
        if (!EndsWordAt(text, at)) {
            return at;
        }
    }
    return std::string_view::npos;
}

BusinessNameFault FindBusinessNameFault(std::string_view stored, ValueType type)
{
    using Kind = BusinessNameFault::Kind;
    BusinessNameFault fault;
    if (const std::string_view unfiled = UnfiledCharacter(stored); !unfiled.empty()) {
        fault.kind = Kind::Character;
        fault.character = unfiled;
        fault.at = static_cast<std::size_t>(unfiled.data() - stored.data());
        return fault;
    }
    if (const std::size_t lost = LostLetterInBusinessName(stored); lost != std::string_view::npos) {
        fault.kind = Kind::LostLetter;
        fault.character = stored.substr(lost, kLostLetter.size());
        fault.at = lost;
        return fault;
    }
    // What the filing writes: the letters made plain, what the type cannot
    // hold ("!", "?", "#", "@") as a blank, the blanks joined.
    fault.filed = Filtered(type, stored);
    if (std::none_of(fault.filed.begin(), fault.filed.end(), IsAsciiAlnum)) {
        fault.kind = lw::IsAllBlank(stored) ? Kind::Missing : Kind::NoLetter;
    } else if (fault.filed.find("--") != std::string::npos) {
        fault.kind = Kind::TwoDashes;
    } else if (!IsValid(type, fault.filed)) {
        fault.kind = Kind::Invalid;
    }
    return fault;
}

std::string FiledWithoutQuestionMark(std::string_view name)
{
    if (!HoldsLostLetter(name)) {
        return {};
    }
    BusinessNameFault fault = FindBusinessNameFault(name);
    return fault ? std::string() : std::move(fault.filed);
}

bool HasLetterOrDigit(std::string_view text)
{
    if (std::any_of(text.begin(), text.end(), IsAsciiAlnum)) {
        return true;
    }
    // A filler is a letter to Unicode but shows nothing (lw::IsFiller).
    const QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return std::any_of(wide.begin(), wide.end(),
                       [](QChar ch) { return ch.isLetterOrNumber() && !lw::IsFiller(ch.unicode()); });
}

namespace {

// Whether every byte of a text is below 0x80, eight bytes at a time: the
// imports ask it of every name and place cell.
bool IsPlainAscii(std::string_view text)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & kHighBits) != 0) {
            return false;
        }
    }
    for (; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::string_view> UnfiledCharacters(std::string_view text, std::size_t most)
{
    std::vector<std::string_view> found;
    // Plain ASCII, most of every text, is judged on its bytes: the filing's
    // own rules write or leave out each of them.
    if (IsPlainAscii(text)) {
        return found;
    }
    bool afterLetter = false; // an accent here belongs to the letter before it
    for (std::size_t at = 0; at < text.size() && found.size() < most;) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            afterLetter = IsAsciiAlnum(static_cast<char>(byte));
            ++at;
            continue;
        }
        const auto [point, length] = lw::FirstCodePoint(text.substr(at));
        const std::string_view character = text.substr(at, length == 0 ? 1 : length);
        at += character.size();
        if (length == 0) {
            found.push_back(character); // a byte that is no UTF-8
            afterLetter = false;
            continue;
        }
        // Blanks, the dashes that read as a hyphen and the look-alikes of
        // the apostrophe each have their own rule.
        if (lw::IsBlankCharacter(point) || IsHyphenDash(point) || IsApostropheLike(point)) {
            afterLetter = false;
            continue;
        }
        const auto category = QChar::category(point);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing) {
            // Only the accent of a letter is left out as the letter is made
            // plain; an accent on its own, a mark that changes what it stands
            // on or a variation selector would leave a reader and the file
            // apart.
            if (category != QChar::Mark_NonSpacing || !afterLetter || IsVariationSelector(point)) {
                found.push_back(character);
                afterLetter = false;
            }
            continue;
        }
        // A character is filed when the filing writes it as plain ASCII, as
        // it does Latin letters with accents, ligatures and wide forms; a
        // blank in what it writes is an accent drawn on its own.
        const std::string plain = PlainLetters(character);
        const bool written = !plain.empty() && std::all_of(plain.begin(), plain.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x80 && ch != ' ';
        });
        if (!written) {
            found.push_back(character);
        }
        afterLetter = written && IsAsciiAlnum(plain.back());
    }
    return found;
}

std::string_view UnfiledCharacter(std::string_view text)
{
    if (IsPlainAscii(text)) {
        return {};
    }
    const std::vector<std::string_view> found = UnfiledCharacters(text, 1);
    return found.empty() ? std::string_view() : found.front();
}

std::string Clean(ValueType type, std::string_view stored)
{
    const std::string plain = PlainValue(stored);
    const std::string_view text = plain;
    std::string out;
    out.reserve(text.size());
    if (KeepsDigitsOnly(type)) {
        std::copy_if(text.begin(), text.end(), std::back_inserter(out), IsAsciiDigit);
        if (type == ValueType::Zip5 && out.size() == kZipPlus4Digits) {
            out.resize(RuleFor(type).maxLength); // a ZIP+4 gives its five-digit ZIP code
        }
        return out;
    }
    for (char ch : text) {
        if (IsBlank(ch)) {
            if (!out.empty() && out.back() != ' ') {
                out.push_back(' ');
            }
            continue;
        }
        out.push_back(type == ValueType::Tcc ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                                             : ch);
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

namespace {

// Whether the type refuses an ASCII sign rather than file it as a blank: a
// person's name and a street, each but the signs of its own.
bool RefusesSign(ValueType type, char ch)
{
    if (type == ValueType::Street) {
        return !IsStreetSign(ch);
    }
    return IsPersonName(type) && !IsPersonNameSign(ch);
}

// KeepTypeCharacters on a text PlainValue gave, noting in `refusedSign`, when
// it is given, the first sign the type cannot hold (RefusesSign), in the same
// pass.
std::string KeepPlainCharacters(ValueType type, std::string_view plain, char* refusedSign)
{
    const std::string_view punctuation = RuleFor(type).punctuation;
    std::string out;
    out.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The backtick is taken as the apostrophe, as its other look-alikes
        // are (PlainLetters).
        const char ch = plain[i] == '`' ? '\'' : plain[i];
        if (IsAsciiAlnum(ch) || punctuation.find(ch) != std::string_view::npos) {
            out.push_back(ch);
            continue;
        }
        if (refusedSign != nullptr && *refusedSign == 0 && ch > ' ' && ch < 0x7F && RefusesSign(type, ch)) {
            *refusedSign = ch;
        }
        if (ch != '\'') {
            // What the type cannot hold parts the words on either side, as a
            // blank would: Winston-Salem is a city of two words.
            out.push_back(' ');
        }
        // An apostrophe the type cannot hold is part of its word: O'Malley is
        // written OMalley.
    }
    return out;
}

} // namespace

bool IsPersonNameSign(char ch)
{
    return ch == '-' || ch == '.' || ch == '\'' || ch == '`';
}

bool IsStreetSign(char ch)
{
    return std::string_view("-/\\.,&:;#'`").find(ch) != std::string_view::npos;
}

std::string_view SignsTaken(ValueType type)
{
    if (type == ValueType::Street) {
        return "letters, digits, blanks and the signs - / \\ . , & : ; # and apostrophes";
    }
    return IsPersonName(type) ? "letters, blanks, hyphens, periods and apostrophes" : std::string_view();
}

std::string KeepTypeCharacters(ValueType type, std::string_view stored)
{
    return KeepPlainCharacters(type, PlainValue(stored), nullptr);
}

std::string ProvinceText(std::string_view stored)
{
    std::string text = PlainValue(stored);
    std::erase_if(text, [](char ch) { return ch == '\'' || ch == '`'; });
    return text;
}

namespace {

// A number as the filing reads it: its format and control characters left
// out, as from every value (they show nothing), and the blanks around it.
std::string NumberText(std::string_view text)
{
    return std::string(lw::WithoutPaddingAround(lw::WithoutFormatOrControl(text)));
}

// Digits, "-" at `hyphen`, digits: `digits` in all (NumberText); with `bare`,
// also the digits alone.
bool IsDigitsWithHyphen(std::string_view text, std::size_t digits, std::size_t hyphen, bool bare)
{
    const std::string value = NumberText(text);
    if (bare && value.size() == digits && AllDigits(value)) {
        return true;
    }
    return value.size() == digits + 1 && value[hyphen] == '-' && AllDigits(value.substr(0, hyphen)) &&
           AllDigits(value.substr(hyphen + 1));
}

} // namespace

bool IsEinText(std::string_view text)
{
    return IsDigitsWithHyphen(text, 9, 2, true);
}

bool IsZipText(std::string_view text)
{
    const std::string value = NumberText(text);
    return (value.size() == 5 && AllDigits(value)) || IsDigitsWithHyphen(value, kZipPlus4Digits, 5, false);
}

std::string ZipExtension(std::string_view stored)
{
    const std::string digits = Clean(ValueType::Zip4, stored);
    return digits.size() == kZipPlus4Digits ? digits.substr(RuleFor(ValueType::Zip5).maxLength)
                                            : std::string();
}

std::string Filtered(ValueType type, std::string_view stored)
{
    return Clean(type, KeepTypeCharacters(type, stored));
}

bool IsValid(ValueType type, std::string_view value)
{
    const ValueRule& rule = RuleFor(type);
    if (value.empty() || value.size() < rule.minLength ||
        (rule.maxLength != 0 && value.size() > rule.maxLength)) {
        return false;
    }
    if (value.find("--") != std::string_view::npos || value.find('#') != std::string_view::npos ||
        std::any_of(value.begin(), value.end(),
                    [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; })) {
        return false;
    }
    return MatchesType(type, value);
}

namespace {

// What the IRS takes of an EIN or a ZIP code given in another shape; null
// for one of its shape, one of only blanks and a value of any other type.
const char* NumberShapeFault(ValueType type, std::string_view stored)
{
    // One of the wrong count of digits is told by its count, as any number is.
    if (lw::IsAllBlank(stored) || !IsValid(type, Filtered(type, stored))) {
        return nullptr;
    }
    if (type == ValueType::Ein && !IsEinText(stored)) {
        return "the IRS takes 9 digits, written 123456789 or 12-3456789";
    }
    if (type == ValueType::Zip5 && !IsZipText(stored)) {
        return "the IRS takes 5 digits, or 5 digits, \"-\" and 4, written 97401 or 97401-1234";
    }
    return nullptr;
}

} // namespace

std::string GapList::Text() const
{
    std::string text;
    for (const Gap& gap : gaps_) {
        text += gap.who + ": " + gap.what + "\n";
    }
    return text;
}

std::optional<std::string> GapList::TakeBusinessName(ValueType type, std::string_view stored, bool required,
                                                     const GapWho& who, std::string_view element)
{
    using Kind = BusinessNameFault::Kind;
    BusinessNameFault fault = FindBusinessNameFault(stored, type);
    const std::string quoted = std::string(element) + ": \"" + lw::ShownText(stored) + "\" ";
    switch (fault.kind) {
    case Kind::None:
        return std::move(fault.filed);
    case Kind::Missing:
        if (required) {
            Add(who.Text(), std::string(element) + ": the " + RuleFor(type).name + " is missing");
        }
        return std::nullopt;
    case Kind::Character:
        // A character the file cannot hold is named, never written as a
        // blank or left out: the page would show what the file does not.
        Add(who.Text(), quoted + "holds the character " + lw::ShownText(fault.character) +
                            ", which cannot be written on the IRS filing");
        return std::nullopt;
    case Kind::LostLetter:
        // Left out or written as a blank, "Nguy?n" or "?ngel Roofing" would
        // be filed as a name the page does not show.
        Add(who.Text(), quoted + "holds the character \"?\" at character " +
                            std::to_string(CharacterCount(stored.substr(0, fault.at)) + 1) +
                            ", where it ends no word, which cannot be written on the IRS filing (a file "
                            "saved without a letter writes \"?\" in its place: type the letter itself)");
        return std::nullopt;
    case Kind::NoLetter:
        // A business is never left out of the file for a name of a dash.
        Add(who.Text(), quoted + "holds no letter: the " + RuleFor(type).name + " is missing");
        return std::nullopt;
    case Kind::TwoDashes:
        Add(who.Text(),
            quoted + "is not a valid " + RuleFor(type).name + ": the IRS takes no two dashes in a row");
        return std::nullopt;
    case Kind::Invalid:
        Add(who.Text(), quoted + "is not a valid " + RuleFor(type).name + LengthFault(type, fault.filed));
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> GapList::Take(ValueType type, std::string_view text, bool required,
                                         const GapWho& who, std::string_view element,
                                         std::optional<std::string_view> stored)
{
    return TakeChecked(type, text, required, who, element, stored, 0);
}

std::optional<std::string> GapList::TakeChecked(ValueType type, std::string_view text, bool required,
                                                const GapWho& who, std::string_view element,
                                                std::optional<std::string_view> stored, char refusedSign)
{
    const std::string_view shown = stored.value_or(text);
    if (IsBusinessName(type)) {
        return TakeBusinessName(type, shown, required, who, element);
    }
    // A character the file cannot hold is named, never written as a blank
    // or left out: the page would show what the file does not.
    if (const std::string_view unfiled = UnfiledCharacter(shown); !unfiled.empty()) {
        Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) + "\" holds the character " +
                            lw::ShownText(unfiled) + ", which cannot be written on the IRS filing");
        return std::nullopt;
    }
    // A state or a province is filed as the letters the page shows: a
    // direction mark or a soft hyphen in it, which the filing would leave
    // out, changes what the page shows ("<U+202E>MN" reads "NM").
    if (type == ValueType::StateCode || type == ValueType::ForeignProvince) {
        const std::string_view state = lw::WithoutPaddingAround(shown);
        if (lw::WithoutFormatOrControl(state) != state) {
            Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) +
                                "\" holds a character that shows nothing or changes how the state reads");
            return std::nullopt;
        }
    }
    // An EIN or a ZIP code is filed only in the shape every box takes: its
    // digits are never picked out of another ("12-345678 9", "97401-").
    if (const char* shape = NumberShapeFault(type, shown)) {
        Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) + "\" is not a valid " +
                            RuleFor(type).name + ": " + shape);
        return std::nullopt;
    }
    // Where a file lost a letter, it wrote "?" in its place: written as a
    // blank, "Nguy?n" would be filed as a name the page does not show.
    if (IsNameOrPlace(type) && HoldsLostLetter(shown)) {
        Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) +
                            "\" holds the character \"?\", which cannot be written on the IRS filing (a file "
                            "saved without a letter writes \"?\" in its place: type the letter itself)");
        return std::nullopt;
    }
    // Written as a blank, "N/A" or "ann@x.com" would be filed as a name no
    // one typed ("N A", "ann x com"), and "Suite (rear)" as a street the page
    // does not show: only the signs of the type's own have a reason to be
    // left out.
    if (refusedSign != 0) {
        Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) + "\" holds the sign \"" +
                            std::string(1, refusedSign) + "\", which a " + RuleFor(type).name +
                            " cannot hold: it takes " + std::string(SignsTaken(type)));
        return std::nullopt;
    }
    std::string value = Clean(type, text);
    // A person's name holds a letter: one of only dashes or other
    // punctuation is no name, as a covered individual's is none.
    if (IsPersonName(type) && std::none_of(value.begin(), value.end(), IsAsciiAlpha)) {
        value.clear();
    }
    const auto notValid = [&] {
        // A state is filed only as one of the list names it: the state box
        // shows no other.
        const char* stateNote = type == ValueType::StateCode
                                    ? ": it names no state of the list; choose the state in its editor"
                                    : "";
        Add(who.Text(), std::string(element) + ": \"" + lw::ShownText(shown) + "\" is not a valid " +
                            RuleFor(type).name + LengthFault(type, value) + stateNote);
        return std::nullopt;
    };
    if (value.empty()) {
        // A value was typed, but nothing of it is of the type: never left out unsaid.
        if (HasLetterOrDigit(shown)) {
            return notValid();
        }
        if (required) {
            Add(who.Text(), std::string(element) + ": the " + RuleFor(type).name + " is missing");
        }
        return std::nullopt;
    }
    if (!IsValid(type, value)) {
        return notValid();
    }
    return value;
}

std::optional<std::string> GapList::TakeFiltered(ValueType type, std::string_view stored, bool required,
                                                 const GapWho& who, std::string_view element)
{
    char refusedSign = 0;
    std::string kept =
        KeepPlainCharacters(type, PlainValue(stored), SignsTaken(type).empty() ? nullptr : &refusedSign);
    return TakeChecked(type, kept, required, who, element, stored, refusedSign);
}

} // namespace lw::irs

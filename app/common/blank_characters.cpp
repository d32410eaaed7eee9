#include "app/common/blank_characters.h"

#include "app/common/irs_value_rules.h"

#include <QChar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace lw {

namespace {

// Below 0x80 the blanks are the controls, the space and DEL. Most items are
// plain ASCII: their bytes are judged as they stand, without decoding them or
// reaching the character data.
bool IsAsciiBlank(unsigned char byte)
{
    return byte <= 0x20 || byte == 0x7F;
}

// The tab and the line breaks (LF, VT, FF, CR, NEL): controls that part words.
bool IsBreakingControl(char32_t point)
{
    return (point >= 0x09 && point <= 0x0D) || point == 0x85;
}

// The bytes of the format or control character `text` starts with; 0 when it
// starts with anything else.
std::size_t FormatOrControlBytes(std::string_view text)
{
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) {
        return (lead < 0x20 || lead == 0x7F) && !IsBreakingControl(lead) ? 1 : 0;
    }
    const auto [point, length] = FirstCodePoint(text);
    return length != 0 && IsFormatOrControl(point) ? length : 0;
}

} // namespace

std::pair<char32_t, std::size_t> FirstCodePoint(std::string_view text)
{
    if (text.empty()) {
        return {0, 0};
    }
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        return {lead, 1};
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return {0, 0};
    }
    if (text.size() < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {0, 0};
        }
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // An overlong form ("\xC0\xA0" for a space), a surrogate half or a
    // point past Unicode's end is no UTF-8: read as one, it would pass for
    // a character the bytes do not hold.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
        return {0, 0};
    }
    return {point, length};
}

bool IsBlankCharacter(char32_t point)
{
    if (point < 0x80) {
        return IsAsciiBlank(static_cast<unsigned char>(point));
    }
    switch (QChar::category(point)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return true;
    default:
        return IsFiller(point);
    }
}

bool IsFiller(char32_t point)
{
    switch (point) {
    case 0x115F: // Hangul choseong filler
    case 0x1160: // Hangul jungseong filler
    case 0x2800: // Braille pattern blank
    case 0x3164: // Hangul filler
    case 0xFFA0: // halfwidth Hangul filler
        return true;
    default:
        return false;
    }
}

bool IsFormatOrControl(char32_t point)
{
    if (IsBreakingControl(point)) {
        return false;
    }
    if (point < 0x80) {
        return point < 0x20 || point == 0x7F;
    }
    const auto category = QChar::category(point);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool HasHiddenCharacterInside(std::string_view text)
{
    text = WithoutBlanksAround(text);
    while (!text.empty()) {
        if (FormatOrControlBytes(text) != 0) {
            return true;
        }
        const auto [point, length] = FirstCodePoint(text);
        if (length > 1 && IsFiller(point)) {
            return true;
        }
        text.remove_prefix(length == 0 ? 1 : length);
    }
    return false;
}

std::string WithoutFormatOrControl(std::string_view text)
{
    std::string kept;
    std::size_t from = 0; // the first byte not yet kept
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Printable ASCII, most of every text, is kept without decoding.
        if (byte >= 0x20 && byte < 0x7F) {
            ++at;
            continue;
        }
        const std::string_view rest = text.substr(at);
        if (const std::size_t bytes = FormatOrControlBytes(rest); bytes != 0) {
            kept.append(text.substr(from, at - from));
            at += bytes;
            from = at;
            continue;
        }
        const std::size_t length = FirstCodePoint(rest).second;
        at += length == 0 ? 1 : length;
    }
    if (from == 0) {
        return std::string(text);
    }
    kept.append(text.substr(from));
    return kept;
}

std::size_t BlankBytes(std::string_view text)
{
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80) {
        return IsAsciiBlank(static_cast<unsigned char>(text[0])) ? 1 : 0;
    }
    const auto [point, length] = FirstCodePoint(text);
    return length != 0 && IsBlankCharacter(point) ? length : 0;
}

bool IsAllBlank(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t bytes = BlankBytes(text);
        if (bytes == 0) {
            return false;
        }
        text.remove_prefix(bytes);
    }
    return true;
}

namespace {

// The text without the characters at either end that `blank` takes for
// blanks.
template <class Blank> std::string_view WithoutAround(std::string_view text, Blank blank)
{
    const auto blankBytes = [&blank](std::string_view rest) -> std::size_t {
        if (!rest.empty() && static_cast<unsigned char>(rest[0]) < 0x80) {
            return IsAsciiBlank(static_cast<unsigned char>(rest[0])) ? 1 : 0;
        }
        const auto [point, length] = FirstCodePoint(rest);
        return length != 0 && blank(point) ? length : 0;
    };
    for (std::size_t bytes = blankBytes(text); bytes != 0; bytes = blankBytes(text)) {
        text.remove_prefix(bytes);
    }
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        if (last < 0x80) {
            if (!IsAsciiBlank(last)) {
                break;
            }
            text.remove_suffix(1);
            continue;
        }
        // The last character begins at the last byte that is no continuation
        // byte, at most three bytes before the end.
        std::size_t start = text.size() - 1;
        while (start > 0 && text.size() - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        const auto [point, length] = FirstCodePoint(text.substr(start));
        if (length != text.size() - start || !blank(point)) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}

// A blank a spreadsheet pads a cell with: white space, a control, a filler
// or a zero width space (U+200B, U+FEFF), but no other format character: a
// direction mark or override, a soft hyphen or a joiner changes how the
// text beside it reads (U+202E before "MN" shows "NM").
bool IsPadding(char32_t point)
{
    if (point == 0x200B || point == 0xFEFF) {
        return true;
    }
    return IsBlankCharacter(point) && QChar::category(point) != QChar::Other_Format;
}

} // namespace

std::string_view WithoutBlanksAround(std::string_view text)
{
    return WithoutAround(text, IsBlankCharacter);
}

std::string_view WithoutPaddingAround(std::string_view text)
{
    return WithoutAround(text, IsPadding);
}

std::string_view InitialOf(std::string_view text)
{
    const std::string_view shown = WithoutBlanksAround(text);
    for (std::string_view rest = shown; !rest.empty();) {
        const auto [point, length] = FirstCodePoint(rest);
        if (length == 0) {
            break;
        }
        // Blanks, accents typed on their own and punctuation are passed
        // over; anything else is the initial, or what the filing refuses.
        if (IsBlankCharacter(point) || QChar::isMark(point) || QChar::isPunct(point) ||
            QChar::category(point) == QChar::Symbol_Modifier || irs::IsApostropheLike(point)) {
            rest.remove_prefix(length);
            continue;
        }
        // The marks that follow a letter are part of it ("e" and U+0301).
        std::size_t end = length;
        for (auto next = FirstCodePoint(rest.substr(end)); next.second != 0 && QChar::isMark(next.first);
             next = FirstCodePoint(rest.substr(end))) {
            end += next.second;
        }
        return rest.substr(0, end);
    }
    const std::size_t length = FirstCodePoint(shown).second;
    return shown.substr(0, length == 0 ? 1 : length);
}

namespace {

// The line breaks of LineBreaksAsSpaces; the ASCII ones are IsBreakingControl
// but the tab.
bool IsLineBreak(char32_t point)
{
    return (point >= 0x0A && point <= 0x0D) || point == 0x85 || point == 0x2028 || point == 0x2029;
}

// Rewrites each run of blanks that `joins` holds as one space, leaving out
// the format and control characters (IsFormatOrControl) when `dropHidden`
// is set, and keeping every other character. The same text, without a copy
// made, when nothing changes.
template <class Joins> std::string JoinedBlanks(std::string_view text, bool dropHidden, Joins joins)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Printable ASCII, most of every text, is kept without decoding.
        if (byte > 0x20 && byte < 0x7F) {
            out.push_back(text[at++]);
            continue;
        }
        if (dropHidden) {
            if (const std::size_t bytes = FormatOrControlBytes(text.substr(at)); bytes != 0) {
                at += bytes;
                changed = true;
                continue;
            }
        }
        const std::size_t blank = BlankBytes(text.substr(at));
        if (blank == 0) {
            const std::size_t length = FirstCodePoint(text.substr(at)).second;
            const std::size_t bytes = length == 0 ? 1 : length;
            out.append(text.substr(at, bytes));
            at += bytes;
            continue;
        }
        // A run of blanks, the hidden ones inside it included.
        const std::size_t from = at;
        bool joined = false;
        while (at < text.size()) {
            const std::string_view rest = text.substr(at);
            const std::size_t bytes = BlankBytes(rest);
            if (bytes == 0) {
                break;
            }
            const char32_t point = FirstCodePoint(rest).first;
            joined = joined || joins(point);
            at += bytes;
        }
        if (joined) {
            out.push_back(' ');
            changed = true;
        } else if (dropHidden) {
            const std::string kept = WithoutFormatOrControl(text.substr(from, at - from));
            changed = changed || kept.size() != at - from;
            out += kept;
        } else {
            out.append(text.substr(from, at - from));
        }
    }
    return changed ? out : std::string(text);
}

} // namespace

std::string OnOneLine(std::string_view text)
{
    return JoinedBlanks(text, true,
                        [](char32_t point) { return point != U' ' && !IsFormatOrControl(point); });
}

std::string LineBreaksAsSpaces(std::string_view text)
{
    const std::string_view inside = WithoutBlanksAround(text);
    if (!HasLineBreak(inside)) {
        return std::string(text);
    }
    // The blanks around the text stay as they are, as every item keeps them.
    const std::size_t before = static_cast<std::size_t>(inside.data() - text.data());
    return std::string(text.substr(0, before)) + JoinedBlanks(inside, false, IsLineBreak) +
           std::string(text.substr(before + inside.size()));
}

bool HasLineBreak(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80) {
            ++at;
            continue;
        }
        const auto [point, length] = FirstCodePoint(text.substr(at));
        if (length != 0 && IsLineBreak(point)) {
            return true;
        }
        at += length == 0 ? 1 : length;
    }
    return false;
}

std::string ShownText(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
        return std::string(text);
    }
    // What the file cannot hold, a letter of another script that looks like
    // a Latin one among it, is named as a blank is.
    const std::vector<std::string_view> unfiled = irs::UnfiledCharacters(text);
    auto next = unfiled.begin();
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto [point, length] = FirstCodePoint(text);
        const std::size_t bytes = length == 0 ? 1 : length;
        const bool named = next != unfiled.end() && next->data() == text.data();
        if (named) {
            ++next;
        }
        if (length == 0 && named) {
            char code[16];
            std::snprintf(code, sizeof code, "<0x%02X>",
                          static_cast<unsigned>(static_cast<unsigned char>(text[0])));
            shown += code;
        } else if (length != 0 && (named || (point != U' ' && IsBlankCharacter(point)))) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(point));
            shown += code;
        } else {
            shown.append(text.substr(0, bytes));
        }
        text.remove_prefix(bytes);
    }
    return shown;
}

} // namespace lw

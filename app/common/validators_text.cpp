// Checks of names, addresses, dates, e-mail addresses and states, and the
// small text utilities the editors and importers share.

#include "app/common/blank_characters.h"
#include "app/common/builtin_lists.h"
#include "app/common/validators.h"
#include "app/common/validators_ascii.h"

#include <QDate>
#include <algorithm>
#include <array>

namespace lw {

namespace {

QLatin1StringView Latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsSurrogatePairAt(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// Number of characters, a surrogate pair counting once.
qsizetype TextLength(const QString& text)
{
    qsizetype length = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (IsSurrogatePairAt(text, i)) {
            --length;
        }
    }
    return length;
}

bool HasLengthUpTo(const QString& text, int maximum)
{
    return IsLengthInRange(text, 1, maximum);
}

// The shared rule of names and addresses: 1 to maximum characters, each one
// that `allowed` accepts or a space, no space first and none after another.
template <typename Allowed> bool IsSingleSpacedText(const QString& text, int maximum, Allowed allowed)
{
    if (!HasLengthUpTo(text, maximum) || text.front() == u' ') {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u' ') {
            if (i + 1 < text.size() && text[i + 1] == u' ') {
                return false;
            }
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool IsOneOf(QChar c, const char16_t* characters)
{
    return std::u16string_view(characters).find(c.unicode()) != std::u16string_view::npos;
}

constexpr int kNameMaxLength = 30;

// Each state list entry with the two other texts that name it: its name and
// its code. Worked out once, as every state item of an import comes here.
constexpr auto kStateForms = [] {
    std::array<std::array<std::string_view, 3>, kStateList.size()> forms{};
    for (std::size_t i = 0; i < kStateList.size(); ++i) {
        forms[i] = {kStateList[i], StateEntryName(kStateList[i]), StateEntryCode(kStateList[i])};
    }
    return forms;
}();

// The code of a state written with periods ("N.Y.", "N.Y", "MN."): its two
// letters, each followed by at most one period, and a period after one of
// them at least; empty for any other text.
QString CodeWithPeriods(const QString& text)
{
    if (text.size() < 3 || text.size() > 4 || !text.contains(u'.')) {
        return QString();
    }
    QString code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (ascii::IsLetter(text[i])) {
            code += text[i];
        } else if (text[i] != u'.' || i == 0 || !ascii::IsLetter(text[i - 1])) {
            return QString();
        }
    }
    return code.size() == 2 ? code : QString();
}

// The position of the state list entry that the text names, -1 for none. A
// text names an entry when it is the entry, its name or its code, in any
// case, or the code written with periods.
int FindState(const QString& text)
{
    const QString dotted = CodeWithPeriods(text);
    const QString& named = dotted.isEmpty() ? text : dotted;
    for (std::size_t i = 0; i < kStateForms.size(); ++i) {
        for (const std::string_view form : kStateForms[i]) {
            if (ascii::EqualsIgnoringCase(named, Latin1(form))) {
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

bool IsListedTopLevelDomain(const QString& domain)
{
    const QString upper = ascii::ToUpper(domain);
    return std::any_of(kEmailTopLevelDomains.begin(), kEmailTopLevelDomains.end(),
                       [&](std::string_view listed) { return upper == Latin1(listed); });
}

} // namespace

bool IsLengthInRange(const QString& text, int minimum, int maximum)
{
    const qsizetype length = TextLength(text);
    return length >= minimum && length <= maximum;
}

bool IsEmptyText(const QString& text)
{
    return text.isEmpty();
}

bool IsTextWithoutDigits(const QString& text, int maximum)
{
    return HasLengthUpTo(text, maximum) && std::none_of(text.begin(), text.end(), ascii::IsDigit);
}

bool IsLettersText(const QString& text, int maximum)
{
    return HasLengthUpTo(text, maximum) && std::all_of(text.begin(), text.end(), [](QChar c) {
               return ascii::IsLetter(c) || c == u'-' || c == u' ';
           });
}

bool IsPersonNameText(const QString& text)
{
    return IsSingleSpacedText(text, kNameMaxLength,
                              [](QChar c) { return ascii::IsLetter(c) || IsOneOf(c, u"-,"); });
}

bool IsBusinessNameCharacter(QChar c)
{
    return ascii::IsLetter(c) || ascii::IsDigit(c) || IsOneOf(c, u"-'&(){}[].,");
}

bool IsBusinessNameText(const QString& text)
{
    return IsSingleSpacedText(text, kNameMaxLength, IsBusinessNameCharacter);
}

bool IsValidDate(const QString& text)
{
    if (text.size() != 10) {
        return false;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool separator = i == 4 || i == 7;
        if (separator ? text[i] != u'-' : !ascii::IsDigit(text[i])) {
            return false;
        }
    }
    return QDate(text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt()).isValid();
}

bool IsValidEmail(const QString& text)
{
    if (text.isEmpty() || text.count(u'@') != 1 || text.contains(QLatin1StringView("..")) ||
        text.contains(u' ') || text.contains(u'>')) {
        return false;
    }
    if (IsOneOf(text.front(), u".@") || IsOneOf(text.back(), u".@")) {
        return false;
    }
    const qsizetype split = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'@'));
    const QString local = text.left(split);
    const QString domain = text.mid(split + 1);
    const QString topLevel = domain.mid(domain.lastIndexOf(u'.') + 1);
    if (!IsListedTopLevelDomain(topLevel) || local.endsWith(u'.')) {
        return false;
    }
    return domain.isEmpty() || !IsOneOf(domain.front(), u"~!#$%^&*_+{}|?'-=/`.");
}

QString MatchStateEntry(const QString& text)
{
    const bool listed = std::any_of(kStateList.begin(), kStateList.end(),
                                    [&](std::string_view entry) { return text == Latin1(entry); });
    return listed ? text : QString();
}

int StateListIndex(const QString& text)
{
    const int index = FindState(text);
    return index < 0 ? -1 : index + 1;
}

bool IsStateText(const QString& text)
{
    return FindState(text) >= 0;
}

QString StateCode(const QString& text)
{
    const int index = FindState(text);
    if (index < 0 || !text.contains(u'-')) {
        return QString();
    }
    return QString(Latin1(StateEntryCode(kStateList[static_cast<std::size_t>(index)])));
}

int FiledStateIndex(std::string_view text)
{
    const std::string_view trimmed = WithoutPaddingAround(text);
    return FindState(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())));
}

QString FiledStateEntry(std::string_view text)
{
    const int index = FiledStateIndex(text);
    return index < 0 ? QString() : QString(Latin1(kStateList[static_cast<std::size_t>(index)]));
}

std::string_view FiledStateCode(std::string_view text)
{
    const int index = FiledStateIndex(text);
    return index < 0 ? std::string_view() : StateEntryCode(kStateList[static_cast<std::size_t>(index)]);
}

QString TrimTrailingSpaces(QString& text)
{
    if (text.size() >= 2 && text.back() == u' ') {
        qsizetype end = text.size();
        while (end > 0 && ascii::IsSpace(text[end - 1])) {
            --end;
        }
        text.truncate(end);
    }
    return text;
}

QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == u' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString SanitizeIdentifier(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size() + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (ascii::IsLetter(c) || ascii::IsDigit(c) || IsOneOf(c, u" -_")) {
            cleaned += c;
        } else {
            cleaned += u'_';
            if (IsSurrogatePairAt(text, i)) {
                ++i;
            }
        }
    }
    cleaned = TrimSpaces(cleaned);
    if (!cleaned.isEmpty() && ascii::IsDigit(cleaned.front())) {
        cleaned.prepend(u'_');
    }
    return cleaned;
}

} // namespace lw

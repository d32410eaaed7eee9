#include "app/common/name_characters.h"

#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/validators.h"
#include "app/common/validators_ascii.h"

#include <QList>
#include <QStringView>
#include <algorithm>

namespace lw {

namespace {

// How the name checks see one character of a name: kept as typed, written as
// plain letters, written as a hyphen or an apostrophe, left out (the accent
// of the letter before it) or refused.
enum class NameCharacter { Kept, Written, Hyphen, Apostrophe, Dropped, Unwritable };

// Which characters below 0x80 a text keeps for its own check to judge: a
// name those of a business name only, a place all of them.
enum class AsciiRule { BusinessName, AsTyped };

NameCharacter ClassifyNameCharacter(QStringView character, AsciiRule ascii)
{
    const char32_t point = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1])
                                                 : character.front().unicode();
    // A character that shows nothing, or shows as a blank, is never taken
    // inside a one-line value: a line break, a tab, a byte-order mark or a
    // filler is refused as the zero width space is, whichever field it is in.
    if (point != U' ' && IsBlankCharacter(point)) {
        return NameCharacter::Unwritable;
    }
    // A backtick or a typographic quote is the apostrophe typed another way.
    if (lw::irs::IsApostropheLike(point)) {
        return NameCharacter::Apostrophe;
    }
    if (point < 0x80) {
        // A "?" in a place stands for a letter a file lost, as in a name.
        const bool lost = point == static_cast<char32_t>(irs::kLostLetter.front());
        return (ascii == AsciiRule::AsTyped && !lost) || point == U' ' ||
                       IsBusinessNameCharacter(character.front())
                   ? NameCharacter::Kept
                   : NameCharacter::Unwritable;
    }
    // The e-file writer's own transliteration decides what it can write.
    const std::string plain = lw::irs::PlainLetters(character.toString().toStdString());
    if (plain.empty()) {
        return NameCharacter::Dropped; // an accent, left out with the letter's
    }
    if (plain == "-") {
        return NameCharacter::Hyphen;
    }
    const bool letters = std::all_of(plain.begin(), plain.end(),
                                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    return letters ? NameCharacter::Written : NameCharacter::Unwritable;
}

// Calls `visit` with each character (a surrogate pair as one) and its kind
// until it returns false. An accent is left out only after a letter, as the
// filing leaves it out (lw::irs::UnfiledCharacters): one on its own, or a
// variation selector, is refused.
template <class Visit> void ForEachNameCharacter(const QString& text, AsciiRule ascii, Visit visit)
{
    bool afterLetter = false;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        NameCharacter kind = ClassifyNameCharacter(character, ascii);
        if (kind == NameCharacter::Dropped && !afterLetter) {
            kind = NameCharacter::Unwritable;
        }
        afterLetter = kind == NameCharacter::Written || kind == NameCharacter::Dropped ||
                      (kind == NameCharacter::Kept && character.front().unicode() < 0x80 &&
                       character.front().isLetterOrNumber());
        if (!visit(character, kind)) {
            return;
        }
        i += length;
    }
}

bool IsFiledText(const QString& text, bool (*check)(const QString&), AsciiRule ascii)
{
    // Each letter the filing writes plainly stands as one plain letter, so the
    // length still counts what was typed.
    QString checked;
    checked.reserve(text.size());
    bool writable = true;
    ForEachNameCharacter(text, ascii, [&](QStringView character, NameCharacter kind) {
        switch (kind) {
        case NameCharacter::Kept:
            checked += character;
            break;
        case NameCharacter::Written:
            checked += u'a';
            break;
        case NameCharacter::Hyphen:
            checked += u'-';
            break;
        case NameCharacter::Apostrophe:
            checked += u'\'';
            break;
        case NameCharacter::Dropped:
            break;
        case NameCharacter::Unwritable:
            writable = false;
            break;
        }
        return writable;
    });
    return writable && check(checked);
}

// The first character of the text that the filing cannot write and where it
// stands; an empty character when there is none.
struct FoundCharacter {
    QString character;
    qsizetype at = 0; // in UTF-16 units
};

FoundCharacter UnwritableCharacterAt(const QString& text, AsciiRule ascii)
{
    FoundCharacter found;
    qsizetype at = 0;
    ForEachNameCharacter(text, ascii, [&](QStringView character, NameCharacter kind) {
        if (kind == NameCharacter::Unwritable) {
            found = {character.toString(), at};
        }
        at += character.size();
        return found.character.isEmpty();
    });
    return found;
}

QString UnwritableCharacter(const QString& text, AsciiRule ascii)
{
    return UnwritableCharacterAt(text, ascii).character;
}

// Where a character stands in a value: its place, counted in characters, and
// the text on either side of it, so that the clerk finds which of two
// look-alike letters it is ("Birch W\u043Erks" holds a Cyrillic "o").
QString WhereItStands(const QString& text, qsizetype at, qsizetype length)
{
    constexpr qsizetype kAround = 12;
    const QString before = text.left(at);
    const QString after = text.mid(at + length);
    const qsizetype place = before.toUcs4().size() + 1;
    QString shown = before.size() > kAround ? QStringLiteral("\u2026") + before.right(kAround) : before;
    shown += QStringLiteral("[") + text.mid(at, length) + QStringLiteral("]");
    shown += after.size() > kAround ? after.left(kAround) + QStringLiteral("\u2026") : after;
    return QStringLiteral("character %1 of %2, \u201C%3\u201D")
        .arg(place)
        .arg(text.toUcs4().size())
        .arg(QString::fromStdString(ShownText(shown.toStdString())));
}

QString CharacterNote(const QString& text, const FoundCharacter& found)
{
    if (found.character.isEmpty()) {
        return {};
    }
    // A character that shows nothing is named by its code.
    const std::string typed = found.character.toStdString();
    QString note = QStringLiteral("The character \u201C%1\u201D (%2) cannot be written on the IRS filing.")
                       .arg(QString::fromStdString(ShownText(typed)),
                            WhereItStands(text, found.at, found.character.size()));
    if (typed == irs::kLostLetter) {
        note += QStringLiteral(" A \u201C?\u201D in a name stands for a letter a file saved without it "
                               "could not hold: type the letter itself.");
    }
    return note;
}

// What a refusal says of a name of no letter.
QString NoLetterNote(const std::string& name)
{
    return QStringLiteral(
               "\u201C%1\u201D holds no letter: a name of only dashes or other punctuation is missing.")
        .arg(QString::fromStdString(ShownText(name)));
}

} // namespace

bool IsFiledNameText(const QString& text, bool (*check)(const QString&))
{
    return IsFiledText(text, check, AsciiRule::BusinessName);
}

QString UnwritableNameCharacter(const QString& text)
{
    return UnwritableCharacter(text, AsciiRule::BusinessName);
}

QString NameCharacterNote(const std::string& name)
{
    return NameCharacterNote(QString::fromStdString(name));
}

QString NameCharacterNote(const QString& name)
{
    return CharacterNote(name, UnwritableCharacterAt(name, AsciiRule::BusinessName));
}

bool IsFiledPlaceText(const QString& text, bool (*check)(const QString&))
{
    return IsFiledText(text, check, AsciiRule::AsTyped);
}

QString PlaceCharacterNote(const std::string& place)
{
    return PlaceCharacterNote(QString::fromStdString(place));
}

QString PlaceCharacterNote(const QString& place)
{
    return CharacterNote(place, UnwritableCharacterAt(place, AsciiRule::AsTyped));
}

QString CountryCharacterNote(const std::string& country)
{
    return CountryCharacterNote(QString::fromStdString(country));
}

QString CountryCharacterNote(const QString& country)
{
    if (QString note = PlaceCharacterNote(country); !note.isEmpty()) {
        return note;
    }
    const auto other = std::find_if(country.begin(), country.end(), [](QChar c) {
        return c.unicode() < 0x80 && !ascii::IsLetter(c) && !ascii::IsDigit(c) && c != u' ' && c != u'-';
    });
    if (other == country.end()) {
        return {};
    }
    return QStringLiteral("A country takes only letters, spaces and hyphens: \u201C%1\u201D is not taken.")
        .arg(*other);
}

QString EmptyNameNote(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("The name is missing: it must have 1 to %1 characters.")
                                .arg(kFiledPersonNameLength)
                          : QString();
}

QString FiledBusinessNameNote(const QString& name)
{
    using Kind = irs::BusinessNameFault::Kind;
    const std::string text = name.toStdString();
    const irs::BusinessNameFault fault = irs::FindBusinessNameFault(text);
    switch (fault.kind) {
    case Kind::Character:
    case Kind::LostLetter: {
        const QString character =
            QString::fromUtf8(fault.character.data(), static_cast<qsizetype>(fault.character.size()));
        const qsizetype at = QString::fromUtf8(text.data(), static_cast<qsizetype>(fault.at)).size();
        return CharacterNote(name, {character, at});
    }
    case Kind::NoLetter:
        return NoLetterNote(text);
    case Kind::TwoDashes:
        return QStringLiteral("\u201C%1\u201D holds two dashes in a row, which the IRS filing does not take: "
                              "type one dash, or a blank between them.")
            .arg(QString::fromStdString(ShownText(text)));
    case Kind::Invalid:
        // Letters the filing writes out ("\u3389" as "kcal") can make a name
        // longer than the IRS takes.
        return QStringLiteral(
                   "The IRS filing writes \u201C%1\u201D as \u201C%2\u201D, %3 characters: it takes "
                   "at most %4.")
            .arg(QString::fromStdString(ShownText(text)), QString::fromStdString(fault.filed))
            .arg(fault.filed.size())
            .arg(irs::RuleFor(irs::ValueType::BusinessNameLine1).maxLength);
    case Kind::Missing:
        // An empty name is told by the length check of its field.
        return name.isEmpty() ? QString() : QStringLiteral("The name is missing: it holds only blanks.");
    case Kind::None:
        break;
    }
    return {};
}

QString BusinessNameFiledAsNote(const QString& name)
{
    // Most names hold no "?": they are told so without a copy of the name.
    if (!name.contains(QLatin1Char(irs::kLostLetter.front()))) {
        return {};
    }
    const std::string filed = irs::FiledWithoutQuestionMark(name.toStdString());
    if (filed.empty()) {
        return {};
    }
    return QStringLiteral("Will be filed as \u201C%1\u201D: the IRS filing leaves out a \u201C?\u201D that "
                          "ends a word.")
        .arg(QString::fromStdString(filed));
}

bool OnlyFiledWithoutQuestionMark(const QString& name)
{
    return FiledBusinessNameNote(name).isEmpty() && !BusinessNameFiledAsNote(name).isEmpty();
}

QString TypedBusinessNameNote(const QString& name)
{
    if (QString note = FiledBusinessNameNote(name); !note.isEmpty()) {
        return note;
    }
    if (QString filed = BusinessNameFiledAsNote(name); !filed.isEmpty()) {
        return filed +
               QStringLiteral(" Type the name as it is to be filed, or keep it with Continue Anyway.");
    }
    return {};
}

bool HoldsNameLetter(const QString& name)
{
    const std::string plain = lw::irs::PlainLetters(name.toStdString());
    return std::any_of(plain.begin(), plain.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

QString PersonNameNote(const std::string& name)
{
    return PersonNameNote(QString::fromStdString(name));
}

QString PersonNameNote(const QString& name)
{
    // Below 0x80 the filing decides what a person's name keeps: "." and "!"
    // part words as blanks and the apostrophe is left out ("St. John" is
    // filed as "St John"), while a "?" stands for a lost letter.
    if (QString note = PlaceCharacterNote(name); !note.isEmpty()) {
        return note;
    }
    if (name.isEmpty() || IsAllBlank(name.toStdString()) || HoldsNameLetter(name)) {
        return {};
    }
    return NoLetterNote(name.toStdString());
}

namespace {

// Whether the filing takes a value typed at a door: its own verdict on it,
// an empty one refused as a required one is.
bool FilingTakes(irs::ValueType type, std::string_view text)
{
    irs::GapList gaps;
    return gaps.TakeFiltered(type, text, true, "", "").has_value();
}

// What a refusal of a value longer than the filing holds says: the most it
// holds and how long it is as filed, with what is filed where a letter
// filed as two ("\u00DF" as "ss") or a sign left out makes it differ in
// length from what was typed; empty when it is not too long.
QString FiledLengthNote(const QString& typed, const std::string& filed, int most)
{
    const auto length = static_cast<qsizetype>(filed.size());
    if (length <= most) {
        return {};
    }
    const QString atMost = QStringLiteral("Must be at most %1 characters").arg(most);
    if (length == typed.toUcs4().size()) {
        return atMost + QStringLiteral("; it has %1.").arg(length);
    }
    return atMost + QStringLiteral(" as filed (\u201C%1\u201D); it has %2.")
                        .arg(QString::fromStdString(filed))
                        .arg(length);
}

// What the filing does with a printable ASCII character of a person's name:
// letters, digits and hyphens are kept, the apostrophe and the backtick are
// left out inside their word, and any other sign is a blank between words.
enum class NameByte { Kept, LeftOut, Blank };

NameByte FiledNameByte(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') {
        return NameByte::Kept;
    }
    return c == '\'' || c == '`' ? NameByte::LeftOut : NameByte::Blank;
}

// Calls `visit` with each byte the filing's filter sees of a name written in
// printable ASCII and precomposed Latin letters, until it returns false: an
// ASCII byte as it stands, a Latin letter as its plain letters
// (irs::PlainLatinLetters, "\u00DF" as "s", "s"). Such a name holds nothing
// hidden and nothing the file cannot hold, and its letters are made plain
// each on its own. Returns false at the first other character (a control, a
// combining mark, a letter of another script, a byte that is no UTF-8),
// where only the filing's own filter can judge the name.
template <class Visit> bool ForEachPlainNameByte(std::string_view name, Visit visit)
{
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            if (!visit(name[at])) {
                return true;
            }
            ++at;
            continue;
        }
        const auto [point, length] =
            byte < 0x80 ? std::pair<char32_t, std::size_t>{byte, 0} : FirstCodePoint(name.substr(at));
        const std::string_view plain = length == 0 ? std::string_view() : irs::PlainLatinLetters(point);
        if (plain.empty()) {
            return false;
        }
        for (const char letter : plain) {
            if (!visit(letter)) {
                return true;
            }
        }
        at += length;
    }
    return true;
}

// The first ASCII sign of a name that a person's name cannot hold
// (irs::IsPersonNameSign); a "?", a lost letter, is told by its own note.
const QChar* RefusedNameSign(const QString& name)
{
    const auto found = std::find_if(name.begin(), name.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u > u' ' && u < 0x7F && !c.isLetterOrNumber() && u != irs::kLostLetter.front() &&
               !irs::IsPersonNameSign(static_cast<char>(u));
    });
    return found == name.end() ? nullptr : &*found;
}

} // namespace

std::string FiledCity(std::string_view city)
{
    return irs::Filtered(irs::ValueType::City, city);
}

bool IsFiledCity(std::string_view city)
{
    return FilingTakes(irs::ValueType::City, city);
}

bool IsFiledCity(const QString& city)
{
    return !city.isEmpty() && PlaceCharacterNote(city).isEmpty() &&
           IsFiledCity(std::string_view(city.toStdString()));
}

QString FiledCityNote(const QString& city)
{
    if (QString note = PlaceCharacterNote(city); !note.isEmpty()) {
        return note;
    }
    if (QString note = CityLengthNote(city);
        !note.isEmpty() || IsAllBlank(city.toStdString()) || IsFiledCity(city)) {
        return note;
    }
    const QString shown = QString::fromStdString(ShownText(city.toStdString()));
    if (!HoldsNameLetter(city)) {
        return QStringLiteral("\u201C%1\u201D holds no letter: the IRS filing takes it for no city.")
            .arg(shown);
    }
    return QStringLiteral("The IRS filing does not take \u201C%1\u201D as a city: a city holds letters, "
                          "never a digit.")
        .arg(shown);
}

QString CityLengthNote(const QString& city)
{
    return FiledLengthNote(city, FiledCity(city.toStdString()), kFiledCityLength);
}

namespace {

// A sign of a street (irs::IsStreetSign).
bool IsStreetSign(QChar c)
{
    return c.unicode() < 0x80 && irs::IsStreetSign(static_cast<char>(c.unicode()));
}

const QChar* RefusedStreetSign(const QString& street)
{
    const auto found = std::find_if(street.begin(), street.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u > u' ' && u < 0x7F && !ascii::IsLetter(c) && !ascii::IsDigit(c) &&
               u != irs::kLostLetter.front() && !IsStreetSign(c);
    });
    return found == street.end() ? nullptr : &*found;
}

} // namespace

std::optional<bool> PlainStreetVerdict(std::string_view street)
{
    // What the filing writes of a street of printable ASCII, counted as it
    // goes: letters, digits, "-" and "/" kept, an apostrophe or a backtick
    // left out of its word, any other sign a blank, the blanks trimmed and
    // joined. A "?" (a lost letter) or a sign the street does not take
    // refuses it wherever it stands, as IsFiledStreet finds them.
    std::size_t length = 0;
    bool blank = false;
    bool startsWell = false; // the first character filed is a letter or a digit
    bool twoHyphens = false;
    char kept = 0; // the last character filed
    for (const char c : street) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '`') {
            continue;
        }
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (letterOrDigit || c == '-' || c == '/') {
            startsWell = length == 0 ? letterOrDigit : startsWell;
            twoHyphens = twoHyphens || (c == '-' && kept == '-' && !blank);
            length += blank && length > 0 ? 2 : 1;
            blank = false;
            kept = c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            return std::nullopt;
        } else if (c == ' ' || IsStreetSign(QChar(static_cast<char16_t>(byte)))) {
            blank = true;
        } else {
            return false; // a "?" or a sign the street does not take
        }
    }
    return startsWell && !twoHyphens && length <= static_cast<std::size_t>(kFiledStreetLength);
}

std::string FiledStreet(std::string_view street)
{
    return irs::Filtered(irs::ValueType::Street, street);
}

qsizetype FiledStreetLength(const QString& street)
{
    return static_cast<qsizetype>(FiledStreet(street.toStdString()).size());
}

bool IsFiledStreet(const QString& street)
{
    return !street.isEmpty() && PlaceCharacterNote(street).isEmpty() &&
           RefusedStreetSign(street) == nullptr && FilingTakes(irs::ValueType::Street, street.toStdString());
}

QString FiledStreetNote(const QString& street)
{
    if (QString note = PlaceCharacterNote(street); !note.isEmpty()) {
        return note;
    }
    if (const QChar* sign = RefusedStreetSign(street)) {
        return QStringLiteral("A street takes %1: \u201C%2\u201D is not taken.")
            .arg(QLatin1String(irs::SignsTaken(irs::ValueType::Street)), *sign);
    }
    if (QString note = FiledLengthNote(street, FiledStreet(street.toStdString()), kFiledStreetLength);
        !note.isEmpty() || IsAllBlank(street.toStdString()) || IsFiledStreet(street)) {
        return note;
    }
    const QString shown = QString::fromStdString(ShownText(street.toStdString()));
    if (!HoldsNameLetter(street)) {
        return QStringLiteral(
                   "\u201C%1\u201D holds no letter or digit: the IRS filing takes it for no street.")
            .arg(shown);
    }
    return QStringLiteral("The IRS filing does not take \u201C%1\u201D as a street: a street starts with a "
                          "letter or a digit and holds no two hyphens in a row.")
        .arg(shown);
}

std::string FiledPersonName(std::string_view name)
{
    // A name of plain ASCII and Latin letters, most of every import, is
    // filtered on its bytes as the filing filters it.
    std::string filed;
    bool blank = false;
    const bool plain = ForEachPlainNameByte(name, [&](char c) {
        const NameByte kind = FiledNameByte(c);
        if (kind == NameByte::Kept) {
            if (blank && !filed.empty()) {
                filed.push_back(' ');
            }
            blank = false;
            filed.push_back(c);
        } else {
            blank = blank || kind == NameByte::Blank;
        }
        return true;
    });
    return plain ? filed : irs::Filtered(irs::ValueType::PersonFirstName, name);
}

std::optional<bool> PlainPersonNameVerdict(std::string_view name)
{
    // One pass over the bytes, as the filing judges what it files of a name
    // (FiledNameByte, a Latin letter as its plain letters): a digit, a "?" (a
    // lost letter), a sign a name cannot hold (irs::IsPersonNameSign) or two
    // hyphens in a row refuse it, and it holds a letter and at most the
    // filing's length. Any other character leaves the verdict to the
    // filing's own filter, unless the name was refused before it.
    std::size_t length = 0;
    bool letter = false;
    bool blank = false;
    bool refused = false;
    char kept = 0; // the last character kept
    const bool plain = ForEachPlainNameByte(name, [&](char c) {
        if ((c >= '0' && c <= '9') || c == irs::kLostLetter.front()) {
            refused = true;
            return false;
        }
        const NameByte kind = FiledNameByte(c);
        if (kind != NameByte::Kept) {
            if (c != ' ' && !irs::IsPersonNameSign(c)) {
                refused = true;
                return false;
            }
            blank = blank || kind == NameByte::Blank;
            return true;
        }
        if (c == '-' && kept == '-' && !blank) {
            refused = true;
            return false;
        }
        length += blank && length > 0 ? 2 : 1;
        letter = letter || c != '-'; // a digit was refused above
        blank = false;
        kept = c;
        return true;
    });
    if (refused) {
        return false;
    }
    if (!plain) {
        return std::nullopt;
    }
    return letter && length <= static_cast<std::size_t>(kFiledPersonNameLength);
}

bool IsFiledPersonName(std::string_view name)
{
    if (const std::optional<bool> plain = PlainPersonNameVerdict(name)) {
        return *plain;
    }
    return FilingTakes(irs::ValueType::PersonFirstName, name);
}

bool IsFiledPersonName(const QString& name)
{
    // A name of plain ASCII and Latin letters is judged whole in one pass.
    const std::string text = name.toStdString();
    if (const std::optional<bool> plain = PlainPersonNameVerdict(text)) {
        return *plain;
    }
    return !name.isEmpty() && PersonNameNote(name).isEmpty() && IsFiledPersonName(text);
}

qsizetype FiledPersonNameLength(const QString& name)
{
    return static_cast<qsizetype>(FiledPersonName(name.toStdString()).size());
}

bool IsFiledPersonNameLength(std::string_view name)
{
    return FiledPersonName(name).size() <= static_cast<std::size_t>(kFiledPersonNameLength);
}

bool IsFiledPersonNameLength(const QString& name)
{
    return IsFiledPersonNameLength(std::string_view(name.toStdString()));
}

QString PersonNameLengthNote(const QString& name)
{
    return FiledLengthNote(name, FiledPersonName(name.toStdString()), kFiledPersonNameLength);
}

QString PersonNameSignNote(const QString& name)
{
    const QChar* sign = RefusedNameSign(name);
    if (sign == nullptr) {
        return {};
    }
    return QStringLiteral("A person's name takes %1: \u201C%2\u201D is not taken.")
        .arg(QLatin1String(irs::SignsTaken(irs::ValueType::PersonFirstName)), *sign);
}

QString FiledPersonNameNote(const QString& name)
{
    if (QString note = PersonNameNote(name); !note.isEmpty()) {
        return note;
    }
    if (QString note = PersonNameSignNote(name); !note.isEmpty()) {
        return note;
    }
    if (QString note = PersonNameLengthNote(name);
        !note.isEmpty() || IsAllBlank(name.toStdString()) || IsFiledPersonName(name)) {
        return note;
    }
    return QStringLiteral("The IRS filing does not take \u201C%1\u201D as a person's name: it takes "
                          "letters, hyphens and blanks, never a digit or two hyphens in a row.")
        .arg(QString::fromStdString(ShownText(name.toStdString())));
}

std::string MiddleInitial(std::string_view middle)
{
    const std::string_view initial = InitialOf(middle);
    const std::string plain = irs::PlainLetters(initial);
    const bool plainLetter = !plain.empty() && ((plain.front() >= 'A' && plain.front() <= 'Z') ||
                                                (plain.front() >= 'a' && plain.front() <= 'z'));
    const std::string_view taken = plainLetter ? std::string_view(plain) : initial;
    const std::size_t length = FirstCodePoint(taken).second;
    return std::string(taken.substr(0, length == 0 ? 1 : length));
}

std::string ShownMiddleInitial(std::string_view stored)
{
    const std::size_t first = FirstCodePoint(stored).second;
    if (first == 0 || first >= stored.size()) {
        return std::string(stored);
    }
    return MiddleInitial(stored);
}

bool IsFiledMiddleInitial(std::string_view middle)
{
    // A middle name that starts with an ASCII letter, as most do, gives that
    // letter, which the filing takes.
    const std::size_t start = middle.find_first_not_of(' ');
    if (start != std::string_view::npos &&
        ((middle[start] >= 'A' && middle[start] <= 'Z') || (middle[start] >= 'a' && middle[start] <= 'z'))) {
        return true;
    }
    // The filing writes a middle name only when something of it is left: one
    // of only blanks, or only dashes, is none.
    irs::GapList gaps;
    gaps.TakeFiltered(irs::ValueType::PersonMiddleName, MiddleInitial(middle), false, "", "");
    return gaps.Empty();
}

bool IsFiledMiddleInitial(const QString& middle)
{
    return PlaceCharacterNote(middle).isEmpty() &&
           IsFiledMiddleInitial(std::string_view(middle.toStdString()));
}

QString MiddleInitialNote(const QString& middle)
{
    if (QString note = PlaceCharacterNote(middle); !note.isEmpty()) {
        return note;
    }
    if (IsFiledMiddleInitial(middle)) {
        return {};
    }
    return QStringLiteral("The IRS filing files the first letter of a middle name as its initial: "
                          "\u201C%1\u201D starts with no letter.")
        .arg(QString::fromStdString(ShownText(middle.toStdString())));
}

namespace {

// A province as the filing writes it, from what the editors' checks see of
// it (a letter outside A-Z stands as one plain letter).
std::string FiledProvince(const QString& plain)
{
    return irs::Clean(irs::ValueType::ForeignProvince, irs::ProvinceText(plain.toStdString()));
}

// The ASCII characters a province takes: its schema's, and the apostrophe,
// which the filing leaves out.
bool IsProvinceCharacter(QChar c)
{
    return ascii::IsLetter(c) || ascii::IsDigit(c) || QStringView(u" .-/'").contains(c);
}

} // namespace

bool IsProvinceText(const QString& text)
{
    return IsFiledPlaceText(text, [](const QString& plain) {
        return std::all_of(plain.begin(), plain.end(), IsProvinceCharacter) &&
               irs::IsValid(irs::ValueType::ForeignProvince, FiledProvince(plain));
    });
}

QString ProvinceCharacterNote(const QString& province)
{
    if (QString note = PlaceCharacterNote(province); !note.isEmpty()) {
        return note;
    }
    const auto other = std::find_if(province.begin(), province.end(),
                                    [](QChar c) { return c.unicode() < 0x80 && !IsProvinceCharacter(c); });
    if (other != province.end()) {
        return QStringLiteral("A province takes only letters, digits, spaces, periods, hyphens, slashes and "
                              "apostrophes: \u201C%1\u201D is not taken.")
            .arg(QString::fromStdString(ShownText(QString(*other).toStdString())));
    }
    if (IsAllBlank(province.toStdString()) || IsProvinceText(province)) {
        return {};
    }
    const std::string filed = FiledProvince(province);
    const std::size_t most = irs::RuleFor(irs::ValueType::ForeignProvince).maxLength;
    if (filed.size() > most) {
        return QStringLiteral(
                   "The IRS filing takes at most %1 characters of a province; \u201C%2\u201D has %3.")
            .arg(most)
            .arg(QString::fromStdString(filed))
            .arg(filed.size());
    }
    return QStringLiteral("A province must start with a letter or a digit and hold no \u201C--\u201D: "
                          "\u201C%1\u201D is not taken.")
        .arg(QString::fromStdString(ShownText(province.toStdString())));
}

bool IsCountryText(const QString& text)
{
    return IsFiledPlaceText(
        text, [](const QString& plain) { return IsLengthInRange(plain, 1, 15) && IsLettersText(plain, 15); });
}

} // namespace lw

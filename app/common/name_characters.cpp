#include "app/common/name_characters.h"

#include "app/common/validators.h"
#include "app/output/irs_value_rules.h"

#include <QStringView>
#include <algorithm>

namespace lw {

namespace {

// How the name checks see one character of a name.
enum class NameCharacter { Kept, Written, Dropped, Unwritable };

NameCharacter ClassifyNameCharacter(QStringView character)
{
    if (character.size() == 1 && character.front().unicode() < 0x80) {
        return character.front() == u' ' || IsBusinessNameCharacter(character.front())
                   ? NameCharacter::Kept
                   : NameCharacter::Unwritable;
    }
    // The e-file writer's own transliteration decides what it can write.
    const std::string plain = lw::irs::PlainLetters(character.toString().toStdString());
    if (plain.empty()) {
        return NameCharacter::Dropped; // an accent typed on its own
    }
    const bool letters = std::all_of(plain.begin(), plain.end(),
                                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    return letters ? NameCharacter::Written : NameCharacter::Unwritable;
}

// Calls `visit` with each character (a surrogate pair as one) and its kind
// until it returns false.
template <class Visit> void ForEachNameCharacter(const QString& text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        if (!visit(character, ClassifyNameCharacter(character))) {
            return;
        }
        i += length;
    }
}

} // namespace

bool IsFiledNameText(const QString& text, bool (*check)(const QString&))
{
    // Each letter the filing writes plainly stands as one plain letter, so the
    // length still counts what was typed.
    QString checked;
    checked.reserve(text.size());
    bool writable = true;
    ForEachNameCharacter(text, [&](QStringView character, NameCharacter kind) {
        switch (kind) {
        case NameCharacter::Kept:
            checked += character;
            break;
        case NameCharacter::Written:
            checked += u'a';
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

QString UnwritableNameCharacter(const QString& text)
{
    QString found;
    ForEachNameCharacter(text, [&](QStringView character, NameCharacter kind) {
        if (kind == NameCharacter::Unwritable) {
            found = character.toString();
        }
        return found.isEmpty();
    });
    return found;
}

QString NameCharacterNote(const std::string& name)
{
    return NameCharacterNote(QString::fromStdString(name));
}

QString NameCharacterNote(const QString& name)
{
    const QString character = UnwritableNameCharacter(name);
    if (character.isEmpty()) {
        return {};
    }
    return QStringLiteral("The character \u201C%1\u201D cannot be written on the IRS filing.").arg(character);
}

} // namespace lw

#pragma once
// Names as the filing writes them: a letter outside A-Z is written as its
// plain letters ("Jos\u00e9" is filed as "Jose"), while a character that has no
// plain form cannot be filed. Every name check of the editors judges the
// characters of a name this way.

#include <QString>
#include <string>

namespace lw {

// The name passes `check` (IsBusinessNameText, IsPersonNameText) once each
// letter the e-file writes as plain letters counts as one plain letter, and
// it holds no character the e-file cannot write.
bool IsFiledNameText(const QString& text, bool (*check)(const QString&));
// The first character of the name that is neither a character of a business
// name (IsBusinessNameCharacter) nor one the e-file can write as plain
// letters; empty when there is none.
QString UnwritableNameCharacter(const QString& text);
// What a refusal says about a name that holds such a character; empty when
// it holds none.
QString NameCharacterNote(const std::string& name);
QString NameCharacterNote(const QString& name);

} // namespace lw

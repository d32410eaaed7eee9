#pragma once
// How the editors show a box whose check failed: its text red, and an empty
// box, which has no text to show red, its background tinted as well (a
// drop-down list that shows no entry, its face).

#include "app/common/editor_page.h"
#include "platform/ui/dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>

namespace lw::test {

inline bool LooksFailed(const lw::ui::Dialog& page, int id)
{
    const QWidget* control = page.Control(id);
    const QPalette shown = control->palette();
    const auto* edit = qobject_cast<const QLineEdit*>(control);
    const bool empty = edit != nullptr && edit->text().isEmpty();
    // A drop-down list that shows no entry is tinted on its face.
    const auto* list = qobject_cast<const QComboBox*>(control);
    const bool noEntry =
        list != nullptr && (list->currentText().isEmpty() || list->currentText() == QStringLiteral("None"));
    return shown.color(QPalette::Text) == kInvalidFieldColor &&
           (!empty || shown.color(QPalette::Base) == kEmptyInvalidFieldColor) &&
           (!noEntry || shown.color(QPalette::Button) == kEmptyInvalidFieldColor);
}

} // namespace lw::test

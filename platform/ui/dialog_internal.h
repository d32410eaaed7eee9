#pragma once
// Pieces shared by the files of the dialog base; not for other code.

#include "platform/ui/dialog.h"

#include <QString>
#include <functional>

namespace lw::ui {

// Marks a label built as a link, and lists and combos that keep their rows sorted.
inline constexpr const char* kLinkProperty = "lwLink";
// The text of a static made selectable, as given: its text box keeps line
// breaks of any kind as plain line ends.
inline constexpr const char* kWholeTextProperty = "lwWholeText";
inline constexpr const char* kSortedProperty = "lwSorted";
// Marks the inside of a pane, where the controls it holds have their places.
inline constexpr const char* kPaneInsideProperty = "lwPaneInside";

struct Dialog::EditState {
    QString lastText; // the text as the change handler last saw it
    QString undoText; // what Undo brings back
    bool canUndo = false;
    bool typingRun = false;   // user edits since the undo text was taken
    int limit = 0;            // characters; 0 for none
    bool cutPastLimit = true; // false: text past the limit is kept whole and told
    // For a limit kept whole: how a text's length is counted (its UTF-16
    // units when unset), and the words after "characters" in the tip.
    std::function<qsizetype(const QString&)> length;
    QString counted;
    // For a limit that fits the text: what the box keeps of a text past the
    // limit, and what the tip then says.
    std::function<QString(const QString&)> fit;
    QString told;
};

// Text and cursor of the two kinds of edit widget (single and multi-line).
QString EditWidgetText(const QWidget* edit);
void SetEditWidgetText(QWidget* edit, const QString& text);
int EditCursor(const QWidget* edit);
void SetEditCursor(QWidget* edit, int position);

} // namespace lw::ui

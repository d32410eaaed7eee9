#pragma once
// The text box of a message: its lines indented with tabs keep their indent
// when they wrap, and a long text is laid out only as far as it is seen, so
// that a list of thousands of lines shows as soon as a plain text box would.
// Pieces of the dialog base; not for other code.

class QString;
class QTextDocument;
class QTextEdit;

namespace lw::ui {

// Shows `text` in the text box of a message: a line that starts with tabs
// (and blanks after them) wraps under its own first word instead of at the
// box's left edge. GetText gives `text` as it was given.
void SetMessageText(QTextEdit& box, const QString& text);

// The same for a document that already holds `text`: the document of the
// plain text box that `box` takes the place of, which the box then shows and
// owns. Its lines are not set a second time.
void ShowMessageDocument(QTextEdit& box, QTextDocument& document, const QString& text);

// The height, frame included, that the box needs to show its whole text
// `width` pixels wide. The text is laid out only until it passes `most`
// pixels: a longer one gives a height past `most`, and the box lays out the
// rest as it goes.
int MessageHeight(QTextEdit& box, int width, int most);

} // namespace lw::ui

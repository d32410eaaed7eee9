#pragma once
// The text box of a message: its lines indented with tabs keep their indent
// when they wrap, and a long text is laid out only as far as it is seen, so
// that a list of thousands of lines shows, and its end is reached, as soon as
// in a plain text box. Pieces of the dialog base; not for other code.

class QString;
class QPlainTextEdit;

namespace lw::ui {

// Makes the read-only plain text box `box` show its text as a message: a line
// that starts with tabs (and blanks after them) wraps under its own first
// word instead of at the box's left edge. `text` is the box's text as it was
// given, which GetText gives back; the box's document is not set again.
void ShowAsMessageText(QPlainTextEdit& box, const QString& text);

// Sets the text of a box that ShowAsMessageText made a message.
void SetMessageText(QPlainTextEdit& box, const QString& text);

// Whether ShowAsMessageText made `box` a message.
bool IsMessageText(const QPlainTextEdit& box);

// The height, frame included, that the box needs to show its whole text
// `width` pixels wide. The text is laid out only until it passes `most`
// pixels: a longer one gives a height past `most`, and the box lays out the
// rest as it is scrolled to.
int MessageHeight(QPlainTextEdit& box, int width, int most);

// Where the question a message ends with starts in the box's document: its
// last paragraph when that ends with "?", or only its last line when the
// paragraph is longer than `lines` lines of text; -1 when the message does
// not end with a question. Blank lines after it are not part of the text.
int QuestionStart(const QPlainTextEdit& box, int lines);

// Moves a message to its first or last line at once, without laying out the
// lines between.
void ShowMessageEnd(QPlainTextEdit& box, bool last);

} // namespace lw::ui

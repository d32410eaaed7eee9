#pragma once
// The text box of a message: its lines indented with tabs keep their indent
// when they wrap, and a long text is laid out only as far as it is seen, so
// that a list of thousands of lines shows, and its end is reached, as soon as
// in a plain text box. Pieces of the dialog base; not for other code.

class QString;
class QPlainTextEdit;
class QWidget;

namespace lw::ui {

// Makes the read-only plain text box `box` show its text as a message: a line
// that starts with tabs (and blanks after them) wraps under its own first
// word instead of at the box's left edge. The box's document is not set
// again, and its text reads back (MessageText) as the box shows it, each
// line break one "\n".
void ShowAsMessageText(QPlainTextEdit& box);

// Sets the text of a box as a message; MessageText gives `text` back as it
// was given.
void SetMessageText(QPlainTextEdit& box, const QString& text);

// The whole text of a message's box, the question KeepQuestionInView set
// apart included.
QString MessageText(const QPlainTextEdit& box);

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

// The name of the text box that holds a message's question under the rest.
inline constexpr const char* kMessageQuestionName = "lwMessageQuestion";

// For a message's text box `box` that scrolls: when its text ends with a
// question, the question moves out of it into a text box of its own under
// it, within the place the box had, so that the question is seen with the
// rest scrolled anywhere. The box's GetText stays the whole text.
void KeepQuestionInView(QPlainTextEdit& box);

// Moves the message of the window (its first message text box that is
// shown) to its first or last line; false when the window shows none.
bool MoveMessage(QWidget& window, bool last);

} // namespace lw::ui

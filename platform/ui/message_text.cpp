// The text box of a message: its lines indented with tabs keep their indent
// when they wrap.
#include "platform/ui/dialog_internal.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace lw::ui {

namespace {

// How many of the block's first characters are its indent: tabs, then the
// blanks after them. A line that does not start with a tab has none.
int IndentLength(const QString& line)
{
    int tabs = 0;
    while (tabs < line.size() && line[tabs] == QLatin1Char('\t')) {
        ++tabs;
    }
    if (tabs == 0) {
        return 0;
    }
    int length = tabs;
    while (length < line.size() && line[length] == QLatin1Char(' ')) {
        ++length;
    }
    return length;
}

} // namespace

void SetMessageText(QTextEdit& box, const QString& text)
{
    box.setProperty(kWholeTextProperty, text);
    box.setPlainText(text);
    QTextDocument* document = box.document();
    const qreal tabStop = document->defaultTextOption().tabStopDistance();
    const QFontMetricsF metrics(document->defaultFont());
    // An indent never takes more than half the box, so that a narrow box
    // still shows a few words on each line.
    const qreal widest = std::max<qreal>(0, box.contentsRect().width() / 2.0);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        const int length = IndentLength(line);
        if (length == 0) {
            continue;
        }
        const int tabs = static_cast<int>(line.left(length).count(QLatin1Char('\t')));
        const qreal indent =
            std::min(tabs * tabStop + metrics.horizontalAdvance(line.mid(tabs, length - tabs)), widest);
        // The line's own start moves by as much as its tabs took, and every
        // wrapped rest of it starts there too.
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + length, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(indent);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

} // namespace lw::ui

// The text box of a message: its lines indented with tabs keep their indent
// when they wrap.
#include "platform/ui/message_text.h"

#include "platform/ui/dialog_internal.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace lw::ui {

namespace {

// The indent a line starts with: its tabs, then the blanks after them. A
// line that does not start with a tab has none.
struct Indent {
    int tabs = 0;
    int blanks = 0;
    bool operator==(const Indent&) const = default;
};

// Reads only the indent's own characters, so that a long line costs no more
// than a short one.
Indent IndentOf(const QTextDocument& document, const QTextBlock& block)
{
    const int start = block.position();
    const int end = start + block.length() - 1; // the block's separator stays out
    int at = start;
    while (at < end && document.characterAt(at) == QLatin1Char('\t')) {
        ++at;
    }
    const int tabs = at - start;
    if (tabs == 0) {
        return {};
    }
    while (at < end && document.characterAt(at) == QLatin1Char(' ')) {
        ++at;
    }
    return {tabs, at - start - tabs};
}

// Gives every line of the document that starts with tabs a hanging indent:
// the line itself starts at the left edge, where its tabs take its first
// word as far as they always did, and each wrapped rest of it starts under
// that word. An indent never takes more than `widest` pixels, so that a
// narrow box still shows a few words on each line: a line indented further
// loses its tabs and starts there, its rests under it.
void IndentTabbedLines(QTextDocument& document, qreal widest)
{
    const qreal tabStop = document.defaultTextOption().tabStopDistance();
    const QFontMetricsF metrics(document.defaultFont());
    // A read-only box has nothing to undo; the steps would only take memory.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // Lines of one indent that follow each other take their format in one
    // step: a list of thousands of lines under one heading is a few steps.
    const auto indentLines = [&](const QTextBlock& first, const QTextBlock& last, Indent indent) {
        if (indent.tabs == 0) {
            return;
        }
        const qreal width =
            indent.tabs * tabStop + metrics.horizontalAdvance(QString(indent.blanks, QLatin1Char(' ')));
        QTextBlockFormat format;
        if (width <= widest) {
            format.setLeftMargin(width);
            format.setTextIndent(-width);
            cursor.setPosition(first.position());
            cursor.setPosition(last.position(), QTextCursor::KeepAnchor);
            cursor.mergeBlockFormat(format);
            return;
        }
        format.setLeftMargin(widest);
        for (QTextBlock block = first;; block = block.next()) {
            cursor.setPosition(block.position());
            cursor.setPosition(block.position() + indent.tabs + indent.blanks, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.mergeBlockFormat(format);
            if (block == last) {
                break;
            }
        }
    };
    QTextBlock first = document.begin();
    QTextBlock last = first;
    Indent indent = IndentOf(document, first);
    for (QTextBlock block = first.next(); block.isValid(); block = block.next()) {
        const Indent next = IndentOf(document, block);
        if (!(next == indent)) {
            indentLines(first, last, indent);
            first = block;
            indent = next;
        }
        last = block;
    }
    indentLines(first, last, indent);
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

// The indent of a line never takes more than half the box.
qreal WidestIndent(const QTextEdit& box)
{
    return std::max<qreal>(0, box.contentsRect().width() / 2.0);
}

} // namespace

void SetMessageText(QTextEdit& box, const QString& text)
{
    box.setProperty(kWholeTextProperty, text);
    box.setPlainText(text);
    IndentTabbedLines(*box.document(), WidestIndent(box));
}

void ShowMessageDocument(QTextEdit& box, QTextDocument& document, const QString& text)
{
    box.setProperty(kWholeTextProperty, text);
    document.setParent(&box);
    // The plain box's layout knows no indents: the box lays the document out
    // with its own, which it makes when it takes the document.
    document.setDocumentLayout(nullptr);
    IndentTabbedLines(document, WidestIndent(box));
    box.setDocument(&document);
}

int MessageHeight(QTextEdit& box, int width, int most)
{
    QTextDocument* document = box.document();
    const int frame = 2 * box.frameWidth();
    document->setTextWidth(width - frame);
    // The layout goes only as far as the blocks asked about.
    const QAbstractTextDocumentLayout* layout = document->documentLayout();
    qreal bottom = 0;
    for (QTextBlock block = document->begin(); block.isValid() && bottom + frame <= most;
         block = block.next()) {
        bottom = layout->blockBoundingRect(block).bottom();
    }
    return static_cast<int>(std::ceil(bottom + document->documentMargin())) + frame;
}

} // namespace lw::ui

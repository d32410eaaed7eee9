#pragma once
// Where the lines of a message's text box stand: a wrapped line's rest must
// start under the line's first word, and a text's end must be in view.

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace lw::test {

// The document of a message's text box, of either kind.
inline QTextDocument* DocumentOf(QWidget* box)
{
    if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        return rich->document();
    }
    auto* plain = qobject_cast<QPlainTextEdit*>(box);
    return plain != nullptr ? plain->document() : nullptr;
}

// Lays the whole text of the document out, whichever layout it has.
inline void LayOutWhole(QTextDocument* document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        document->documentLayout()->blockBoundingRect(block);
    }
}

// Where the character at `position` of the document is drawn, in the box's
// viewport.
inline QRect CharacterRect(QWidget* box, int position)
{
    QTextCursor cursor(DocumentOf(box));
    cursor.setPosition(position);
    if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        return rich->cursorRect(cursor);
    }
    return static_cast<QPlainTextEdit*>(box)->cursorRect(cursor);
}

// No line of the box is drawn past its right edge.
inline void ExpectLinesInside(QWidget* box)
{
    QTextDocument* document = DocumentOf(box);
    ASSERT_NE(document, nullptr);
    LayOutWhole(document);
    const qreal width = static_cast<QAbstractScrollArea*>(box)->viewport()->width();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            EXPECT_LE(layout->position().x() + line.x() + line.naturalTextWidth(), width + 1)
                << block.text().toStdString() << ": line " << i;
        }
    }
}

// Every line of the box that wraps starts each rest of it where its first
// word starts; `indented` such lines must start right of the box's left
// edge. Lines that do not wrap are not looked at.
inline void ExpectWrappedRestsAtTheirIndent(QWidget* box, int indented)
{
    QTextDocument* document = DocumentOf(box);
    ASSERT_NE(document, nullptr);
    LayOutWhole(document);
    int seen = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (layout == nullptr || layout->lineCount() < 2) {
            continue;
        }
        const QString text = block.text();
        int first = 0;
        while (first < text.size() && text[first].isSpace()) {
            ++first;
        }
        const qreal left = layout->position().x();
        const qreal start = left + layout->lineAt(0).cursorToX(first);
        if (start > document->documentMargin() + 1) {
            ++seen;
        }
        for (int i = 1; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            EXPECT_NEAR(left + line.cursorToX(line.textStart()), start, 1)
                << text.toStdString() << ": line " << i;
        }
    }
    EXPECT_EQ(seen, indented);
}

// The end of the box's text is in view with the box unscrolled.
inline void ExpectEndInView(QWidget* box)
{
    QTextDocument* document = DocumentOf(box);
    ASSERT_NE(document, nullptr);
    auto* area = static_cast<QAbstractScrollArea*>(box);
    const QRect end = CharacterRect(box, document->characterCount() - 1);
    EXPECT_TRUE(area->viewport()->rect().contains(end))
        << end.y() << "+" << end.height() << " in " << area->viewport()->height();
}

// The line `question` of a message is seen whole with the window unscrolled:
// one of the window's text boxes holds it, and its first and last characters
// stand inside that box's viewport, which stands inside the window. Gives the
// box that holds it (null when none does).
inline QWidget* ExpectQuestionInView(QWidget& window, const QString& question)
{
    for (QAbstractScrollArea* box : window.findChildren<QAbstractScrollArea*>()) {
        QTextDocument* document = DocumentOf(box);
        const QTextCursor found = document != nullptr ? document->find(question) : QTextCursor();
        if (found.isNull() || !box->isVisible()) {
            continue;
        }
        const QRect viewport = box->viewport()->rect();
        for (const int position : {found.selectionStart(), found.selectionEnd()}) {
            const QRect rect = CharacterRect(box, position);
            EXPECT_TRUE(viewport.contains(rect)) << rect.y() << "+" << rect.height() << " in "
                                                 << viewport.height() << ": " << question.toStdString();
        }
        const QRect seen(box->viewport()->mapTo(&window, QPoint(0, 0)), viewport.size());
        EXPECT_TRUE(window.rect().contains(seen)) << question.toStdString();
        return box;
    }
    ADD_FAILURE() << "no text box holds " << question.toStdString();
    return nullptr;
}

} // namespace lw::test

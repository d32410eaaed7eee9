// The text box of a message: its lines indented with tabs keep their indent
// when they wrap.
#include "platform/ui/message_text.h"

#include "platform/ui/dialog_internal.h"

#include <QFontMetricsF>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace lw::ui {

namespace {

// The indent a line starts with: its tabs, then the blanks after them. A
// line that does not start with a tab has none.
struct Indent {
    int tabs = 0;
    int blanks = 0;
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

// The text KeepQuestionInView took out of a message's box whose text was
// not given (one that took an edit's document), as toPlainText gives it.
constexpr const char* kCutTailProperty = "lwCutTail";

// The plain text layout, which lays out only the lines in view and scrolls
// by lines, with one thing more: every line that starts with tabs has a
// hanging indent. The line itself starts at the left edge, where its tabs
// take its first word as far as they always did, and each wrapped rest of it
// starts under that word. An indent takes at most half the box, so that a
// narrow box still shows a few words on each line: a line indented further
// starts its first word there, its rests under it.
//
// Each line is laid out by this class when the box first asks where it
// stands; a line the plain layout laid out on its own is laid out again.
class MessageLayout : public QPlainTextDocumentLayout {
public:
    MessageLayout(QTextDocument* document, QPlainTextEdit* box)
        : QPlainTextDocumentLayout(document), box_(box)
    {
    }

    QRectF blockBoundingRect(const QTextBlock& block) const override
    {
        if (block.isValid() && block.isVisible()) {
            const_cast<MessageLayout*>(this)->LayOut(block);
        }
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

    // The width the box's text is laid out to while the box is not shown;
    // a shown box's is its own.
    void SetHiddenWidth(qreal width) { hiddenWidth_ = width; }

private:
    qreal Width() const
    {
        return box_ != nullptr && box_->isVisible() ? box_->viewport()->width() : hiddenWidth_;
    }

    void LayOut(const QTextBlock& block)
    {
        QTextDocument* document = this->document();
        const qreal margin = document->documentMargin();
        const qreal width = Width();
        // A box without a width yet lays each line out on one line, as the
        // plain layout does.
        const qreal room = width > 2 * margin ? width - 2 * margin : qreal(1 << 24);
        const Indent indent = IndentOf(*document, block);
        qreal full = 0;
        if (indent.tabs > 0) {
            const QFontMetricsF metrics(document->defaultFont());
            full = indent.tabs * document->defaultTextOption().tabStopDistance() +
                   metrics.horizontalAdvance(QString(indent.blanks, QLatin1Char(' ')));
        }
        const qreal hang = std::min(full, room / 2);
        // The first line starts left of the box by as much as its indent is
        // cut, so that its first word starts where its rests do.
        const qreal firstX = margin + hang - full;
        const qreal firstWidth = room - hang + full;
        QTextLayout* layout = block.layout();
        if (layout->lineCount() > 0) {
            const QTextLine first = layout->lineAt(0);
            if (std::abs(first.x() - firstX) < 0.01 && std::abs(first.width() - firstWidth) < 0.01) {
                return; // laid out here for this width
            }
        }
        layout->setTextOption(document->defaultTextOption());
        layout->beginLayout();
        qreal height = 0;
        for (bool first = true;; first = false) {
            QTextLine line = layout->createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLeadingIncluded(true);
            line.setLineWidth(first ? firstWidth : room - hang);
            line.setPosition(QPointF(first ? firstX : margin + hang, height));
            height += line.height();
        }
        layout->endLayout();
        const int before = document->lineCount();
        const_cast<QTextBlock&>(block).setLineCount(layout->lineCount());
        if (document->lineCount() != before) {
            emit documentSizeChanged(documentSize());
        }
    }

    QPointer<QPlainTextEdit> box_;
    qreal hiddenWidth_ = 0;
};

MessageLayout* LayoutOf(const QPlainTextEdit& box)
{
    return dynamic_cast<MessageLayout*>(box.document()->documentLayout());
}

bool IsBlank(const QTextBlock& block)
{
    return block.text().trimmed().isEmpty();
}

} // namespace

void ShowAsMessageText(QPlainTextEdit& box)
{
    if (LayoutOf(box) != nullptr) {
        return;
    }
    QTextDocument* document = box.document();
    // A read-only box has nothing to undo; the steps would only take memory.
    document->setUndoRedoEnabled(false);
    document->setDocumentLayout(new MessageLayout(document, &box));
    box.setDocument(document); // the box takes up the new layout
}

void SetMessageText(QPlainTextEdit& box, const QString& text)
{
    box.setPlainText(text);
    box.setProperty(kCutTailProperty, QVariant());
    box.setProperty(kWholeTextProperty, text);
    ShowAsMessageText(box);
}

QString MessageText(const QPlainTextEdit& box)
{
    const QVariant whole = box.property(kWholeTextProperty);
    if (whole.isValid()) {
        return whole.toString();
    }
    // Read only when asked: a list of thousands of lines is not copied
    // before it shows.
    return box.toPlainText() + box.property(kCutTailProperty).toString();
}

bool IsMessageText(const QPlainTextEdit& box)
{
    return LayoutOf(box) != nullptr;
}

int MessageHeight(QPlainTextEdit& box, int width, int most)
{
    MessageLayout* layout = LayoutOf(box);
    if (layout == nullptr) {
        return 0;
    }
    const int frame = 2 * box.frameWidth();
    // The text is measured as wide as it is shown with the scroll bar: a box
    // shows with the bar its earlier size needed, and a text measured wider
    // would take more lines there than it was given room for.
    const QScrollBar* bar = box.verticalScrollBar();
    const int barWidth = box.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar != nullptr
                             ? bar->sizeHint().width()
                             : 0;
    layout->SetHiddenWidth(width - frame - barWidth);
    QTextDocument* document = box.document();
    // The box shows its first line a margin down from its top, and its last
    // line's place holds the margin under it; the box needs one pixel more
    // before it sees its text whole and shows no scroll bar.
    int height = frame + static_cast<int>(std::ceil(document->documentMargin())) + 1;
    // The layout goes only as far as the blocks asked about.
    for (QTextBlock block = document->begin(); block.isValid() && height <= most; block = block.next()) {
        height += static_cast<int>(std::ceil(layout->blockBoundingRect(block).height()));
    }
    return height;
}

int QuestionStart(const QPlainTextEdit& box, int lines)
{
    const QTextDocument* document = box.document();
    QTextBlock last = document->lastBlock();
    while (last.isValid() && IsBlank(last)) {
        last = last.previous();
    }
    if (!last.isValid() || !last.text().trimmed().endsWith(QLatin1Char('?'))) {
        return -1;
    }
    QTextBlock first = last;
    int count = 1;
    while (first.previous().isValid() && !IsBlank(first.previous()) && count <= lines) {
        first = first.previous();
        ++count;
    }
    return count > lines ? last.position() : first.position();
}

void ShowMessageEnd(QPlainTextEdit& box, bool last)
{
    // The plain layout scrolls by lines: the last of them is found from the
    // end, without the lines before it.
    box.moveCursor(last ? QTextCursor::End : QTextCursor::Start);
    box.ensureCursorVisible();
}

void KeepQuestionInView(QPlainTextEdit& box)
{
    // A question of a few lines; a longer last paragraph gives only its last
    // line, and a question that would take more than a third of the place
    // scrolls with the rest.
    constexpr int kQuestionLines = 4;
    constexpr int kGap = 6;
    const int start = QuestionStart(box, kQuestionLines);
    if (start < 0) {
        return;
    }
    QTextCursor cursor(box.document());
    cursor.setPosition(start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    const QString question =
        cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')).trimmed();
    const QRect place = box.geometry();
    auto* shown = new QPlainTextEdit(box.parentWidget());
    shown->setObjectName(QString::fromLatin1(kMessageQuestionName));
    shown->setReadOnly(true);
    shown->setFrameShape(QFrame::NoFrame);
    shown->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    shown->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown->setFocusPolicy(Qt::ClickFocus);
    shown->setTabChangesFocus(true);
    shown->setFont(box.font());
    QPalette palette = box.palette();
    palette.setBrush(QPalette::Base, box.parentWidget()->palette().brush(QPalette::Window));
    shown->setPalette(palette);
    SetMessageText(*shown, question);
    const int height = MessageHeight(*shown, place.width(), place.height() / 3);
    if (height > place.height() / 3) {
        delete shown;
        return;
    }
    // The blank lines before the question go with it.
    QTextBlock before = box.document()->findBlock(start).previous();
    while (before.isValid() && before.text().trimmed().isEmpty() && before.previous().isValid()) {
        before = before.previous();
    }
    cursor.setPosition(before.isValid() ? before.position() + before.length() - 1 : start);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    if (!box.property(kWholeTextProperty).isValid()) {
        QString tail = cursor.selectedText();
        tail.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
            .replace(QChar::LineSeparator, QLatin1Char('\n'))
            .replace(QChar::Nbsp, QLatin1Char(' '));
        box.setProperty(kCutTailProperty, tail);
    }
    cursor.removeSelectedText();
    box.resize(place.width(), place.height() - height - kGap);
    shown->setGeometry(place.x(), place.y() + place.height() - height, place.width(), height);
    shown->setVisible(!box.isHidden());
}

bool MoveMessage(QWidget& window, bool last)
{
    for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>()) {
        if (IsMessageText(*box) && box->isVisible() &&
            box->objectName() != QLatin1String(kMessageQuestionName)) {
            ShowMessageEnd(*box, last);
            return true;
        }
    }
    return false;
}

} // namespace lw::ui

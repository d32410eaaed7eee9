/*
 * Builds each form page's drawing once, from a table of builder functions, and paints it with a
 * QPainter. FormDrawingOf runs every builder in table order on its first call and keeps the
 * results. DrawFormImage paints in layers: grey fills first, then rules, then the outlines of
 * cells, check boxes and frames, and captions last, so nothing covers the text. Captions use a
 * font family taken from the target device. FormCaptionRect measures a caption with the same font,
 * line splitting and alignment that DrawCaption paints it with.
 */
#include "app/output/form_images.h"

#include "app/common/report_font.h"
#include "app/output/form_drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace lw::forms {

namespace {

using DrawPage = FormDrawing (*)();

// Pairs a page with the function that builds its drawing.
struct PageDrawing {
    FormPage page;
    DrawPage draw;
};

constexpr PageDrawing kPageDrawings[] = {
    {FormPage::Form1094B, Draw1094B},
    {FormPage::Form1095BFirst, Draw1095BFirstPage},
    {FormPage::Form1095BSecond, Draw1095BSecondPage},
    {FormPage::Form1095BContinuation, Draw1095BContinuationPage},
    {FormPage::Form1094CFirst, Draw1094CFirstPage},
    {FormPage::Form1094CSecond, Draw1094CSecondPage},
    {FormPage::Form1094CThird, Draw1094CThirdPage},
    {FormPage::Form1095CFirst, Draw1095CFirstPage},
    {FormPage::Form1095CSecond, Draw1095CSecondPage},
    {FormPage::Form1095CThird, Draw1095CThirdPage},
    {FormPage::Form1095CFourth, Draw1095CFourthPage},
};
// Keeps the table the same length as kFormPages, so each page can have its entry.
static_assert(std::size(kPageDrawings) == kFormPages.size());

QRectF ToRect(const FormBox& box)
{
    return QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

QStringList CaptionLines(const FormCaption& caption)
{
    return QString::fromUtf8(caption.text.c_str()).split(QLatin1Char('\n'));
}

double LineLeft(const FormCaption& caption, double width)
{
    switch (caption.align) {
    case CaptionAlign::Centre:
        return caption.x - width / 2;
    case CaptionAlign::Right:
        return caption.x - width;
    case CaptionAlign::Left:
        break;
    }
    return caption.x;
}

void DrawCaption(QPainter& painter, const QString& family, const FormCaption& caption)
{
    const QFont font = FormCaptionFont(family, caption);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(caption.inverse ? Qt::white : Qt::black);
    // The caption's y is the top of its text, so the first baseline lies one ascent below it; each
    // later line moves down one line spacing.
    double baseline = caption.y + metrics.ascent();
    for (const QString& line : CaptionLines(caption)) {
        painter.drawText(QPointF(LineLeft(caption, metrics.horizontalAdvance(line)), baseline), line);
        baseline += metrics.lineSpacing();
    }
}

} // namespace

const FormDrawing& FormDrawingOf(FormPage page)
{
    // Built on first use and kept: the drawings never change.
    static const std::vector<FormDrawing> drawings = [] {
        std::vector<FormDrawing> all;
        for (const PageDrawing& d : kPageDrawings) {
            all.push_back(d.draw());
        }
        return all;
    }();
    // The position of the page's table entry is also the position of its drawing in the vector.
    const auto* found = std::find_if(std::begin(kPageDrawings), std::end(kPageDrawings),
                                     [page](const PageDrawing& d) { return d.page == page; });
    return drawings[static_cast<std::size_t>(found - std::begin(kPageDrawings))];
}

QString FormFontFamily(const QPaintDevice& device)
{
    return CreateReportFont(device).family();
}

QFont FormCaptionFont(const QString& family, const FormCaption& caption)
{
    QFont font(family);
    // Tenths of a point to thousandths of an inch.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(caption.size * kUnitsPerInch / 720.0))));
    font.setBold(caption.bold);
    return font;
}

QRectF FormCaptionRect(const QString& family, const FormCaption& caption)
{
    const QFontMetricsF metrics(FormCaptionFont(family, caption));
    const QStringList lines = CaptionLines(caption);
    double width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    // One full line height for the first line, plus one line spacing for each further line.
    const double height = metrics.height() + (lines.size() - 1) * metrics.lineSpacing();
    return QRectF(LineLeft(caption, width), caption.y, width, height);
}

void DrawFormImage(QPainter& painter, FormPage page)
{
    const FormDrawing& drawing = FormDrawingOf(page);
    // Saving here and restoring at the end returns the painter as it was found, despite the brush,
    // pen and font changes below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const FormFill& fill : drawing.fills) {
        painter.fillRect(ToRect(fill.box), QColor(fill.grey, fill.grey, fill.grey));
    }
    painter.setBrush(Qt::NoBrush);
    for (const FormRule& rule : drawing.rules) {
        painter.setPen(QPen(Qt::black, rule.weight, Qt::SolidLine, Qt::SquareCap));
        painter.drawLine(QPointF(rule.x1, rule.y1), QPointF(rule.x2, rule.y2));
    }
    painter.setPen(QPen(Qt::black, kThinRule, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const FormBox& cell : drawing.cells) {
        painter.drawRect(ToRect(cell));
    }
    for (const FormBox& box : drawing.checkBoxes) {
        painter.drawRect(ToRect(box));
    }
    for (const FormBox& frame : drawing.frames) {
        painter.drawRect(ToRect(frame));
    }
    // The family is looked up on the painter's device so that measured and painted text match what
    // that device renders.
    const QString family = FormFontFamily(*painter.device());
    for (const FormCaption& caption : drawing.captions) {
        DrawCaption(painter, family, caption);
    }
    painter.restore();
}

} // namespace lw::forms

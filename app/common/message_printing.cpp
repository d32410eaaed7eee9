/*
 * Lays a heading and body out as plain text pages: PrintMessage sets the margins and a 10-point
 * Courier New font, turns the text into lines with MessageLines, splits each with Wrap to the page
 * width and starts a new page whenever the next line would reach the two lines kept for the
 * footer. PrintMessageToPdf and PrintCurrentMessage only set up the QPrinter first, the latter
 * through the print dialog.
 */
#include "app/common/message_printing.h"

#include "app/common/message_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/modal_run.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace lw {

namespace {

constexpr int kLeadingEmptyLines = 3;
constexpr int kTabSpaces = 6;
constexpr qreal kMarginMillimetres = 19.05; // three quarters of an inch
constexpr int kFirstPage = 1;
constexpr int kLastPage = 32000;

// Splits a line into pieces no wider than `width`, breaking after a blank
// where one is at hand, so that no text is cut off at the page edge.
QStringList Wrap(const QString& line, const QFontMetricsF& metrics, qreal width)
{
    QStringList pieces;
    QString rest = line;
    // Each round takes the longest prefix that fits, at least one character so a glyph wider than
    // the page still moves on; e.g. "ab cd" with room for four characters gives fit 4, the blank
    // at 2 and cut 3: "ab " then "cd".
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        int fit = 1;
        while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) {
            ++fit;
        }
        const int blank = rest.lastIndexOf(QLatin1Char(' '), fit - 1);
        const int cut = blank > 0 ? blank + 1 : fit;
        pieces << rest.left(cut);
        rest = rest.mid(cut);
    }
    pieces << rest;
    return pieces;
}

QStringList MessageLines(const QString& heading, const QString& body)
{
    QStringList lines;
    for (int at = 0; at < kLeadingEmptyLines; ++at) {
        lines << QString();
    }
    lines << heading << QString();
    const QString tab = QStringLiteral(" ").repeated(kTabSpaces);
    for (QString line : body.split(QLatin1Char('\n'))) {
        // A text with \r\n line ends thus prints like one with \n.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        lines << line.replace(QLatin1Char('\t'), tab);
    }
    return lines;
}

} // namespace

int PrintMessage(QPrinter& printer, const QString& heading, const QString& body)
{
    printer.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return 0;
    }
    const QFont font = lw::ui::MakeFont(QStringLiteral("Courier New"), 10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &printer);
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const qreal lineHeight = metrics.lineSpacing();
    const qreal bodyBottom = area.height() - 2 * lineHeight; // the footer's room

    int page = kFirstPage;
    const auto footer = [&] {
        painter.drawText(QRectF(0, area.height() - lineHeight, area.width(), lineHeight), Qt::AlignHCenter,
                         QStringLiteral("Page %1").arg(page));
    };
    qreal y = 0;
    for (const QString& line : MessageLines(heading, body)) {
        for (const QString& piece : Wrap(line, metrics, area.width())) {
            // With lineHeight 10 on an area 100 high, bodyBottom is 80: eight lines fit (the last
            // ends at 80), then the footer is drawn at 90 and a new page begins.
            if (y + lineHeight > bodyBottom) {
                footer();
                printer.newPage();
                ++page;
                y = 0;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()), piece);
            y += lineHeight;
        }
    }
    // Also closes the last page, so even an empty body gives page 1 and a return of at least 1
    // once the painter has started.
    footer();
    painter.end();
    return page;
}

bool PrintMessageToPdf(const QString& path, const QString& heading, const QString& body)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PrintMessage(printer, heading, body) > 0;
}

void PrintCurrentMessage(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(kFirstPage, kLastPage);
    if (lw::ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    // Prints the shared messageHeading and messageDetail, not messageBox2's texts.
    PrintMessage(printer, messageHeading, messageDetail);
}

} // namespace lw

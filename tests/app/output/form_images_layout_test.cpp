// The built-in print layouts against the form drawings: every entry a page
// printer writes falls into exactly one cell of its page's drawing, or, for a
// check mark, into exactly one check box.
#include "app/common/report_font.h"
#include "app/output/form_drawing.h"
#include "app/output/print_layouts.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace lw::forms {
namespace {

using namespace lw::print;

struct LayoutPage {
    int layout;
    FormPage page;
    std::set<int> checks; // entries that print "X"
    std::set<int> unprinted;
};

std::set<int> CoveredChecks(int first, int last, int (*base)(int))
{
    std::set<int> checks;
    for (int r = first; r <= last; ++r) {
        for (int column = kRowAllMonths; column < kRowEntries; ++column) {
            checks.insert(base(r) + column);
        }
    }
    return checks;
}

std::vector<LayoutPage> LayoutPages()
{
    std::set<int> part3;
    for (int period = 0; period <= 12; ++period) {
        part3.insert({Part3Entry(period, 0), Part3Entry(period, 1), Part3Entry(period, 4)});
    }
    auto withChecks = [](std::set<int> rows, std::initializer_list<int> more) {
        rows.insert(more);
        return rows;
    };
    auto base1095B = [](int r) { return CoveredRowBase1095B(r); };
    auto base1095C = [](int r) { return CoveredRowBase1095C(r); };
    return {
        {kLayout1094B, FormPage::Form1094B, {}, {}},
        {kLayout1094CFirst, FormPage::Form1094CFirst, {0, 18, 20, 21, 22, 23}, {}},
        {kLayout1094CSecond, FormPage::Form1094CSecond, part3, {}},
        {kLayout1094CThird, FormPage::Form1094CThird, {}, {}},
        // Entry 12 of the first page is never printed.
        {kLayout1095BFirst,
         FormPage::Form1095BFirst,
         withChecks(CoveredChecks(1, 6, base1095B), {0, 1}),
         {12}},
        {kLayout1095BContinuation, FormPage::Form1095BContinuation, CoveredChecks(7, 18, base1095B), {}},
        {kLayout1095CFirst, FormPage::Form1095CFirst, {0, 1}, {}},
        {kLayout1095CThird, FormPage::Form1095CThird, withChecks(CoveredChecks(1, 13, base1095C), {0}), {}},
    };
}

QRectF ToRect(const FormBox& box)
{
    return QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

TEST(FormImagesAndLayouts, EveryLayoutEntryFallsIntoExactlyOneCellOrCheckBox)
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(kUnitsPerInch / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(CreateReportFont(device));
    // Up to 8 pixels at 300 dpi between the image's origin and the printable area's.
    constexpr double kShift = 8.0 * kUnitsPerInch / 300;
    // Room for at least five digits in a cell; the ink of the "X" in a check box.
    const double room = metrics.horizontalAdvance(QStringLiteral("00000"));
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("X"));

    for (const LayoutPage& page : LayoutPages()) {
        const FormDrawing& drawing = FormDrawingOf(page.page);
        const auto layout = BuiltInLayout(page.layout);
        ASSERT_FALSE(layout.empty()) << page.layout;
        for (int n = 0; n < static_cast<int>(layout.size()); ++n) {
            if (page.unprinted.count(n) != 0) {
                continue;
            }
            const double x = layout[static_cast<std::size_t>(n)].xCoord * 10.0;
            const double y = layout[static_cast<std::size_t>(n)].yCoord * 10.0;
            const bool check = page.checks.count(n) != 0;
            const QRectF rect = check ? QRectF(x + ink.left(), y + metrics.ascent() + ink.top(),
                                               ink.width() + kShift, ink.height())
                                      : QRectF(x, y, room + kShift, metrics.height());
            const auto& boxes = check ? drawing.checkBoxes : drawing.cells;
            const auto inside = std::count_if(boxes.begin(), boxes.end(),
                                              [&](const FormBox& box) { return ToRect(box).contains(rect); });
            EXPECT_EQ(inside, 1) << "layout " << page.layout << ", entry " << n;
        }
    }
}

} // namespace
} // namespace lw::forms

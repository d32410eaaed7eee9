/*
 * Checks that the report font is plain eight-point Arial, sized in pixels for the device's
 * vertical dpi and rounded: 8 × 96 / 72 ≈ 10.67 gives 11, and 8 × 600 / 72 ≈ 66.67 gives 67.
 */
#include "app/common/report_font.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ReportFont, EightPointArialOnTheDevice)
{
    const struct {
        int dpi;
        int pixels;
    } cases[] = {{72, 8}, {96, 11}, {300, 33}, {600, 67}};
    for (const auto& c : cases) {
        QImage device(10, 10, QImage::Format_RGB32);
        // The assert below confirms that the rounded dots per meter read back as this same dpi.
        const int dotsPerMeter = static_cast<int>(std::lround(c.dpi / 0.0254));
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        ASSERT_EQ(device.logicalDpiY(), c.dpi);
        const QFont font = lw::CreateReportFont(device);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.dpi;
        EXPECT_EQ(font.family(), QStringLiteral("Arial"));
        EXPECT_FALSE(font.bold());
        EXPECT_FALSE(font.italic());
    }
}

} // namespace

#include "app/common/report_font.h"

#include <QPaintDevice>
#include <algorithm>
#include <cmath>

namespace lw {

QFont CreateReportFont(const QPaintDevice& device)
{
    return CreateReportFont(device.logicalDpiY());
}

QFont CreateReportFont(int dpiY)
{
    constexpr double kPoints = 8.0;
    constexpr double kPointsPerInch = 72.0;
    QFont font(QStringLiteral("Arial"));
    const long pixels = std::lround(kPoints * dpiY / kPointsPerInch);
    font.setPixelSize(static_cast<int>(std::max(1L, pixels)));
    return font;
}

} // namespace lw

#pragma once
// The font in which the form printer writes its texts onto the forms.

#include <QFont>

class QPaintDevice;

namespace lw {

// Arial at 8 points on the given device: its pixel size is 8 points converted
// with the device's vertical resolution, rounded.
QFont CreateReportFont(const QPaintDevice& device);
// The same for a device of that many pixels per inch vertically.
QFont CreateReportFont(int dpiY);

} // namespace lw

#include "app/output/form_images.h"

#include <QPainter>
#include <QPen>

namespace lw::forms {

void DrawFormImage(QPainter& painter, FormPage /*page*/)
{
    // Until the pages are drawn, each page shows its frame only.
    painter.save();
    painter.setPen(QPen(Qt::black, 10));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(250, 250, kPageWidthUnits - 500, kPageHeightUnits - 500);
    painter.restore();
}

} // namespace lw::forms

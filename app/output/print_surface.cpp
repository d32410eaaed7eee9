#include "app/output/print_surface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace lw::print {

namespace {

// A QPrinter job. The painter opens the first page when it begins, so it
// begins with the first page the engine starts: a job without pages prints
// nothing at all.
class PrinterSurface : public PrintSurface {
public:
    explicit PrinterSurface(QPrinter& printer) : printer_(printer) {}

    PrinterMetrics Metrics() const override
    {
        const QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
        return {printer_.logicalDpiX(), printer_.logicalDpiY(), area.width(), area.height()};
    }

    FontMeasures Measure(const QFont& font) const override
    {
        const QFontMetrics metrics(font, &printer_);
        return {metrics.height() + metrics.leading(), metrics.averageCharWidth()};
    }

    int TextWidth(const QFont& font, const QString& text) const override
    {
        return QFontMetrics(font, &printer_).horizontalAdvance(text);
    }

    bool StartPage() override
    {
        if (!painter_.isActive()) {
            return painter_.begin(&printer_);
        }
        return printer_.newPage();
    }

    bool EndPage() override { return painter_.isActive(); }

    void EndDocument() override
    {
        if (painter_.isActive()) {
            painter_.end();
        }
    }

    void DrawText(const QFont& font, int x, int y, const QString& text) override
    {
        if (!painter_.isActive()) {
            return;
        }
        painter_.setFont(font);
        const QFontMetrics metrics(font, &printer_);
        painter_.drawText(QPoint(x, y + metrics.ascent()), text);
    }

    void DrawFormImage(forms::FormPage page, int x, int y, double pixelsPerUnitX,
                       double pixelsPerUnitY) override
    {
        if (!painter_.isActive()) {
            return;
        }
        painter_.save();
        painter_.translate(x, y);
        painter_.scale(pixelsPerUnitX, pixelsPerUnitY);
        forms::DrawFormImage(painter_, page);
        painter_.restore();
    }

private:
    QPrinter& printer_;
    QPainter painter_;
};

testing::SurfaceMaker& Maker()
{
    static testing::SurfaceMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<PrintSurface> MakePrinterSurface(QPrinter& printer)
{
    return std::make_unique<PrinterSurface>(printer);
}

void testing::SetSurfaceMaker(SurfaceMaker maker)
{
    Maker() = std::move(maker);
}

std::unique_ptr<PrintSurface> SurfaceFor(QPrinter& printer)
{
    return Maker() ? Maker()(printer) : MakePrinterSurface(printer);
}

} // namespace lw::print

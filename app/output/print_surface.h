#pragma once
// What the print engine draws on: a printer job, seen as metrics, pages and
// texts. The program prints on a QPrinter: a CUPS printer, or a PDF file that
// it writes itself so that a file that cannot be written whole is reported.
// Tests put a surface of their own in its place to give the engine chosen
// metrics, watch where it draws and make a page fail.

#include "app/output/form_images.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>

class QFileDevice;
class QPrinter;

namespace lw::print {

// The printer as the engine measures it: pixels per inch and the printable
// area in pixels.
struct PrinterMetrics {
    int dpiX = 0;
    int dpiY = 0;
    int width = 0;
    int height = 0;
};

// A font on the printer: the height of one text line (character height plus
// external leading) and the average character width, in pixels.
struct FontMeasures {
    int lineHeight = 0;
    int averageCharWidth = 0;
};

class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    virtual PrinterMetrics Metrics() const = 0;
    virtual FontMeasures Measure(const QFont& font) const = 0;
    virtual int TextWidth(const QFont& font, const QString& text) const = 0;

    // A page is opened and closed around everything drawn on it; false when
    // the printer failed.
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Ends the job; true when every page started reached the printer or the
    // file whole. A job that started no page leaves no file behind.
    virtual bool EndDocument() = 0;

    // The printer or file the job goes to, as the user chose it.
    virtual QString Destination() const = 0;
    // Why the job failed; empty while it has not.
    virtual QString Failure() const = 0;

    // Draws a text whose top-left corner is (x, y), pixels of the printable area.
    virtual void DrawText(const QFont& font, int x, int y, const QString& text) = 0;
    // Draws a form page with its top-left corner at (x, y) pixels, scaled by
    // the pixels per unit of the drawing.
    virtual void DrawFormImage(forms::FormPage page, int x, int y, double pixelsPerUnitX,
                               double pixelsPerUnitY) = 0;
};

// The surface of a printer the user chose; the printer outlives it. A printer
// set to PDF output writes its file through MakePdfSurface.
std::unique_ptr<PrintSurface> MakePrinterSurface(QPrinter& printer);
// A PDF job with the printer's page layout and resolution, written to `file`
// (opened here for writing). A QSaveFile replaces the file it names only once
// the document is whole; any other file is written in place.
std::unique_ptr<PrintSurface> MakePdfSurface(QPrinter& printer, std::unique_ptr<QFileDevice> file);

namespace testing {
// Replaces the printer surface of the print jobs to come; null restores it.
using SurfaceMaker = std::function<std::unique_ptr<PrintSurface>(QPrinter&)>;
void SetSurfaceMaker(SurfaceMaker maker);
} // namespace testing

// The surface for a job on the printer: the test's when one is set.
std::unique_ptr<PrintSurface> SurfaceFor(QPrinter& printer);

} // namespace lw::print

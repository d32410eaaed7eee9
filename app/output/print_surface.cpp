#include "app/output/print_surface.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace lw::print {

namespace {

// Why a job failed, in the words of the error box.
constexpr const char* kPrinterRefusedJob = "The printer did not accept the print job.";
constexpr const char* kPrinterRefusedPage = "The printer did not accept a new page.";
constexpr const char* kPrinterError = "The printer reported an error while printing.";
constexpr const char* kNoFileName = "No file name was given.";
constexpr const char* kFileNotWhole = "The file could not be written whole.";

// A job on a paged device (a printer or a PDF writer). The painter opens the
// first page when it begins, so it begins with the first page the engine
// starts: a job without pages draws nothing at all.
class PagedSurface : public PrintSurface {
public:
    PrinterMetrics Metrics() const override
    {
        const QRect area = device_.pageLayout().paintRectPixels(device_.logicalDpiX());
        return {device_.logicalDpiX(), device_.logicalDpiY(), area.width(), area.height()};
    }

    FontMeasures Measure(const QFont& font) const override
    {
        const QFontMetrics metrics(font, &device_);
        return {metrics.height() + metrics.leading(), metrics.averageCharWidth()};
    }

    int TextWidth(const QFont& font, const QString& text) const override
    {
        return QFontMetrics(font, &device_).horizontalAdvance(text);
    }

    bool StartPage() override
    {
        if (!failure_.isEmpty()) {
            return false;
        }
        if (!painter_.isActive()) {
            started_ = painter_.begin(&device_);
            return started_ || Fail(QString::fromUtf8(kPrinterRefusedJob));
        }
        return device_.newPage() || Fail(QString::fromUtf8(kPrinterRefusedPage));
    }

    bool EndPage() override { return failure_.isEmpty() && painter_.isActive(); }

    QString Failure() const override { return failure_; }

    void DrawText(const QFont& font, int x, int y, const QString& text) override
    {
        if (!painter_.isActive()) {
            return;
        }
        painter_.setFont(font);
        const QFontMetrics metrics(font, &device_);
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

protected:
    explicit PagedSurface(QPagedPaintDevice& device) : device_(device) {}

    // Ends the painter; false when it had begun and did not end well.
    bool EndPainter() { return !painter_.isActive() || painter_.end(); }
    bool Started() const { return started_; }
    // Keeps the first reason; always false, for returning.
    bool Fail(const QString& reason)
    {
        if (failure_.isEmpty()) {
            failure_ = reason.isEmpty() ? QString::fromUtf8(kFileNotWhole) : reason;
        }
        return false;
    }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    bool started_ = false;
    QString failure_;
};

class PrinterSurface : public PagedSurface {
public:
    explicit PrinterSurface(QPrinter& printer) : PagedSurface(printer), printer_(printer) {}

    bool EndDocument() override
    {
        if (!EndPainter() || printer_.printerState() == QPrinter::Error) {
            Fail(QString::fromUtf8(kPrinterError));
        }
        return Failure().isEmpty();
    }

    QString Destination() const override { return printer_.printerName(); }

private:
    QPrinter& printer_;
};

// Passes the PDF writer's bytes on to the file and remembers the first write
// that did not go through (a full disk, a device that refuses data), with the
// system's reason for it.
class CheckedOutput : public QIODevice {
public:
    explicit CheckedOutput(QFileDevice& target) : target_(target) { open(QIODevice::WriteOnly); }

    bool isSequential() const override { return true; }
    bool Failed() const { return failed_; }
    QString Reason() const { return reason_; }

    // Writes out what the file still holds back; false when it cannot.
    bool FlushTarget()
    {
        if (!failed_) {
            errno = 0;
            if (!target_.flush()) {
                Fail(errno);
            }
        }
        return !failed_;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        if (failed_) {
            return -1;
        }
        errno = 0;
        if (target_.write(data, length) != length) {
            Fail(errno);
            return -1;
        }
        return length;
    }

private:
    // The file reports no reason when the system took part of a block and then
    // refused the rest: the refusal's own error number still tells it.
    void Fail(int error)
    {
        failed_ = true;
        reason_ = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : target_.errorString();
    }

    QFileDevice& target_;
    bool failed_ = false;
    QString reason_;
};

class PdfSurface : public PagedSurface {
public:
    // The base keeps a reference to the writer, which it uses only once the
    // job draws.
    PdfSurface(QPrinter& printer, std::unique_ptr<QFileDevice> file)
        : PagedSurface(writer_), file_(std::move(file)), output_(*file_), writer_(&output_)
    {
        writer_.setResolution(printer.resolution());
        writer_.setPageLayout(printer.pageLayout());
        writer_.setTitle(printer.docName());
        writer_.setCreator(printer.creator());
        const QString failure = OpenFile(*file_);
        if (!failure.isEmpty()) {
            Fail(failure);
        }
    }

    bool EndDocument() override
    {
        // The file's last bytes are written out here, so that a refusal is told
        // with its reason before the file is taken for whole.
        if (!EndPainter() || !output_.FlushTarget()) {
            Fail(output_.Reason());
        }
        auto* saveFile = dynamic_cast<QSaveFile*>(file_.get());
        if (!Started() || !Failure().isEmpty()) {
            // Nothing is committed: a new file that is not whole replaces nothing.
            return Failure().isEmpty();
        }
        if (saveFile != nullptr ? !saveFile->commit() : !CloseInPlace()) {
            Fail(file_->errorString());
        }
        return Failure().isEmpty();
    }

    QString Destination() const override { return file_->fileName(); }

private:
    // Opens the file for writing; the reason when it cannot be.
    static QString OpenFile(QFileDevice& file)
    {
        if (file.fileName().isEmpty()) {
            return QString::fromUtf8(kNoFileName);
        }
        if (file.isOpen() || file.open(QIODevice::WriteOnly)) {
            return {};
        }
        return file.errorString();
    }

    bool CloseInPlace()
    {
        const bool flushed = file_->flush();
        file_->close();
        return flushed && file_->error() == QFileDevice::NoError;
    }

    std::unique_ptr<QFileDevice> file_;
    CheckedOutput output_;
    QPdfWriter writer_;
};

// A new or regular file is written beside itself and replaces the old one
// only when whole; a device or pipe the user named is written in place,
// since it cannot be replaced.
std::unique_ptr<QFileDevice> PdfFileFor(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        return std::make_unique<QFile>(path);
    }
    return std::make_unique<QSaveFile>(path);
}

testing::SurfaceMaker& Maker()
{
    static testing::SurfaceMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<PrintSurface> MakePrinterSurface(QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return MakePdfSurface(printer, PdfFileFor(printer.outputFileName()));
    }
    return std::make_unique<PrinterSurface>(printer);
}

std::unique_ptr<PrintSurface> MakePdfSurface(QPrinter& printer, std::unique_ptr<QFileDevice> file)
{
    return std::make_unique<PdfSurface>(printer, std::move(file));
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

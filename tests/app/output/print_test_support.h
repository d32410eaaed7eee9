#pragma once
// What the print tests share: a surface with chosen metrics that records what
// the engine does, and the poppler tools that read a printed PDF back.

#include "app/output/print_surface.h"
#include "platform/ui/modal_script.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace lw::test {

struct DrawnText {
    int page; // pages started so far, from 1
    int x;
    int y;
    QString text;
    bool underlined;
};

struct DrawnImage {
    int page;
    forms::FormPage form;
    int x;
    int y;
    double scaleX;
    double scaleY;
};

// Everything a recording surface saw; it outlives the surface.
struct PrintLog {
    int pagesStarted = 0;
    int pagesEnded = 0;
    bool documentEnded = false;
    std::vector<DrawnText> texts;
    std::vector<DrawnImage> images;

    std::vector<DrawnText> OnPage(int page) const
    {
        std::vector<DrawnText> result;
        for (const DrawnText& text : texts) {
            if (text.page == page) {
                result.push_back(text);
            }
        }
        return result;
    }
};

// A printer with chosen metrics: every character is `charWidth` pixels wide.
struct FakePrinter {
    print::PrinterMetrics metrics{600, 600, 1000, 600};
    print::FontMeasures measures{10, 8};
    int charWidth = 10;
    int failingPage = 0;     // the started page that fails, 0 for none
    bool failsAtEnd = false; // the job does not reach the printer whole
    // Runs as each page starts, with its number from 1: what happens
    // elsewhere while the job prints.
    std::function<void(int page)> atPageStart;
};

class RecordingSurface : public print::PrintSurface {
public:
    RecordingSurface(FakePrinter printer, std::shared_ptr<PrintLog> log)
        : printer_(printer), log_(std::move(log))
    {
    }

    print::PrinterMetrics Metrics() const override { return printer_.metrics; }
    print::FontMeasures Measure(const QFont&) const override { return printer_.measures; }
    int TextWidth(const QFont&, const QString& text) const override
    {
        return static_cast<int>(text.size()) * printer_.charWidth;
    }
    bool StartPage() override
    {
        ++log_->pagesStarted;
        if (printer_.atPageStart) {
            printer_.atPageStart(log_->pagesStarted);
        }
        if (log_->pagesStarted == printer_.failingPage) {
            failure_ = QStringLiteral("Page %1 failed.").arg(log_->pagesStarted);
        }
        return failure_.isEmpty();
    }
    bool EndPage() override
    {
        ++log_->pagesEnded;
        return true;
    }
    bool EndDocument() override
    {
        log_->documentEnded = true;
        if (printer_.failsAtEnd) {
            failure_ = QStringLiteral("The job did not reach the printer.");
        }
        return failure_.isEmpty();
    }
    QString Destination() const override { return QStringLiteral("Test Printer"); }
    QString Failure() const override { return failure_; }
    void DrawText(const QFont& font, int x, int y, const QString& text) override
    {
        log_->texts.push_back({log_->pagesStarted, x, y, text, font.underline()});
    }
    void DrawFormImage(forms::FormPage page, int x, int y, double scaleX, double scaleY) override
    {
        log_->images.push_back({log_->pagesStarted, page, x, y, scaleX, scaleY});
    }

private:
    FakePrinter printer_;
    std::shared_ptr<PrintLog> log_;
    QString failure_;
};

// Puts recording surfaces in place of the printer while it lives.
class RecordPrinting {
public:
    explicit RecordPrinting(FakePrinter printer = {}) : log_(std::make_shared<PrintLog>())
    {
        print::testing::SetSurfaceMaker([this, printer](QPrinter&) {
            ++jobs_;
            return std::make_unique<RecordingSurface>(printer, log_);
        });
    }
    ~RecordPrinting() { print::testing::SetSurfaceMaker(nullptr); }
    RecordPrinting(const RecordPrinting&) = delete;
    RecordPrinting& operator=(const RecordPrinting&) = delete;

    // Gives the printer back before the recording ends; the log stays.
    void Release() { print::testing::SetSurfaceMaker(nullptr); }

    const PrintLog& Log() const { return *log_; }
    int Jobs() const { return jobs_; }

private:
    std::shared_ptr<PrintLog> log_;
    int jobs_ = 0;
};

// A print dialog step: the printer gets the range (none for all pages) and,
// when a path is given, prints to that PDF file with the page set-up the
// program chose.
inline lw::ui::testing::ModalScript::Step AcceptPrinter(int from = 0, int to = 0, const QString& pdf = {})
{
    return [=](lw::ui::testing::ModalRun& run) {
        auto* dialog = qobject_cast<QPrintDialog*>(&run.Window());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 65535);
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        QPrinter* printer = dialog->printer();
        if (from > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(from, to);
        }
        if (!pdf.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
        }
        run.End(QDialog::Accepted);
    };
}

// --- reading a PDF back ---------------------------------------------------------

inline bool HavePoppler()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString& path)
{
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

inline QString PdfPageText(const QString& path, int page)
{
    const QString number = QString::number(page);
    return RunTool("pdftotext", {"-layout", "-f", number, "-l", number, path, "-"});
}

// One word of `pdftotext -bbox`, in points from the top-left of its page.
struct PdfWord {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};

inline std::vector<PdfWord> PdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    const QString xml = RunTool("pdftotext", {"-bbox", path, "-"});
    static const QRegularExpression pattern("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                            "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    int page = 0;
    for (auto it = pattern.globalMatch(xml); it.hasNext();) {
        const auto match = it.next();
        if (match.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = match.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        words.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                         match.captured(3).toDouble(), match.captured(4).toDouble(), text});
    }
    return words;
}

// The words with this text, in reading order.
inline std::vector<PdfWord> Find(const std::vector<PdfWord>& words, const QString& text)
{
    std::vector<PdfWord> found;
    for (const PdfWord& word : words) {
        if (word.text == text) {
            found.push_back(word);
        }
    }
    return found;
}

// Saves page `page` of the PDF as PNG at `pngPath` (without extension added).
inline bool SavePdfPagePng(const QString& pdf, int page, const QString& pngPath)
{
    QString stem = pngPath;
    if (stem.endsWith(".png")) {
        stem.chop(4);
    }
    const QString number = QString::number(page);
    QProcess process;
    process.start("pdftoppm", {"-png", "-r", "60", "-f", number, "-l", number, "-singlefile", pdf, stem});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

} // namespace lw::test

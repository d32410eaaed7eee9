#pragma once
// The printer device: the print engine (print dialog, job, metrics, report
// font, page range and form images) and the text pages it prints.
//
// Pages are counted over the whole job from 1, skipped pages included. A page
// before the chosen range is skipped: nothing is started or drawn on it. Once
// the job has stopped (the range is used up, or the printer failed) no page
// is started or ended and nothing is drawn for the rest of the job.

#include "app/output/form_images.h"
#include "app/output/print_surface.h"
#include "app/output/report.h"

#include <QFont>
#include <QString>
#include <memory>
#include <optional>

class QPrinter;

namespace lw::print {

inline constexpr int kFirstPage = 1;
inline constexpr int kAllPagesLast = 32000;  // "all pages": the last page printed
inline constexpr int kDialogMaxPage = 65535; // the highest page the print dialog offers

// The last page a job of all pages prints: kAllPagesLast, or the limit a test
// set in its place.
int AllPagesLast();
namespace testing {
// A smaller limit for a job of all pages; 0 gives back kAllPagesLast.
void SetAllPagesLast(int last);
} // namespace testing

// Page kinds: the value of currentReportKind as each form page is set up.
inline constexpr int kPage1094B = 0;
inline constexpr int kPage1095BFirst = 1;
inline constexpr int kPage1094CFirst = 2;
inline constexpr int kPage1095CFirst = 3;
inline constexpr int kPage1094CSecond = 63;
inline constexpr int kPage1094CThird = 64;
inline constexpr int kPage1095BSecond = 65;
inline constexpr int kPage1095BContinuation = 66;
inline constexpr int kPage1095CSecond = 67;
inline constexpr int kPage1095CThird = 68;
inline constexpr int kPage1095CFourth = 69;

// One form image as the engine holds it: the drawing, its bounding box in
// drawing units and its units per inch.
struct FormImage {
    forms::FormPage page;
    int left = 0;
    int top = 0;
    int right = forms::kPageWidthUnits;
    int bottom = forms::kPageHeightUnits;
    int unitsPerInch = forms::kUnitsPerInch;
};

// The image resource of a page kind (the value of currentReportKind when a
// page is set up); none for the kinds printed without image.
std::optional<int> FormImageResource(int pageKind);
// The drawing of an image resource; none for a resource the program lacks.
std::optional<FormImage> LoadFormMetafile(int resource);

// Where an image's top-left corner goes on every form page, device pixels.
inline constexpr int kImageOriginX = -8;
inline constexpr int kImageOriginY = 0;

// Text alignments of PrintTextAt.
inline constexpr int kAlignLeft = 0;   // starts at the column
inline constexpr int kAlignRight = 1;  // ends at the column
inline constexpr int kAlignCentre = 2; // centred on the column

} // namespace lw::print

class PrtReport : public Report {
public:
    PrtReport();
    ~PrtReport() override;

    // Runs the print dialog and starts the job on the printer chosen.
    bool Begin() override;
    void SetBold(bool bold) override;
    // Closes an open text page with its footer and ends the job. A job that
    // failed, or whose page range held none of its pages, is reported.
    void End() override;
    void NewLine() override;
    bool PrintMessage() override;

    // --- the engine ---------------------------------------------------------
    // The print dialog (pages 1 to 65535, no selection); false when the user
    // cancels. The chosen range replaces 1 to 32000.
    bool BeginPrintJob();
    // Starts the job on a printer set up by the caller (no dialog), printing
    // the pages first to last. The printer must outlive the job.
    bool BeginOnPrinter(QPrinter& printer, int first = lw::print::kFirstPage,
                        int last = lw::print::kAllPagesLast);
    // Measures the printer and the report font, and loads the form image of
    // the page kind in currentReportKind.
    void SetupPrinterDC();
    void BeginFormPage();
    void FinishFormPage();
    void PlayFormMetafile(const lw::print::FormImage& image, int originX, int originY);

    // --- text pages -----------------------------------------------------------
    void PrintTextAt(const QString& text, int column, int alignment);
    void PrintPageFooter();
    // The titled message: three empty lines, the heading, an empty line, then
    // the body line by line; tabs become six blanks and carriage returns are
    // left out; a line wider than the page goes on on the next line.
    void PrintTitledMessage(const QString& heading, const QString& body);

    // --- state, for the page printers and tests ---------------------------------
    bool Stopped() const { return stopped_; }
    int CurrentPage() const { return currentPage_; }
    int FirstPage() const { return firstPage_; }
    int LastPage() const { return lastPage_; }
    // Whether the current page lies inside the range, so that it is drawn.
    bool PageInRange() const { return currentPage_ >= firstPage_; }
    // Whether the ended job put at least one page on paper or into its file,
    // whole.
    bool Delivered() const { return delivered_; }
    // Whether a job of all pages stopped because it reached the last page one
    // job prints (AllPagesLast), not a range the user chose.
    bool StoppedAtPageLimit() const { return stoppedAtLimit_; }
    int CurrentLine() const { return currentLine_; }
    int FooterPages() const { return footerPages_; }
    int LinesPerPage() const { return linesPerPage_; }
    int LineHeight() const { return lineHeight_; }
    int ColumnWidth() const { return columnWidth_; }
    const lw::print::PrinterMetrics& Metrics() const { return metrics_; }
    const std::optional<lw::print::FormImage>& Image() const { return image_; }

protected:
    lw::print::PrintSurface* Surface() const { return surface_.get(); }
    const QFont& SelectedFont() const { return bold_ ? alternateFont_ : normalFont_; }
    // `allPages`: no range was chosen, `last` being the most one job prints.
    void SetRange(int first, int last, bool allPages = false);

private:
    bool StartJob(QPrinter& printer);
    void PrintWrapped(const QString& line);

    std::unique_ptr<QPrinter> ownPrinter_; // the printer chosen in the print dialog
    std::unique_ptr<lw::print::PrintSurface> surface_;
    QFont normalFont_;
    QFont alternateFont_;
    bool bold_ = false;
    lw::print::PrinterMetrics metrics_;
    int lineHeight_ = 1;
    int columnWidth_ = 1;
    int linesPerPage_ = 0;
    int firstPage_ = lw::print::kFirstPage;
    int lastPage_ = lw::print::kAllPagesLast;
    int currentPage_ = lw::print::kFirstPage;
    bool stopped_ = false;
    bool allPages_ = false;
    bool stoppedAtLimit_ = false;
    int pagesPrinted_ = 0; // pages started on the printer
    bool delivered_ = false;
    std::optional<lw::print::FormImage> image_;
    int currentLine_ = 0;
    int footerPages_ = 0;
    bool pageStarted_ = false;
};

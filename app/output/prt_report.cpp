/*
 * Prints report pages, optionally drawn over form images, to a printer or PDF file. Begin runs the
 * print dialog, while BeginOnPrinter takes a caller's printer. Both reset the page range through
 * SetRange, and StartJob opens a PrintSurface and measures it in SetupPrinterDC. Text goes through
 * PrintTextAt, which starts a page on first use. NewLine calls PrintPageFooter near the bottom of
 * a page, and the footer ends the page through FinishFormPage, advancing currentPage_. Pages
 * before firstPage_ are counted but not drawn, and stopped_ halts all drawing. End closes any open
 * page and reports a failed or empty job.
 */
#include "app/output/prt_report.h"

#include "app/common/message_box.h"
#include "app/common/report_font.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_run.h"

#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <array>

namespace lw::print {

namespace {

using forms::FormPage;

// Links a page kind to its resource number and drawing; FormImageResource searches by kind and
// LoadFormMetafile by resource, each taking the first match.
struct PageImage {
    int pageKind;
    int resource;
    FormPage page;
};

// The form image of each page kind.
constexpr std::array<PageImage, 11> kPageImages = {{
    {kPage1094B, 100, FormPage::Form1094B},
    {kPage1095BFirst, 102, FormPage::Form1095BFirst},
    {kPage1095BSecond, 103, FormPage::Form1095BSecond},
    {kPage1095BContinuation, 104, FormPage::Form1095BContinuation},
    {kPage1094CFirst, 105, FormPage::Form1094CFirst},
    {kPage1094CSecond, 106, FormPage::Form1094CSecond},
    {kPage1094CThird, 107, FormPage::Form1094CThird},
    {kPage1095CFirst, 108, FormPage::Form1095CFirst},
    {kPage1095CSecond, 109, FormPage::Form1095CSecond},
    {kPage1095CThird, 110, FormPage::Form1095CThird},
    {kPage1095CFourth, 111, FormPage::Form1095CFourth},
}};

// The printable width is at least this many columns, whatever the font.
constexpr int kMinimumColumns = 84;
// Blanks that replace one tab in a message body.
constexpr int kTabBlanks = 6;
constexpr int kMessageColumn = 1;
constexpr int kFooterNameColumn = 5;
constexpr int kFooterCentreColumn = 40;
constexpr int kFooterRightColumn = 68;
// The line text restarts on after a footer ends a page.
constexpr int kFirstTextLine = 3;

// The texts of the boxes that say why a job printed nothing, or not all.
constexpr const char* kPrintCaption = "Larchwell 1095";
constexpr const char* kPrintProblemHeading = "Unable to print.";
constexpr const char* kJobFailed = "%1\r\n\r\n%2\r\n\r\nNo form of this job was marked printed.";
constexpr const char* kCopiesToOneCopyDevice =
    "%1 copies were chosen, but %2 takes one copy of each page. Nothing was printed: print again "
    "with 1 copy.";
constexpr const char* kFileDestination = "a PDF file";
constexpr const char* kPrinterDestination = "the printer %1";
constexpr const char* kRangeBeyondJob =
    "The pages chosen, %1 to %2, lie beyond the %3 pages of this job. Nothing was printed.";

// Fills the shared message box with an error and runs it modally, so printing waits until the user
// dismisses it.
void ShowPrintProblem(const QString& detail)
{
    lw::SetMessageBoxText(QString::fromUtf8(kPrintCaption), QString::fromUtf8(kPrintProblemHeading), detail,
                          lw::kMessageError, 0);
    lw::messageBox.DoModal();
}

QString FailureText(const PrintSurface& surface)
{
    return QString::fromUtf8(kJobFailed).arg(surface.Destination(), surface.Failure());
}

// A job of several copies goes only where the copies are made: a printer
// that makes them. A PDF file holds one copy of each page.
bool CopiesHonoured(const QPrinter& printer)
{
    const bool file = printer.outputFormat() == QPrinter::PdfFormat;
    // One copy, or a real printer that makes copies, passes. For example, three copies to a PDF
    // file fail, and the box names "a PDF file".
    if (printer.copyCount() <= 1 || (!file && printer.supportsMultipleCopies())) {
        return true;
    }
    const QString destination = file ? QString::fromUtf8(kFileDestination)
                                     : QString::fromUtf8(kPrinterDestination).arg(printer.printerName());
    ShowPrintProblem(QString::fromUtf8(kCopiesToOneCopyDevice).arg(printer.copyCount()).arg(destination));
    return false;
}

// The page limit of an all-pages job; only testing::SetAllPagesLast changes it.
int allPagesLast = kAllPagesLast;

} // namespace

int AllPagesLast()
{
    return allPagesLast;
}

void testing::SetAllPagesLast(int last)
{
    // A zero or negative limit, such as -5, restores 32000.
    allPagesLast = last > 0 ? last : kAllPagesLast;
}

std::optional<int> FormImageResource(int pageKind)
{
    for (const PageImage& entry : kPageImages) {
        if (entry.pageKind == pageKind) {
            return entry.resource;
        }
    }
    return std::nullopt;
}

std::optional<FormImage> LoadFormMetafile(int resource)
{
    for (const PageImage& entry : kPageImages) {
        if (entry.resource == resource) {
            // The image gets the default bounding box and units per inch from FormImage.
            return FormImage{entry.page};
        }
    }
    return std::nullopt;
}

} // namespace lw::print

using namespace lw::print;

PrtReport::PrtReport() = default;
PrtReport::~PrtReport() = default;

bool PrtReport::Begin()
{
    // Line and footer state is reset here; the range state is reset by SetRange inside
    // BeginPrintJob.
    currentLine_ = 0;
    footerPages_ = 0;
    pageStarted_ = false;
    return BeginPrintJob();
}

bool PrtReport::BeginPrintJob()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Only page kinds that have a form image get a full-page Letter landscape layout.
    if (FormImageResource(currentReportKind)) {
        // The forms are landscape Letter sheets whose drawings use the whole
        // sheet; the user may still change this in the dialog.
        printer->setPageSize(QPageSize(QPageSize::Letter));
        printer->setPageOrientation(QPageLayout::Landscape);
        printer->setFullPage(true);
    }
    QPrintDialog dialog(printer.get());
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setMinMax(kFirstPage, kDialogMaxPage);
    if (lw::ui::RunModal(dialog) != QDialog::Accepted) {
        return false;
    }
    // A refused copy count ends here, and the local printer is destroyed with no job started.
    if (!CopiesHonoured(*printer)) {
        return false;
    }
    // Copies and collation are left to the printer: each page is sent once.
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        SetRange(printer->fromPage(), printer->toPage());
    } else {
        SetRange(kFirstPage, AllPagesLast(), true);
    }
    // The dialog's printer is kept for the job's lifetime; End or a failing StartJob releases it.
    ownPrinter_ = std::move(printer);
    return StartJob(*ownPrinter_);
}

// No dialog and no copy check; ownPrinter_ is left as it is.
bool PrtReport::BeginOnPrinter(QPrinter& printer, int first, int last)
{
    currentLine_ = 0;
    footerPages_ = 0;
    pageStarted_ = false;
    SetRange(first, last);
    return StartJob(printer);
}

// Every stop, count and delivery flag is cleared and counting restarts at page 1, so this must run
// before StartJob.
void PrtReport::SetRange(int first, int last, bool allPages)
{
    firstPage_ = first;
    lastPage_ = last;
    allPages_ = allPages;
    currentPage_ = kFirstPage;
    stopped_ = false;
    stoppedAtLimit_ = false;
    pagesPrinted_ = 0;
    delivered_ = false;
}

bool PrtReport::StartJob(QPrinter& printer)
{
    printer.setDocName(QString::fromStdString(DocumentName()));
    surface_ = SurfaceFor(printer);
    // A surface that could not be made ends the job without a message.
    if (!surface_) {
        return false;
    }
    // A surface that reports a failure at once is shown to the user and discarded along with the
    // owned printer.
    if (!surface_->Failure().isEmpty()) {
        ShowPrintProblem(FailureText(*surface_));
        surface_.reset();
        ownPrinter_.reset();
        return false;
    }
    SetupPrinterDC();
    return true;
}

void PrtReport::SetupPrinterDC()
{
    metrics_ = surface_->Metrics();
    // Every page, a form's or a text page, is written in the report font; its
    // underlined twin is the alternate font.
    normalFont_ = lw::CreateReportFont(metrics_.dpiY);
    alternateFont_ = normalFont_;
    alternateFont_.setUnderline(true);

    const FontMeasures measures = surface_->Measure(normalFont_);
    lineHeight_ = std::max(1, measures.lineHeight);
    // The column is never narrower than width/84. For example, a width of 8400 and an average
    // character of 90 give max(90, 100) = 100, so 84 columns fit.
    columnWidth_ = std::max(measures.averageCharWidth, metrics_.width / kMinimumColumns);
    columnWidth_ = std::max(1, columnWidth_);
    // With a height of 2550 and a line height of 50, a page holds 51 lines; the max calls above
    // keep both divisors at least 1.
    linesPerPage_ = metrics_.height / lineHeight_;

    const std::optional<int> resource = FormImageResource(currentReportKind);
    // A page kind without an image clears image_, so no drawing is played.
    image_ = resource ? LoadFormMetafile(*resource) : std::nullopt;
}

void PrtReport::BeginFormPage()
{
    // Skipped and stopped pages start nothing, but FinishFormPage still advances the page count
    // for them.
    if (!PageInRange() || stopped_) {
        return;
    }
    if (!surface_->StartPage()) {
        stopped_ = true;
        return;
    }
    // Counts only pages actually started, which End uses to tell an empty range from a job that
    // printed.
    ++pagesPrinted_;
    bold_ = false;
    if (image_) {
        // The page shows the image of the kind current as it begins.
        SetupPrinterDC();
        if (image_) {
            PlayFormMetafile(*image_, kImageOriginX, kImageOriginY);
        }
    }
}

void PrtReport::PlayFormMetafile(const FormImage& image, int originX, int originY)
{
    // Non-positive units per inch would break the scale, so nothing is drawn.
    if (image.unitsPerInch <= 0) {
        return;
    }
    // The scale is device dots per drawing unit; 600 dpi with 1200 units per inch gives 0.5.
    surface_->DrawFormImage(image.page, originX, originY, double(metrics_.dpiX) / image.unitsPerInch,
                            double(metrics_.dpiY) / image.unitsPerInch);
}

void PrtReport::FinishFormPage()
{
    // EndPage is called only for pages that were started; a failure stops the job.
    if (PageInRange() && !stopped_ && !surface_->EndPage()) {
        stopped_ = true;
    }
    ++currentPage_;
    // With a range of 3 to 5, ending page 5 makes currentPage_ 6 and stops the job; only an
    // all-pages job records this as the page limit.
    if (currentPage_ > lastPage_ && !stopped_) {
        stopped_ = true;
        stoppedAtLimit_ = allPages_;
    }
}

void PrtReport::End()
{
    if (!surface_) {
        return;
    }
    // A text page still open gets its footer, which also ends it.
    if (pageStarted_) {
        PrintPageFooter();
    }
    const bool whole = surface_->EndDocument();
    if (!whole) {
        ShowPrintProblem(FailureText(*surface_));
    } else if (pagesPrinted_ == 0 && currentPage_ > kFirstPage) {
        ShowPrintProblem(
            QString::fromUtf8(kRangeBeyondJob).arg(firstPage_).arg(lastPage_).arg(currentPage_ - kFirstPage));
    }
    delivered_ = whole && pagesPrinted_ > 0;
    // The surface is released before the printer it draws on.
    surface_.reset();
    ownPrinter_.reset();
}

void PrtReport::SetBold(bool bold)
{
    bold_ = bold;
}

// --- text pages -------------------------------------------------------------------

void PrtReport::PrintTextAt(const QString& text, int column, int alignment)
{
    if (stopped_) {
        return;
    }
    // The first text on a page begins that page.
    if (!pageStarted_) {
        BeginFormPage();
        pageStarted_ = true;
    }
    // Right alignment ends the text at the column, and centre alignment straddles it by half the
    // width.
    int x = columnWidth_ * column;
    const int width = surface_->TextWidth(SelectedFont(), text);
    if (alignment == kAlignRight) {
        x -= width;
    } else if (alignment == kAlignCentre) {
        x -= width / 2;
    }
    const int y = currentLine_ * lineHeight_;
    // On skipped pages, positions are still computed but nothing is drawn.
    if (PageInRange() && !stopped_) {
        surface_->DrawText(SelectedFont(), x, y, text);
    }
}

void PrtReport::NewLine()
{
    ++currentLine_;
    if (currentLine_ >= linesPerPage_ - 3) {
        PrintPageFooter();
    }
}

void PrtReport::PrintPageFooter()
{
    // The footer sits two lines above the page's end. footerPages_ counts every footer, drawn or
    // not, so it follows the job's page numbers.
    currentLine_ = linesPerPage_ - 2;
    PrintTextAt(QString::fromStdString(DocumentName()), kFooterNameColumn, kAlignLeft);
    ++footerPages_;
    const QString text = QStringLiteral("Page %1").arg(footerPages_);
    PrintTextAt(text, kFooterCentreColumn, kAlignCentre);
    PrintTextAt(text, kFooterRightColumn, kAlignRight);
    currentLine_ = kFirstTextLine;
    FinishFormPage();
    pageStarted_ = false;
}

bool PrtReport::PrintMessage()
{
    PrintTitledMessage(lw::messageHeading, lw::messageDetail);
    // False only when the job stopped before passing lastPage_, that is, after a printer failure.
    return !stopped_ || currentPage_ > lastPage_;
}

void PrtReport::PrintTitledMessage(const QString& heading, const QString& body)
{
    NewLine();
    NewLine();
    NewLine();
    PrintTextAt(heading, kMessageColumn, kAlignLeft);
    NewLine();
    QString line;
    const QString tab(kTabBlanks, QLatin1Char(' '));
    // Each newline moves down and prints the collected line; text after the last newline is
    // printed after the loop.
    for (const QChar ch : body) {
        if (ch == QLatin1Char('\t')) {
            line += tab;
        } else if (ch == QLatin1Char('\n')) {
            NewLine();
            PrintWrapped(line);
            line.clear();
        } else if (ch != QLatin1Char('\r')) {
            line += ch;
        }
    }
    NewLine();
    PrintWrapped(line);
}

// Prints a body line at the message column; what does not fit beside it goes
// on on the next lines, broken after a blank where one is at hand.
void PrtReport::PrintWrapped(const QString& line)
{
    // Room runs from the message column to the page's right edge, never less than one column.
    const int room = std::max(columnWidth_, metrics_.width - columnWidth_ * kMessageColumn);
    const QFont& font = SelectedFont();
    QString rest = line;
    // A single character is never split, even if it does not fit.
    while (rest.size() > 1 && surface_->TextWidth(font, rest) > room) {
        // The longest start of the text that fits, at least one character.
        qsizetype low = 1;
        qsizetype high = rest.size() - 1;
        while (low < high) {
            // Rounding the middle up guarantees low grows, so the loop ends.
            const qsizetype middle = (low + high + 1) / 2;
            if (surface_->TextWidth(font, rest.left(middle)) <= room) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        // The cut falls just after the last blank within the fitting prefix. For "alpha beta" with
        // 7 fitting, the blank at 5 gives a cut of 6, printing "alpha ". A blank at index 0 is
        // ignored.
        const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), low - 1);
        const qsizetype cut = blank > 0 ? blank + 1 : low;
        PrintTextAt(rest.left(cut), kMessageColumn, kAlignLeft);
        NewLine();
        rest = rest.mid(cut);
    }
    PrintTextAt(rest, kMessageColumn, kAlignLeft);
}

// The print engine and its text pages: metrics, page range, stop, the
// titled message on injected metrics and on a real PDF read back.
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/report_font.h"
#include "app/output/message_printing.h"
#include "app/output/output_device.h"
#include "app/output/print_test_support.h"
#include "app/output/prt_report.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_script.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using lw::test::AcceptPrinter;
using lw::test::FakePrinter;
using lw::test::RecordPrinting;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// This is the report kind the text page tests set in currentReportKind before a report begins.
constexpr int kMessageKind = 9;

QString Lines(int count, const char* prefix = "Line")
{
    QStringList lines;
    for (int line = 1; line <= count; ++line) {
        lines << QStringLiteral("%1 %2").arg(prefix).arg(line);
    }
    return lines.join('\n');
}

// Prints the titled message on the recording surface, all pages.
void PrintRecorded(PrtReport& report, const QString& heading, const QString& body)
{
    QPrinter printer;
    // The report kind is set before BeginOnPrinter, as in every text page test here.
    currentReportKind = kMessageKind;
    // ASSERT_TRUE returns only from this helper on failure, so the calling test keeps running and
    // reports the failure too.
    ASSERT_TRUE(report.BeginOnPrinter(printer));
    report.PrintTitledMessage(heading, body);
    report.End();
}

TEST(PrintEngine, SixtyLinesPerPage)
{
    RecordPrinting recording; // 600 pixels high, lines of 10: 60 lines
    PrtReport report;
    PrintRecorded(report, "Heading", Lines(53) + "\n");
    const auto& log = recording.Log();
    EXPECT_EQ(report.LinesPerPage(), 60);
    EXPECT_EQ(log.pagesStarted, 2);
    EXPECT_EQ(log.pagesEnded, 2);
    EXPECT_TRUE(log.documentEnded);

    const auto first = log.OnPage(1);
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(first[0].text, "Heading");
    EXPECT_EQ(first[0].y, 30);           // line 3
    EXPECT_EQ(report.ColumnWidth(), 11); // 1000 / 84, above the average character width
    EXPECT_EQ(first[0].x, 11);           // column 1
    EXPECT_EQ(first[1].text, "Line 1");
    EXPECT_EQ(first[1].y, 50); // line 5
    // Body lines 1 to 52 fill lines 5 to 56; the footer sits on line 58.
    int lastBodyY = 0;
    std::vector<lw::test::DrawnText> footer;
    for (const auto& text : first) {
        if (text.text.startsWith("Line")) {
            lastBodyY = std::max(lastBodyY, text.y);
        } else if (text.text.startsWith("Page")) {
            footer.push_back(text);
        }
    }
    EXPECT_EQ(lastBodyY, 560);
    ASSERT_EQ(footer.size(), 2u);
    for (const auto& text : footer) {
        EXPECT_EQ(text.text, "Page 1");
        EXPECT_EQ(text.y, 580);
    }
    // With a column width of 11, the centre is 440, and "Page 1" is drawn 60 wide, so it starts at
    // 440 - 30 = 410.
    EXPECT_EQ(footer[0].x, 40 * report.ColumnWidth() - 30); // centred on column 40
    // The right end is 68 × 11 = 748, and the 60-wide text starts at 748 - 60 = 688.
    EXPECT_EQ(footer[1].x, 68 * report.ColumnWidth() - 60); // ending at column 68

    // Body line 53 opens page 2 on line 3; the final line feed adds one empty
    // line after it.
    const auto second = log.OnPage(2);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0].text, "Line 53");
    EXPECT_EQ(second[0].y, 30);
    EXPECT_EQ(second[1].text, "");
    EXPECT_EQ(second[1].y, 40);
    EXPECT_EQ(second.back().text, "Page 2");
    // FooterPages counts the pages that received a footer.
    EXPECT_EQ(report.FooterPages(), 2);
}

TEST(PrintEngine, ColumnWidthIsNeverBelowAnEightyFourthOfThePage)
{
    // Each case expects the column to be the larger of pageWidth / 84, truncated, and the font's
    // average character width. For example, 1680 / 84 = 20 beats 5, 30 beats 20, and 6600 / 84 =
    // 78 beats 67.
    const struct {
        int pageWidth;
        int averageCharWidth;
        int column;
    } cases[] = {
        {1680, 5, 20},  // the floor
        {1680, 30, 30}, // the font
        {6600, 67, 78}, // 11 inches at 600 pixels per inch
    };
    for (const auto& c : cases) {
        FakePrinter printer;
        printer.metrics.width = c.pageWidth;
        printer.measures.averageCharWidth = c.averageCharWidth;
        // RecordPrinting is given the fake printer so the engine sees its page width and character
        // measures.
        RecordPrinting recording(printer);
        QPrinter device;
        PrtReport report;
        ASSERT_TRUE(report.BeginOnPrinter(device));
        EXPECT_EQ(report.ColumnWidth(), c.column) << c.pageWidth << " " << c.averageCharWidth;
        report.End();
    }
}

// The printer dialog is answered with pages 2 to 2, and three form pages follow. Only the second
// one, of kind 63, may start a page and draw an image.
TEST(PrintEngine, RangeTwoToTwoPrintsOnlyTheSecondFormPage)
{
    RecordPrinting recording;
    currentReportKind = 2;
    ModalScript script;
    script.Then(AcceptPrinter(2, 2));
    PrtReport report;
    ASSERT_TRUE(report.Begin());
    EXPECT_EQ(report.FirstPage(), 2);
    EXPECT_EQ(report.LastPage(), 2);
    const int kinds[] = {2, 63, 64};
    for (const int kind : kinds) {
        currentReportKind = kind;
        report.BeginFormPage();
        report.FinishFormPage();
    }
    report.End();
    EXPECT_TRUE(script.Problems().empty());
    const auto& log = recording.Log();
    EXPECT_EQ(log.pagesStarted, 1);
    EXPECT_EQ(log.pagesEnded, 1);
    ASSERT_EQ(log.images.size(), 1u);
    EXPECT_EQ(log.images[0].form, lw::forms::FormPage::Form1094CSecond);
    // The form image is drawn 8 pixels left of the page edge.
    EXPECT_EQ(log.images[0].x, -8);
    EXPECT_EQ(log.images[0].y, 0);
    EXPECT_DOUBLE_EQ(log.images[0].scaleX, 0.6); // 600 pixels per inch over 1000 units
    EXPECT_TRUE(report.Stopped());
    // The page counter starts at 1 and advances once for each of the three form pages, even the
    // skipped ones, so it reaches 4. Going past the last page sets Stopped.
    EXPECT_EQ(report.CurrentPage(), 4);
}

// With no range chosen, the job covers pages 1 to 32000, so the 32001st form page is refused and
// stops the report.
TEST(PrintEngine, AllPagesMeansOneTo32000)
{
    RecordPrinting recording;
    currentReportKind = 0;
    ModalScript script;
    script.Then(AcceptPrinter());
    PrtReport report;
    ASSERT_TRUE(report.Begin());
    EXPECT_EQ(report.FirstPage(), 1);
    EXPECT_EQ(report.LastPage(), 32000);
    for (int page = 1; page <= 32001; ++page) {
        report.BeginFormPage();
        report.FinishFormPage();
    }
    report.End();
    EXPECT_EQ(recording.Log().pagesStarted, 32000);
    EXPECT_TRUE(report.Stopped());
}

// The fake printer fails when page 2 starts. The script answers the failure message with OK, and
// Pending() of 0 shows that the answer was used.
TEST(PrintEngine, AFailingPageStopsTheJob)
{
    FakePrinter printer;
    printer.failingPage = 2;
    RecordPrinting recording(printer);
    PrtReport report;
    ModalScript script; // the job's end says the printer failed
    script.Answer(lw::ui::IDOK);
    PrintRecorded(report, "Heading", Lines(150));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_FALSE(report.Delivered());
    const auto& log = recording.Log();
    EXPECT_TRUE(report.Stopped());
    EXPECT_EQ(log.pagesStarted, 2); // the second start failed, nothing after it
    EXPECT_EQ(log.pagesEnded, 1);
    EXPECT_TRUE(log.OnPage(2).empty());
    // The last text drawn is page 1's footer, because nothing is drawn after the failed start.
    EXPECT_EQ(log.texts.back().text, "Page 1");
}

// SetBold(true) makes the next text draw underlined rather than bold, and SetBold(false) restores
// plain text.
TEST(PrintEngine, TextPagesUseTheReportFontUnderlinedAsTheAlternate)
{
    RecordPrinting recording;
    QPrinter device;
    PrtReport report;
    currentReportKind = kMessageKind;
    ASSERT_TRUE(report.BeginOnPrinter(device));
    report.PrintTextAt("plain", 1, lw::print::kAlignLeft);
    report.SetBold(true);
    report.PrintTextAt("alternate", 1, lw::print::kAlignLeft);
    report.SetBold(false);
    report.PrintTextAt("plain again", 1, lw::print::kAlignLeft);
    report.End();
    const auto& texts = recording.Log().texts;
    ASSERT_GE(texts.size(), 3u);
    EXPECT_FALSE(texts[0].underlined);
    EXPECT_TRUE(texts[1].underlined);
    EXPECT_FALSE(texts[2].underlined);
    EXPECT_FALSE(report.Image().has_value()); // text pages carry no image
}

// Dismiss cancels the print dialog. Exactly one caption means only that dialog opened, and no job
// was started.
TEST(PrintEngine, CancelledDialogPrintsNothing)
{
    RecordPrinting recording;
    currentReportKind = kMessageKind;
    lw::messageHeading = "Heading";
    ModalScript script;
    script.Dismiss();
    EXPECT_FALSE(createOutputDevice(kDevicePrinter));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(script.Captions().size(), 1u);
    EXPECT_EQ(recording.Jobs(), 0);
}

// kDeviceNone returns false without opening any dialog. Report kind 8 then gives a printer job
// that ends its document with no pages.
TEST(PrintEngine, DeviceSixPrintsNothingAndKindEightIsAnEmptyJob)
{
    RecordPrinting recording;
    {
        ModalScript script; // no dialog may open
        currentReportKind = kMessageKind;
        EXPECT_FALSE(createOutputDevice(kDeviceNone));
        EXPECT_TRUE(script.Captions().empty());
    }
    EXPECT_EQ(recording.Jobs(), 0);

    currentReportKind = 8;
    ModalScript script;
    script.Then(AcceptPrinter());
    EXPECT_TRUE(createOutputDevice(kDevicePrinter));
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(recording.Jobs(), 1);
    EXPECT_EQ(recording.Log().pagesStarted, 0);
    EXPECT_TRUE(recording.Log().documentEnded);
}

TEST(PrintEngine, TheReportFontResolvesToAnArialCompatibleFace)
{
    // The family check passes only where the font system maps the report font to Liberation Sans.
    const QFont font = lw::CreateReportFont(600);
    EXPECT_EQ(font.pixelSize(), 67);
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
}

// --- the titled message on paper ------------------------------------------------

class PrintedMessage : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body, so a machine without poppler tools reports a skip
    // rather than a failure.
    void SetUp() override
    {
        if (!lw::test::HavePoppler()) {
            GTEST_SKIP() << "pdftotext, pdfinfo and pdftoppm (poppler-utils) are needed";
        }
        ASSERT_TRUE(folder_.isValid());
    }

    // Prints to a PDF whose printable area is the sheet; keeps the engine's
    // line height and column width in points.
    int Print(const QString& name, const QString& heading, const QString& body)
    {
        path_ = folder_.filePath(name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path_);
        // With full page on, the printable area is the whole sheet, so word positions from poppler
        // line up with the engine's lines and columns counted from the sheet corner.
        printer.setFullPage(true);
        PrtReport report;
        currentReportKind = kMessageKind;
        // If the report cannot begin, the method returns 0 pages, so each caller's page count
        // assertion fails.
        if (!report.BeginOnPrinter(printer)) {
            return 0;
        }
        report.PrintTitledMessage(heading, body);
        report.End();
        // Engine sizes are in device pixels. Multiplying by 72 and dividing by the matching dpi
        // converts them to PDF points, vertically with dpiY and horizontally with dpiX.
        const double pointsPerPixel = 72.0 / report.Metrics().dpiY;
        line_ = report.LineHeight() * pointsPerPixel;
        column_ = report.ColumnWidth() * 72.0 / report.Metrics().dpiX;
        return report.FooterPages();
    }

    QTemporaryDir folder_;
    QString path_;
    double line_ = 0;
    double column_ = 0;
};

TEST_F(PrintedMessage, HeadingBodyTabAndFooterSitWhereTheLinesAndColumnsSay)
{
    // The body mixes a carriage return and line feed pair, a tab and a plain line feed. The third
    // line has six blanks, to compare against the tab.
    ASSERT_EQ(Print("short.pdf", "Backup complete", "First line\r\nA\tB\nA      C\n"), 1);
    EXPECT_EQ(lw::test::PdfPageCount(path_), 1);
    const auto words = lw::test::PdfWords(path_);
    const auto at = [&words](const char* text) {
        const auto found = lw::test::Find(words, text);
        EXPECT_FALSE(found.empty()) << text;
        return found.empty() ? lw::test::PdfWord{} : found.front();
    };
    // yMin is the top of a word's box rather than the line's top, so a third of a line is allowed
    // as slack.
    const double tolerance = line_ / 3;
    EXPECT_NEAR(at("Backup").yMin, 3 * line_, tolerance);
    EXPECT_NEAR(at("Backup").xMin, column_, 1.0);
    EXPECT_NEAR(at("First").yMin, 5 * line_, tolerance);
    EXPECT_NEAR(at("B").yMin, 6 * line_, tolerance);
    EXPECT_NEAR(at("B").xMin, at("C").xMin, 0.2); // a tab is six blanks
    // No carriage return is drawn: "line" ends the first body line.
    EXPECT_FALSE(lw::test::PdfPageText(path_, 1).contains(QChar(0x25A1)));

    const auto pages = lw::test::Find(words, "Page");
    // Neither the heading nor the body contains a "1", so both matches come from the two footers.
    const auto ones = lw::test::Find(words, "1");
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(ones.size(), 2u);
    EXPECT_NEAR(pages[0].yMin, pages[1].yMin, 0.1);
    // The midpoint from the left edge of the first "Page" to the right edge of its "1" should sit
    // on column 40, and the second footer's "1" should end at column 68.
    EXPECT_NEAR((pages[0].xMin + ones[0].xMax) / 2, 40 * column_, 1.0);
    EXPECT_NEAR(ones[1].xMax, 68 * column_, 1.0);
    EXPECT_TRUE(lw::test::SavePdfPagePng(path_, 1, lw::test::PngPath("print", "message_page")));
}

TEST_F(PrintedMessage, PagesAreNumberedOneTwoThree)
{
    ASSERT_EQ(Print("three.pdf", "Report", Lines(200)), 3);
    ASSERT_EQ(lw::test::PdfPageCount(path_), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_TRUE(lw::test::PdfPageText(path_, page).contains(QStringLiteral("Page %1").arg(page))) << page;
    }
    EXPECT_TRUE(lw::test::PdfPageText(path_, 3).contains("Line 200"));
}

TEST_F(PrintedMessage, AnEmptyBodyPrintsTheHeadingAndPageOne)
{
    ASSERT_EQ(Print("empty.pdf", "Nothing to report", ""), 1);
    const QString text = lw::test::PdfPageText(path_, 1);
    EXPECT_TRUE(text.contains("Nothing to report"));
    EXPECT_TRUE(text.contains("Page 1"));
}

TEST_F(PrintedMessage, LongBodiesAndLongLinesPrintWhole)
{
    QString body;
    // Numbered words are appended until the body passes 20000 characters.
    for (int word = 0; body.size() < 20000; ++word) {
        body += QStringLiteral("word%1 ").arg(word);
    }
    body += "THE END\n";
    // Three hundred x's with no blank form one word longer than a printed line, so the engine must
    // wrap it.
    body += QString(300, QLatin1Char('x')) + " tail";
    const int pages = Print("long.pdf", "Heading", body);
    ASSERT_GT(pages, 0);
    EXPECT_EQ(lw::test::PdfPageCount(path_), pages);
    QString all;
    for (int page = 1; page <= pages; ++page) {
        all += lw::test::PdfPageText(path_, page);
    }
    qsizetype at = 0;
    // Every 97th word is searched for from the previous match onward, so the words must appear in
    // their original order.
    for (int word = 0; word < 2000; word += 97) {
        at = all.indexOf(QStringLiteral("word%1 ").arg(word), at);
        ASSERT_GE(at, 0) << word;
    }
    EXPECT_TRUE(all.contains("THE END"));
    EXPECT_EQ(all.count(QLatin1Char('x')), 300); // the long line is wrapped, nothing cut off
    EXPECT_TRUE(all.contains("tail"));
    // Every word lies inside the sheet.
    for (const auto& word : lw::test::PdfWords(path_)) {
        // 8.5 inches is 612 points, and half a point of slack is allowed.
        EXPECT_LE(word.xMax, 8.5 * 72 + 0.5) << word.text.toStdString();
    }
}

TEST_F(PrintedMessage, PrintCommandOfTheFactoryReachesThePdf)
{
    // The factory's print command takes its heading and detail from these globals.
    lw::messageHeading = "Import Complete";
    lw::messageDetail = "12 employees imported.";
    path_ = folder_.filePath("factory.pdf");
    ModalScript script;
    // The printer dialog is accepted with its output sent to path_, so the PDF can be read back.
    script.Then(AcceptPrinter(0, 0, path_));
    currentReportKind = kMessageKind;
    EXPECT_TRUE(createOutputDevice(kDevicePrinter));
    EXPECT_TRUE(script.Problems().empty());
    const QString text = lw::test::PdfPageText(path_, 1);
    EXPECT_TRUE(text.contains("Import Complete"));
    EXPECT_TRUE(text.contains("12 employees imported."));
}

} // namespace

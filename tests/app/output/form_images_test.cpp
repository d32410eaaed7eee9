// The form drawings: every printed entry of a page falls into exactly one of
// its cells or check boxes with room for its 8-point text, captions stay clear
// of the entries and of each other, nothing lies outside the form, and each
// page with sample data goes to PDF and PNG for people to look at.
#include "app/common/dialog_png.h"
#include "app/common/report_font.h"
#include "app/output/form_drawing.h"
#include "app/output/form_images.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw::forms {
namespace {

// One printed entry: its position in hundredths of an inch from the top-left
// of the printable area, whether it is a check mark, and a sample of what
// prints there.
struct Entry {
    int x;
    int y;
    const char* text;
    bool check = false;
};

Entry Check(int x, int y)
{
    return {x, y, "X", true};
}

const char* const kFirst = "Alexandria";
const char* const kMiddle = "M";
const char* const kLast = "Whitfield-Jones";
const char* const kSsn = "123-45-6789";
const char* const kEin = "12-3456789";
const char* const kDate = "1980-12-31";
const char* const kStreet = "1234 Larchwood Boulevard, Suite 500";
const char* const kCity = "Springfield";
const char* const kState = "Washington";
const char* const kZip = "US 12345-6789";
const char* const kPhone = "(555) 123-4567";
const char* const kCompany = "Springfield Health Plan Trust";

// A covered-individual row: names, TIN and birth date at y, the check boxes
// of all 12 months and of each month at `checkY`.
void AddCoveredRow(std::vector<Entry>& entries, int y, int checkY, int lastX, int allX,
                   const int (&months)[12])
{
    entries.push_back({70, y, kFirst});
    entries.push_back({175, y, kMiddle});
    entries.push_back({lastX, y, kLast});
    entries.push_back({310, y, kSsn});
    entries.push_back({430, y, kDate});
    entries.push_back(Check(allX, checkY));
    for (const int x : months) {
        entries.push_back(Check(x, checkY));
    }
}

std::vector<Entry> Entries1094B()
{
    return {{65, 180, kCompany}, {600, 180, kEin},   {65, 230, "Jonathan  Whitfield"},
            {600, 230, kPhone},  {65, 275, kStreet}, {490, 275, kCity},
            {65, 325, kState},   {490, 325, kZip},   {650, 365, "1234"}};
}

std::vector<Entry> Entries1095BFirstPage()
{
    std::vector<Entry> e = {
        Check(783, 70),      Check(783, 103),    {73, 166, kFirst},   {233, 166, "Marguerite"},
        {429, 166, kLast},   {615, 166, kSsn},   {825, 166, kDate},   {73, 199, kStreet},
        {425, 199, kCity},   {615, 199, kState}, {825, 199, kZip},    {565, 234, "B"},
        {73, 282, kCompany}, {825, 282, kEin},   {73, 315, kStreet},  {425, 315, kCity},
        {615, 315, kState},  {825, 315, kZip},   {73, 367, kCompany}, {615, 367, kEin},
        {825, 367, kPhone},  {73, 399, kStreet}, {425, 399, kCity},   {615, 399, kState},
        {825, 399, kZip},
    };
    constexpr int kMonths[12] = {584, 623, 664, 703, 743, 784, 824, 864, 904, 944, 984, 1024};
    for (int r = 1; r <= 6; ++r) {
        const int y = 502 + 50 * (r - 1);
        AddCoveredRow(e, y, y + 2, 204, 538, kMonths);
    }
    return e;
}

std::vector<Entry> Entries1095BContinuationPage()
{
    std::vector<Entry> e = {
        {60, 100, kFirst}, {232, 100, "Marguerite"}, {415, 100, kLast}, {600, 100, kSsn}, {815, 100, kDate}};
    constexpr int kMonths[12] = {585, 625, 664, 704, 744, 784, 824, 864, 904, 944, 984, 1024};
    for (int r = 7; r <= 18; ++r) {
        const int y = 202 + 50 * (r - 7);
        AddCoveredRow(e, y, y + 2, 204, 538, kMonths);
    }
    return e;
}

std::vector<Entry> Entries1094CFirstPage()
{
    return {
        Check(782, 70),     {70, 167, kCompany}, {645, 168, kEin}, {70, 203, kStreet},
        {70, 235, kCity},   {465, 235, kState},  {645, 235, kZip}, {70, 267, "Jonathan Whitfield"},
        {645, 267, kPhone}, {70, 301, kCompany}, {645, 301, kEin}, {70, 334, kStreet},
        {70, 368, kCity},   {465, 368, kState},  {645, 368, kZip}, {70, 400, "Jonathan Whitfield"},
        {645, 400, kPhone}, {935, 469, "1234"},  Check(1024, 496), {935, 548, "1234"},
        Check(943, 586),    Check(1013, 586),    Check(63, 670),   Check(763, 670),
    };
}

std::vector<Entry> Entries1094CSecondPage()
{
    std::vector<Entry> e;
    for (int c = 0; c <= 12; ++c) {
        e.push_back(Check(240, 170 + 50 * c));
        e.push_back(Check(350, 170 + 50 * c));
        e.push_back({470, 168 + 50 * c, "123456"});
        e.push_back({640, 168 + 50 * c, "123456"});
        e.push_back(Check(800, 170 + 50 * c));
    }
    return e;
}

std::vector<Entry> Entries1094CThirdPage()
{
    constexpr int kRows[15] = {180, 214, 248, 282, 316, 350, 384, 416, 450, 481, 515, 549, 583, 617, 649};
    std::vector<Entry> e;
    for (const int y : kRows) {
        e.push_back({100, y, kCompany});
        e.push_back({410, y, kEin});
        e.push_back({590, y, kCompany});
        e.push_back({910, y, kEin});
    }
    return e;
}

std::vector<Entry> Entries1095CFirstPage()
{
    std::vector<Entry> e = {
        Check(783, 87),
        Check(783, 120),
        {63, 185, kFirst},
        {200, 185, "Lee"},
        {250, 185, "Whitfield-Jones"},
        {378, 185, kSsn},
        {63, 217, kStreet},
        {63, 250, kCity},
        {235, 250, kState},
        {378, 250, kZip},
        {563, 185, kCompany},
        {878, 185, kEin},
        {563, 217, kStreet},
        {563, 250, kCity},
        {722, 250, kState},
        {878, 250, kZip},
        {878, 217, kPhone},
        {626, 269, "64"},
        {952, 269, "01"},
    };
    for (int c = 0; c <= 12; ++c) {
        e.push_back({155 + 70 * c, 317, "1E"});
        e.push_back({155 + 70 * c, 368, "1234.56"});
        e.push_back({155 + 70 * c, 417, "2C"});
        e.push_back({145 + 70 * c, 465, "12345"});
    }
    return e;
}

std::vector<Entry> Entries1095CThirdPage()
{
    std::vector<Entry> e = {Check(959, 80)};
    constexpr int kMonths[12] = {585, 625, 665, 705, 745, 786, 826, 866, 906, 946, 986, 1026};
    for (int r = 1; r <= 13; ++r) {
        const int y = 150 + 50 * (r - 1);
        AddCoveredRow(e, y, y + 4, 200, 535, kMonths);
    }
    return e;
}

struct PageCase {
    FormPage page;
    const char* name;
    std::vector<Entry> entries;
};

std::vector<PageCase> Pages()
{
    return {
        {FormPage::Form1094B, "1094b", Entries1094B()},
        {FormPage::Form1095BFirst, "1095b_page1", Entries1095BFirstPage()},
        {FormPage::Form1095BSecond, "1095b_page2", {}},
        {FormPage::Form1095BContinuation, "1095b_continuation", Entries1095BContinuationPage()},
        {FormPage::Form1094CFirst, "1094c_page1", Entries1094CFirstPage()},
        {FormPage::Form1094CSecond, "1094c_page2", Entries1094CSecondPage()},
        {FormPage::Form1094CThird, "1094c_page3", Entries1094CThirdPage()},
        {FormPage::Form1095CFirst, "1095c_page1", Entries1095CFirstPage()},
        {FormPage::Form1095CSecond, "1095c_page2", {}},
        {FormPage::Form1095CThird, "1095c_page3", Entries1095CThirdPage()},
        {FormPage::Form1095CFourth, "1095c_page4", {}},
    };
}

// The image's top-left lies 8 device pixels left of the printable area's, up
// to 27 thousandths of an inch on a 300-dpi printer: room is asked for both.
constexpr double kImageShift = 8.0 * kUnitsPerInch / 300;

// The report font measured in drawing units.
QFontMetricsF ReportMetrics()
{
    QImage device(1, 1, QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(kUnitsPerInch / 0.0254));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return QFontMetricsF(CreateReportFont(device));
}

QString FontFamily()
{
    QImage device(1, 1, QImage::Format_RGB32);
    return FormFontFamily(device);
}

// Where an entry's text lies in drawing units: the whole line for a text,
// the ink of the letter for a check mark.
QRectF EntryRect(const Entry& entry, const QFontMetricsF& metrics)
{
    const double x = entry.x * 10.0;
    const double y = entry.y * 10.0;
    const QString text = QString::fromUtf8(entry.text);
    if (entry.check) {
        const QRectF ink = metrics.tightBoundingRect(text);
        return QRectF(x + ink.left(), y + metrics.ascent() + ink.top(), ink.width() + kImageShift,
                      ink.height());
    }
    return QRectF(x, y, metrics.horizontalAdvance(text) + kImageShift, metrics.height());
}

QRectF ToRect(const FormBox& box)
{
    return QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

int CountContaining(const std::vector<FormBox>& boxes, const QRectF& rect)
{
    int count = 0;
    for (const FormBox& box : boxes) {
        count += ToRect(box).contains(rect) ? 1 : 0;
    }
    return count;
}

TEST(FormImages, EveryEntryFallsIntoExactlyOneCellWithRoomForItsText)
{
    const QFontMetricsF metrics = ReportMetrics();
    for (const PageCase& page : Pages()) {
        const FormDrawing& drawing = FormDrawingOf(page.page);
        for (const Entry& entry : page.entries) {
            const QRectF rect = EntryRect(entry, metrics);
            const auto& boxes = entry.check ? drawing.checkBoxes : drawing.cells;
            EXPECT_EQ(CountContaining(boxes, rect), 1)
                << page.name << ": " << (entry.check ? "check box" : "cell") << " for (" << entry.x << ", "
                << entry.y << ")";
        }
    }
}

TEST(FormImages, CaptionsStayClearOfEntriesAndOfEachOther)
{
    const QFontMetricsF metrics = ReportMetrics();
    const QString family = FontFamily();
    for (const PageCase& page : Pages()) {
        const FormDrawing& drawing = FormDrawingOf(page.page);
        std::vector<QRectF> captions;
        for (const FormCaption& caption : drawing.captions) {
            captions.push_back(FormCaptionRect(family, caption));
        }
        for (std::size_t i = 0; i < captions.size(); ++i) {
            const std::string text = drawing.captions[i].text;
            for (const Entry& entry : page.entries) {
                EXPECT_FALSE(captions[i].intersects(EntryRect(entry, metrics)))
                    << page.name << ": \"" << text << "\" over the entry at (" << entry.x << ", " << entry.y
                    << ")";
            }
            for (std::size_t j = i + 1; j < captions.size(); ++j) {
                EXPECT_FALSE(captions[i].intersects(captions[j]))
                    << page.name << ": \"" << text << "\" and \"" << drawing.captions[j].text << "\"";
            }
            // A caption that begins in a box ends in it.
            for (const auto* boxes : {&drawing.cells, &drawing.checkBoxes, &drawing.frames}) {
                for (const FormBox& box : *boxes) {
                    if (ToRect(box).contains(captions[i].topLeft())) {
                        EXPECT_TRUE(ToRect(box).contains(captions[i])) << page.name << ": \"" << text << "\"";
                    }
                }
            }
        }
    }
}

TEST(FormImages, EverythingLiesOnTheFormBetweenItsMargins)
{
    const QRectF form(500, 0, 10000, kPageHeightUnits);
    const QString family = FontFamily();
    for (const FormPage page : kFormPages) {
        const FormDrawing& drawing = FormDrawingOf(page);
        const int kind = static_cast<int>(page);
        EXPECT_FALSE(drawing.rules.empty()) << kind;
        for (const FormRule& rule : drawing.rules) {
            EXPECT_TRUE(form.contains(QPointF(rule.x1, rule.y1)) && form.contains(QPointF(rule.x2, rule.y2)))
                << kind;
        }
        for (const auto* boxes : {&drawing.cells, &drawing.checkBoxes, &drawing.frames}) {
            for (const FormBox& box : *boxes) {
                EXPECT_TRUE(form.contains(ToRect(box))) << kind;
                EXPECT_TRUE(box.left < box.right && box.top < box.bottom) << kind;
            }
        }
        for (const FormFill& fill : drawing.fills) {
            EXPECT_TRUE(form.contains(ToRect(fill.box))) << kind;
        }
        for (const FormCaption& caption : drawing.captions) {
            // Right-aligned captions end on the margin; allow for rounding.
            EXPECT_TRUE(form.adjusted(-1, 0, 1, 0).contains(FormCaptionRect(family, caption)))
                << kind << ": \"" << caption.text << "\"";
        }
    }
}

// Draws a page at `dotsPerInch` on the device the way the printer does: the
// image from (-8, 0) device pixels, the entries in the report font.
void PaintPage(QPainter& painter, const PageCase& page, double dotsPerInch)
{
    painter.save();
    painter.translate(-8, 0);
    painter.scale(dotsPerInch / kUnitsPerInch, dotsPerInch / kUnitsPerInch);
    DrawFormImage(painter, page.page);
    painter.restore();
    painter.setFont(CreateReportFont(*painter.device()));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (const Entry& entry : page.entries) {
        painter.drawText(QPointF(entry.x * dotsPerInch / 100, entry.y * dotsPerInch / 100 + metrics.ascent()),
                         QString::fromUtf8(entry.text));
    }
}

TEST(FormImages, DrawingLeavesThePainterAsItWasAndInkStaysOnTheForm)
{
    constexpr int kDpi = 100;
    for (const FormPage page : kFormPages) {
        QImage image(kPageWidthUnits * kDpi / kUnitsPerInch, kPageHeightUnits * kDpi / kUnitsPerInch,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(kDpi / 1000.0, kDpi / 1000.0);
        const QPen pen(Qt::red, 3);
        painter.setPen(pen);
        DrawFormImage(painter, page);
        EXPECT_EQ(painter.pen(), pen);
        painter.end();
        // Nothing outside the form's margins at half an inch, heavy rules and antialiasing aside.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool white = image.pixel(x, y) == qRgb(255, 255, 255);
                inked += white ? 0 : 1;
                if (x < 47 || x > 1053) {
                    ASSERT_TRUE(white) << static_cast<int>(page) << " at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(inked, 2000) << static_cast<int>(page);
    }
}

QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(FormImages, EveryPageWithSampleDataPrintsToPdfAndPng)
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are needed";
    }
    const QString folder = QStringLiteral(LW_BINARY_DIR "/png/forms");
    QDir().mkpath(folder);
    const QString pdf = folder + "/forms.pdf";
    constexpr int kDpi = 1200;
    {
        QPdfWriter writer(pdf);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF()));
        writer.setResolution(kDpi);
        QPainter painter(&writer);
        bool first = true;
        for (const PageCase& page : Pages()) {
            if (!first) {
                ASSERT_TRUE(writer.newPage());
            }
            first = false;
            PaintPage(painter, page, kDpi);
        }
    }
    const QString info = Tool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+11\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+792 x 612 pts"))) << info.toStdString();

    int page = 1;
    for (const PageCase& c : Pages()) {
        const QString png = folder + "/" + QString::fromUtf8(c.name);
        QFile::remove(png + ".png");
        Tool("pdftoppm", {"-png", "-r", "100", "-singlefile", "-f", QString::number(page), "-l",
                          QString::number(page), pdf, png});
        const QImage image(png + ".png");
        EXPECT_EQ(image.size(), QSize(1100, 850)) << c.name;
        ++page;
    }
}

} // namespace
} // namespace lw::forms

// The recipient's instructions on the instruction pages of Forms 1095-B and
// 1095-C: every line within its column, nothing left over, and the codes a
// recipient looks up all there.
#include "app/common/dialog_png.h"
#include "app/common/report_font.h"
#include "app/output/form_instructions.h"

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace lw::forms {
namespace {

QString PageText(FormPage page)
{
    QStringList lines;
    for (const FormCaption& caption : FormDrawingOf(page).captions) {
        lines << QString::fromStdString(caption.text);
    }
    return lines.join('\n');
}

TEST(RecipientInstructions, EveryLineSitsInItsColumnAndNothingIsLeftOver)
{
    const QString family = CreateReportFont(kUnitsPerInch).family();
    std::vector<FormBox> columns(kInstructionColumns.begin(), kInstructionColumns.end());
    const FlowedText b = FlowText(RecipientInstructions1095B(), columns);
    const FlowedText c = Instructions1095C();
    EXPECT_EQ(b.linesLeftOver, 0);
    EXPECT_EQ(c.linesLeftOver, 0);
    ASSERT_EQ(c.columns.size(), 4u);
    for (const FlowedText* flowed : {&b, &c}) {
        for (std::size_t n = 0; n < flowed->columns.size(); ++n) {
            const FormBox& box = kInstructionColumns[n % kInstructionColumns.size()];
            const QRectF area(box.left, box.top, box.right - box.left, box.bottom - box.top);
            for (const FormCaption& caption : flowed->columns[n]) {
                EXPECT_TRUE(area.contains(FormCaptionRect(family, caption))) << caption.text;
            }
        }
    }
    EXPECT_FALSE(c.columns[2].empty()); // the 1095-C text goes on on page 4
}

TEST(RecipientInstructions, TheCodesARecipientLooksUpAreOnThePages)
{
    const QString b = PageText(FormPage::Form1095BSecond);
    for (const char* origin : {"A. ", "B. ", "C. ", "D. ", "E. ", "F. ", "G. "}) {
        EXPECT_TRUE(b.contains(QStringLiteral("\n") + origin)) << origin;
    }
    const QString c = PageText(FormPage::Form1095CSecond) + '\n' + PageText(FormPage::Form1095CFourth);
    const char* codes[] = {"1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I", "1J",
                           "1K", "1L", "1M", "1N", "1O", "1P", "1Q", "1R", "1S", "1T",
                           "1U", "2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H"};
    for (const char* code : codes) {
        EXPECT_TRUE(c.contains(QStringLiteral("\n%1. ").arg(code))) << code;
    }
    for (const char* part : {"Part I.", "Part II.", "Part III.", "Line 15", "Line 17", "www.irs.gov"}) {
        EXPECT_TRUE(c.contains(part)) << part;
    }
    for (const char* part : {"Part I.", "Part II.", "Part III.", "Part IV.", "Line 8", "www.irs.gov"}) {
        EXPECT_TRUE(b.contains(part)) << part;
    }
}

// Each individual coverage HRA code that measures affordability with a ZIP
// code says, in its own line, whose ZIP code that is.
TEST(RecipientInstructions, EachHraCodeNamesTheZipCodeItUses)
{
    const struct {
        const char* code;
        const char* zip;
    } cases[] = {{"1L", "home ZIP code"},      {"1M", "home ZIP code"},      {"1N", "home ZIP code"},
                 {"1T", "home ZIP code"},      {"1O", "main place of work"}, {"1P", "main place of work"},
                 {"1Q", "main place of work"}, {"1U", "main place of work"}};
    const auto blocks = RecipientInstructions1095C();
    for (const auto& c : cases) {
        const std::string start = std::string(c.code) + ". ";
        const auto found = std::find_if(blocks.begin(), blocks.end(), [&start](const TextBlock& block) {
            return std::string_view(block.text).starts_with(start);
        });
        ASSERT_NE(found, blocks.end()) << c.code;
        EXPECT_NE(std::string_view(found->text).find(c.zip), std::string_view::npos) << found->text;
    }
}

TEST(RecipientInstructions, PagesSavedForALook)
{
    for (const auto& [page, name] : {std::pair{FormPage::Form1095BSecond, "instructions_1095b_page2"},
                                     std::pair{FormPage::Form1095CSecond, "instructions_1095c_page2"},
                                     std::pair{FormPage::Form1095CFourth, "instructions_1095c_page4"}}) {
        QImage image(1100, 850, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(3937); // 100 pixels per inch
        image.setDotsPerMeterY(3937);
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        DrawFormImage(painter, page);
        painter.end();
        EXPECT_TRUE(image.save(lw::test::PngPath("print", name)));
    }
}

} // namespace
} // namespace lw::forms

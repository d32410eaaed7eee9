// The landscape notice shown before the forms print.
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "app/output/print_dialog.h"
#include "app/output/print_test_support.h"
#include "platform/ui/modal_script.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// The test compares PrintNoticeInstructions() with this string character for character, so every
// tab, carriage return, line feed and blank in it must match exactly.
const QString kInstructions =
    "The orientation must be set before the document is saved. Select the desired orientation in the printer "
    "options for the printer you are using for Reports.\t\r\n \t\r\n 1. From the Printer, select document "
    "type.\t\r\n \t\r\n 2. Click the Properties button then go to the Layout tab and change the Orientation "
    "to "
    "Landscape.\t\r\n \t\r\n 3. Click OK.";

// The step registered with Then runs while DoModal blocks, so every check on the dialog's text,
// fonts, colours and icon happens with the notice on screen.
TEST(PrintNotice, TextsLooksAndPicture)
{
    EXPECT_EQ(PrintNoticeInstructions(), kInstructions);
    PrintDialog notice;
    ModalScript script;
    // The notice is captured by reference so the step can reach its controls through Control()
    // while the dialog is open.
    script.Then([&notice](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kPrintNoticeHeading), kPrintNoticeHeadingText);
        EXPECT_TRUE(run.Text(kPrintNoticeText).contains(" 2. Click the Properties button"));
        EXPECT_TRUE(run.Text(kPrintNoticeText).endsWith(" 3. Click OK."));
        const QFont heading = notice.Control(kPrintNoticeHeading)->font();
        EXPECT_EQ(heading.pointSize(), 12);
        // The Print and Copy buttons are both expected to carry the same button text colour.
        for (const int id : {kPrintNoticePrint, kPrintNoticeCopy}) {
            EXPECT_EQ(notice.Control(id)->palette().color(QPalette::ButtonText), QColor(0, 146, 224));
        }
        EXPECT_EQ(notice.Control(kPrintNoticeText)->palette().color(QPalette::Base), QColor(Qt::white));
        const auto* icon = qobject_cast<QLabel*>(notice.Control(kPrintNoticeIcon));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->pixmap().isNull());
        // The screenshot is saved before the OK click, because the click ends the dialog.
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("print", "landscape_notice")));
        run.Click(lw::ui::IDOK);
    });
    // DoModal returns the code of the button the script clicked, and an empty Problems() list
    // means the script recorded no problems while it ran.
    EXPECT_EQ(notice.DoModal(), lw::ui::IDOK);
    EXPECT_TRUE(script.Problems().empty());
}

TEST(PrintNotice, EveryWayOfClosingEndsTheNotice)
{
    // Each case pairs a way of closing the window with the result code DoModal must return. Escape
    // and the close box both give IDCANCEL.
    const struct {
        const char* name;
        ModalScript::Step step;
        int code;
    } cases[] = {
        {"OK", [](ModalRun& run) { run.Click(lw::ui::IDOK); }, lw::ui::IDOK},
        {"Escape", [](ModalRun& run) { run.PressKey(Qt::Key_Escape); }, lw::ui::IDCANCEL},
        {"close box", [](ModalRun& run) { run.Window().close(); }, lw::ui::IDCANCEL},
    };
    // A new dialog and a new script are made for each case, so no state carries over from the
    // previous one.
    for (const auto& c : cases) {
        PrintDialog notice;
        ModalScript script;
        script.Then(c.step);
        // The print commands ignore the answer and print whichever it is.
        EXPECT_EQ(notice.DoModal(), c.code) << c.name;
        EXPECT_TRUE(script.Problems().empty()) << c.name;
    }
}

// Each Then step handles the next modal window in turn: the notice, then the print preview, then
// the Qt print dialog.
TEST(PrintNotice, PrintGoesThroughThePreviewToThePrinter)
{
    // PdfPageText reads the PDF back with the poppler tools, so the test cannot run without them.
    if (!lw::test::HavePoppler()) {
        GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed";
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath("notice.pdf");
    PrintDialog notice;
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Click(kPrintNoticePrint);
        run.Click(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Print Preview");
        // The preview text begins with three line feeds before the message.
        EXPECT_TRUE(run.Text(kPreviewText).startsWith("\n\n\nPlease Save/Print"));
        run.Click(kPreviewPrint);
        // Escape closes the preview after its Print button has been clicked.
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([pdf](ModalRun& run) {
        auto* dialog = qobject_cast<QPrintDialog*>(&run.Window());
        ASSERT_NE(dialog, nullptr);
        // The chosen printer is switched to PDF output in the temporary folder, so the printed
        // page can be read back instead of going to a real printer.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        run.End(QDialog::Accepted);
    });
    notice.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // The print path leaves the notice heading in the global messageHeading.
    EXPECT_EQ(messageHeading, kPrintNoticeHeadingText);
    // The clipboard holds the preview text with carriage return and line feed pairs where the
    // preview showed plain line feeds.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("\r\n\r\n\r\nPlease Save/Print"));
    const QString text = lw::test::PdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains("Please Save/Print the document in Landscape Orientation."));
    EXPECT_TRUE(text.contains("3. Click OK."));
}

// Copy opens a second message that confirms the copy, and the second step answers it.
TEST(PrintNotice, CopyPutsHeadingAndInstructionsOnTheClipboard)
{
    PrintDialog notice;
    ModalScript script;
    QString shown;
    script.Then([&shown](ModalRun& run) {
        // The text is captured as shown, so the clipboard can be compared with exactly what the
        // dialog displayed.
        shown = run.Text(kPrintNoticeText);
        run.Click(kPrintNoticeCopy);
        run.Click(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kCopiedText), kCopiedMessage);
        run.Click(lw::ui::IDOK);
    });
    notice.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // The clipboard holds the heading, then two carriage return and line feed pairs, then the
    // instruction text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(kPrintNoticeHeadingText) + "\r\n\r\n" + shown);
}

} // namespace
} // namespace lw

// The preview with its Print button, the copy confirmation and the clipboard
// routine; what Print prints is read back from a PDF with the poppler tools.
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "app/output/message_printing.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_script.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::ControlKind;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Every image this file saves goes under the "text-preview" group, by name.
QString PngPath(const QString& name)
{
    return lw::test::PngPath("text-preview", name);
}

// Standard output of a poppler tool, or a skipped test when it is missing.
QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A run that outlasts 60 seconds or exits nonzero yields an empty string, so a contains()
    // check on its output then fails.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool HaveTools()
{
    // Both poppler programs must be on the search path, and SetUp skips each test otherwise.
    return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
           !QStandardPaths::findExecutable("pdfinfo").isEmpty();
}

QString PdfText(const QString& path)
{
    // "-layout" keeps the page layout in the text, and "-" writes it to standard output, which
    // Tool returns.
    return Tool("pdftotext", {"-layout", path, "-"});
}

// A print dialog step that sends the printout to a PDF file and accepts.
ModalScript::Step PrintTo(const QString& path)
{
    // The path is captured by value because the step runs later, when the print dialog opens.
    return [path](ModalRun& run) {
        auto* dialog = qobject_cast<QPrintDialog*>(&run.Window());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->minPage(), 1);
        EXPECT_EQ(dialog->maxPage(), 65535);
        // Sending the job to a PDF file instead of a printer lets PdfText read back what was
        // printed.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        run.End(QDialog::Accepted);
    };
}

// Each test gets its own temporary folder for PDFs. TearDown clears any clipboard writer a test
// set, so a failing writer does not carry into the next test.
class TextPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HaveTools()) {
            GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are needed";
        }
        ASSERT_TRUE(folder_.isValid());
    }
    void TearDown() override { SetClipboardWriter(nullptr); }

    QString File(const char* name) const { return folder_.filePath(QString::fromUtf8(name)); }

    // Removed with its files when the fixture is destroyed.
    QTemporaryDir folder_;
};

// How a printed message is laid out is tested with the print engine.

TEST_F(TextPreviewTest, PreviewPrintsTheCurrentMessageEachTimeAndStaysOpen)
{
    messageHeading = "Import Complete";
    messageDetail = "12 employees imported.";
    // Set beforehand so that the check after DoModal shows printing replaced it.
    currentReportKind = 3; // what a form printout left
    // The preview is given CRLF line ends, and its text box is expected to show them as plain
    // newlines.
    CPrintPreviewDlg preview("\r\n\r\n\r\nImport Complete\r\n\r\n12 employees imported.", nullptr);
    ModalScript script;
    // Script steps take each modal window in the order it opens: first this preview, then one
    // print dialog for each Print click.
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Print Preview");
        EXPECT_TRUE(run.Text(kPreviewText).startsWith("\n\n\nImport Complete"));
        EXPECT_TRUE(run.SavePng(PngPath("preview")));
        run.Click(kPreviewPrint);
        run.Click(kPreviewPrint);
        EXPECT_TRUE(run.Window().isVisible());
        run.Click(kPreviewPrint); // this time the printer choice is cancelled
        EXPECT_TRUE(run.Window().isVisible());
        run.PressKey(Qt::Key_Escape);
    });
    script.Then(PrintTo(File("first.pdf")));
    script.Then(PrintTo(File("second.pdf")));
    // The third print dialog is dismissed, so no third PDF is written.
    script.Dismiss();
    preview.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    // The preview prints through the output devices, as the message report.
    EXPECT_EQ(currentReportKind, 9); // the titled message
    // Both files must hold the heading and the detail, which shows that each click printed the
    // message anew.
    for (const char* name : {"first.pdf", "second.pdf"}) {
        const QString text = PdfText(File(name));
        EXPECT_TRUE(text.contains("Import Complete")) << name;
        EXPECT_TRUE(text.contains("12 employees imported.")) << name;
    }
}

TEST_F(TextPreviewTest, CancellingThePrinterChoicePrintsNothing)
{
    messageHeading = "Heading";
    ModalScript script;
    script.Dismiss();
    PrintCurrentMessage(nullptr);
    // Only the printer choice opened, and nothing else appeared after it was cancelled.
    EXPECT_EQ(script.Captions().size(), 1u);
    EXPECT_TRUE(script.Problems().empty());
}

// A minimal text dialog with a heading, a multi-line body and a Copy button, so OnCopyMessage can
// be tried on any dialog with such ids.
const lw::ui::DialogTemplate kHelpTemplate = {
    104,
    "Database Manager Help",
    200,
    100,
    {
        {2205, ControlKind::Static, "How to search", 10, 10, 180, 10},
        {2203, ControlKind::Edit, "Type a name.\nPress Search.", 10, 24, 180, 50, lw::ui::style::kMultiLine},
        {2234, ControlKind::PushButton, "Copy", 10, 80, 50, 14},
    },
};

TEST_F(TextPreviewTest, CopyCommandOfTextDialogsPutsHeadingAndBodyOnTheClipboard)
{
    lw::ui::Dialog help(kHelpTemplate);
    help.OnCommand(2234, [&help] { OnCopyMessage(help, 2205, 2203); });
    messageCaption = "before";
    ModalScript script;
    script.Then([](ModalRun& run) {
        // The click opens the copy confirmation, which the next step closes before Escape ends the
        // help dialog.
        run.Click(2234);
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kCopiedText), kCopiedMessage);
        run.Click(IDOK);
    });
    help.DoModal();
    // The clipboard gets the heading, a blank line made of two CRLFs, then the body with its own
    // newline kept.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "How to search\r\n\r\nType a name.\nPress Search.");
    EXPECT_EQ(messageCaption, "Larchwell Message");
    EXPECT_EQ(copiedCaption, "Larchwell Message");
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(TextPreviewTest, AFailedCopySaysSoInsteadOfConfirming)
{
    // A real copy comes first. It shows that non-ASCII text arrives unchanged, and it leaves text
    // that the failed copy must not overwrite.
    EXPECT_TRUE(CopyTextToClipboard("Zoë – ✓"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zoë – ✓"); // nothing is lost on the way

    // From here on, every clipboard write reports failure.
    SetClipboardWriter([](const QString&) { return false; });
    SetMessageBoxText("Larchwell 1095", "Heading", "Detail", 64, 0);
    ModalScript script;
    script.Then([](ModalRun& run) {
        // Copy opens the result box, which the next step handles. Button1 then closes the message
        // box, so DoModal returns 1.
        run.Click(kBoxCopy);
        run.Click(kBoxButton1);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kCopiedText), kCopyFailedMessage);
        EXPECT_TRUE(run.SavePng(PngPath("copy_failed")));
        run.PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(messageBox.DoModal(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Zoë – ✓");
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw

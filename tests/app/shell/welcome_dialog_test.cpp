// The welcome in both modes, its Print and Copy, the ways it ends, and the
// About box with its link to the support site.
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "app/common/welcome_dialog.h"
#include "app/state/help_links.h"
#include "platform/ui/modal_script.h"
#include "shell_fixture.h"
#include "support/fake_opener.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

namespace lw {
namespace {

using namespace welcome;
using ui::testing::ModalRun;
using ui::testing::ModalScript;

// Runs on the shell fixture, so each test has its own HOME and settings. SetUp calls the base
// first, then swaps the clipboard for a writer that stores each text in clipboard_ and reports
// success, so Print and Copy can be checked without the system clipboard.
class WelcomeDialogTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetClipboardWriter([this](const QString& text) {
            clipboard_ = text;
            return true;
        });
    }
    void TearDown() override
    {
        // The writer captures this fixture, so it is removed before the base teardown; otherwise a
        // later test's copy would write into a destroyed clipboard_.
        SetClipboardWriter(nullptr);
        ShellTest::TearDown();
    }

    QString clipboard_;
};

// One row per welcome mode: the flag set on the dialog, then the caption, heading and PNG name it
// should show.
struct Mode {
    bool important;
    const char* caption;
    const char* heading;
    const char* png;
};

const Mode kModes[] = {
    {false, "Welcome", "Welcome to", "welcome"},
    {true, "Important Information", "Important Information", "important-information"},
};

// Each DoModal runs three script steps in the order the modals open: the welcome itself, then the
// preview that Print opens, then the confirmation that Copy opens; Continue ends the welcome with
// IDOK.
TEST_F(WelcomeDialogTest, BothModesPrintAndCopy)
{
    for (const Mode& mode : kModes) {
        WelcomeDialog dialog;
        dialog.showImportantInformation = mode.important;
        const QString text =
            mode.important ? WelcomeDialog::ImportantInformationText() : WelcomeDialog::WelcomeText();
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Caption(), mode.caption);
            EXPECT_EQ(run.Text(kHeading), mode.heading);
            EXPECT_EQ(run.Text(kProductLine), " Larchwell 1095 for 2025");
            const QString body = run.Text(kBody);
            // Comparing simplified texts collapses all whitespace, so the body may reflow lines as
            // long as its words are unchanged.
            EXPECT_EQ(body.simplified(), QString(text).simplified()) << "the words stay as they are";
            // A lone newline between two other characters would be a line break inside a
            // paragraph; only the blank line between paragraphs may stay.
            EXPECT_FALSE(body.contains(QRegularExpression("[^\n]\n[^\n]"))) << "no break inside a paragraph";
            EXPECT_EQ(body.count("\n\n"), QString(text).count("\r\n\r\n")) << "paragraphs kept";
            EXPECT_TRUE(dialog.ControlAs<QPlainTextEdit>(kBody)->isReadOnly());
            EXPECT_TRUE(run.SavePng(test::PngPath("welcome", mode.png)));

            // Set beforehand so the check after Print shows that Print cleared it, rather than
            // finding it already empty.
            messageHeading = "left over";
            run.Click(kPrintMessage);
            EXPECT_TRUE(messageHeading.isEmpty());
            EXPECT_EQ(messageDetail, run.Text(kBody));
            // Print's text also goes through the clipboard writer: two CRLF blank lines, then the
            // body, matching the preview text.
            EXPECT_TRUE(clipboard_.startsWith("\r\n\r\n" + run.Text(kBody).left(20)));
            EXPECT_EQ(clipboard_, previewText);

            run.Click(kCopyMessage);
            EXPECT_EQ(clipboard_, run.Text(kBody));
            EXPECT_EQ(copiedCaption, mode.heading);
            run.Click(kContinue);
        });
        script.Then([](ModalRun& run) { run.End(ui::IDCANCEL); }); // the preview
        script.Then([](ModalRun& run) { run.End(ui::IDOK); });     // the copy confirmation
        EXPECT_EQ(dialog.DoModal(), ui::IDOK);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        // Caption 0 is the welcome and 1 is the preview, so 2 is the copy confirmation, titled
        // with the mode's heading.
        EXPECT_EQ(script.Captions().at(2), mode.heading);
    }
}

// The two script steps serve the two DoModal calls in turn: the first ends by Escape, the second
// by the window's close box, and both give IDCANCEL.
TEST_F(WelcomeDialogTest, EscapeAndTheCloseBoxEndIt)
{
    ModalScript script;
    script.Press(QKeyCombination(Qt::Key_Escape));
    script.Then([](ModalRun& run) { run.Window().close(); });
    WelcomeDialog dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(WelcomeDialogTest, WelcomeNamesTheSupportSite)
{
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "HelpHost", "help.example.org"));
    // With a host set, the welcome names it inside the Contact Us sentence, with a hard line break
    // before "home page".
    EXPECT_TRUE(
        WelcomeDialog::WelcomeText().contains("'Contact Us' link on the help.example.org\nhome page."));
    EXPECT_TRUE(WelcomeDialog::ImportantInformationText().contains(
        "\u2022 Copy & paste the link below to get access to the information on how to Register"));
    EXPECT_TRUE(WelcomeDialog::ImportantInformationText().contains(
        "https://www.irs.gov/e-file-providers/air/"
        "apply-for-the-affordable-care-act-application-for-transmitter-control-code-tcc \r\n\r\n"));
}

// For each value the Contact Us paragraph is dropped entirely, so the Help sentence runs straight
// into the closing paragraph, and About hides its link.
TEST_F(WelcomeDialogTest, WithoutAUsableSiteTheWelcomeInvitesNoMailAndAboutHasNoLink)
{
    // As shipped, blanks, a placeholder, and a value that is no host at all.
    for (const char* value : {"", "   ", "www.larchwell.example", "help acme.com"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "HelpHost", value));
        const QString text = WelcomeDialog::WelcomeText();
        EXPECT_FALSE(text.contains("Contact Us") || text.contains("home page") || text.contains("example"));
        EXPECT_TRUE(
            text.contains("'Help' menu will help you to explore 1095's wide range of features.\r\n\r\n"
                          "We hope you enjoy"));
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_FALSE(run.IsVisible(about::kSiteLink));
            EXPECT_TRUE(run.Click(ui::IDCANCEL));
        });
        AboutLarchwellDialog dialog;
        dialog.DoModal();
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    }
}

// The fake opener records each open request in the temporary folder; clicking the link opens the
// configured host with an https scheme.
TEST_F(WelcomeDialogTest, AboutLinksToTheSiteAndCloses)
{
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "HelpHost", "help.example.org"));
    test::FakeOpener opener(folder_.path());
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "About Larchwell 1095");
        EXPECT_TRUE(run.SavePng(test::PngPath("welcome", "about")));
        EXPECT_TRUE(run.Click(about::kSiteLink));
        EXPECT_EQ(opener.Next(), "1\nhttps://help.example.org\n");
        EXPECT_TRUE(run.Click(ui::IDCANCEL));
    });
    AboutLarchwellDialog dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

TEST_F(WelcomeDialogTest, WithoutASiteAboutHasNoLink)
{
    // The shipped settings name no site.
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_FALSE(run.IsVisible(about::kSiteLink));
        EXPECT_TRUE(run.Click(ui::IDCANCEL));
    });
    AboutLarchwellDialog dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

} // namespace
} // namespace lw

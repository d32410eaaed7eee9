// The Database Manager's help: its text line by line, Print through the
// preview and Copy with its confirmation.
#include "app/admin/database_help.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "app/common/text_preview.h"
#include "platform/ui/modal_script.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lw {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
        lines.push_back(text.substr(from, end - from));
    }
    EXPECT_EQ(from, text.size()) << "text after the last line break";
    return lines;
}

TEST(DatabaseHelpTest, TextHas65LinesAndEmptyLinesAfterItsHeadings)
{
    const std::string text = DatabaseHelpText();
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 65u);
    EXPECT_EQ(lines[0], "LARCHWELL 1095 COMPANY DATABASES:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_NE(lines[3], "");
    for (const std::size_t heading : {24u, 34u}) {
        SCOPED_TRACE(lines[heading]);
        EXPECT_EQ(lines[heading].back(), ':');
        EXPECT_EQ(lines[heading + 1], "");
        EXPECT_NE(lines[heading + 2], "");
    }
    EXPECT_EQ(lines[64], "Database Manager and select 'Import Prior Year' from the 'File' menu. ");
}

// A company database holds one employer, as the program keeps it: the help
// offers no way of keeping companies together, nor of moving one between
// databases, that the program does not have.
TEST(DatabaseHelpTest, TextSaysEachDatabaseHoldsOneCompany)
{
    const std::string text = DatabaseHelpText();
    EXPECT_NE(text.find("Each Larchwell 1095 Company Database holds one company: one employer and its"),
              std::string::npos);
    for (const char* untrue : {"together in a single database", "individual companies within a database",
                               "Move Company", "Open Company"}) {
        EXPECT_EQ(text.find(untrue), std::string::npos) << untrue;
    }
}

// The program shares a database safely (each save waits for the others and
// none saves over another user's changes): the help does not warn against
// what the program is built to do.
TEST(DatabaseHelpTest, TextSaysADatabaseCanBeSharedSafely)
{
    const std::string text = DatabaseHelpText();
    EXPECT_NE(text.find("drive, or a shared network folder. Several users may work in one database at\r\n"
                        "once: each waits while another saves, and none saves over another's changes.\r\n"),
              std::string::npos);
    for (const char* untrue : {"simultaneously", "corruption"}) {
        EXPECT_EQ(text.find(untrue), std::string::npos) << untrue;
    }
}

TEST(DatabaseHelpTest, PrintFillsTheClipboardWithThePreviewTextAndCopyConfirms)
{
    DBManagerHelpDlg help;
    QString body;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Database Manager");
        body = help.GetText(kHelpText);
        EXPECT_EQ(run.Text(kHelpText), QString::fromStdString(DatabaseHelpText()).replace("\r\n", "\n"));
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "database_help")));
        run.Click(kHelpPrint);
        run.Click(kHelpCopy);
        run.Click(lw::ui::IDOK);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Print Preview");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), previewText);
        EXPECT_EQ(previewText, "\r\n\r\n\r\nImportant Database Information\r\n\r\n" + body);
        EXPECT_EQ(messageHeading, "Important Database Information");
        EXPECT_EQ(messageDetail, body);
        run.Click(kPreviewClose);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell Message");
        EXPECT_EQ(run.Text(kCopiedText), kCopiedMessage);
        run.Click(lw::ui::IDOK);
    });
    EXPECT_EQ(help.DoModal(), lw::ui::IDOK);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Important Database Information\r\n\r\n" + body);
}

} // namespace
} // namespace lw

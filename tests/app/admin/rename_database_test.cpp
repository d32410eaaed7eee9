// The rename prompt: what it opens with, when OK is enabled, the typing limit
// and the two results.
#include "app/admin/rename_database.h"
#include "app/common/dialog_png.h"
#include "platform/ui/modal_script.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

TEST(RenameDatabaseTest, OpensWithTheCurrentNameAndOkEnabled)
{
    // Sixty characters fill the field to its limit, so the typed "X" below is refused.
    renameCurrentName = QString(60, QLatin1Char('W'));
    // A leftover value shows that opening the prompt empties renameNewName.
    renameNewName = "left over";
    RenameDatabase prompt;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Rename Database");
        EXPECT_EQ(run.Text(kRenameNewName), renameCurrentName);
        EXPECT_TRUE(prompt.IsEnabled(IDOK));
        EXPECT_TRUE(renameNewName.empty());
        EXPECT_TRUE(run.SavePng(lw::test::PngPath("admin", "rename_database")));
        run.Type(kRenameNewName, "X"); // a 61st character is refused
        EXPECT_EQ(run.Text(kRenameNewName), renameCurrentName);
        run.Click(IDOK);
    });
    EXPECT_EQ(prompt.DoModal(), kRenameDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // OK gives resultCode 1 and copies the field into renameNewName.
    EXPECT_EQ(prompt.resultCode, 1);
    EXPECT_EQ(renameNewName, renameCurrentName.toStdString());
}

TEST(RenameDatabaseTest, BlanksAndTabsAloneDisableOk)
{
    struct Case {
        const char* typed;
        bool okEnabled;
    };
    renameCurrentName = QStringLiteral("Acme");
    // Only text made entirely of blanks and tabs disables OK; a letter with blanks on either side
    // enables it.
    for (const Case& c :
         {Case{"", false}, Case{"   ", false}, Case{" \t ", false}, Case{" a", true}, Case{"a  ", true}}) {
        SCOPED_TRACE(c.typed);
        RenameDatabase prompt;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            run.Type(kRenameNewName, "", true);
            run.PressKey(Qt::Key_Backspace);
            // Tabs move the focus when typed, so they come in as pasted text would.
            prompt.SetText(kRenameNewName, QString::fromUtf8(c.typed));
            EXPECT_EQ(prompt.IsEnabled(IDOK), c.okEnabled);
            // Cancel gives resultCode 2, yet renameNewName still receives what the field held.
            run.End(IDCANCEL);
        });
        EXPECT_EQ(prompt.DoModal(), IDCANCEL);
        EXPECT_EQ(prompt.resultCode, 2);
        EXPECT_EQ(renameNewName, c.typed);
    }
}

TEST(RenameDatabaseTest, TypedNameIsReturnedWithItsLeadingBlank)
{
    renameCurrentName = QStringLiteral("Acme");
    RenameDatabase prompt;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Type(kRenameNewName, "", true);
        run.PressKey(Qt::Key_Backspace);
        EXPECT_FALSE(prompt.IsEnabled(IDOK));
        run.Type(kRenameNewName, " ");
        EXPECT_FALSE(prompt.IsEnabled(IDOK));
        run.Type(kRenameNewName, "Bolt");
        EXPECT_TRUE(prompt.IsEnabled(IDOK));
        // Return presses OK, and the name comes back untrimmed, leading blank included.
        run.PressKey(Qt::Key_Return);
    });
    EXPECT_EQ(prompt.DoModal(), kRenameDialog);
    EXPECT_EQ(prompt.resultCode, 1);
    EXPECT_EQ(renameNewName, " Bolt");
}

} // namespace
} // namespace lw

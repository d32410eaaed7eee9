// The folder chooser: a scripted run chooses a folder, and the path comes
// back whole, letters beyond Latin-1 included.
#include "platform/ui/folder_dialog.h"
#include "platform/ui/modal_script.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lw::ui {
namespace {

using testing::ModalRun;
using testing::ModalScript;

TEST(FolderDialogTest, ChoosesAFolderAndKeepsItsWholeName)
{
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("Büro Łódź 東京"));
    ASSERT_TRUE(QDir().mkpath(folder));

    FolderDialog chooser(QStringLiteral("Choose a folder."));
    chooser.SetInitialFolder(root.path());
    ModalScript script;
    script.Then([](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        EXPECT_EQ(files.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(files.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(run.Caption(), "Choose a folder.");
        run.Window().reject();
    });
    script.ChooseFile(folder);
    EXPECT_EQ(chooser.DoModal(), IDCANCEL);
    EXPECT_EQ(chooser.DoModal(), IDOK);
    EXPECT_EQ(chooser.GetPathName(), folder);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

} // namespace
} // namespace lw::ui

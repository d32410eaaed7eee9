// The Save As wrapper: filters, default extension and the replace question,
// all through scripted modal runs.
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_script.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lw::ui {
namespace {

using testing::ModalRun;
using testing::ModalScript;

constexpr const char* kFilter = "XML Files (*.xml)|*.xml|All Files (*.*)|*.*||";

TEST(FileDialogTest, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(FileDialog::NameFilters(kFilter), (QStringList{"XML Files (*.xml)", "All Files (*.*)"}));
    EXPECT_EQ(FileDialog::NameFilters("Text|*.txt;*.csv||"), (QStringList{"Text (*.txt *.csv)"}));
}

TEST(FileDialogTest, SaveAsAddsTheDefaultExtensionAndAsksBeforeReplacing)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath("manifest.xml");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileDialog dialog(false, "xml", "", FileDialog::kOverwritePrompt, kFilter);
    ModalScript script;
    script.Then([](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        EXPECT_EQ(files.nameFilters().size(), 2);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL); // the step left it open: cancelled
    EXPECT_EQ(script.Problems().size(), 1u);

    ModalScript answers;
    answers.ChooseFile(folder.filePath("manifest")); // no extension typed
    answers.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Confirm Save As");
        EXPECT_EQ(run.Text(100), "manifest.xml already exists.\nDo you want to replace it?");
        run.Click(IDNO);
    });
    answers.ChooseFile(folder.filePath("other.xml"));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPathName(), folder.filePath("other.xml"));
    EXPECT_TRUE(answers.Problems().empty()) << answers.Problems().front();

    ModalScript replace;
    replace.ChooseFile(existing).Answer(IDYES);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "manifest.xml");
    EXPECT_TRUE(replace.Problems().empty());
}

TEST(FileDialogTest, SaveAsCanAskBeforeCreatingAFile)
{
    QTemporaryDir folder;
    FileDialog dialog(false, "XML", "109495C_Manifest",
                      FileDialog::kOverwritePrompt | FileDialog::kCreatePrompt, "XML Files (*.XML)|*.XML||");
    ModalScript script;
    script.ChooseFile(folder.filePath("109495C_Manifest"));
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(100), "109495C_Manifest.XML does not exist.\nDo you want to create it?");
        run.Click(IDNO);
    });
    script.ChooseFile(folder.filePath("109495C_Manifest")).Answer(IDYES);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "109495C_Manifest.XML");
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw::ui

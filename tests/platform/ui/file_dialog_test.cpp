// The Save As wrapper: filters, default extension and the replace question,
// all through scripted modal runs.
#include "app/common/dialog_png.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/modal_script.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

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

// The dialogs list the files of a folder without opening them: a file's
// contents never choose its icon or type. An open and close of the company
// file would drop the locks SQLite holds on it in this process.
TEST(FileDialogTest, ListingAFolderOpensNoFileInIt)
{
    QTemporaryDir folder;
    for (const char* name : {"company.lwdb", "company.lwdb-journal", "filing.xml"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\1'));
    }
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder.path().toLocal8Bit().constData(), IN_OPEN), 0);

    FileDialog dialog(false, "xml", "", FileDialog::kOverwritePrompt, kFilter);
    dialog.SetInitialFolder(folder.path());
    ModalScript script;
    int listed = 0;
    script.Then([&listed](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        files.selectNameFilter(QStringLiteral("All Files (*.*)"));
        const auto* model = files.findChild<QFileSystemModel*>();
        QElapsedTimer waited;
        waited.start();
        // The folder is read, and each row's icon and type fetched, on the
        // model's own thread: a second is ample.
        while (waited.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        const QModelIndex root = model->index(files.directory().absolutePath());
        listed = model->rowCount(root);
        for (int row = 0; row < listed; ++row) {
            (void)model->fileIcon(model->index(row, 0, root));
            (void)model->type(model->index(row, 0, root));
        }
        run.End(QDialog::Rejected);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(listed, 3);

    QStringList opened;
    alignas(inotify_event) char events[4096];
    for (ssize_t got = ::read(watch, events, sizeof events); got > 0;
         got = ::read(watch, events, sizeof events)) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if ((event->mask & IN_ISDIR) == 0 && event->len > 0) {
                opened << QString::fromLocal8Bit(event->name);
            }
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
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
    // The answer comes with the file it was given about.
    EXPECT_EQ(dialog.Answered(), FileDialog::Asked::Replace);
    EXPECT_TRUE(dialog.AnsweredFile().present);
    EXPECT_EQ(dialog.AnsweredFile(), lw::system::FileIdentity::Of(existing.toStdString()));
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
    script.ChooseFile(folder.filePath("109495C_Manifest"));
    // A file that appears while the question stands does not change what
    // the clerk was asked and answered.
    script.Then([&](ModalRun& run) {
        QFile appeared(folder.filePath("109495C_Manifest.XML"));
        EXPECT_TRUE(appeared.open(QIODevice::WriteOnly));
        appeared.close();
        run.Click(IDYES);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "109495C_Manifest.XML");
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(dialog.Answered(), FileDialog::Asked::Create);
    EXPECT_FALSE(dialog.AnsweredFile().present);
}

// Creating the file the clerk named takes nothing away, so Enter answers Yes
// to that question (Yes is the default and has the focus); replacing a file
// is never done by Enter.
TEST(FileDialogTest, EnterCreatesANewFileButNeverReplacesOne)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("old.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetScreenRoom(QSize(1024, 768));
    FileDialog dialog(false, "xml", "", FileDialog::kOverwritePrompt | FileDialog::kCreatePrompt, kFilter);
    ModalScript script;
    const auto enterGives = [](int answer, const char* png) {
        return [answer, png](ModalRun& run) {
            EXPECT_EQ(run.Target()->GetDefaultButton(), answer);
            EXPECT_EQ(run.Target()->GetFocusId(), answer);
            EXPECT_TRUE(run.SavePng(lw::test::PngPath("platform_ui", QString::fromUtf8(png))));
            run.PressKey(Qt::Key_Return);
        };
    };
    script.ChooseFile(folder.filePath("old.xml"));
    script.Then(enterGives(IDNO, "save-as-replace-question"));
    script.ChooseFile(folder.filePath("new"));
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(100), "new.xml does not exist.\nDo you want to create it?");
        enterGives(IDYES, "save-as-create-question")(run);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), "new.xml");
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();

    // A name as long as a file name can be shows whole, the buttons under it.
    const QString longName = QString(251, u'n') + ".xml";
    ModalScript longer;
    longer.ChooseFile(folder.filePath(longName));
    longer.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(100), longName + " does not exist.\nDo you want to create it?");
        const auto* text = qobject_cast<const QAbstractScrollArea*>(run.Target()->Control(100));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->verticalScrollBar()->maximum(), 0);
        EXPECT_GT(run.Target()->ControlRect(IDYES).top(), run.Target()->ControlRect(100).bottom());
        EXPECT_LE(run.Window().frameGeometry().height(), 768);
        enterGives(IDYES, "save-as-create-question-long-name")(run);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetFileName(), longName);
    EXPECT_TRUE(longer.Problems().empty()) << longer.Problems().front();
    SetScreenRoom(QSize());
}

} // namespace
} // namespace lw::ui

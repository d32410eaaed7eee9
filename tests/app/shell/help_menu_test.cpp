// The Help menu's documents in the real main window without a support site:
// the PDFs that the build made beside the program, opened locally; the
// License Agreement, of which none ships; a document that is not there; no
// program to open a document with.
#include "app/common/error_dialog.h"
#include "app/state/help_links.h"
#include "app/state/menus.h"
#include "main_window_fixture.h"
#include "support/fake_opener.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace lw {
namespace {

namespace fs = std::filesystem;
namespace cmd = command;
using ui::testing::ModalRun;

// Where the build puts the documents: help/ beside the program, whose
// folder the test binary shares.
const fs::path kBuiltHelp = fs::path(LW_BINARY_DIR) / "bin" / "help";

std::string Opened(const fs::path& file)
{
    return "1\n" + file.string() + "\n";
}

bool IsPdf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char start[5] = {};
    in.read(start, sizeof start);
    return in.gcount() == 5 && std::string(start, 5) == "%PDF-";
}

fs::path FileOf(const HelpLink& link)
{
    return fs::path(link.path).filename();
}

const HelpLink& LinkOf(int command)
{
    for (const HelpLink& link : HelpLinks()) {
        if (link.command == command) {
            return link;
        }
    }
    throw std::logic_error("not a help command");
}

class HelpMenuTest : public test::MainWindowTest {
protected:
    void TearDown() override
    {
        unsetenv("LARCHWELL_HELP_DIR");
        MainWindowTest::TearDown();
    }

    // Sends the command in the running window and notes the box it shows,
    // if any, in boxes_ under the command.
    void Choose(int command)
    {
        noted_ = command;
        window_.SendCommand(command);
    }

    // The step that answers the box of the last command chosen.
    ui::testing::ModalScript::Step NoteBox()
    {
        return [this](ModalRun& run) {
            boxes_[noted_] = run.Caption() + "|" + run.Text(kErrorText);
            run.Click(ui::IDOK);
        };
    }

    int noted_ = 0;
    std::map<int, QString> boxes_;
};

TEST_F(HelpMenuTest, EachItemOpensThePdfBuiltBesideTheProgram)
{
    test::FakeOpener opener(folder_.path());
    Run({[&](ModalRun& run) {
             for (const HelpLink& link : HelpLinks()) {
                 SCOPED_TRACE(link.caption);
                 const fs::path file = kBuiltHelp / FileOf(link);
                 Choose(link.command);
                 if (link.built) {
                     EXPECT_EQ(opener.Next(), Opened(file));
                     EXPECT_TRUE(IsPdf(file)) << file;
                 } else {
                     EXPECT_FALSE(opener.Ran());
                 }
             }
             run.End(ui::IDCANCEL);
         },
         NoteBox()});
    ASSERT_EQ(boxes_.size(), 1u) << "the License Agreement's box, and no other";
    EXPECT_EQ(boxes_[cmd::kLicenseAgreement],
              "Larchwell 1095|No license agreement has been chosen for Larchwell 1095 yet, so none ships "
              "with this copy of the program.\n\nOnce one ships, this item opens it from:\n\n" +
                  QString::fromStdString((kBuiltHelp / "License_Agreement.pdf").string()));
}

TEST_F(HelpMenuTest, TheManualHoldsTheReferenceChaptersInOrder)
{
    // Each page's first heading, found in the Manual's text in the order of
    // the pages.
    const fs::path manual = kBuiltHelp / FileOf(LinkOf(cmd::kManual));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(manual.string()), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // The PDF's fonts join "fi" and the like into one sign.
    const QString body = QString::fromUtf8(text.readAllStandardOutput())
                             .normalized(QString::NormalizationForm_KC)
                             .simplified();
    qsizetype at = 0;
    for (const char* page : {"manual.md", "e-file.md", "names-and-values.md", "other-programs.md"}) {
        std::ifstream in(fs::path(LW_SOURCE_DIR) / "docs" / page);
        std::string heading;
        std::getline(in, heading);
        ASSERT_EQ(heading.rfind("# ", 0), 0u) << page;
        const qsizetype found = body.indexOf(QString::fromStdString(heading.substr(2)), at);
        EXPECT_GE(found, at) << page << ": " << heading;
        at = std::max(at, found);
    }
}

TEST_F(HelpMenuTest, TheBuildsRendererEmbedsPicturesAndRefusesAMissingOne)
{
    // A page naming a picture beside it, as the guides name docs/images/.
    const fs::path docs = folder_ / "docs";
    fs::create_directories(docs / "images");
    QImage picture(900, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString((docs / "images" / "window.png").string())));
    std::ofstream(docs / "page.md") << "# A page\n\nText.\n\n![The window](images/window.png)\n";
    std::ofstream(docs / "gap.md") << "# A gap\n\n![Not there](images/none.png)\n";
    const QString tool = QStringLiteral(LW_BINARY_DIR "/tools/lw_help_pdf");
    const auto render = [&](const char* page, const fs::path& pdf) {
        QProcess run;
        run.start(tool, {QString::fromStdString(pdf.string()), QStringLiteral("A title"),
                         QString::fromStdString((docs / page).string())});
        EXPECT_TRUE(run.waitForFinished(60000));
        return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
    };

    EXPECT_EQ(render("page.md", folder_ / "page.pdf"), 0);
    std::ifstream in(folder_ / "page.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
    EXPECT_NE(pdf.find("/Width 900"), std::string::npos);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString((folder_ / "page.pdf").string())});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title: +A title\n")));

    EXPECT_EQ(render("gap.md", folder_ / "gap.pdf"), 1);
    EXPECT_FALSE(fs::exists(folder_ / "gap.pdf")) << "no document that looks made";
}

TEST_F(HelpMenuTest, ALicenseAgreementPlacedInTheFolderIsOpened)
{
    const fs::path help = folder_ / "help";
    fs::create_directories(help);
    std::ofstream(help / "License_Agreement.pdf") << "%PDF-1.4\n";
    setenv("LARCHWELL_HELP_DIR", help.c_str(), 1);
    test::FakeOpener opener(folder_.path());
    RunWindow([&](ModalRun& run) {
        Choose(cmd::kLicenseAgreement);
        EXPECT_EQ(opener.Next(), Opened(help / "License_Agreement.pdf"));
        run.End(ui::IDCANCEL);
    });
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(HelpMenuTest, ADocumentNotThereIsNamedWithWhereItWasLookedFor)
{
    // The program's folder moved without its help documents, or one deleted:
    // the folder holds another document and a folder in the Manual's name.
    const fs::path help = folder_ / "moved" / "help";
    fs::create_directories(help / "1095Manual.pdf");
    std::ofstream(help / "QuickStartGuide.pdf") << "%PDF-1.4\n";
    setenv("LARCHWELL_HELP_DIR", help.c_str(), 1);
    test::FakeOpener opener(folder_.path());
    const int missing[] = {cmd::kManual, cmd::kCloudBackupInstructions, cmd::kEFileRequirements};
    std::vector<ui::testing::ModalScript::Step> steps = {[&](ModalRun& run) {
        for (int command : missing) {
            Choose(command);
            EXPECT_FALSE(opener.Ran()) << command;
        }
        Choose(cmd::kQuickStartGuide);
        EXPECT_EQ(opener.Next(), Opened(help / "QuickStartGuide.pdf"));
        run.End(ui::IDCANCEL);
    }};
    for (std::size_t i = 0; i < std::size(missing); ++i) {
        steps.push_back(NoteBox());
    }
    Run(std::move(steps));
    ASSERT_EQ(boxes_.size(), std::size(missing));
    for (int command : missing) {
        const HelpLink& link = LinkOf(command);
        EXPECT_EQ(boxes_[command], QStringLiteral("Larchwell 1095|The document \"") + link.caption +
                                       "\" is not where Larchwell 1095 keeps its help documents, or cannot "
                                       "be read there:\n\n" +
                                       QString::fromStdString((help / FileOf(link)).string()) +
                                       "\n\nBuilding or installing the program again puts it back.");
    }
}

TEST_F(HelpMenuTest, WithoutAProgramToOpenItTheBoxGivesTheFilesPath)
{
    const char* path = std::getenv("PATH");
    const std::string oldPath = path != nullptr ? path : "";
    const fs::path noOpener = folder_ / "no-opener";
    fs::create_directories(noOpener);
    setenv("PATH", noOpener.c_str(), 1);
    Run({[&](ModalRun& run) {
             Choose(cmd::kQuickStartGuide);
             run.End(ui::IDCANCEL);
         },
         NoteBox()});
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(boxes_[cmd::kQuickStartGuide],
              "Larchwell 1095|No program to open documents could be started on this computer.\n\nPlease open "
              "this file in a PDF viewer or your web browser:\n\n" +
                  QString::fromStdString((kBuiltHelp / "QuickStartGuide.pdf").string()));
}

} // namespace
} // namespace lw

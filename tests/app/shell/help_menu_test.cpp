// The Help menu's documents in the real main window without a support site:
// the PDFs that the build made beside the program, opened locally; the
// License Agreement, of which none ships; a document that is not there; no
// program to open a document with. And the PDFs as a reader meets them: no
// line past the page's text, the Manual's contents page and bookmarks, and
// no link that leads nowhere.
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

// The pages of the Manual, in their order.
const char* const kManualPages[] = {"manual.md", "manual-e-file.md", "manual-names-and-values.md",
                                    "manual-other-programs.md"};

// What a poppler tool prints for the arguments, or empty when it failed.
QString Poppler(const char* program, const QStringList& arguments)
{
    QProcess run;
    run.start(QString::fromUtf8(program), arguments);
    EXPECT_TRUE(run.waitForFinished(60000)) << program;
    EXPECT_EQ(run.exitCode(), 0) << program << " " << arguments.join(' ').toStdString();
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Text as a reader compares it: the PDF's fonts join "fi" and the like into
// one sign, and lines break anywhere.
QString Read(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// A page's text; laid out, a table's rows keep their cells together.
QString PageText(const fs::path& pdf, int page, bool layout = false)
{
    const QString number = QString::number(page);
    QStringList arguments = {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                             QString::fromStdString(pdf.string()), QStringLiteral("-")};
    if (layout) {
        arguments.prepend(QStringLiteral("-layout"));
    }
    return Read(Poppler("pdftotext", arguments));
}

struct MarkdownHeading {
    int level;
    QString title;
};

// The headings of a markdown page, outside code, as the renderer shows them.
std::vector<MarkdownHeading> HeadingsOf(const fs::path& page)
{
    std::ifstream in(page);
    std::vector<MarkdownHeading> headings;
    bool fenced = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            fenced = !fenced;
        }
        const std::size_t level = line.find_first_not_of('#');
        if (!fenced && level > 0 && level != std::string::npos && line[level] == ' ') {
            QString title = QString::fromStdString(line.substr(level + 1));
            title.remove(QStringLiteral("**")).remove(QLatin1Char('`'));
            headings.push_back({static_cast<int>(level), title});
        }
    }
    return headings;
}

// The words of a PDF with their boxes, as pdftotext -bbox gives them.
struct WordBox {
    double xMin, xMax;
    QString word;
};

std::vector<WordBox> Words(const fs::path& pdf, double& pageWidth)
{
    const QString xml = Poppler("pdftotext", {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()),
                                              QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    pageWidth = page.match(xml).captured(1).toDouble();
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<WordBox> words;
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

// Whether every word of the PDF ends inside the text's right edge: the
// margins are the same on both sides, so that edge is as far from the
// page's right as the leftmost word is from its left.
void ExpectEveryWordWithinTheText(const fs::path& pdf)
{
    SCOPED_TRACE(pdf.filename().string());
    double width = 0;
    const std::vector<WordBox> words = Words(pdf, width);
    ASSERT_FALSE(words.empty());
    ASSERT_GT(width, 0);
    double left = width;
    for (const WordBox& w : words) {
        left = std::min(left, w.xMin);
    }
    const double right = width - left;
    for (const WordBox& w : words) {
        EXPECT_LE(w.xMax, right + 0.5) << "runs past the text's edge: " << w.word.toStdString();
    }
}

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

TEST_F(HelpMenuTest, TheManualHoldsItsChaptersInOrder)
{
    // Each page's first heading, found in the Manual's text in the order of
    // the pages.
    const fs::path manual = kBuiltHelp / FileOf(LinkOf(cmd::kManual));
    const QString body = Read(Poppler("pdftotext", {QString::fromStdString(manual.string()), QStringLiteral("-")}));
    qsizetype at = 0;
    for (const char* page : kManualPages) {
        std::ifstream in(fs::path(LW_SOURCE_DIR) / "docs" / page);
        std::string heading;
        std::getline(in, heading);
        ASSERT_EQ(heading.rfind("# ", 0), 0u) << page;
        const qsizetype found = body.indexOf(QString::fromStdString(heading.substr(2)), at);
        EXPECT_GE(found, at) << page << ": " << heading;
        at = std::max(at, found);
    }
}

TEST_F(HelpMenuTest, NoLineOfAnyDocumentRunsPastThePagesText)
{
    for (const HelpLink& link : HelpLinks()) {
        if (link.built) {
            ExpectEveryWordWithinTheText(kBuiltHelp / FileOf(link));
        }
    }
}

// The headings of the Manual's pages, in order.
std::vector<MarkdownHeading> ManualHeadings()
{
    std::vector<MarkdownHeading> headings;
    for (const char* page : kManualPages) {
        for (MarkdownHeading& heading : HeadingsOf(fs::path(LW_SOURCE_DIR) / "docs" / page)) {
            headings.push_back(std::move(heading));
        }
    }
    return headings;
}

TEST_F(HelpMenuTest, TheManualHasAContentsPageAndABookmarkForEachHeading)
{
    const fs::path manual = kBuiltHelp / FileOf(LinkOf(cmd::kManual));
    const std::vector<MarkdownHeading> headings = ManualHeadings();
    ASSERT_GT(headings.size(), 40u);
    // The outline, as a viewer lists it: each item's title and page.
    const QString xml = Poppler("pdftohtml", {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                              QString::fromStdString(manual.string())});
    static const QRegularExpression item(QStringLiteral("<item page=\"(\\d+)\">([^<]*)</item>"));
    std::vector<std::pair<int, QString>> bookmarks;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString title = m.captured(2);
        title.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        title.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        bookmarks.emplace_back(m.captured(1).toInt(), title.replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    }
    // The contents page comes first, and has a bookmark of its own.
    ASSERT_EQ(bookmarks.size(), headings.size() + 1);
    EXPECT_EQ(bookmarks.front(), std::make_pair(1, QStringLiteral("Contents")));
    const QString contents = PageText(manual, 1, true) + " " + PageText(manual, 2, true);
    qsizetype listedAt = 0;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const auto& [page, title] = bookmarks[i + 1];
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(title, headings[i].title);
        // The bookmark leads to the page that holds the heading.
        EXPECT_TRUE(PageText(manual, page).contains(Read(headings[i].title))) << "page " << page;
        // The contents page lists chapters and sections with that page.
        if (headings[i].level <= 2) {
            const QString entry = Read(headings[i].title) + " " + QString::number(page);
            const qsizetype found = contents.indexOf(entry, listedAt);
            EXPECT_GE(found, listedAt) << "not in the contents as " << entry.toStdString();
            listedAt = std::max(listedAt, found);
        }
    }
}

TEST_F(HelpMenuTest, NoDocumentLinksToAFileThatIsNotInIt)
{
    // A link to another page of docs/ leads nowhere in a PDF: every link
    // goes to the web, and no text names a markdown page.
    static const QRegularExpression uri(QStringLiteral("/URI \\(([^)]*)\\)"));
    for (const HelpLink& link : HelpLinks()) {
        if (!link.built) {
            continue;
        }
        const fs::path pdf = kBuiltHelp / FileOf(link);
        SCOPED_TRACE(pdf.filename().string());
        std::ifstream in(pdf, std::ios::binary);
        const QString bytes = QString::fromLatin1(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        for (auto it = uri.globalMatch(bytes); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(target.startsWith(QStringLiteral("https://")) || target.startsWith(QStringLiteral("mailto:")))
                << target.toStdString();
        }
        const QString text = Read(Poppler("pdftotext", {QString::fromStdString(pdf.string()), QStringLiteral("-")}));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[a-z]\\.md\\b")))) << "names a markdown page";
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

TEST_F(HelpMenuTest, TheBuildsRendererKeepsLongCodeLinesOnThePage)
{
    // A line a little too wide is set smaller; one that would need letters
    // too small to read wraps. Either way every character stays on the page.
    const std::string wide(110, 'w');
    std::string huge;
    for (int i = 0; i < 40; ++i) {
        huge += "item" + std::to_string(i) + ",";
    }
    huge += std::string(200, 'z');
    std::ofstream(folder_ / "code.md") << "# Code\n\nText.\n\n```\n" << wide << "\n" << huge << "\n```\n";
    QProcess run;
    run.start(QStringLiteral(LW_BINARY_DIR "/tools/lw_help_pdf"),
              {QString::fromStdString((folder_ / "code.pdf").string()), QStringLiteral("Code"),
               QString::fromStdString((folder_ / "code.md").string())});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    ExpectEveryWordWithinTheText(folder_ / "code.pdf");
    QString text = Poppler("pdftotext", {QString::fromStdString((folder_ / "code.pdf").string()), QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QString::fromStdString(wide)));
    EXPECT_TRUE(text.contains(QString::fromStdString(huge)));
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

// The Help menu's documents in the real main window without a support site:
// the PDFs that the build made beside the program, opened locally; the
// License Agreement, of which none ships; a document that is not there; no
// program to open a document with. And the PDFs as a reader meets them: no
// line past the page's text, the Manual's contents page and bookmarks, and
// no link that leads nowhere; no heading alone at a page's foot and no page
// of a stray line, text that searches as typed, and an outline as the PDF
// format counts it.
#include "app/common/error_dialog.h"
#include "app/state/help_links.h"
#include "app/state/menus.h"
#include "main_window_fixture.h"
#include "support/fake_opener.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <span>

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
    QStringList arguments = {
        QStringLiteral("-f"), number, QStringLiteral("-l"), number, QString::fromStdString(pdf.string()),
        QStringLiteral("-")};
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
    const QString xml = Poppler(
        "pdftotext", {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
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

// --- pages as a reader sees them -----------------------------------------------

// What a picture's row reads as.
const QString kPicture = QStringLiteral("[picture]");

// Each page's rows from top to bottom, as pdftohtml places text and
// pictures: the pieces at one height joined from left to right (a table
// row's cells make one row), a picture a row of its own, without the page's
// number at its foot. The pictures are written to `pictures`.
std::vector<QStringList> PageRows(const fs::path& pdf, const fs::path& pictures)
{
    struct Piece {
        double top, bottom, left;
        QString text;
    };
    std::vector<std::vector<Piece>> pages;
    fs::create_directories(pictures);
    QXmlStreamReader xml(Poppler("pdftohtml", {QStringLiteral("-xml"), QStringLiteral("-stdout"),
                                               QString::fromStdString(pdf.string()),
                                               QString::fromStdString((pictures / "picture").string())}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto number = [&](const char* name) {
            return xml.attributes().value(QLatin1String(name)).toDouble();
        };
        const double top = number("top");
        const double bottom = top + number("height");
        if (xml.name() == QLatin1String("page")) {
            pages.emplace_back();
        } else if (xml.name() == QLatin1String("image") && !pages.empty()) {
            pages.back().push_back({top, bottom, number("left"), kPicture});
        } else if (xml.name() == QLatin1String("text") && !pages.empty()) {
            const double left = number("left");
            pages.back().push_back(
                {top, bottom, left, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    std::vector<QStringList> rows;
    static const QRegularExpression pageNumber(QStringLiteral("^\\d+$"));
    for (std::vector<Piece>& pieces : pages) {
        std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
        std::vector<std::vector<Piece>> grouped;
        for (const Piece& piece : pieces) {
            const Piece* row = grouped.empty() ? nullptr : &grouped.back().front();
            if (row != nullptr && row->text != kPicture && piece.text != kPicture &&
                piece.top < (row->top + row->bottom) / 2) {
                grouped.back().push_back(piece);
            } else {
                grouped.push_back({piece});
            }
        }
        QStringList page;
        for (std::vector<Piece>& row : grouped) {
            std::sort(row.begin(), row.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
            QStringList texts;
            for (const Piece& piece : row) {
                texts << piece.text;
            }
            page << Read(texts.join(QLatin1Char(' ')));
        }
        if (!page.isEmpty() && page.back().contains(pageNumber)) {
            page.removeLast();
        }
        rows.push_back(page);
    }
    return rows;
}

// The rules of a printed page: a heading is never the last row of its page,
// and a page holds at least three rows, or a picture, or a whole chapter
// (its first row a chapter's title).
void ExpectPagesKeepTheirText(const std::vector<QStringList>& pages,
                              const std::vector<MarkdownHeading>& headings)
{
    ASSERT_FALSE(pages.empty());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const QStringList& rows = pages[i];
        const std::size_t page = i + 1;
        const bool opensChapter =
            !rows.isEmpty() && std::any_of(headings.begin(), headings.end(), [&](const auto& h) {
                return h.level == 1 && Read(h.title) == rows.front();
            });
        EXPECT_TRUE(rows.size() >= 3 || rows.contains(kPicture) || opensChapter || pages.size() == 1)
            << "page " << page << " holds a stray line: " << rows.join(QStringLiteral(" / ")).toStdString();
        if (rows.isEmpty() || page == pages.size()) {
            continue;
        }
        // A heading may take two rows.
        const QString last = rows.back();
        const QString lastTwo = rows.size() > 1 ? rows[rows.size() - 2] + " " + last : last;
        for (const MarkdownHeading& heading : headings) {
            EXPECT_TRUE(Read(heading.title) != last && Read(heading.title) != lastTwo)
                << "page " << page << " ends in the heading " << heading.title.toStdString();
        }
    }
}

// The outline's links and counts as the PDF format defines them: each item's
// /Parent, /Prev and /Next, and its parent's /First and /Last, agree; an
// item's /Count is the number of its descendants a reader sees when it is
// open (its children, and theirs where those are open), that number negative
// while it is closed; and the outline's own /Count is the number of items a
// reader sees. Gives the number of items.
int ExpectOutlineCounted(const fs::path& pdf)
{
    SCOPED_TRACE(pdf.filename().string());
    QProcess run;
    run.start(QStringLiteral("qpdf"), {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"),
                                       QString::fromStdString(pdf.string())});
    EXPECT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QJsonObject objects = QJsonDocument::fromJson(run.readAllStandardOutput())
                                    .object()[QStringLiteral("qpdf")]
                                    .toArray()[1]
                                    .toObject();
    const auto value = [&](const QString& key) {
        return objects[key].toObject()[QStringLiteral("value")].toObject();
    };
    const auto object = [&](const QString& reference) { return value(QStringLiteral("obj:") + reference); };
    const QString root = value(QStringLiteral("trailer"))[QStringLiteral("/Root")].toString();
    const QString outline = object(root)[QStringLiteral("/Outlines")].toString();
    EXPECT_FALSE(outline.isEmpty()) << "no outline";
    int items = 0;
    // The items a reader sees below `parent` when it is open.
    std::function<int(const QString&)> seenBelow = [&](const QString& parent) {
        int seen = 0;
        QString previous;
        for (QString item = object(parent)[QStringLiteral("/First")].toString();
             !item.isEmpty() && items < 100000; item = object(item)[QStringLiteral("/Next")].toString()) {
            const QJsonObject entry = object(item);
            const std::string title = entry[QStringLiteral("/Title")].toString().toStdString();
            ++items;
            EXPECT_EQ(entry[QStringLiteral("/Parent")].toString(), parent) << title;
            EXPECT_EQ(entry[QStringLiteral("/Prev")].toString(), previous) << title;
            const int below = seenBelow(item);
            const int count = entry[QStringLiteral("/Count")].toInt();
            if (below > 0) {
                EXPECT_EQ(std::abs(count), below) << title;
            }
            seen += 1 + (count > 0 ? below : 0);
            previous = item;
        }
        EXPECT_EQ(object(parent)[QStringLiteral("/Last")].toString(), previous);
        return seen;
    };
    const int seen = seenBelow(outline);
    EXPECT_EQ(object(outline)[QStringLiteral("/Count")].toInt(), seen);
    return items;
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

// The documents the build makes from docs/.
std::vector<HelpLink> BuiltDocuments()
{
    const std::span<const HelpLink> links = HelpLinks();
    std::vector<HelpLink> built;
    std::copy_if(links.begin(), links.end(), std::back_inserter(built),
                 [](const HelpLink& link) { return link.built; });
    return built;
}

// Makes a markdown page into a PDF with the build's own tool, as the build
// does: the tool's exit code (-1 when it did not end), and what it said on
// `said`.
int Render(const fs::path& page, const fs::path& pdf, std::string* said = nullptr)
{
    QProcess run;
    run.start(QStringLiteral(LW_BINARY_DIR "/tools/lw_help_pdf"),
              {QString::fromStdString(pdf.string()), QStringLiteral("A title"),
               QString::fromStdString(page.string())});
    EXPECT_TRUE(run.waitForFinished(120000));
    if (said != nullptr) {
        *said = run.readAllStandardError().toStdString();
    }
    return run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1;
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
    const QString body =
        Read(Poppler("pdftotext", {QString::fromStdString(manual.string()), QStringLiteral("-")}));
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
    for (const HelpLink& link : BuiltDocuments()) {
        ExpectEveryWordWithinTheText(kBuiltHelp / FileOf(link));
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

// The headings of a built document, from its pages; the Manual's contents
// page among them.
std::vector<MarkdownHeading> HeadingsOfDocument(const HelpLink& link)
{
    const std::map<std::string, const char*> pages = {
        {"QuickStartGuide.pdf", "quick-start-guide.md"},
        {"1095CloudBackupInstructions.pdf", "cloud-backup-instructions.md"},
        {"1095-E-File_Requirements.pdf", "e-file-requirements.md"}};
    if (link.command == cmd::kManual) {
        std::vector<MarkdownHeading> headings = ManualHeadings();
        headings.insert(headings.begin(), {1, QStringLiteral("Contents")});
        return headings;
    }
    const auto page = pages.find(FileOf(link).string());
    EXPECT_NE(page, pages.end()) << FileOf(link);
    return page == pages.end() ? std::vector<MarkdownHeading>{}
                               : HeadingsOf(fs::path(LW_SOURCE_DIR) / "docs" / page->second);
}

TEST_F(HelpMenuTest, NoDocumentLeavesAHeadingAtAPagesFootOrAStrayLineOnAPage)
{
    for (const HelpLink& link : BuiltDocuments()) {
        SCOPED_TRACE(FileOf(link).string());
        ExpectPagesKeepTheirText(PageRows(kBuiltHelp / FileOf(link), folder_ / "pictures"),
                                 HeadingsOfDocument(link));
    }
}

TEST_F(HelpMenuTest, EveryDocumentsTextSearchesAsTyped)
{
    // No sign that joins letters ("fi", "fl", "ff" and the like), so that a
    // viewer that does not fold them finds "file" as typed.
    static const QRegularExpression joined(QStringLiteral("[\\x{FB00}-\\x{FB06}]"));
    for (const HelpLink& link : BuiltDocuments()) {
        const fs::path pdf = kBuiltHelp / FileOf(link);
        SCOPED_TRACE(pdf.filename().string());
        const QString text =
            Poppler("pdftotext", {QString::fromStdString(pdf.string()), QStringLiteral("-")});
        EXPECT_FALSE(text.contains(joined)) << text.count(joined) << " joined letters";
        EXPECT_TRUE(text.contains(QStringLiteral("file"))) << "the word the documents name most";
    }
    std::ofstream(folder_ / "words.md")
        << "# Words\n\nThe first file flows to the office, fluffy and fine.\n";
    std::string said;
    ASSERT_EQ(Render(folder_ / "words.md", folder_ / "words.pdf", &said), 0) << said;
    EXPECT_TRUE(
        Poppler("pdftotext", {QString::fromStdString((folder_ / "words.pdf").string()), QStringLiteral("-")})
            .simplified()
            .contains(QStringLiteral("The first file flows to the office, fluffy and fine.")));
}

TEST_F(HelpMenuTest, EveryDocumentPassesAStructuralCheckWithItsOutlineCounted)
{
    for (const HelpLink& link : BuiltDocuments()) {
        const fs::path pdf = kBuiltHelp / FileOf(link);
        QProcess check;
        check.start(QStringLiteral("qpdf"),
                    {QStringLiteral("--check"), QString::fromStdString(pdf.string())});
        ASSERT_TRUE(check.waitForFinished(60000)) << "qpdf";
        // 0: no errors and no warnings.
        EXPECT_EQ(check.exitCode(), 0)
            << pdf << "\n"
            << check.readAllStandardOutput().toStdString() << check.readAllStandardError().toStdString();
        EXPECT_GT(ExpectOutlineCounted(pdf), 0);
    }
}

TEST_F(HelpMenuTest, TheManualHasAContentsPageAndABookmarkForEachHeading)
{
    const fs::path manual = kBuiltHelp / FileOf(LinkOf(cmd::kManual));
    const std::vector<MarkdownHeading> headings = ManualHeadings();
    ASSERT_GT(headings.size(), 40u);
    // The outline, as a viewer lists it: each item's title and page.
    const QString xml =
        Poppler("pdftohtml", {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                              QString::fromStdString(manual.string())});
    static const QRegularExpression item(QStringLiteral("<item page=\"(\\d+)\">([^<]*)</item>"));
    std::vector<std::pair<int, QString>> bookmarks;
    for (auto it = item.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString title = m.captured(2);
        title.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        title.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        bookmarks.emplace_back(m.captured(1).toInt(),
                               title.replace(QStringLiteral("&amp;"), QStringLiteral("&")));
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
    for (const HelpLink& link : BuiltDocuments()) {
        const fs::path pdf = kBuiltHelp / FileOf(link);
        SCOPED_TRACE(pdf.filename().string());
        std::ifstream in(pdf, std::ios::binary);
        const QString bytes = QString::fromLatin1(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        for (auto it = uri.globalMatch(bytes); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(target.startsWith(QStringLiteral("https://")) ||
                        target.startsWith(QStringLiteral("mailto:")))
                << target.toStdString();
        }
        const QString text =
            Read(Poppler("pdftotext", {QString::fromStdString(pdf.string()), QStringLiteral("-")}));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[a-z]\\.md\\b"))))
            << "names a markdown page";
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

    EXPECT_EQ(Render(docs / "page.md", folder_ / "page.pdf"), 0);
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

    EXPECT_EQ(Render(docs / "gap.md", folder_ / "gap.pdf"), 1);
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
    std::string said;
    ASSERT_EQ(Render(folder_ / "code.md", folder_ / "code.pdf", &said), 0) << said;
    ExpectEveryWordWithinTheText(folder_ / "code.pdf");
    QString text =
        Poppler("pdftotext", {QString::fromStdString((folder_ / "code.pdf").string()), QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(text.contains(QString::fromStdString(wide)));
    EXPECT_TRUE(text.contains(QString::fromStdString(huge)));
}

TEST_F(HelpMenuTest, TheBuildsRendererKeepsTextTogetherWherePagesFall)
{
    // Chapters that differ only in how many one-line paragraphs open them,
    // so that between them every piece that follows (headings three levels
    // deep, paragraphs, a table, code and a picture) falls at every place on
    // a page, its foot among them. Every paragraph, table and code block
    // opens with "Start" and closes with "end.", so that a reader can tell
    // where one is cut.
    QImage picture(500, 250, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder_ / "window.png").string())));
    const auto paragraph = [](int words) {
        std::string text = "Start";
        for (int i = 0; i < words; ++i) {
            text += " text";
        }
        return text + " end.\n\n";
    };
    std::vector<MarkdownHeading> headings;
    std::string markdown;
    for (int chapter = 0; chapter < 40; ++chapter) {
        const std::string n = std::to_string(chapter);
        markdown += "# Chapter " + n + "\n\n";
        for (int line = 0; line < 20 + chapter; ++line) {
            markdown += "Start line " + std::to_string(line) + " end.\n\n";
        }
        markdown += "## Section " + n + "\n\n### Part " + n + "\n\n" + paragraph(60);
        markdown += "| Start table | Head |\n|---|---|\n| row | 1 |\n| row | 2 |\n| row | end. |\n\n";
        markdown += "```\nStart code 1\ncode 2\ncode 3\ncode 4 end.\n```\n\n";
        markdown += "### Picture " + n + "\n\n![A window](window.png)\n\n" + paragraph(20);
        for (const auto& [level, title] :
             {std::pair{1, "Chapter "}, {2, "Section "}, {3, "Part "}, {3, "Picture "}}) {
            headings.push_back({level, QString::fromUtf8(title) + n.c_str()});
        }
    }
    std::ofstream(folder_ / "sweep.md") << markdown;
    std::string said;
    ASSERT_EQ(Render(folder_ / "sweep.md", folder_ / "sweep.pdf", &said), 0) << said;

    const std::vector<QStringList> pages = PageRows(folder_ / "sweep.pdf", folder_ / "pictures");
    ExpectPagesKeepTheirText(pages, headings);
    // A cut leaves two rows or more of its paragraph, table or code block on
    // either side.
    const auto standsWhole = [&](const QString& row) {
        return row == kPicture ||
               std::any_of(headings.begin(), headings.end(), [&](const auto& h) { return h.title == row; });
    };
    for (std::size_t page = 0; page < pages.size(); ++page) {
        const QStringList& rows = pages[page];
        SCOPED_TRACE("page " + std::to_string(page + 1) + ": " +
                     rows.join(QStringLiteral(" / ")).toStdString());
        if (!rows.isEmpty() && !standsWhole(rows.front()) &&
            !rows.front().startsWith(QStringLiteral("Start"))) {
            qsizetype end = 0;
            while (end < rows.size() && !rows[end].endsWith(QStringLiteral("end."))) {
                ++end;
            }
            EXPECT_GE(end + 1, 2) << "the page opens with a cut's single row";
        }
        if (!rows.isEmpty() && !standsWhole(rows.back()) && !rows.back().endsWith(QStringLiteral("end."))) {
            qsizetype start = rows.size() - 1;
            while (start > 0 && !rows[start].startsWith(QStringLiteral("Start"))) {
                --start;
            }
            EXPECT_GE(rows.size() - start, 2) << "the page ends with a cut's single row";
        }
    }
    // A picture set smaller to stay on its page is no smaller than 85% of its
    // size: 96 pixels to the inch at full size.
    const QString list = Poppler(
        "pdfimages", {QStringLiteral("-list"), QString::fromStdString((folder_ / "sweep.pdf").string())});
    static const QRegularExpression image(QStringLiteral(
        "image\\s+500\\s+250\\s+\\S+\\s+\\d+\\s+\\d+\\s+\\S+\\s+\\S+\\s+\\d+\\s+\\d+\\s+(\\d+)"));
    int pictures = 0;
    for (auto it = image.globalMatch(list); it.hasNext(); ++pictures) {
        const int ppi = it.next().captured(1).toInt();
        EXPECT_TRUE(ppi >= 95 && ppi <= 114) << ppi << " pixels to the inch";
    }
    EXPECT_EQ(pictures, 40);
    // Chapters hold sections that hold parts: an outline three levels deep.
    EXPECT_EQ(ExpectOutlineCounted(folder_ / "sweep.pdf"), 160);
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

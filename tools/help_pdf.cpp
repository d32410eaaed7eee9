// Makes one of the Help menu's PDF documents from markdown pages:
//
//   lw_help_pdf [--contents] <output.pdf> <title> <page.md>...
//
// The pages follow one another in the order given; each first-level heading
// after the first starts a new page. A picture named by a relative path is
// read from the pages' folder and shrunk to the text's width when wider; a
// picture that is not there stops the build instead of shipping a gap. A
// code block whose longest line is wider than the text is set smaller, and
// one that would need letters too small to read wraps instead, so that no
// line runs off the page. A heading stays with the text after it; no
// paragraph, table or code block is cut to leave a single line or row on a
// page, and no page holds a stray line or two. Letters are set one by one,
// never joined into one sign ("fi"), so that the text copies and searches as
// typed. Every heading gets a bookmark in the PDF's outline; with --contents
// a contents page with each chapter's and section's page number comes first. The PDF is written whole or not
// at all, so that a failed run leaves no document that looks up to date. It runs at build time, on Qt's
// offscreen platform.

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBodyFont = "DejaVu Sans";
constexpr int kBodyPoints = 10;
// The page's margins around the text, in the document's pixels (96 to the
// inch): 0.25 inch of the printer's and 2 cm of the document's own.
constexpr qreal kFrameMargin = 2 / 2.54 * 96;
// The text's width on a Letter page inside those margins: 6.43 inches.
constexpr qreal kTextWidth = (8.5 - 0.5) * 96 - 2 * kFrameMargin;
// A code block is set no smaller than this; a line still too wide wraps.
constexpr qreal kSmallestCodePoints = 7;
// The heading of the contents page, and the deepest level it lists.
constexpr const char* kContentsTitle = "Contents";
constexpr int kContentsDepth = 2;

void Fail(const QString& text)
{
    std::fprintf(stderr, "lw_help_pdf: %s\n", qPrintable(text));
}

bool ReadPages(const QStringList& paths, QString& markdown)
{
    for (const QString& path : paths) {
        QFile page(path);
        if (!page.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("cannot read %1: %2").arg(path, page.errorString()));
            return false;
        }
        markdown += QString::fromUtf8(page.readAll()) + QStringLiteral("\n\n");
    }
    return true;
}

// Every picture is read from the pages' folder into the document and given
// its size on the page.
bool PlacePictures(QTextDocument& document, const QDir& folder)
{
    // Collected first: setting a fragment's format can merge fragments.
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            // Equal pictures side by side share one fragment.
            for (int i = 0; format.isValid() && i < it.fragment().length(); ++i) {
                pictures.emplace_back(it.fragment().position() + i, format);
            }
        }
    }
    for (auto& [position, format] : pictures) {
        const QString file = folder.filePath(format.name());
        const QImage image(file);
        if (image.isNull()) {
            Fail(QStringLiteral("the picture %1 is not there or is no picture").arg(file));
            return false;
        }
        const qreal scale = image.width() > kTextWidth ? kTextWidth / image.width() : 1.0;
        document.addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
        format.setWidth(image.width() * scale);
        format.setHeight(image.height() * scale);
        QTextCursor cursor(&document);
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    return true;
}

// Tables get thin lines and room in their cells; headings get room above
// them, and chapters after the first start on a new page. The contents
// table, when there is one, is the first table: its page numbers get a
// narrow column of their own at the right.
void SetLayout(QTextDocument& document, bool contents)
{
    bool firstTable = true;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setBorder(1);
            format.setBorderBrush(QColor(150, 150, 150));
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setCellPadding(3);
            format.setCellSpacing(0);
            format.setBorderCollapse(true);
            format.setBottomMargin(8);
            if (contents && firstTable) {
                format.setBorder(0);
                format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 88),
                                                  QTextLength(QTextLength::PercentageLength, 12)});
                for (int row = 0; row < table->rows(); ++row) {
                    QTextBlockFormat number = table->cellAt(row, 1).firstCursorPosition().blockFormat();
                    number.setAlignment(Qt::AlignRight);
                    table->cellAt(row, 1).firstCursorPosition().setBlockFormat(number);
                }
            }
            table->setFormat(format);
            firstTable = false;
        }
    }
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0) {
            continue;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(level == 1 ? 0 : 14);
        format.setBottomMargin(6);
        if (level == 1 && !first) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        }
        first = first && level != 1;
        QTextCursor(block).setBlockFormat(format);
    }
}

// --- contents ----------------------------------------------------------------

struct Heading {
    QString title;
    int level = 0;
};

// The headings of the pages' markdown down to `depth`, outside code blocks.
std::vector<Heading> MarkdownHeadings(const QString& markdown, int depth)
{
    std::vector<Heading> headings;
    static const QRegularExpression heading(QStringLiteral("^(#{1,6}) +(.+?)\\s*#*\\s*$"));
    bool fenced = false;
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("```"))) {
            fenced = !fenced;
            continue;
        }
        const QRegularExpressionMatch match = heading.match(line);
        if (!fenced && match.hasMatch() && match.captured(1).size() <= depth) {
            headings.push_back({match.captured(2), static_cast<int>(match.captured(1).size())});
        }
    }
    return headings;
}

// The contents page as markdown: a table of every chapter and section, the
// page numbers to be filled in once the pages are laid out.
QString ContentsMarkdown(const std::vector<Heading>& headings)
{
    QString markdown = QStringLiteral("# %1\n\n| Chapter and section | Page |\n|---|---|\n")
                           .arg(QString::fromUtf8(kContentsTitle));
    for (const Heading& heading : headings) {
        QString title = heading.title;
        title.replace(QLatin1Char('|'), QLatin1String("\\|"));
        markdown += heading.level == 1 ? QStringLiteral("| **%1** | |\n").arg(title)
                                       : QStringLiteral("| \u2003\u2003%1 | |\n").arg(title);
    }
    return markdown + QStringLiteral("\n");
}

// --- pages -------------------------------------------------------------------

// The document laid out on the PDF's pages, as printing a text document lays
// it out, so that where a heading falls is known before it is drawn.
struct Pages {
    QSizeF page;      // the printable part of a page, in device pixels
    qreal margin = 0; // the document's own margin, in device pixels
};

Pages LayOut(QTextDocument& document, QPagedPaintDevice& device)
{
    document.documentLayout()->setPaintDevice(&device);
    QTextFrameFormat frame = document.rootFrame()->frameFormat();
    frame.setMargin(kFrameMargin);
    document.rootFrame()->setFrameFormat(frame);
    const QSizeF page(device.width(), device.height());
    document.setPageSize(page);
    return {page, kFrameMargin * device.logicalDpiX() / 96.0};
}

bool IsCode(const QTextBlock& block)
{
    return block.blockFormat().nonBreakableLines() ||
           block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
}

// How far the block's widest line runs past the text's right edge, as the
// share of that line that fits (1 when it fits).
qreal FittingShare(const QTextDocument& document, const QTextBlock& block, const Pages& pages)
{
    const qreal right = pages.page.width() - pages.margin;
    const QRectF box = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    qreal share = 1;
    for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal left = box.left() + line.x();
        if (left + line.naturalTextWidth() > right && line.naturalTextWidth() > 0) {
            share = std::min(share, (right - left) / line.naturalTextWidth());
        }
    }
    return share;
}

// Code blocks too wide for the page are set smaller, down to the smallest
// size worth reading; a block that still does not fit wraps, at a blank
// where it has one. Each line of a code block is a text block of its own:
// the lines of one code block keep one size.
void FitCodeBlocks(QTextDocument& document, const Pages& pages)
{
    std::vector<std::pair<std::vector<QTextBlock>, qreal>> wide;
    (void)document.pageCount(); // lays the whole document out
    std::vector<QTextBlock> run;
    qreal share = 1;
    for (QTextBlock block = document.begin();; block = block.next()) {
        if (block.isValid() && IsCode(block)) {
            run.push_back(block);
            share = std::min(share, FittingShare(document, block, pages));
            continue;
        }
        if (share < 1) {
            wide.emplace_back(run, share);
        }
        run.clear();
        share = 1;
        if (!block.isValid()) {
            break;
        }
    }
    for (const auto& [lines, fits] : wide) {
        for (const QTextBlock& block : lines) {
            QTextCursor cursor(block);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            const QFont font = block.charFormat().font();
            const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : kBodyPoints;
            // A little under the share, as letters do not scale quite evenly.
            const qreal wanted = std::floor(points * fits * 0.97 * 10) / 10;
            QTextCharFormat smaller;
            smaller.setFontPointSize(std::max(wanted, kSmallestCodePoints));
            cursor.mergeCharFormat(smaller);
            QTextCursor(block).mergeBlockCharFormat(smaller);
            if (wanted < kSmallestCodePoints) {
                QTextBlockFormat wrapping = block.blockFormat();
                wrapping.setNonBreakableLines(false);
                cursor.setBlockFormat(wrapping);
            }
        }
    }
}

// --- keeping things together ---------------------------------------------

// A page holds at least this many lines, or is the whole of its chapter; a
// paragraph cut by a page leaves at least this many lines on either side.
constexpr int kFewestLinesOnAPage = 3;
constexpr int kFewestLinesOfACut = 2;
// The contents are set no smaller than this to fit on one page.
constexpr qreal kSmallestContentsPoints = 8;

// What the pages are cut between: a paragraph, list item or heading, a run
// of code lines, or a table, with where each of its lines (a table's rows)
// falls.
struct Piece {
    enum class Kind { Text, Heading, Code, Table };
    struct Line {
        int page = 0;
        int weight = 1;   // a picture weighs as a page's fewest lines
        QTextBlock block; // the block the line is of
    };
    Kind kind = Kind::Text;
    int level = 0; // a heading's
    QTextTable* table = nullptr;
    std::vector<Line> lines;
};

// The lines of a block as the layout placed them.
void AddLines(const QTextDocument& document, const QTextBlock& block, const Pages& pages,
              std::vector<Piece::Line>& lines)
{
    const QTextLayout* layout = block.layout();
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    const qreal lineHeight = QFontMetricsF(document.defaultFont()).height();
    for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        const qreal y = top + line.y();
        // A picture stands in a line of its own height.
        const int weight = line.height() > 4 * lineHeight ? kFewestLinesOnAPage : 1;
        lines.push_back({static_cast<int>(y / pages.page.height()), weight, block});
    }
}

std::vector<Piece> Pieces(const QTextDocument& document, const Pages& pages)
{
    (void)document.pageCount(); // lays the whole document out
    std::vector<Piece> pieces;
    bool lastWasCode = false;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
            Piece piece{Piece::Kind::Table, 0, table, {}};
            for (int row = 0; row < table->rows(); ++row) {
                std::vector<Piece::Line> cell;
                AddLines(document, table->cellAt(row, 0).firstCursorPosition().block(), pages, cell);
                if (!cell.empty()) {
                    piece.lines.push_back(cell.front());
                }
            }
            if (!piece.lines.empty()) {
                pieces.push_back(std::move(piece));
            }
            lastWasCode = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const bool code = IsCode(block);
        // An empty block (as after a table) is room, not a line of text; an
        // empty line of code is a line of its code.
        if (!block.isValid() || block.layout() == nullptr || block.layout()->lineCount() == 0 ||
            (block.text().isEmpty() && !(code && lastWasCode))) {
            continue;
        }
        // The lines of one code block are blocks of their own: one piece.
        if (!(code && lastWasCode)) {
            const int level = block.blockFormat().headingLevel();
            pieces.push_back({code        ? Piece::Kind::Code
                              : level > 0 ? Piece::Kind::Heading
                                          : Piece::Kind::Text,
                              level,
                              nullptr,
                              {}});
        }
        AddLines(document, block, pages, pieces.back().lines);
        lastWasCode = code;
    }
    return pieces;
}

// Marks a page break set to keep things together, as against a chapter's.
constexpr int kKeptBreak = QTextFormat::UserProperty + 2;

// Starts a new page at the block, unless one starts there already.
bool BreakBefore(const QTextBlock& block)
{
    QTextBlockFormat format = block.blockFormat();
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        return false;
    }
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    format.setProperty(kKeptBreak, true);
    QTextCursor(block).setBlockFormat(format);
    return true;
}

bool BreakBefore(QTextTable* table)
{
    QTextTableFormat format = table->format();
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) {
        return false;
    }
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    format.setProperty(kKeptBreak, true);
    table->setFormat(format);
    return true;
}

// Takes back the breaks set to keep the piece together: they were set for
// pages that an earlier break has just changed.
void TakeBackBreaks(const Piece& piece)
{
    if (piece.table != nullptr) {
        QTextTableFormat format = piece.table->format();
        if (format.boolProperty(kKeptBreak)) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            format.clearProperty(kKeptBreak);
            piece.table->setFormat(format);
        }
        return;
    }
    for (const Piece::Line& line : piece.lines) {
        QTextBlockFormat format = line.block.blockFormat();
        if (format.boolProperty(kKeptBreak)) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            format.clearProperty(kKeptBreak);
            QTextCursor(line.block).setBlockFormat(format);
        }
    }
}

// Starts a new page at the block of piece `i` (at the piece, when a table).
// What follows it on its page and the next goes over with it, so the breaks
// set there before are taken back; those still needed are found again. As a
// break only ever takes back breaks after it, the rounds come to an end.
bool BreakAt(const std::vector<Piece>& pieces, std::size_t i, const QTextBlock& block, int page)
{
    if (!(pieces[i].table != nullptr ? BreakBefore(pieces[i].table) : BreakBefore(block))) {
        return false;
    }
    for (std::size_t j = i + 1; j < pieces.size() && pieces[j].lines.front().page <= page + 1; ++j) {
        TakeBackBreaks(pieces[j]);
    }
    return true;
}

// Starts a new page at the piece, or at the headings right before it, which
// go with it; false when nothing would change: it starts its page already.
bool BreakBefore(const std::vector<Piece>& pieces, std::size_t i)
{
    while (i > 0 && pieces[i - 1].kind == Piece::Kind::Heading) {
        --i;
    }
    const Piece& piece = pieces[i];
    const int page = piece.lines.front().page;
    if (i == 0 || pieces[i - 1].lines.back().page < page) {
        return false; // it starts its page already
    }
    return BreakAt(pieces, i, piece.lines.front().block, page);
}

// A block's one picture, when the block holds that and nothing else.
QTextImageFormat PictureOf(const QTextBlock& block)
{
    if (block.length() != 2) { // the picture and the block's end
        return {};
    }
    return block.begin().fragment().charFormat().toImageFormat();
}

// A picture a little too tall for the room left on its page is set a little
// smaller, down to this share of its size, to stay there with the headings
// before it rather than leave that room blank.
constexpr qreal kSmallestPictureShare = 0.85;
// Marks a picture whose size has been weighed, so that it shrinks once.
constexpr int kPictureWeighed = QTextFormat::UserProperty + 1;

bool ShrinkPicture(QTextDocument& document, const Pages& pages, const std::vector<Piece>& pieces,
                   std::size_t i)
{
    const QTextBlock block = pieces[i].lines.front().block;
    const QTextImageFormat picture = PictureOf(block);
    std::size_t j = i;
    while (j > 0 && pieces[j - 1].kind == Piece::Kind::Heading) {
        --j;
    }
    if (!picture.isValid() || j == 0 || block.blockFormat().hasProperty(kPictureWeighed) ||
        pieces[i].lines.front().page != pieces[j - 1].lines.back().page + 1 ||
        (pieces[j].lines.front().block.blockFormat().pageBreakPolicy() &
         QTextFormat::PageBreak_AlwaysBefore)) {
        return false;
    }
    const int page = pieces[j - 1].lines.back().page;
    QTextBlockFormat weighed = block.blockFormat();
    weighed.setProperty(kPictureWeighed, true);
    QTextCursor(block).setBlockFormat(weighed);
    const auto resize = [&](qreal share) {
        QTextImageFormat format = picture;
        format.setWidth(picture.width() * share);
        format.setHeight(picture.height() * share);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
        std::vector<Piece::Line> lines;
        (void)document.pageCount();
        AddLines(document, block, pages, lines);
        return !lines.empty() && lines.front().page == page;
    };
    for (qreal share = 0.97; share >= kSmallestPictureShare; share -= 0.03) {
        if (resize(share)) {
            return true;
        }
    }
    resize(1);
    return false;
}

// Where the pieces break the rules, one mend of the first fault found: a
// picture set a little smaller, or a new page break; false when there is
// none left that these can mend.
bool MendOnce(QTextDocument& document, const Pages& pages, const QTextTable* contents)
{
    const std::vector<Piece> pieces = Pieces(document, pages);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (ShrinkPicture(document, pages, pieces, i)) {
            return true;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        // A heading stands on the page of what it heads.
        if (piece.kind == Piece::Kind::Heading && i + 1 < pieces.size() &&
            pieces[i + 1].lines.front().page > piece.lines.back().page && BreakBefore(pieces, i)) {
            return true;
        }
        if (piece.lines.front().page == piece.lines.back().page ||
            (contents != nullptr && piece.table == contents)) {
            continue;
        }
        // Cut by a page: enough lines on either side of the cut.
        int before = 0;
        int after = 0;
        std::size_t firstAfter = piece.lines.size();
        for (std::size_t k = 0; k < piece.lines.size(); ++k) {
            if (piece.lines[k].page == piece.lines.front().page) {
                ++before;
            } else if (piece.lines[k].page == piece.lines.back().page) {
                ++after;
                firstAfter = std::min(firstAfter, k);
            }
        }
        if (before < kFewestLinesOfACut && BreakBefore(pieces, i)) {
            return true;
        }
        if (after < kFewestLinesOfACut) {
            // Code lines are blocks: the cut moves up a line when that leaves
            // enough above it; a paragraph goes over whole.
            const std::size_t cut = firstAfter - 1;
            const QTextBlock& block = piece.lines[cut].block;
            const bool cutInside = piece.kind == Piece::Kind::Code && before - 1 >= kFewestLinesOfACut &&
                                   block != piece.lines.front().block &&
                                   (cut == 0 || piece.lines[cut - 1].block != block);
            if (cutInside ? BreakAt(pieces, i, block, piece.lines[cut].page) : BreakBefore(pieces, i)) {
                return true;
            }
        }
    }
    // A page of a stray line or two takes more of what comes before it,
    // unless it starts a chapter.
    std::vector<int> weights(static_cast<std::size_t>(document.pageCount()), 0);
    for (const Piece& piece : pieces) {
        for (const Piece::Line& line : piece.lines) {
            weights[static_cast<std::size_t>(line.page)] += line.weight;
        }
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const auto page = static_cast<std::size_t>(piece.lines.front().page);
        const bool opensPage = pieces[i - 1].lines.back().page < piece.lines.front().page;
        if (!opensPage || weights[page] >= kFewestLinesOnAPage || piece.level == 1) {
            continue;
        }
        if (BreakBefore(pieces, i - 1)) {
            return true;
        }
    }
    // A short page that a cut piece runs onto: the piece goes over whole.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const auto page = static_cast<std::size_t>(piece.lines.back().page);
        if (piece.lines.front().page != piece.lines.back().page && weights[page] < kFewestLinesOnAPage &&
            BreakBefore(pieces, i)) {
            return true;
        }
    }
    return false;
}

// The contents page set smaller, as far as is worth reading, until it fits
// on one page.
void FitContents(QTextDocument& document, const Pages& pages, QTextTable* contents)
{
    for (qreal points = kBodyPoints; contents != nullptr; points -= 0.5) {
        std::vector<Piece::Line> first;
        std::vector<Piece::Line> last;
        (void)document.pageCount();
        AddLines(document, contents->cellAt(0, 0).firstCursorPosition().block(), pages, first);
        AddLines(document, contents->cellAt(contents->rows() - 1, 0).firstCursorPosition().block(), pages,
                 last);
        if (first.empty() || last.empty() || first.front().page == last.front().page ||
            points - 0.5 < kSmallestContentsPoints) {
            return;
        }
        QTextCursor cursor(&document);
        cursor.setPosition(contents->firstPosition());
        cursor.setPosition(contents->lastPosition(), QTextCursor::KeepAnchor);
        QTextCharFormat smaller;
        smaller.setFontPointSize(points - 0.5);
        cursor.mergeCharFormat(smaller);
        // The page numbers, filled in later, too.
        cursor.mergeBlockCharFormat(smaller);
    }
}

// Moves what breaks the rules to the next page: a heading alone at a page's
// foot, a paragraph or table cut with a single line or row on one side, a
// page holding no more than a stray line or two.
void KeepTogether(QTextDocument& document, const Pages& pages, bool contents)
{
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (contents && (table = qobject_cast<QTextTable*>(frame)) != nullptr) {
            break;
        }
    }
    FitContents(document, pages, table);
    // Each round shrinks a picture once or adds a page break, taking back
    // only breaks after it, so the rounds end; the bound only guards against
    // a layout that will not settle.
    for (int round = 0; round < 10000 && MendOnce(document, pages, table); ++round) {
    }
}

struct Placed {
    Heading heading;
    int page = 0;  // from 0
    qreal top = 0; // from the page's top, in device pixels
};

// Where each heading's first line falls.
std::vector<Placed> PlaceHeadings(const QTextDocument& document, const Pages& pages)
{
    std::vector<Placed> placed;
    (void)document.pageCount(); // lays the whole document out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level == 0 || block.layout() == nullptr || block.layout()->lineCount() == 0) {
            continue;
        }
        const qreal y =
            document.documentLayout()->blockBoundingRect(block).top() + block.layout()->lineAt(0).y();
        const int page = static_cast<int>(y / pages.page.height());
        placed.push_back({{block.text(), level}, page, y - page * pages.page.height()});
    }
    return placed;
}

// Fills the contents table's page column from where the headings fell; true
// when a number changed.
bool FillContents(QTextDocument& document, const std::vector<Placed>& placed)
{
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if ((table = qobject_cast<QTextTable*>(frame)) != nullptr) {
            break;
        }
    }
    if (table == nullptr) {
        return false;
    }
    bool changed = false;
    int row = 1; // under the table's heading row
    for (const Placed& heading : placed) {
        if (heading.heading.level > kContentsDepth ||
            heading.heading.title == QLatin1String(kContentsTitle)) {
            continue;
        }
        if (row >= table->rows()) {
            break;
        }
        const QTextTableCell cell = table->cellAt(row++, 1);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        const QString number = QString::number(heading.page + 1);
        if (cursor.selectedText() != number) {
            cursor.insertText(number);
            changed = true;
        }
    }
    return changed;
}

// Draws each page as printing a text document does, with its number at the
// foot.
void DrawPages(const QTextDocument& document, QPdfWriter& writer, const Pages& pages)
{
    QPainter painter(&writer);
    const int count = document.pageCount();
    const qreal height = pages.page.height();
    const QPointF numberAt(pages.page.width() - pages.margin,
                           height - pages.margin + QFontMetrics(document.defaultFont(), &writer).ascent() +
                               5 * writer.logicalDpiY() / 72.0);
    for (int index = 0; index < count; ++index) {
        if (index > 0) {
            writer.newPage();
        }
        painter.save();
        painter.translate(0, -index * height);
        const QRectF view(0, index * height, pages.page.width(), height);
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(document.defaultFont());
        const QString number = QString::number(index + 1);
        painter.drawText(QPointF(numberAt.x() - painter.fontMetrics().horizontalAdvance(number),
                                 numberAt.y() + view.top()),
                         number);
        painter.restore();
    }
}

// --- the outline -------------------------------------------------------------

// A text as a PDF string of UTF-16 with its byte-order mark.
QByteArray PdfText(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : text) {
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return hex + ">";
}

// The value after `key` in a PDF dictionary's text: the number that follows.
long long NumberAfter(const QByteArray& text, const QByteArray& key, qsizetype from = 0)
{
    const qsizetype at = text.indexOf(key, from);
    if (at < 0) {
        return -1;
    }
    qsizetype i = at + key.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    qsizetype end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
        ++end;
    }
    return end > i ? text.mid(i, end - i).toLongLong() : -1;
}

// The text of object `number` between "obj" and "endobj", or empty.
QByteArray ObjectText(const QByteArray& pdf, long long number)
{
    const QByteArray start = "\n" + QByteArray::number(number) + " 0 obj";
    const qsizetype at = pdf.indexOf(start);
    const qsizetype end = at < 0 ? -1 : pdf.indexOf("endobj", at);
    return end < 0 ? QByteArray() : pdf.mid(at + start.size(), end - at - start.size());
}

// Adds the headings to the PDF as its outline (the bookmarks a viewer shows
// beside the pages), in an update appended to the file as the format allows:
// the outline's objects and the catalogue naming them, with a cross-reference
// section of their own. False when the PDF is not laid out as expected.
bool AddOutline(QByteArray& pdf, const std::vector<Placed>& headings, qreal pointsPerPixel,
                qreal pageTopPoints)
{
    const qsizetype trailerAt = pdf.lastIndexOf("trailer");
    const long long size = NumberAfter(pdf, "/Size", trailerAt);
    const long long root = NumberAfter(pdf, "/Root", trailerAt);
    const long long info = NumberAfter(pdf, "/Info", trailerAt);
    const long long previous = NumberAfter(pdf, "startxref", trailerAt);
    const QByteArray catalog = ObjectText(pdf, root);
    const long long pagesObject = NumberAfter(catalog, "/Pages");
    const QByteArray tree = ObjectText(pdf, pagesObject);
    std::vector<long long> pageObjects;
    const qsizetype kids = tree.indexOf("/Kids");
    static const QRegularExpression reference(QStringLiteral("(\\d+) 0 R"));
    const QByteArray kidList = kids < 0 ? QByteArray() : tree.mid(kids, tree.indexOf(']', kids) - kids);
    for (auto it = reference.globalMatch(QString::fromLatin1(kidList)); it.hasNext();) {
        pageObjects.push_back(it.next().captured(1).toLongLong());
    }
    if (trailerAt < 0 || size <= 0 || root <= 0 || previous <= 0 || catalog.lastIndexOf(">>") < 0 ||
        pageObjects.empty()) {
        return false;
    }
    if (headings.empty()) {
        return true;
    }

    // The tree of headings: each one's parent is the last shallower one.
    const long long outline = size;
    const auto object = [outline](std::size_t i) { return outline + 1 + static_cast<long long>(i); };
    const std::size_t n = headings.size();
    std::vector<long long> parent(n), prev(n, -1), next(n, -1), first(n, -1), last(n, -1), count(n, 0);
    std::vector<std::size_t> open; // the chain of headings above the current one
    long long rootFirst = -1, rootLast = -1, rootCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (!open.empty() && headings[open.back()].heading.level >= headings[i].heading.level) {
            open.pop_back();
        }
        long long& siblingLast = open.empty() ? rootLast : last[open.back()];
        long long& siblingFirst = open.empty() ? rootFirst : first[open.back()];
        parent[i] = open.empty() ? outline : object(open.back());
        if (siblingLast >= 0) {
            prev[i] = siblingLast;
            next[static_cast<std::size_t>(siblingLast - outline - 1)] = object(i);
        } else {
            siblingFirst = object(i);
        }
        siblingLast = object(i);
        if (open.empty()) {
            ++rootCount;
        }
        if (!open.empty()) {
            ++count[open.back()];
        }
        open.push_back(i);
    }

    QByteArray update = "\n";
    std::vector<std::pair<long long, qsizetype>> offsets;
    const auto add = [&](long long number, const QByteArray& body) {
        offsets.emplace_back(number, pdf.size() + update.size());
        update += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(outline, "<<\n/Type /Outlines\n/First " + QByteArray::number(rootFirst) + " 0 R\n/Last " +
                     QByteArray::number(rootLast) + " 0 R\n/Count " + QByteArray::number(rootCount) + "\n>>");
    for (std::size_t i = 0; i < n; ++i) {
        const Placed& h = headings[i];
        const std::size_t page = std::min(static_cast<std::size_t>(h.page), pageObjects.size() - 1);
        const qreal top = pageTopPoints - h.top * pointsPerPixel;
        QByteArray body = "<<\n/Title " + PdfText(h.heading.title) + "\n/Parent " +
                          QByteArray::number(parent[i]) + " 0 R\n/Dest [" +
                          QByteArray::number(pageObjects[page]) + " 0 R /XYZ null " +
                          QByteArray::number(top, 'f', 2) + " null]\n";
        if (prev[i] >= 0) {
            body += "/Prev " + QByteArray::number(prev[i]) + " 0 R\n";
        }
        if (next[i] >= 0) {
            body += "/Next " + QByteArray::number(next[i]) + " 0 R\n";
        }
        if (first[i] >= 0) {
            // Closed at first: a chapter shows its sections when opened, and
            // they are closed too, so the count is of its children alone,
            // negative as an item's count is while it is closed.
            body += "/First " + QByteArray::number(first[i]) + " 0 R\n/Last " + QByteArray::number(last[i]) +
                    " 0 R\n/Count -" + QByteArray::number(count[i]) + "\n";
        }
        add(object(i), body + ">>");
    }
    QByteArray newCatalog = catalog.trimmed();
    newCatalog.insert(newCatalog.lastIndexOf(">>"),
                      "/Outlines " + QByteArray::number(outline) + " 0 R\n/PageMode /UseOutlines\n");
    add(root, newCatalog);

    // Cross-references: the catalogue, then the new objects in one run.
    const qsizetype xref = pdf.size() + update.size();
    const auto entry = [](qsizetype offset) {
        return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    };
    update += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(root) + " 1\n" +
              entry(offsets.back().second) + QByteArray::number(outline) + " " +
              QByteArray::number(static_cast<long long>(n + 1)) + "\n";
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        update += entry(offsets[i].second);
    }
    update += "trailer\n<<\n/Size " + QByteArray::number(outline + static_cast<long long>(n) + 1) +
              "\n/Root " + QByteArray::number(root) + " 0 R\n";
    if (info > 0) {
        update += "/Info " + QByteArray::number(info) + " 0 R\n";
    }
    update += "/Prev " + QByteArray::number(previous) + "\n>>\nstartxref\n" + QByteArray::number(xref) +
              "\n%%EOF\n";
    pdf += update;
    return true;
}

bool WriteFile(const QString& output, const QByteArray& pdf)
{
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        Fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // A build needs no display, and may have none.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const bool contents = !arguments.isEmpty() && arguments.first() == QLatin1String("--contents");
    if (contents) {
        arguments.removeFirst();
    }
    if (arguments.size() < 3) {
        Fail(QStringLiteral("usage: lw_help_pdf [--contents] <output.pdf> <title> <page.md>..."));
        return 2;
    }
    const QString output = arguments.at(0);
    const QString title = arguments.at(1);
    const QStringList pages = arguments.mid(2);
    QString markdown;
    if (!ReadPages(pages, markdown)) {
        return 1;
    }
    if (contents) {
        markdown.prepend(ContentsMarkdown(MarkdownHeadings(markdown, kContentsDepth)));
    }
    QTextDocument document;
    // Letters set one by one: a font's "fi" and "fl" joined into one sign
    // would copy and search as that sign, not as the letters typed.
    QFont font(QString::fromUtf8(kBodyFont), kBodyPoints);
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    // Our pages hold no HTML: a "<name>" in their text is text.
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    if (!PlacePictures(document, QFileInfo(pages.first()).absoluteDir())) {
        return 1;
    }
    SetLayout(document, contents);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::vector<Placed> headings;
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Larchwell 1095"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        const Pages laid = LayOut(document, writer);
        FitCodeBlocks(document, laid);
        KeepTogether(document, laid, contents);
        headings = PlaceHeadings(document, laid);
        // Filling in the page numbers can move what follows: again until
        // they hold, which the second round nearly always finds.
        for (int round = 0; contents && round < 4 && FillContents(document, headings); ++round) {
            headings = PlaceHeadings(document, laid);
        }
        DrawPages(document, writer, laid);
        buffer.close();
        const QRectF paper = writer.pageLayout().fullRect(QPageLayout::Point);
        const QRectF inside = writer.pageLayout().paintRect(QPageLayout::Point);
        QByteArray pdf = buffer.data();
        if (!AddOutline(pdf, headings, 72.0 / writer.resolution(), paper.height() - inside.top())) {
            Fail(QStringLiteral("the PDF for %1 is not laid out as expected: no outline added").arg(output));
            return 1;
        }
        return WriteFile(output, pdf) ? 0 : 1;
    }
}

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
// line runs off the page. Every heading gets a bookmark in the PDF's
// outline; with --contents a contents page with each chapter's and
// section's page number comes first. The PDF is written whole or not at
// all, so that a failed run leaves no document that looks up to date. It
// runs at build time, on Qt's offscreen platform.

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
    QSizeF page; // the printable part of a page, in device pixels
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
    return block.blockFormat().nonBreakableLines() || block.blockFormat().hasProperty(QTextFormat::BlockCodeFence);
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

struct Placed {
    Heading heading;
    int page = 0; // from 0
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
        const qreal y = document.documentLayout()->blockBoundingRect(block).top() + block.layout()->lineAt(0).y();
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
        if (heading.heading.level > kContentsDepth || heading.heading.title == QLatin1String(kContentsTitle)) {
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
bool AddOutline(QByteArray& pdf, const std::vector<Placed>& headings, qreal pointsPerPixel, qreal pageTopPoints)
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
        for (const std::size_t above : open) {
            ++count[above];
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
        QByteArray body = "<<\n/Title " + PdfText(h.heading.title) + "\n/Parent " + QByteArray::number(parent[i]) +
                          " 0 R\n/Dest [" + QByteArray::number(pageObjects[page]) + " 0 R /XYZ null " +
                          QByteArray::number(top, 'f', 2) + " null]\n";
        if (prev[i] >= 0) {
            body += "/Prev " + QByteArray::number(prev[i]) + " 0 R\n";
        }
        if (next[i] >= 0) {
            body += "/Next " + QByteArray::number(next[i]) + " 0 R\n";
        }
        if (first[i] >= 0) {
            // Closed at first: a chapter shows its sections when opened.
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
    update += "xref\n0 1\n0000000000 65535 f \n" + QByteArray::number(root) + " 1\n" + entry(offsets.back().second) +
              QByteArray::number(outline) + " " + QByteArray::number(static_cast<long long>(n + 1)) + "\n";
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        update += entry(offsets[i].second);
    }
    update += "trailer\n<<\n/Size " + QByteArray::number(outline + static_cast<long long>(n) + 1) + "\n/Root " +
              QByteArray::number(root) + " 0 R\n";
    if (info > 0) {
        update += "/Info " + QByteArray::number(info) + " 0 R\n";
    }
    update += "/Prev " + QByteArray::number(previous) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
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
    document.setDefaultFont(QFont(QString::fromUtf8(kBodyFont), kBodyPoints));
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

// Makes one of the Help menu's PDF documents from markdown pages:
//
//   lw_help_pdf <output.pdf> <title> <page.md>...
//
// The pages follow one another in the order given; each first-level heading
// after the first starts a new page. A picture named by a relative path is
// read from the pages' folder and shrunk to the text's width when wider; a
// picture that is not there stops the build instead of shipping a gap. The
// PDF is written whole or not at all, so that a failed run leaves no document
// that looks up to date. It runs at build time, on Qt's offscreen platform.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBodyFont = "DejaVu Sans";
constexpr int kBodyPoints = 10;
// The text's width on a Letter page inside the margins that printing a text
// document adds, in the document's pixels (96 to the inch): 6.4 inches.
constexpr qreal kTextWidth = 6.4 * 96;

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
// them, and chapters after the first start on a new page.
void SetLayout(QTextDocument& document)
{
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
            table->setFormat(format);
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

bool WritePdf(const QTextDocument& document, const QString& output, const QString& title)
{
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(QStringLiteral("cannot write %1: %2").arg(output, file.errorString()));
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Larchwell 1095"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        document.print(&writer);
    }
    if (!file.commit()) {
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
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4) {
        Fail(QStringLiteral("usage: lw_help_pdf <output.pdf> <title> <page.md>..."));
        return 2;
    }
    const QStringList pages = arguments.mid(3);
    QString markdown;
    if (!ReadPages(pages, markdown)) {
        return 1;
    }
    QTextDocument document;
    document.setDefaultFont(QFont(QString::fromUtf8(kBodyFont), kBodyPoints));
    // Our pages hold no HTML: a "<name>" in their text is text.
    document.setMarkdown(markdown, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                                   QTextDocument::MarkdownNoHTML));
    document.setMetaInformation(QTextDocument::DocumentTitle, arguments.at(2));
    if (!PlacePictures(document, QFileInfo(pages.first()).absoluteDir())) {
        return 1;
    }
    SetLayout(document);
    return WritePdf(document, arguments.at(1), arguments.at(2)) ? 0 : 1;
}

#include "app/output/form_instructions.h"

#include "app/common/report_font.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace lw::forms {

namespace {

// Space between paragraphs, in lines.
constexpr double kParagraphGap = 0.4;
// A heading keeps at least this many lines of its text below it.
constexpr int kLinesAfterHeading = 2;

// Breaks the text into lines no wider than `width`, at blanks.
QStringList BreakLines(const QString& text, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty()) {
        lines << line;
    }
    return lines;
}

class Flow {
public:
    Flow(std::span<const FormBox> columns, FlowedText& result) : columns_(columns), result_(result)
    {
        result_.columns.resize(columns.size());
        y_ = columns.empty() ? 0 : columns[0].top;
    }

    void Block(const TextBlock& block)
    {
        FormCaption caption;
        caption.size = kInstructionSize;
        caption.bold = block.heading;
        const QString family = CreateReportFont(kUnitsPerInch).family();
        const QFontMetricsF metrics(FormCaptionFont(family, caption));
        const double step = metrics.lineSpacing();
        if (column_ < columns_.size() && y_ > columns_[column_].top) {
            y_ += step * kParagraphGap;
        }
        const QStringList lines = BreakLines(QString::fromUtf8(block.text), metrics, Width());
        if (block.heading && !Fits(step * (lines.size() + kLinesAfterHeading))) {
            NextColumn();
        }
        for (const QString& line : lines) {
            if (!Fits(step)) {
                NextColumn();
            }
            if (column_ >= columns_.size()) {
                ++result_.linesLeftOver;
                continue;
            }
            caption.x = columns_[column_].left;
            caption.y = static_cast<int>(y_);
            caption.text = line.toStdString();
            result_.columns[column_].push_back(caption);
            y_ += step;
        }
    }

private:
    double Width() const
    {
        const FormBox& box = columns_[std::min(column_, columns_.size() - 1)];
        return box.right - box.left;
    }
    bool Fits(double height) const
    {
        return column_ < columns_.size() && y_ + height <= columns_[column_].bottom;
    }
    void NextColumn()
    {
        ++column_;
        if (column_ < columns_.size()) {
            y_ = columns_[column_].top;
        }
    }

    std::span<const FormBox> columns_;
    FlowedText& result_;
    std::size_t column_ = 0;
    double y_ = 0;
};

} // namespace

FlowedText FlowText(std::span<const TextBlock> blocks, std::span<const FormBox> columns)
{
    FlowedText result;
    if (columns.empty()) {
        result.linesLeftOver = static_cast<int>(blocks.size());
        return result;
    }
    Flow flow(columns, result);
    for (const TextBlock& block : blocks) {
        flow.Block(block);
    }
    return result;
}

} // namespace lw::forms

#include "app/import/recipient_conflict_import.h"

#include "app/common/program_icons.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace lw::import {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kConflictTemplate = {
    kConflictDialog,
    "Employee Import Conflict ",
    400,
    186,
    {
        {kNoId, ControlKind::Static, "The following employee already exist.", 7, 7, 386, 9},
        {kNoId, ControlKind::Static, "Select which you want to overwrite, all others will be ignored.", 7, 18,
         386, 9},
        // Each row: the stored employee, then the line of the file that would replace it.
        {kConflictList, ControlKind::ListBox, "", 7, 31, 386, 126,
         style::kBorder | style::kVScroll | style::kHScroll | style::kMultipleSel},
        {kConflictOk, ControlKind::PushButton, "OK", 283, 164, 52, 15},
        {kConflictCancel, ControlKind::PushButton, "Cancel", 341, 164, 52, 15},
    },
};

// Gives every row of the list one size: as high as a row is and as wide as
// the widest row's text, measured once as the rows are added. A file of
// conflicts fills the list with as many rows as it has lines, and asking the
// style for the size of each would take longer than storing them.
class RowSizeDelegate : public QStyledItemDelegate {
public:
    RowSizeDelegate(QSize size, QObject* parent) : QStyledItemDelegate(parent), size_(size) {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size_; }

private:
    QSize size_;
};

// Rows added to the list at a time.
constexpr qsizetype kRowBlock = 4096;

// Finds the width of the widest row as the font measures it. Measuring a
// text shapes it, which for a file of conflicts takes longer than filling
// the list. A row of Latin-1 letters is therefore first estimated from its
// letters' widths and the kerning of each pair of neighbours (each measured
// once), which comes within a pixel or two of its measure; only the rows
// estimated near the widest are measured. A row of other characters, which
// an estimate could misjudge, is always measured.
class WidestRow {
public:
    explicit WidestRow(const QFont& font) : exact_(font), metrics_(font) {}

    // The next row of the list.
    void Add(const QString& row)
    {
        // Control characters (a tab stops at the next tab position) and the
        // soft hyphen take their width from where they stand.
        const auto outside = [](QChar c) {
            const char16_t u = c.unicode();
            return u >= kLetters || u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD;
        };
        if (std::any_of(row.begin(), row.end(), outside)) {
            measured_ = std::max(measured_, exact_.horizontalAdvance(row));
            estimates_.push_back(kMeasured);
            return;
        }
        qreal estimate = 0;
        for (qsizetype i = 0; i < row.size(); ++i) {
            estimate += Letter(row[i].unicode());
            if (i > 0) {
                estimate += Kerning(row[i - 1].unicode(), row[i].unicode());
            }
        }
        estimates_.push_back(estimate);
        widestEstimate_ = std::max(widestEstimate_, estimate);
    }

    // The widest row's width; `row` gives the text of a row by its position.
    template <class Row> int Width(Row row) const
    {
        const qreal near = widestEstimate_ * (1 - kNearShare) - 2;
        int widest = measured_;
        for (std::size_t i = 0; i < estimates_.size(); ++i) {
            if (estimates_[i] != kMeasured && estimates_[i] >= near) {
                widest = std::max(widest, exact_.horizontalAdvance(row(static_cast<int>(i))));
            }
        }
        return widest;
    }

private:
    static constexpr char16_t kLetters = 256;
    // Rows estimated this share below the widest estimate, or nearer, are measured.
    static constexpr qreal kNearShare = 0.02;

    qreal Letter(char16_t c)
    {
        qreal& width = letters_[c];
        if (width < 0) {
            width = metrics_.horizontalAdvance(QChar(c));
        }
        return width;
    }
    qreal Kerning(char16_t first, char16_t second)
    {
        qreal& kerning = pairs_[first * kLetters + second];
        if (kerning == kUnknown) {
            kerning = metrics_.horizontalAdvance(QString(QChar(first)) + QChar(second)) - Letter(first) -
                      Letter(second);
        }
        return kerning;
    }

    static constexpr qreal kUnknown = -1e9;
    static constexpr qreal kMeasured = -1;
    QFontMetrics exact_;
    QFontMetricsF metrics_;
    std::vector<qreal> letters_ = std::vector<qreal>(kLetters, -1);
    std::vector<qreal> pairs_ = std::vector<qreal>(kLetters * kLetters, kUnknown);
    std::vector<qreal> estimates_; // by row; kMeasured for a row measured as it came
    qreal widestEstimate_ = 0;
    int measured_ = 0; // the widest of the rows measured as they came
};

} // namespace

RecipientConflictImport::RecipientConflictImport() : Dialog(kConflictTemplate)
{
    InstallProgramIcons();
    OnCommand(kConflictOk, [this] { Choose(); });
    // Enter is OK, and it takes the rows the user selected as the button does.
    OnCommand(lw::ui::IDOK, [this] { Choose(); });
    OnCommand(kConflictCancel, [this] { EndDialog(lw::ui::IDCANCEL); });
}

bool RecipientConflictImport::OnInitDialog()
{
    chosen_.clear();
    ResetContent(kConflictList);
    auto* list = ControlAs<QListWidget>(kConflictList);
    const QFontMetrics metrics(list != nullptr ? list->font() : Window()->font());
    WidestRow widest(list != nullptr ? list->font() : Window()->font());
    // The list keeps its own copy of each line: ours goes as soon as it is
    // shown, so that a file of conflicts is not held twice while the user
    // chooses.
    QStringList rows;
    for (std::string& line : lines_) {
        rows.push_back(QString::fromStdString(line));
        std::string().swap(line);
        widest.Add(rows.back());
        if (rows.size() == kRowBlock) {
            AddStrings(kConflictList, rows);
            rows.clear();
        }
    }
    AddStrings(kConflictList, rows);
    std::vector<std::string>().swap(lines_);
    if (list != nullptr && list->count() > 0) {
        QStyleOptionViewItem option;
        option.initFrom(list);
        const QSize first = list->itemDelegate()->sizeHint(option, list->model()->index(0, 0));
        const int margins = first.width() - metrics.horizontalAdvance(list->item(0)->text());
        const int width = widest.Width([list](int row) { return list->item(row)->text(); });
        list->setItemDelegate(new RowSizeDelegate(QSize(width + margins, first.height()), list));
        list->setUniformItemSizes(true);
    }
    SetProgramWindowIcon(*this);
    return true;
}

void RecipientConflictImport::Choose()
{
    chosen_ = GetSelItems(kConflictList);
    EndDialog(lw::ui::IDOK);
}

} // namespace lw::import

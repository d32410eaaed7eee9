#include "app/import/recipient_conflict_import.h"

#include "app/common/program_icons.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>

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
    int widest = 0;
    // The list keeps its own copy of each line: ours goes as soon as it is
    // shown, so that a file of conflicts is not held twice while the user
    // chooses.
    QStringList rows;
    for (std::string& line : lines_) {
        rows.push_back(QString::fromStdString(line));
        std::string().swap(line);
        widest = std::max(widest, metrics.horizontalAdvance(rows.back()));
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
        list->setItemDelegate(new RowSizeDelegate(QSize(widest + margins, first.height()), list));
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

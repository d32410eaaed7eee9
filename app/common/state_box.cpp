#include "app/common/state_box.h"

#include "app/common/builtin_lists.h"
#include "app/common/validators.h"
#include "platform/ui/dialog.h"

namespace lw {

void FillStateBox(lw::ui::Dialog& dialog, int id)
{
    dialog.AddString(id,
                     QString::fromUtf8(kNoStateEntry.data(), static_cast<qsizetype>(kNoStateEntry.size())));
    for (const std::string_view entry : kStateList) {
        dialog.AddString(id, QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    if (dialog.GetText(id).isEmpty()) {
        dialog.SetCurSel(id, 0);
    }
}

int StateBoxRow(const QString& stored)
{
    if (stored == QString::fromUtf8(kNoStateEntry.data(), static_cast<qsizetype>(kNoStateEntry.size()))) {
        return 0;
    }
    const int index = StateListIndex(stored);
    return index < 0 ? -1 : index + 1;
}

bool ShowStoredState(lw::ui::Dialog& dialog, int id, const QString& stored)
{
    const int row = StateBoxRow(stored);
    dialog.SetCurSel(id, row < 0 ? 0 : row);
    return row >= 0;
}

} // namespace lw

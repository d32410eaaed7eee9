#include "app/state/state_box.h"

#include "app/common/builtin_lists.h"
#include "app/common/validators.h"

#include <QComboBox>
#include <QVariant>

namespace lw {

namespace {

// The stored value a box keeps while it shows "None" for it.
constexpr const char* kKeptStateProperty = "lwKeptState";
constexpr const char* kWatchedProperty = "lwStateWatched";

// The rows of a state box: "None", then the state list.
constexpr std::size_t kStateRows = kStateList.size() + 1;

QString Entry(std::size_t row)
{
    const std::string_view entry = row == 0 ? kNoStateEntry : kStateList[row - 1];
    return QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

// The row of the stored text: "None", else the entry the one reading of a
// state names; -1 when it names nothing.
int StoredRow(const QString& stored)
{
    if (stored == Entry(0)) {
        return 0;
    }
    const int index = FiledStateIndex(stored.toStdString());
    return index < 0 ? -1 : index + 1;
}

// A row the user picks replaces a kept value, "None" included.
void ForgetKeptOnUserPick(QComboBox* box)
{
    if (box == nullptr || box->property(kWatchedProperty).toBool()) {
        return;
    }
    box->setProperty(kWatchedProperty, true);
    QObject::connect(box, &QComboBox::activated, box,
                     [box] { box->setProperty(kKeptStateProperty, QVariant()); });
}

} // namespace

void FillStateBox(ui::Dialog& dialog, int id)
{
    const QString text = dialog.GetText(id);
    dialog.ResetContent(id);
    for (std::size_t row = 0; row < kStateRows; ++row) {
        dialog.AddString(id, Entry(row));
    }
    const int row = text.isEmpty() ? 0 : dialog.FindStringExact(id, text);
    dialog.SetCurSel(id, row < 0 ? 0 : row);
}

void ShowStoredState(ui::Dialog& dialog, int id, const QString& stored)
{
    const int row = StoredRow(stored);
    dialog.SetCurSel(id, row < 0 ? 0 : row);
    auto* box = dialog.ControlAs<QComboBox>(id);
    ForgetKeptOnUserPick(box);
    if (box != nullptr) {
        box->setProperty(kKeptStateProperty, row < 0 && !stored.isEmpty() ? QVariant(stored) : QVariant());
    }
}

QString StateBoxValue(const ui::Dialog& dialog, int id)
{
    if (auto* box = dialog.ControlAs<QComboBox>(id); box != nullptr) {
        const QVariant kept = box->property(kKeptStateProperty);
        if (kept.isValid()) {
            return kept.toString();
        }
    }
    const int row = dialog.GetCurSel(id);
    return row < 0 ? Entry(0) : dialog.GetItemText(id, row);
}

} // namespace lw

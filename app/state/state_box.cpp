#include "app/state/state_box.h"

#include "app/common/blank_characters.h"
#include "app/common/validators.h"
#include "library/interface/builtin_lists.h"

#include <QComboBox>
#include <QVariant>

namespace lw {

namespace {

// The stored value a box keeps while it shows "None" for it.
constexpr const char* kKeptStateProperty = "lwKeptState";
constexpr const char* kWatchedProperty = "lwStateWatched";

QString Entry(std::size_t index)
{
    return QString::fromUtf8(stateList[index].data(), static_cast<qsizetype>(stateList[index].size()));
}

// The row of the stored text: an exact entry first ("None" included), then
// the importers' rule; -1 when it names nothing.
int StoredRow(const QString& stored)
{
    for (std::size_t i = 0; i < stateList.size(); ++i) {
        if (stored == Entry(i)) {
            return static_cast<int>(i);
        }
    }
    return StateListIndex(stored);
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
    for (std::size_t i = 0; i < stateList.size(); ++i) {
        dialog.AddString(id, Entry(i));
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

QString ImportedStateEntry(const QString& value)
{
    const int index = StateListIndex(value);
    return index < 0 ? QString() : Entry(static_cast<std::size_t>(index));
}

QString NamedStateEntry(std::string_view text)
{
    const std::string_view trimmed = WithoutPaddingAround(text);
    return ImportedStateEntry(QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size())));
}

} // namespace lw

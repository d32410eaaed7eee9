#pragma once
// The state boxes of the program: drop-down lists filled with the 59 entries
// of the state list ("None" first), so that a row is the entry's index.

#include <QString>

namespace lw::ui {
class Dialog;
}

namespace lw {

// Fills the box with the state list in list order and selects "None".
void FillStateBox(lw::ui::Dialog& dialog, int id);
// The row that shows a stored state: its exact entry, else the entry whose
// code, name or whole text it is in any letter case (the importers' rule);
// -1 when it names no state.
int StateBoxRow(const QString& stored);
// Selects the row for a stored state, "None" when it names no state; returns
// whether a state was found.
bool ShowStoredState(lw::ui::Dialog& dialog, int id, const QString& stored);

} // namespace lw

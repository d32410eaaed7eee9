#pragma once
// Every state box of the program (employer and employee editors, the e-file
// dialog) is a drop-down list of the library's state list, "None" first, so
// that a row equals the entry's position in the list.
//
// A stored state is shown by the one reading of a state (lw::FiledStateIndex):
// the entry itself, its name or its code, in any case, the blanks padding it
// aside. A stored value that names no entry shows "None" and is kept when the
// record is saved again, unless the user picks a row.

#include "platform/ui/dialog.h"

#include <QString>

namespace lw {

// Fills the box with the whole list; a box whose text was empty shows "None",
// otherwise the row of its text stays chosen.
void FillStateBox(ui::Dialog& dialog, int id);
// Chooses the row of the stored state.
void ShowStoredState(ui::Dialog& dialog, int id, const QString& stored);
// What to store from the box: the chosen entry, or the stored value that
// named no entry while the user has not picked a row since.
QString StateBoxValue(const ui::Dialog& dialog, int id);

} // namespace lw

#pragma once
// The typing limits of the boxes of every kind of value, the same in the
// employer and employee editors, the E-File dialog and New Employer: what the
// filing holds of a name, a street or a city, counted as it writes the text
// ("O'Brien" counts 6, "\u00DF" two), and never cutting what is typed, pasted
// or stored past it. Past it the box keeps the text whole and says so in a
// tip, and its check lists it.

#include "app/common/value_kind.h"

#include <QString>

namespace lw::ui {
class Dialog;
}

namespace lw {

// A business name takes the filing's 75 characters, or a stored name's
// length when that is longer, so that a correction of it is never told.
void LimitToFiledBusinessName(lw::ui::Dialog& dialog, int box, const QString& stored = {});
// A person's name (first, middle filed whole, or last): 20 as filed.
void LimitToFiledPersonName(lw::ui::Dialog& dialog, int box);
// A city: 22 as filed.
void LimitToFiledCity(lw::ui::Dialog& dialog, int box);
// A middle name of which only the initial is filed: one character, and of
// a text typed or pasted past it the initial the filing takes
// (lw::MiddleInitial: " Ann" gives "A", "J." "J", "3rd" "3", which its
// check then refuses).
void LimitToFiledMiddleInitial(lw::ui::Dialog& dialog, int box);
// A street: 35 as filed.
void LimitToFiledStreet(lw::ui::Dialog& dialog, int box);
// The typing limit of a box of the kind: a name, a middle initial, a street
// or a city as above, any other box `typedLimit` characters as typed.
void LimitBox(lw::ui::Dialog& dialog, int box, ValueKind kind, int typedLimit);

} // namespace lw

#pragma once
// How far the text of a printed entry may run to the right before it reaches
// the next box of its form page.

#include "app/output/form_images.h"

#include <optional>

namespace lw::print {

// The right-hand limit of the entry's text on the page drawing, in drawing
// units (thousandths of an inch from the sheet's left edge): the edge of the
// cell the entry starts in, or the start of the next entry further right on
// the same line of that cell, whichever comes first, less a small gap. None
// for an entry that starts in no cell (a check mark).
std::optional<int> FieldRightEdge(int layoutPage, forms::FormPage page, int entry);

} // namespace lw::print

#pragma once
// A page that scrolls down under a band that stays put: the headings of a
// grid stay in view while its rows scroll beneath them.

#include "platform/ui/dialog.h"

namespace lw::ui {

// Keeps the top of the page `page` (a child dialog made with Create), down
// to `bottomDlu` dialog units, in view while the page scrolls down: every
// control wholly above that line moves with a band of the page's background,
// and the controls below scroll under them. Does nothing for a window that
// does not scroll.
void PinTopWhileScrolling(Dialog& page, int bottomDlu);

} // namespace lw::ui

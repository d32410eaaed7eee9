#pragma once
// Opening a web page or a document in the user's browser. Where no launcher
// can be started (none is installed), the user is told so and given the
// address to open by hand, instead of the click doing nothing.

#include <QString>

namespace lw {

// Opens the address; when that fails (no launcher, or none that can open
// it), shows the error dialog with the address. True when it opened.
bool OpenPageOrSay(const QString& address);

} // namespace lw

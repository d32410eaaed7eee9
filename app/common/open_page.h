#pragma once
// Opening a web page or a document in the user's browser. Where no launcher
// can be started (none is installed), the user is told so and given the
// address to open by hand, instead of the click doing nothing.

#include <QString>

namespace lw {

// Opens the address; when that cannot be started, shows the error dialog with
// the address. True when the launcher started.
bool OpenPageOrSay(const QString& address);

} // namespace lw

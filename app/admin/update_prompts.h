#pragma once
// The update check the program runs when its main window opens.

namespace lw {

// Runs the update check without asking anything; true when the versions
// file could not be fetched. No patch is offered or run yet.
bool CheckForUpdatesAtStart();

} // namespace lw

#pragma once
// A program that exit() ends from inside its event processing (the display
// went away and the windowing layer gave up, or a step that ends the program
// on purpose) never unwinds the frames it was in: an import may still hold
// its transaction, and a dialog may still be running. Tearing the process's
// objects down then destroys a dialog that is still shown and dies before
// the library's own objects roll anything back, which leaves the company
// file with a hot journal.
//
// The guard is set up once the program's objects exist. At such an exit it
// rolls back what is uncommitted, closes the databases and ends the process
// with exit()'s status, without tearing anything down. Once main returns, the
// objects are torn down in order and the guard does nothing.

namespace lw {

void InstallExitGuard();

// Main is returning: exit() from now on is the orderly end.
void ExitGuardOff();

} // namespace lw

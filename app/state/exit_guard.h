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
//
// The session's end (SIGTERM at logout and shutdown, SIGHUP) ends the
// program the same way once the guard is set up: the signal is handled from
// the event loop, and long work that runs its own loop lets it through
// between its steps (the progress window). With only the main window open
// and nothing being written, the program closes as its close box closes it;
// otherwise, as at an exit, what is uncommitted is rolled back and the
// databases are closed before the signal ends the process.

#include <functional>

namespace lw {

void InstallExitGuard();

// Main is returning: exit() from now on is the orderly end.
void ExitGuardOff();

// How the program closes when a termination signal comes while it is idle:
// answers false when it is not (a window other than the main one is
// running), and the signal then ends the program through the guard. Empty
// (the default) means never idle.
void SetCloseWhenIdle(std::function<bool()> close);

} // namespace lw

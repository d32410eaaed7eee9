#pragma once
// The signals a desktop session sends a program it ends (SIGTERM at logout
// and shutdown, SIGHUP when the session or its terminal goes). Left to their
// default, they end the process wherever it is, also in the middle of a save,
// which leaves the file with a hot journal. Caught, a signal is only noted
// and a byte written to a pipe, as a signal handler may do no more; the
// program reads the pipe in its event loop, and long work asks between its
// steps, and each ends the program in good order.

namespace lw::system {

// Catches SIGTERM and SIGHUP from now on. Returns the reading end of the
// pipe, which becomes readable when one comes; -1 when the pipe cannot be
// made, and the signals then keep their default. Called again, it returns
// the same pipe.
int CatchTerminationSignals();

// The termination signal caught and not yet ended by, 0 when none.
int CaughtTerminationSignal();

// Empties the pipe, so that a waiting reader is not woken again for the
// signals caught so far.
void DrainTerminationPipe();

// Ends the process as the signal would have: its default action again, and
// the signal raised.
[[noreturn]] void EndBySignal(int signal);

} // namespace lw::system

#pragma once
// Taking the company file's write lock for work that stores much at once (an
// import, the printed marks of a job). While another program holds the lock
// the wait goes on in steps, and a progress window says so and offers Cancel,
// so that the program's windows stay live instead of freezing for the whole
// busy timeout.

#include "library/interface/import_facades.h"

#include <QString>

namespace lw {

enum class WriteLock {
    Taken,     // the transaction is open: commit or roll it back
    Busy,      // another program still held it when the wait ran out
    Cancelled, // the user pressed Cancel in the wait's window
    Failed,    // SQLite refused the transaction for another reason
};

// Opens the transaction, waiting at most `milliseconds` for another program
// that writes to the file; the wait's window has the caption given and, above
// its counts, the note (what waits) when one is given.
WriteLock TakeWriteLock(ImportTransactionFacade& transaction, const QString& caption, int milliseconds,
                        const QString& note = QString());

} // namespace lw

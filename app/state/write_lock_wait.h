#pragma once
// Taking the company file for work that a clerk's click stores (an import,
// the printed marks of a job, a delete, a conversion, an e-file). The lock
// taken is the one the commit needs: another program's reader is waited out
// here as well as its writer, so that neither the work nor its commit waits
// later out of sight. While another program holds the file the wait goes on
// in steps, and a progress window says so and offers Cancel, so that the
// program's windows stay live instead of freezing for the whole busy
// timeout.

#include "library/interface/import_facades.h"

#include <QString>

namespace lw {

// Why a command that waited for the file stored nothing: another program,
// reading or writing, still held it when the wait ran out.
inline constexpr const char* kFileHeldText = "Another program is using this company's file.";

enum class WriteLock {
    Taken,     // the transaction is open: commit or roll it back
    Busy,      // another program still held the file when the wait ran out
    Cancelled, // the user pressed Cancel in the wait's window
    Failed,    // SQLite refused the transaction for another reason
};

// Opens the transaction, waiting at most `milliseconds` for another program
// that reads or writes the file; the wait's window has the caption given and, above
// its counts, the note (what waits) when one is given.
WriteLock TakeWriteLock(ImportTransactionFacade& transaction, const QString& caption, int milliseconds,
                        const QString& note = QString());

} // namespace lw

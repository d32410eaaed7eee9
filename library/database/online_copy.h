#pragma once
// Copies of a database made under SQLite's locks: through its online backup,
// the pages going from one connection to another, each connection keeping
// the locks it holds, or read through the connection's own handle of its
// file. A database file this program has open is never read or written
// through a descriptor of its own: on Linux closing any descriptor of a file
// drops every lock the process holds on it, SQLite's own among them.

#include "library/records/lw_export.h"

#include <functional>
#include <string>

struct sqlite3;

namespace lw::sqlite_detail {

// How a copy of pages ended.
enum class PageCopy {
    Done,    // the target holds what the source held, committed
    Stopped, // `goOn` answered false: the target is as it was
    Busy,    // the target's lock was not had (a wait that gave up): as it was
    Failed,  // SQLite refused the copy: the target is as it was
};

// Copies every page of the database `from` has open ("main") into the one
// `to` has open, in steps. Before each step `goOn`, when given, is asked
// whether to go on; between steps the long work ticks, so that a wait
// window stays painted. SQLite takes the source's shared lock for each step
// unless `from` holds a transaction already, and the target's whole file
// from the first step to the last, waiting for it as any write of `to`
// waits (its busy wait); the target's change commits at the last step.
LW_API PageCopy CopyPages(sqlite3* from, sqlite3* to, const std::function<bool()>& goOn = {});

// Writes what the database `from` holds into a new database file at
// `target` (an empty file, or none), which is left in the rollback-journal
// mode with no journal or log beside it, whatever mode the source is in.
// Where `from` holds a read transaction on a file in a rollback-journal
// mode, the file's pages are copied as they lie, in chunks of megabytes read
// through SQLite's own handle of the file (its locks stay as they are), with
// `goOn` asked and the long work ticking between chunks; else page by page
// as CopyPages copies. A failure sets `systemError`, when given, to the
// system's error of the step on the disk that failed (SystemErrorOf: ENOSPC
// for a disk with no room left; 0 when no step on the disk failed).
LW_API PageCopy CopyIntoNewFile(sqlite3* from, const std::string& target,
                                const std::function<bool()>& goOn = {}, int* systemError = nullptr);

// Puts the content of the database file at `from` in place of what the
// database `to` has open holds: as CopyPages, `from` opened to be read only.
// A target in write-ahead-log mode whose page size differs from the
// source's, which SQLite cannot copy into, is first taken out of that mode
// (waiting in sight for the whole file, as a write waits), and put back in it when
// the copy did not happen; the file stays taken from the first to the last,
// so that no other program comes in between. A failure sets `systemError`,
// when given, to the system's error of the step on the disk that failed (0
// when none did), and `logModeLeft`, when given, tells whether the file could
// not be put back in write-ahead-log mode (it holds what it held).
LW_API PageCopy CopyFromFile(const std::string& from, sqlite3* to, const std::function<bool()>& goOn = {},
                             int* systemError = nullptr, bool* logModeLeft = nullptr);

} // namespace lw::sqlite_detail

#pragma once
// Work on the GUI thread can spend seconds inside one call: a statement over
// tens of thousands of rows, the copy of a large file. Such calls tick here
// between their own small steps, so that a window showing the work's wait
// can stay painted and its Cancel stay live while nothing else reports.

#include "library/records/lw_export.h"

#include <functional>

namespace lw {

// Called between the small steps of one long call (every few thousand
// instructions of a SQLite statement, every chunk of a file copy). Calls the
// listener when one is set; a tick that comes while the listener runs is
// passed over.
LW_API void LongWorkTick();

// Sets what each tick calls (nothing when empty) and answers the one set
// before, for the caller to put back when its work ends.
LW_API std::function<void()> SetLongWorkListener(std::function<void()> listener);

} // namespace lw

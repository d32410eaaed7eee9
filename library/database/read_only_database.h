#pragma once
// A connection to a database file that can only read it: opening never
// creates the file, and nothing in it is migrated or marked in use. Internal
// to the library.

#include "library/database/sqlite_wrapper.h"

#include <string>

namespace lw {

class ReadOnlyDatabase : public CppSQLite3DB {
public:
    // False when the file cannot be opened. A file another program is writing
    // is waited for `busyMs` at most. `fileAlone` reads only the file's own
    // pages, passing over a log or journal beside it (OpenMode::FileAlone).
    bool Open(const std::string& path, int busyMs, bool fileAlone = false);
    // Whether the file holds a table of that name.
    bool HasTable(const char* table);
};

} // namespace lw

/*
 * Opens a file connection that is either read-only or limited to the file alone, sets its busy
 * wait and hands it to the base class; HasTable looks the name up among the tables in
 * sqlite_master.
 */
#include "library/database/read_only_database.h"

#include <sqlite3.h>

namespace lw {

bool ReadOnlyDatabase::Open(const std::string& path, int busyMs, bool fileAlone)
{
    sqlite_detail::ConnectionHandle handle;
    const sqlite_detail::OpenMode mode =
        fileAlone ? sqlite_detail::OpenMode::FileAlone : sqlite_detail::OpenMode::ReadOnly;
    if (sqlite_detail::OpenFileConnection(path, mode, handle) != SQLITE_OK) {
        return false;
    }
    sqlite_detail::SetBusyWait(handle.get(), busyMs);
    // Reached only after a successful open, so a failed open leaves the object's current
    // connection untouched.
    setConnection(std::move(handle));
    return true;
}

bool ReadOnlyDatabase::HasTable(const char* table)
{
    CppSQLite3Query query =
        runQuery(SqlFormat("select name from sqlite_master where type='table' and name=%Q;", table));
    return !query.atEnd();
}

} // namespace lw

#include "library/database/read_only_database.h"

#include <sqlite3.h>

namespace lw {

bool ReadOnlyDatabase::Open(const std::string& path, int busyMs)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite_detail::ConnectionHandle handle(raw);
    if (rc != SQLITE_OK) {
        return false;
    }
    sqlite3_busy_timeout(raw, busyMs);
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

/*
 * Registers SQL functions on one connection and records each name and argument count. The
 * destructor uses that record to remove each function by defining it again with no callbacks.
 */
#include "library/database/scoped_sql_functions.h"

#include "library/database/sqlite_wrapper.h"

#include <sqlite3.h>

namespace lw {

ScopedSqlFunctions::~ScopedSqlFunctions()
{
    for (const Defined& function : defined_) {
        sqlite3_create_function_v2(connection_, function.name.c_str(), function.arguments, SQLITE_UTF8,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
    }
}

void ScopedSqlFunctions::add(const std::string& name, int arguments, Call call, void* userData)
{
    const int rc =
        sqlite3_create_function_v2(connection_, name.c_str(), arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   userData, call, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(rc, sqlite3_errmsg(connection_));
    }
    // Recorded only after SQLite accepts the definition, so the destructor never touches a
    // function that SQLite refused.
    defined_.push_back({name, arguments});
}

} // namespace lw

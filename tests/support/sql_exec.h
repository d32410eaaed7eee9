#pragma once
// Runs SQL straight on a database file, beside whatever connection the code
// under test holds, as a test sets up a fixture (a damaged row, a missing
// column); or on the connection the code under test holds, as a test plants a
// fault there.

#include "library/database/sqlite_wrapper.h"

#include <gtest/gtest.h>
#include <regex>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lw::test {

inline void ExecOnFile(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The first value `sql` reads from the file, through a connection that only
// reads; "unreadable" when it reads none.
inline std::string ValueOnFile(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    std::string seen;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql.c_str(),
            [](void* out, int, char** values, char**) {
                if (static_cast<std::string*>(out)->empty()) {
                    *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "null";
                }
                return 0;
            },
            &seen, nullptr);
    }
    sqlite3_close(db);
    return seen.empty() ? "unreadable" : seen;
}

// The program never runs a trigger stored in a file: a store failure is
// planted as a temporary trigger ("create temp trigger ... raise(abort)") on
// the program's own open connection, and goes when that connection closes.
inline void ExecOnConnection(CppSQLite3DB& db, const std::string& sql)
{
    try {
        db.runStatement(sql);
    } catch (const CppSQLite3Exception& error) {
        ADD_FAILURE() << sql << ": " << error.messageText();
    }
}

// Re-makes a table on the connection as other SQLite tools change a column's
// type: a new table with the named columns declared `type` instead, the rows
// copied over in their order (converted by the new types), the old table and
// its indexes dropped.
inline void RedeclareColumns(CppSQLite3DB& db, const std::string& table,
                             const std::vector<std::string>& columns, const std::string& type)
{
    std::string create;
    {
        CppSQLite3Query q =
            db.runQuery("select sql from sqlite_master where type = 'table' and name = '" + table + "';");
        ASSERT_FALSE(q.atEnd()) << table;
        create = q.getTextColumn("sql", "");
    }
    for (const std::string& column : columns) {
        const std::regex declared("([(,]\\s*" + column + ") [A-Za-z]+");
        const std::string before = create;
        create = std::regex_replace(create, declared, "$1 " + type, std::regex_constants::format_first_only);
        ASSERT_NE(create, before) << table << "." << column;
    }
    create.replace(create.find(table), table.size(), "rebuilt");
    ExecOnConnection(db, create + ";insert into rebuilt select * from " + table + ";drop table " + table +
                             ";alter table rebuilt rename to " + table + ";");
}

} // namespace lw::test

#pragma once
// Runs SQL straight on a database file, beside whatever connection the code
// under test holds, as a test sets up a fixture (a damaged row, a missing
// column); or on the connection the code under test holds, as a test plants a
// fault there.

#include "library/database/sqlite_wrapper.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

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

} // namespace lw::test

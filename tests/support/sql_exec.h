#pragma once
// Runs SQL straight on a database file, beside whatever connection the code
// under test holds, as a test sets up a fixture (a trigger, a damaged row).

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

} // namespace lw::test

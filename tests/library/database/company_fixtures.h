#pragma once
// Company database files of older schema versions, written by hand from the
// published history of the file format (independently of the library's own
// migration), and a comparable summary of a file's schema.

#include <sqlite3.h>
#include <string>

namespace lwtest {

// Writes a company database at `version` (1 to 19): the tables, columns and
// indexes that version has, the `database` row and two logins. No other rows.
void WriteCompanyFixture(const std::string& path, int version);

// Every schema object of the file, sorted by name: type, name, table and the
// statement that created it as SQLite keeps it (declared types in their own
// letter case), then the columns of each table (position, name, type, key) or
// of each index.
std::string SchemaSummary(sqlite3* db);
std::string SchemaSummary(const std::string& path);

} // namespace lwtest

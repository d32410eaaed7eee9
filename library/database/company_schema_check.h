#pragma once
// Whether a file's tables and columns are those that the company database
// schema (company_schema.h) has at a version, and whether the file holds SQL
// of its own. Read through any connection, so that opening a file, its
// migration and the check of a file from outside judge it alike. Internal to
// the library.

#include "library/database/sqlite_wrapper.h"

#include <cstdint>
#include <string>

namespace lw::schema {

// How the file's tables and columns differ from those of `version`, in a
// sentence naming the table or column ("the table recipient_C_1 lacks its
// column City."); empty when they are the same. A table of the schema must be
// a table, not a view of that name; each of its columns is one of the schema's,
// neither hidden nor generated, declared with a type that stores values as the
// schema's type does, the key alone its PRIMARY KEY, and no key beyond an int.
// Tables the schema does not know are not looked at.
std::string SchemaDifference(CppSQLite3DB& db, int version);

// Whether the column of the `database` row that states the version is
// declared as the schema declares it: a column another tool re-declared
// (every column TEXT, or INT as DOUBLE) keeps the version as text or as a
// fraction, which reads as no version. A sentence naming the column, empty
// when it is declared as ours.
std::string VersionColumnDifference(CppSQLite3DB& db);
// The version the row states, read whatever its column stores it as; 0 when
// there is no row.
std::int64_t LooselyStatedVersion(CppSQLite3DB& db);

// The first trigger or view stored in the file, named ("the trigger wipe on
// the table database"); empty when it holds none. The program keeps no SQL
// in its files: any such object came from elsewhere.
std::string StoredCode(CppSQLite3DB& db);

} // namespace lw::schema

#pragma once
// The company database's tables at the current schema version, as data: every
// column in file order with its declared type, the migration step that adds it
// and the value existing rows get then. Creation, migration and the store's
// generated SQL all read these lists.

#include "library/records/lw_export.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw::schema {

inline constexpr int kCurrentVersion = 19;
// addedAtStep of a column that its table is created with.
inline constexpr int kWithTable = -1;

// What rows that exist when a column is added get in it.
enum class Fill { Nothing, EmptyText, Number };

struct Column {
    std::string name;
    // The declared type exactly as the file holds it ("TEX", "INT INT" and
    // "int" included); the key column's reads "INT PRIMARY KEY".
    std::string type;
    int addedAtStep = kWithTable;
    Fill fill = Fill::Nothing;
    int number = 0; // the fill value when fill is Number
};

struct Table {
    std::string name;
    int createdAtStep; // the migration step that creates the table (0: a new file)
    std::vector<Column> columns;
};

// createdAtStep of an index that no version step creates: every open for
// writing adds it when it is missing, so files of every edition stay at the
// same version and any edition still reads them.
inline constexpr int kAtOpen = -2;

struct Index {
    std::string name;
    std::string table;
    std::string columns; // as written between the parentheses
    int createdAtStep;
};

// Columns of step 4 that a file at version 5 may lack: an older edition's step
// added only some of them, and step 5 adds each one that is missing.
inline constexpr int kVersionWithOptionalColumns = 5;
inline constexpr std::pair<const char*, const char*> kColumnsVersion5MayLack[] = {
    {"companies_B", "Orig_SubmissionID"},
    {"companies_C_1", "Orig_SubmissionID"},
    {"transmitter", "ReSubmit1"},
    {"transmitter", "OrgRecipitId"},
};

// Every table, in the order the migration creates them.
LW_API const std::vector<Table>& CompanyTables();
LW_API const std::vector<Index>& CompanyIndexes();
// The table of that name; throws std::out_of_range for an unknown name.
LW_API const Table& CompanyTable(std::string_view name);
// The column of that name in that table; throws std::out_of_range.
LW_API const Column& CompanyColumn(std::string_view table, std::string_view column);

// The type the column is declared with in a file of `version`: its own, but
// the 1094-B filers' EIN column was declared INT before version 2.
LW_API const std::string& DeclaredTypeAt(const Table& table, const Column& column, int version);

// The months as column names spell them, January first.
LW_API const std::vector<std::string>& MonthAbbreviations();

} // namespace lw::schema

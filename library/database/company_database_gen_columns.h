#pragma once
// Column tables of the 1094-B/1095-B store. Each table maps the columns of one
// company-database table to the accessors of its record and says which pass
// writes or reads each column; the SQL of every insert, update, trimming pass
// and read is generated from these tables, and the tests walk them too.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CppSQLite3Query;
class lwDatabase;

namespace lw::genstore {

// What a column holds, which decides how it is written and read.
enum class ColumnKind {
    Text,        // written with %Q, NULL reads as the empty text
    TaxNumber,   // a text stored scrambled: scrambled on write, descrambled on read
    Int,         // written with %i, NULL reads as -1
    Flag,        // 0/1 on write, set when the stored value is greater than 0
    FlagNonZero, // 0/1 on write, set when the stored value is not 0 (NULL reads as set)
};

// The passes that use a column (bit set).
enum ColumnUse : unsigned {
    kInsert = 1u << 0,     // written by the insert
    kInsertOne = 1u << 1,  // the insert writes the constant 1 in place of the field
    kUpdate = 1u << 2,     // written by the update
    kTrim = 1u << 3,       // rewritten without trailing spaces by the trimming pass
    kImportTrim = 1u << 4, // trimmed before the import variant stores it
    kRead = 1u << 5,       // read back into the record by the full read
    kList = 1u << 6,       // read by the filer list
};

template <class Record> struct Column {
    std::string name; // declared column name, exact case
    ColumnKind kind;
    unsigned uses;
    std::string (*getText)(Record&) = nullptr; // Text and TaxNumber
    void (*setText)(Record&, std::string) = nullptr;
    int (*getInt)(Record&) = nullptr; // Int, and flags as 0/1
    void (*setInt)(Record&, int) = nullptr;

    [[nodiscard]] bool isText() const { return kind == ColumnKind::Text || kind == ColumnKind::TaxNumber; }
    [[nodiscard]] bool has(unsigned use) const { return (uses & use) != 0; }
};

template <class Record> using Columns = std::vector<Column<Record>>;

// companies_B and Companies_B_Issuer against CompanyGENInfo (keys apart:
// the filer key and the issuer row's Company_FK are written by the store).
LW_API const Columns<CompanyGENInfo>& FilerColumns();
LW_API const Columns<CompanyGENInfo>& IssuerColumns();

// recipient_B_1, recipient_B_2 (18 covered individuals) and recipient_B_3
// against RecipientGENInfo (the recipient key and recipient_B_1_FK apart).
LW_API const Columns<RecipientGENInfo>& RecipientColumns();
LW_API const Columns<RecipientGENInfo>& CoveredColumns();
LW_API const Columns<RecipientGENInfo>& SponsorColumns();

inline constexpr int kCoveredIndividuals = 18;

// SQL literals: a text through SQLite's %Q (quoted, inner quotes doubled), an
// int as decimal text.
LW_API std::string SqlText(std::string_view text);
LW_API std::string SqlInt(int value);

// One "column = value" pair of a statement; the value is an SQL literal.
using Assignment = std::pair<std::string, std::string>;
using Assignments = std::vector<Assignment>;

LW_API std::string InsertSql(std::string_view table, const Assignments& values);
LW_API std::string UpdateSql(std::string_view table, const Assignments& values, std::string_view condition);

// The value of one column of a record as an SQL literal for the given pass.
template <class Record>
LW_API std::string ColumnValue(const Column<Record>& column, Record& record, unsigned use, lwDatabase& db);

// The assignments of every column that the pass (a ColumnUse bit) writes.
template <class Record>
Assignments ValuesFor(const Columns<Record>& columns, Record& record, unsigned use, lwDatabase& db)
{
    Assignments values;
    for (const auto& column : columns) {
        if (column.has(use)) {
            values.emplace_back(column.name, ColumnValue(column, record, use, db));
        }
    }
    return values;
}

// The record with trailing spaces removed from every text column that the
// pass (kTrim or kImportTrim) names.
template <class Record>
LW_API Record TrimmedCopy(Record record, const Columns<Record>& columns, unsigned use);

// Reads every column that the pass (kRead or kList) names from the current
// row of the cursor into the record; a cursor without a row reads as NULLs.
// Throws the wrapper's error, among others for a column the result lacks.
template <class Record>
LW_API void ReadColumns(Record& record, CppSQLite3Query& query, const Columns<Record>& columns, unsigned use,
                        lwDatabase& db);

} // namespace lw::genstore

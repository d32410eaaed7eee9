#pragma once
// Column tables of the 1094-B/1095-B store (company_database_columns.h says
// what a table holds and how the stores use it), and the SQL literals of the
// few statements that are built as text rather than prepared.

#include "library/database/company_database_columns.h"
#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CppSQLite3Query;

namespace lw::genstore {

using lw::store::Column;
using ColumnKind = lw::store::Kind;
using lw::store::kImportTrim;
using lw::store::kInsert;
using lw::store::kInsertOne;
using lw::store::kList;
using lw::store::kRead;
using lw::store::kTrim;
using lw::store::kUpdate;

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
LW_API std::string ColumnValue(const Column<Record>& column, Record& record, unsigned use);

// The assignments of every column that the pass (a Use bit) writes.
template <class Record> Assignments ValuesFor(const Columns<Record>& columns, Record& record, unsigned use)
{
    Assignments values;
    for (const auto& column : columns) {
        if (column.has(use)) {
            values.emplace_back(column.name, ColumnValue(column, record, use));
        }
    }
    return values;
}

// The record with trailing spaces removed from every text column that the
// pass (kTrim or kImportTrim) names.
template <class Record>
LW_API Record TrimmedCopy(Record record, const Columns<Record>& columns, unsigned use);

// Reads every column that the pass (kRead or kList) names from the current
// row of the caller's cursor into the record; a cursor without a row reads as
// NULLs. Throws the wrapper's error, among others for a column the result lacks.
template <class Record>
LW_API void ReadColumns(Record& record, CppSQLite3Query& query, const Columns<Record>& columns, unsigned use);

} // namespace lw::genstore

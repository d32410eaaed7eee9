#pragma once
// Helpers shared by the 1094-B/1095-B store files of CompanyDatabase1095:
// key lookups and statements that let the wrapper's error pass, so that a
// write made of several statements can fail as a whole.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_sql.h"
#include "library/database/company_database_gen_columns.h"

#include <string>
#include <string_view>

namespace lw::genstore {

// One more than the largest key of the table (0 for an empty table).
// Throws the wrapper's error.
int NextKey(CompanyDatabase1095& db, std::string_view table);

// The largest key of the table, -1 for an empty table, 0 when the lookup
// fails: the answer of the public key lookups.
int LargestKeyOrZero(CompanyDatabase1095& db, std::string_view table);

// Runs one statement; throws the wrapper's error.
int Run(CompanyDatabase1095& db, const std::string& sql);

// Composes the failure text of an operation and lets it go, as every store
// operation does with the errors it catches.
void DropError(CompanyDatabase1095& db, const char* sentence, const CppSQLite3Exception& error);

// Runs a write in a transaction level of its own. A failure gives the level up,
// which rolls back the whole transaction (a caller's batch included), and is
// composed and dropped under the sentence. True when the write was committed.
template <class Write> bool GuardedWrite(CompanyDatabase1095& db, const char* failure, Write&& write)
{
    try {
        TransactionGuard transaction(db);
        write();
        transaction.commit();
        return true;
    } catch (const CppSQLite3Exception& error) {
        DropError(db, failure, error);
        return false;
    }
}

// ------------------------------------------------------------ prepared statements
// The recipient tables are written and read through prepared statements with
// bound values, kept by the connection's statement cache, so that storing or
// reading thousands of recipients parses each statement once.

// "?" for every column that the pass writes, as the values of InsertSql and UpdateSql.
template <class Record> Assignments PlaceholdersFor(const Columns<Record>& columns, unsigned use)
{
    Assignments values;
    for (const auto& column : columns) {
        if (column.has(use)) {
            values.emplace_back(column.name, "?");
        }
    }
    return values;
}

// Binds the values that ColumnValue gives for the pass, from position `first`
// on; returns the next position.
template <class Record>
int BindColumns(ale::Statement& statement, int first, const Columns<Record>& columns, Record& record,
                unsigned use, lwDatabase& db);

// The result columns of the pass's columns, in table order. Throws the
// wrapper's error for a column the result lacks.
template <class Record>
std::vector<int> ResolveColumns(ale::Statement& statement, const Columns<Record>& columns, unsigned use);

// ReadColumns on the current row of a prepared statement whose columns were
// resolved once; a statement without a row reads as NULLs.
template <class Record>
void ReadResolved(Record& record, ale::Statement& statement, const std::vector<int>& indexes,
                  const Columns<Record>& columns, unsigned use, lwDatabase& db);

} // namespace lw::genstore

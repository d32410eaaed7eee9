#pragma once
// Helpers shared by the 1094-B/1095-B store files of CompanyDatabase1095:
// key lookups and statements that let the wrapper's error pass, so that a
// write made of several statements can fail as a whole.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_store_sql.h"

#include <string>
#include <string_view>

namespace lw::genstore {

// The largest key of the table (lw::store::LargestKey), -1 for an empty
// table, 0 when the lookup fails: the answer of the public key lookups.
int LargestKeyOrZero(CompanyDatabase1095& db, const lw::store::Store& store, std::string_view table);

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

using RecipientSql = lw::store::TableSql<RecipientGENInfo>;

// recipient_B_1 by its key; recipient_B_2 and recipient_B_3 by the
// recipient's key (recipient_B_1_FK).
const RecipientSql& ResponsibleSql();
const RecipientSql& CoveredSql();
const RecipientSql& SponsorSql();

} // namespace lw::genstore

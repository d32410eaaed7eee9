#pragma once
// What the Form 1094-C/1095-C store's members share. Internal to the library.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_store_sql.h"

// Runs `work` on the store inside one transaction level. After an error the
// level has rolled back everything the work wrote (and, inside a caller's
// transaction, that transaction too) and the result is false.
template <typename Work> bool CompanyDatabase1095::aleWrite(const char* failure, Work work)
{
    return attempt(failure, false, [&] {
        lw::store::Store store = statementStore();
        TransactionGuard level(*this);
        work(store);
        level.commit();
        return true;
    });
}

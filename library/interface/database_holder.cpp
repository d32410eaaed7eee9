#include "library/interface/database_holder.h"

#include "library/interface/import_transaction.h"

#include <sqlite3.h>
#include <string>

// Defined in this order so that the company database, constructed last, is
// closed first when the process ends.
Database1095App DatabaseHolder1095::appDatabase;
CompanyDatabase1095 DatabaseHolder1095::companyDatabase;

namespace {
// After the company database, so that an import still open when the process
// ends is rolled back while the database object is still there.
lw::facade::ImportTransaction companyImportTransaction;
} // namespace

lw::facade::ImportTransaction& lw::facade::CompanyImportTransaction()
{
    return companyImportTransaction;
}

std::string CompanyStoreFailureReason()
{
    return DatabaseHolder1095::companyDatabase.lastErrorReason();
}

bool CompanyStoreFailedBusy()
{
    // A failure's text ends in the detail the wrapper gave its error, which
    // starts with the result code's name and number.
    static const std::string busy = std::string("\n\n") + CppSQLite3Exception::codeName(SQLITE_BUSY) + "[" +
                                    std::to_string(SQLITE_BUSY) + "]";
    return DatabaseHolder1095::companyDatabase.lastErrorText().find(busy) != std::string::npos;
}

larchwellDir libraryDataFolders(std::string(), 2025);

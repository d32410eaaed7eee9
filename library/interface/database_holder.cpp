#include "library/interface/database_holder.h"

#include "library/interface/import_transaction.h"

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

larchwellDir libraryDataFolders(std::string(), 2025);

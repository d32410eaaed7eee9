#include "library/interface/database_holder.h"

// Defined in this order so that the company database, constructed last, is
// closed first when the process ends.
Database1095App DatabaseHolder1095::appDatabase;
CompanyDatabase1095 DatabaseHolder1095::companyDatabase;

larchwellDir libraryDataFolders(std::string(), 2025);

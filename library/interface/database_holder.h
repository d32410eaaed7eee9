#pragma once
// The library's long-lived objects, created when the library loads and
// destroyed when the process ends. Nothing is opened or read from disk at
// load: the program opens the databases later through the catalogue facades.

#include "library/database/company_database.h"
#include "library/interface/database1095_app.h"
#include "library/interface/larchwell_dir.h"
#include "library/records/lw_export.h"

// The two database objects that every facade forwards to. Both start closed,
// not ready, with an empty path and the 60-second busy timeout, and live for
// the whole process: opening another file reuses them.
class LW_API DatabaseHolder1095 {
public:
    // The application configuration database of the year.
    static Database1095App appDatabase;
    // The company database the program is working on.
    static CompanyDatabase1095 companyDatabase;
};

// Why the company database's last add that failed was refused, in the
// store's own words ("No key is left for a new employee: ..."); empty when
// the store gave no reason. The facades' adds of employees, recipients and
// users clear it first, so it is never the reason of an earlier failure.
LW_API std::string CompanyStoreFailureReason();
// Whether the company database's last failure was another connection
// holding the file's lock past the busy timeout (SQLite's "database is
// locked"), which a try later may pass.
LW_API bool CompanyStoreFailedBusy();

// The data folders of the current tax year under the default base. Where the
// library needs a path it builds a folder object of its own.
LW_API extern larchwellDir libraryDataFolders;

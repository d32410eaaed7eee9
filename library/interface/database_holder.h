#pragma once
// The library's long-lived database objects, created when the library loads.

#include "library/interface/database1095_app.h"
#include "library/records/lw_export.h"

class LW_API DatabaseHolder1095 {
public:
    // The application configuration database of the year (closed at start).
    static Database1095App appDatabase;
};

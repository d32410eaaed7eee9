#pragma once
// The columns of the six Form 1094-C/1095-C tables and the record fields they
// hold. Every column is inserted and read; most are updated; texts marked
// kTrim are stored without their trailing blanks.
//
// Keys (pk and the links to the parent rows) are not listed: the store writes
// and reads them itself.

#include "library/database/company_database_columns.h"
#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <span>

namespace lw::ale {

using lw::store::Column;
using lw::store::Kind;

// companies_C_1 without pk: the employer's main row (Parts I and II, status, e-file identifiers).
LW_API std::span<const Column<CompanyALEInfo>> EmployerMainColumns();
// companies_C_2 without its keys: the Part III table, 13 periods of six values (78 columns).
LW_API std::span<const Column<CompanyALEInfo>> EmployerMonthlyColumns();
// companies_C_3 without its keys: the 30 aggregated-group members, name and EIN (60 columns).
LW_API std::span<const Column<CompanyALEInfo>> EmployerMemberColumns();

// recipient_C_1 without pk and Company_FK: the employee's Part I, numbers, flags and identifiers.
LW_API std::span<const Column<RecipientALEInfo>> EmployeeMainColumns();
// recipient_C_2 without its keys: lines 14 to 17 for 13 periods (52 columns).
LW_API std::span<const Column<RecipientALEInfo>> EmployeeLineColumns();
// recipient_C_3 without its keys: 18 covered individuals of 18 columns (324 columns).
LW_API std::span<const Column<RecipientALEInfo>> EmployeeCoveredColumns();

} // namespace lw::ale

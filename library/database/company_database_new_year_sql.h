#pragma once
// The statements with which a new year copies the forms of a prior-year
// employer or filer (company_database_new_year.cpp runs them). Internal to
// the library.
//
// Each statement reads the attached prior year ("prior") and binds:
//   ?1 the employer's key in the prior year,  ?2 its key in this database,
//   ?3 the first new key of the main table,   ?4 1 when the child rows under
//   the employer's key come first (the Form 1095-C read of many employees),
//   ?5 the first new key of the table written, ?6 its first new rowid.

#include <array>
#include <string>

namespace lw {

// How the statements find a prior-year table's rows and their stored order:
// by rowid, or by key in a table without rowids (WITHOUT ROWID), which keeps
// its rows in key order. The store reads such a table's rows in that order.
enum class PriorRows { ByRowid, ByKey };
// Of the family's main table, then of each child table in turn.
using PriorShape = std::array<PriorRows, 3>;
inline constexpr PriorShape kRowidPriorYear = {PriorRows::ByRowid, PriorRows::ByRowid, PriorRows::ByRowid};

struct NewYearFamily {
    const char* checkFailure; // the sentences failures are reported under
    const char* copyFailure;
    const char* mainTable;      // one row per employee or recipient, keyed by pk
    const char* employerColumn; // its link to the employer (and the child rows' copy of it)
    const char* link;           // the child rows' link to the main row's pk
    // Whether the read prefers, among many employees, a child row under the
    // employer's key; ?4 says whether it applies.
    bool prefersEmployerRows;
    // Fills the temporary table lw_listed (kListedTableSql) with the
    // employer's list, read once for every statement below: each record's
    // place in the list (n, from 0), rowid (employee; its key in a table
    // without rowids) and key (employeeKey).
    // Binds ?1 only.
    std::string listSql;
    std::string mainSql; // every listed row of the main table
    struct Child {
        const char* table;
        std::string stored;  // the row the record read takes, for those that have one
        std::string missing; // the empty row of those that have none
    };
    std::array<Child, 2> children;
    // For each prior-year table, the main one first: a read of no row of
    // every column the statements above read there. It fails when the prior
    // year cannot give what they read, as a file of another shape would.
    std::array<std::string, 3> priorReads;
};

// The temporary table that listSql fills, its rows in list order.
inline constexpr const char* kListedTableSql =
    "create temp table lw_listed (n integer primary key, employee, employeeKey);";

// Form 1095-C employees: recipient_C_1, its lines (recipient_C_2) and covered
// individuals (recipient_C_3); the statements read a prior year whose tables
// are of the shape given.
const NewYearFamily& EmployeeCopy(const PriorShape& shape = kRowidPriorYear);
// Form 1095-B recipients: recipient_B_1, its covered individuals
// (recipient_B_2) and sponsor (recipient_B_3).
const NewYearFamily& RecipientCopy(const PriorShape& shape = kRowidPriorYear);
// The statements of the family of `family` (either of the above) for a prior
// year of the shape given.
const NewYearFamily& ForPriorShape(const NewYearFamily& family, const PriorShape& shape);

} // namespace lw

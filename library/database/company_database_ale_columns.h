#pragma once
// The columns of the six Form 1094-C/1095-C tables and the record fields they
// hold. Reading, inserting, updating and trimming are all generated from these
// tables, and the tests walk the same tables.
//
// Keys (pk and the links to the parent rows) are not listed: the store writes
// and reads them itself.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <span>
#include <string>

namespace lw::ale {

enum class Kind : unsigned char {
    Text,        // stored as written
    Scrambled,   // an identifying number, stored through the field scrambler
    Int,         // NULL reads as -1
    Flag,        // written 1 or 0; set when the stored value is above 0
    FlagNonZero, // written 1 or 0; set when the stored value, NULL read as -1, is not 0
};

// How the inserts and updates write a column.
enum class Written : unsigned char {
    Always,          // the record's value, on insert and update
    OneOnInsert,     // the constant 1 on insert, the record's value on update
    OneOnInsertOnly, // the constant 1 on insert, never rewritten
};

template <class R> struct Column {
    const char* name;
    Kind kind;
    bool trimmed = false; // stored without its trailing blanks
    Written written = Written::Always;
    bool designated = false; // read only when the employer names a designated entity
    std::string (*getText)(R&) = nullptr;
    void (*setText)(R&, std::string) = nullptr;
    int (*getInt)(R&) = nullptr;
    void (*setInt)(R&, int) = nullptr;
    bool (*getFlag)(R&) = nullptr;
    void (*setFlag)(R&, bool) = nullptr;

    bool isText() const { return kind == Kind::Text || kind == Kind::Scrambled; }
    bool isFlag() const { return kind == Kind::Flag || kind == Kind::FlagNonZero; }
};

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

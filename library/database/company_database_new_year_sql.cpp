// The statements of a new year's copy, generated from the stores' column
// tables: one INSERT ... SELECT per table and part, whose expressions give
// each column the value that reading the record and adding it again stores
// (the SQL functions lw_* of company_database_new_year.cpp), with the new
// year's resets and defaults.
#include "library/database/company_database_new_year_sql.h"

#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"

#include <map>
#include <mutex>
#include <string_view>

namespace lw {
namespace {

using lw::store::Kind;

// One table of a family as its store knows it; `usCountry` names the text
// column whose empty value the new year fills with "US" (none when null).
template <class R> struct TableOf {
    const char* name;
    lw::store::Columns<R> columns;
    const char* usCountry;
};

// What the statements of a family are built from: its tables and the order
// of the list that the prior year's records are read in.
template <class R> struct FamilyTables {
    const char* checkFailure;
    const char* copyFailure;
    const char* employerColumn;
    const char* firstName; // the list sorts by last name, then this one
    const char* link;
    bool prefersEmployerRows;
    TableOf<R> main;
    std::array<TableOf<R>, 2> children;
};

// What the new year stores in a column whatever was read: its forms start as
// originals, not printed, corrected or voided.
constexpr std::string_view kOriginalFormColumns[] = {"printed", "corrected", "void"};

bool ResetForNewYear(std::string_view column)
{
    for (std::string_view reset : kOriginalFormColumns) {
        if (reset == column) {
            return true;
        }
    }
    return false;
}

// The SELECT expression of one column of `table`, read from the row `s` of
// the prior year. The employer's key is the new one (?2) in every table.
template <class R>
std::string ColumnValue(const lw::store::Column<R>& column, const FamilyTables<R>& family,
                        const TableOf<R>& table)
{
    const std::string value = std::string("s.") + column.name;
    const std::string trim = column.has(lw::store::kTrim) ? "1" : "0";
    if (column.has(lw::store::kInsertOne)) {
        return "1";
    }
    if (ResetForNewYear(column.name)) {
        return "0";
    }
    if (std::string_view(column.name) == family.employerColumn) {
        return "?2";
    }
    const bool usCountry = table.usCountry != nullptr && std::string_view(column.name) == table.usCountry;
    switch (column.kind) {
    case Kind::Text:
        return "case when lw_unchanged(" + value + ", " + trim + ") then " + value + " else lw_text(" +
               value + ", " + trim + ", " + (usCountry ? "'US'" : "NULL") + ") end";
    case Kind::Scrambled:
        return "case when lw_scrambled_unchanged(" + value + ", " + trim + ") then " + value +
               " else lw_scrambled(" + value + ", " + trim + ", NULL) end";
    case Kind::Int:
        return "lw_int(" + value + ")";
    case Kind::Flag:
    case Kind::FlagNonZero:
        // Most flags hold 0 or 1, which read and write as they are.
        return "case " + value + " when 0 then 0 when 1 then 1 else " +
               (column.kind == Kind::Flag ? "lw_flag(" : "lw_flag_nz(") + value + ") end";
    }
    return "NULL";
}

// The column that finds a prior-year row and gives the order its table
// stores the rows in.
std::string RowsColumn(PriorRows rows)
{
    return rows == PriorRows::ByKey ? "pk" : "rowid";
}

// Every row of the employer's list in its order (last name, first name, then
// the order they are stored in), those without any name too: their place in
// the list (from 0), rowid (or key) and key. Sorting the list reads every
// main row, so it is done once into lw_listed, not by each statement.
template <class R> std::string ListSql(const FamilyTables<R>& family, PriorRows rows)
{
    const std::string row = RowsColumn(rows);
    return std::string("insert into temp.lw_listed (n, employee, employeeKey) select row_number() over "
                       "(order by Lname collate nocase, ") +
           family.firstName + " collate nocase, " + row + ") - 1, " + row + ", pk from prior." +
           family.main.name + " where (" + family.employerColumn + " = ?1);";
}

constexpr const char* kListed = "listed(n, employee, employeeKey) as (select n, employee, employeeKey from "
                                "temp.lw_listed)";

template <class R> bool Inserts(const TableOf<R>& table, std::string_view name)
{
    for (const auto& column : table.columns) {
        if (column.has(lw::store::kInsert) && name == column.name) {
            return true;
        }
    }
    return false;
}

// "insert into main.TABLE (rowid, KEYS, COLUMNS) select ... FROM". The prior
// year's rows are read in list order, and each goes to the key and rowid its
// place `n` in the list gives, as if the records had been added in that order:
// the new tables and their indexes grow at their end, with full pages. A
// child row links to the main row of the same place.
template <class R>
std::string CopySql(const FamilyTables<R>& family, const TableOf<R>& table, bool child,
                    const std::string& from)
{
    std::string names = "rowid, pk";
    std::string values = "?6 + n, ?5 + n";
    if (child) {
        names += std::string(", ") + family.link;
        values += ", ?3 + n";
    }
    if (!Inserts(table, family.employerColumn)) {
        names += std::string(", ") + family.employerColumn;
        values += ", ?2";
    }
    for (const auto& column : table.columns) {
        if (column.has(lw::store::kInsert)) {
            names += std::string(", ") + column.name;
            values += ", " + ColumnValue(column, family, table);
        }
    }
    return std::string("with ") + kListed + " insert into main." + table.name + " (" + names + ") select " +
           values + " from " + from + ";";
}

// The row of a child table that a record is read from: its first one in the
// order the table stores them; in a family that prefers them and among many
// records (?4), its first one under the employer's key when there is one.
template <class R>
std::string StoredChildSql(const FamilyTables<R>& family, const TableOf<R>& table, PriorRows rows)
{
    const std::string link = family.link;
    const std::string row = RowsColumn(rows);
    const std::string first = "(select min(c." + row + ") from prior." + std::string(table.name) +
                              " c where c." + link + " = s." + link;
    const std::string chosen = family.prefersEmployerRows
                                   ? "coalesce(case when ?4 then " + first + " and c." +
                                         family.employerColumn + " = ?1) end, " + first + "))"
                                   : first + ")";
    return CopySql(family, table, true,
                   "listed cross join prior." + std::string(table.name) + " s on s." + link +
                       " = listed.employeeKey where s." + row + " = " + chosen);
}

// The rows of records that have none in the child table: what a record read
// from no row holds.
template <class R>
std::string MissingChildSql(const FamilyTables<R>& family, const TableOf<R>& table, PriorRows rows)
{
    return CopySql(family, table, true,
                   "listed left join prior." + std::string(table.name) + " s on s." + RowsColumn(rows) +
                       " = null where not exists (select 1 from prior." + table.name + " c where c." +
                       family.link + " = listed.employeeKey)");
}

// "select ROWS, pk, LINKS, COLUMNS from prior.TABLE where 0;"
template <class R>
std::string PriorReadSql(const FamilyTables<R>& family, const TableOf<R>& table, bool child, PriorRows rows)
{
    std::string names = RowsColumn(rows) + ", pk, " + family.employerColumn;
    if (child) {
        names += std::string(", ") + family.link;
    } else {
        names += std::string(", Lname, ") + family.firstName;
    }
    for (const auto& column : table.columns) {
        if (column.has(lw::store::kInsert)) {
            names += std::string(", ") + column.name;
        }
    }
    return "select " + names + " from prior." + table.name + " where 0;";
}

template <class R> NewYearFamily Statements(const FamilyTables<R>& family, const PriorShape& shape)
{
    NewYearFamily built{family.checkFailure,
                        family.copyFailure,
                        family.main.name,
                        family.employerColumn,
                        family.link,
                        family.prefersEmployerRows,
                        ListSql(family, shape[0]),
                        CopySql(family, family.main, false,
                                "listed cross join prior." + std::string(family.main.name) + " s on s." +
                                    RowsColumn(shape[0]) + " = listed.employee"),
                        {},
                        {PriorReadSql(family, family.main, false, shape[0])}};
    for (std::size_t i = 0; i < family.children.size(); ++i) {
        const TableOf<R>& child = family.children[i];
        built.children[i] = {child.name, StoredChildSql(family, child, shape[i + 1]),
                             MissingChildSql(family, child, shape[i + 1])};
        built.priorReads[i + 1] = PriorReadSql(family, child, true, shape[i + 1]);
    }
    return built;
}

// The statements of the family for each prior-year shape asked for, built
// once and kept for the process.
template <class R> const NewYearFamily& StatementsFor(const FamilyTables<R>& family, const PriorShape& shape)
{
    static std::mutex guard;
    static std::map<PriorShape, NewYearFamily> built;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = built.find(shape);
    if (found == built.end()) {
        found = built.emplace(shape, Statements(family, shape)).first;
    }
    return found->second;
}

} // namespace

const NewYearFamily& EmployeeCopy(const PriorShape& shape)
{
    static const FamilyTables<RecipientALEInfo> family{
        .checkFailure = "Unable to check the employee keys. ",
        .copyFailure = "Unable to copy the employees. ",
        .employerColumn = "Company_FK",
        .firstName = "name",
        .link = "Rec_C_1_FK",
        .prefersEmployerRows = true,
        .main = {"recipient_C_1", ale::EmployeeMainColumns(), "Country"},
        .children = {{{"recipient_C_2", ale::EmployeeLineColumns(), nullptr},
                      {"recipient_C_3", ale::EmployeeCoveredColumns(), nullptr}}},
    };
    return StatementsFor(family, shape);
}

const NewYearFamily& RecipientCopy(const PriorShape& shape)
{
    static const FamilyTables<RecipientGENInfo> family{
        .checkFailure = "Unable to check the recipient keys. ",
        .copyFailure = "Unable to copy the recipients. ",
        .employerColumn = "company_FK",
        .firstName = "respo_name",
        .link = "recipient_B_1_FK",
        .prefersEmployerRows = false,
        .main = {"recipient_B_1", genstore::RecipientColumns(), "country"},
        .children = {{{"recipient_B_2", genstore::CoveredColumns(), nullptr},
                      {"recipient_B_3", genstore::SponsorColumns(), "country"}}},
    };
    return StatementsFor(family, shape);
}

const NewYearFamily& ForPriorShape(const NewYearFamily& family, const PriorShape& shape)
{
    return std::string_view(family.mainTable) == EmployeeCopy().mainTable ? EmployeeCopy(shape)
                                                                          : RecipientCopy(shape);
}

} // namespace lw

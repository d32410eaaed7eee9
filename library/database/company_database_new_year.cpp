// Starting a new year: the Form 1095-C employees of a prior-year employer go
// into the new year's database with one INSERT ... SELECT per table, read from
// the prior-year file attached read-only, instead of being read into records
// and stored one by one.
//
// Every stored value is the one that reading the employee into its record and
// storing that record again gives. The read rules (NULL as empty, -1 or a
// flag's default, Windows-1252 bytes as UTF-8, identifying numbers
// unscrambled) and the write rules (a text ends at its first NUL, trailing
// blanks go, numbers are scrambled again) are SQL functions of the connection
// that call the store's own helpers; the new year's resets and defaults are
// expressions of the SELECT. Employees get their new keys in the order of the
// employer's list (last name, then first name, then the order they are
// stored in), as the records would have been added in that order.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_store.h"
#include "library/database/list_query.h"
#include "platform/system/text_conversion.h"

#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace {

using lw::store::Kind;
using lw::store::Statement;
using R = RecipientALEInfo;
using Columns = std::span<const lw::store::Column<R>>;

// ------------------------------------------------------------ SQL functions

// A stored value as the store reads it into a text field.
std::string ReadText(sqlite3_value* value, bool scrambled)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    std::string stored =
        text == nullptr ? std::string() : std::string(text, std::size_t(sqlite3_value_bytes(value)));
    return lw::ToValidUtf8(scrambled ? lwDatabase::DescrambleText(std::move(stored)) : stored);
}

// A plain ASCII text without NUL that no write rule changes: stored as it is.
bool StoredUnchanged(sqlite3_value* value, bool trim)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        return false;
    }
    const auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    if (text == nullptr || size == 0 || (trim && text[size - 1] == ' ')) {
        return false;
    }
    for (int i = 0; i < size; ++i) {
        if (text[i] == 0 || text[i] >= 0x80) {
            return false;
        }
    }
    return true;
}

// lw_unchanged(value, trim): 1 when the value is stored as it is (see above).
// Asked first, it spares most texts the copy that a function result is.
void UnchangedFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, StoredUnchanged(args[0], sqlite3_value_int(args[1]) != 0) ? 1 : 0);
}

// lw_text(value, trim, fallback) and lw_scrambled(value, trim, fallback): the
// text that the store writes for a text field read from `value`. An empty
// field takes `fallback` when it is not NULL (a default of the new year).
void TextFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    const bool scrambled = sqlite3_user_data(context) != nullptr;
    const bool trim = sqlite3_value_int(args[1]) != 0;
    const bool hasFallback = sqlite3_value_type(args[2]) != SQLITE_NULL;
    try {
        std::string read = ReadText(args[0], scrambled);
        if (read.empty() && hasFallback) {
            read = ReadText(args[2], false);
        }
        std::string written = read.c_str();
        if (trim) {
            TrimTrailingSpaces(written);
        }
        if (scrambled) {
            written = lwDatabase::ScrambleText(std::move(written));
        }
        sqlite3_result_text(context, written.data(), int(written.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error(context, "A text could not be copied.", -1);
    }
}

bool IsNull(sqlite3_value* value)
{
    return sqlite3_value_type(value) == SQLITE_NULL;
}

// lw_int(value): a number field as read (NULL as -1) and written.
void IntFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, IsNull(args[0]) ? -1 : sqlite3_value_int(args[0]));
}

// lw_flag(value) and lw_flag_nz(value): a flag as read and written, 1 or 0.
void FlagFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, !IsNull(args[0]) && sqlite3_value_int(args[0]) > 0 ? 1 : 0);
}

void FlagNonZeroFunction(sqlite3_context* context, int /*count*/, sqlite3_value** args)
{
    sqlite3_result_int(context, IsNull(args[0]) || sqlite3_value_int(args[0]) != 0 ? 1 : 0);
}

struct FunctionSpec {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
    bool scrambled;
};

constexpr FunctionSpec kFunctions[] = {
    {"lw_unchanged", 2, &UnchangedFunction, false}, {"lw_text", 3, &TextFunction, false},
    {"lw_scrambled", 3, &TextFunction, true},       {"lw_int", 1, &IntFunction, false},
    {"lw_flag", 1, &FlagFunction, false},           {"lw_flag_nz", 1, &FlagNonZeroFunction, false},
};

// The functions above, defined on the connection for as long as the object lives.
class CopyFunctions {
public:
    explicit CopyFunctions(sqlite3* db) : db_(db)
    {
        static int scrambledMark = 0;
        for (const FunctionSpec& spec : kFunctions) {
            const int rc = sqlite3_create_function_v2(
                db_, spec.name, spec.arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                spec.scrambled ? &scrambledMark : nullptr, spec.call, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                throw CppSQLite3Exception(rc, sqlite3_errmsg(db_));
            }
        }
    }
    CopyFunctions(const CopyFunctions&) = delete;
    CopyFunctions& operator=(const CopyFunctions&) = delete;
    ~CopyFunctions()
    {
        for (const FunctionSpec& spec : kFunctions) {
            sqlite3_create_function_v2(db_, spec.name, spec.arguments, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
        }
    }

private:
    sqlite3* db_;
};

// ------------------------------------------------------------ the statements

// What the new year stores in a column whatever was read: its forms start as
// originals, not printed, corrected or voided.
constexpr std::string_view kOriginalFormColumns[] = {"printed", "corrected", "void"};
// The column whose empty text the new year fills, and with what.
constexpr std::string_view kCountryColumn = "Country";
constexpr const char* kCountryDefault = "'US'";

bool ResetForNewYear(std::string_view column)
{
    for (std::string_view reset : kOriginalFormColumns) {
        if (reset == column) {
            return true;
        }
    }
    return false;
}

// The SELECT expression of one column, read from the row `s` of the prior year.
std::string ColumnValue(const lw::store::Column<R>& column)
{
    const std::string value = std::string("s.") + column.name;
    const std::string trim = column.has(lw::store::kTrim) ? "1" : "0";
    if (column.has(lw::store::kInsertOne)) {
        return "1";
    }
    if (ResetForNewYear(column.name)) {
        return "0";
    }
    switch (column.kind) {
    case Kind::Text:
        return "case when lw_unchanged(" + value + ", " + trim + ") then " + value + " else lw_text(" +
               value + ", " + trim + ", " + (column.name == kCountryColumn ? kCountryDefault : "NULL") +
               ") end";
    case Kind::Scrambled:
        return "lw_scrambled(" + value + ", " + trim + ", NULL)";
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

// The employees of the employer in list order: their number in the list (from
// 0), rowid and key. ?1 is the employer's key in the prior year.
std::string ListedEmployees()
{
    const std::string pattern = "'" + lw::PrepareNamePattern("", lw::PatternMatch::Anywhere) + "'";
    return "listed(n, employee, employeeKey) as (select row_number() over (order by Lname collate "
           "nocase, name collate nocase, rowid) - 1, rowid, pk from prior.recipient_C_1 where ((Lname like " +
           pattern + ") or (name like " + pattern + ") or (Mname like " + pattern +
           ")) and (Company_FK = ?1))";
}

// Which rows of a table a statement copies: the employees' stored rows, or
// the rows of employees that have none in the table, which get what a record
// read from no row holds.
enum class Part { Stored, Missing };

// "insert into main.TABLE (rowid, KEYS, COLUMNS) select ... FROM". The prior
// year's rows are read in the order it stores them, and each goes to the
// rowid its employee's place in the list gives, as if the employees had been
// added in list order. ?5 is the first new key of the table, ?6 its first new
// rowid; `n` is the employee's place in the list.
std::string CopySql(const char* table, const std::string& keys, const std::string& keyValues,
                    const std::string& from, Columns columns)
{
    std::string names = "rowid, " + keys;
    std::string values = "?6 + n, " + keyValues;
    for (const auto& column : columns) {
        if (column.has(lw::store::kInsert)) {
            names += std::string(", ") + column.name;
            values += ", " + ColumnValue(column);
        }
    }
    return "with " + ListedEmployees() + " insert into main." + table + " (" + names + ") select " + values +
           " from " + from + ";";
}

// ?1 the employer's key in the prior year, ?2 its key here, ?3 the first new
// employee key (?5 too). Every listed employee has its row.
std::string EmployeeCopySql()
{
    return CopySql("recipient_C_1", "pk, Company_FK", "?5 + n, ?2",
                   "prior.recipient_C_1 s cross join listed on listed.employee = s.rowid",
                   lw::ale::EmployeeMainColumns());
}

// The row of a child table that the employee's record is read from: among
// more than a few employees, its first row under the employer's key, else its
// first row under any; the first row when there are few. ?4 is 1 for many.
std::string ChildCopySql(const char* table, Columns columns, Part part)
{
    const std::string rows = std::string("prior.") + table + " c where c.Rec_C_1_FK = ";
    const std::string first = "(select min(c.rowid) from " + rows + "s.Rec_C_1_FK";
    const std::string from =
        part == Part::Stored
            ? std::string("prior.") + table +
                  " s cross join listed on listed.employeeKey = s.Rec_C_1_FK where s.rowid = coalesce(case "
                  "when ?4 then " +
                  first + " and c.Company_FK = ?1) end, " + first + "))"
            : std::string("listed left join prior.") + table +
                  " s on s.rowid = null where not exists (select 1 from " + rows + "listed.employeeKey)";
    return CopySql(table, "pk, Rec_C_1_FK, Company_FK", "?5 + n, ?3 + n, ?2", from, columns);
}

struct CopiedChild {
    const char* table;
    Columns columns;
};

// Above this many employees the store reads the child rows of the employer in
// one pass, which prefers a row under the employer's key (see ReadChildren).
constexpr int kBatchThreshold = 4;

std::string ReadOnlyUri(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char ch : path) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '/' || ch == '-' || ch == '_' || ch == '.' || ch == '~';
        if (plain) {
            uri += char(ch);
        } else {
            uri += '%';
            uri += kHex[ch >> 4];
            uri += kHex[ch & 0x0F];
        }
    }
    return uri + "?mode=ro";
}

int NextKey(lw::store::Store& store, const char* table)
{
    Statement newest(store.db, std::string("select max(PK) as newest from main.") + table + ";");
    newest.step();
    return !newest.hasRow() || newest.isNull(0) ? 0 : newest.intAt(0) + 1;
}

// The rowid the next row added to the table gets.
int NextRowid(lw::store::Store& store, const char* table)
{
    Statement newest(store.db, std::string("select max(rowid) from main.") + table + ";");
    newest.step();
    return !newest.hasRow() || newest.isNull(0) ? 1 : newest.intAt(0) + 1;
}

// Whether some row of the query exists; `key` is bound when the query takes one.
bool AnyRow(sqlite3* db, const std::string& sql, int key)
{
    Statement query(db, sql);
    if (query.parameterCount() > 0) {
        query.bindInt(1, key);
    }
    return query.step();
}

// The employees' rows are added in the order the prior year stores them, each
// at its place in the list, so the new tables grow at every page at once. A
// page cache that can hold them (64 MiB at most, taken only as pages are
// used) keeps that in memory; the connection's own size comes back after.
class CopyCache {
public:
    explicit CopyCache(sqlite3* db) : db_(db)
    {
        Statement size(db_, "pragma main.cache_size;");
        size.step();
        size_ = size.intAt(0);
        Statement(db_, "pragma main.cache_size = -65536;").run();
    }
    CopyCache(const CopyCache&) = delete;
    CopyCache& operator=(const CopyCache&) = delete;
    ~CopyCache()
    {
        const std::string restore = "pragma main.cache_size = " + std::to_string(size_) + ";";
        sqlite3_exec(db_, restore.c_str(), nullptr, nullptr, nullptr);
    }

private:
    sqlite3* db_;
    int size_ = 0;
};

constexpr const char* kOutsideInt = " not between -2147483648 and 2147483647";

} // namespace

bool CompanyDatabase1095::hasPlainEmployeeKeys(int employerKey)
{
    return attempt("Unable to check the employee keys. ", false, [&] {
        sqlite3* db = connection();
        const std::string oddKey = std::string("select 1 from recipient_C_1 where Company_FK = ? and "
                                               "(typeof(pk) <> 'integer' or pk") +
                                   kOutsideInt + ") limit 1;";
        if (AnyRow(db, oddKey, employerKey)) {
            return false;
        }
        for (const char* child : {"recipient_C_2", "recipient_C_3"}) {
            const std::string oddLink = std::string("select 1 from ") + child +
                                        " where typeof(Rec_C_1_FK) not in ('integer', 'null') or Rec_C_1_FK" +
                                        kOutsideInt + " limit 1;";
            if (AnyRow(db, oddLink, -1)) {
                return false;
            }
        }
        return true;
    });
}

bool CompanyDatabase1095::attachPriorYear(const std::string& path)
{
    return attempt("Unable to open the prior year database. ", false, [&] {
        // Without URI names the file is attached by its plain path; it is
        // only read either way.
        const bool uri = sqlite3_compileoption_used("USE_URI") != 0;
        Statement attach(connection(), "attach database ? as prior;");
        attach.bindText(1, uri ? ReadOnlyUri(path) : path);
        attach.run();
        return true;
    });
}

void CompanyDatabase1095::detachPriorYear()
{
    attempt("Unable to close the prior year database. ",
            [&] { Statement(connection(), "detach database prior;").run(); });
}

int CompanyDatabase1095::copyPriorYearEmployees(int priorEmployerKey, int employerKey)
{
    return attempt("Unable to copy the employees. ", -1, [&] {
        lw::store::Store store = statementStore();
        const CopyFunctions functions(store.db);
        const CopyCache cache(store.db);
        TransactionGuard level(*this);
        const int employeeBase = NextKey(store, "recipient_C_1");
        // The statements of a table count their keys and rowids from what it
        // held before; once it has a row for each employee, the rest are spared.
        const auto copy = [&](const char* table, int keyBase, int many, int employees,
                              const std::vector<std::string>& sql) {
            const int rowidBase = NextRowid(store, table);
            int rows = 0;
            for (const std::string& text : sql) {
                if (employees >= 0 && rows >= employees) {
                    break;
                }
                Statement insert(store.db, text);
                insert.bindInt(1, priorEmployerKey);
                insert.bindInt(2, employerKey);
                insert.bindInt(3, employeeBase);
                insert.bindInt(4, many);
                insert.bindInt(5, keyBase);
                insert.bindInt(6, rowidBase);
                rows += insert.run();
            }
            return rows;
        };
        const int copied = copy("recipient_C_1", employeeBase, 0, -1, {EmployeeCopySql()});
        for (const CopiedChild& child : {CopiedChild{"recipient_C_2", lw::ale::EmployeeLineColumns()},
                                         CopiedChild{"recipient_C_3", lw::ale::EmployeeCoveredColumns()}}) {
            copy(child.table, NextKey(store, child.table), copied > kBatchThreshold ? 1 : 0, copied,
                 {ChildCopySql(child.table, child.columns, Part::Stored),
                  ChildCopySql(child.table, child.columns, Part::Missing)});
        }
        level.commit();
        return copied;
    });
}

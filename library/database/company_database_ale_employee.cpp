// The Form 1095-C employees: recipient_C_1 (Part I, numbers, flags and e-file
// identifiers), recipient_C_2 (lines 14 to 17 for all 12 months and by month)
// and recipient_C_3 (the 18 covered individuals).
#include "library/database/company_database.h"
#include "library/database/company_database_ale_store.h"
#include "library/database/list_query.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

using lw::store::kInsert;
using lw::store::kTrim;
using lw::store::kUpdate;
using lw::store::Statement;
using lw::store::StatementUse;
using lw::store::Store;
using R = RecipientALEInfo;
using Columns = std::span<const lw::ale::Column<R>>;

using Table = lw::store::TableSql<R>;

// The employee's row and its two child rows, found through Rec_C_1_FK. Rows are
// rewritten by the employee's key together with its employer's key.
const Table kEmployee =
    lw::store::MakeTableSql<R>("recipient_C_1", {"pk", "Company_FK"}, lw::ale::EmployeeMainColumns(),
                               "pk = (?)", "pk = (?) and Company_FK = (?)");
const Table kLines = lw::store::MakeTableSql<R>("recipient_C_2", {"pk", "Rec_C_1_FK", "Company_FK"},
                                                lw::ale::EmployeeLineColumns(), "Rec_C_1_FK = (?)",
                                                "Rec_C_1_FK = (?) and Company_FK = (?)");
const Table kCovered = lw::store::MakeTableSql<R>("recipient_C_3", {"pk", "Rec_C_1_FK", "Company_FK"},
                                                  lw::ale::EmployeeCoveredColumns(), "Rec_C_1_FK = (?)",
                                                  "Rec_C_1_FK = (?) and Company_FK = (?)");

// Fills the record's recipient_C_1 fields, its key and its employer's key from the current row.
template <class Row> void ReadEmployeeRow(R& record, Row& row)
{
    static const lw::ale::Column<R> keys[] = {
        {.name = "pk",
         .kind = lw::store::Kind::Int,
         .uses = lw::store::kRead,
         .getInt = [](R& r) { return r.getPK(); },
         .setInt = [](R& r, int v) { r.setPK(v); }},
        {.name = "Company_FK",
         .kind = lw::store::Kind::Int,
         .uses = lw::store::kRead,
         .getInt = [](R& r) { return r.getCompany_FK(); },
         .setInt = [](R& r, int v) { r.setCompany_FK(v); }},
    };
    // Both tables are resolved before anything is stored.
    row.indexes(Columns(keys), lw::store::kRead);
    lw::store::ReadColumns(record, row, lw::ale::EmployeeMainColumns());
    lw::store::ReadColumns(record, row, Columns(keys));
}

void ReadChild(Store& store, R& record, const Table& child, int employeeKey)
{
    StatementUse query(store.prepared(child.select));
    query->bindInt(1, employeeKey);
    query->step();
    lw::store::ReadColumns(record, *query, child.columns);
}

void InsertChild(Store& store, R& record, const Table& child, int employeeKey)
{
    const int key = store.newKey(child.maxKey, "employee");
    StatementUse insert(store.prepared(child.insert));
    insert->bindInt(1, key);
    insert->bindInt(2, employeeKey);
    insert->bindInt(3, record.getCompany_FK());
    lw::store::BindColumns(*insert, 4, record, child.columns, kInsert, kTrim);
    insert->run();
}

// Rewrites the rows of the employee's key and its employer's key, as an update
// (only the columns of the mask when there is one) or as the trimming of
// their texts; gives the number of rows rewritten.
int WriteRow(Store& store, R& record, const Table& table, unsigned purpose,
             const lw::store::ColumnMask* only = nullptr)
{
    StatementUse update(store.prepared(purpose == kUpdate ? table.updateOf(only) : table.write(purpose)));
    const int next = lw::store::BindColumns(*update, 1, record, table.columns, purpose, kTrim, only);
    update->bindInt(next, record.getPK());
    update->bindInt(next + 1, record.getCompany_FK());
    return update->run();
}

// Rewrites a child row of the employee; an update that finds no row stores
// one, as the update of a row read missing would have left it.
void WriteChild(Store& store, R& record, const Table& child, unsigned purpose,
                const lw::store::ColumnMask* only)
{
    const bool written = lw::store::AnyMarked(only) && WriteRow(store, record, child, purpose, only) != 0;
    if (written || purpose != kUpdate || store.exists(child.select, record.getPK())) {
        return;
    }
    R row = lw::store::WithColumnsOf(record, child.columns, only);
    InsertChild(store, row, child, record.getPK());
}

// An update of an employee that is not stored fails; one whose child row is
// missing (older editions did not write the three rows atomically) stores it.
// A child row kept under another employer key is left alone, not doubled.
// With masks, the child rows are rewritten only in their marked columns.
void WriteEmployee(Store& store, R& record, unsigned purpose, const lw::store::ColumnMask* lines = nullptr,
                   const lw::store::ColumnMask* covered = nullptr)
{
    if (WriteRow(store, record, kEmployee, purpose) == 0 && purpose == kUpdate) {
        lw::store::ThrowNotStored();
    }
    WriteChild(store, record, kLines, purpose, lines);
    WriteChild(store, record, kCovered, purpose, covered);
}

void InsertEmployee(Store& store, R& record)
{
    const int key = store.newKey(kEmployee.maxKey, "employee");
    {
        StatementUse insert(store.prepared(kEmployee.insert));
        insert->bindInt(1, key);
        insert->bindInt(2, record.getCompany_FK());
        lw::store::BindColumns(*insert, 3, record, lw::ale::EmployeeMainColumns(), kInsert, kTrim);
        insert->run();
    }
    store.giveNewSerial(kEmployee.table, key);
    InsertChild(store, record, kLines, key);
    InsertChild(store, record, kCovered, key);
}

// Above this many employees the child rows of their employer are read in one
// pass each, which beats a lookup per employee; below it, row by row. (A file
// opened read-only may lack the index on the employee key, and then every
// lookup scans its whole table.)
constexpr std::size_t kBatchThreshold = 4;

// Completes the records read from recipient_C_1 (all of one employer) with their child rows.
void ReadChildren(Store& store, std::vector<R>& records, std::size_t first, int employerKey)
{
    const std::size_t count = records.size() - first;
    if (count == 0) {
        return;
    }
    for (const Table* child : {&kLines, &kCovered}) {
        std::vector<bool> filled(count, false);
        if (count > kBatchThreshold) {
            std::unordered_map<int, std::size_t> byKey;
            for (std::size_t i = 0; i < count; ++i) {
                byKey.emplace(records[first + i].getPK(), i);
            }
            Statement rows(store.db, "select * from " + child->table + " where Company_FK = (?);");
            rows.bindInt(1, employerKey);
            const int linkIndex = rows.index("Rec_C_1_FK");
            while (rows.step()) {
                if (rows.isNull(linkIndex)) {
                    continue;
                }
                const auto found = byKey.find(rows.intAt(linkIndex));
                // The first row of an employee is the one that counts.
                if (found != byKey.end() && !filled[found->second]) {
                    lw::store::ReadColumns(records[first + found->second], rows, child->columns);
                    filled[found->second] = true;
                }
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!filled[i]) {
                ReadChild(store, records[first + i], *child, records[first + i].getPK());
            }
        }
    }
}

// Reads every row of a recipient_C_1 query bound to one employer, then their child rows when asked.
void ReadEmployees(Store& store, const std::string& sql, int employerKey, bool withChildren,
                   std::vector<R>& out)
{
    const std::size_t first = out.size();
    Statement query(store.db, sql);
    query.bindInt(1, employerKey);
    while (query.step()) {
        R record;
        ReadEmployeeRow(record, query);
        out.push_back(std::move(record));
    }
    if (withChildren) {
        ReadChildren(store, out, first, employerKey);
    }
}

// Last name, then first name, both without regard to letter case, in the direction given.
std::string EmployeeOrder(int sortDirection)
{
    const std::string direction = lw::SortWord(sortDirection);
    std::string order = " ORDER BY Lname COLLATE NOCASE  ";
    order += direction;
    order += ", name COLLATE NOCASE ";
    order += direction;
    return order;
}

// The filtered, sorted employee list of one employer: name pattern (unless
// it is one for every name) against last, first and middle name, the status
// filter, last name then first name.
std::string EmployeeListSql(const std::string& name, int sortDirection, int statusFilter)
{
    std::string sql = "select * from recipient_C_1 where ";
    if (!lw::MatchesEveryName(name)) {
        // The pattern has its quotes doubled, so it can stand between quotes.
        const std::string pattern = "'" + lw::PrepareNamePattern(name, lw::PatternMatch::Anywhere) + "'";
        sql += "((Lname like " + pattern + ") or (name like " + pattern + ") or (Mname like " + pattern +
               ")) and ";
    }
    sql += "(Company_FK = ?) ";
    sql += lw::StatusFilterClause(statusFilter);
    sql += EmployeeOrder(sortDirection);
    return sql;
}

} // namespace

// ------------------------------------------------------------------ keys

int CompanyDatabase1095::getALERecipientPK()
{
    return attempt("Unable to get recipient key. ", 0,
                   [&] { return statementStore().maxKey(kEmployee.maxKey); });
}

int CompanyDatabase1095::getALERecipientPK_1()
{
    return attempt("Unable to get recipient key. ", 0,
                   [&] { return statementStore().maxKey(kLines.maxKey); });
}

int CompanyDatabase1095::getALERecipientPK_2()
{
    return attempt("Unable to get recipient key. ", 0,
                   [&] { return statementStore().maxKey(kCovered.maxKey); });
}

// ------------------------------------------------------------------ reading

bool CompanyDatabase1095::FillALERecipient(RecipientALEInfo& info, CppSQLite3Query& query)
{
    return attempt("Unable to fill recipient info. ", false, [&] {
        lw::store::QueryRow row(query);
        ReadEmployeeRow(info, row);
        return true;
    });
}

bool CompanyDatabase1095::FillALERecipient_1(RecipientALEInfo& info, CppSQLite3Query& query)
{
    return attempt("Unable to fill recipient info. ", false, [&] {
        lw::store::QueryRow row(query);
        lw::store::ReadColumns(info, row, lw::ale::EmployeeLineColumns());
        return true;
    });
}

bool CompanyDatabase1095::FillALERecipient2(RecipientALEInfo& info, CppSQLite3Query& query)
{
    return attempt("Unable to fill recipient info. ", false, [&] {
        lw::store::QueryRow row(query);
        lw::store::ReadColumns(info, row, lw::ale::EmployeeCoveredColumns());
        return true;
    });
}

RecipientALEInfo CompanyDatabase1095::getALERecipientInfo(int pk)
{
    return attempt("Unable to get recipient info. ", R(), [&] {
        Store store = statementStore();
        R record;
        {
            StatementUse query(store.prepared(kEmployee.select));
            query->bindInt(1, pk);
            if (!query->step()) {
                // No such employee: the empty record, not one read from NULLs.
                return R();
            }
            ReadEmployeeRow(record, *query);
        }
        ReadChild(store, record, kLines, pk);
        ReadChild(store, record, kCovered, pk);
        return record;
    });
}

std::function<RecipientALEInfo(int)> CompanyDatabase1095::readALERecipientsInListOrder(std::vector<int> keys,
                                                                                       bool whole)
{
    static const std::string employeesSql = [] {
        std::vector<std::string_view> names = lw::store::NamesOf(kEmployee.columns);
        names.insert(names.end(), {"pk", "Company_FK"});
        return lw::store::RowsInListOrderSql(kEmployee.table, "pk", names);
    }();
    static const std::string linesSql =
        lw::store::RowsInListOrderSql(kLines.table, "Rec_C_1_FK", lw::store::NamesOf(kLines.columns));
    static const std::string coveredSql =
        lw::store::RowsInListOrderSql(kCovered.table, "Rec_C_1_FK", lw::store::NamesOf(kCovered.columns));
    struct Rows {
        Rows(sqlite3* db, std::span<const int> keys, bool whole) : employee(db, employeesSql, keys)
        {
            if (whole) {
                lines.emplace(db, linesSql, keys);
                covered.emplace(db, coveredSql, keys);
            }
        }
        lw::store::RowsInListOrder employee;
        std::optional<lw::store::RowsInListOrder> lines, covered;
    };
    const auto readOne = [this](int key) { return getALERecipientInfo(key); };
    const auto rows = attempt("Unable to get recipient info. ", std::shared_ptr<Rows>(),
                              [&] { return std::make_shared<Rows>(statementStore().db, keys, whole); });
    if (!rows) {
        return lw::store::ReadInListOrder<R>(std::move(keys), nullptr, readOne);
    }
    const auto readAt = [this, rows, whole](std::size_t position) {
        return attempt("Unable to get recipient info. ", std::optional<R>(), [&] {
            R record;
            if (!rows->employee.seek(position)) {
                // No such employee: the empty record, and no child rows.
                return std::optional<R>(record);
            }
            ReadEmployeeRow(record, rows->employee.row());
            if (whole) {
                lw::store::ReadRowAt(*rows->lines, position, record, kLines.columns);
                lw::store::ReadRowAt(*rows->covered, position, record, kCovered.columns);
            }
            return std::optional<R>(std::move(record));
        });
    };
    return lw::store::ReadInListOrder<R>(std::move(keys), readAt, readOne);
}

void CompanyDatabase1095::readALERecipientChecks(const std::vector<int>& keys, CheckedFields fields,
                                                 const std::function<void(const RecipientALEInfo&)>& each)
{
    // In the order of CheckedFields.
    static const lw::store::CheckedColumns<R> reads[] = {
        {kEmployee.table, lw::ale::EmployeeMainColumns(), {"name", "Mname", "Lname", "validated"}},
        {kEmployee.table,
         lw::ale::EmployeeMainColumns(),
         {"name", "Mname", "Lname", "SSN", "Address", "City", "State", "Zip", "validated"}},
        {kEmployee.table, lw::ale::EmployeeMainColumns(), {"corrected"}},
        {kEmployee.table, lw::ale::EmployeeMainColumns(), {"name", "Lname", "corrected"}},
        // An employee of Form 1095-C has no sponsor.
        {kEmployee.table, lw::ale::EmployeeMainColumns(), {"name", "Mname", "Lname", "validated"}},
    };
    const lw::store::CheckedColumns<R>& read = reads[static_cast<int>(fields)];
    std::size_t done = 0;
    attempt("Unable to get recipient info. ", [&] {
        lw::store::ReadEachInListOrder<R>(statementStore().db, read.sql, keys, read.columns, each, done);
    });
    // What the statement could not read is read key by key.
    for (; done < keys.size(); ++done) {
        each(getALERecipientInfo(keys[done]));
    }
}

// ------------------------------------------------------------------ writing
//
// The stored texts are written already trimmed of their trailing blanks, so no
// second pass over the rows is needed; the caller's record keeps its texts.
// Each write runs in one transaction level: a failure rolls back all it wrote.

bool CompanyDatabase1095::insertALERecipientInfo(RecipientALEInfo info)
{
    return aleWrite("Unable to insert recipient info. ", [&](Store& store) { InsertEmployee(store, info); });
}

bool CompanyDatabase1095::updateALERecipientInfo(RecipientALEInfo info)
{
    return updateKeepingNumbers("recipient_C_1", info.getPK(), info.getSSN(), info.getCompany_FK(), [&] {
        return aleWrite("Unable to update recipient info. ",
                        [&](Store& store) { WriteEmployee(store, info, kUpdate); });
    });
}

bool CompanyDatabase1095::updateALERecipientInfo(RecipientALEInfo info, const std::vector<bool>& lineColumns,
                                                 const std::vector<bool>& coveredColumns)
{
    return updateKeepingNumbers("recipient_C_1", info.getPK(), info.getSSN(), info.getCompany_FK(), [&] {
        return aleWrite("Unable to update recipient info. ", [&](Store& store) {
            WriteEmployee(store, info, kUpdate, &lineColumns, &coveredColumns);
        });
    });
}

bool CompanyDatabase1095::RemoveSpace_ALERecipient(RecipientALEInfo* info)
{
    R record = *info;
    return aleWrite("Unable to update recipient info. ",
                    [&](Store& store) { WriteEmployee(store, record, kTrim); });
}

bool CompanyDatabase1095::insertALERecipientInfo_1(RecipientALEInfo* info, int employeeKey)
{
    return aleWrite("Unable to insert recipient info. ",
                    [&](Store& store) { InsertChild(store, *info, kLines, employeeKey); });
}

bool CompanyDatabase1095::insertALERecipientInfo_2(RecipientALEInfo* info, int employeeKey)
{
    return aleWrite("Unable to insert recipient info. ",
                    [&](Store& store) { InsertChild(store, *info, kCovered, employeeKey); });
}

bool CompanyDatabase1095::updateALERecipientInfo_1(RecipientALEInfo* info)
{
    return aleWrite("Unable to update recipient info. ",
                    [&](Store& store) { WriteRow(store, *info, kLines, kUpdate); });
}

bool CompanyDatabase1095::updateALERecipientInfo_2(RecipientALEInfo* info)
{
    return aleWrite("Unable to update recipient info. ",
                    [&](Store& store) { WriteRow(store, *info, kCovered, kUpdate); });
}

// ------------------------------------------------------------------ lists, count, delete
//
// After a failure the lists return the employees read so far.

std::vector<RecipientALEInfo>
CompanyDatabase1095::execRecipientALEListQuery(std::vector<CompanyALEInfo> employers, std::string name,
                                               int sortDirection, int /*unused*/, int statusFilter)
{
    std::vector<RecipientALEInfo> employees;
    attempt("Unableto select recipient list. ", [&] {
        Store store = statementStore();
        const std::string sql = EmployeeListSql(name, sortDirection, statusFilter);
        for (auto& employer : employers) {
            ReadEmployees(store, sql, employer.getPK(), true, employees);
        }
    });
    return employees;
}

std::vector<RecipientALEInfo>
CompanyDatabase1095::execRecipientALEListQueryPrior(std::vector<CompanyALEInfo> employers, std::string name,
                                                    int sortDirection, int unused, int statusFilter)
{
    return execRecipientALEListQuery(std::move(employers), std::move(name), sortDirection, unused,
                                     statusFilter);
}

std::vector<RecipientALEInfo> CompanyDatabase1095::getALERecipients(int employerKey)
{
    std::vector<RecipientALEInfo> employees;
    attempt("Unable to select recipients. ", [&] {
        Store store = statementStore();
        ReadEmployees(store, "select * from recipient_C_1 where (Company_FK = ?);", employerKey, true,
                      employees);
    });
    return employees;
}
// The employer's employees as getALERecipients reads them.
const lw::store::SqlText kEmployeesOf("select * from recipient_C_1 where (Company_FK = ?);");

bool CompanyDatabase1095::readALEEmployeeKeys(int employerKey, std::vector<int>& keys,
                                              const std::function<bool(std::size_t)>& read)
{
    Store store = statementStore();
    StatementUse query(store.prepared(kEmployeesOf));
    query->bindInt(1, employerKey);
    return lw::store::ReadKeys(*query, "pk", keys, read);
}

bool CompanyDatabase1095::readALEEmployee(int key, int employerKey, std::size_t count,
                                          RecipientALEInfo& record)
{
    Store store = statementStore();
    {
        StatementUse query(store.prepared(kEmployee.select));
        query->bindInt(1, key);
        if (!query->step()) {
            return false;
        }
        ReadEmployeeRow(record, *query);
    }
    // As ReadChildren: among many employees, the first child row kept under
    // the employer counts; among a few, or without one, the first of the
    // employee's own.
    static const lw::store::SqlText linesOfEmployer(
        "select * from recipient_C_2 where Rec_C_1_FK = (?) and Company_FK = (?);");
    static const lw::store::SqlText coveredOfEmployer(
        "select * from recipient_C_3 where Rec_C_1_FK = (?) and Company_FK = (?);");
    const std::pair<const Table*, const lw::store::SqlText*> children[] = {{&kLines, &linesOfEmployer},
                                                                           {&kCovered, &coveredOfEmployer}};
    for (const auto& [child, ofEmployer] : children) {
        if (count > kBatchThreshold) {
            StatementUse query(store.prepared(*ofEmployer));
            query->bindInt(1, key);
            query->bindInt(2, employerKey);
            if (query->step()) {
                lw::store::ReadColumns(record, *query, child->columns);
                continue;
            }
        }
        ReadChild(store, record, *child, key);
    }
    return true;
}

std::vector<RecipientALEInfo> CompanyDatabase1095::getRecipientInfo2(int employerKey, int sortDirection,
                                                                     int /*unused*/, int statusFilter)
{
    std::vector<RecipientALEInfo> employees;
    attempt("Unable to select recipients. ", [&] {
        Store store = statementStore();
        std::string sql = "select * from recipient_C_1 where (company_FK = ?) ";
        sql += lw::StatusFilterClause(statusFilter);
        sql += EmployeeOrder(sortDirection);
        ReadEmployees(store, sql, employerKey, false, employees);
    });
    return employees;
}

int CompanyDatabase1095::GetRecipientALEListCount(int employerKey)
{
    return attempt("Unable to count recipients. ", 0, [&] {
        return statementStore().count("select count(*) from recipient_C_1 where (company_FK = ?);",
                                      employerKey);
    });
}

bool CompanyDatabase1095::deleteALERecipient(RecipientALEInfo info)
{
    const int key = info.getPK();
    static const lw::store::EmployeeDeleteSql kDelete("recipient_C_1", {"recipient_C_3", "recipient_C_2"},
                                                      "Rec_C_1_FK");
    return aleWrite("Unable to delete recipient info. ",
                    [&](Store& store) { store.deleteEmployee(kDelete, key); });
}

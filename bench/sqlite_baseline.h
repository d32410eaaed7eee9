/*
 * Times plain SQLite storage of recipient and employer records so benchmarks can set it beside the
 * stores. InsertSql turns either store's column table into an insert statement, and Bind fills it
 * in that same table order after the leading key columns. Indexes and Read bring rows back by
 * matching result columns by name. Insert functions prepare their statements once, then bind, step
 * and reset them for each record inside one transaction. Read functions load the main rows first,
 * map each primary key to its vector slot, and then fold the child rows into those records; every
 * row is owned by kEmployerKey.
 */
#pragma once
// What the benchmarks compare the stores with: plain SQLite, prepared
// statements bound by hand from the stores' own column tables, in one
// transaction. Each benchmark is a program of its own that includes this.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"

#include <chrono>
#include <functional>
#include <span>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace lw::bench {

using R = RecipientALEInfo;
using G = RecipientGENInfo;
using Columns = std::span<const lw::ale::Column<R>>;
using Clock = std::chrono::steady_clock;

// The employer (or filer) the benchmarks store their recipients under.
constexpr int kEmployerKey = 0;

// Returns the elapsed steady-clock time of work in seconds; if work throws, the exception
// propagates and no time is returned.
inline double Seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// SQLITE_ROW and SQLITE_DONE count as success because step results pass through here too; any
// other code throws with the connection's latest error message.
inline void Check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Owns one prepared statement and finalizes it when it goes out of scope, so a statement lives
// only as long as the block that prepared it.
struct Prepared {
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    Prepared(sqlite3* connection, const std::string& sql) : db(connection)
    {
        Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr));
    }
    ~Prepared() { sqlite3_finalize(statement); }
};

// The two stores describe their columns in tables of their own; these overloads
// give the baseline one way to name, bind and read both.
template <class A> const char* NameOf(const lw::ale::Column<A>& column)
{
    return column.name;
}
inline const char* NameOf(const lw::genstore::Column<G>& column)
{
    return column.name;
}
// Every column of the first store is written, while the second store writes only columns flagged
// kInsert; InsertSql and Bind both filter with this, so placeholders and bind positions stay in
// step.
template <class A> bool Inserted(const lw::ale::Column<A>&)
{
    return true;
}
inline bool Inserted(const lw::genstore::Column<G>& column)
{
    return column.has(lw::genstore::kInsert);
}
inline bool ReadBack(const lw::ale::Column<R>&)
{
    return true;
}
// Only columns flagged kRead are fetched back; Indexes gives the rest -1 so Read skips them.
inline bool ReadBack(const lw::genstore::Column<G>& column)
{
    return column.has(lw::genstore::kRead);
}

inline void BindText(sqlite3_stmt* statement, int position, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is often a
    // temporary, such as a ScrambleText result, that dies when the call returns.
    sqlite3_bind_text(statement, position, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

template <class A>
void BindValue(sqlite3_stmt* statement, int position, const lw::ale::Column<A>& column, A& record)
{
    switch (column.kind) {
    case lw::ale::Kind::Text:
        BindText(statement, position, column.getText(record));
        break;
    // Scrambled columns are stored scrambled and turned back by DescrambleText in ReadValue.
    case lw::ale::Kind::Scrambled:
        BindText(statement, position, lwDatabase::ScrambleText(column.getText(record)));
        break;
    case lw::ale::Kind::Int:
        sqlite3_bind_int(statement, position, column.getInt(record));
        break;
    case lw::ale::Kind::Flag:
    case lw::ale::Kind::FlagNonZero:
        sqlite3_bind_int(statement, position, column.getFlag(record) ? 1 : 0);
        break;
    }
}

inline void BindValue(sqlite3_stmt* statement, int position, const lw::genstore::Column<G>& column, G& record)
{
    using lw::genstore::ColumnKind;
    if (column.kind == ColumnKind::Text) {
        BindText(statement, position, column.getText(record));
    } else if (column.kind == ColumnKind::Scrambled) {
        BindText(statement, position, lwDatabase::ScrambleText(column.getText(record)));
    } else if (column.isFlag()) {
        sqlite3_bind_int(statement, position, column.getFlag(record) ? 1 : 0);
    } else {
        // A column flagged kInsertOne is written as 1 whatever the record holds.
        sqlite3_bind_int(statement, position,
                         column.has(lw::genstore::kInsertOne) ? 1 : column.getInt(record));
    }
}

inline std::string TextAt(sqlite3_stmt* statement, int index)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    // A NULL text column reads as an empty string.
    return text == nullptr ? std::string() : std::string(text);
}

inline void ReadValue(sqlite3_stmt* statement, int index, const lw::ale::Column<R>& column, R& record)
{
    // NULL maps by kind: Int becomes -1, Flag becomes false and FlagNonZero becomes true; a stored
    // 0 gives false for both flag kinds.
    const bool null = sqlite3_column_type(statement, index) == SQLITE_NULL;
    switch (column.kind) {
    case lw::ale::Kind::Text:
        column.setText(record, TextAt(statement, index));
        break;
    case lw::ale::Kind::Scrambled:
        column.setText(record, lwDatabase::DescrambleText(TextAt(statement, index)));
        break;
    case lw::ale::Kind::Int:
        column.setInt(record, null ? -1 : sqlite3_column_int(statement, index));
        break;
    case lw::ale::Kind::Flag:
        column.setFlag(record, !null && sqlite3_column_int(statement, index) > 0);
        break;
    case lw::ale::Kind::FlagNonZero:
        column.setFlag(record, null || sqlite3_column_int(statement, index) != 0);
        break;
    }
}

inline void ReadValue(sqlite3_stmt* statement, int index, const lw::genstore::Column<G>& column, G& record)
{
    using lw::genstore::ColumnKind;
    const bool null = sqlite3_column_type(statement, index) == SQLITE_NULL;
    // Using -1 for NULL makes Flag read false (-1 > 0 fails) and FlagNonZero read true (-1 != 0),
    // which matches the other overload.
    const int value = null ? -1 : sqlite3_column_int(statement, index);
    switch (column.kind) {
    case ColumnKind::Text:
        column.setText(record, TextAt(statement, index));
        break;
    case ColumnKind::Scrambled:
        column.setText(record, lwDatabase::DescrambleText(TextAt(statement, index)));
        break;
    case ColumnKind::Int:
        column.setInt(record, value);
        break;
    case ColumnKind::Flag:
        column.setFlag(record, value > 0);
        break;
    case ColumnKind::FlagNonZero:
        column.setFlag(record, value != 0);
        break;
    }
}

// Keys come first, then each inserted column. For example, table "t" with keys {"pk",
// "Company_FK"} and inserted columns a and b gives "insert into t (pk, Company_FK, a, b) values
// (?, ?, ?, ?);".
template <class Table>
inline std::string InsertSql(const char* table, std::initializer_list<const char*> keys, const Table& columns)
{
    std::string names;
    std::string values;
    for (const char* key : keys) {
        names += names.empty() ? "" : ", ";
        names += key;
        values += values.empty() ? "?" : ", ?";
    }
    for (const auto& column : columns) {
        if (Inserted(column)) {
            names += std::string(", ") + NameOf(column);
            values += ", ?";
        }
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + values + ");";
}

template <class Record, class Table>
inline void Bind(sqlite3_stmt* statement, int first, Record& record, const Table& columns)
{
    // SQLite positions are 1-based, so first must be the number of key columns plus one, for
    // example 3 after two keys.
    int position = first;
    for (const auto& column : columns) {
        if (Inserted(column)) {
            BindValue(statement, position++, column, record);
        }
    }
}

// The result columns of a table that a read fills, by exact name (-1: not read).
template <class Table> inline std::vector<int> Indexes(sqlite3_stmt* statement, const Table& columns)
{
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        // If a result set repeats a name, emplace keeps the first occurrence.
        names.emplace(sqlite3_column_name(statement, i), i);
    }
    std::vector<int> indexes;
    for (const auto& column : columns) {
        // names.at throws std::out_of_range when a read-back column is missing from the result, so
        // every query must select all such columns, for example with select *.
        indexes.push_back(ReadBack(column) ? names.at(NameOf(column)) : -1);
    }
    return indexes;
}

template <class Record, class Table>
inline void Read(sqlite3_stmt* statement, const std::vector<int>& indexes, Record& record,
                 const Table& columns)
{
    // indexes must come from Indexes over the same column table, because it is walked in parallel
    // with columns.
    std::size_t i = 0;
    for (const auto& column : columns) {
        if (indexes[i] >= 0) {
            ReadValue(statement, indexes[i], column, record);
        }
        ++i;
    }
}

inline void Run(sqlite3* db, sqlite3_stmt* statement)
{
    Check(db, sqlite3_step(statement));
    // Resetting lets the statement be stepped again; its bindings stay in place until they are
    // bound anew for the next record.
    sqlite3_reset(statement);
}

inline void BaselineInsert(sqlite3* db, std::vector<R>& employees)
{
    // A single transaction around the whole batch keeps SQLite from committing each row on its
    // own.
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    Prepared main(db, InsertSql("recipient_C_1", {"pk", "Company_FK"}, lw::ale::EmployeeMainColumns()));
    Prepared lines(
        db, InsertSql("recipient_C_2", {"pk", "Rec_C_1_FK", "Company_FK"}, lw::ale::EmployeeLineColumns()));
    Prepared covered(db, InsertSql("recipient_C_3", {"pk", "Rec_C_1_FK", "Company_FK"},
                                   lw::ale::EmployeeCoveredColumns()));
    // Each employee's position, counting from 0, becomes the pk of its main row and both the pk
    // and the parent key of its two child rows.
    int key = 0;
    for (auto& employee : employees) {
        sqlite3_bind_int(main.statement, 1, key);
        sqlite3_bind_int(main.statement, 2, kEmployerKey);
        Bind(main.statement, 3, employee, lw::ale::EmployeeMainColumns());
        Run(db, main.statement);
        // Each employee yields exactly one line row and one covered row, bound from the same
        // record with different column tables.
        for (auto* child : {&lines, &covered}) {
            sqlite3_bind_int(child->statement, 1, key);
            sqlite3_bind_int(child->statement, 2, key);
            sqlite3_bind_int(child->statement, 3, kEmployerKey);
            Bind(child->statement, 4, employee,
                 child == &lines ? lw::ale::EmployeeLineColumns() : lw::ale::EmployeeCoveredColumns());
            Run(db, child->statement);
        }
        ++key;
    }
    Check(db, sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr));
}

// The employees a recipient_C_1 query selects, completed from the employer's child rows.
inline std::vector<R> BaselineRead(sqlite3* db, const std::string& mainSql)
{
    std::vector<R> employees;
    std::unordered_map<int, std::size_t> byKey;
    {
        // The inner scope finalizes the main statement before the child queries run.
        Prepared main(db, mainSql);
        // mainSql must take the employer key as its only parameter and return the pk as result
        // column 0.
        sqlite3_bind_int(main.statement, 1, kEmployerKey);
        const auto indexes = Indexes(main.statement, lw::ale::EmployeeMainColumns());
        while (sqlite3_step(main.statement) == SQLITE_ROW) {
            R employee;
            Read(main.statement, indexes, employee, lw::ale::EmployeeMainColumns());
            // The pk is set after Read, so the value from column 0 is what ends up stored.
            employee.setPK(sqlite3_column_int(main.statement, 0));
            // byKey maps each pk to its slot in employees; on a duplicate pk, the first row keeps
            // the slot.
            byKey.emplace(employee.getPK(), employees.size());
            employees.push_back(std::move(employee));
        }
    }
    for (const char* table : {"recipient_C_2", "recipient_C_3"}) {
        const Columns columns = std::string(table) == "recipient_C_2" ? lw::ale::EmployeeLineColumns()
                                                                      : lw::ale::EmployeeCoveredColumns();
        Prepared child(db, "select * from " + std::string(table) + " where Company_FK = ?;");
        sqlite3_bind_int(child.statement, 1, kEmployerKey);
        const auto indexes = Indexes(child.statement, columns);
        while (sqlite3_step(child.statement) == SQLITE_ROW) {
            // Result column 1 of a child row is taken as its parent's key. Rows whose parent was
            // not selected are skipped, and a later row for the same parent overwrites fields the
            // earlier one set.
            const auto found = byKey.find(sqlite3_column_int(child.statement, 1));
            if (found != byKey.end()) {
                Read(child.statement, indexes, employees[found->second], columns);
            }
        }
    }
    return employees;
}

inline void BaselineInsertB(sqlite3* db, std::vector<G>& recipients)
{
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    Prepared main(db, InsertSql("recipient_B_1", {"pk"}, lw::genstore::RecipientColumns()));
    Prepared covered(db,
                     InsertSql("recipient_B_2", {"pk", "recipient_B_1_FK"}, lw::genstore::CoveredColumns()));
    Prepared sponsor(db,
                     InsertSql("recipient_B_3", {"pk", "recipient_B_1_FK"}, lw::genstore::SponsorColumns()));
    int key = 0;
    for (auto& recipient : recipients) {
        sqlite3_bind_int(main.statement, 1, key);
        Bind(main.statement, 2, recipient, lw::genstore::RecipientColumns());
        Run(db, main.statement);
        for (auto* child : {&covered, &sponsor}) {
            sqlite3_bind_int(child->statement, 1, key);
            sqlite3_bind_int(child->statement, 2, key);
            Bind(child->statement, 3, recipient,
                 child == &covered ? lw::genstore::CoveredColumns() : lw::genstore::SponsorColumns());
            Run(db, child->statement);
        }
        ++key;
    }
    Check(db, sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr));
}

// The recipients a recipient_B_1 query selects, completed from the filer's child rows when asked.
inline std::vector<G> BaselineReadB(sqlite3* db, const std::string& mainSql, bool withChildren)
{
    std::vector<G> recipients;
    std::unordered_map<int, std::size_t> byKey;
    {
        Prepared main(db, mainSql);
        sqlite3_bind_int(main.statement, 1, kEmployerKey);
        const auto indexes = Indexes(main.statement, lw::genstore::RecipientColumns());
        while (sqlite3_step(main.statement) == SQLITE_ROW) {
            G recipient;
            Read(main.statement, indexes, recipient, lw::genstore::RecipientColumns());
            // Unlike the employee read, the pk is taken from result column 1 of the main query.
            recipient.setPK(sqlite3_column_int(main.statement, 1));
            byKey.emplace(recipient.getPK(), recipients.size());
            recipients.push_back(std::move(recipient));
        }
    }
    // Without children, only the main rows' columns are filled.
    if (!withChildren) {
        return recipients;
    }
    for (const char* table : {"recipient_B_2", "recipient_B_3"}) {
        const auto& columns = std::string(table) == "recipient_B_2" ? lw::genstore::CoveredColumns()
                                                                    : lw::genstore::SponsorColumns();
        Prepared child(db, "select * from " + std::string(table) + " where company_FK = ?;");
        sqlite3_bind_int(child.statement, 1, kEmployerKey);
        const auto indexes = Indexes(child.statement, columns);
        while (sqlite3_step(child.statement) == SQLITE_ROW) {
            // As in BaselineRead, result column 1 gives the parent key and unmatched rows are
            // ignored.
            const auto found = byKey.find(sqlite3_column_int(child.statement, 1));
            if (found != byKey.end()) {
                Read(child.statement, indexes, recipients[found->second], columns);
            }
        }
    }
    return recipients;
}

// One Form 1094-C employer as its three rows, in one transaction.
inline void BaselineInsertEmployer(sqlite3* db, CompanyALEInfo& employer)
{
    // Unlike the recipient inserts, a failed begin throws here.
    Check(db, sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr));
    {
        Prepared main(db, InsertSql("companies_C_1", {"pk"}, lw::ale::EmployerMainColumns()));
        sqlite3_bind_int(main.statement, 1, kEmployerKey);
        Bind(main.statement, 2, employer, lw::ale::EmployerMainColumns());
        Run(db, main.statement);
        // Each pass copies a span by value; its column table chooses both the child table and the
        // bound fields.
        for (const auto columns : {lw::ale::EmployerMonthlyColumns(), lw::ale::EmployerMemberColumns()}) {
            // The table is chosen by comparing storage addresses, which holds only while each call
            // to EmployerMonthlyColumns returns a view of the same storage.
            const char* table = columns.data() == lw::ale::EmployerMonthlyColumns().data() ? "companies_C_2"
                                                                                           : "companies_C_3";
            // Both key columns, the parent key and the pk, are bound to kEmployerKey, so each
            // child table gets one row for the employer.
            Prepared child(db, InsertSql(table, {"Comp_C_1_FK", "pk"}, columns));
            sqlite3_bind_int(child.statement, 1, kEmployerKey);
            sqlite3_bind_int(child.statement, 2, kEmployerKey);
            Bind(child.statement, 3, employer, columns);
            Run(db, child.statement);
        }
    }
    Check(db, sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr));
}

// An employee's Form 1095-C lines as the IRS takes them: every month coded,
// with an amount and a safe harbor, the employee's own coverage self-insured.
inline void CodeEveryMonth(RecipientALEInfo& e, int n)
{
    // Values are derived from n so that records differ. For example, n = 1234 gives an age of 20 +
    // 34 = 54 and a monthly share of 9000 + 234 = 9234; ages stay within 20..59 and shares within
    // 9000..9999.
    e.setStartMonth(1);
    e.setEmpage(20 + n % 40);
    e.setAllOffCov("None");
    for (int month = 1; month <= 12; ++month) {
        // Even months get "1E" and odd months "1B", while all twelve months get section "2C".
        e.setOffCov(month, month % 2 == 0 ? "1E" : "1B");
        e.setEmpShare(month, 9000 + n % 1000);
        e.setSection(month, "2C");
    }
    e.setSelfCoverage(true);
}

} // namespace lw::bench

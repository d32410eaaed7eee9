// Benchmark of the two stores against plain SQLite with the same values.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j3 --target store_bench
//   build/bench/bin/store_bench [count...]
//
// For 1,000, 10,000 and 20,000 fully filled Form 1095-C employees and Form
// 1095-B recipients, on a real file in a temporary folder, it (a) inserts them
// through the store inside one import transaction, (b) reads them all back and
// (c) runs a filtered, sorted list. The baseline does the same work with plain
// prepared statements on the values as the file holds them (identifying
// numbers already scrambled, computed before the clock starts) and reads them
// back as they are stored. Each figure is the median of three runs; the ratio
// is store/baseline. Last it times the migration of a version-10 file holding
// that many employees of each form family to the current version.

#include "bench/bench_home.h"
#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_schema.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using R = RecipientALEInfo;
using G = RecipientGENInfo;
using lw::store::Kind;
using Clock = std::chrono::steady_clock;

// The one employer every benchmark record belongs to: FillAll stores it in each record's
// Company_FK, the baseline binds it as the employer key and as every read's parameter, and
// RunStore gives it to the employer and filer it lists.
constexpr int kEmployerKey = 0;
// Each figure is the median of this many runs; with three it is the middle value once the times
// are sorted.
constexpr int kRuns = 3;

// Wall-clock time of one call of `work`, in seconds, from the steady clock, so changes to the
// system clock do not affect it.
double Seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every column of the tables given a value: texts after their column's name,
// numbers and flags varying with the record and the column.
template <class Rec, class Tables> void FillAll(Rec& record, int n, const Tables& tables)
{
    // Counts columns across all three tables, not per table, so two Int columns of one record
    // differ even when they sit in different tables.
    int i = 0;
    for (lw::store::Columns<Rec> columns : tables) {
        for (const auto& column : columns) {
            ++i;
            switch (column.kind) {
            case Kind::Text:
                // The first six characters of the column's name plus the record number; a column
                // named "address" gets "addres7" for record 7.
                column.setText(record, std::string(column.name).substr(0, 6) + std::to_string(n));
                break;
            case Kind::Scrambled:
                // A nine-digit number unique to the record, 100000007 for record 7, which
                // StoredRow scrambles for the baseline.
                column.setText(record, std::to_string(100000000 + n));
                break;
            case Kind::Int:
                // For record 3 and the fifth column overall this stores (3 + 5) % 50000 = 8; the
                // modulus keeps every value below 50000.
                column.setInt(record, (n + i) % 50000);
                break;
            case Kind::Flag:
            case Kind::FlagNonZero:
                // Alternates with the running column count, so record 3's fifth column gets (3 +
                // 5) % 2 == 0, true.
                column.setFlag(record, (n + i) % 2 == 0);
                break;
            }
        }
    }
    // Set after the loop so it replaces whatever the loop gave the last-name column: record 8 gets
    // "Brown8", and record 2 gets "Sanchez2", one of the S names the list query selects.
    static const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    record.setLName(std::string(kLastNames[n % 6]) + std::to_string(n % 97));
    // Every fourth record is validated, which the list's status filter and the baseline's
    // validated = '1' condition depend on.
    record.setValidated(n % 4 == 0);
    record.setCompany_FK(kEmployerKey);
}

// The employee's main table and its two child tables, in the order StoredRow, InsertSql and
// BaselineRead index them as 0, 1 and 2.
std::array<lw::store::Columns<R>, 3> EmployeeTables()
{
    return {lw::ale::EmployeeMainColumns(), lw::ale::EmployeeLineColumns(),
            lw::ale::EmployeeCoveredColumns()};
}

// The recipient's three tables in the same main, first child, second child order as
// EmployeeTables.
std::array<lw::store::Columns<G>, 3> RecipientTables()
{
    return {lw::genstore::RecipientColumns(), lw::genstore::CoveredColumns(), lw::genstore::SponsorColumns()};
}

// ------------------------------------------------------------ baseline

void Check(sqlite3* db, int rc)
{
    // Treats SQLITE_ROW and SQLITE_DONE as success as well, so the same check wraps prepare, exec
    // and step; any other code throws with the connection's last error message.
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

// Owns one prepared statement and finalizes it when it goes out of scope; copying is deleted so a
// statement is never finalized twice.
struct Prepared {
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    Prepared(sqlite3* connection, const std::string& sql) : db(connection)
    {
        Check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr));
    }
    ~Prepared() { sqlite3_finalize(statement); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

// One value as the file holds it.
struct Value {
    // Chooses between binding `chars` as text and `number` as an integer; the other member is left
    // unused.
    bool text = false;
    int number = 0;
    std::string chars;
};
using Row = std::vector<Value>;
// A record's rows in its three tables.
using Rows = std::array<Row, 3>;

// The values the store writes for a new record, as the file holds them.
template <class Rec> Row StoredRow(Rec& record, lw::store::Columns<Rec> columns)
{
    // Keeps only columns marked for insert, in column order, which is the order InsertSql lists
    // them, so position i of the row binds to the i-th column placeholder after the keys.
    Row row;
    for (const auto& column : columns) {
        if (!column.has(lw::store::kInsert)) {
            continue;
        }
        Value value;
        value.text = column.isText();
        if (column.kind == Kind::Scrambled) {
            // Scrambled here, before any clock starts, so the baseline's insert time does not
            // include scrambling.
            value.chars = lwDatabase::ScrambleText(column.getText(record));
        } else if (value.text) {
            value.chars = column.getText(record);
        } else if (column.has(lw::store::kInsertOne)) {
            // Columns marked kInsertOne are stored as 1 whatever the record holds.
            value.number = 1;
        } else {
            // Flags become 0 or 1; other numbers are stored as the record's integer.
            value.number = column.isFlag() ? (column.getFlag(record) ? 1 : 0) : column.getInt(record);
        }
        row.push_back(std::move(value));
    }
    return row;
}

// One Rows per record, holding its main row and its two child rows, built once per count and
// reused by every baseline run.
template <class Rec, class Tables>
std::vector<Rows> StoredRows(std::vector<Rec>& records, const Tables& tables)
{
    std::vector<Rows> rows;
    rows.reserve(records.size());
    for (Rec& record : records) {
        rows.push_back(
            {StoredRow(record, tables[0]), StoredRow(record, tables[1]), StoredRow(record, tables[2])});
    }
    return rows;
}

// The names of a record's three tables and the keys the store writes before
// the columns: the main row's own key and, for employees, the employer's; the
// child rows' own key, the main row's and, for employees, the employer's.
struct Family {
    // Main table first, then the two child tables, matching the order of the column lists.
    std::array<const char*, 3> tables;
    // Bound before the columns; Run gives the first of them the record's key and any others the
    // employer key.
    std::vector<const char*> mainKeys;
    // For employees: own key, link to the main row, employer key; for recipients only own key and
    // link, so no employer key is bound among the keys.
    std::vector<const char*> childKeys;
    const char* childLink; // the child tables' link to the main row
    const char* employerLink;
    // The main table's first-name column, used by ListSql in its filter and as the second sort
    // key.
    const char* firstName;
};

// Each child row reuses the record's key as its own pk, which stays unique because every record
// has exactly one row in each child table.
const Family kEmployees{{"recipient_C_1", "recipient_C_2", "recipient_C_3"},
                        {"pk", "Company_FK"},
                        {"pk", "Rec_C_1_FK", "Company_FK"},
                        "Rec_C_1_FK",
                        "Company_FK",
                        "name"};
// The recipient tables' employer column is spelled company_FK, which BaselineRead's child queries
// and the read-all query use.
const Family kRecipients{{"recipient_B_1", "recipient_B_2", "recipient_B_3"},
                         {"pk"},
                         {"pk", "recipient_B_1_FK"},
                         "recipient_B_1_FK",
                         "company_FK",
                         "respo_name"};

// For the employee main table this gives "insert into recipient_C_1 (pk, Company_FK, …) values (?,
// ?, …);" with one placeholder for each insert column; the first key gets no leading comma, so at
// least one key is expected, as both families give.
template <class Rec>
std::string InsertSql(const char* table, const std::vector<const char*>& keys,
                      lw::store::Columns<Rec> columns)
{
    std::string names;
    std::string values;
    for (const char* key : keys) {
        names += names.empty() ? "" : ", ";
        names += key;
        values += values.empty() ? "?" : ", ?";
    }
    for (const auto& column : columns) {
        // The same kInsert filter as StoredRow, which keeps placeholders and row values in step.
        if (column.has(lw::store::kInsert)) {
            names += std::string(", ") + column.name;
            values += ", ?";
        }
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + values + ");";
}

// Binds the keys (the record's own key, then the employer's after the first
// `ownKeys` ones) and the row's values, and runs the insert.
void Run(sqlite3* db, sqlite3_stmt* statement, std::size_t keyCount, std::size_t ownKeys, int key,
         const Row& row)
{
    // Positions are 1-based in SQLite: keys first, then the row's values in order.
    int position = 1;
    for (std::size_t k = 0; k < keyCount; ++k) {
        // Keys before `ownKeys` take the record's key, the rest the employer's: with the employee
        // child keys and ownKeys 2 this binds pk = key, Rec_C_1_FK = key, Company_FK = 0.
        sqlite3_bind_int(statement, position++, k < ownKeys ? key : kEmployerKey);
    }
    for (const Value& value : row) {
        if (value.text) {
            // SQLITE_STATIC makes SQLite use the string without copying it, so the row must
            // outlive the step; the caller's rows do.
            sqlite3_bind_text(statement, position++, value.chars.data(), int(value.chars.size()),
                              SQLITE_STATIC);
        } else {
            sqlite3_bind_int(statement, position++, value.number);
        }
    }
    Check(db, sqlite3_step(statement));
    // Reset lets the statement run again for the next record; every position is rebound each time,
    // so no old binding carries over.
    sqlite3_reset(statement);
}

template <class Rec, class Tables>
void BaselineInsert(sqlite3* db, const Family& family, const Tables& tables, const std::vector<Rows>& rows)
{
    // The whole insert runs in one transaction, like the store's import transaction, so both sides
    // commit once.
    Check(db, sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr));
    Prepared main(db, InsertSql<Rec>(family.tables[0], family.mainKeys, tables[0]));
    Prepared first(db, InsertSql<Rec>(family.tables[1], family.childKeys, tables[1]));
    Prepared second(db, InsertSql<Rec>(family.tables[2], family.childKeys, tables[2]));
    // Records get keys 0, 1, 2, … in the order of `rows`, the same key for the main row and both
    // child rows.
    int key = 0;
    for (const Rows& record : rows) {
        Run(db, main.statement, family.mainKeys.size(), 1, key, record[0]);
        Run(db, first.statement, family.childKeys.size(), 2, key, record[1]);
        Run(db, second.statement, family.childKeys.size(), 2, key, record[2]);
        ++key;
    }
    // The prepared statements outlive the commit and are finalized when the function returns.
    Check(db, sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr));
}

// The stored values of the columns a read fills, by result position.
template <class Rec> std::vector<int> ReadIndexes(sqlite3_stmt* statement, lw::store::Columns<Rec> columns)
{
    // Maps each name in the result of select * to its position; emplace keeps the first position
    // when a name repeats.
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        names.emplace(sqlite3_column_name(statement, i), i);
    }
    std::vector<int> indexes;
    for (const auto& column : columns) {
        if (column.has(lw::store::kRead)) {
            // Throws std::out_of_range when a column to read is not in the result, which main
            // reports as an error.
            indexes.push_back(names.at(column.name));
        }
    }
    return indexes;
}

// The values a read gives, as plain strings and numbers of one table each:
// what any reader ends with, without a container per row or value.
struct Values {
    // Values of all rows of one table appended in read-column order, so a reader keeps one flat
    // list per kind instead of a container per row.
    std::vector<std::string> texts;
    std::vector<int> numbers;
    // Only filled for child tables: the position in the main result of the record each child row
    // belongs to.
    std::vector<std::size_t> records; // the record each row of a child table belongs to
};

void ReadRow(sqlite3_stmt* statement, const std::vector<int>& indexes, Values& into)
{
    for (const int index : indexes) {
        // The stored type decides: text is copied, anything else is read as an integer, so a NULL
        // becomes 0.
        if (sqlite3_column_type(statement, index) == SQLITE_TEXT) {
            // Copies exactly the reported byte count instead of relying on the terminating zero.
            into.texts.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, index)));
        } else {
            into.numbers.push_back(sqlite3_column_int(statement, index));
        }
    }
}

// The position of the first result column with this exact name, or -1 when there is none.
int ColumnNamed(sqlite3_stmt* statement, const char* name)
{
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        if (std::string(sqlite3_column_name(statement, i)) == name) {
            return i;
        }
    }
    return -1;
}

// The records a main-table query selects, completed from the employer's child rows when asked.
template <class Rec, class Tables>
std::size_t BaselineRead(sqlite3* db, const Family& family, const Tables& tables, const std::string& mainSql,
                         bool withChildren)
{
    // One Values per table, filled by main and child reads in table order.
    std::array<Values, 3> values;
    // Maps each selected main row's pk to its position in the result, the index recorded for child
    // rows.
    std::unordered_map<int, std::size_t> byKey;
    {
        // The scope finalizes the main statement before the child queries run.
        Prepared main(db, mainSql);
        // Both the read-all query and ListSql have exactly one parameter, the employer link.
        sqlite3_bind_int(main.statement, 1, kEmployerKey);
        const auto indexes = ReadIndexes<Rec>(main.statement, tables[0]);
        const int pk = ColumnNamed(main.statement, "pk");
        while (sqlite3_step(main.statement) == SQLITE_ROW) {
            // emplace ignores a repeated pk, so the count returned is the number of distinct main
            // rows.
            byKey.emplace(sqlite3_column_int(main.statement, pk), byKey.size());
            ReadRow(main.statement, indexes, values[0]);
        }
    }
    // Children are read per table for the whole employer and kept only when their link names a
    // selected main row; for a list, rows of records outside the list are read and dropped.
    if (withChildren) {
        for (std::size_t t = 1; t < 3; ++t) {
            Prepared child(db, "select * from " + std::string(family.tables[t]) + " where " +
                                   family.employerLink + " = ?;");
            sqlite3_bind_int(child.statement, 1, kEmployerKey);
            const auto indexes = ReadIndexes<Rec>(child.statement, tables[t]);
            const int link = ColumnNamed(child.statement, family.childLink);
            while (sqlite3_step(child.statement) == SQLITE_ROW) {
                const auto found = byKey.find(sqlite3_column_int(child.statement, link));
                if (found != byKey.end()) {
                    values[t].records.push_back(found->second);
                    ReadRow(child.statement, indexes, values[t]);
                }
            }
        }
    }
    // Only the main-row count is returned; Report compares it with the store's count.
    return byKey.size();
}

// ------------------------------------------------------------ run

struct Figures {
    // Seconds for the insert, the full read and the list.
    double insert = 0;
    double read = 0;
    double list = 0;
    // How many records the full read and the list returned, compared between store and baseline.
    std::size_t readCount = 0;
    std::size_t listCount = 0;
};

// The store's list takes this pattern; the baseline's SQL filters on names starting with S, and
// Report's count check ties the two together.
const char* const kListPattern = "S*";
constexpr int kListDirection = 1;
// A status code given only to the store's list; the baseline expresses the same restriction as
// validated = '1'.
constexpr int kListStatus = 6; // validated

// For employees: "select * from recipient_C_1 where ((Lname like 'S%') or (name like 'S%') or
// (Mname like 'S%')) and (Company_FK = ?) and (validated = '1') ORDER BY Lname COLLATE NOCASE
// DESC, name COLLATE NOCASE DESC;"; SQLite's LIKE ignores ASCII case by default.
std::string ListSql(const Family& family)
{
    const std::string name = family.firstName;
    return "select * from " + std::string(family.tables[0]) + " where ((Lname like 'S%') or (" + name +
           " like 'S%') or (Mname like 'S%')) and (" + family.employerLink +
           " = ?) and (validated = '1') ORDER BY Lname COLLATE NOCASE DESC, " + name +
           " COLLATE NOCASE DESC;";
}

// Times the insert inside one import transaction, the full read and the list.
template <class Insert, class ReadAll, class List>
Figures Measure(CompanyDatabase1095& db, Insert insert, ReadAll readAll, List list)
{
    // The three phases run in order on the same file: the read finds what the insert committed,
    // and the list runs over the same rows.
    Figures figures;
    figures.insert = Seconds([&] {
        // The guard is built inside the timed call, so opening and committing the transaction
        // count towards the insert time.
        TransactionGuard import(db);
        insert();
        import.commit();
    });
    // Read and list run outside any explicit transaction.
    figures.read = Seconds([&] { figures.readCount = readAll(); });
    figures.list = Seconds([&] { figures.listCount = list(); });
    return figures;
}

// Store side of one run: creates a new file, times employees then recipients in it, and returns
// the employee figures first.
std::pair<Figures, Figures> RunStore(const std::string& path, std::vector<R>& employees,
                                     std::vector<G>& recipients)
{
    CompanyDatabase1095 db;
    if (!db.Init(path, false, true)) {
        throw std::runtime_error("cannot create " + path);
    }
    // Only the key is set; the list query needs just the employer to filter on.
    CompanyALEInfo employer;
    employer.setPK(kEmployerKey);
    const Figures c = Measure(
        db,
        [&] {
            for (auto& employee : employees) {
                // Any failed insert ends the benchmark with an exception instead of timing a
                // partial import.
                if (!db.insertALERecipientInfo(employee)) {
                    throw std::runtime_error("store insert failed");
                }
            }
        },
        [&] { return db.getALERecipients(kEmployerKey).size(); },
        [&] {
            return db.execRecipientALEListQuery({employer}, kListPattern, kListDirection, 0, kListStatus)
                .size();
        });
    // The recipient list is filtered by a filer carrying the same key 0.
    CompanyGENInfo filer;
    filer.setPK(kEmployerKey);
    const Figures b = Measure(
        db,
        [&] {
            for (auto& recipient : recipients) {
                if (!db.insertGENRecipientInfo(recipient)) {
                    throw std::runtime_error("store insert failed");
                }
            }
        },
        [&] { return db.getGENRecipients(kEmployerKey).size(); },
        [&] {
            return db.execRecipientGENListQuery({filer}, kListPattern, kListDirection, 0, kListStatus).size();
        });
    db.Close();
    return {c, b};
}

// Baseline side of one run, on its own file so the two sides never share rows or caches of one
// connection.
std::pair<Figures, Figures> RunBaseline(const std::string& path, const std::vector<Rows>& employees,
                                        const std::vector<Rows>& recipients)
{
    {
        // The store creates the file and closes it before the plain connection opens it, so the
        // baseline works on the same tables and indexes without the store's code in the timed
        // part.
        CompanyDatabase1095 schema; // the same schema, indexes included, as the store's file
        if (!schema.Init(path, false, true)) {
            throw std::runtime_error("cannot create " + path);
        }
        schema.Close();
    }
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    const auto c = EmployeeTables();
    const auto b = RecipientTables();
    // Read-all queries select by employer key; BaselineRead adds the children.
    const std::string allEmployees = "select * from recipient_C_1 where Company_FK = ?;";
    const std::string allRecipients = "select * from recipient_B_1 where company_FK = ?;";
    Figures fc;
    fc.insert = Seconds([&] { BaselineInsert<R>(db, kEmployees, c, employees); });
    fc.read = Seconds([&] { fc.readCount = BaselineRead<R>(db, kEmployees, c, allEmployees, true); });
    // The employee list also reads the matching child rows.
    fc.list = Seconds([&] { fc.listCount = BaselineRead<R>(db, kEmployees, c, ListSql(kEmployees), true); });
    Figures fb;
    fb.insert = Seconds([&] { BaselineInsert<G>(db, kRecipients, b, recipients); });
    fb.read = Seconds([&] { fb.readCount = BaselineRead<G>(db, kRecipients, b, allRecipients, true); });
    fb.list =
        Seconds([&] { fb.listCount = BaselineRead<G>(db, kRecipients, b, ListSql(kRecipients), false); });
    sqlite3_close(db);
    return {fc, fb};
}

double Median(std::vector<double> values)
{
    // Sorts a copy and takes the middle element; for three runs this is the second smallest time.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of each figure over the runs.
Figures MedianOf(const std::vector<Figures>& runs)
{
    // Row counts come from the first run; each time is the median of its own phase, so the three
    // medians can come from different runs.
    Figures median = runs.front();
    std::vector<double> insert, read, list;
    for (const Figures& run : runs) {
        insert.push_back(run.insert);
        read.push_back(run.read);
        list.push_back(run.list);
    }
    median.insert = Median(insert);
    median.read = Median(read);
    median.list = Median(list);
    return median;
}

void Print(const char* what, double store, double baseline, std::size_t count)
{
    // The ratio is store over baseline, so above 1 means the store is slower: 0.600 s against
    // 0.400 s prints 1.50.
    std::printf("  %-26s store %8.3f s   baseline %8.3f s   ratio %5.2f   (%zu rows)\n", what, store,
                baseline, store / baseline, count);
}

bool Report(const char* form, int count, const Figures& store, const Figures& baseline)
{
    std::printf("%s: %d, fully filled\n", form, count);
    Print("(a) insert, one transaction", store.insert, baseline.insert, std::size_t(count));
    Print("(b) read all back", store.read, baseline.read, store.readCount);
    Print("(c) filtered, sorted list", store.list, baseline.list, store.listCount);
    // A difference in row counts means the two sides did not return the same records, so the run
    // is reported as failed even though the times are printed.
    if (store.readCount != baseline.readCount || store.listCount != baseline.listCount) {
        std::printf("  row counts differ: baseline read %zu, list %zu\n", baseline.readCount,
                    baseline.listCount);
        return false;
    }
    return true;
}

bool Measure(const std::string& folder, int count)
{
    // Records are built and filled once per count and reused for every run, outside all timing.
    std::vector<R> employees(static_cast<std::size_t>(count));
    std::vector<G> recipients(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        FillAll(employees[static_cast<std::size_t>(n)], n, EmployeeTables());
        FillAll(recipients[static_cast<std::size_t>(n)], n, RecipientTables());
    }
    const std::vector<Rows> storedEmployees = StoredRows(employees, EmployeeTables());
    const std::vector<Rows> storedRecipients = StoredRows(recipients, RecipientTables());
    std::vector<Figures> storeC, storeB, baseC, baseB;
    for (int run = 0; run < kRuns; ++run) {
        // A tag such as "1000-2" gives each run and count fresh file names, so no run opens an
        // earlier file.
        const std::string tag = std::to_string(count) + "-" + std::to_string(run);
        // The store run goes first in each run, then the baseline; both files are deleted before
        // the next run.
        const auto [c, b] = RunStore(folder + "/store" + tag + ".db", employees, recipients);
        const auto [pc, pb] =
            RunBaseline(folder + "/baseline" + tag + ".db", storedEmployees, storedRecipients);
        storeC.push_back(c);
        storeB.push_back(b);
        baseC.push_back(pc);
        baseB.push_back(pb);
        std::filesystem::remove(folder + "/store" + tag + ".db");
        std::filesystem::remove(folder + "/baseline" + tag + ".db");
    }
    // Both reports are printed even when the first one fails.
    const bool sameC = Report("Form 1095-C employees", count, MedianOf(storeC), MedianOf(baseC));
    const bool sameB = Report("Form 1095-B recipients", count, MedianOf(storeB), MedianOf(baseB));
    std::fflush(stdout);
    return sameC && sameB;
}

// A file as an edition of schema version 10 left it, with `count` employees of
// each form family (a few columns of each row filled).
void WriteVersion10(const std::string& path, int count)
{
    // Tables and columns of a step below this number are the ones a version-10 file has.
    constexpr int kVersion = 10;
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("begin;");
    for (const lw::schema::Table& table : lw::schema::CompanyTables()) {
        // Tables created at step 10 or later did not exist in version 10 and are left out, as are
        // columns added at step 10 or later.
        if (table.createdAtStep >= kVersion) {
            continue;
        }
        std::string columns;
        for (const lw::schema::Column& column : table.columns) {
            if (column.addedAtStep < kVersion) {
                columns += (columns.empty() ? "" : ", ") + column.name + " " + column.type;
            }
        }
        exec("create table " + table.name + " (" + columns + ");");
    }
    for (const lw::schema::Index& index : lw::schema::CompanyIndexes()) {
        // Indexes with a negative step are never created here, only those of steps 0 to 9.
        if (index.createdAtStep >= 0 && index.createdAtStep < kVersion) {
            exec("create index " + index.name + " on " + index.table + " (" + index.columns + ");");
        }
    }
    // Records the file as version 10, which makes opening it with the store run the migration.
    exec("insert into database (pk, current_version, in_use, year, name, isBackup) values (0, 10, 0, 2024, "
         "'', 0);");
    exec("insert into logins (pk, userType, name, password, fontSize) values (0, 1, 's', 'x', 14), "
         "(1, 1, 'Default', 'y', 14);");
    exec("insert into companies_C_1 (pk, name) values (0, 'Cedar');");
    exec("insert into companies_B (pk, name) values (0, 'Cedar');");
    // Each of the `count` records gets one row in each of the six tables, keyed by its number,
    // with the child rows linked to the main row of the same number.
    for (int n = 0; n < count; ++n) {
        const std::string k = std::to_string(n);
        exec("insert into recipient_C_1 (pk, Company_FK, name, Lname, State, void) values (" + k +
             ", 0, 'Ann', 'Lee', 'Oregon-OR', 0);");
        exec("insert into recipient_C_2 (Company_FK, Rec_C_1_FK, pk, All_Off_Cov, Jan_off_Cov) values (0, " +
             k + ", " + k + ", '', '1E');");
        exec("insert into recipient_C_3 (Company_FK, Rec_C_1_FK, pk, name1, SSN1) values (0, " + k + ", " +
             k + ", 'Mia', '41');");
        exec("insert into recipient_B_1 (company_FK, pk, respo_name, Lname, state) values (0, " + k +
             ", 'Tom', 'Ray', 'Oregon-OR');");
        exec("insert into recipient_B_2 (company_FK, recipient_B_1_FK, pk, name1) values (0, " + k + ", " +
             k + ", 'Eve');");
        exec("insert into recipient_B_3 (company_FK, recipient_B_1_FK, pk, name) values (0, " + k + ", " + k +
             ", 'Works');");
    }
    // All creation and inserts commit in one transaction, and none of it is timed.
    exec("commit;");
    sqlite3_close(db);
}

// Opens version-10 files of the counts, which migrates them; prints the
// median time and the time per thousand employees.
bool MeasureMigration(const std::string& folder, const std::vector<int>& counts)
{
    std::printf("Migration of a version-10 file, employees of each form family\n");
    for (const int count : counts) {
        std::vector<double> times;
        // Each run writes a new file, because the timed open migrates it in place.
        for (int run = 0; run < kRuns; ++run) {
            const std::string path =
                folder + "/v10-" + std::to_string(count) + "-" + std::to_string(run) + ".db";
            WriteVersion10(path, count);
            CompanyDatabase1095 db;
            bool opened = false;
            // Only the store's open is timed, which performs the migration.
            times.push_back(Seconds([&] { opened = db.Init(path, false, true); }));
            // A successful open is not enough; the file must also report the current schema
            // version afterwards, else the measurement stops.
            if (!opened || db.GetVersion(false) != lw::schema::kCurrentVersion) {
                std::printf("  %d: the migration failed: %s\n", count, db.lastErrorText().c_str());
                return false;
            }
            db.Close();
            std::filesystem::remove(path);
        }
        const double median = Median(times);
        // Per thousand is the median scaled by 1000 / count: 2.500 s for 20000 employees prints
        // 0.125 s.
        std::printf("  %-8d %8.3f s   %8.3f s per 1,000\n", count, median, median * 1000.0 / count);
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        // std::atoi turns an argument that is not a number into 0.
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        // Without arguments the three default counts run.
        counts = {1000, 10000, 20000};
    }
    const std::string home = MakeBenchHome("lw-store-bench");
    if (home.empty()) {
        return 1;
    }
    // Points into `home`, which stays alive until main returns.
    const char* folder = home.c_str();
    // The online core count is printed so figures from different machines can be told apart.
    std::printf("medians of %d runs, %ld cores\n", kRuns, sysconf(_SC_NPROCESSORS_ONLN));
    int status = 0;
    try {
        for (const int count : counts) {
            // Each count is measured even after a failing one; any failure sets the exit status to
            // 1.
            status |= Measure(folder, count) ? 0 : 1;
        }
        // Migration runs last, over the same counts.
        status |= MeasureMigration(folder, counts) ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "store_bench: %s\n", error.what());
        // An exception ends all remaining measurements but still reaches the folder removal below.
        status = 1;
    }
    // Removes the whole temporary folder, including any file a failed migration left behind.
    std::filesystem::remove_all(folder);
    return status;
}

// Benchmark of the Form 1095-C employee store against plain prepared statements.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target store_bench
//   build/bench/bin/store_bench [employees [recipients]]
//
// On a real file in a temporary folder it (a) inserts fully filled Form 1095-C
// employees (and Form 1095-B recipients) through the store inside one import
// transaction, (b) reads them all back and (c) runs a filtered, sorted list;
// then does the same work with prepared statements bound by hand in one
// transaction, and prints each time with the ratio store/baseline. Both counts
// default to 10,000.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using R = RecipientALEInfo;
using G = RecipientGENInfo;
using Columns = std::span<const lw::ale::Column<R>>;
using Clock = std::chrono::steady_clock;

constexpr int kEmployerKey = 0;

double Seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Every stored field of employee n given; every fourth one is validated, last names vary.
R Employee(int n)
{
    R employee;
    int i = 0;
    for (Columns columns : {lw::ale::EmployeeMainColumns(), lw::ale::EmployeeLineColumns(),
                            lw::ale::EmployeeCoveredColumns()}) {
        for (const auto& column : columns) {
            ++i;
            switch (column.kind) {
            case lw::ale::Kind::Text:
                column.setText(employee, std::string(column.name).substr(0, 6) + std::to_string(n));
                break;
            case lw::ale::Kind::Scrambled:
                column.setText(employee, std::to_string(100000000 + n));
                break;
            case lw::ale::Kind::Int:
                column.setInt(employee, (n + i) % 50000);
                break;
            case lw::ale::Kind::Flag:
            case lw::ale::Kind::FlagNonZero:
                column.setFlag(employee, (n + i) % 2 == 0);
                break;
            }
        }
    }
    static const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    employee.setLName(std::string(kLastNames[n % 6]) + std::to_string(n % 97));
    employee.setValidated(n % 4 == 0);
    employee.setCompany_FK(kEmployerKey);
    return employee;
}

// Every stored field of Form 1095-B recipient n given, in the same pattern.
G Recipient(int n)
{
    G recipient;
    int i = 0;
    for (const auto* columns : {&lw::genstore::RecipientColumns(), &lw::genstore::CoveredColumns(),
                                &lw::genstore::SponsorColumns()}) {
        for (const auto& column : *columns) {
            ++i;
            switch (column.kind) {
            case lw::genstore::ColumnKind::Text:
                column.setText(recipient, column.name.substr(0, 6) + std::to_string(n));
                break;
            case lw::genstore::ColumnKind::TaxNumber:
                column.setText(recipient, std::to_string(100000000 + n));
                break;
            case lw::genstore::ColumnKind::Int:
                column.setInt(recipient, (n + i) % 50000);
                break;
            case lw::genstore::ColumnKind::Flag:
            case lw::genstore::ColumnKind::FlagNonZero:
                column.setInt(recipient, (n + i) % 2);
                break;
            }
        }
    }
    static const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    recipient.setLName(std::string(kLastNames[n % 6]) + std::to_string(n % 97));
    recipient.setValidated(n % 4 == 0);
    recipient.setCompany_FK(kEmployerKey);
    return recipient;
}

// ------------------------------------------------------------ baseline

void Check(sqlite3* db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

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
const char* NameOf(const lw::ale::Column<R>& column)
{
    return column.name;
}
const char* NameOf(const lw::genstore::Column<G>& column)
{
    return column.name.c_str();
}
bool Inserted(const lw::ale::Column<R>&)
{
    return true;
}
bool Inserted(const lw::genstore::Column<G>& column)
{
    return column.has(lw::genstore::kInsert);
}
bool ReadBack(const lw::ale::Column<R>&)
{
    return true;
}
bool ReadBack(const lw::genstore::Column<G>& column)
{
    return column.has(lw::genstore::kRead);
}

void BindText(sqlite3_stmt* statement, int position, const std::string& text)
{
    sqlite3_bind_text(statement, position, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void BindValue(sqlite3_stmt* statement, int position, const lw::ale::Column<R>& column, R& record)
{
    switch (column.kind) {
    case lw::ale::Kind::Text:
        BindText(statement, position, column.getText(record));
        break;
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

void BindValue(sqlite3_stmt* statement, int position, const lw::genstore::Column<G>& column, G& record)
{
    using lw::genstore::ColumnKind;
    if (column.kind == ColumnKind::Text) {
        BindText(statement, position, column.getText(record));
    } else if (column.kind == ColumnKind::TaxNumber) {
        BindText(statement, position, lwDatabase::ScrambleText(column.getText(record)));
    } else {
        sqlite3_bind_int(statement, position,
                         column.has(lw::genstore::kInsertOne) ? 1 : column.getInt(record));
    }
}

std::string TextAt(sqlite3_stmt* statement, int index)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text == nullptr ? std::string() : std::string(text);
}

void ReadValue(sqlite3_stmt* statement, int index, const lw::ale::Column<R>& column, R& record)
{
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

void ReadValue(sqlite3_stmt* statement, int index, const lw::genstore::Column<G>& column, G& record)
{
    using lw::genstore::ColumnKind;
    const bool null = sqlite3_column_type(statement, index) == SQLITE_NULL;
    const int value = null ? -1 : sqlite3_column_int(statement, index);
    switch (column.kind) {
    case ColumnKind::Text:
        column.setText(record, TextAt(statement, index));
        break;
    case ColumnKind::TaxNumber:
        column.setText(record, lwDatabase::DescrambleText(TextAt(statement, index)));
        break;
    case ColumnKind::Int:
        column.setInt(record, value);
        break;
    case ColumnKind::Flag:
        column.setInt(record, value > 0 ? 1 : 0);
        break;
    case ColumnKind::FlagNonZero:
        column.setInt(record, value != 0 ? 1 : 0);
        break;
    }
}

template <class Table>
std::string InsertSql(const char* table, std::initializer_list<const char*> keys, const Table& columns)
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
void Bind(sqlite3_stmt* statement, int first, Record& record, const Table& columns)
{
    int position = first;
    for (const auto& column : columns) {
        if (Inserted(column)) {
            BindValue(statement, position++, column, record);
        }
    }
}

// The result columns of a table that a read fills, by exact name (-1: not read).
template <class Table> std::vector<int> Indexes(sqlite3_stmt* statement, const Table& columns)
{
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        names.emplace(sqlite3_column_name(statement, i), i);
    }
    std::vector<int> indexes;
    for (const auto& column : columns) {
        indexes.push_back(ReadBack(column) ? names.at(NameOf(column)) : -1);
    }
    return indexes;
}

template <class Record, class Table>
void Read(sqlite3_stmt* statement, const std::vector<int>& indexes, Record& record, const Table& columns)
{
    std::size_t i = 0;
    for (const auto& column : columns) {
        if (indexes[i] >= 0) {
            ReadValue(statement, indexes[i], column, record);
        }
        ++i;
    }
}

void Run(sqlite3* db, sqlite3_stmt* statement)
{
    Check(db, sqlite3_step(statement));
    sqlite3_reset(statement);
}

void BaselineInsert(sqlite3* db, std::vector<R>& employees)
{
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    Prepared main(db, InsertSql("recipient_C_1", {"pk", "Company_FK"}, lw::ale::EmployeeMainColumns()));
    Prepared lines(
        db, InsertSql("recipient_C_2", {"pk", "Rec_C_1_FK", "Company_FK"}, lw::ale::EmployeeLineColumns()));
    Prepared covered(db, InsertSql("recipient_C_3", {"pk", "Rec_C_1_FK", "Company_FK"},
                                   lw::ale::EmployeeCoveredColumns()));
    int key = 0;
    for (auto& employee : employees) {
        sqlite3_bind_int(main.statement, 1, key);
        sqlite3_bind_int(main.statement, 2, kEmployerKey);
        Bind(main.statement, 3, employee, lw::ale::EmployeeMainColumns());
        Run(db, main.statement);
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
std::vector<R> BaselineRead(sqlite3* db, const std::string& mainSql)
{
    std::vector<R> employees;
    std::unordered_map<int, std::size_t> byKey;
    {
        Prepared main(db, mainSql);
        sqlite3_bind_int(main.statement, 1, kEmployerKey);
        const auto indexes = Indexes(main.statement, lw::ale::EmployeeMainColumns());
        while (sqlite3_step(main.statement) == SQLITE_ROW) {
            R employee;
            Read(main.statement, indexes, employee, lw::ale::EmployeeMainColumns());
            employee.setPK(sqlite3_column_int(main.statement, 0));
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
            const auto found = byKey.find(sqlite3_column_int(child.statement, 1));
            if (found != byKey.end()) {
                Read(child.statement, indexes, employees[found->second], columns);
            }
        }
    }
    return employees;
}

void BaselineInsertB(sqlite3* db, std::vector<G>& recipients)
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
std::vector<G> BaselineReadB(sqlite3* db, const std::string& mainSql, bool withChildren)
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
            recipient.setPK(sqlite3_column_int(main.statement, 1));
            byKey.emplace(recipient.getPK(), recipients.size());
            recipients.push_back(std::move(recipient));
        }
    }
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
            const auto found = byKey.find(sqlite3_column_int(child.statement, 1));
            if (found != byKey.end()) {
                Read(child.statement, indexes, recipients[found->second], columns);
            }
        }
    }
    return recipients;
}

// ------------------------------------------------------------ run

struct Figures {
    double insert = 0;
    double read = 0;
    double list = 0;
    std::size_t readCount = 0;
    std::size_t listCount = 0;
};

const char* const kListPattern = "S*";
constexpr int kListDirection = 1;
constexpr int kListStatus = 6; // validated
const std::string kListWhere = "((Lname like 'S%') or (%NAME% like 'S%') or (Mname like 'S%')) and "
                               "(%FK% = ?) and (validated = '1') ORDER BY Lname COLLATE NOCASE DESC, "
                               "%NAME% COLLATE NOCASE DESC;";

std::string ListSql(const char* table, const char* nameColumn, const char* keyColumn)
{
    std::string where = kListWhere;
    for (const auto& [word, value] : {std::pair{"%NAME%", nameColumn}, {"%FK%", keyColumn}}) {
        for (auto at = where.find(word); at != std::string::npos; at = where.find(word)) {
            where.replace(at, std::string(word).size(), value);
        }
    }
    return "select * from " + std::string(table) + " where " + where;
}

// Times the insert inside one import transaction, the full read and the list.
template <class Insert, class ReadAll, class List>
Figures Measure(CompanyDatabase1095& db, Insert insert, ReadAll readAll, List list)
{
    Figures figures;
    figures.insert = Seconds([&] {
        TransactionGuard import(db);
        insert();
        import.commit();
    });
    figures.read = Seconds([&] { figures.readCount = readAll(); });
    figures.list = Seconds([&] { figures.listCount = list(); });
    return figures;
}

std::pair<Figures, Figures> RunStore(const std::string& path, std::vector<R>& employees,
                                     std::vector<G>& recipients)
{
    CompanyDatabase1095 db;
    if (!db.Init(path, false, true)) {
        throw std::runtime_error("cannot create " + path);
    }
    CompanyALEInfo employer;
    employer.setPK(kEmployerKey);
    const Figures c = Measure(
        db,
        [&] {
            for (auto& employee : employees) {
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
    CompanyGENInfo filer;
    filer.setPK(kEmployerKey);
    const Figures b = Measure(
        db,
        [&] {
            for (auto& recipient : recipients) {
                db.insertGENRecipientInfo(recipient);
            }
        },
        [&] { return db.getGENRecipients(kEmployerKey).size(); },
        [&] {
            return db.execRecipientGENListQuery({filer}, kListPattern, kListDirection, 0, kListStatus).size();
        });
    db.Close();
    return {c, b};
}

std::pair<Figures, Figures> RunBaseline(const std::string& path, std::vector<R>& employees,
                                        std::vector<G>& recipients)
{
    {
        CompanyDatabase1095 schema; // the same schema as the store's file
        if (!schema.Init(path, false, true)) {
            throw std::runtime_error("cannot create " + path);
        }
        schema.Close();
    }
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    Figures c;
    c.insert = Seconds([&] { BaselineInsert(db, employees); });
    c.read = Seconds(
        [&] { c.readCount = BaselineRead(db, "select * from recipient_C_1 where Company_FK = ?;").size(); });
    c.list = Seconds(
        [&] { c.listCount = BaselineRead(db, ListSql("recipient_C_1", "name", "Company_FK")).size(); });
    Figures b;
    b.insert = Seconds([&] { BaselineInsertB(db, recipients); });
    b.read = Seconds([&] {
        b.readCount = BaselineReadB(db, "select * from recipient_B_1 where company_FK = ?;", true).size();
    });
    b.list = Seconds([&] {
        b.listCount = BaselineReadB(db, ListSql("recipient_B_1", "respo_name", "company_FK"), false).size();
    });
    sqlite3_close(db);
    return {c, b};
}

void Print(const char* what, double store, double baseline, std::size_t count)
{
    std::printf("  %-26s store %8.3f s   baseline %8.3f s   ratio %5.2f   (%zu rows)\n", what, store,
                baseline, store / baseline, count);
}

bool Report(const char* form, int count, const Figures& store, const Figures& baseline)
{
    std::printf("%s: %d, fully filled\n", form, count);
    Print("(a) insert, one transaction", store.insert, baseline.insert, std::size_t(count));
    Print("(b) read all back", store.read, baseline.read, store.readCount);
    Print("(c) filtered, sorted list", store.list, baseline.list, store.listCount);
    if (store.readCount != baseline.readCount || store.listCount != baseline.listCount) {
        std::printf("  row counts differ: baseline read %zu, list %zu\n", baseline.readCount,
                    baseline.listCount);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int employeeCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int recipientCount = argc > 2 ? std::atoi(argv[2]) : 10000;
    char folderTemplate[] = "/tmp/lw-store-bench-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", folder, 1);
    int status = 0;
    try {
        std::vector<R> employees;
        for (int n = 0; n < employeeCount; ++n) {
            employees.push_back(Employee(n));
        }
        std::vector<G> recipients;
        for (int n = 0; n < recipientCount; ++n) {
            recipients.push_back(Recipient(n));
        }
        const auto [storeC, storeB] = RunStore(std::string(folder) + "/store.db", employees, recipients);
        const auto [baseC, baseB] = RunBaseline(std::string(folder) + "/baseline.db", employees, recipients);
        const bool sameC = Report("Form 1095-C employees", employeeCount, storeC, baseC);
        const bool sameB = Report("Form 1095-B recipients", recipientCount, storeB, baseB);
        status = sameC && sameB ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "store_bench: %s\n", error.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}

// Benchmark of the Form 1095-C employee store against plain prepared statements.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target store_bench
//   build/bench/bin/store_bench [employees]
//
// On a real file in a temporary folder it (a) inserts fully filled employees
// through the store inside one import transaction, (b) reads them all back and
// (c) runs a filtered, sorted list; then does the same work with prepared
// statements bound by hand in one transaction, and prints each time with the
// ratio store/baseline.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using R = RecipientALEInfo;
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
    for (Columns columns :
         {lw::ale::EmployeeMainColumns(), lw::ale::EmployeeLineColumns(), lw::ale::EmployeeCoveredColumns()}) {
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

std::string InsertSql(const char* table, const char* keys, int keyCount, Columns columns)
{
    std::string names = keys;
    std::string values;
    for (int i = 0; i < keyCount; ++i) {
        values += i == 0 ? "?" : ", ?";
    }
    for (const auto& column : columns) {
        names += std::string(", ") + column.name;
        values += ", ?";
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + values + ");";
}

void Bind(sqlite3_stmt* statement, int first, R& record, Columns columns)
{
    int position = first;
    for (const auto& column : columns) {
        switch (column.kind) {
        case lw::ale::Kind::Text:
        case lw::ale::Kind::Scrambled: {
            std::string text = column.getText(record);
            if (column.kind == lw::ale::Kind::Scrambled) {
                text = lwDatabase::ScrambleText(text);
            }
            sqlite3_bind_text(statement, position, text.data(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case lw::ale::Kind::Int:
            sqlite3_bind_int(statement, position, column.getInt(record));
            break;
        case lw::ale::Kind::Flag:
        case lw::ale::Kind::FlagNonZero:
            sqlite3_bind_int(statement, position, column.getFlag(record) ? 1 : 0);
            break;
        }
        ++position;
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
    Prepared main(db, InsertSql("recipient_C_1", "pk, Company_FK", 2, lw::ale::EmployeeMainColumns()));
    Prepared lines(db,
                   InsertSql("recipient_C_2", "pk, Rec_C_1_FK, Company_FK", 3, lw::ale::EmployeeLineColumns()));
    Prepared covered(
        db, InsertSql("recipient_C_3", "pk, Rec_C_1_FK, Company_FK", 3, lw::ale::EmployeeCoveredColumns()));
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

// The result columns of a table, by exact name.
std::vector<int> Indexes(sqlite3_stmt* statement, Columns columns)
{
    std::unordered_map<std::string, int> names;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        names.emplace(sqlite3_column_name(statement, i), i);
    }
    std::vector<int> indexes;
    for (const auto& column : columns) {
        indexes.push_back(names.at(column.name));
    }
    return indexes;
}

void Read(sqlite3_stmt* statement, const std::vector<int>& indexes, R& record, Columns columns)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        const int index = indexes[i];
        const bool null = sqlite3_column_type(statement, index) == SQLITE_NULL;
        switch (column.kind) {
        case lw::ale::Kind::Text:
        case lw::ale::Kind::Scrambled: {
            std::string text = null ? std::string()
                                    : reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
            column.setText(record,
                           column.kind == lw::ale::Kind::Scrambled ? lwDatabase::DescrambleText(text) : text);
            break;
        }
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
constexpr int kListStatus = 6;  // validated

Figures RunStore(const std::string& path, std::vector<R>& employees)
{
    CompanyDatabase1095 db;
    if (!db.Init(path, false, true)) {
        throw std::runtime_error("cannot create " + path);
    }
    Figures figures;
    figures.insert = Seconds([&] {
        TransactionGuard import(db);
        for (auto& employee : employees) {
            if (!db.insertALERecipientInfo(employee)) {
                throw std::runtime_error("store insert failed");
            }
        }
        import.commit();
    });
    figures.read = Seconds([&] { figures.readCount = db.getALERecipients(kEmployerKey).size(); });
    CompanyALEInfo employer;
    employer.setPK(kEmployerKey);
    figures.list = Seconds([&] {
        figures.listCount =
            db.execRecipientALEListQuery({employer}, kListPattern, kListDirection, 0, kListStatus).size();
    });
    db.Close();
    return figures;
}

Figures RunBaseline(const std::string& path, std::vector<R>& employees)
{
    {
        CompanyDatabase1095 schema;  // the same schema as the store's file
        if (!schema.Init(path, false, true)) {
            throw std::runtime_error("cannot create " + path);
        }
        schema.Close();
    }
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    Figures figures;
    figures.insert = Seconds([&] { BaselineInsert(db, employees); });
    figures.read = Seconds(
        [&] { figures.readCount = BaselineRead(db, "select * from recipient_C_1 where Company_FK = ?;").size(); });
    figures.list = Seconds([&] {
        figures.listCount =
            BaselineRead(db, "select * from recipient_C_1 where ((Lname like 'S%') or (name like 'S%') or "
                             "(Mname like 'S%')) and (Company_FK = ?) and (validated = '1') "
                             "ORDER BY Lname COLLATE NOCASE DESC, name COLLATE NOCASE DESC;")
                .size();
    });
    sqlite3_close(db);
    return figures;
}

void Print(const char* what, double store, double baseline, std::size_t count)
{
    std::printf("%-26s store %8.3f s   baseline %8.3f s   ratio %5.2f   (%zu rows)\n", what, store, baseline,
                store / baseline, count);
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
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
        employees.reserve(std::size_t(count));
        for (int n = 0; n < count; ++n) {
            employees.push_back(Employee(n));
        }
        const Figures store = RunStore(std::string(folder) + "/store.db", employees);
        const Figures baseline = RunBaseline(std::string(folder) + "/baseline.db", employees);
        std::printf("Form 1095-C employees: %d, fully filled\n", count);
        Print("(a) insert, one transaction", store.insert, baseline.insert, std::size_t(count));
        Print("(b) read all back", store.read, baseline.read, store.readCount);
        Print("(c) filtered, sorted list", store.list, baseline.list, store.listCount);
        if (store.readCount != baseline.readCount || store.listCount != baseline.listCount) {
            std::printf("row counts differ: baseline read %zu, list %zu\n", baseline.readCount,
                        baseline.listCount);
            status = 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "store_bench: %s\n", error.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}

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

#include "bench/sqlite_baseline.h"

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

using namespace lw::bench;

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

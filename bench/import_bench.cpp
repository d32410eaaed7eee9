// Benchmark of the imports end to end against parsing the same file and
// inserting the same rows with prepared statements.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target import_bench
//   build/bench/bin/import_bench [lines]
//
// In a temporary folder that HOME points at, it writes comma-separated files
// of `lines` lines (10,000 by default): Form 1095-C employees (fields 0 to 98,
// 297 and 298, every value valid, every SSN different), Form 1095-B
// recipients (fields 0 to 46, 335 and 336) and Form 1094-C employers. Each is
// imported through its dialog, scripted as a user would answer it, into a
// real company file: the employees and recipients into their employer, the
// employer file into a new database (every line read and checked, the first
// stored). The baseline parses the same file with the same table of fields
// and inserts the same rows with prepared statements in one transaction (for
// the employers, the first employer only). It prints each time and the ratio
// import/baseline; the goal is 3 or less.

#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/shell/app_globals.h"
#include "bench/sqlite_baseline.h"
#include "library/interface/database_holder.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace lw::bench;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

std::string Ssn(int n)
{
    const std::string digits = std::to_string(100000000 + n);
    return digits.substr(0, 3) + "-" + digits.substr(3, 2) + "-" + digits.substr(5);
}

// Valid items for the covered individual k of line n: names, initial, SSN,
// date of birth and the 13 coverage flags.
void CoveredItems(std::vector<std::string>& items, int n, int k)
{
    items.push_back("Kid" + std::to_string(k));
    items.push_back("Q");
    items.push_back("Doe" + std::to_string(n % 97));
    items.push_back(Ssn(500000000 + n * 20 + k));
    items.push_back("2010-01-0" + std::to_string(k));
    for (int month = 0; month < 13; ++month) {
        items.push_back((month + k + n) % 2 == 0 ? "1" : "0");
    }
}

std::string Join(const std::vector<std::string>& items)
{
    std::string line;
    for (const std::string& item : items) {
        line += (line.empty() ? "" : ",") + item;
    }
    return line + "\n";
}

// Form 1095-C: fields 0 to 98, 297, 298.
std::string AleEmployeeLine(int n)
{
    std::vector<std::string> items = {"Ann" + std::to_string(n),
                                      "Q",
                                      "Lee" + std::to_string(n % 97),
                                      std::to_string(n % 900) + " Main St",
                                      "Dayton",
                                      "oh",
                                      "45402",
                                      Ssn(n),
                                      "01",
                                      "42",
                                      "1E",
                                      "102.50",
                                      "2C",
                                      "45402"};
    for (int month = 1; month <= 12; ++month) {
        items.insert(items.end(), {"1E", "102.50", "2C", "45402"});
    }
    items.push_back("1");
    CoveredItems(items, n, 1);
    CoveredItems(items, n, 2);
    items.insert(items.end(), {"US", "0"});
    return Join(items);
}

// Form 1095-B: fields 0 to 46, 335, 336.
std::string GenRecipientLine(int n)
{
    std::vector<std::string> items = {"Ann" + std::to_string(n),
                                      "Marie",
                                      "Lee" + std::to_string(n % 97),
                                      std::to_string(n % 900) + " Main St",
                                      "Dayton",
                                      "oh",
                                      "45402",
                                      Ssn(n),
                                      "1980-02-03",
                                      "B",
                                      "1"};
    CoveredItems(items, n, 1);
    CoveredItems(items, n, 2);
    items.insert(items.end(), {"US", "0"});
    return Join(items);
}

// Form 1094-C: every field, the aggregated group's 30 members included.
std::string AleEmployerLine(int n)
{
    std::vector<std::string> items = {"Employer " + std::to_string(n),
                                      "12-3456789",
                                      "100 Industrial Pkwy",
                                      "Dayton",
                                      "oh",
                                      "45402",
                                      "9375550100",
                                      "Pat",
                                      "Lee",
                                      "0",
                                      "City of Dayton",
                                      "98-7654321",
                                      "1 Civic Sq",
                                      "Dayton",
                                      "oh",
                                      "45402",
                                      "Sam",
                                      "Roe",
                                      "9375550101",
                                      "1",
                                      "250",
                                      "1",
                                      "0",
                                      "0",
                                      "1"};
    for (int period = 0; period < 13; ++period) {
        items.insert(items.end(), {"1", "0", "120", "130", "1"});
    }
    for (int member = 1; member <= 30; ++member) {
        items.push_back("Member " + std::to_string(member));
        items.push_back("11-22" + std::to_string(10000 + member));
    }
    items.insert(items.end(), {"US", "US", "0"});
    return Join(items);
}

// Fields `from` to `to`, then `more`.
std::vector<int> Range(int from, int to, std::initializer_list<int> more = {})
{
    std::vector<int> fields;
    for (int field = from; field <= to; ++field) {
        fields.push_back(field);
    }
    fields.insert(fields.end(), more);
    return fields;
}

std::string WriteLines(const std::string& path, int lines, std::string (*line)(int))
{
    std::ofstream out(path, std::ios::binary);
    for (int n = 0; n < lines; ++n) {
        out << line(n);
    }
    return path;
}

// Presses Import CSV in the dialog, chooses the file and answers OK to what follows.
double ImportThroughDialog(lw::import::ImportDialog& dialog, const std::string& path)
{
    ModalScript script;
    script.Then([&](ModalRun&) {
        dialog.SetFocus(dialog.Ids().importCsv);
        lw::ui::testing::Click(dialog, dialog.Ids().importCsv);
    });
    script.ChooseFile(QString::fromStdString(path));
    script.Then([](ModalRun& run) {
        if (run.Caption() != QStringLiteral("Import Complete")) {
            std::fprintf(stderr, "unexpected \"%s\"\n", run.Caption().toUtf8().constData());
        }
        run.Click(lw::ui::IDOK);
    });
    const double seconds = Seconds([&] { dialog.DoModal(); });
    if (!script.Problems().empty()) {
        throw std::runtime_error(script.Problems().front());
    }
    return seconds;
}

// Parses the file line by line with the table's own conversions.
template <class Record>
std::vector<Record> ParseWithTable(const std::string& path, const lw::import::FieldTable<Record>& table,
                                   const std::vector<int>& columns, std::size_t keep)
{
    std::vector<Record> records;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    const lw::import::ItemContext context{true};
    while (std::getline(in, line)) {
        Record record;
        std::vector<std::string> items;
        lw::import::SplitRecord(line, ',', items);
        for (std::size_t k = 0; k < items.size() && k < columns.size(); ++k) {
            table[static_cast<std::size_t>(columns[k])].store(record, items[k], context);
        }
        if (records.size() < keep) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

std::string NewCompanyFile(const std::string& path)
{
    CompanyDatabase1095 schema;
    if (!schema.Init(path, false, true)) {
        throw std::runtime_error("cannot create " + path);
    }
    schema.Close();
    return path;
}

void Print(const char* what, double import, double baseline, int lines)
{
    std::printf("%-28s import %8.3f s   baseline %8.3f s   ratio %5.2f   (%d lines)\n", what, import,
                baseline, import / baseline, lines);
}

int Run(const std::string& folder, int lines)
{
    const std::string company = NewCompanyFile(folder + "/company.db");
    if (!DatabaseHolder1095::companyDatabase.Init(company, false, true)) {
        throw std::runtime_error("cannot open " + company);
    }
    CompanyALEInfo employer;
    employer.setName("Acme");
    companyALEFacade.AddCompanyALEInfo(employer);
    CompanyGENInfo filer;
    filer.setName("Birch");
    companyGENFacade.AddCompanyInfo(filer);

    // Form 1095-C employees.
    const std::vector<int> aleColumns = Range(0, 98, {297, 298});
    const std::string aleFile = WriteLines(folder + "/employees.csv", lines, AleEmployeeLine);
    currentCompanyPK = kEmployerKey;
    selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(kEmployerKey)};
    importRecALEFacade.InsertcompImportList3(aleColumns);
    lw::ImportALEEmployee aleDialog;
    const double aleImport = ImportThroughDialog(aleDialog, aleFile);
    const auto aleStored = recipientALEFacade.GetRecipientListCount(kEmployerKey);

    // Form 1095-B recipients.
    const std::vector<int> genColumns = Range(0, 46, {335, 336});
    const std::string genFile = WriteLines(folder + "/recipients.csv", lines, GenRecipientLine);
    currentCompanyPK = kEmployerKey;
    selectedGENEmployers = {companyGENFacade.CompanytoViewInfo(kEmployerKey)};
    importRecGENFacade.InsertcompImportList2(genColumns);
    lw::ImportGeneralEmployee genDialog;
    const double genImport = ImportThroughDialog(genDialog, genFile);
    const auto genStored = recipientGENFacade.GetRecipientListCount(kEmployerKey);
    DatabaseHolder1095::companyDatabase.Close();

    // Form 1094-C employers: a new database for the first of them.
    larchwellDir dir;
    dir.Init1();
    if (!DatabaseHolder1095::appDatabase.Init(dir.GetConfigDir() + "Larchwell_1095_2025.db")) {
        throw std::runtime_error("cannot open the application database");
    }
    const std::string employerFile = WriteLines(folder + "/employers.csv", lines, AleEmployerLine);
    {
        CompanyDatabase1095 columns;
        columns.Init(NewCompanyFile(folder + "/columns.db"), false, true);
        columns.Close();
    }
    DatabaseHolder1095::companyDatabase.Init(folder + "/columns.db", false, true);
    importCompALEFacade.InsertcompImportList(Range(0, 152));
    lw::ImportALEEmployer employerDialog;
    const double employerImport = ImportThroughDialog(employerDialog, employerFile);
    DatabaseHolder1095::appDatabase.close();

    // The baselines, each on a new file of the same schema.
    sqlite3* db = nullptr;
    const std::string baseline = NewCompanyFile(folder + "/baseline.db");
    Check(db, sqlite3_open(baseline.c_str(), &db));
    const auto aleTable = lw::import::AleEmployeeFields();
    const double aleBaseline = Seconds([&] {
        auto employees = ParseWithTable(aleFile, aleTable, aleColumns, std::size_t(-1));
        BaselineInsert(db, employees);
    });
    const auto genTable = lw::import::GenEmployeeFields();
    const double genBaseline = Seconds([&] {
        auto recipients = ParseWithTable(genFile, genTable, genColumns, std::size_t(-1));
        BaselineInsertB(db, recipients);
    });
    sqlite3_close(db);
    const auto employerTable = lw::import::AleEmployerFields();
    const double employerBaseline = Seconds([&] {
        auto employers = ParseWithTable(employerFile, employerTable, Range(0, 152), 1);
        const std::string path = NewCompanyFile(folder + "/baseline-employer.db");
        sqlite3* employerDb = nullptr;
        Check(employerDb, sqlite3_open(path.c_str(), &employerDb));
        BaselineInsertEmployer(employerDb, employers.front());
        sqlite3_close(employerDb);
    });

    Print("Form 1095-C employees", aleImport, aleBaseline, lines);
    Print("Form 1095-B recipients", genImport, genBaseline, lines);
    Print("Form 1094-C employer file", employerImport, employerBaseline, lines);
    if (aleStored != lines || genStored != lines) {
        std::printf("stored %d employees and %d recipients of %d lines\n", aleStored, genStored, lines);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int lines = argc > 1 ? std::atoi(argv[1]) : 10000;
    char folderTemplate[] = "/tmp/lw-import-bench-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", (std::string(folder) + "/.config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (std::string(folder) + "/Documents").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::filesystem::create_directories(std::string(folder) + "/Documents");
    QApplication app(argc, argv);
    int status = 1;
    try {
        status = Run(folder, lines);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "import_bench: %s\n", error.what());
    }
    std::filesystem::remove_all(folder);
    return status;
}

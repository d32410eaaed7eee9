// Benchmark of the imports end to end against parsing the same file and
// inserting the same rows with prepared statements.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target import_bench
//   build/bench/bin/import_bench [lines...]
//   build/bench/bin/import_bench --memory [megabytes]
//   build/bench/bin/import_bench --conflicts [lines...]
//   build/bench/bin/import_bench --accented [--conflicts|--once] [lines...]
//   build/bench/bin/import_bench --odd --once [lines...]
//
// For each count of lines (20,000, 60,000 and 200,000 by default), in a new
// temporary folder that HOME points at (made in TMPDIR when that is set), it
// writes comma-separated files of that many lines: Form 1095-C employees (fields 0 to 98,
// 297 and 298, every value valid, every SSN different), Form 1095-B
// recipients (fields 0 to 46, 335 and 336) and Form 1094-C employers. Each is
// imported through its dialog, scripted as a user would answer it, into a
// real company file: the employees and recipients into their employer, the
// employer file into a new database (every line read and checked, the first
// stored). With --accented, every person's name but an initial holds one
// "\u00E9", "\u00F1" or "\u00EB" in place of its second letter. With --once,
// the employee files are imported once each, without the limits (to count
// under callgrind), and the company file is left in the working folder. With
// --odd, the employee files' states and ZIP codes are by turns the odd ones
// files come with (StateItem, ZipItem), each listed line kept.
//
// The baseline is the plain limit of the same work: it reads the same file
// and splits its lines at the commas with plain code, and inserts the rows
// the import stored (values as stored) with prepared statements in one
// transaction, into a new file of the same schema. The rows are streamed from
// the import's file, and the time of reading them alone is taken off. It prints each time and the ratio
// import/baseline; the goal is 2 or less for the employees and recipients at every count, so that an import
// grows with its file as plain SQLite does. The machine may be shared: each figure of the employees is the
// median of three runs, and still noisy.
//
// With --conflicts, the file of each family is imported into an empty
// employer and then again, every line now a conflict and every conflict
// chosen, in turn with its limit, timed whole: the file read and split,
// each item checked and converted as the import stores it, the stored SSNs
// found by their digits in a hash table, and each chosen employee's three
// rows rewritten with one UPDATE each in one transaction. It prints the
// medians, their ratio and the peak resident memory, and checks that the
// import and the limit leave the rows as the first import stored them.

#include "app/common/builtin_lists.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/import/recipient_conflict_import.h"
#include "app/state/app_globals.h"
#include "bench/bench_home.h"
#include "bench/import_files.h"
#include "bench/sqlite_baseline.h"
#include "library/interface/database_holder.h"
#include "library/interface/larchwell_dir.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QFileDialog>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

using namespace lw::bench;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Form 1095-B: fields 0 to 46, 335, 336.
std::string GenRecipientLine(int n)
{
    std::vector<std::string> items = {PersonName("Ann" + Letters(n), n),
                                      PersonName("Marie", n + 2),
                                      PersonName("Lee" + Letters(n % 97), n + 1),
                                      std::to_string(n % 900) + " Main St",
                                      "Dayton",
                                      StateItem(n),
                                      ZipItem(n),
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
                                      "1",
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

// Reads the file and splits each line at the commas with plain code; the
// item count keeps the work from being optimised away.
std::size_t SplitPlainly(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::vector<std::string_view> items;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        items.clear();
        std::size_t from = 0;
        for (std::size_t at = line.find(','); at != std::string::npos; at = line.find(',', from)) {
            items.emplace_back(line.data() + from, at - from);
            from = at + 1;
        }
        items.emplace_back(line.data() + from, line.size() - from);
        count += items.size();
    }
    return count;
}

// Copies the tables' rows from one file into another with one prepared insert
// per table, in one transaction, each value bound as SQLite holds it and each
// row under its rowid (a record's serial), and the file's counter of serials
// written once before the commit, as the import leaves them; or, with
// `insert` false, only steps through the rows and their values. The rows are
// streamed, not held: at 200,000 employees they would not fit in memory.
void CopyRows(const std::string& from, const std::string& to, std::initializer_list<const char*> tables,
              bool insert)
{
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    Check(source, sqlite3_open(from.c_str(), &source));
    Check(target, sqlite3_open(to.c_str(), &target));
    Check(target, sqlite3_exec(target, "begin transaction;", nullptr, nullptr, nullptr));
    std::size_t values = 0;
    for (const char* table : tables) {
        Prepared select(source, std::string("select rowid, * from ") + table + ";");
        const int columns = sqlite3_column_count(select.statement);
        std::string names = "rowid";
        for (int i = 1; i < columns; ++i) {
            names += ", ";
            names += sqlite3_column_name(select.statement, i);
        }
        std::string marks;
        for (int i = 0; i < columns; ++i) {
            marks += i == 0 ? "?" : ", ?";
        }
        Prepared into(target,
                      "insert into " + std::string(table) + " (" + names + ") values (" + marks + ");");
        while (sqlite3_step(select.statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                sqlite3_value* value = sqlite3_column_value(select.statement, i);
                values += static_cast<std::size_t>(sqlite3_value_bytes(value));
                if (insert) {
                    sqlite3_bind_value(into.statement, i + 1, value);
                }
            }
            if (insert) {
                Run(target, into.statement);
            }
        }
    }
    if (insert) {
        Prepared counter(source, "pragma user_version;");
        sqlite3_step(counter.statement);
        const std::string write =
            "pragma user_version = " + std::to_string(sqlite3_column_int64(counter.statement, 0)) + ";";
        Check(target, sqlite3_exec(target, write.c_str(), nullptr, nullptr, nullptr));
    }
    Check(target, sqlite3_exec(target, "commit transaction;", nullptr, nullptr, nullptr));
    sqlite3_close(target);
    sqlite3_close(source);
    if (values == 0) {
        throw std::runtime_error(from + " holds no values");
    }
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
    std::fflush(stdout);
}

constexpr int kRepeats = 3; // the machine is shared: each figure is the median of these

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct EmployeeTimes {
    double ale = 0;
    double gen = 0;
    int aleStored = 0;
    int genStored = 0;
};

// Imports both employee files into a new copy of the empty company file.
EmployeeTimes ImportEmployees(const std::string& company, const std::string& aleFile,
                              const std::string& genFile)
{
    if (!DatabaseHolder1095::companyDatabase.Init(company, false, true)) {
        throw std::runtime_error("cannot open " + company);
    }
    CompanyALEInfo employer;
    employer.setName("Acme");
    companyALEFacade.AddCompanyALEInfo(employer);
    CompanyGENInfo filer;
    filer.setName("Birch");
    companyGENFacade.AddCompanyInfo(filer);
    EmployeeTimes times;

    currentCompanyPK = kEmployerKey;
    selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(kEmployerKey)};
    importRecALEFacade.InsertcompImportList3(Range(0, 98, {297, 298}));
    lw::ImportALEEmployee aleDialog;
    times.ale = ImportThroughDialog(aleDialog, aleFile);
    times.aleStored = recipientALEFacade.GetRecipientListCount(kEmployerKey);

    currentCompanyPK = kEmployerKey;
    selectedGENEmployers = {companyGENFacade.CompanytoViewInfo(kEmployerKey)};
    importRecGENFacade.InsertcompImportList2(Range(0, 46, {335, 336}));
    lw::ImportGeneralEmployee genDialog;
    times.gen = ImportThroughDialog(genDialog, genFile);
    times.genStored = recipientGENFacade.GetRecipientListCount(kEmployerKey);
    DatabaseHolder1095::companyDatabase.Close();
    return times;
}

std::string CopyOf(const std::string& from, const std::string& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
    return to;
}

// Imports both employee files once, without the limits (a run to count
// under callgrind), and leaves the company file the imports stored as
// import-<lines>.db in the working folder, so that two builds' files can be
// compared.
int RunOnce(const std::string& folder, int lines)
{
    const std::string company = NewCompanyFile(folder + "/company.db");
    const std::string aleFile = WriteLines(folder + "/employees.csv", lines, AleEmployeeLine);
    const std::string genFile = WriteLines(folder + "/recipients.csv", lines, GenRecipientLine);
    const EmployeeTimes times = ImportEmployees(company, aleFile, genFile);
    std::printf("Form 1095-C employees %8.3f s, Form 1095-B recipients %8.3f s (%d lines)\n", times.ale,
                times.gen, lines);
    CopyOf(company, "import-" + std::to_string(lines) + ".db");
    return times.aleStored == lines && times.genStored == lines ? 0 : 1;
}

int Run(const std::string& folder, int lines)
{
    const std::string empty = NewCompanyFile(folder + "/empty.db");
    const std::string aleFile = WriteLines(folder + "/employees.csv", lines, AleEmployeeLine);
    const std::string genFile = WriteLines(folder + "/recipients.csv", lines, GenRecipientLine);
    const std::string company = folder + "/company.db";
    std::vector<double> aleTimes;
    std::vector<double> genTimes;
    int aleStored = 0;
    int genStored = 0;
    for (int run = 0; run < kRepeats; ++run) {
        const EmployeeTimes times = ImportEmployees(CopyOf(empty, company), aleFile, genFile);
        aleTimes.push_back(times.ale);
        genTimes.push_back(times.gen);
        aleStored = times.aleStored;
        genStored = times.genStored;
    }
    const double aleImport = Median(aleTimes);
    const double genImport = Median(genTimes);

    // Form 1094-C employers: a new database for the first of them.
    larchwellDir dir;
    dir.Init1();
    if (!DatabaseHolder1095::appDatabase.Init(dir.GetConfigDir() + "Larchwell_1095_2025.db")) {
        throw std::runtime_error("cannot open the application database");
    }
    const std::string employerFile = WriteLines(folder + "/employers.csv", lines, AleEmployerLine);
    DatabaseHolder1095::companyDatabase.Init(CopyOf(empty, folder + "/columns.db"), false, true);
    importCompALEFacade.InsertcompImportList(Range(0, 152));
    lw::ImportALEEmployer employerDialog;
    const double employerImport = ImportThroughDialog(employerDialog, employerFile);
    DatabaseHolder1095::appDatabase.close();

    // The baselines, each on a new file of the same schema: splitting the
    // file, and inserting the rows the import stored, less the time it takes
    // to read those rows from the import's file.
    const std::string employerCompany = dir.GetDir() + "Employer 0 2025.db";
    std::size_t items = 0;
    const auto medianOf = [&](const std::string& file, const std::string& stored,
                              std::initializer_list<const char*> tables) {
        std::vector<double> times;
        for (int run = 0; run < kRepeats; ++run) {
            const std::string target = CopyOf(empty, folder + "/baseline.db");
            const double reading = Seconds([&] { CopyRows(stored, target, tables, false); });
            const double seconds = Seconds([&] {
                items += SplitPlainly(file);
                CopyRows(stored, target, tables, true);
            });
            times.push_back(seconds - reading);
        }
        return Median(times);
    };
    const auto employees = {"recipient_C_1", "recipient_C_2", "recipient_C_3"};
    const auto recipients = {"recipient_B_1", "recipient_B_2", "recipient_B_3"};
    const auto employerRows = {"companies_C_1", "companies_C_2", "companies_C_3"};
    const double aleBaseline = medianOf(aleFile, company, employees);
    const double genBaseline = medianOf(genFile, company, recipients);
    const double employerBaseline = medianOf(employerFile, employerCompany, employerRows);
    if (items == 0) {
        throw std::runtime_error("the files held no items");
    }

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

// The resident memory now and at its highest so far, in bytes.
std::uint64_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    std::uint64_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Opens a new company file with one Form 1094-C employer, selected, and the
// employee columns of the files written here.
void OpenAleEmployer(const std::string& path)
{
    DatabaseHolder1095::companyDatabase.Init(NewCompanyFile(path), false, true);
    CompanyALEInfo employer;
    employer.setName("Acme");
    companyALEFacade.AddCompanyALEInfo(employer);
    currentCompanyPK = kEmployerKey;
    selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(kEmployerKey)};
    importRecALEFacade.InsertcompImportList3(Range(0, 98, {297, 298}));
}

// Imports a Form 1095-C file of about `megabytes` MB and prints how far the
// resident memory rose above what it was before, against the file's size.
int RunMemory(const std::string& folder, int megabytes)
{
    const std::string file = folder + "/large.csv";
    {
        std::ofstream out(file, std::ios::binary);
        for (int n = 0; out.tellp() < std::streamoff(megabytes) * 1024 * 1024; ++n) {
            out << AleEmployeeLine(n);
        }
    }
    const auto size = std::filesystem::file_size(file);
    OpenAleEmployer(folder + "/memory.db");
    lw::ImportALEEmployee dialog;
    const std::uint64_t before = ResidentBytes();
    const double seconds = ImportThroughDialog(dialog, file);
    const std::uint64_t peak = PeakResidentBytes();
    const int stored = recipientALEFacade.GetRecipientListCount(kEmployerKey);
    DatabaseHolder1095::companyDatabase.Close();
    const double rise = peak > before ? double(peak - before) : 0.0;
    std::printf(
        "%.1f MB file, %d employees: %.3f s, memory rose by %.1f MB, %.2f times the file (goal under 3)\n",
        double(size) / 1048576.0, stored, seconds, rise / 1048576.0, rise / double(size));
    return rise < 3.0 * double(size) ? 0 : 1;
}

// ------------------------------------------------------------ conflicts

// How the conflicts limit turns an item into the value of its column, and
// checks it, by the field the item feeds.
enum class Convert {
    Text,    // stored as read; its length in characters checked when a longest is given
    Initial, // its first character stored; at most one character
    Ssn,     // stored scrambled; NNNNNNNNN or NNN-NN-NNNN
    State,   // the state list's entry it names, else "None" when empty, else in capitals
    Country, // "US" when empty
    Month,   // a plan start month 0 to 12, a number
    Age,     // an age 0 to 120, a number
    Amount,  // an employee share in cents, at most 3,500.00
    Flag,    // 1/0, Y/N, Yes/No, True/False or X/blank, in any letter case
    NotInUs, // a flag that, set, keeps the state item as read
};

// Where an item of a line goes, and how.
struct Target {
    int table; // 0 the employee's row, 1 and 2 its child rows
    std::string column;
    Convert convert = Convert::Text;
    bool trimmed = true; // stored without its trailing blanks, as an update stores it
    int shortest = 0;    // the length a Text must have, in characters,
    int longest = -1;    // when longest is not negative
    int position = 0;    // its parameter in its table's UPDATE
};

constexpr const char* kPeriods[] = {"All", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The 18 items of covered individual k, in `table`: names, SSN, date of
// birth, then coverage for all 12 months and each month.
void AddCovered(std::vector<Target>& targets, int table, int k, bool middleTrimmed)
{
    const std::string n = std::to_string(k);
    targets.push_back({table, "name" + n, Convert::Text, true, 1, 40});
    targets.push_back({table, "Mname" + n, Convert::Text, middleTrimmed, 0, 1});
    targets.push_back({table, "Lname" + n, Convert::Text, true, 1, 40});
    targets.push_back({table, "SSN" + n, Convert::Ssn});
    targets.push_back({table, "BirthDate" + n});
    targets.push_back({table, "All_months" + n, Convert::Flag});
    for (int month = 1; month <= 12; ++month) {
        targets.push_back({table, kPeriods[month] + std::string("_Flag") + n, Convert::Flag});
    }
}

// The items of a Form 1095-C employee line: fields 0 to 98, 297 and 298. The
// street must hold 1 to 40 characters, as every record's street.
std::vector<Target> AleTargets()
{
    std::vector<Target> targets = {
        {0, "name", Convert::Text, true, 1, 40},
        {0, "Mname", Convert::Initial},
        {0, "Lname", Convert::Text, true, 1, 40},
        {0, "Address", Convert::Text, true, 1, 40},
        {0, "City"},
        {0, "State", Convert::State},
        {0, "Zip"},
        {0, "SSN", Convert::Ssn},
        {0, "StartMonth", Convert::Month},
        {0, "EmployeeAge", Convert::Age},
    };
    for (int period = 0; period <= 12; ++period) {
        const std::string p = kPeriods[period];
        targets.push_back({1, period == 0 ? "All_Off_Cov" : p + "_off_Cov"});
        targets.push_back({1, p + "_Emp_Share", Convert::Amount});
        targets.push_back({1, p + "_App"});
        targets.push_back({1, p + "Zip"});
    }
    targets.push_back({0, "SelfCoverage", Convert::Flag});
    AddCovered(targets, 2, 1, true);
    AddCovered(targets, 2, 2, true);
    targets.push_back({0, "Country", Convert::Country});
    targets.push_back({0, "ALE_NOTUS", Convert::NotInUs});
    return targets;
}

// The items of a Form 1095-B recipient line: fields 0 to 46, 335 and 336.
// The origin of the coverage and the covered individuals' middle names are
// rewritten as read.
std::vector<Target> GenTargets()
{
    std::vector<Target> targets = {
        {0, "respo_name", Convert::Text, true, 1, 40},
        {0, "Mname", Convert::Text, true, 0, 40},
        {0, "Lname", Convert::Text, true, 1, 40},
        {0, "street", Convert::Text, true, 1, 40},
        {0, "city"},
        {0, "state", Convert::State},
        {0, "zip"},
        {0, "taxID", Convert::Ssn},
        {0, "DOB"},
        {0, "Identity", Convert::Text, false},
        {0, "self", Convert::Flag},
    };
    AddCovered(targets, 1, 1, false);
    AddCovered(targets, 1, 2, false);
    targets.push_back({0, "country", Convert::Country});
    targets.push_back({0, "GEN_NOTUS", Convert::NotInUs});
    return targets;
}

// What the conflicts run needs to know of a form family.
struct Family {
    const char* what;
    std::string (*line)(int);
    std::initializer_list<const char*> tables; // the employee's row, then its two child rows
    const char* link;                          // the child rows' employee key
    const char* number;                        // the scrambled SSN of the employee's row
    const char* employer;                      // the employee's employer key
    std::vector<Target> (*targets)();          // the items of a line, in order
    std::array<const char*, 3> alsoSets;       // what each table's update sets besides the items
};

const Family kAleFamily{"Form 1095-C conflicts",
                        AleEmployeeLine,
                        {"recipient_C_1", "recipient_C_2", "recipient_C_3"},
                        "Rec_C_1_FK",
                        "SSN",
                        "Company_FK",
                        AleTargets,
                        {"validated = 0", "", ""}};
// No item feeds the sponsor's row; its country becomes "US" when empty.
const Family kGenFamily{"Form 1095-B conflicts",
                        GenRecipientLine,
                        {"recipient_B_1", "recipient_B_2", "recipient_B_3"},
                        "recipient_B_1_FK",
                        "taxID",
                        "company_FK",
                        GenTargets,
                        {"validated = 0", "", "country = coalesce(nullif(country, ''), 'US')"}};

// Opens a new company file with one employer (or filer) of the family,
// selected, and the employee columns of the files written here.
void OpenEmployer(const Family& family, const std::string& path)
{
    if (family.line == AleEmployeeLine) {
        OpenAleEmployer(path);
        return;
    }
    DatabaseHolder1095::companyDatabase.Init(NewCompanyFile(path), false, true);
    CompanyGENInfo filer;
    filer.setName("Birch");
    companyGENFacade.AddCompanyInfo(filer);
    currentCompanyPK = kEmployerKey;
    selectedGENEmployers = {companyGENFacade.CompanytoViewInfo(kEmployerKey)};
    importRecGENFacade.InsertcompImportList2(Range(0, 46, {335, 336}));
}

double ImportFamily(const Family& family, const std::string& file, int conflicts = 0)
{
    if (family.line == AleEmployeeLine) {
        lw::ImportALEEmployee dialog;
        return ImportThroughDialog(dialog, file, conflicts);
    }
    lw::ImportGeneralEmployee dialog;
    return ImportThroughDialog(dialog, file, conflicts);
}

std::string Digits(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return digits;
}

// --- the limit's conversions and checks, on the items as read

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters of a UTF-8 text: its bytes that start one.
int Characters(std::string_view text)
{
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first character of a UTF-8 text.
std::string_view FirstCharacter(std::string_view text)
{
    if (text.empty()) {
        return text;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, length);
}

// A text as an update stores it: one of two bytes or more that ends in a
// space loses the white space at its end.
std::string_view TrailTrimmed(std::string_view text)
{
    if (text.size() >= 2 && text.back() == ' ') {
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                                 text.back() == '\r' || text.back() == '\v' || text.back() == '\f')) {
            text.remove_suffix(1);
        }
    }
    return text;
}

// Without the blanks around it: spaces and tabs, and with `noBreak` the
// non-breaking spaces spreadsheets pad number cells with.
std::string_view Unpadded(std::string_view text, bool noBreak)
{
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
            text.remove_prefix(1);
        } else if (noBreak && text.starts_with(kNoBreakSpace)) {
            text.remove_prefix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
            text.remove_suffix(1);
        } else if (noBreak && text.ends_with(kNoBreakSpace)) {
            text.remove_suffix(kNoBreakSpace.size());
        } else {
            break;
        }
    }
    return text;
}

constexpr int kBlank = -1;         // what a number field stores for no item
constexpr int kInvalid = -2;       // and for an item it does not take
constexpr int kMostCents = 350000; // the largest employee share, 3,500.00

// Digits only, within the int range; kBlank for none, else kInvalid.
int WholeNumber(std::string_view text)
{
    if (text.empty()) {
        return kBlank;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return kInvalid;
        }
        value = value * 10 + (c - '0');
        if (value > INT_MAX) {
            return kInvalid;
        }
    }
    return static_cast<int>(value);
}

// Cents of an amount: digits, "," only between groups of three, then at most
// one "." and two digits; kBlank for none, kInvalid for anything else.
int AmountCents(std::string_view text)
{
    if (text.empty()) {
        return kBlank;
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (decimals.size() > 2 || !std::all_of(decimals.begin(), decimals.end(), IsDigit)) {
        return kInvalid;
    }
    const bool grouped = whole.find(',') != std::string_view::npos;
    std::size_t groupLength = 0;
    bool firstGroup = true;
    std::int64_t units = 0;
    for (const char c : whole) {
        if (c == ',') {
            if (firstGroup ? groupLength < 1 || groupLength > 3 : groupLength != 3) {
                return kInvalid;
            }
            firstGroup = false;
            groupLength = 0;
        } else if (IsDigit(c)) {
            ++groupLength;
            units = units * 10 + (c - '0');
            if (units > INT_MAX / 100) {
                return kInvalid;
            }
        } else {
            return kInvalid;
        }
    }
    if (grouped && (firstGroup ? groupLength < 1 || groupLength > 3 : groupLength != 3)) {
        return kInvalid;
    }
    if (std::none_of(text.begin(), text.end(), IsDigit)) {
        return kInvalid;
    }
    int cents = 0;
    for (const char c : decimals) {
        cents = cents * 10 + (c - '0');
    }
    if (decimals.size() == 1) {
        cents *= 10;
    }
    const std::int64_t total = units * 100 + cents;
    return total > INT_MAX ? kInvalid : static_cast<int>(total);
}

// 1 or 0 for the words of a check box, -1 for any other text.
int FlagValue(std::string_view item)
{
    struct Word {
        std::string_view word;
        int value;
    };
    static constexpr Word kWords[] = {{"1", 1}, {"y", 1}, {"yes", 1}, {"true", 1},  {"x", 1},
                                      {"0", 0}, {"n", 0}, {"no", 0},  {"false", 0}, {"", 0}};
    item = Unpadded(item, false);
    if (item.size() > 5) {
        return -1;
    }
    char lower[5];
    for (std::size_t i = 0; i < item.size(); ++i) {
        lower[i] = Lower(item[i]);
    }
    const std::string_view word(lower, item.size());
    for (const Word& known : kWords) {
        if (word == known.word) {
            return known.value;
        }
    }
    return -1;
}

// NNNNNNNNN or NNN-NN-NNNN.
bool IsSsnForm(std::string_view text)
{
    if (text.size() == 9) {
        return std::all_of(text.begin(), text.end(), IsDigit);
    }
    if (text.size() != 11) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 3 || i == 6 ? text[i] != '-' : !IsDigit(text[i])) {
            return false;
        }
    }
    return true;
}

// The limit of re-importing a file of conflicts, every one chosen, into a
// copy of the company file as it was before, all of it timed: the stored SSNs
// of the employer read, descrambled and kept by their digits in a hash table;
// the file read a line at a time and split at its commas (the bench writes no
// quotes); each item checked and converted by its field as the import stores
// it (lengths of names, the SSN's form, numbers, amounts in cents, check
// boxes, the state matched to its entry in a hash table of the state list, an
// empty country made "US", texts trimmed and SSNs scrambled as an update
// stores them); and in one transaction each matched employee's three rows
// rewritten with one prepared UPDATE per table, setting the columns the file
// carries and marking the employee not validated. A check that fails fails
// the run, as the bench writes every value valid; so does a line that matches
// no stored employee or one matched already, and an employee whose three
// rows were not each rewritten once.
double PlainConflicts(const Family& family, const std::string& file, const std::string& target)
{
    const std::vector<const char*> tables(family.tables);
    std::size_t employees = 0;
    std::size_t incomplete = 0;
    std::size_t notValidated = 0;
    const double seconds = Seconds([&] {
        std::unique_ptr<sqlite3, decltype(&sqlite3_close)> open(nullptr, &sqlite3_close);
        {
            sqlite3* connection = nullptr;
            const int rc = sqlite3_open(target.c_str(), &connection);
            open.reset(connection);
            Check(connection, rc);
        }
        sqlite3* db = open.get();
        // The state list's entries by their text, name and code in lower
        // case; the first entry that a text names wins.
        std::unordered_map<std::string, std::string_view> states;
        for (const std::string_view entry : lw::kStateList) {
            const std::size_t dash = entry.rfind('-');
            for (const std::string_view form : {entry, entry.substr(0, dash), entry.substr(dash + 1)}) {
                std::string key(form);
                std::transform(key.begin(), key.end(), key.begin(), Lower);
                states.emplace(std::move(key), entry);
            }
        }
        std::vector<Target> targets = family.targets();
        std::vector<std::unique_ptr<Prepared>> updates;
        std::vector<int> keyPositions;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            std::string sets;
            int position = 0;
            for (Target& item : targets) {
                if (item.table == static_cast<int>(t)) {
                    item.position = ++position;
                    sets += (sets.empty() ? "" : ", ") + item.column + " = ?" + std::to_string(position);
                }
            }
            if (*family.alsoSets[t] != '\0') {
                sets += (sets.empty() ? "" : ", ") + std::string(family.alsoSets[t]);
            }
            keyPositions.push_back(position + 1);
            updates.push_back(std::make_unique<Prepared>(
                db, std::string("update ") + tables[t] + " set " + sets + " where " +
                        (t == 0 ? "pk" : family.link) + " = ?" + std::to_string(position + 1) + ";"));
        }
        Check(db, sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr));
        struct Stored {
            int key;
            int line = 0; // the file's line that matched it
        };
        std::unordered_map<std::string, Stored> stored;
        {
            Prepared numbers(db, std::string("select pk, ") + family.number + " from " + tables[0] +
                                     " where " + family.employer + " = " + std::to_string(kEmployerKey) +
                                     ";");
            FieldScrambler scrambler;
            while (sqlite3_step(numbers.statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(numbers.statement, 1));
                stored.emplace(Digits(scrambler.descramble(text != nullptr ? text : "")),
                               Stored{sqlite3_column_int(numbers.statement, 0)});
            }
        }
        constexpr std::size_t kSsnItem = 7; // the employee's SSN, in both families
        constexpr std::size_t kLongestLine = 65536;
        const auto fail = [](int line, const char* why) {
            throw std::runtime_error("the limit: line " + std::to_string(line) + " " + why);
        };
        FieldScrambler scrambler;
        std::ifstream in(file, std::ios::binary);
        std::string line;
        std::vector<std::string_view> items;
        std::vector<std::string> made(targets.size()); // values the limit makes, bound until the step
        std::string digits;
        std::string lowered;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.size() > kLongestLine) {
                fail(number, "is too long");
            }
            items.clear();
            std::size_t start = 0;
            for (std::size_t at = 0; at < line.size(); ++at) {
                if (line[at] == ',') {
                    items.emplace_back(line.data() + start, at - start);
                    start = at + 1;
                } else if (static_cast<unsigned char>(line[at]) < 0x20 && line[at] != '\t') {
                    fail(number, "holds a control character");
                }
            }
            items.emplace_back(line.data() + start, line.size() - start);
            if (items[0].empty()) {
                if (std::all_of(items.begin(), items.end(),
                                [](std::string_view item) { return Unpadded(item, true).empty(); })) {
                    continue;
                }
                fail(number, "has no name");
            }
            if (items.size() < targets.size()) {
                fail(number, "lacks items");
            }
            for (std::size_t k = targets.size(); k < items.size(); ++k) {
                if (!Unpadded(items[k], true).empty()) {
                    fail(number, "has items past its columns");
                }
            }
            digits.clear();
            for (const char c : items[kSsnItem]) {
                if (IsDigit(c)) {
                    digits.push_back(c);
                }
            }
            const auto found = stored.find(digits);
            if (found == stored.end()) {
                fail(number, "matches no stored employee");
            }
            if (found->second.line != 0) {
                fail(number, "repeats the SSN of an earlier line");
            }
            found->second.line = number;
            bool valid = true;
            bool notInUs = false;
            const Target* state = nullptr;
            std::string_view stateItem;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                const Target& to = targets[i];
                const std::string_view item = items[i];
                sqlite3_stmt* update = updates[static_cast<std::size_t>(to.table)]->statement;
                const auto bindText = [&](std::string_view text) {
                    text = to.trimmed ? TrailTrimmed(text) : text;
                    sqlite3_bind_text(update, to.position, text.data(), static_cast<int>(text.size()),
                                      SQLITE_STATIC);
                };
                switch (to.convert) {
                case Convert::Text:
                    if (to.longest >= 0) {
                        const int length = Characters(item);
                        valid = valid && length >= to.shortest && length <= to.longest;
                    }
                    bindText(item);
                    break;
                case Convert::Initial:
                    valid = valid && Characters(item) <= 1;
                    bindText(FirstCharacter(item));
                    break;
                case Convert::Ssn:
                    valid = valid && IsSsnForm(item);
                    made[i] = scrambler.scramble(std::string(TrailTrimmed(item)));
                    sqlite3_bind_text(update, to.position, made[i].data(), static_cast<int>(made[i].size()),
                                      SQLITE_STATIC);
                    break;
                case Convert::State: {
                    state = &to;
                    stateItem = item;
                    lowered.assign(item);
                    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
                    if (const auto entry = states.find(lowered); entry != states.end()) {
                        bindText(entry->second);
                    } else if (item.empty()) {
                        bindText("None");
                    } else {
                        made[i].assign(item);
                        std::transform(made[i].begin(), made[i].end(), made[i].begin(),
                                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
                        bindText(made[i]);
                    }
                    break;
                }
                case Convert::Country:
                    bindText(item.empty() ? std::string_view("US") : item);
                    break;
                case Convert::Month:
                case Convert::Age:
                case Convert::Amount: {
                    const std::string_view text = Unpadded(item, true);
                    const int value = to.convert == Convert::Amount ? AmountCents(text) : WholeNumber(text);
                    const int most = to.convert == Convert::Month ? 12
                                     : to.convert == Convert::Age ? 120
                                                                  : kMostCents;
                    const bool taken = text.empty() || (value >= 0 && value <= most);
                    valid = valid && taken;
                    sqlite3_bind_int(update, to.position, taken ? value : kInvalid);
                    break;
                }
                case Convert::Flag:
                case Convert::NotInUs: {
                    const int flag = FlagValue(item);
                    valid = valid && flag >= 0;
                    sqlite3_bind_int(update, to.position, flag == 1 ? 1 : 0);
                    notInUs = notInUs || (to.convert == Convert::NotInUs && flag == 1);
                    break;
                }
                }
            }
            // An address outside the U.S. keeps its state item as read.
            if (notInUs && state != nullptr) {
                const std::string_view text = state->trimmed ? TrailTrimmed(stateItem) : stateItem;
                sqlite3_bind_text(updates[static_cast<std::size_t>(state->table)]->statement, state->position,
                                  text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            notValidated += valid ? 0 : 1;
            int rows = 0;
            for (std::size_t t = 0; t < updates.size(); ++t) {
                sqlite3_stmt* update = updates[t]->statement;
                sqlite3_bind_int(update, keyPositions[t], found->second.key);
                lw::bench::Run(db, update);
                rows += sqlite3_changes(db) == 1 ? 1 : 0;
            }
            incomplete += rows == static_cast<int>(updates.size()) ? 0 : 1;
            ++employees;
        }
        updates.clear();
        Check(db, sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr));
    });
    if (employees == 0 || incomplete != 0) {
        throw std::runtime_error(std::string(family.what) + ": the limit did not rewrite all three rows of " +
                                 std::to_string(incomplete) + " of " + std::to_string(employees) +
                                 " employees");
    }
    if (notValidated != 0) {
        throw std::runtime_error(std::string(family.what) + ": the limit found " +
                                 std::to_string(notValidated) +
                                 " employees failing a check, of a file whose values are all valid");
    }
    return seconds;
}

// "" when the company files hold the same rows (rowids and values, of the
// same types) in the tables; else the first table that differs.
std::string DifferingTable(const std::string& one, const std::string& other,
                           std::initializer_list<const char*> tables)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(one.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    Check(db,
          sqlite3_exec(db, ("attach database '" + other + "' as other;").c_str(), nullptr, nullptr, nullptr));
    std::string differs;
    for (const char* table : tables) {
        const auto rowsNotIn = [&](const char* first, const char* second) {
            Prepared count(db, std::string("select count(*) from (select rowid, * from ") + first + "." +
                                   table + " except select rowid, * from " + second + "." + table + ");");
            Check(db, sqlite3_step(count.statement));
            return sqlite3_column_int(count.statement, 0);
        };
        if (rowsNotIn("main", "other") != 0 || rowsNotIn("other", "main") != 0) {
            differs = table;
            break;
        }
    }
    sqlite3_close(db);
    return differs;
}

// Imports the family's file into an empty employer, then imports it again,
// every line now a conflict and every conflict chosen, in turn with the
// limit; prints the medians and the peak resident memory. The second import
// must leave every row as the first stored it (the file is the same), and so
// must the limit.
int RunConflicts(const std::string& folder, const Family& family, int lines)
{
    const std::string file = WriteLines(folder + "/employees.csv", lines, family.line);
    const std::string first = folder + "/first.db";
    OpenEmployer(family, first);
    ImportFamily(family, file);
    DatabaseHolder1095::companyDatabase.Close();
    const std::string company = folder + "/conflicts.db";
    const std::string plain = folder + "/plain.db";
    std::vector<double> imports;
    std::vector<double> limits;
    int status = 0;
    for (int run = 0; run < kRepeats; ++run) {
        if (!DatabaseHolder1095::companyDatabase.Init(CopyOf(first, company), false, true)) {
            throw std::runtime_error("cannot open " + company);
        }
        imports.push_back(ImportFamily(family, file, lines));
        DatabaseHolder1095::companyDatabase.Close();
        limits.push_back(PlainConflicts(family, file, CopyOf(first, plain)));
    }
    // The last run of each is checked.
    for (const auto& [who, made] : {std::pair{"import", company}, std::pair{"limit", plain}}) {
        if (const std::string table = DifferingTable(first, made, family.tables); !table.empty()) {
            std::printf("%s: the %s's %s differs from the rows the first import stored\n", family.what, who,
                        table.c_str());
            status = 1;
        }
    }
    Print(family.what, Median(imports), Median(limits), lines);
    std::printf("%-28s peak resident memory %.0f MB\n", "", double(PeakResidentBytes()) / 1048576.0);
    std::fflush(stdout);
    std::filesystem::remove(company);
    std::filesystem::remove(plain);
    std::filesystem::remove(first);
    return status;
}

int main(int argc, char** argv)
{
    // import_bench [--accented] [lines...], import_bench --memory [megabytes],
    // import_bench [--accented] --conflicts|--once [lines...]
    int first = 1;
    if (argc > first && std::string(argv[first]) == "--accented") {
        accentedNames = true;
        ++first;
    }
    if (argc > first && std::string(argv[first]) == "--odd") {
        oddValues = true;
        ++first;
    }

    const bool memory = argc > first && std::string(argv[first]) == "--memory";
    const bool conflicts = argc > first && std::string(argv[first]) == "--conflicts";
    const bool once = argc > first && std::string(argv[first]) == "--once";
    std::vector<int> amounts;
    for (int i = memory || conflicts || once ? first + 1 : first; i < argc; ++i) {
        amounts.push_back(std::atoi(argv[i]));
    }
    if (amounts.empty()) {
        amounts = memory ? std::vector<int>{50} : std::vector<int>{20000, 60000, 200000};
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int status = 0;
    for (const int amount : amounts) {
        // Each count in a folder of its own: the employer import makes a
        // database named after its employer there.
        const std::string home = MakeBenchHome("lw-import-bench");
        if (home.empty()) {
            return 1;
        }
        try {
            if (memory) {
                status |= RunMemory(home, amount);
            } else if (once) {
                status |= RunOnce(home, amount);
            } else if (conflicts) {
                status |= RunConflicts(home, kAleFamily, amount);
                status |= RunConflicts(home, kGenFamily, amount);
            } else {
                status |= Run(home, amount);
            }
        } catch (const std::exception& error) {
            std::fprintf(stderr, "import_bench: %s\n", error.what());
            status = 1;
        }
        std::filesystem::remove_all(home);
    }
    return status;
}

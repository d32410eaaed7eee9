// Benchmark of the form-data files of both form families against the limit
// of the machine: the same rows read with one plain SQL join, the same bytes
// written through one buffered stream, flushed and put in place, and the
// same numbering stored with plain prepared statements.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j3 --target form_data_bench
//   build/bench/bin/form_data_bench [--accented] [count...]
//
// For each form family and for 1,000, 10,000 and 20,000 employees (every
// month coded, four covered individuals each) it fills a company database in
// a temporary folder. Then, each in a fresh process and three times over, it
// writes the form-data file as the report kind does (employees read one by
// one through the facades, numbering stored afterwards), and does the same
// durable work the plain way (WritePlain): reads the same rows with one join
// over the employee's three tables while writing the bytes of that file
// through a stdio stream into a new file, flushes it to the disk and renames
// it into place, and in the same transaction stores what the writer stores
// (each employee's record and submission identifiers with one prepared
// UPDATE per row, the employer's counters, the file's size, path and name).
// It prints the medians of both times, their ratio and the peak memory of
// each process. The modes `judge` and `judged-write` (see main) count E
// File's judgement alone, and a run that files the file it judged. With --accented, every person's name holds
// one "\u00E9",
// "\u00F1" or "\u00EB".

#include "app/output/efile_judgement.h"
#include "app/output/form_data_c.h"
#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "sqlite_baseline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kEmployerKey = 0;
constexpr int kRuns = 3;

const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
const char* const kFirstNames[] = {"Ann", "Raj", "Mia", "Tom"};
const char* const kAccentedLastNames[] = {"Sm\u00EFth",   "Jo\u00F1es",  "Br\u00F6wn",
                                          "S\u00E1nchez", "M\u00EFller", "St\u00F6ne"};
const char* const kAccentedFirstNames[] = {"\u00C1nn", "R\u00E1j", "M\u00EFa", "T\u00F1m"};

// Whether the people are named with an accented letter in every name.
bool accentedNames = false;

const char* FirstName(int n)
{
    const char* const* names = accentedNames ? kAccentedFirstNames : kFirstNames;
    return names[n % 4];
}

const char* LastName(int n)
{
    const char* const* names = accentedNames ? kAccentedLastNames : kLastNames;
    return names[n % 6];
}

CompanyALEInfo Employer(int count)
{
    CompanyALEInfo e;
    e.setName("Cedar Pine Works");
    e.setEIN("987654321");
    e.setStreet("1 Main St");
    e.setCity("Salem");
    e.setState("Oregon-OR");
    e.setZip("97301");
    e.setContact("Bob");
    e.setContact1("Hara");
    e.setContactPhone("5035550199");
    e.setIsMember(true);
    e.setNoOFAdd(count);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setCover(period, true);
        e.setCount(period, "9000");
        e.setTotal(period, std::to_string(count));
    }
    return e;
}

// What an employee of either form has: name, SSN, address and four covered
// people, all twelve months.
template <class Rec> void FillPerson(Rec& e, int n)
{
    e.setCompany_FK(kEmployerKey);
    e.setName(FirstName(n));
    e.setMName(accentedNames ? "Qu\u00EBnn" : "Quinn");
    e.setLName(LastName(n));
    e.setSSN(std::to_string(100000000 + n));
    e.setStreet(std::to_string(n % 900 + 1) + " Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    for (int slot = 1; slot <= 4; ++slot) {
        e.setCName(slot, FirstName(n + slot));
        e.setCLName(slot, LastName(n));
        e.setSSN(slot, std::to_string(200000000 + n * 4 + slot));
        e.setCovered(0, slot, true);
    }
}

// Every month coded, with an amount and a safe harbor.
RecipientALEInfo Employee(int n)
{
    RecipientALEInfo e;
    FillPerson(e, n);
    lw::bench::CodeEveryMonth(e, n);
    return e;
}

CompanyGENInfo Filer()
{
    CompanyGENInfo f;
    f.setName("Cedar Health Group");
    f.setTaxID1("98-7654321");
    f.setContact("Bob");
    f.setContact1("Hara");
    f.setContactPhone("503-555-0199");
    f.setAddress("1 Main St");
    f.setCity("Salem");
    f.setState("Oregon-OR");
    f.setZip("97301");
    f.setIssuerName("Cascade Health Plan");
    f.setIssuerEIN("11-2233445");
    f.setIssuerCtPhone("800-555-0123");
    f.setIssuerStreet("9 Plan Way");
    f.setIssuerCity("Bend");
    f.setIssuerState("Oregon-OR");
    f.setIssuerZip("97701");
    return f;
}

// A responsible individual covered through an employer's plan.
RecipientGENInfo Recipient(int n)
{
    RecipientGENInfo e;
    FillPerson(e, n);
    e.setPolicyOrigin("A");
    e.setSName("Widget Works");
    e.setSEIN("22-3334444");
    e.setSStreet("5 Factory Rd");
    e.setSCity("Austin");
    e.setSState("Texas-TX");
    e.setSZip("73301");
    return e;
}

bool Open(const std::string& db)
{
    return DatabaseHolder1095::companyDatabase.Init(db, false, true);
}

int Populate(char family, int count, const std::string& db)
{
    if (!Open(db)) {
        return 1;
    }
    CompanyDatabase1095& store = DatabaseHolder1095::companyDatabase;
    EFileInfo transmitter;
    transmitter.setTCC("DLX7K");
    if (!store.updateEFileInfo(transmitter)) {
        return 1;
    }
    if (family == 'C' ? !store.insertCompanyALEInfo(Employer(count)) : !store.insertCompanyInfo(Filer())) {
        return 1;
    }
    TransactionGuard all(store);
    for (int n = 0; n < count; ++n) {
        if (family == 'C') {
            if (!store.insertALERecipientInfo(Employee(n))) {
                return 1;
            }
        } else if (!store.insertGENRecipientInfo(Recipient(n))) {
            return 1;
        }
    }
    all.commit();
    std::printf("0\n");
    return 0;
}

// Opens the company file with its employer and every employee, in key
// order, chosen as the window chooses them.
bool OpenHighlighted(const std::string& db, int count)
{
    if (!Open(db)) {
        return false;
    }
    currentCompanyPK = kEmployerKey;
    selectedRecipientKeys.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        selectedRecipientKeys[static_cast<std::size_t>(i)] = i;
    }
    return true;
}

double Seconds(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The form-data file as the report kind writes it.
// With `judged`, E File's judgement runs first, and the run files the file
// it wrote, as Create E-File Now does when nothing changed since.
int WriteFormData(char family, int count, const std::string& db, const std::string& out, bool judged = false)
{
    if (!OpenHighlighted(db, count)) {
        return 1;
    }
    if (judged) {
        family == 'C' ? lw::air::JudgeEFileC() : lw::air::JudgeEFileB();
        lw::air::ConfirmJudgementForRun();
    }
    auto sink = std::make_unique<FileSink>();
    std::string error;
    if (!sink->Open(out, error)) {
        return 1;
    }
    TextReport report(std::move(sink), out);
    const auto start = SteadyClock::now();
    report.Begin();
    const lw::air::FormDataRun run =
        family == 'C' ? lw::air::RunFormDataC(report) : lw::air::RunFormDataB(report);
    std::printf("%.3f\n", Seconds(start));
    if (!run.kept) {
        std::fprintf(stderr, "%s\n", run.detail.c_str());
        return 1;
    }
    return 0;
}

// What E File's first window runs over the same file: the writer's
// judgement, into a file of its own, storing nothing.
int Judge(char family, int count, const std::string& db)
{
    if (!OpenHighlighted(db, count)) {
        return 1;
    }
    const auto start = SteadyClock::now();
    const lw::air::Judgement judged = family == 'C' ? lw::air::JudgeEFileC() : lw::air::JudgeEFileB();
    std::printf("%.3f\n", Seconds(start));
    lw::air::ForgetJudgement();
    return judged.cancelled ? 1 : 0;
}

// The employee's three tables joined, in key order; the employee's key first.
const char* JoinSql(char family)
{
    return family == 'C' ? "select e.pk, * from recipient_C_1 e join recipient_C_2 l on l.Rec_C_1_FK = e.pk "
                           "join recipient_C_3 c on c.Rec_C_1_FK = e.pk where e.Company_FK = ? order by e.pk;"
                         : "select e.pk, * from recipient_B_1 e join recipient_B_2 c on c.recipient_B_1_FK = "
                           "e.pk join recipient_B_3 s on s.recipient_B_1_FK = e.pk where e.company_FK = ? "
                           "order by e.pk;";
}

// What the plain writer stores, as the writer stores it: each employee row's
// record and submission identifiers (one UPDATE of both: the records of a file
// are numbered from 1 in its one submission), the employer's two counters, and
// the file's size, path and name in the transmitter row.
struct PlainNumbering {
    const char* counters;
    const char* update;
    const char* employer;
};

PlainNumbering NumberingSql(char family)
{
    return family == 'C'
               ? PlainNumbering{"select SubmissionID, Record_Id from companies_C_1 where pk = ?;",
                                "update recipient_C_1 set RecordID = ?, SubmissionID = ? where pk = ? and "
                                "Company_FK = ?;",
                                "update companies_C_1 set SubmissionID = ?, Record_Id = ? where pk = ?;"}
               : PlainNumbering{"select SubmissionID, Record_Id from companies_B where pk = ?;",
                                "update recipient_B_1 set RecordID = ?, SubmissionID = ? where pk = ? and "
                                "company_FK = ?;",
                                "update companies_B set SubmissionID = ?, Record_Id = ? where pk = ?;"};
}

bool Exec(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Done(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    return done;
}

// The durable work of the writer done the plain way: in one transaction, the
// same rows read with one join, every value taken, and the bytes of the
// written file written through a stdio stream into a new file beside the
// target, each form after its row; the file flushed to the disk and renamed
// into place, and the numbering stored with prepared statements before the
// commit.
int WritePlain(char family, int count, const std::string& db, const std::string& written,
               const std::string& out)
{
    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string form = family == 'C' ? "<p1:Form1095CUpstreamDetail" : "<p1:Form1095BUpstreamDetail";
    std::vector<std::size_t> starts;
    for (auto at = bytes.find(form); at != std::string::npos; at = bytes.find(form, at + 1)) {
        starts.push_back(at);
    }
    if (starts.size() != static_cast<std::size_t>(count)) {
        return 1;
    }
    starts.push_back(
        bytes.rfind(family == 'C' ? "</p1:Form1094CUpstreamDetail>" : "</p1:Form1094BUpstreamDetail>"));

    const auto start = SteadyClock::now();
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !Exec(connection, "begin;")) {
        return 1;
    }
    const PlainNumbering sql = NumberingSql(family);
    sqlite3_stmt* counters = nullptr;
    sqlite3_prepare_v2(connection, sql.counters, -1, &counters, nullptr);
    sqlite3_bind_int(counters, 1, kEmployerKey);
    if (sqlite3_step(counters) != SQLITE_ROW) {
        return 1;
    }
    // A counter never set counts as 1, as the writer counts it.
    const int submission = std::max(sqlite3_column_int(counters, 0), 1);
    const int firstRecord = std::max(sqlite3_column_int(counters, 1), 1);
    sqlite3_finalize(counters);

    const std::string part = out + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(connection, JoinSql(family), -1, &rows, nullptr);
    sqlite3_bind_int(rows, 1, kEmployerKey);
    std::fwrite(bytes.data(), 1, starts.front(), file);
    std::size_t taken = 0;
    std::vector<int> keys;
    keys.reserve(static_cast<std::size_t>(count));
    int n = 0;
    for (; n < count && sqlite3_step(rows) == SQLITE_ROW; ++n) {
        keys.push_back(sqlite3_column_int(rows, 0));
        for (int column = 0; column < sqlite3_column_count(rows); ++column) {
            if (sqlite3_column_type(rows, column) == SQLITE_TEXT) {
                taken += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)),
                                     static_cast<std::size_t>(sqlite3_column_bytes(rows, column)))
                             .size();
            } else {
                taken += static_cast<std::size_t>(sqlite3_column_int(rows, column) & 1);
            }
        }
        const auto from = starts[static_cast<std::size_t>(n)];
        std::fwrite(bytes.data() + from, 1, starts[static_cast<std::size_t>(n) + 1] - from, file);
    }
    std::fwrite(bytes.data() + starts.back(), 1, bytes.size() - starts.back(), file);
    sqlite3_finalize(rows);
    const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;

    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(connection, sql.update, -1, &update, nullptr);
    bool stored = true;
    for (std::size_t i = 0; stored && i < keys.size(); ++i) {
        sqlite3_bind_int(update, 1, static_cast<int>(i) + 1);
        sqlite3_bind_int(update, 2, 1);
        sqlite3_bind_int(update, 3, keys[i]);
        sqlite3_bind_int(update, 4, kEmployerKey);
        stored = Done(update) && sqlite3_changes(connection) == 1;
    }
    sqlite3_finalize(update);
    sqlite3_stmt* employer = nullptr;
    sqlite3_prepare_v2(connection, sql.employer, -1, &employer, nullptr);
    sqlite3_bind_int(employer, 1, submission + 1);
    sqlite3_bind_int(employer, 2, firstRecord + count);
    sqlite3_bind_int(employer, 3, kEmployerKey);
    stored = stored && Done(employer);
    sqlite3_finalize(employer);
    sqlite3_stmt* transmitter = nullptr;
    sqlite3_prepare_v2(connection,
                       "update transmitter set file_size = ?, DocSysFilePath = ?, DocSysFileNumber = ? "
                       "where pk = 0;",
                       -1, &transmitter, nullptr);
    const std::string name = std::filesystem::path(out).filename().string();
    sqlite3_bind_int(transmitter, 1, static_cast<int>(bytes.size()));
    sqlite3_bind_text(transmitter, 2, out.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(transmitter, 3, name.c_str(), -1, SQLITE_STATIC);
    stored = stored && Done(transmitter);
    sqlite3_finalize(transmitter);
    const bool placed = std::rename(part.c_str(), out.c_str()) == 0;
    const bool committed = stored && placed && Exec(connection, "commit;");
    sqlite3_close(connection);
    std::printf("%.3f\n", Seconds(start));
    return flushed && closed && committed && n == count && taken > 0 ? 0 : 1;
}

// Without `check`, clears the employees' record and submission identifiers
// (only a corrected form reads them), so that the next run's numbering shows;
// with it, "" when the employees in key order hold records 1, 2, ... `count`
// of submission 1, else what differs.
std::string Numbered(char family, int count, const std::string& db, bool check)
{
    const std::string table = family == 'C' ? "recipient_C_1" : "recipient_B_1";
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(db.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(connection);
        return "cannot open " + db;
    }
    std::string differs;
    if (!check) {
        if (!Exec(connection, ("update " + table + " set RecordID = 0, SubmissionID = 0;").c_str())) {
            differs = sqlite3_errmsg(connection);
        }
        sqlite3_close(connection);
        return differs;
    }
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(connection,
                       ("select pk, RecordID, SubmissionID from " + table + " order by pk;").c_str(), -1,
                       &rows, nullptr);
    int n = 0;
    for (; differs.empty() && sqlite3_step(rows) == SQLITE_ROW; ++n) {
        if (sqlite3_column_int(rows, 1) != n + 1 || sqlite3_column_int(rows, 2) != 1) {
            differs = "employee " + std::to_string(sqlite3_column_int(rows, 0)) + " has RecordID " +
                      std::to_string(sqlite3_column_int(rows, 1)) + " and SubmissionID " +
                      std::to_string(sqlite3_column_int(rows, 2)) + ", not " + std::to_string(n + 1) +
                      " and 1";
        }
    }
    sqlite3_finalize(rows);
    sqlite3_close(connection);
    if (differs.empty() && n != count) {
        differs = std::to_string(n) + " employees of " + std::to_string(count);
    }
    return differs;
}

struct Child {
    double seconds = -1;
    long peakKiB = 0;
};

// Runs this program again with the arguments and reads the time it prints
// and its peak resident memory.
Child RunChild(const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        std::vector<char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    Child child;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !output.empty()) {
        child.seconds = std::stod(output);
    }
    child.peakKiB = usage.ru_maxrss;
    return child;
}

// The median of the runs by time; a failed run fails the whole.
Child Median(std::vector<Child> runs)
{
    for (const Child& run : runs) {
        if (run.seconds < 0) {
            return {};
        }
    }
    std::sort(runs.begin(), runs.end(), [](const Child& a, const Child& b) { return a.seconds < b.seconds; });
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "populate" || mode == "write" || mode == "plain" || mode == "judge" ||
        mode == "judged-write") {
        if (argc < 5) {
            return 2;
        }
        const char family = argv[2][0];
        const int count = std::atoi(argv[3]);
        if (mode == "judge") {
            return Judge(family, count, argv[4]);
        }
        if (mode == "judged-write") {
            return WriteFormData(family, count, argv[4], argv[5], true);
        }
        if (mode == "populate") {
            accentedNames = argc > 5 && std::string(argv[5]) == "accented";
            return Populate(family, count, argv[4]);
        }
        if (mode == "write" && argc == 6) {
            return WriteFormData(family, count, argv[4], argv[5]);
        }
        if (mode == "plain" && argc == 7) {
            return WritePlain(family, count, argv[4], argv[5], argv[6]);
        }
        return 2;
    }
    accentedNames = mode == "--accented";
    std::vector<int> counts;
    for (int i = accentedNames ? 2 : 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        counts = {1000, 10000, 20000};
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lw-form-data-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "home");
    // The settings (the scrambler key among them) come from a home of our own.
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "home/.local/share").c_str(), 1);
    std::printf("medians of %d runs, %ld cores\n", kRuns, sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("%-6s %-10s %12s %12s %8s %14s %14s\n", "forms", "employees", "writer s", "plain s", "ratio",
                "writer KiB", "plain KiB");
    int failures = 0;
    for (const char family : {'C', 'B'}) {
        const std::string f(1, family);
        for (const int count : counts) {
            const std::string n = std::to_string(count);
            const std::string db = (folder / (f + n + ".lwdb")).string();
            const std::string file = (folder / ("1094" + f + "_Request_" + n + ".xml")).string();
            const std::string plain = (folder / ("plain" + f + n + ".xml")).string();
            if (RunChild({argv[0], "populate", f, n, db, accentedNames ? "accented" : "plain"}).seconds < 0) {
                std::printf("1095-%c  %-10d cannot fill the database\n", family, count);
                ++failures;
                continue;
            }
            std::vector<Child> writers;
            std::vector<Child> baselines;
            std::string misnumbered;
            // Each run numbers the employees afresh: the writer's and the
            // limit's numbering must both leave 1 to N in key order.
            const auto numbered = [&](const char* who) {
                if (const std::string differs = Numbered(family, count, db, true);
                    !differs.empty() && misnumbered.empty()) {
                    misnumbered = std::string(who) + ": " + differs;
                }
                Numbered(family, count, db, false);
            };
            Numbered(family, count, db, false);
            for (int run = 0; run < kRuns; ++run) {
                writers.push_back(RunChild({argv[0], "write", f, n, db, file}));
                numbered("writer");
                baselines.push_back(RunChild({argv[0], "plain", f, n, db, file, plain}));
                numbered("plain");
            }
            if (!misnumbered.empty()) {
                std::printf("1095-%c  %-10d numbering differs: %s\n", family, count, misnumbered.c_str());
                ++failures;
                continue;
            }
            const Child writer = Median(writers);
            const Child baseline = Median(baselines);
            if (writer.seconds < 0 || baseline.seconds < 0) {
                std::printf("1095-%c  %-10d run failed\n", family, count);
                ++failures;
                continue;
            }
            std::printf("1095-%c %-10d %12.3f %12.3f %8.2f %14ld %14ld\n", family, count, writer.seconds,
                        baseline.seconds, writer.seconds / baseline.seconds, writer.peakKiB,
                        baseline.peakKiB);
            std::fflush(stdout);
            std::filesystem::remove(db);
        }
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}

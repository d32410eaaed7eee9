// Benchmark of the Forms 1094-C/1095-C form-data file against plain buffered
// I/O over the same store reads.
//
// Build optimised in a folder of its own and run:
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target form_data_bench
//   build/bench/bin/form_data_bench
//
// For 1,000 and for 10,000 Form 1095-C employees (every month coded, four
// covered individuals each) it fills a company database in a temporary
// folder, then in a fresh process writes the form-data file as report kind 6
// does (employees read one by one through the facades, numbering stored
// afterwards), and in another fresh process reads the same employees through
// the same store member and writes the same bytes through one buffered stream. It
// prints both times, their ratio and the peak memory of each process.

#include "app/output/form_data_c.h"
#include "app/shell/app_globals.h"
#include "library/interface/database_holder.h"
#include "library/interface/form_facades_ale.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kEmployerKey = 0;

CompanyALEInfo Employer()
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
    e.setNoOFAdd(10000);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setCover(period, true);
        e.setCount(period, "9000");
        e.setTotal(period, "10000");
    }
    return e;
}

// Every month coded, with an amount and a safe harbor; four covered people.
RecipientALEInfo Employee(int n)
{
    static const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    static const char* const kFirstNames[] = {"Ann", "Raj", "Mia", "Tom"};
    RecipientALEInfo e;
    e.setCompany_FK(kEmployerKey);
    e.setName(kFirstNames[n % 4]);
    e.setMName("Quinn");
    e.setLName(kLastNames[n % 6]);
    e.setSSN(std::to_string(100000000 + n));
    e.setStreet(std::to_string(n % 900 + 1) + " Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setStartMonth(1);
    e.setEmpage(20 + n % 40);
    e.setAllOffCov("None");
    for (int month = 1; month <= 12; ++month) {
        e.setOffCov(month, month % 2 == 0 ? "1E" : "1B");
        e.setEmpShare(month, 9000 + n % 1000);
        e.setSection(month, "2C");
    }
    e.setSelfCoverage(true);
    for (int slot = 1; slot <= 4; ++slot) {
        e.setCName(slot, kFirstNames[(n + slot) % 4]);
        e.setCLName(slot, kLastNames[n % 6]);
        e.setSSN(slot, std::to_string(200000000 + n * 4 + slot));
        e.setCovered(0, slot, true);
    }
    return e;
}

std::vector<int> Keys(int count)
{
    std::vector<int> keys(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        keys[static_cast<std::size_t>(i)] = i;
    }
    return keys;
}

bool Open(const std::string& db)
{
    return DatabaseHolder1095::companyDatabase.Init(db, false, true);
}

int Populate(int count, const std::string& db)
{
    if (!Open(db)) {
        return 1;
    }
    CompanyDatabase1095& store = DatabaseHolder1095::companyDatabase;
    EFileInfo transmitter;
    transmitter.setTCC("DLX7K");
    if (!store.updateEFileInfo(transmitter) || !store.insertCompanyALEInfo(Employer())) {
        return 1;
    }
    TransactionGuard all(store);
    for (int n = 0; n < count; ++n) {
        if (!store.insertALERecipientInfo(Employee(n))) {
            return 1;
        }
    }
    all.commit();
    std::printf("0\n");
    return 0;
}

double Seconds(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// The form-data file as report kind 6 writes it.
int WriteFormData(int count, const std::string& db, const std::string& out)
{
    if (!Open(db)) {
        return 1;
    }
    currentCompanyPK = kEmployerKey;
    selectedRecipientKeys = Keys(count);
    auto sink = std::make_unique<FileSink>();
    std::string error;
    if (!sink->Open(out, error)) {
        return 1;
    }
    TextReport report(std::move(sink), out);
    const auto start = SteadyClock::now();
    report.Begin();
    const lw::air::FormDataRun run = lw::air::RunFormDataC(report);
    std::printf("%.3f\n", Seconds(start));
    if (!run.kept) {
        std::fprintf(stderr, "%s\n", run.detail.c_str());
        return 1;
    }
    return 0;
}

// The same employees read through the same facade, and the same bytes
// written through one buffered stream.
int WritePlain(int count, const std::string& db, const std::string& written, const std::string& out)
{
    if (!Open(db)) {
        return 1;
    }
    std::ifstream in(written, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::size_t> starts;
    for (auto at = bytes.find("<p1:Form1095CUpstreamDetail"); at != std::string::npos;
         at = bytes.find("<p1:Form1095CUpstreamDetail", at + 1)) {
        starts.push_back(at);
    }
    if (starts.size() != static_cast<std::size_t>(count)) {
        return 1;
    }
    starts.push_back(bytes.rfind("</p1:Form1094CUpstreamDetail>"));

    const auto start = SteadyClock::now();
    std::FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    RecipientALEFrameClass employees;
    std::fwrite(bytes.data(), 1, starts.front(), file);
    std::size_t checksum = 0;
    for (int n = 0; n < count; ++n) {
        checksum += employees.GetRecipientInfoToView(n).getLName().size();
        const auto from = starts[static_cast<std::size_t>(n)];
        std::fwrite(bytes.data() + from, 1, starts[static_cast<std::size_t>(n) + 1] - from, file);
    }
    std::fwrite(bytes.data() + starts.back(), 1, bytes.size() - starts.back(), file);
    std::fclose(file);
    std::printf("%.3f\n", Seconds(start));
    return checksum > 0 ? 0 : 1;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4) {
        const std::string mode = argv[1];
        const int count = std::atoi(argv[2]);
        if (mode == "populate") {
            return Populate(count, argv[3]);
        }
        if (mode == "write" && argc == 5) {
            return WriteFormData(count, argv[3], argv[4]);
        }
        if (mode == "plain" && argc == 6) {
            return WritePlain(count, argv[3], argv[4], argv[5]);
        }
        return 2;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("lw-form-data-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "home");
    // The settings (the scrambler key among them) come from a home of our own.
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "home/.local/share").c_str(), 1);
    std::printf("%-10s %12s %12s %8s %14s %14s\n", "employees", "writer s", "plain s", "ratio", "writer KiB",
                "plain KiB");
    int failures = 0;
    for (const int count : {1000, 10000}) {
        const std::string n = std::to_string(count);
        const std::string db = (folder / ("bench" + n + ".lwdb")).string();
        const std::string file = (folder / ("1094C_Request_" + n + ".xml")).string();
        const std::string plain = (folder / ("plain" + n + ".xml")).string();
        if (RunChild({argv[0], "populate", n, db}).seconds < 0) {
            std::printf("%-10d cannot fill the database\n", count);
            ++failures;
            continue;
        }
        const Child writer = RunChild({argv[0], "write", n, db, file});
        const Child baseline = RunChild({argv[0], "plain", n, db, file, plain});
        if (writer.seconds < 0 || baseline.seconds < 0) {
            std::printf("%-10d run failed\n", count);
            ++failures;
            continue;
        }
        std::printf("%-10d %12.3f %12.3f %8.2f %14ld %14ld\n", count, writer.seconds, baseline.seconds,
                    writer.seconds / baseline.seconds, writer.peakKiB, baseline.peakKiB);
    }
    std::filesystem::remove_all(folder);
    return failures == 0 ? 0 : 1;
}

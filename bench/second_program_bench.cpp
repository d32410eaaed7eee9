// Benchmark of what a clerk sees in a second copy of the program while the
// first copy works on the same company file.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target second_program_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/second_program_bench [imported [converted]]
//
// In a new temporary folder it writes one catalogued company file of Form
// 1094-C employers: "Convert" with `converted` employees (20,000 unless
// given), "Import 1" to "Import 3" with none and "Office" with up to 1,000
// employees ready to file, and a Form 1095-C employee file of `imported`
// lines (40,000 unless given). Then it starts two programs of its own, each a
// separate process running the program's code offscreen with what the
// program's start installs (its library messages, message printing and the
// wait for a file another program holds):
//   the first opens the file in its main window and, three times, imports
//   the employee file into the next "Import" employer through Import
//   Employee, then converts "Convert" to the other form family (Convert ALE
//   to General, then back, then again), and says how long each took and the
//   longest stretches of its own;
//   the clerk, meanwhile and over and over, opens the company, chooses
//   "Office" in the employer list, opens Update Employee on one employee and
//   closes it unchanged, starts Print Employee Forms and E-File with every
//   employee highlighted (their dialogs cancelled) and closes the company.
// Before that, the clerk does the same three times alone.
// For each of the clerk's operations and for what the first program was
// doing when it began ("alone", "opening", "import", "convert", "done"),
// the clerk prints
//   <operation>:<doing> <count> longest-stretch <s> window <shown|none> runs <n>
// the longest time its event loop went without a turn, from the click to the
// end of the operation, whether its wait window showed, and how many runs
// were taken; <count> is the first program's count for what it was doing
// (the clerk's employees alone, opening and done). Any run that did not go
// as a clerk expects (a message in place of a dialog) follows as a "said"
// line with the windows' captions and the message's heading.

#include "app/common/library_messages.h"
#include "app/common/message_box.h"
#include "app/import/employee_import_dialogs.h"
#include "app/output/message_printing.h"
#include "app/shell/main_window.h"
#include "app/state/held_file_wait.h"
#include "bench/bench_home.h"
#include "bench/import_files.h"
#include "bench/large_employer.h"
#include "bench/main_window_start.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lw::bench;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr int kOfficeEmployees = 1000;
constexpr int kAloneRounds = 3;
// The first program's rounds of an import and a conversion.
constexpr int kFirstRounds = 3;
// However slowly the first program goes, the clerk stops after this many rounds.
constexpr int kMostRounds = 2000;
// And the first program is given this long before it is stopped.
constexpr int kFirstProgramMilliseconds = 60 * 60 * 1000;

const char* const kCompany = "Shared";

DatabaseInfo CompanyEntry()
{
    return DatabaseInfo(kCompany, (YearFolder() / (std::string(kCompany) + " 2025.db")).string(), 2025, false,
                        "", kCompany, 0);
}

fs::path Home()
{
    return fs::path(std::getenv("HOME"));
}

// What the first program is doing, in a file the clerk reads before each operation.
fs::path DoingFile()
{
    return Home() / "doing";
}

fs::path StopFile()
{
    return Home() / "stop";
}

fs::path EmployeeFile()
{
    return Home() / "employees.csv";
}

void SayDoing(const std::string& doing)
{
    const fs::path part = DoingFile().string() + ".part";
    std::ofstream(part) << doing;
    fs::rename(part, DoingFile());
}

std::string Doing()
{
    std::ifstream in(DoingFile());
    std::string doing;
    return std::getline(in, doing) ? doing : std::string("opening");
}

// What the program's start installs before its main window opens.
void StartAsProgram()
{
    lw::InstallLibraryMessageHook();
    lw::InstallMessagePrinting();
    lw::InstallHeldFileWait();
}

// ------------------------------------------------------------ the first program

// The employers the first program imports into, one each round.
QString ImportEmployer(int round)
{
    return QStringLiteral("Import %1").arg(round + 1);
}

// Rounds of an import into an employer of its own, then a conversion of
// "Convert" to the other form family; each round's times and the longest
// stretches of its own event loop printed.
void RunFirst(QWidget& host, int imported, int converted)
{
    lw::CLarchwell1095Dlg window;
    lw::bench::CreateMainWindow(window, host);
    const DatabaseInfo entry = CompanyEntry();
    window.OpenCompanyDatabase(&entry);
    Stretches importing;
    Stretches converting;
    for (int round = 0; round < kFirstRounds; ++round) {
        ShowAleEmployers(window);
        if (!ChooseEmployerNamed(window, ImportEmployer(round))) {
            throw std::runtime_error("the first program lists no employer to import into");
        }
        importRecALEFacade.InsertcompImportList3(Range(0, 98, {297, 298}));
        SayDoing("import");
        double seconds = 0;
        importing.Run(
            [&] { seconds = ImportThrough([&] { window.OnImportEmployee(); }, EmployeeFile().string()); });
        std::printf("first:import %d seconds %.2f\n", imported, seconds);

        // Every other round converts the employer back.
        const bool toGeneral = round % 2 == 0;
        window.SetCurSel(lw::main_window::kFormType, toGeneral ? 1 : 0);
        window.OnSelchangeFormType();
        if (!ChooseEmployerNamed(window, QStringLiteral("Convert"))) {
            throw std::runtime_error("the first program lists no employer Convert");
        }
        SayDoing("convert");
        seconds = Seconds([&] { converting.Run([&] { ConvertThroughCommand(window, toGeneral); }); });
        std::printf("first:%s %d seconds %.2f\n", toGeneral ? "convert-ale-general" : "convert-general-ale",
                    converted, seconds);
    }
    SayDoing("done");
    PrintStretch("first:import", imported, importing);
    PrintStretch("first:convert", converted, converting);
    window.CloseDatabase(false, false);
    window.DestroyWindow();
}

// ------------------------------------------------------------ the clerk

ModalScript::Step EndWith(int code)
{
    return [code](ModalRun& run) { run.End(code); };
}

ModalScript::Step ClickOn(int id)
{
    return [id](ModalRun& run) { run.Click(id); };
}

struct Taken {
    Stretches stretches;
    int count = 0;
    std::set<std::string> said;
};

class Clerk {
public:
    Clerk(QWidget& host, std::string alone, int office, int imported, int converted)
        : alone_(std::move(alone)), office_(office), imported_(imported), converted_(converted)
    {
        lw::bench::CreateMainWindow(window_, host);
    }
    ~Clerk() { window_.DestroyWindow(); }
    Clerk(const Clerk&) = delete;
    Clerk& operator=(const Clerk&) = delete;

    void Round()
    {
        const DatabaseInfo entry = CompanyEntry();
        Operation("open-company", {}, [&] { window_.OpenCompanyDatabase(&entry); });
        Operation("choose-employer", {}, [&] {
            ShowAleEmployers(window_);
            ChooseEmployerNamed(window_, QStringLiteral("Office"));
        });
        Highlight(false);
        Operation("open-editor", {ClickOn(lw::ui::IDCANCEL)}, [&] { window_.OnUpdateEmployee(); });
        Highlight(true);
        Operation("print", {EndWith(lw::ui::IDOK), EndWith(lw::ui::IDCANCEL)},
                  [&] { window_.OnPrintEmployeeForms(); });
        Highlight(true);
        Operation("e-file", {ClickOn(lw::ui::IDOK), EndWith(lw::ui::IDCANCEL)}, [&] { window_.OnEFile(); });
        Operation("close-company", {}, [&] { window_.CloseDatabase(false, false); });
    }

    void PrintTaken() const
    {
        for (const auto& [name, taken] : taken_) {
            std::printf("%s %d longest-stretch %.3f window %s runs %d\n", name.c_str(), taken.count,
                        taken.stretches.longest, taken.stretches.shown ? "shown" : "none",
                        taken.stretches.runs);
            for (const std::string& said : taken.said) {
                std::printf("  said: %s\n", said.c_str());
            }
        }
        std::fflush(stdout);
    }

private:
    // Every employee of the list highlighted, or the first alone.
    void Highlight(bool all)
    {
        window_.SetSel(lw::main_window::kEmployeeList, -1, false);
        if (window_.GetCount(lw::main_window::kEmployeeList) > 0) {
            window_.SetSel(lw::main_window::kEmployeeList, all ? -1 : 0, true);
        }
        window_.OnSelchangeEmployeeList();
    }

    // One click of the clerk's, its windows answered by `steps` in order.
    void Operation(const char* operation, std::vector<ModalScript::Step> steps,
                   const std::function<void()>& click)
    {
        const std::string doing = alone_.empty() ? Doing() : alone_;
        Taken& taken = taken_[std::string(operation) + ":" + doing];
        taken.count = doing == "import" ? imported_ : doing == "convert" ? converted_ : office_;
        ModalScript script;
        for (ModalScript::Step& step : steps) {
            script.Then(std::move(step));
        }
        lw::messageHeading.clear();
        taken.stretches.Run(click);
        if (script.Pending() != 0 || !script.Problems().empty()) {
            std::string said;
            for (const QString& caption : script.Captions()) {
                said += "[" + caption.toStdString() + "] ";
            }
            taken.said.insert(said + lw::messageHeading.simplified().toStdString());
        }
    }

    lw::CLarchwell1095Dlg window_;
    std::string alone_; // what the clerk's lines say the first program did, when it does nothing
    int office_;
    int imported_;
    int converted_;
    std::map<std::string, Taken> taken_;
};

// Rounds until the stop file is there, at least `least` of them.
void RunClerk(QWidget& host, const std::string& alone, int least, int office, int imported, int converted)
{
    Clerk clerk(host, alone, office, imported, converted);
    for (int round = 0; round < kMostRounds && (round < least || !fs::exists(StopFile())); ++round) {
        clerk.Round();
    }
    clerk.PrintTaken();
}

// ------------------------------------------------------------ the bench

QProcess* Start(const QStringList& arguments)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(), arguments);
    if (!process->waitForStarted()) {
        throw std::runtime_error("cannot start a second program");
    }
    return process;
}

bool Finished(QProcess& process, int milliseconds)
{
    return process.waitForFinished(milliseconds) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void Measure(int imported, int converted)
{
    const int office = std::min(kOfficeEmployees, std::max(1, converted));
    {
        const DatabaseInfo entry = NewCompany(kCompany);
        AddEmployer("Convert", converted);
        for (int round = 0; round < kFirstRounds; ++round) {
            AddEmployer(ImportEmployer(round).toStdString(), 0);
        }
        AddEmployer("Office", office, true);
        Catalogue(entry);
    }
    WriteLines(EmployeeFile().string(), imported, AleEmployeeLine);
    CloseProgram();
    std::printf("company of %d employees to convert and %d of the clerk's; %d lines to import\n", converted,
                office, imported);
    std::fflush(stdout);

    const QStringList counts = {QString::number(office), QString::number(imported),
                                QString::number(converted)};
    std::ofstream(StopFile()) << "stop";
    std::unique_ptr<QProcess> alone(
        Start(QStringList{"--clerk", "alone", QString::number(kAloneRounds)} + counts));
    if (!Finished(*alone, -1)) {
        throw std::runtime_error("the clerk alone did not end well");
    }

    fs::remove(StopFile());
    fs::remove(DoingFile());
    std::unique_ptr<QProcess> clerk(Start(QStringList{"--clerk", "", "1"} + counts));
    std::unique_ptr<QProcess> first(
        Start(QStringList{"--first", QString::number(imported), QString::number(converted)}));
    const bool firstDone = Finished(*first, kFirstProgramMilliseconds);
    if (first->state() != QProcess::NotRunning) {
        first->kill();
        first->waitForFinished(-1);
    }
    std::ofstream(StopFile()) << "stop";
    const bool clerkDone = Finished(*clerk, -1);
    if (!firstDone || !clerkDone) {
        throw std::runtime_error(!firstDone ? "the first program did not end well"
                                            : "the clerk did not end well");
    }
}

int Count(int argc, char** argv, int at, int otherwise)
{
    return argc > at ? std::max(1, std::atoi(argv[at])) : otherwise;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string role = argc > 1 ? argv[1] : "";
    if (role == "--first") {
        return RunAsProgram("first program", argc, argv, [&](QWidget& host) {
            StartAsProgram();
            RunFirst(host, Count(argc, argv, 2, 0), Count(argc, argv, 3, 0));
        });
    }
    if (role == "--clerk") {
        return RunAsProgram("clerk", argc, argv, [&](QWidget& host) {
            StartAsProgram();
            RunClerk(host, argv[2], Count(argc, argv, 3, 1), Count(argc, argv, 4, 1), Count(argc, argv, 5, 0),
                     Count(argc, argv, 6, 0));
        });
    }
    const int imported = Count(argc, argv, 1, 40000);
    const int converted = Count(argc, argv, 2, 20000);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = MakeBenchHome("lw-second_program_bench");
    if (home.empty()) {
        return 1;
    }
    const int status =
        RunAsProgram("second_program_bench", argc, argv, [&](QWidget&) { Measure(imported, converted); });
    fs::remove_all(home);
    return status;
}

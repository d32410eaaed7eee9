#pragma once
// What the benchmarks of a large employer share: a catalogued company database
// of one Form 1094-C employer with many fully filled employees, the main
// window's steps to list them, the plain query that reads the same rows, and
// the medians of runs taken in turn with their limits.

#include "app/admin/cloud_backup.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "bench/bench_home.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "sqlite_baseline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw::bench {

namespace fs = std::filesystem;

constexpr int kRuns = 3;

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of three runs of the project's operation and of its limit, run
// in turn, so that a slower spell of a shared machine falls on both alike;
// `prepare` runs untimed before each run of the project's, `prepareLimit`
// before each of the limit's.
inline std::pair<double, double> TimedInTurn(const std::function<void()>& project,
                                             const std::function<void()>& prepare,
                                             const std::function<void()>& limit,
                                             const std::function<void()>& prepareLimit = {})
{
    std::vector<double> projectTimes;
    std::vector<double> limitTimes;
    for (int run = 0; run < kRuns; ++run) {
        if (prepare) {
            prepare();
        }
        projectTimes.push_back(Seconds(project));
        if (prepareLimit) {
            prepareLimit();
        }
        limitTimes.push_back(Seconds(limit));
    }
    return {Median(projectTimes), Median(limitTimes)};
}

inline void Print(const char* operation, int count, double project, double limit)
{
    std::printf("%s %d project %.4f limit %.4f ratio %.2f\n", operation, count, project, limit,
                limit > 0 ? project / limit : 0.0);
    std::fflush(stdout);
}

inline fs::path YearFolder()
{
    return fs::path(std::getenv("HOME")) / "Documents/Larchwell/1095/2025";
}

// Every stored column of the employee given a value of its own.
inline RecipientALEInfo Employee(int n, int employerKey)
{
    RecipientALEInfo employee;
    int i = 0;
    for (lw::store::Columns<RecipientALEInfo> columns :
         {lw::ale::EmployeeMainColumns(), lw::ale::EmployeeLineColumns(),
          lw::ale::EmployeeCoveredColumns()}) {
        for (const auto& column : columns) {
            ++i;
            if (column.isText()) {
                column.setText(employee,
                               column.kind == lw::store::Kind::Scrambled
                                   ? std::to_string(100000000 + n)
                                   : std::string(column.name).substr(0, 5) + std::to_string(n % 977));
            } else if (column.isFlag()) {
                column.setFlag(employee, (n + i) % 2 == 0);
            } else {
                column.setInt(employee, (n + i) % 500);
            }
        }
    }
    static const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    employee.setLName(std::string(kLastNames[n % 6]) + std::to_string((n * 7919) % 997));
    employee.setName("First" + std::to_string(n));
    employee.setCompany_FK(employerKey);
    return employee;
}

// Adds a Form 1094-C employer named `name` with `count` employees to the open
// company database, all in one transaction; gives its key. An employer
// `readyToFile` and each of its employees are complete and free of errors,
// so that a print or e-file goes on without an error list.
inline int AddEmployer(const std::string& name, int count, bool readyToFile = false,
                       const std::function<RecipientALEInfo(int n, int employerKey)>& make = Employee)
{
    CompanyALEInfo employer;
    employer.setName(name);
    employer.setCountry("US");
    if (readyToFile) {
        employer.setEIN("12-3456789");
        employer.setContact("Ann");
        employer.setContact1("Lee");
        employer.setStreet("5 Elm St");
        employer.setCity("Salem");
        employer.setState("Oregon-OR");
        employer.setZip("97301");
        employer.setValidated(true);
    }
    companyALEFacade.AddCompanyALEInfo(employer);
    const int key = companyALEFacade.GetCompanyPK();
    TransactionGuard together(DatabaseHolder1095::companyDatabase);
    for (int n = 0; n < count; ++n) {
        RecipientALEInfo employee = make(n, key);
        if (readyToFile) {
            employee.setValidated(true);
        }
        recipientALEFacade.AddRecipientALEInfo(employee);
    }
    together.commit();
    return key;
}

// Stores a transmitter row an e-file takes as it stands, of a bench's own.
inline void StoreTransmitter()
{
    EFileInfo t;
    t.setPK(0);
    t.setTCC("DLX7K");
    t.setTIN("12-3456789");
    t.setName("Larch Payroll Services");
    t.setCompany("Larch Payroll Services LLC");
    t.setAddress("400 Commerce Ave");
    t.setCity("Portland");
    t.setState("Oregon-OR");
    t.setZip("97204");
    t.setContact("Jane");
    t.setContact1("Smith");
    t.setPhone("503-555-0100");
    t.setEmail("jane@example.com");
    efileFacade.updateEFileInfo(t);
}

// Makes a new company database named `name` in the year's folder and opens
// it, with no employer yet; gives its catalogue entry, which `Catalogue`
// stores once the file holds what it should.
inline DatabaseInfo NewCompany(const std::string& name)
{
    const fs::path path = YearFolder() / (name + " 2025.db");
    fs::remove(path);
    createDatabaseFacade.getpath(path.string(), name);
    createDatabaseFacade.getinfopath1(path.string());
    return DatabaseInfo(name, path.string(), 2025, false, "", name, 0);
}

// Catalogues the open company database and closes it.
inline void Catalogue(const DatabaseInfo& entry)
{
    createDatabaseFacade.InsertDatabaseInfo(entry);
    createDatabaseFacade.dbclose();
}

// Writes, catalogues and closes a company database of one Form 1094-C
// employer with `count` employees (see AddEmployer); gives its catalogue entry.
inline DatabaseInfo
WriteEmployer(const std::string& name, int count, bool readyToFile = false,
              const std::function<RecipientALEInfo(int n, int employerKey)>& make = Employee)
{
    const DatabaseInfo entry = NewCompany(name);
    AddEmployer(name, count, readyToFile, make);
    Catalogue(entry);
    return entry;
}

// The rows a plain query gives, top to bottom: each one's key and its
// "Last, First M" as the employee list shows it.
struct PlainRows {
    std::vector<int> keys;
    QStringList texts;
};

// The employee list's columns of the file's employees of employer 0, read
// with one prepared statement of the file's own; `where` and `order` follow
// the list's own query.
inline PlainRows ReadPlainRows(const std::string& path, const std::string& where = {},
                               const std::string& order = "Lname collate nocase, name collate nocase")
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    PlainRows rows;
    {
        Prepared names(db, "select PK, Lname, name, Mname from recipient_C_1 where " +
                               (where.empty() ? std::string() : "(" + where + ") and ") +
                               "Company_FK = 0 order by " + order + ";");
        while (sqlite3_step(names.statement) == SQLITE_ROW) {
            rows.keys.push_back(sqlite3_column_int(names.statement, 0));
            QString row =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.statement, 1)));
            row += QStringLiteral(", ");
            row += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(names.statement, 2)));
            const auto* middle = reinterpret_cast<const char*>(sqlite3_column_text(names.statement, 3));
            if (middle != nullptr && *middle != '\0') {
                row += QLatin1Char(' ') + QString::fromUtf8(middle);
            }
            rows.texts << row;
        }
    }
    sqlite3_close(db);
    return rows;
}

// The plain name query and a bare list fill; gives the rows read.
inline PlainRows PlainListFill(const std::string& path, QListWidget& list, const std::string& where = {},
                               const std::string& order = "Lname collate nocase, name collate nocase")
{
    PlainRows rows = ReadPlainRows(path, where, order);
    list.clear();
    list.addItems(rows.texts);
    return rows;
}

inline void ChooseEmployer(lw::CLarchwell1095Dlg& window)
{
    window.SetCurSel(lw::main_window::kEmployerList, 0);
    window.OnSelchangeEmployerList();
}

// The Form 1094-C employers listed, none chosen, no employee listed.
inline void ShowAleEmployers(lw::CLarchwell1095Dlg& window)
{
    window.SetCurSel(lw::main_window::kFormType, 1);
    window.OnSelchangeFormType();
}

// The database opened in the window, its employer chosen and its employees listed.
inline void OpenAndChoose(lw::CLarchwell1095Dlg& window, const DatabaseInfo& entry)
{
    window.OpenCompanyDatabase(&entry);
    ShowAleEmployers(window);
    ChooseEmployer(window);
}

// Opens the Form 1095-C editor on the employee as Update Employee does and closes it unchanged.
inline void OpenEditor(lw::CLarchwell1095Dlg& window, int key)
{
    employeeFamily = 1;
    employeeEditMode = 1;
    newEmployeeMode = 0;
    employeeToOpen = key;
    lw::ui::testing::ModalScript script;
    script.Then([](lw::ui::testing::ModalRun& run) { run.Click(lw::ui::IDCANCEL); });
    lw::RecipientALEFrame editor(&window);
    editor.DoModal();
}

// Chooses the employer of that name in the employer list, as a click on it
// does; false when the list does not show it.
inline bool ChooseEmployerNamed(lw::CLarchwell1095Dlg& window, const QString& name)
{
    const int row = window.FindStringExact(lw::main_window::kEmployerList, name);
    if (row < 0) {
        return false;
    }
    window.SetCurSel(lw::main_window::kEmployerList, row);
    window.OnSelchangeEmployerList();
    return true;
}

// Converts the chosen employer to the other form family through the window's
// command, its question and its end answered OK.
inline void ConvertThroughCommand(lw::CLarchwell1095Dlg& window, bool toGeneral)
{
    lw::ui::testing::ModalScript script;
    script.Answer(lw::ui::IDOK); // convert?
    script.Answer(lw::ui::IDOK); // converted
    if (toGeneral) {
        window.OnConvertAleToGeneral();
    } else {
        window.OnConvertGeneralToAle();
    }
    if (script.Pending() != 0 || !script.Problems().empty() ||
        script.Captions().back() != QStringLiteral("Confirmation")) {
        throw std::runtime_error("the conversion did not run as scripted");
    }
}

// Waits until what was written to the file, or to the folder's list of
// names, is on the disk.
inline void Flush(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    if (!flushed) {
        throw std::runtime_error("cannot flush " + path.string());
    }
}

// Backup Database of the open database to `target`, through the window's
// command: no cloud backup, the chosen name, the end box answered.
inline void BackupThroughCommand(lw::CLarchwell1095Dlg& window, const fs::path& target)
{
    constexpr int kYesButton = 1; // the first button of the program's message boxes
    lw::ui::testing::ModalScript script;
    script.Answer(lw::ui::IDOK); // no cloud backup
    if (lw::CloudServiceLine().isEmpty()) {
        script.Answer(kYesButton); // the cloud backup's notice, only where a service is set up
    }
    script.ChooseFile(QString::fromStdString(target.string()));
    script.Answer(kYesButton); // done
    window.OnBackupDatabase();
    if (script.Pending() != 0 || !script.Problems().empty()) {
        throw std::runtime_error("the backup did not run as scripted");
    }
}

// Restores the open database from the backup, with no backup first; the
// restored database closes, as the command leaves it.
inline void RestoreThroughCommand(lw::CLarchwell1095Dlg& window, const fs::path& backup)
{
    lw::ui::testing::ModalScript script;
    script.Answer(lw::ui::IDCANCEL); // no backup first
    script.ChooseFile(QString::fromStdString(backup.string()));
    script.Answer(lw::ui::IDOK); // restored
    window.OnRestoreDatabase();
    if (script.Pending() != 0 || !script.Problems().empty()) {
        throw std::runtime_error("the restore did not run as scripted");
    }
}

// The longest the event loop went without a turn during one command, from
// its click (this object's making) to its end (End), whether or not the wait
// window showed, and whether it showed: a timer of no interval fires at each
// turn of the loop (a modal window's own loop, the wait window's painting).
class LongestStretch {
public:
    LongestStretch()
    {
        turn_.setInterval(0);
        QObject::connect(&turn_, &QTimer::timeout, [this] { Turn(); });
        lw::ui::ProgressWindow::SetObserver(
            [this](lw::ui::ProgressWindow& window) { shown_ = shown_ || window.IsShown(); });
        since_.start();
        turn_.start();
    }
    ~LongestStretch() { lw::ui::ProgressWindow::SetObserver(nullptr); }
    LongestStretch(const LongestStretch&) = delete;
    LongestStretch& operator=(const LongestStretch&) = delete;

    // The command has ended: the stretch since the last turn counts too.
    void End()
    {
        Turn();
        turn_.stop();
    }
    double Seconds() const { return static_cast<double>(longest_) / 1e9; }
    bool WindowShown() const { return shown_; }

private:
    void Turn()
    {
        longest_ = std::max(longest_, since_.nsecsElapsed());
        since_.start();
    }

    QTimer turn_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    bool shown_ = false;
};

// The longest stretch over several runs of a command, and whether the wait
// window showed in any.
struct Stretches {
    double longest = 0;
    bool shown = false;
    int runs = 0;

    // Runs the command as one click, taking its stretch.
    void Run(const std::function<void()>& command)
    {
        LongestStretch stretch;
        command();
        stretch.End();
        longest = std::max(longest, stretch.Seconds());
        shown = shown || stretch.WindowShown();
        ++runs;
    }
};

inline void PrintStretch(const std::string& operation, int count, const Stretches& stretches)
{
    std::printf("%s %d longest-stretch %.3f window %s\n", operation.c_str(), count, stretches.longest,
                stretches.shown ? "shown" : "none");
    std::fflush(stdout);
}

// TimedInTurn with each run of the project's taken as one click, whose
// longest stretch without an event-loop turn `stretches` keeps.
inline std::pair<double, double> ClickedInTurn(Stretches& stretches, const std::function<void()>& project,
                                               const std::function<void()>& prepare,
                                               const std::function<void()>& limit,
                                               const std::function<void()>& prepareLimit = {})
{
    return TimedInTurn([&] { stretches.Run(project); }, prepare, limit, prepareLimit);
}

// The operation's line against its limit, then its longest stretch.
inline void Print(const char* operation, int count, double project, double limit, const Stretches& stretches)
{
    Print(operation, count, project, limit);
    PrintStretch(operation, count, stretches);
}

// The program's data folders and application database, as it opens them on starting.
inline void OpenProgram(lw::CLarchwell1095App& program)
{
    program.dataFolders = larchwellDir(std::string(), lw::startup::kTaxYear);
    if (!program.dataFolders.Init() || !program.dataFolders.Init1() || !program.OpenAppDatabase()) {
        throw std::runtime_error("cannot make the data folders");
    }
}

// Closes what the program opened.
inline void CloseProgram()
{
    DatabaseHolder1095::companyDatabase.Close();
    DatabaseHolder1095::appDatabase.close();
}

// Runs `run` as the program runs, offscreen unless told otherwise: in a
// QApplication, with the program's data folders and application database
// open and a hidden host widget for its windows. Gives the exit status: 1
// when `run` threw, naming `name`.
inline int RunAsProgram(const char* name, int argc, char** argv,
                        const std::function<void(QWidget& host)>& run)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int status = 0;
    {
        QApplication app(argc, argv);
        try {
            lw::CLarchwell1095App program;
            OpenProgram(program);
            QWidget host;
            run(host);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s: %s\n", name, error.what());
            status = 1;
        }
        CloseProgram();
    }
    return status;
}

// A benchmark's main: `measure` runs once per count (those given on the
// command line, else `defaults`) on a hidden host widget, in a new bench home
// that is removed afterwards, with the program's data folders and catalogue
// open. Gives the exit status: 1 when a run threw, naming `name`.
inline int RunForCounts(const char* name, int argc, char** argv, std::vector<int> defaults,
                        const std::function<void(QWidget& host, int count)>& measure)
{
    const std::vector<int> counts = CountsFromArgs(argc, argv, std::move(defaults));
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = MakeBenchHome((std::string("lw-") + name).c_str());
    if (home.empty()) {
        return 1;
    }
    std::printf("medians of %d runs, %ld cores\n", kRuns, sysconf(_SC_NPROCESSORS_ONLN));
    const int status = RunAsProgram(name, argc, argv, [&](QWidget& host) {
        for (const int count : counts) {
            measure(host, count);
        }
    });
    fs::remove_all(home);
    return status;
}

} // namespace lw::bench

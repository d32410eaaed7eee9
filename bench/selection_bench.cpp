// Benchmark of what the main window does with a large selection of employees,
// against what Qt and SQLite do with the same rows.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j3 --target selection_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/selection_bench [--delete | --commands] [count...]
//
// For each count (1,000, 20,000 and 40,000 unless given) it writes a
// catalogued company database of one Form 1094-C employer with that many fully
// filled Form 1095-C employees, complete and free of errors, opens it in the
// main window, highlights every employee (every other one for reselect-gaps)
// and times each path that acts on the highlighted employees or brings their
// highlight back, against its limit. A limit is the plainest code that ends
// with the same rows listed and highlighted: the rows read by one plain query,
// filled into a bare Qt list, selected there by Qt at once and read back.
//   select-all     Ctrl+A in the employee list, against the bare list's
//                  select-all and the rows read back;
//   reselect       the highlight brought back after the list was refilled,
//                  against the same rows selected at once;
//   reselect-gaps  the same with every other row highlighted, the list in Z-A
//                  order under a filter;
//   refresh        the list read again after another program's change and the
//                  highlight brought back, against the plain query, the bare
//                  fill and the selection at once;
//   status         "NOT Printed" chosen in the status box, the same with the
//                  status in the plain query;
//   filter         a filter typed and applied, the same with the filter's
//                  pattern in the plain query;
//   sort           Z-A chosen, the same in the plain query's order;
//   editor-return  Update Employee with the editor closed unchanged, against
//                  the same with one employee highlighted, plus the rows
//                  selected at once;
//   print          Print Employee Forms with the printer's dialog cancelled,
//                  against the same with one employee highlighted, plus the
//                  rows the command checks read by one plain query and
//                  selected at once;
//   e-file         E-File with its dialog cancelled, the same way;
//   delete         Delete Employee confirmed, against deleting the same rows
//                  of the three employee tables in one transaction, after the
//                  confirmation's names sorted and filled into a bare list;
//   delete-refused the same with the store refusing one employee (a
//                  trigger), who stays and is named, against the same plain
//                  delete of all the others.
// Each line reads "<operation> <count> project <s> limit <s> ratio <r>",
// medians of three runs taken in turn with the limit's. --delete times the
// delete alone, --commands editor-return, print and e-file alone.

#include "app/output/efile_dialog.h"
#include "app/output/efile_small_dialogs.h"
#include "app/shell/delete_recipient_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "bench/bench_home.h"
#include "bench/large_employer.h"
#include "bench/main_window_start.h"
#include "library/database/list_query.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lw::bench;
using namespace lw::main_window;
using lw::CLarchwell1095Dlg;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr int kPrintNoticeDialog = 280;
constexpr int kNotPrinted = 1;
const char* const kFilter = "o"; // Jones, Brown and Stone: half the employees
const std::string kFilterWhere = "Lname like '%o%' or name like '%o%' or Mname like '%o%'";
const std::string kAscending = "Lname collate nocase, name collate nocase";
const std::string kDescending = "Lname collate nocase desc, name collate nocase desc";

// Runs the command with the steps answering the windows it opens, in order.
void Scripted(const char* what, const std::function<void()>& command, std::vector<ModalScript::Step> steps)
{
    ModalScript script;
    for (ModalScript::Step& step : steps) {
        script.Then(std::move(step));
    }
    command();
    if (script.Pending() != 0 || !script.Problems().empty()) {
        std::string shown;
        for (const QString& caption : script.Captions()) {
            shown += " [" + caption.toStdString() + "]";
        }
        for (const std::string& problem : script.Problems()) {
            shown += " (" + problem + ")";
        }
        throw std::runtime_error(std::string(what) + " did not run as scripted; windows:" + shown);
    }
}

ModalScript::Step EndWith(int code)
{
    return [code](ModalRun& run) { run.End(code); };
}

ModalScript::Step ClickOn(int id)
{
    return [id](ModalRun& run) { run.Click(id); };
}

// Cancels the window of that caption; any other window it leaves open, which
// the script reports, so that a command stopped short of the window fails.
ModalScript::Step CancelIn(const char* caption)
{
    return [caption](ModalRun& run) {
        if (run.Caption() == QString::fromUtf8(caption)) {
            run.End(lw::ui::IDCANCEL);
        }
    };
}

// The text with each digit written as a letter ('a' for 0): a name of its own
// that the IRS takes, in the number's order, adding no "o" to what the
// filter finds.
std::string DigitsAsLetters(std::string text)
{
    for (char& c : text) {
        if (c >= '0' && c <= '9') {
            c = static_cast<char>('a' + (c - '0'));
        }
    }
    return text;
}

// A large employer's employee with every column filled, and the values an
// e-file's writers judge in forms the IRS takes, so that E File goes on to
// its dialog without an error list.
RecipientALEInfo FileableEmployee(int n, int employerKey)
{
    RecipientALEInfo e = Employee(n, employerKey);
    e.setName(DigitsAsLetters(e.getName()));
    e.setMName(DigitsAsLetters(e.getMName()));
    e.setLName(DigitsAsLetters(e.getLName()));
    e.setCity(DigitsAsLetters(e.getCity()));
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setCountry({});
    e.setaddress_alerec_notus(false);
    e.setCorrected(false); // an original filing, which files no correction beside it
    for (int slot = 1; slot <= 18; ++slot) {
        e.setCName(slot, DigitsAsLetters(e.getCName(slot)));
        e.setCMName(slot, DigitsAsLetters(e.getCMName(slot)));
        e.setCLName(slot, DigitsAsLetters(e.getCLName(slot)));
    }
    CodeEveryMonth(e, n);
    // The year's own lines left to the months', and no line 17 ZIP code,
    // which the offers coded take none of.
    e.setEmpShare(0, -1);
    e.setSection(0, {});
    for (int period = 0; period <= 12; ++period) {
        e.setzip(period, {});
    }
    return e;
}

// ------------------------------------------------------------ the window's side

void HighlightRows(CLarchwell1095Dlg& window, const std::vector<int>& rows)
{
    window.SetSel(kEmployeeList, -1, false);
    window.SetSelItems(kEmployeeList, rows);
    window.OnSelchangeEmployeeList();
}

std::vector<int> AllRows(int count)
{
    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        rows[static_cast<std::size_t>(row)] = row;
    }
    return rows;
}

std::vector<int> EveryOtherRow(int count)
{
    std::vector<int> rows;
    for (int row = 0; row < count; row += 2) {
        rows.push_back(row);
    }
    return rows;
}

void HighlightAll(CLarchwell1095Dlg& window)
{
    window.SetSel(kEmployeeList, -1, true);
    window.OnSelchangeEmployeeList();
}

void PressSelectAll(CLarchwell1095Dlg& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(window.Control(kEmployeeList), &press);
}

// The list as the clerk left it: no filter, no status, A-Z.
void PlainView(CLarchwell1095Dlg& window)
{
    window.SetText(kEmployeeFilter, QString());
    window.OnFilterEmployees();
    window.SetCurSel(kStatus, 0);
    window.OnSelchangeStatus();
    window.OnSortEmployeesAscending();
}

// Another program writes to the file (a value of its own each time: SQLite
// leaves a row written with the same bytes as it was, and the file unchanged),
// so that the next fill reads the rows again.
void ChangeFromOutside(const std::string& path)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    Check(db, sqlite3_exec(db,
                           "update recipient_C_1 set EmployeeAge = EmployeeAge + 1 where PK = (select "
                           "min(PK) from recipient_C_1);",
                           nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// ------------------------------------------------------------ the limits' side

// The rows (top to bottom) selected in the bare list at once, then read back
// as keys, as a program must to act on them.
std::vector<int> SelectAtOnce(QListWidget& list, const std::vector<int>& rows, const std::vector<int>& keys)
{
    list.clearSelection();
    if (static_cast<int>(rows.size()) == list.count()) {
        list.selectAll();
    } else {
        QItemSelection selection;
        for (const int row : rows) {
            const QModelIndex index = list.model()->index(row, 0);
            selection.select(index, index);
        }
        list.selectionModel()->select(selection, QItemSelectionModel::Select);
    }
    std::vector<int> selected;
    for (const QModelIndex& index : list.selectionModel()->selectedIndexes()) {
        selected.push_back(keys[static_cast<std::size_t>(index.row())]);
    }
    return selected;
}

// What a print or e-file checks of each highlighted employee, read by one
// plain query: the error mark and the texts the e-file needs.
int ReadChecked(const std::string& path)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    int valid = 0;
    {
        Prepared checked(db, "select PK, Validated, Lname, name, Mname, SSN, Address, City, State, Zip "
                             "from recipient_C_1 where Company_FK = 0;");
        while (sqlite3_step(checked.statement) == SQLITE_ROW) {
            valid += sqlite3_column_int(checked.statement, 1);
            for (int column = 2; column < 10; ++column) {
                valid += sqlite3_column_bytes(checked.statement, column) > 0 ? 0 : -1;
            }
        }
    }
    sqlite3_close(db);
    return valid;
}

// The employees' rows of the three tables deleted in one transaction, with
// the confirmation's names sorted and filled into a bare list first; those of
// the employee `kept` (a key, or -1) stay.
void PlainDelete(const std::string& path, const QStringList& names, QListWidget& confirmation, int kept)
{
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return lw::ui::Dialog::CompareItems(a, b) < 0;
    });
    confirmation.clear();
    confirmation.addItems(sorted);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.c_str(), &db));
    Check(db, sqlite3_exec(db, "begin immediate;", nullptr, nullptr, nullptr));
    // A file that keeps its serials in a table of its own forgets those of the
    // rows deleted; the counter is raised to the largest serial deleted, as each
    // delete raises it (the counts here stay below the user version's top).
    bool serialTable = false;
    {
        Prepared table(db, "select 1 from sqlite_master where type = 'table' and name = 'lw_serials';");
        serialTable = sqlite3_step(table.statement) == SQLITE_ROW;
    }
    const std::string serialOf = serialTable ? "coalesce((select serial from lw_serials where tbl = "
                                               "'recipient_C_1' and pk = r.PK), r.rowid)"
                                             : "r.rowid";
    const std::string deleted = "Company_FK = 0 and PK <> " + std::to_string(kept);
    std::int64_t largest = 0;
    {
        Prepared serial(db, "select max(" + serialOf + ") from recipient_C_1 r where " + deleted + ";");
        Check(db, sqlite3_step(serial.statement));
        largest = sqlite3_column_int64(serial.statement, 0);
    }
    const std::string keys = "(select PK from recipient_C_1 where " + deleted + ")";
    std::string sql = "delete from recipient_C_3 where Rec_C_1_FK in " + keys + ";" +
                      "delete from recipient_C_2 where Rec_C_1_FK in " + keys + ";";
    if (serialTable) {
        sql += "delete from lw_serials where tbl = 'recipient_C_1' and pk in " + keys + ";";
    }
    sql += "delete from recipient_C_1 where " + deleted + ";";
    {
        Prepared counter(db, "pragma user_version;");
        Check(db, sqlite3_step(counter.statement));
        if (largest > sqlite3_column_int64(counter.statement, 0)) {
            sql += "pragma user_version = " + std::to_string(largest) + ";";
        }
    }
    Check(db, sqlite3_exec(db, (sql + "commit;").c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// The first column of the first row the SQL gives, read from the file.
std::int64_t ReadNumber(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    std::int64_t number = -1;
    {
        Prepared query(db, sql);
        if (sqlite3_step(query.statement) == SQLITE_ROW) {
            number = sqlite3_column_int64(query.statement, 0);
        }
    }
    sqlite3_close(db);
    return number;
}

void Require(bool holds, const char* what)
{
    if (!holds) {
        throw std::runtime_error(what);
    }
}

// ------------------------------------------------------------ run

struct Bench {
    CLarchwell1095Dlg& window;
    QListWidget& bare;
    DatabaseInfo large;
    int count;

    int Listed() const { return window.GetCount(kEmployeeList); }
    int Highlighted() const { return window.GetSelCount(kEmployeeList); }

    // The bare list holding the rows of the plain query; gives them.
    PlainRows Bare(const std::string& where = {}, const std::string& order = kAscending)
    {
        return PlainListFill(large.path, bare, where, order);
    }

    void ListOperations()
    {
        PlainView(window);
        const PlainRows all = Bare();
        Require(Listed() == count && all.keys.size() == static_cast<std::size_t>(count), "rows listed");
        const std::vector<int> every = AllRows(count);

        auto [project, limit] =
            TimedInTurn([&] { PressSelectAll(window); }, [&] { HighlightRows(window, {}); },
                        [&] { SelectAtOnce(bare, every, all.keys); });
        Require(Highlighted() == count && selectedRecipientKeys.size() == all.keys.size(), "select-all");
        Print("select-all", count, project, limit);

        std::tie(project, limit) = TimedInTurn([&] { window.ReselectEmployees(); },
                                               [&] {
                                                   HighlightAll(window);
                                                   window.ShowEmployeeRows();
                                               },
                                               [&] { SelectAtOnce(bare, every, all.keys); });
        Require(Highlighted() == count, "reselect");
        Print("reselect", count, project, limit);

        window.SetText(kEmployeeFilter, QString::fromLatin1(kFilter));
        window.OnFilterEmployees();
        window.OnSortEmployeesDescending();
        const PlainRows filtered = Bare(kFilterWhere, kDescending);
        Require(Listed() == static_cast<int>(filtered.keys.size()), "rows filtered");
        const std::vector<int> gaps = EveryOtherRow(Listed());
        std::tie(project, limit) = TimedInTurn([&] { window.ReselectEmployees(); },
                                               [&] {
                                                   HighlightRows(window, gaps);
                                                   window.ShowEmployeeRows();
                                               },
                                               [&] { SelectAtOnce(bare, gaps, filtered.keys); });
        Require(window.GetSelItems(kEmployeeList) == gaps, "reselect-gaps");
        Print("reselect-gaps", count, project, limit);
        PlainView(window);

        std::tie(project, limit) = TimedInTurn(
            [&] {
                window.FillEmployeeList();
                window.ReselectEmployees();
                window.UpdateEmployeeButtons(window.GetSelCount(kEmployeeList));
            },
            [&] {
                HighlightAll(window);
                ChangeFromOutside(large.path);
            },
            [&] { SelectAtOnce(bare, every, Bare().keys); });
        Require(Highlighted() == count, "refresh");
        Print("refresh", count, project, limit);

        std::tie(project, limit) = TimedInTurn(
            [&] {
                window.SetCurSel(kStatus, kNotPrinted);
                window.OnSelchangeStatus();
            },
            [&] {
                PlainView(window);
                HighlightAll(window);
            },
            [&] {
                const PlainRows rows = Bare(lw::StatusFilterClause(kNotPrinted).substr(4));
                SelectAtOnce(bare, AllRows(static_cast<int>(rows.keys.size())), rows.keys);
            });
        Require(Highlighted() == Listed() && Listed() < count, "status");
        Print("status", count, project, limit);

        std::tie(project, limit) = TimedInTurn(
            [&] {
                window.SetText(kEmployeeFilter, QString::fromLatin1(kFilter));
                window.OnFilterEmployees();
            },
            [&] {
                PlainView(window);
                HighlightAll(window);
            },
            [&] {
                const PlainRows rows = Bare(kFilterWhere);
                SelectAtOnce(bare, AllRows(static_cast<int>(rows.keys.size())), rows.keys);
            });
        Require(Highlighted() == Listed() && Listed() < count, "filter");
        Print("filter", count, project, limit);

        std::tie(project, limit) =
            TimedInTurn([&] { window.OnSortEmployeesDescending(); },
                        [&] {
                            PlainView(window);
                            HighlightAll(window);
                        },
                        [&] { SelectAtOnce(bare, every, Bare({}, kDescending).keys); });
        Require(Highlighted() == count, "sort");
        Print("sort", count, project, limit);
        PlainView(window);
    }

    // The command with every employee highlighted, against the same command
    // with one highlighted plus `plain`; both answered by `steps()`.
    void Command(const char* operation, const std::function<void()>& command,
                 const std::function<std::vector<ModalScript::Step>(bool all)>& steps,
                 const std::function<void()>& plain)
    {
        const PlainRows all = Bare();
        const std::vector<int> every = AllRows(count);
        const auto [project, limit] =
            TimedInTurn([&] { Scripted(operation, command, steps(true)); }, [&] { HighlightAll(window); },
                        [&] {
                            Scripted(operation, command, steps(false));
                            plain();
                            SelectAtOnce(bare, every, all.keys);
                        },
                        [&] { HighlightRows(window, {0}); });
        Print(operation, count, project, limit);
    }

    void CommandOperations()
    {
        Command(
            "editor-return", [&] { window.OnUpdateEmployee(); },
            [](bool) { return std::vector<ModalScript::Step>{ClickOn(lw::ui::IDCANCEL)}; }, [] {});
        Require(Highlighted() == 1, "editor-return"); // the limit's run came last

        Command(
            "print", [&] { window.OnPrintEmployeeForms(); },
            [](bool) {
                return std::vector<ModalScript::Step>{EndWith(lw::ui::IDOK), EndWith(lw::ui::IDCANCEL)};
            },
            [&] { ReadChecked(large.path); });

        Command(
            "e-file", [&] { window.OnEFile(); },
            [](bool all) {
                std::vector<ModalScript::Step> steps{ClickOn(lw::ui::IDOK)};
                if (!all) {
                    steps.push_back(EndWith(lw::ui::IDOK)); // the e-file leaves employees out
                }
                steps.push_back(CancelIn(lw::kEFileCaption));
                return steps;
            },
            [&] { ReadChecked(large.path); });
    }

    // Delete Employee confirmed with every employee highlighted; with
    // `oneRefused`, the store refuses the employee of the largest key (a
    // trigger), which stays and is named in a box, answered at once.
    void DeleteOperation(QListWidget& confirmation, bool oneRefused)
    {
        const char* operation = oneRefused ? "delete-refused" : "delete";
        const fs::path pristine = large.path + ".pristine";
        const fs::path plainCopy = large.path + ".plain";
        window.CloseDatabase(false, false);
        fs::copy_file(large.path, pristine, fs::copy_options::overwrite_existing);
        const int refused =
            oneRefused ? static_cast<int>(ReadNumber(large.path, "select max(PK) from recipient_C_1;")) : -1;
        const QStringList names = Bare().texts;
        std::vector<ModalScript::Step> steps{ClickOn(lw::ui::IDOK)};
        if (oneRefused) {
            steps.push_back(ClickOn(lw::ui::IDOK));
        }
        const auto [project, limit] = TimedInTurn(
            [&] {
                Scripted(
                    operation, [&] { window.OnDeleteEmployee(); }, steps);
            },
            [&] {
                window.CloseDatabase(false, false);
                fs::copy_file(pristine, large.path, fs::copy_options::overwrite_existing);
                OpenAndChoose(window, large);
                if (oneRefused) {
                    DatabaseHolder1095::companyDatabase.runStatement(
                        "create temp trigger refuse before delete on recipient_C_1 when old.PK = " +
                        std::to_string(refused) + " begin select raise(abort, 'refused'); end;");
                }
                HighlightAll(window);
            },
            [&] {
                PlainDelete(plainCopy.string(), names, confirmation, refused);
                PlainListFill(plainCopy.string(), bare);
            },
            [&] { fs::copy_file(pristine, plainCopy, fs::copy_options::overwrite_existing); });
        const int left = oneRefused ? 1 : 0;
        Require(Listed() == left && bare.count() == left, operation);
        Print(operation, count, project, limit);
        window.CloseDatabase(false, false);
        for (const char* sql : {"pragma user_version;", "select count(*) from recipient_C_1;",
                                "select count(*) from recipient_C_2;", "select count(*) from recipient_C_3;",
                                "select count(*) from sqlite_master "
                                "where name = 'lw_serials';"}) {
            Require(ReadNumber(large.path, sql) == ReadNumber(plainCopy.string(), sql),
                    "the delete leaves what one plain transaction leaves");
        }
        fs::copy_file(pristine, large.path, fs::copy_options::overwrite_existing);
        fs::remove(pristine);
        fs::remove(plainCopy);
    }
};

bool onlyDelete = false;
bool onlyCommands = false;

void Measure(QWidget& host, int count)
{
    // E File judges the manifest's vendor settings before its first window.
    if (!SetBenchAirSettings()) {
        throw std::runtime_error("the e-file's vendor settings could not be stored");
    }
    const DatabaseInfo large = WriteEmployer("Large", count, true, FileableEmployee);
    createDatabaseFacade.setrecentdatabase(large);
    CLarchwell1095Dlg window;
    lw::bench::CreateMainWindow(window, host);
    OpenAndChoose(window, large);
    QListWidget bare(&host);
    bare.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QListWidget confirmation(&host);
    Bench bench{window, bare, large, count};
    if (!onlyDelete && !onlyCommands) {
        bench.ListOperations();
    }
    if (!onlyDelete) {
        bench.CommandOperations();
    }
    if (!onlyCommands) {
        bench.DeleteOperation(confirmation, false);
        bench.DeleteOperation(confirmation, true);
    }
    window.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    // The options are taken out before the counts and Qt read the arguments.
    std::vector<char*> arguments(argv, argv + argc);
    const auto take = [&arguments](std::string_view name) {
        const auto option = std::find(arguments.begin() + 1, arguments.end(), name);
        if (option == arguments.end()) {
            return false;
        }
        arguments.erase(option);
        return true;
    };
    onlyDelete = take("--delete");
    onlyCommands = take("--commands");
    int kept = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return RunForCounts("selection_bench", kept, arguments.data(), {1000, 20000, 40000}, Measure);
}

// Benchmark of what a large employer does in the program, against what the
// machine can do with the same rows.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j3 --target large_employer_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/large_employer_bench [count...]
//
// For each count (1,000, 10,000 and 20,000 unless given) it writes a company
// database holding one Form 1094-C employer with that many fully filled Form
// 1095-C employees, catalogued and opened as the user opens it, and times
// these operations against their limits, each the median of three runs. A
// limit is the plainest code that leaves the same result on the disk: the
// same rows and bytes stored, the same flushes, the same checks of a file
// from outside.
//   choose-employer  the main window lists the employer's employees, against
//                    a plain prepared name query and a bare Qt list fill;
//   open-editor      the Form 1095-C editor opens on one employee and closes,
//                    against the same on an employer of one employee;
//   backup           the Backup Database command, against a plain file copy
//                    to a new name, the backup mark stored in it, one flush,
//                    a rename into place, the folder flushed and one plain
//                    list fill;
//   restore          the Restore Database command from that backup, against
//                    a plain copy beside the database, its whole integrity
//                    check and year, one flush, a rename over the database,
//                    the folder flushed, one plain list fill, and the
//                    automatic backup the command's close leaves: the
//                    restored file copied to a new name, the file it came
//                    from stored in it, flushed, renamed and its folder
//                    flushed;
//   start-new-year   the new year started from the file as the prior year's,
//                    against the prior year's whole integrity check, then a
//                    new file of the same tables and indexes and
//                    one INSERT ... SELECT per employee table that writes the
//                    new year's rows (keys and rowids in list order, the new
//                    employer key, forms reset to originals), all in one
//                    transaction; the result is checked to hold the same
//                    employee rows as the program's;
//   migrate-v1       a version-1 file with that many employees opened (migrated
//                    to the current version), against plain SQL in one
//                    transaction that makes the same tables, columns, indexes
//                    and values (one UPDATE per table with rows); the result
//                    is checked to hold the same rows as the program's;
//   open-database    the main window opens the catalogued file, nothing open
//                    before, against the file's version read, its in-use
//                    mark stored and its employers' names read plainly;
//   open-v1          the same for a catalogued version-1 file, which is
//                    migrated, against the plain migration and that plain
//                    open;
//   convert-ale-general, convert-general-ale
//                    Convert ALE to General on the file's employer through
//                    the main window, then Convert General to ALE on what it
//                    left, each against one transaction that reads every row
//                    of the old family's tables, inserts the new family's rows
//                    as the program left them (kept in memory) through one
//                    prepared INSERT per table with their rowids, deletes the
//                    old family's rows by their employer's key and stores the
//                    serial counter; the results are checked to hold the same
//                    rows;
//   efile            Create E-File Now for every employee of an employer
//                    ready to file (the form-data file, then its manifest),
//                    against the same rows read with one join, the same bytes
//                    written to new files, flushed and renamed into place,
//                    and the numbering, the file's size, path and name and
//                    the transmission's identifier stored plainly in one
//                    transaction.
// Each operation prints "<operation> <count> project <s> limit <s> ratio <r>",
// then "<operation> <count> longest-stretch <s> window <shown|none>": the
// longest time the event loop went without a turn in any of the project's
// runs, from the command's click to its end whether or not its wait window
// showed, and whether it showed. The runs of an operation and of its limit
// take turns, so that a busier spell of a shared machine falls on both. A
// file copied for a run is flushed to the disk before the run starts, so that
// the run's own flushes write only what it changed.

#include "app/common/message_box.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/import/import_prior_year.h"
#include "app/output/efile_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "bench/bench_home.h"
#include "bench/large_employer.h"
#include "library/database/company_schema.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "sqlite_baseline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace lw::bench;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

constexpr int kYesButton = 1; // the first button of the program's message boxes

// Copies the file over `to` and flushes the copy, so that a run on it writes
// only what that run changes.
void CopyFlushed(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    Flush(to);
}

// ------------------------------------------------------------ backup

// The backup the plain way: the file copied to a new name beside the chosen
// one, marked as a backup there (its one commit not waiting for the disk),
// flushed once and renamed into place, the folder flushed with its new name,
// then the employee list filled once from the open file, as the program
// refills it after reopening.
void PlainBackup(const std::string& from, const fs::path& target, QListWidget& list)
{
    const fs::path part = target.string() + ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(part.string().c_str(), &db));
    Check(db, sqlite3_exec(db, "pragma synchronous = off; update database set isBackup = 1;", nullptr,
                           nullptr, nullptr));
    sqlite3_close(db);
    Flush(part);
    fs::rename(part, target);
    Flush(target.parent_path());
    PlainListFill(from, list);
}

// ------------------------------------------------------------ restore

// A copy of the file under a new name beside `target`, the file it was copied
// from stored in it as its origin (its one commit not waiting for the disk),
// flushed, renamed to `target` and its folder flushed with the new name.
void PlainCopyIntoPlace(const fs::path& from, const fs::path& target)
{
    const fs::path part = target.string() + ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(part.string().c_str(), &db));
    Check(db, sqlite3_exec(db,
                           "pragma synchronous = off; begin; create table if not exists backup_origin (path "
                           "TEXT); delete from backup_origin;",
                           nullptr, nullptr, nullptr));
    {
        Prepared origin(db, "insert into backup_origin (path) values (?);");
        sqlite3_bind_text(origin.statement, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        lw::bench::Run(db, origin.statement);
    }
    Check(db, sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    Flush(part);
    fs::rename(part, target);
    Flush(target.parent_path());
}

// The restore the plain way: the backup copied to a new name beside the
// database it replaces, checked as a file from outside must be (the whole
// integrity check, and that it is a database of this year), flushed once and
// renamed over the database, the folder flushed with the new name, then the
// employee list filled once and the restored file copied into place as the
// automatic backup (`automatic`, a new file).
void PlainRestore(const fs::path& backup, const std::string& database, const fs::path& automatic,
                  QListWidget& list)
{
    const fs::path part = database + ".part";
    fs::copy_file(backup, part, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(part.string().c_str(), &db));
    {
        Prepared integrity(db, "pragma integrity_check;");
        Check(db, sqlite3_step(integrity.statement));
        Prepared year(db, "select year from database;");
        Check(db, sqlite3_step(year.statement));
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(integrity.statement, 0))) != "ok" ||
            sqlite3_column_int(year.statement, 0) != lw::startup::kTaxYear) {
            throw std::runtime_error("the plain restore refused the backup");
        }
    }
    // The restored database is neither in use nor a backup, as the program leaves it.
    Check(db, sqlite3_exec(db, "pragma synchronous = off; update database set in_use = 0, isBackup = 0;",
                           nullptr, nullptr, nullptr));
    sqlite3_close(db);
    Flush(part);
    fs::rename(part, database);
    Flush(fs::path(database).parent_path());
    PlainListFill(database, list);
    PlainCopyIntoPlace(database, automatic);
}

// ------------------------------------------------------------ start-new-year

// The employee tables a new year copies, with the columns the store writes.
struct EmployeeTable {
    const char* name;
    lw::store::Columns<RecipientALEInfo> columns;
    bool child; // linked to its employee by Rec_C_1_FK
};

const EmployeeTable kNewYearTables[] = {
    {"recipient_C_1", lw::ale::EmployeeMainColumns(), false},
    {"recipient_C_2", lw::ale::EmployeeLineColumns(), true},
    {"recipient_C_3", lw::ale::EmployeeCoveredColumns(), true},
};

// The plain copy of one employee table: the employer's employees in the order
// of its list (the temporary table `listed`) get keys and rowids in that
// order, each child row goes with its employee, the employer key is the new
// one, the forms start as originals (printed, corrected and voided 0), and
// every other column the store writes is taken as stored (the bench's values
// are all in stored form); what the store does not write stays empty.
std::string PlainNewYearSql(const EmployeeTable& table)
{
    std::string names = "rowid, pk, Company_FK";
    std::string values = "l.n + 1, l.n, 0";
    if (table.child) {
        names += ", Rec_C_1_FK";
        values += ", l.n";
    }
    for (const auto& column : table.columns) {
        const std::string name = column.name;
        if (!column.has(lw::store::kInsert) || name == "Company_FK") {
            continue;
        }
        names += ", " + name;
        values += column.has(lw::store::kInsertOne)                            ? ", 1"
                  : name == "printed" || name == "corrected" || name == "void" ? ", 0"
                                                                               : ", s." + name;
    }
    return "insert into main." + std::string(table.name) + " (" + names + ") select " + values +
           " from listed l join prior." + table.name + " s on " +
           (table.child ? "s.Rec_C_1_FK = l.pk" : "s.rowid = l.r") + " order by l.n;";
}

// The new year the plain way: the prior year's file checked whole, as a file
// from outside must be, then a new file with its own tables and indexes, in
// one transaction its one-row tables (database, employer, transmitter,
// logins, print layouts) copied whole with the new year, and the employees
// copied as above.
void PlainNewYear(const std::string& prior, const fs::path& target)
{
    fs::remove(target);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(target.string().c_str(), &db));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("attach database '" + prior + "' as prior;");
    {
        Prepared integrity(db, "pragma prior.integrity_check;");
        Check(db, sqlite3_step(integrity.statement));
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(integrity.statement, 0))) != "ok") {
            throw std::runtime_error("the plain new year refused the prior year");
        }
    }
    exec("begin;");
    std::vector<std::string> tables;
    {
        Prepared schema(db,
                        "select type, name, sql from prior.sqlite_master where sql is not null and type "
                        "in ('table', 'index') and name not like 'sqlite%' order by type = 'index', rowid;");
        while (sqlite3_step(schema.statement) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(schema.statement, 1));
            exec(reinterpret_cast<const char*>(sqlite3_column_text(schema.statement, 2)));
            if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(schema.statement, 0))) ==
                    "table" &&
                name.rfind("recipient_", 0) != 0) {
                tables.push_back(name);
            }
        }
    }
    for (const std::string& table : tables) {
        exec("insert into main." + table + " select * from prior." + table + ";");
    }
    exec("update main.database set year = " + std::to_string(lw::startup::kTaxYear) + ";");
    exec("create temp table listed as select row_number() over (order by Lname collate nocase, name "
         "collate nocase, rowid) - 1 as n, rowid as r, pk from prior.recipient_C_1 where Company_FK = 0;");
    for (const EmployeeTable& table : kNewYearTables) {
        exec(PlainNewYearSql(table));
    }
    exec("drop table temp.listed;");
    exec("commit;");
    exec("detach database prior;");
    sqlite3_close(db);
}

// The columns of a table of the attached file `schema`.
std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& schema, const std::string& table)
{
    Prepared names(db, "select name from pragma_table_info('" + table + "', '" + schema + "');");
    std::vector<std::string> columns;
    while (sqlite3_step(names.statement) == SQLITE_ROW) {
        columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names.statement, 0)));
    }
    return columns;
}

int CountOf(sqlite3* db, const std::string& sql)
{
    Prepared count(db, sql);
    Check(db, sqlite3_step(count.statement));
    return sqlite3_column_int(count.statement, 0);
}

// "" when `table` holds the same rows, rowids and values, of the same types,
// in the files `main` and `plain`; else what differs.
std::string Difference(sqlite3* db, const std::string& table)
{
    const std::vector<std::string> columns = ColumnsOf(db, "main", table);
    std::string list = "rowid";
    for (const std::string& column : columns) {
        list += ", " + column;
    }
    const auto rowsNotIn = [&](const char* first, const char* second) {
        return CountOf(db, "select count(*) from (select " + list + " from " + first + "." + table +
                               " except select " + list + " from " + second + "." + table + ");");
    };
    if (rowsNotIn("main", "plain") == 0 && rowsNotIn("plain", "main") == 0) {
        return {};
    }
    for (const std::string& column : columns) {
        Prepared differs(db, "select m.rowid, quote(m." + column + "), quote(p." + column + ") from main." +
                                 table + " m join plain." + table + " p on p.rowid = m.rowid where m." +
                                 column + " is not p." + column + " or typeof(m." + column +
                                 ") <> typeof(p." + column + ") limit 1;");
        if (sqlite3_step(differs.statement) == SQLITE_ROW) {
            const auto text = [&](int i) {
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(differs.statement, i)));
            };
            return table + "." + column + " (rowid " + text(0) + ": " + text(1) + " against " + text(2) + ")";
        }
    }
    return table + " (its rows or rowids)";
}

// Throws unless the program's file and the limit's hold the same rows in each of the tables.
void RequireSameRows(const fs::path& made, const fs::path& plain, std::span<const std::string> tables,
                     const char* operation)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(made.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    Check(db, sqlite3_exec(db, ("attach database '" + plain.string() + "' as plain;").c_str(), nullptr,
                           nullptr, nullptr));
    for (const std::string& table : tables) {
        if (const std::string differs = Difference(db, table); !differs.empty()) {
            sqlite3_close(db);
            throw std::runtime_error(std::string(operation) + ": the limit's " + differs +
                                     " differs from the program's");
        }
    }
    sqlite3_close(db);
}

// A copy of the file as last year's database, its employer renamed so that
// the new year's file does not take the name of the one copied.
DatabaseInfo PriorYearCopy(const DatabaseInfo& source)
{
    const fs::path folder = fs::path(std::getenv("HOME")) / "Documents/Larchwell/1095/2024";
    fs::create_directories(folder);
    const fs::path path = folder / "Prior 2024.db";
    fs::copy_file(source.path, path, fs::copy_options::overwrite_existing);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.string().c_str(), &db));
    Check(db,
          sqlite3_exec(db, "update companies_C_1 set name = 'Prior Large'; update database set year = 2024;",
                       nullptr, nullptr, nullptr));
    sqlite3_close(db);
    const DatabaseInfo entry("Prior", path.string(), 2024, false, "", "", 0);
    larchwellFacade.insertpriorYearInfo(entry);
    return entry;
}

// What a run of Start New Year made, gone again.
void RemoveNewYear()
{
    const fs::path made = YearFolder() / "Prior Large 2025.db";
    createDatabaseFacade.Deletedatabaseinfo(
        DatabaseInfo("Prior Large", made.string(), 2025, false, "", "", 0));
    fs::remove(made);
}

void StartNewYear()
{
    lw::ImportPriorYear dialog;
    ModalScript script;
    script.Then([&dialog](ModalRun& run) {
        lw::ui::testing::ClickRow(dialog, lw::kPriorYearList, 0);
        run.Click(lw::kStartNewYearButton);
    });
    script.Answer(kYesButton); // start?
    script.Answer(kYesButton); // started
    dialog.DoModal();
    if (!dialog.newYearStarted || !script.Problems().empty() || script.Pending() != 0) {
        std::string seen;
        for (const QString& caption : script.Captions()) {
            seen += " [" + caption.toStdString() + "]";
        }
        throw std::runtime_error("the new year did not start as scripted:" + seen);
    }
}

// ------------------------------------------------------------ migrate-v1

// A file as an edition of schema version 1 left it, with `count` employees
// of one employer: their three rows, the columns of that version filled.
void WriteVersion1(const fs::path& path, int count)
{
    constexpr int kVersion = 1;
    fs::remove(path);
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.string().c_str(), &db));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("begin;");
    std::vector<std::pair<std::string, std::vector<std::string>>> employeeTables;
    for (const lw::schema::Table& table : lw::schema::CompanyTables()) {
        if (table.createdAtStep >= kVersion) {
            continue;
        }
        std::string columns;
        std::vector<std::string> names;
        for (const lw::schema::Column& column : table.columns) {
            if (column.addedAtStep < kVersion) {
                columns += (columns.empty() ? "" : ", ") + column.name + " " +
                           lw::schema::DeclaredTypeAt(table, column, kVersion);
                names.push_back(column.name);
            }
        }
        exec("create table " + table.name + " (" + columns + ");");
        if (table.name.rfind("recipient_C_", 0) == 0) {
            employeeTables.emplace_back(table.name, names);
        }
    }
    exec("insert into database (pk, current_version, in_use, year, name, isBackup) values (0, 1, 0, 2024, "
         "'', 0);");
    exec("insert into companies_C_1 (pk, name, state, country) values (0, 'Cedar', 'oregon', '');");
    for (const auto& [table, names] : employeeTables) {
        std::string columns;
        std::string values;
        for (const std::string& name : names) {
            columns += (columns.empty() ? "" : ", ") + name;
            // Keys and links take the row's number; everything else a short text.
            const bool key = name == "pk" || name == "Rec_C_1_FK";
            values += std::string(values.empty() ? "" : ", ") + (key                    ? "?1"
                                                                 : name == "Company_FK" ? "0"
                                                                 : name == "State"      ? "'or'"
                                                                                        : "'x'");
        }
        Prepared insert(db, "insert into " + table + " (" + columns + ") values (" + values + ");");
        for (int n = 0; n < count; ++n) {
            sqlite3_bind_int(insert.statement, 1, n);
            Check(db, sqlite3_step(insert.statement));
            sqlite3_reset(insert.statement);
        }
    }
    exec("commit;");
    sqlite3_close(db);
}

// The column names of a table of the open file.
std::vector<std::string> ColumnNames(sqlite3* db, const std::string& table)
{
    Prepared columns(db, "select * from " + table + " limit 0;");
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(columns.statement); ++i) {
        names.emplace_back(sqlite3_column_name(columns.statement, i));
    }
    return names;
}

// The first row of a table, each column as an SQL literal (NULL when the
// column is missing); empty when the table has no row.
std::vector<std::string> FirstRowLiterals(sqlite3* db, const std::string& table,
                                          const std::vector<std::string>& names)
{
    const std::vector<std::string> present = ColumnNames(db, table);
    std::string select;
    for (const std::string& name : names) {
        const bool has = std::find(present.begin(), present.end(), name) != present.end();
        select += (select.empty() ? "" : ", ") + (has ? "quote(" + name + ")" : std::string("'NULL'"));
    }
    Prepared row(db, "select " + select + " from " + table + " order by rowid limit 1;");
    std::vector<std::string> literals;
    if (sqlite3_step(row.statement) == SQLITE_ROW) {
        for (int i = 0; i < int(names.size()); ++i) {
            literals.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row.statement, i)));
        }
    }
    return literals;
}

// The tables (or indexes) of a file, in the order they were made.
std::vector<std::pair<std::string, std::string>> SchemaOf(sqlite3* db, const char* type)
{
    Prepared items(db, std::string("select name, sql from sqlite_master where type = '") + type +
                           "' and sql is not null and name not like 'sqlite%' order by rowid;");
    std::vector<std::pair<std::string, std::string>> found;
    while (sqlite3_step(items.statement) == SQLITE_ROW) {
        found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(items.statement, 0)),
                           reinterpret_cast<const char*>(sqlite3_column_text(items.statement, 1)));
    }
    return found;
}

// What the plain migration of a version-1 file does, worked out once from a
// file the migration made of it: the tables the version-1 file lacks made
// and filled as the migration leaves them (the print layouts), the columns
// it lacks added with the migration's declared types, the missing indexes
// made, and one UPDATE per table with rows setting every column whose value
// the migration changes in its first row to that row's migrated value (every
// row of a table of the bench's file differs from the first only in its keys).
struct PlainMigration {
    std::vector<std::string> statements;
    std::vector<std::string> tables; // every table of the migrated file
};

PlainMigration PlainMigrationOf(const fs::path& v1, const fs::path& migrated)
{
    sqlite3* before = nullptr;
    sqlite3* after = nullptr;
    Check(before, sqlite3_open(v1.string().c_str(), &before));
    Check(after, sqlite3_open(migrated.string().c_str(), &after));
    PlainMigration plain;
    std::vector<std::string> updates;
    const auto old = SchemaOf(before, "table");
    const auto has = [](const auto& items, const std::string& name) {
        return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    };
    for (const auto& [table, sql] : SchemaOf(after, "table")) {
        plain.tables.push_back(table);
        if (!has(old, table)) {
            plain.statements.push_back(sql + ";");
            plain.statements.push_back("insert into main." + table + " select * from migrated." + table +
                                       ";");
            continue;
        }
        const std::vector<std::string> present = ColumnNames(before, table);
        Prepared columns(after, "select name, type from pragma_table_info('" + table + "');");
        while (sqlite3_step(columns.statement) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(columns.statement, 0));
            if (std::find(present.begin(), present.end(), name) == present.end()) {
                plain.statements.push_back(
                    "alter table " + table + " add column " + name + " " +
                    reinterpret_cast<const char*>(sqlite3_column_text(columns.statement, 1)) + ";");
            }
        }
        const std::vector<std::string> names = ColumnNames(after, table);
        const std::vector<std::string> was = FirstRowLiterals(before, table, names);
        const std::vector<std::string> now = FirstRowLiterals(after, table, names);
        std::string sets;
        for (std::size_t i = 0; i < was.size() && i < now.size(); ++i) {
            if (was[i] != now[i]) {
                sets += (sets.empty() ? "" : ", ") + names[i] + " = " + now[i];
            }
        }
        if (!sets.empty()) {
            updates.push_back("update " + table + " set " + sets + ";");
        }
    }
    const auto oldIndexes = SchemaOf(before, "index");
    for (const auto& [index, sql] : SchemaOf(after, "index")) {
        if (!has(oldIndexes, index)) {
            plain.statements.push_back(sql + ";");
        }
    }
    plain.statements.insert(plain.statements.end(), updates.begin(), updates.end());
    sqlite3_close(before);
    sqlite3_close(after);
    return plain;
}

// Runs the statements on the file at `path` in one transaction, with the
// file `other` attached as `alias`.
void RunAttached(const fs::path& path, const fs::path& other, const std::string& alias,
                 const std::vector<std::string>& statements)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.string().c_str(), &db));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("attach database '" + other.string() + "' as " + alias + ";");
    exec("begin;");
    for (const std::string& sql : statements) {
        exec(sql);
    }
    exec("commit;");
    exec("detach database " + alias + ";");
    sqlite3_close(db);
}

// The plain migration of the version-1 file at `path` in one transaction; the
// layout rows come from the migrated file.
void PlainMigrate(const fs::path& path, const PlainMigration& plain, const fs::path& migrated)
{
    RunAttached(path, migrated, "migrated", plain.statements);
}

// Opens the version-1 file, which migrates it to the current version.
void Migrate(const fs::path& path)
{
    CompanyDatabase1095 db;
    if (!db.Init(path.string(), false, true)) {
        throw std::runtime_error("the version-1 file did not open");
    }
    db.Close();
}

// ------------------------------------------------------------ open

// Opens the catalogued file in the main window as the user opens it, nothing
// open before.
void OpenThroughWindow(lw::CLarchwell1095Dlg& window, const DatabaseInfo& entry)
{
    window.OpenCompanyDatabase(&entry);
    if (createDatabaseFacade.isreadycom() == 0 || createDatabaseFacade.getpathcom() != entry.path) {
        throw std::runtime_error("the window did not open " + entry.path);
    }
}

// The open the plain way: the file's version read, its in-use mark stored
// (one commit) and its employers' names read with one query.
void PlainOpen(const fs::path& path)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
    {
        Prepared version(db, "select current_version from database;");
        Check(db, sqlite3_step(version.statement));
        Prepared names(db, "select pk, name from companies_C_1 order by name collate nocase;");
        while (sqlite3_step(names.statement) == SQLITE_ROW) {
        }
    }
    Check(db, sqlite3_exec(db, "update database set in_use = 1;", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// ------------------------------------------------------------ convert

// The tables of both families, which a conversion moves the employer between.
const std::string kFamilyTables[] = {"companies_B",   "recipient_B_1", "recipient_B_2", "recipient_B_3",
                                     "companies_C_1", "companies_C_2", "companies_C_3", "recipient_C_1",
                                     "recipient_C_2", "recipient_C_3"};

// One value of a row kept in memory: a number (a double's bits), or a
// text's or blob's place in the table's bytes, or NULL.
struct KeptValue {
    std::int64_t number = 0;
    std::uint32_t size = 0;
    int type = SQLITE_NULL;
};

// A table's rows as stored: each its rowid, then every column.
struct KeptTable {
    std::string name;
    std::vector<std::string> columns;
    std::vector<KeptValue> values; // columns.size() + 1 per row
    std::string bytes;
};

KeptTable KeepRows(sqlite3* db, const std::string& table)
{
    KeptTable kept{table, ColumnsOf(db, "main", table), {}, {}};
    Prepared rows(db, "select rowid, * from " + table + " order by rowid;");
    const int width = static_cast<int>(kept.columns.size()) + 1;
    while (sqlite3_step(rows.statement) == SQLITE_ROW) {
        for (int i = 0; i < width; ++i) {
            KeptValue value;
            value.type = sqlite3_column_type(rows.statement, i);
            if (value.type == SQLITE_INTEGER) {
                value.number = sqlite3_column_int64(rows.statement, i);
            } else if (value.type == SQLITE_FLOAT) {
                value.number = std::bit_cast<std::int64_t>(sqlite3_column_double(rows.statement, i));
            } else if (value.type != SQLITE_NULL) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(rows.statement, i));
                value.size = static_cast<std::uint32_t>(sqlite3_column_bytes(rows.statement, i));
                value.number = static_cast<std::int64_t>(kept.bytes.size());
                kept.bytes.append(data == nullptr ? "" : data, value.size);
            }
            kept.values.push_back(value);
        }
    }
    return kept;
}

// What a conversion to one family leaves in the file: that family's rows and
// the serial counter.
struct ConvertedRows {
    std::vector<KeptTable> tables;
    int counter = 0;
};

bool IsGeneral(const std::string& table)
{
    return table.find("_B") != std::string::npos;
}

ConvertedRows KeepConverted(const fs::path& converted, bool toGeneral)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(converted.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr));
    ConvertedRows rows;
    for (const std::string& table : kFamilyTables) {
        if (IsGeneral(table) == toGeneral) {
            rows.tables.push_back(KeepRows(db, table));
        }
    }
    rows.counter = CountOf(db, "pragma user_version;");
    sqlite3_close(db);
    return rows;
}

// The conversion the plain way, in one transaction: every row of the old
// family's tables read, every column of it; the new family's rows, as the
// program leaves them (`converted`, kept in memory), inserted through one
// prepared INSERT per table with their rowids; the old family's rows
// deleted by their employer's key; the serial counter stored.
void PlainConvert(const fs::path& path, const ConvertedRows& converted, bool toGeneral)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open(path.string().c_str(), &db));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("begin;");
    std::size_t seen = 0; // so that no read is left out
    int oldEmployer = -1;
    for (const std::string& table : kFamilyTables) {
        if (IsGeneral(table) == toGeneral) {
            continue;
        }
        Prepared rows(db, "select * from " + table + ";");
        const int width = sqlite3_column_count(rows.statement);
        int key = -1; // the employer's key column, in the employer's own table
        for (int i = 0; table == "companies_B" || table == "companies_C_1" ? i < width : false; ++i) {
            key = std::string(sqlite3_column_name(rows.statement, i)) == "pk" ? i : key;
        }
        while (sqlite3_step(rows.statement) == SQLITE_ROW) {
            for (int i = 0; i < width; ++i) {
                if (sqlite3_column_type(rows.statement, i) == SQLITE_TEXT) {
                    seen += static_cast<std::size_t>(sqlite3_column_bytes(rows.statement, i));
                    seen += sqlite3_column_text(rows.statement, i) != nullptr ? 1 : 0;
                } else {
                    seen += static_cast<std::size_t>(sqlite3_column_int64(rows.statement, i));
                }
            }
            if (key >= 0 && oldEmployer < 0) {
                oldEmployer = sqlite3_column_int(rows.statement, key);
            }
        }
    }
    for (const KeptTable& table : converted.tables) {
        std::string names = "rowid";
        std::string values = "?";
        for (const std::string& column : table.columns) {
            names += ", " + column;
            values += ", ?";
        }
        Prepared insert(db, "insert into " + table.name + " (" + names + ") values (" + values + ");");
        const std::size_t width = table.columns.size() + 1;
        for (std::size_t row = 0; row < table.values.size(); row += width) {
            for (std::size_t i = 0; i < width; ++i) {
                const KeptValue& value = table.values[row + i];
                const int at = static_cast<int>(i) + 1;
                if (value.type == SQLITE_INTEGER) {
                    sqlite3_bind_int64(insert.statement, at, value.number);
                } else if (value.type == SQLITE_FLOAT) {
                    sqlite3_bind_double(insert.statement, at, std::bit_cast<double>(value.number));
                } else if (value.type == SQLITE_TEXT) {
                    sqlite3_bind_text(insert.statement, at, table.bytes.data() + value.number,
                                      static_cast<int>(value.size), SQLITE_STATIC);
                } else if (value.type == SQLITE_BLOB) {
                    sqlite3_bind_blob(insert.statement, at, table.bytes.data() + value.number,
                                      static_cast<int>(value.size), SQLITE_STATIC);
                } else {
                    sqlite3_bind_null(insert.statement, at);
                }
            }
            Run(db, insert.statement);
        }
    }
    for (const std::string& table : kFamilyTables) {
        if (IsGeneral(table) == toGeneral) {
            continue;
        }
        const std::vector<std::string> columns = ColumnsOf(db, "main", table);
        const auto has = [&](const char* name) {
            return std::any_of(columns.begin(), columns.end(), [&](const std::string& column) {
                return strcasecmp(column.c_str(), name) == 0;
            });
        };
        const char* key = has("Company_FK") ? "Company_FK" : has("Comp_C_1_FK") ? "Comp_C_1_FK" : "pk";
        exec("delete from " + table + " where " + key + " = " + std::to_string(oldEmployer) + ";");
    }
    exec("pragma user_version = " + std::to_string(converted.counter) + ";");
    exec("commit;");
    sqlite3_close(db);
    if (seen == 0 || oldEmployer < 0) {
        throw std::runtime_error("the plain conversion read nothing");
    }
}

// Both directions, each from the file the other left: the window's command on
// the open file, against the plain conversion of a copy.
void MeasureConversion(QWidget& host, int count)
{
    const DatabaseInfo entry = WriteEmployer("Convert", count);
    const fs::path work = fs::path(std::getenv("HOME")) / "convert";
    fs::create_directories(work);
    const fs::path ale = work / "ale.db";
    const fs::path general = work / "general.db";
    const fs::path plain = work / "plain.db";
    fs::copy_file(entry.path, ale, fs::copy_options::overwrite_existing);

    lw::CLarchwell1095Dlg window;
    window.Create(&host);
    const auto openCopy = [&](const fs::path& from, int family) {
        window.CloseDatabase(false, false);
        CopyFlushed(from, entry.path);
        OpenThroughWindow(window, entry);
        window.SetCurSel(lw::main_window::kFormType, family);
        window.OnSelchangeFormType();
        ChooseEmployer(window);
    };
    const auto keepResult = [&](const fs::path& target) {
        window.CloseDatabase(false, false);
        fs::copy_file(entry.path, target, fs::copy_options::overwrite_existing);
    };
    // What each direction leaves, from a conversion of the program's.
    openCopy(ale, 1);
    ConvertThroughCommand(window, true);
    keepResult(general);
    openCopy(general, 0);
    ConvertThroughCommand(window, false);
    const fs::path backToAle = work / "back to ale.db";
    keepResult(backToAle);

    const struct {
        const char* operation;
        bool toGeneral;
        const fs::path& from;
        const fs::path& to;
    } directions[] = {{"convert-ale-general", true, ale, general},
                      {"convert-general-ale", false, general, backToAle}};
    for (const auto& d : directions) {
        const ConvertedRows converted = KeepConverted(d.to, d.toGeneral);
        Stretches stretches;
        const auto [project, limit] = ClickedInTurn(
            stretches, [&] { ConvertThroughCommand(window, d.toGeneral); },
            [&] { openCopy(d.from, d.toGeneral ? 1 : 0); },
            [&] { PlainConvert(plain, converted, d.toGeneral); }, [&] { CopyFlushed(d.from, plain); });
        window.CloseDatabase(false, false);
        RequireSameRows(entry.path, plain, kFamilyTables, d.operation);
        Print(d.operation, count, project, limit, stretches);
    }
    window.DestroyWindow();
}

// ------------------------------------------------------------ efile

// An employee whose Form 1095-C the IRS takes: a name, SSN and address of
// their types, and every month coded.
RecipientALEInfo FilingEmployee(int n, int employerKey)
{
    static const char* const kLast[] = {"Smith", "Jones", "Brown", "Sanchez", "Miller", "Stone"};
    RecipientALEInfo e;
    e.setCompany_FK(employerKey);
    e.setName("Ann");
    e.setLName(kLast[n % 6]);
    e.setSSN(std::to_string(100000000 + n));
    e.setStreet(std::to_string(n % 900 + 1) + " Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    CodeEveryMonth(e, n);
    return e;
}

void StoreTransmitter()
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

// Create E-File Now in the e-file dialog, the form-data file saved in the
// folder under the name offered (the one it must have) and the manifest as
// given; gives the form-data file's path.
fs::path EFileThroughDialog(const fs::path& folder, const fs::path& manifest)
{
    ModalScript script;
    script.Then([](ModalRun& run) { run.Click(lw::efile::kCreateEFile); });
    fs::path formData;
    script.Then([&](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        formData = folder / name->text().toStdString();
        const QString path = QString::fromStdString(formData.string());
        files.selectFile(path);
        name->setText(path);
        static_cast<QDialog&>(files).accept();
    });
    QString said;
    const auto done = [&said](ModalRun& run) {
        said += lw::messageDetail + QStringLiteral(" | ");
        run.End(lw::ui::IDOK);
    };
    // Both names are asked first, both boxes come last.
    script.Answer(lw::ui::IDYES);
    script.ChooseFile(QString::fromStdString(manifest.string())).Answer(lw::ui::IDYES).Then(done).Then(done);
    lw::EFile dialog;
    dialog.DoModal();
    if (script.Pending() != 0 || !script.Problems().empty() || !fs::exists(manifest) ||
        !fs::exists(formData)) {
        throw std::runtime_error("the e-file was not written as scripted: " + said.toStdString());
    }
    return formData;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes the bytes into a new file beside the target, flushes it and renames
// it into place.
void PlainWriteInPlace(const std::string& bytes, const fs::path& target)
{
    const fs::path part = target.string() + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    const bool written = file != nullptr &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    if (file != nullptr) {
        std::fclose(file);
    }
    if (!written) {
        throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, target);
}

// The e-file the plain way, its bytes those the program wrote: in one
// transaction the employees' three rows read with one join, the form-data
// file written and put in place, each employee's record and submission
// identifiers stored with one prepared UPDATE, the employer's counters and
// the file's size, path and name, the manifest written and put in place and
// the transmission's identifier stored, all committed together as the
// program commits them.
void PlainEFile(const std::string& database, const std::vector<int>& keys, const std::string& formDataBytes,
                const fs::path& formData, const std::string& manifestBytes, const fs::path& manifest)
{
    sqlite3* db = nullptr;
    Check(db, sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr));
    const auto exec = [&](const std::string& sql) {
        Check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    };
    exec("begin;");
    {
        Prepared rows(db,
                      "select e.pk, * from recipient_C_1 e join recipient_C_2 l on l.Rec_C_1_FK = e.pk "
                      "join recipient_C_3 c on c.Rec_C_1_FK = e.pk where e.Company_FK = 0 order by e.pk;");
        std::size_t taken = 0;
        while (sqlite3_step(rows.statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(rows.statement); ++column) {
                taken += static_cast<std::size_t>(sqlite3_column_bytes(rows.statement, column));
            }
        }
        if (taken == 0) {
            throw std::runtime_error("the plain e-file read no employee");
        }
    }
    PlainWriteInPlace(formDataBytes, formData);
    {
        Prepared update(db, "update recipient_C_1 set RecordID = ?, SubmissionID = ? where pk = ? and "
                            "Company_FK = 0;");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            sqlite3_bind_int(update.statement, 1, static_cast<int>(i) + 1);
            sqlite3_bind_int(update.statement, 2, 1);
            sqlite3_bind_int(update.statement, 3, keys[i]);
            lw::bench::Run(db, update.statement);
        }
        Prepared transmitter(db,
                             "update transmitter set file_size = ?, DocSysFilePath = ?, DocSysFileNumber = "
                             "? where pk = 0;");
        sqlite3_bind_int(transmitter.statement, 1, static_cast<int>(formDataBytes.size()));
        sqlite3_bind_text(transmitter.statement, 2, formData.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(transmitter.statement, 3, formData.filename().c_str(), -1, SQLITE_TRANSIENT);
        lw::bench::Run(db, transmitter.statement);
    }
    exec("update companies_C_1 set SubmissionID = SubmissionID + 1, Record_Id = Record_Id + " +
         std::to_string(keys.size()) + " where pk = 0;");
    PlainWriteInPlace(manifestBytes, manifest);
    exec("update transmitter set UUID = 'plain' where pk = 0;");
    exec("commit;");
    sqlite3_close(db);
}

// Create E-File Now for every employee of the employer, against the plain
// e-file of a copy of the file.
void MeasureEFile(QWidget& host, int count)
{
    const DatabaseInfo entry = WriteEmployer("Filing", count, true, FilingEmployee);
    lw::CLarchwell1095Dlg window;
    window.Create(&host);
    OpenAndChoose(window, entry);
    StoreTransmitter();
    // As the E File command leaves them, every employee highlighted.
    const std::vector<int> keys = ReadPlainRows(entry.path).keys;
    formFamily = 1;
    selectedRecipientKeys = keys;
    const fs::path reports = fs::path(std::getenv("HOME")) / "reports";
    fs::create_directories(reports);
    const fs::path manifest = reports / "manifest.xml";
    // The plain e-file writes the bytes of one the program wrote.
    const fs::path formData = EFileThroughDialog(reports, manifest);
    const auto removeFiles = [&] {
        fs::remove(formData);
        fs::remove(manifest);
    };
    const std::string formDataBytes = FileBytes(formData);
    const std::string manifestBytes = FileBytes(manifest);
    const fs::path plainFile = reports / "plain.db";
    Stretches stretches;
    const auto [project, limit] = ClickedInTurn(
        stretches, [&] { EFileThroughDialog(reports, manifest); }, [&] { fs::remove(manifest); },
        [&] { PlainEFile(plainFile.string(), keys, formDataBytes, formData, manifestBytes, manifest); },
        [&] {
            removeFiles();
            CopyFlushed(entry.path, plainFile);
        });
    Print("efile", count, project, limit, stretches);
    window.CloseDatabase(false, false);
    window.DestroyWindow();
}

// ------------------------------------------------------------ run

void Measure(QWidget& host, int count)
{
    const DatabaseInfo large = WriteEmployer("Large", count);
    const DatabaseInfo single = WriteEmployer("Single", 1);
    createDatabaseFacade.setrecentdatabase(large);

    lw::CLarchwell1095Dlg window;
    window.Create(&host);
    window.OpenCompanyDatabase(&large);
    ShowAleEmployers(window);
    QListWidget bare(&host);
    Stretches choosing;
    const auto [choose, plainFill] = ClickedInTurn(
        choosing, [&] { ChooseEmployer(window); }, [&] { ShowAleEmployers(window); },
        [&] { PlainListFill(large.path, bare); });
    Print("choose-employer", count, choose, plainFill, choosing);

    // The first editor of the process builds what every later one reuses.
    OpenAndChoose(window, single);
    OpenEditor(window, 0);
    Stretches editing;
    const auto [editorLarge, editorSingle] = ClickedInTurn(
        editing, [&] { OpenEditor(window, count / 2); }, [&] { OpenAndChoose(window, large); },
        [&] { OpenEditor(window, 0); }, [&] { OpenAndChoose(window, single); });
    Print("open-editor", count, editorLarge, editorSingle, editing);
    OpenAndChoose(window, large);

    const fs::path backups = fs::path(std::getenv("HOME")) / "backups";
    fs::create_directories(backups);
    const fs::path target = backups / "Large copy.db";
    Stretches backingUp;
    const auto [backup, plainBackup] = ClickedInTurn(
        backingUp, [&] { BackupThroughCommand(window, target); }, [&] { fs::remove(target); },
        [&] { PlainBackup(large.path, target, bare); }, [&] { fs::remove(target); });
    Print("backup", count, backup, plainBackup, backingUp);

    fs::remove(target);
    BackupThroughCommand(window, target);
    // The plain restore replaces a copy of the database, which the window does not hold open.
    const fs::path replaced = backups / "Large restored.db";
    const fs::path automatic = backups / "Large restored automatic.db";
    Stretches restoring;
    const auto [restore, plainRestore] = ClickedInTurn(
        restoring, [&] { RestoreThroughCommand(window, target); }, [&] { OpenAndChoose(window, large); },
        [&] { PlainRestore(target, replaced.string(), automatic, bare); },
        [&] {
            CopyFlushed(large.path, replaced);
            fs::remove(automatic);
        });
    Print("restore", count, restore, plainRestore, restoring);
    window.CloseDatabase(false, false);
    window.DestroyWindow();

    const DatabaseInfo prior = PriorYearCopy(large);
    const fs::path plainYear = backups / "plain new year.db";
    Stretches startingYear;
    const auto [newYear, plainNewYear] = ClickedInTurn(
        startingYear, [] { StartNewYear(); }, RemoveNewYear, [&] { PlainNewYear(prior.path, plainYear); });
    static const std::string kEmployeeTables[] = {"recipient_C_1", "recipient_C_2", "recipient_C_3"};
    RequireSameRows(YearFolder() / "Prior Large 2025.db", plainYear, kEmployeeTables, "start-new-year");
    larchwellFacade.deletepriorYearInfo(prior);
    RemoveNewYear();
    Print("start-new-year", count, newYear, plainNewYear, startingYear);

    // What the plain migration writes is worked out from a migration of the program's.
    const fs::path v1 = backups / "version1.db";
    const fs::path migrated = backups / "version1 migrated.db";
    WriteVersion1(v1, count);
    Migrate(v1);
    fs::copy_file(v1, migrated, fs::copy_options::overwrite_existing);
    WriteVersion1(v1, count);
    const PlainMigration plain = PlainMigrationOf(v1, migrated);
    // Each limit run first keeps what the program's run before it left.
    const fs::path timed = backups / "version1 timed.db";
    Stretches migrating;
    const auto [migrate, plainMigrate] = ClickedInTurn(
        migrating, [&] { Migrate(v1); }, [&] { WriteVersion1(v1, count); },
        [&] { PlainMigrate(v1, plain, migrated); },
        [&] {
            fs::copy_file(v1, timed, fs::copy_options::overwrite_existing);
            WriteVersion1(v1, count);
        });
    RequireSameRows(timed, v1, plain.tables, "migrate-v1");
    Print("migrate-v1", count, migrate, plainMigrate, migrating);
    DatabaseHolder1095::companyDatabase.Close();

    // The window's open of the large file, and of a catalogued version-1 file
    // of as many employees against its plain migration, nothing open before.
    lw::CLarchwell1095Dlg opener;
    opener.Create(&host);
    const auto closeAll = [&] { opener.CloseDatabase(false, false); };
    Stretches opening;
    const auto [open, plainOpen] = ClickedInTurn(
        opening, [&] { OpenThroughWindow(opener, large); }, closeAll, [&] { PlainOpen(large.path); });
    Print("open-database", count, open, plainOpen, opening);
    const DatabaseInfo old("Version1", (YearFolder() / "Version1 2025.db").string(), 2025, false, "", "Cedar",
                           0);
    createDatabaseFacade.InsertDatabaseInfo(old);
    Stretches openingOld;
    const auto [openOld, plainOpenOld] = ClickedInTurn(
        openingOld, [&] { OpenThroughWindow(opener, old); },
        [&] {
            closeAll();
            WriteVersion1(old.path, count);
        },
        [&] {
            PlainMigrate(timed, plain, migrated);
            PlainOpen(timed);
        },
        [&] { WriteVersion1(timed, count); });
    Print("open-v1", count, openOld, plainOpenOld, openingOld);
    closeAll();
    opener.DestroyWindow();

    MeasureConversion(host, count);
    MeasureEFile(host, count);
}

} // namespace

int main(int argc, char** argv)
{
    return RunForCounts("large_employer_bench", argc, argv, {1000, 10000, 20000}, Measure);
}

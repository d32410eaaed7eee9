// Benchmark of the copies a clerk waits for on a large company file: Backup
// Database, the automatic backup a company's close makes and Restore
// Database, each against the plainest durable copy of the same file.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target backup_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/backup_bench [count...]
//
// For each count (20,000 and 100,000 unless given) it writes a company
// database of one Form 1094-C employer with that many fully filled Form
// 1095-C employees, catalogued and opened in the main window as the user
// opens it, prints its size, and times against the same limit, each the
// median of three runs taken in turn with the limit's:
//   backup   the Backup Database command to a new name;
//   close    closing the company, which makes its automatic backup;
//   restore  the Restore Database command from a backup of the file, which
//            checks the backup, writes it into the company file, opens it
//            and closes it again with its automatic backup.
// The limit copies the company file's bytes to a new name beside the
// target, flushes the copy, renames it into place and flushes the folder:
// what any copy that a power cut must not leave half made costs.
// Each operation prints "<operation> <count> project <s> limit <s> ratio <r>",
// then "<operation> <count> longest-stretch <s> window <shown|none>": the
// longest the event loop went without a turn in the project's runs, and
// whether the wait window showed.

#include "bench/large_employer.h"
#include "bench/main_window_start.h"
#include "library/interface/larchwell_dir.h"

#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace lw::bench;

// The plainest durable copy: the bytes to a new name beside the target,
// flushed, renamed into place, the folder flushed with its new name.
void PlainDurableCopy(const fs::path& from, const fs::path& target)
{
    const fs::path part = target.string() + ".part";
    fs::copy_file(from, part, fs::copy_options::overwrite_existing);
    Flush(part);
    fs::rename(part, target);
    Flush(target.parent_path());
}

// Removes every file of the folder, so that each run copies to a free name.
void Empty(const fs::path& folder)
{
    for (const auto& file : fs::directory_iterator(folder)) {
        fs::remove(file.path());
    }
}

void Measure(QWidget& host, int count)
{
    const DatabaseInfo large = WriteEmployer("Large", count);
    createDatabaseFacade.setrecentdatabase(large);
    std::printf("file %d %.1f MB\n", count, static_cast<double>(fs::file_size(large.path)) / 1e6);
    std::fflush(stdout);

    lw::CLarchwell1095Dlg window;
    lw::bench::CreateMainWindow(window, host);
    OpenAndChoose(window, large);
    const fs::path backups = fs::path(std::getenv("HOME")) / "backups";
    const fs::path automatic = larchwellDir(std::string(), lw::startup::kTaxYear).GetAutoBackupsDir();
    const fs::path plain = fs::path(std::getenv("HOME")) / "plain";
    fs::create_directories(backups);
    fs::create_directories(automatic);
    fs::create_directories(plain);
    const fs::path target = backups / "Large copy.db";
    const fs::path plainTarget = plain / "Large copy.db";
    const auto emptyPlain = [&] { Empty(plain); };

    Stretches backingUp;
    const auto [backup, plainBackup] = ClickedInTurn(
        backingUp, [&] { BackupThroughCommand(window, target); }, [&] { Empty(backups); },
        [&] { PlainDurableCopy(large.path, plainTarget); }, emptyPlain);
    Print("backup", count, backup, plainBackup, backingUp);

    Stretches closing;
    const auto [close, plainClose] = ClickedInTurn(
        closing, [&] { window.CloseDatabase(true, true); },
        [&] {
            OpenAndChoose(window, large);
            Empty(automatic);
        },
        [&] { PlainDurableCopy(large.path, plainTarget); }, emptyPlain);
    Print("close", count, close, plainClose, closing);

    OpenAndChoose(window, large);
    Empty(backups);
    BackupThroughCommand(window, target);
    Stretches restoring;
    const auto [restore, plainRestore] = ClickedInTurn(
        restoring, [&] { RestoreThroughCommand(window, target); },
        [&] {
            OpenAndChoose(window, large);
            Empty(automatic);
        },
        [&] { PlainDurableCopy(target, plainTarget); }, emptyPlain);
    Print("restore", count, restore, plainRestore, restoring);

    window.CloseDatabase(false, false);
    window.DestroyWindow();
    fs::remove(large.path);
}

} // namespace

int main(int argc, char** argv)
{
    return RunForCounts("backup_bench", argc, argv, {20000, 100000}, Measure);
}

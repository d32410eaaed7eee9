// Benchmark of E File from its first window to both files written, as the
// clerk runs it: the main window's command with every employee of one
// employer highlighted, its windows answered at once (the Form 1094-C
// notice, the e-file dialog's Create E-File Now, both Save As and their
// questions, both success boxes).
//
// Build optimised in a folder of its own, with form_data_bench beside it:
//   cmake -S . -B build/rel -DCMAKE_BUILD_TYPE=Release -DLW_SANITIZE=OFF -DLW_BUILD_TESTS=OFF
//   cmake --build build/rel -j3 --target efile_bench form_data_bench
//   QT_HASH_SEED=0 build/rel/bin/efile_bench B|C count [accented]
//
// The company file is filled by `form_data_bench populate` (every form
// complete and free of gaps), its employees marked validated, its
// transmitter row and the [AIR] settings set. The program prints the time
// of the command, its peak memory, and the SHA-256 of the form-data file
// written, so that two builds' files can be compared. Counted by callgrind
// with `--toggle-collect='*OnEFile*'`.

#include "app/common/digest.h"
#include "app/common/error_dialog.h"
#include "app/output/efile_dialog.h"
#include "bench/large_employer.h"
#include "library/interface/efile_facade.h"
#include "platform/system/settings.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <chrono>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Fills the company file through form_data_bench, which stands beside this
// program.
void Populate(char family, int count, const fs::path& path, bool accented)
{
    const fs::path populate = fs::read_symlink("/proc/self/exe").parent_path() / "form_data_bench";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string f(1, family);
        const std::string n = std::to_string(count);
        ::execl(populate.c_str(), populate.c_str(), "populate", f.c_str(), n.c_str(), path.c_str(),
                accented ? "accented" : "plain", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error("form_data_bench populate failed");
    }
    const std::string table = family == 'C' ? "recipient_C_1" : "recipient_B_1";
    const std::string employer = family == 'C' ? "companies_C_1" : "companies_B";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const std::string sql =
        "update " + table + " set validated = 1; update " + employer + " set validated = 1;";
    const int done = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (done != SQLITE_OK) {
        throw std::runtime_error("cannot mark the forms validated");
    }
}

void Settings()
{
    lw::settings::SetValue("AIR", "VendorFirstName", "Bench");
    lw::settings::SetValue("AIR", "VendorLastName", "Vendor");
    lw::settings::SetValue("AIR", "VendorPhone", "5035550100");
    lw::settings::SetValue("AIR", "SoftwareIdB", "25A0000001");
    lw::settings::SetValue("AIR", "SoftwareIdC", "25A0000002");
}

void Measure(QWidget& host, char family, int count, bool accented)
{
    lw::bench::fs::create_directories(lw::bench::YearFolder());
    const fs::path path = lw::bench::YearFolder() / "Bench 2025.db";
    // A company file as the program makes it, then filled.
    createDatabaseFacade.getpath(path.string(), "Bench");
    createDatabaseFacade.getinfopath1(path.string());
    createDatabaseFacade.dbclose();
    Populate(family, count, path, accented);
    const DatabaseInfo entry("Bench", path.string(), 2025, false, "", "Bench", 0);
    createDatabaseFacade.InsertDatabaseInfo(entry);
    createDatabaseFacade.setrecentdatabase(entry);
    Settings();

    lw::CLarchwell1095Dlg window;
    window.Create(&host);
    window.OpenCompanyDatabase(&entry);
    lw::bench::StoreTransmitter();
    window.SetCurSel(lw::main_window::kFormType, family == 'C' ? 1 : 0);
    window.OnSelchangeFormType();
    lw::bench::ChooseEmployer(window);
    std::vector<int> rows(static_cast<std::size_t>(window.GetCount(lw::main_window::kEmployeeList)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<int>(i);
    }
    lw::ui::testing::SelectRows(window, lw::main_window::kEmployeeList, rows);

    const fs::path folder = fs::path(std::getenv("HOME")) / "filed";
    fs::create_directories(folder);
    QString formData;
    ModalScript script;
    if (family == 'C') {
        script.Answer(lw::ui::IDOK); // the Form 1094-C notice: Continue Anyway
    }
    script.Answer(lw::efile::kCreateEFile);
    script.Then([&](ModalRun& run) {
        auto& files = static_cast<QFileDialog&>(run.Window());
        QLineEdit* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        formData = QString::fromStdString((folder / edit->text().toStdString()).string());
        edit->setText(formData);
        static_cast<QDialog&>(files).accept();
    });
    script.Answer(lw::ui::IDYES); // create it
    script.ChooseFile(QString::fromStdString((folder / "manifest.xml").string())).Answer(lw::ui::IDYES);
    script.Answer(lw::ui::IDOK).Answer(lw::ui::IDOK); // both success boxes
    const auto start = std::chrono::steady_clock::now();
    window.OnEFile();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    if (!script.Problems().empty() || script.Pending() != 0 || !fs::exists(formData.toStdString())) {
        throw std::runtime_error("the e-file did not run as scripted: " + (script.Problems().empty()
                                                                               ? std::string("a step left")
                                                                               : script.Problems().front()));
    }
    std::printf("efile %c %d %s seconds %.3f peak %ld KiB form-data %s\n", family, count,
                accented ? "accented" : "plain", seconds, usage.ru_maxrss,
                lw::Sha256FileHex(formData).toStdString().c_str());
    window.DestroyWindow();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: efile_bench B|C count [accented]\n");
        return 2;
    }
    const char family = argv[1][0];
    const int count = std::atoi(argv[2]);
    const bool accented = argc > 3 && std::string(argv[3]) == "accented";
    const std::string home = MakeBenchHome("lw-efile-bench");
    if (home.empty()) {
        return 1;
    }
    int one = 1;
    const int status = lw::bench::RunAsProgram(
        "efile_bench", one, argv, [&](QWidget& host) { Measure(host, family, count, accented); });
    fs::remove_all(home);
    return status;
}

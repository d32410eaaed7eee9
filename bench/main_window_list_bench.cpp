// Benchmark of the main window's employee list.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j4 --target main_window_list_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/main_window_list_bench [employees]
//
// On a real company database file in a temporary folder holding one Form
// 1094-C employer with that many Form 1095-C employees (default 10,000), it
// times (a) the window's whole employee-list refresh, query and list fill,
// and (b) the list fill alone against (c) adding the same row texts to a bare
// Qt list widget. It prints each time and the ratio fill/bare, whose goal is
// at most 2.

#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "bench/bench_home.h"
#include "bench/main_window_start.h"
#include "library/interface/database_holder.h"

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;

// The best of a few rounds, in seconds.
double Best(const std::function<void()>& work)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

bool FillDatabase(const std::string& path, int count)
{
    if (createDatabaseFacade.getpath(path, "Bench") != 1 || createDatabaseFacade.getinfopath1(path) != 1) {
        return false;
    }
    CompanyALEInfo employer;
    employer.setName("Bench Employer");
    companyALEFacade.AddCompanyALEInfo(employer);
    const int key = companyALEFacade.GetCompanyPK();
    TransactionGuard together(DatabaseHolder1095::companyDatabase);
    for (int n = 0; n < count; ++n) {
        RecipientALEInfo employee;
        employee.setLName("Lastname" + std::to_string((n * 7919) % count));
        employee.setName("First" + std::to_string(n));
        employee.setMName(n % 3 == 0 ? "Q" : "");
        employee.setCompany_FK(key);
        recipientALEFacade.AddRecipientALEInfo(employee);
    }
    together.commit();
    selectedALEEmployers = {companyALEFacade.GetCompanyInfoToView(key)};
    currentCompanyPK = key;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string home = MakeBenchHome("lw-list-bench");
    if (home.empty()) {
        return 1;
    }
    const char* folder = home.c_str();
    int status = 0;
    {
        QApplication app(argc, argv);
        if (!FillDatabase(std::string(folder) + "/bench 2025.db", count)) {
            std::fprintf(stderr, "main_window_list_bench: cannot create the database\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        QWidget host;
        lw::CLarchwell1095Dlg window;
        lw::bench::CreateMainWindow(window, host);
        formFamily = 1;
        employeeFamily = 1;

        // An emptied list is read and filled again, as after a change.
        const double refresh = Best([&] {
            window.ResetContent(lw::main_window::kEmployeeList);
            window.FillEmployeeList();
        });
        const int rows = window.GetCount(lw::main_window::kEmployeeList);
        const double fill = Best([&] { window.ShowEmployeeRows(); });

        QStringList texts;
        for (int row = 0; row < rows; ++row) {
            texts << window.GetItemText(lw::main_window::kEmployeeList, row);
        }
        QListWidget bare(&host);
        const double plain = Best([&] {
            bare.clear();
            for (const QString& text : texts) {
                bare.addItem(text);
            }
        });

        std::printf("employees listed:            %d\n", rows);
        std::printf("refresh (query + list fill): %.4f s\n", refresh);
        std::printf("list fill alone:             %.4f s\n", fill);
        std::printf("bare Qt list fill:           %.4f s\n", plain);
        std::printf("ratio fill/bare:             %.2f (goal at most 2)\n", plain > 0 ? fill / plain : 0.0);
        status = rows == count ? 0 : 1;
        window.DestroyWindow();
        DatabaseHolder1095::companyDatabase.Close();
    }
    std::filesystem::remove_all(folder);
    return status;
}

// Benchmark of how soon a Form 1095-C print job of a large employer puts its
// first page on the paper, against the same job of an employer of one employee.
//
// Build optimised in a folder of its own and run (headless is fine):
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DLW_BUILD_TESTS=OFF
//   cmake --build build/bench -j3 --target print_bench
//   QT_QPA_PLATFORM=offscreen build/bench/bin/print_bench [count...]
//
// For each count (1,000, 10,000 and 20,000 unless given) it writes a company
// database of one Form 1094-C employer with that many Form 1095-C employees,
// highlights them all in the main window's employee list as the clerk does
// (the job's start then takes the names the list showed), and prints them to
// a PDF file with the page range 1 to 1.
// The time runs from the job's start (the print dialog accepted) to the start
// of its first page. The limit is the same job of an employer of one employee:
// what the job does before its first page that grows with the employees
// selected shows in the ratio. Each line reads
// "first-page <count> project <s> limit <s> ratio <r>", medians of three runs
// taken in turn with the limit's.

#include "app/output/output_device.h"
#include "app/output/print_surface.h"
#include "app/shell/main_window.h"
#include "app/state/app_globals.h"
#include "bench/bench_home.h"
#include "bench/large_employer.h"
#include "bench/main_window_start.h"
#include "library/interface/database_holder.h"
#include "library/records/records.h"
#include "platform/ui/modal_script.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lw::bench::kRuns;
using lw::bench::Median;

constexpr int kForms1095C = 3;
constexpr int kPrintAll = 7;

// A surface that notes when its first page starts.
class FirstPageSurface : public lw::print::PrintSurface {
public:
    FirstPageSurface(std::unique_ptr<lw::print::PrintSurface> pdf, Clock::time_point& firstPage)
        : pdf_(std::move(pdf)), firstPage_(firstPage)
    {
    }
    lw::print::PrinterMetrics Metrics() const override { return pdf_->Metrics(); }
    lw::print::FontMeasures Measure(const QFont& font) const override { return pdf_->Measure(font); }
    int TextWidth(const QFont& font, const QString& text) const override
    {
        return pdf_->TextWidth(font, text);
    }
    bool StartPage() override
    {
        if (++pages_ == 1) {
            firstPage_ = Clock::now();
        }
        return pdf_->StartPage();
    }
    bool EndPage() override { return pdf_->EndPage(); }
    bool EndDocument() override { return pdf_->EndDocument(); }
    QString Destination() const override { return pdf_->Destination(); }
    QString Failure() const override { return pdf_->Failure(); }
    void DrawText(const QFont& font, int x, int y, const QString& text) override
    {
        pdf_->DrawText(font, x, y, text);
    }
    void DrawFormImage(lw::forms::FormPage page, int x, int y, double scaleX, double scaleY) override
    {
        pdf_->DrawFormImage(page, x, y, scaleX, scaleY);
    }

private:
    std::unique_ptr<lw::print::PrintSurface> pdf_;
    Clock::time_point& firstPage_;
    int pages_ = 0;
};

RecipientALEInfo Employee(int n, int employerKey)
{
    RecipientALEInfo employee;
    employee.setCompany_FK(employerKey);
    employee.setName("First" + std::to_string(n));
    employee.setLName("Stone" + std::to_string(n % 997));
    employee.setSSN(std::to_string(100000000 + n));
    employee.setStreet("8 Elm St");
    employee.setCity("Kettering");
    employee.setState("Ohio-OH");
    employee.setZip("45429");
    employee.setAllOffCov("1E");
    employee.setCName(1, "Child" + std::to_string(n));
    return employee;
}

// Writes a company database of one employer with `count` employees, opens it
// as the database the program works on and highlights every employee in the
// main window's list, as the clerk does before printing.
void OpenEmployer(lw::CLarchwell1095Dlg& window, const fs::path& path, int count)
{
    CompanyDatabase1095& db = DatabaseHolder1095::companyDatabase;
    db.Close();
    fs::remove(path);
    if (!db.Init(path.string(), false, true)) {
        throw std::runtime_error("cannot make " + path.string());
    }
    CompanyALEInfo employer;
    employer.setName("Birch Manufacturing Inc");
    employer.setEIN("12-3456789");
    if (!db.insertCompanyALEInfo(employer)) {
        throw std::runtime_error("cannot store the employer");
    }
    currentCompanyPK = db.getCompanyALEPK();
    {
        TransactionGuard together(db);
        for (int n = 0; n < count; ++n) {
            db.insertALERecipientInfo(Employee(n, currentCompanyPK));
        }
        together.commit();
    }
    employer.setPK(currentCompanyPK);
    selectedALEEmployers = {employer};
    formFamily = 1;
    employeeFamily = 1;
    window.FillEmployeeList();
    window.SetSel(lw::main_window::kEmployeeList, -1, true);
    window.OnSelchangeEmployeeList();
    if (selectedRecipientKeys.size() != static_cast<std::size_t>(count) ||
        selectedALEEmployees.size() != selectedRecipientKeys.size()) {
        throw std::runtime_error("the employees were not highlighted");
    }
}

// Prints the first page of the selected employees' forms to the PDF file;
// gives the seconds from the job's start to that page's start.
double FirstPage(const fs::path& pdf)
{
    Clock::time_point start;
    Clock::time_point firstPage;
    lw::print::testing::SetSurfaceMaker([&](QPrinter& printer) {
        return std::make_unique<FirstPageSurface>(lw::print::MakePrinterSurface(printer), firstPage);
    });
    lw::ui::testing::ModalScript script;
    script.Then([&](lw::ui::testing::ModalRun& run) {
        auto* dialog = qobject_cast<QPrintDialog*>(&run.Window());
        if (dialog == nullptr) {
            throw std::runtime_error("the print dialog did not open");
        }
        QPrinter* printer = dialog->printer();
        printer->setPrintRange(QPrinter::PageRange);
        printer->setFromTo(1, 1);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdf.string()));
        start = Clock::now();
        run.End(QDialog::Accepted);
    });
    currentReportKind = kForms1095C;
    createOutputDevice(kPrintAll);
    lw::print::testing::SetSurfaceMaker(nullptr);
    if (firstPage < start) {
        throw std::runtime_error("the job printed no page");
    }
    return std::chrono::duration<double>(firstPage - start).count();
}

void Measure(lw::CLarchwell1095Dlg& window, const fs::path& folder, int count)
{
    const fs::path large = folder / "large.lwdb";
    const fs::path single = folder / "single.lwdb";
    std::vector<double> project;
    std::vector<double> limit;
    for (int run = 0; run < kRuns; ++run) {
        OpenEmployer(window, large, count);
        project.push_back(FirstPage(folder / "large.pdf"));
        OpenEmployer(window, single, 1);
        limit.push_back(FirstPage(folder / "single.pdf"));
    }
    const double p = Median(project);
    const double l = Median(limit);
    std::printf("first-page %d project %.4f limit %.4f ratio %.2f\n", count, p, l, l > 0 ? p / l : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    return lw::bench::RunForCounts("print_bench", argc, argv, {1000, 10000, 20000},
                                   [](QWidget& host, int count) {
                                       lw::CLarchwell1095Dlg window;
                                       lw::bench::CreateMainWindow(window, host);
                                       Measure(window, std::getenv("HOME"), count);
                                       window.DestroyWindow();
                                   });
}

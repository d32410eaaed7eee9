// The pictures of docs/images: the program's own windows, drawn offscreen on
// a company database of the guides' example employer. Not a check: it runs
// only when asked for, and writes only into the folder LW_DOC_IMAGES names.
//
// To make the pictures again (from the build folder):
//   export LW_DOC_IMAGES=$PWD/../../docs/images QT_QPA_PLATFORM=offscreen
//   bin/test_app_shell --gtest_also_run_disabled_tests --gtest_filter='HelpImages*'
#include "app/admin/backup_database.h"
#include "app/import/employee_import_dialogs.h"
#include "app/output/efile_dialog.h"
#include "app/shell/new_company_frame.h"
#include "main_window_fixture.h"

#include <QImage>
#include <QPixmap>

namespace lw::test {
namespace {

using ui::testing::ModalRun;
using ui::testing::ModalScript;

// Saves the window's picture as a small PNG: documents need no more colours
// than the widgets have.
void Save(QWidget& window, const char* name)
{
    const QString folder = QString::fromLocal8Bit(qgetenv("LW_DOC_IMAGES"));
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
    EXPECT_TRUE(
        image.save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"), "PNG", 9))
        << name;
}

// Runs the dialog just long enough to picture it.
void Picture(ui::Dialog& dialog, const char* name, const std::function<void(ModalRun&)>& before = {})
{
    ModalScript script;
    script.Then([&](ModalRun& run) {
        if (before) {
            before(run);
        }
        Save(run.Window(), name);
        run.End(ui::IDCANCEL);
    });
    dialog.DoModal();
}

class HelpImages : public MainWindowTest {};

TEST_F(HelpImages, DISABLED_WindowsOfTheGuides)
{
    if (qEnvironmentVariableIsEmpty("LW_DOC_IMAGES")) {
        GTEST_SKIP() << "LW_DOC_IMAGES names no folder";
    }
    CreateDatabase("Acme Manufacturing");
    const int employer = AddEmployer(kAle, "Acme Manufacturing");
    AddEmployees(kAle, employer,
                 {{"Garcia", "Maria", "L"}, {"Okafor", "James"}, {"Ruiz-Lopez", "Linda", "K", false}});
    RunWindow([&](ModalRun& run) {
        ASSERT_TRUE(run.Select(main_window::kFormType, kAle));
        ASSERT_TRUE(run.Select(main_window::kEmployerList, 0));
        window_.SetSel(main_window::kEmployeeList, -1, true);
        window_.UpdateEmployeeButtons(window_.GetSelCount(main_window::kEmployeeList));
        // The path as a clerk's machine shows it, not the test's folder.
        window_.SetText(
            main_window::kDatabasePath,
            QStringLiteral("/home/clerk/Documents/Larchwell/1095/2025/Acme Manufacturing 2025.db"));
        Save(run.Window(), "main-window");

        ImportALEEmployee import;
        Picture(import, "import-employee", [](ModalRun& dialog) {
            for (const int field : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12}) {
                // The import's buttons act on the control with the focus.
                dialog.Select(import::kAleEmployeeIds.available, field);
                dialog.Target()->SetFocus(import::kAleEmployeeIds.add);
                dialog.Click(import::kAleEmployeeIds.add);
            }
        });
        EFile efile;
        Picture(efile, "efile-dialog");
        BackupDatabase backup;
        Picture(backup, "backup-database");
        run.End(ui::IDCANCEL);
    });
    NewCompanyFrame employerWindow;
    Picture(employerWindow, "new-employer", [](ModalRun& run) {
        run.Select(new_company::kFormType, 1);
        run.Type(new_company::kName, "Acme Manufacturing");
    });
}

} // namespace
} // namespace lw::test

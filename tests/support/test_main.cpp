// Test entry point: pins the locale and time zone, and gives tests that need Qt
// a QApplication on the offscreen platform; the program's tests start with
// the message printing and the held-file wait that its own start installs. A
// process started as a test's second program runs its role instead of the
// tests. In the program's tests every window that waits on a person fails the
// test while a database connection of the process has a transaction open: the
// company file is then locked for every other program for as long as the
// person takes.
#include "support/second_program.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

#if __has_include(<QApplication>)
#include <QApplication>
#define LW_TEST_WITH_QT 1
#endif

#ifdef LW_TEST_APP
#include "app/output/message_printing.h"
#include "app/state/held_file_wait.h"
#include "library/database/lw_database.h"
#include "platform/ui/modal_run.h"

#include <QDialog>

namespace {
void NoTransactionWhileAPersonAnswers(QDialog& window)
{
    for (const std::string& path : lwDatabase::PathsInTransaction()) {
        ADD_FAILURE() << "The window \"" << window.windowTitle().toStdString()
                      << "\" waits on an answer while a transaction is open on " << path;
    }
}
} // namespace
#endif

#ifdef LW_TEST_MODAL_SCRIPT
#include "platform/ui/modal_script.h"

namespace {
// A scripted step that never ran is a window the test expected and the
// program never showed: the test fails, whatever it asserted.
void FailUnrunSteps(const std::string& text)
{
    ADD_FAILURE() << "A modal script ended with " << text;
}
} // namespace
#endif

#ifdef LW_TEST_WITHOUT_LEAK_CHECK
// Read by AddressSanitizer at start; the user's ASAN_OPTIONS still come after.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}
#endif

int main(int argc, char** argv)
{
    setenv("TZ", "UTC", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setlocale(LC_ALL, "C.UTF-8");
    ::testing::InitGoogleTest(&argc, argv);
#ifdef LW_TEST_WITH_QT
    QApplication app(argc, argv);
#endif
#ifdef LW_TEST_APP
    // The program's own start installs its message printing, which the
    // dialogs below the output reach only through it.
    lw::InstallMessagePrinting();
    lw::InstallHeldFileWait();
#endif
    if (const std::optional<int> status = lw::test::RunSecondProgramRole(argc, argv)) {
        return *status;
    }
#ifdef LW_TEST_APP
    lw::ui::SetModalWatch(NoTransactionWhileAPersonAnswers);
#endif
#ifdef LW_TEST_MODAL_SCRIPT
    lw::ui::testing::ModalScript::SetUnrunStepsReport(FailUnrunSteps);
#endif
    return RUN_ALL_TESTS();
}

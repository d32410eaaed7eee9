// Larchwell 1095: the desktop program.
#include "app/common/library_messages.h"
#include "app/output/message_printing.h"
#include "app/state/application.h"
#include "app/state/exit_guard.h"
#include "app/state/held_file_wait.h"

#include <QApplication>

// The application object lives for the whole process.
lw::CLarchwell1095App theApp;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larchwell 1095");
    lw::InstallLibraryMessageHook();
    lw::InstallMessagePrinting();
    lw::InstallExitGuard();
    lw::InstallHeldFileWait();
    theApp.InitInstance();
    lw::ExitGuardOff();
    return 0;
}

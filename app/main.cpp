// Larchwell 1095: the desktop program.
#include "app/common/library_messages.h"
#include "app/shell/main_window.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larchwell 1095");
    lw::InstallLibraryMessageHook();
    lw::CLarchwell1095Dlg window;
    window.DoModal();
    return 0;
}

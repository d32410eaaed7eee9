// Larchwell 1095: the desktop program.
#include "app/common/library_messages.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Larchwell 1095");
    lw::InstallLibraryMessageHook();
    QWidget window;
    window.setWindowTitle("Larchwell 1095");
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}

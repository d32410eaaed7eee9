#pragma once
// Every modal run of the program goes through RunModal: message boxes, the
// program's dialogs, the file and print dialogs. Tests script it with
// lw::ui::testing::ModalScript (platform/ui/modal_script.h).

class QDialog;
class QWidget;

namespace lw::ui {

// Shows the window modally and returns its result code once it ends.
int RunModal(QDialog& window);

// How many modal runs are under way: the layer of windows in front.
int ModalDepth();

// Milliseconds since a modal run in front of another (a box over a window)
// last ended; -1 before one has ended.
long long SinceModalRunEnded();

// Called with every window about to wait on a person's answer, before it
// shows (also when a test's script answers it): tests check there that
// nothing holds a lock the other programs on the company file wait for.
// Null (the default) calls nothing.
using ModalWatch = void (*)(QDialog& window);
void SetModalWatch(ModalWatch watch);

// Saves a picture of the window as PNG; false when the file cannot be written.
bool SaveWindowImage(QWidget& window, const char* path);

namespace detail {
// The script that runs in place of the user, when a test installed one.
class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    virtual int Run(QDialog& window) = 0;
};
void SetModalRunner(ModalRunner* runner);
ModalRunner* CurrentModalRunner();
} // namespace detail

} // namespace lw::ui

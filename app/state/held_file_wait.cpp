#include "app/state/held_file_wait.h"

#include "app/common/error_dialog.h"
#include "app/state/long_work.h"
#include "app/state/write_lock_wait.h"
#include "library/database/long_work.h"
#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <memory>

namespace lw {

namespace {

constexpr const char* kGeneralCaption = "Waiting for the Company's File";

struct WaitState {
    // The window of the wait under way; made at its first step, shown from
    // the show delay on.
    std::unique_ptr<ui::ProgressWindow> window;
    std::uint64_t giveUps = 0;
    int watches = 0;
    // A give-up since the outermost watch began.
    std::uint64_t giveUpsAtWatch = 0;
    QString caption;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(application) != nullptr &&
           QThread::currentThread() == application->thread();
}

bool Waiting(int waitedMs, int limitMs)
{
    WaitState& state = State();
    if (state.watches > 0 && state.giveUps > state.giveUpsAtWatch) {
        return false; // the command already gave up on the file
    }
    if (!OnGuiThread()) {
        return true;
    }
    if (!state.window) {
        const int seconds = std::max(1, (limitMs + 999) / 1000);
        state.window = std::make_unique<ui::ProgressWindow>(
            state.caption.isEmpty() ? QString::fromUtf8(kGeneralCaption) : state.caption,
            static_cast<std::uint64_t>(seconds));
        state.window->SetTexts(QString::fromUtf8(kFileHeldText),
                               QStringLiteral("%1 of %2 seconds waited for it to finish"));
    }
    if (!state.window->IsShown() && waitedMs >= ui::ProgressWindow::ShowDelay()) {
        // The wait stands in the place of the work's own window, never over
        // it, so that it is the one window the clerk answers.
        LongWork::StepAside();
    }
    const int second = waitedMs / 1000;
    // Inside a statement: painting and the window's own input only.
    return state.window->Keep(static_cast<std::uint64_t>(second), second);
}

void Over(bool gaveUp)
{
    WaitState& state = State();
    state.window.reset();
    if (gaveUp) {
        ++state.giveUps;
    }
}

} // namespace

void InstallHeldFileWait()
{
    SetBusyWaitListener({Waiting, Over});
}

HeldFileWatch::HeldFileWatch(const QString& caption)
    : giveUpsBefore_(State().giveUps), outerCaption_(State().caption)
{
    WaitState& state = State();
    if (state.watches++ == 0) {
        state.giveUpsAtWatch = state.giveUps;
        state.caption = caption;
    }
}

HeldFileWatch::~HeldFileWatch()
{
    WaitState& state = State();
    --state.watches;
    state.caption = outerCaption_;
}

bool HeldFileWatch::Held() const
{
    return State().giveUps > giveUpsBefore_;
}

QString HeldFileMessage()
{
    return QString::fromUtf8(kFileHeldText) +
           QStringLiteral(" Nothing was changed; try again once it is done.");
}

void SayFileHeld(const QString& caption, const QString& first)
{
    setMessage(nullptr, caption,
               first.isEmpty() ? HeldFileMessage() : first + QStringLiteral("\n\n") + HeldFileMessage(), 0);
    errorDialog.DoModal();
}

} // namespace lw

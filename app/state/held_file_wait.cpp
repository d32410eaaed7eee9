#include "app/state/held_file_wait.h"

#include "app/common/error_dialog.h"
#include "app/state/long_work.h"
#include "app/state/write_lock_wait.h"
#include "library/database/long_work.h"
#include "platform/ui/dialog.h"
#include "platform/ui/progress_window.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace lw {

namespace {

constexpr const char* kGeneralCaption = "Waiting for the Company's File";

// One command of the clerk's, or one piece of work watched outside any.
struct Frame {
    std::uint64_t giveUps = 0;
    // Waited in the command's waits that ended, and the most the command
    // waits: the longest limit of its waits.
    int waitedMs = 0;
    int limitMs = 0;
    // A box of the command named the cause.
    bool said = false;
    QString caption;
};

struct WaitState {
    // The window of the wait under way; made at its first step, shown from
    // the show delay on.
    std::unique_ptr<ui::ProgressWindow> window;
    // How long the wait under way has gone on.
    int waitingMs = 0;
    // The commands under way, the innermost last: a command started from a
    // window another command opened runs inside it, with a count of its own.
    std::vector<Frame> frames;
};

WaitState& State()
{
    static WaitState state;
    return state;
}

Frame* Current()
{
    std::vector<Frame>& frames = State().frames;
    return frames.empty() ? nullptr : &frames.back();
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return qobject_cast<const QApplication*>(application) != nullptr &&
           QThread::currentThread() == application->thread();
}

// The seconds a wait window counts: those of the command so far and the
// most it waits, or the wait's own outside a command.
struct Count {
    int waitedMs;
    int limitMs;
};

Count CommandCount(int waitedMs, int limitMs)
{
    Frame* frame = Current();
    if (frame == nullptr) {
        return {waitedMs, limitMs};
    }
    frame->limitMs = std::max(frame->limitMs, limitMs);
    return {frame->waitedMs + waitedMs, frame->limitMs};
}

bool Waiting(int waitedMs, int limitMs)
{
    if (!OnGuiThread()) {
        return true;
    }
    WaitState& state = State();
    if (CommandGaveUpOnFile()) {
        return false; // the command already gave up on the file
    }
    state.waitingMs = waitedMs;
    const Count count = CommandCount(waitedMs, limitMs);
    if (count.waitedMs >= count.limitMs) {
        return false; // the command's wait ran out
    }
    if (!state.window) {
        const int seconds = std::max(1, (count.limitMs + 999) / 1000);
        const Frame* frame = Current();
        const QString caption = frame != nullptr ? frame->caption : QString();
        state.window = std::make_unique<ui::ProgressWindow>(
            caption.isEmpty() ? QString::fromUtf8(kGeneralCaption) : caption,
            static_cast<std::uint64_t>(seconds));
        state.window->SetTexts(QString::fromUtf8(kFileHeldText),
                               QStringLiteral("%1 of %2 seconds waited for it to finish"));
    }
    if (!state.window->IsShown() && waitedMs >= ui::ProgressWindow::ShowDelay()) {
        // The wait stands in the place of the work's own window, never over
        // it, so that it is the one window the clerk answers.
        LongWork::StepAside();
    }
    const int second = count.waitedMs / 1000;
    // Inside a statement: painting and the window's own input only.
    return state.window->Keep(static_cast<std::uint64_t>(second), second);
}

void Over(bool gaveUp)
{
    if (!OnGuiThread()) {
        return;
    }
    WaitState& state = State();
    state.window.reset();
    OwnWaitEnded(std::exchange(state.waitingMs, 0), gaveUp);
}

// Ends the command under way. One that ended the window it was started in
// (a question's Yes that goes on to do the work) is a part of the command
// that opened the window, which takes over its waits and give-ups.
void EndCommand(const QString& caption, bool partOfOuter)
{
    std::vector<Frame>& frames = State().frames;
    const Frame frame = frames.back();
    frames.pop_back();
    if (partOfOuter && !frames.empty()) {
        Frame& outer = frames.back();
        outer.giveUps += frame.giveUps;
        outer.waitedMs += frame.waitedMs;
        outer.limitMs = std::max(outer.limitMs, frame.limitMs);
        outer.said = outer.said || frame.said;
        return;
    }
    if (frame.giveUps > 0 && !frame.said) {
        // A command that gave up says so, also where its own code took the
        // give-up quietly.
        setMessage(nullptr, caption,
                   QString::fromUtf8(kFileHeldText) +
                       QStringLiteral(" What waited for it was not done; try again once it is done."),
                   0);
        errorDialog.DoModal();
    }
}

// Runs one command of the clerk's as the door of the commands hands it over.
void RunAsCommand(ui::Dialog& dialog, const ui::Dialog::Handler& command)
{
    // Read before the command runs, which may end the dialog's window.
    const QString caption = dialog.Caption();
    State().frames.emplace_back();
    try {
        command();
    } catch (...) {
        State().frames.pop_back();
        throw;
    }
    EndCommand(caption, ui::Dialog::CommandEndedItsWindow());
}

} // namespace

void InstallHeldFileWait()
{
    SetBusyWaitListener({Waiting, Over});
    ui::Dialog::SetCommandHook(RunAsCommand);
}

HeldFileWatch::HeldFileWatch(const QString& caption)
    : frame_(State().frames.size()), giveUpsBefore_(0), ownFrame_(State().frames.empty())
{
    WaitState& state = State();
    if (ownFrame_) {
        // Work outside any command is watched as one.
        state.frames.emplace_back();
    } else {
        frame_ -= 1;
        giveUpsBefore_ = state.frames[frame_].giveUps;
    }
    Frame& frame = state.frames[frame_];
    outerCaption_ = frame.caption;
    if (frame.caption.isEmpty()) {
        frame.caption = caption;
    }
}

HeldFileWatch::~HeldFileWatch()
{
    WaitState& state = State();
    if (ownFrame_) {
        state.frames.pop_back();
    } else {
        state.frames[frame_].caption = outerCaption_;
    }
}

bool HeldFileWatch::Held() const
{
    return State().frames[frame_].giveUps > giveUpsBefore_;
}

bool CommandGaveUpOnFile()
{
    const Frame* frame = Current();
    return frame != nullptr && frame->giveUps > 0;
}

int CommandWaitLeft(int limitMs)
{
    const Count count = CommandCount(0, limitMs);
    return std::max(0, count.limitMs - count.waitedMs);
}

int CommandWaitedBefore()
{
    const Frame* frame = Current();
    return frame != nullptr ? frame->waitedMs : 0;
}

void OwnWaitEnded(int waitedMs, bool gaveUp)
{
    if (Frame* frame = Current()) {
        frame->waitedMs += waitedMs;
        if (gaveUp) {
            ++frame->giveUps;
        }
    }
}

bool SaidFileHeld(const HeldFileWatch& watch, const QString& caption, const QString& first)
{
    if (!watch.Held()) {
        return false;
    }
    SayFileHeld(caption, first);
    return true;
}

void FileHeldSaid()
{
    if (Frame* frame = Current()) {
        frame->said = true;
    }
}

QString HeldFileMessage()
{
    // Asked for the box of the command: the command has named the cause.
    FileHeldSaid();
    return QString::fromUtf8(kFileHeldText) +
           QStringLiteral(" Nothing was changed; try again once it is done.");
}

namespace {

bool CommandSaidWhy()
{
    const Frame* frame = Current();
    return frame != nullptr && frame->said;
}

void ShowHeldBox(const QString& caption, const QString& text)
{
    setMessage(nullptr, caption, text, 0);
    errorDialog.DoModal();
}

} // namespace

void SayFileHeld(const QString& caption, const QString& first)
{
    if (CommandSaidWhy()) {
        return;
    }
    ShowHeldBox(caption,
                first.isEmpty() ? HeldFileMessage() : first + QStringLiteral("\n\n") + HeldFileMessage());
}

void SayFileHeldAfterWork(const QString& caption, const QString& done)
{
    if (CommandSaidWhy()) {
        return;
    }
    FileHeldSaid();
    ShowHeldBox(caption, done + QStringLiteral("\n\n") + QString::fromUtf8(kFileHeldText));
}

} // namespace lw

#pragma once
// A command's long work on the GUI thread (a backup, a restore, starting a
// new year, opening a file that must be updated) in the program's wait
// window. The window appears once the work has run half a second, as an
// import's does; while the work is inside one long call (a statement over
// many rows, a file copy) that call's ticks keep it painted and its Cancel
// live. The work says where it is between its steps and asks there whether
// Cancel was pressed; from the step where it can no longer stop, Cancel is
// greyed. The window never stands beside another modal window: a question,
// a login or a message the work shows takes it away until that window is
// closed again. Long work begun inside other long work (the database opened
// again at the end of a backup) shows no window of its own: the outer one
// stays, painted through the inner work's steps and ticks, and only the
// outer work's Cancel counts.

#include "platform/ui/progress_window.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace lw {

class LongWork : private QObject {
public:
    // `line` and `amount` as ProgressWindow::SetTexts takes them, counting
    // up to `total` (0 with an empty `amount`: work of no known size).
    LongWork(const QString& caption, const QString& line, const QString& amount, std::uint64_t total);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // The work has reached `done` of its total, at `line`; false once the
    // user has pressed Cancel.
    bool Step(std::uint64_t done, int line = 0);
    bool Cancelled() const { return within_ == nullptr && progress_.Cancelled(); }
    // From here on the work cannot stop: Cancel is greyed.
    void CannotStop();
    // Takes the window away; it comes again with the next step or tick.
    void Hide();
    // Runs `show` (a question or message of the work) with the window away
    // for the whole of it, also where statements run before the box is up,
    // and answers what it answers.
    int Aside(const std::function<int()>& show);
    void SetNote(const QString& note) { progress_.SetNote(note); }
    // Takes the window of the long work under way away, if any, for a wait
    // window of its own that stands in its place (it comes back at the
    // work's next step or tick once that window has gone).
    static void StepAside();
    ui::ProgressWindow& Window() { return progress_; }

private:
    void Tick();
    // Whether a modal window other than the wait window and the one the work
    // was started from is up: the window then stays away.
    bool OtherWindowUp() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ui::ProgressWindow progress_;
    std::uint64_t done_ = 0;
    int line_ = 0;
    // Inside Aside: neither steps nor ticks bring the window back.
    int away_ = 0;
    // Whether the process runs the program's widgets: work without them (a
    // writer timed in a benchmark's child) shows no window and asks nothing
    // of the GUI, whose calls would only warn there, or end the process.
    bool windowed_ = false;
    QPointer<QWidget> startedFrom_;
    // The long work this one runs inside, which keeps the window.
    LongWork* within_ = nullptr;
    std::function<void()> outer_;
};

} // namespace lw

#pragma once
// Feedback for long work that runs on the GUI thread: the wait cursor, and a
// progress window with Cancel that appears only once the work has taken a
// while. The work reports where it is; each report keeps the windows painted
// and lets Cancel through, clicked or pressed with Escape or Enter. The window
// stands centred on the window it belongs to and keeps its width while its
// counts grow.

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace lw::ui {

// Shows the wait cursor for as long as it lives; nested ones are counted.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

class ProgressWindow {
public:
    // `total` is the number of bytes the work will read (0 when unknown).
    ProgressWindow(const QString& caption, std::uint64_t total);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Reports the bytes read and the line reached. The window appears, blocking
    // the other windows of the program, once the work has run for the show
    // delay. False once the user has pressed Cancel.
    bool Update(std::uint64_t bytesRead, int line);
    // The same from inside one long call (a statement, a copy) that cannot
    // stop where it is: only painting and the window's own input are let
    // through, and the session's end waits for the work's next Update.
    bool Keep(std::uint64_t bytesRead, int line);
    // What the window says of the work: `line` with %1 for the line reached
    // (without %1, it stands as it is), `amount` with %1 and %2 for the
    // amount done and the total. The texts of reading a file unless changed.
    // An empty `amount` leaves the amount out, and with no total the bar then
    // only shows that the work goes on.
    void SetTexts(const QString& line, const QString& amount);
    // A text above the counts saying what the work waits for or does; none
    // unless set.
    void SetNote(const QString& note);
    // Greys Cancel (false) once the work can no longer stop, or makes it live
    // again; a Cancel pressed before stays pressed.
    void SetCancellable(bool cancellable);
    // Takes the window away (the work goes on to ask or tell something). A
    // window shown, or due to show, before comes back at the work's next
    // report; one not yet due waits its whole show delay again from there,
    // so that a short end of the work after a long question shows none.
    void Close();

    bool IsShown() const { return !window_.isNull(); }
    bool Cancelled() const { return cancelled_; }
    QWidget* Window() const { return window_.data(); }
    QPushButton* CancelButton() const { return cancel_.data(); }

    // How long work runs before its window appears; 500 ms unless changed.
    static void SetShowDelay(int milliseconds);
    static int ShowDelay();
    // Tests: called after every report while the window is shown.
    static void SetObserver(std::function<void(ProgressWindow&)> observer);
    // Tests: the clock in milliseconds that the show delay and the repaint
    // interval count on; a steady clock when empty.
    static void SetClock(std::function<std::int64_t()> milliseconds);

private:
    class CancelDialog;

    bool Report(std::uint64_t bytesRead, int line, int eventFlags);
    void Build();
    void Show(std::uint64_t bytesRead, int line, int eventFlags);
    // The width that holds the counts at their largest, so that the window
    // keeps it while they grow.
    int SteadyWidth() const;
    // Places the shown window over the middle of its owner, within the screen.
    void Centre();

    QString caption_;
    QString lineFormat_ = QStringLiteral("Reading line %1");
    QString amountFormat_ = QStringLiteral("%1 of %2 bytes read");
    std::uint64_t total_;
    std::int64_t started_ = 0;
    std::int64_t lastPaint_ = 0;
    // The last turn of the event loop before the window was due.
    std::int64_t lastTurn_ = 0;
    // Taken away before it was due: the show delay starts again.
    bool delayAgain_ = false;
    QString note_;
    QPointer<QWidget> window_;
    QPointer<QLabel> noteText_;
    QPointer<QLabel> lineText_;
    QPointer<QLabel> bytesText_;
    QPointer<QProgressBar> bar_;
    QPointer<QPushButton> cancel_;
    bool cancelled_ = false;
    bool cancellable_ = true;
};

} // namespace lw::ui

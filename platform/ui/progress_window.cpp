#include "platform/ui/progress_window.h"

#include "platform/system/termination.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <utility>

namespace lw::ui {

namespace {

int showDelay = 500;

std::function<void(ProgressWindow&)>& Observer()
{
    static std::function<void(ProgressWindow&)> observer;
    return observer;
}

std::function<std::int64_t()>& TestClock()
{
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t Milliseconds()
{
    if (TestClock()) {
        return TestClock()();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Painting and input are let through this often while the window is shown,
// painting and timers before it is due.
constexpr int kRepaintInterval = 50;
// The bar is never narrower than this.
constexpr int kBarWidth = 320;
// The amount of work of unknown size.
constexpr const char* kAmountWithoutTotal = "%1 bytes read";
// A count of unknown end is given room for this many.
constexpr qulonglong kUnknownEnd = 9'999'999'999ULL;

QString Counted(qulonglong count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

// The line of the window: its text with the count in place of %1; a text
// without %1 (work whose other line gives the count) as it stands.
QString LineText(const QString& format, const QString& count)
{
    return format.contains(QStringLiteral("%1")) ? format.arg(count) : format;
}

} // namespace

// Escape, Enter on the focused Cancel and the window manager's close all
// cancel; the window itself stays until the work has seen it and stops.
class ProgressWindow::CancelDialog : public QDialog {
public:
    CancelDialog(ProgressWindow& progress, QWidget* owner)
        : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), progress_(progress)
    {
    }

    void reject() override
    {
        if (progress_.cancellable_) {
            progress_.cancelled_ = true;
        }
    }

private:
    ProgressWindow& progress_;
};

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

ProgressWindow::ProgressWindow(const QString& caption, std::uint64_t total)
    : caption_(caption), total_(total), started_(Milliseconds()), lastTurn_(started_)
{
}

ProgressWindow::~ProgressWindow()
{
    Close();
}

void ProgressWindow::SetShowDelay(int milliseconds)
{
    showDelay = milliseconds;
}

int ProgressWindow::ShowDelay()
{
    return showDelay;
}

void ProgressWindow::SetObserver(std::function<void(ProgressWindow&)> observer)
{
    Observer() = std::move(observer);
}

void ProgressWindow::SetClock(std::function<std::int64_t()> milliseconds)
{
    TestClock() = std::move(milliseconds);
}

bool ProgressWindow::Update(std::uint64_t bytesRead, int line)
{
    // The session's end is handled from the event loop, which this work holds
    // up: it is let through here, between two steps.
    if (lw::system::CaughtTerminationSignal() != 0) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return Report(bytesRead, line, QEventLoop::AllEvents);
}

bool ProgressWindow::Keep(std::uint64_t bytesRead, int line)
{
    return Report(bytesRead, line, QEventLoop::ExcludeSocketNotifiers);
}

bool ProgressWindow::Report(std::uint64_t bytesRead, int line, int eventFlags)
{
    // A Cancel pressed stops the work at its next step; until then the window
    // stays painted.
    if (window_.isNull()) {
        if (cancelled_) {
            return false;
        }
        if (delayAgain_) {
            delayAgain_ = false;
            started_ = Milliseconds();
        }
        const std::int64_t now = Milliseconds();
        if (now - started_ < showDelay) {
            // Until the window is due the program's other windows still
            // repaint and its timers run; the clerk's clicks and keys wait
            // for the window, which takes them once it stands.
            if (now - lastTurn_ >= kRepaintInterval && QCoreApplication::instance() != nullptr) {
                lastTurn_ = now;
                QCoreApplication::processEvents(QEventLoop::ProcessEventsFlags(eventFlags) |
                                                QEventLoop::ExcludeUserInputEvents);
            }
            return true;
        }
        Build();
        Show(bytesRead, line, eventFlags);
    } else if (Milliseconds() - lastPaint_ >= kRepaintInterval || !window_->isVisible()) {
        // A window put aside for another comes back at once.
        Show(bytesRead, line, eventFlags);
    }
    if (Observer()) {
        Observer()(*this);
    }
    return !cancelled_;
}

void ProgressWindow::Build()
{
    // The window the work was started from: the modal one on top, else the
    // active one (the main window).
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = QApplication::activeWindow();
    }
    auto* window = new CancelDialog(*this, owner);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    window->setWindowTitle(caption_);
    auto* layout = new QVBoxLayout(window);
    noteText_ = new QLabel(note_, window);
    noteText_->setWordWrap(true);
    noteText_->setVisible(!note_.isEmpty());
    lineText_ = new QLabel(window);
    bytesText_ = new QLabel(window);
    bar_ = new QProgressBar(window);
    // Work of no known size: the bar only shows that it goes on.
    bar_->setRange(0, total_ == 0 && amountFormat_.isEmpty() ? 0 : 1000);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(kBarWidth);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), window);
    cancel_->setDefault(true);
    cancel_->setEnabled(cancellable_);
    QObject::connect(cancel_.data(), &QPushButton::clicked, window, [this] { cancelled_ = true; });
    layout->addWidget(noteText_);
    layout->addWidget(lineText_);
    bytesText_->setVisible(!amountFormat_.isEmpty());
    layout->addWidget(bytesText_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    window_ = window;
    window->setFixedWidth(SteadyWidth());
    cancel_->setFocus();
}

int ProgressWindow::SteadyWidth() const
{
    const qulonglong end = total_ > 0 ? static_cast<qulonglong>(total_) : kUnknownEnd;
    const QString largest = Counted(end);
    const QFontMetrics metrics(lineText_->font());
    int widest = kBarWidth;
    const QString amount = amountFormat_.isEmpty() ? QString() : amountFormat_.arg(largest, largest);
    for (const QString& text :
         {LineText(lineFormat_, largest), amount, QString::fromUtf8(kAmountWithoutTotal).arg(largest)}) {
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const QMargins margins = window_->layout()->contentsMargins();
    int width = widest + margins.left() + margins.right();
    if (const QScreen* screen = window_->screen(); screen != nullptr) {
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    }
    return width;
}

void ProgressWindow::Centre()
{
    QRect room;
    QPoint middle;
    const QWidget* owner = window_->parentWidget();
    if (owner != nullptr) {
        const QRect ownerFrame = owner->window()->frameGeometry();
        middle = ownerFrame.center();
        if (const QScreen* screen = owner->window()->screen(); screen != nullptr) {
            room = screen->availableGeometry();
        }
    } else if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr) {
        room = screen->availableGeometry();
        middle = room.center();
    }
    const QSize size = window_->frameGeometry().size();
    QPoint topLeft(middle.x() - size.width() / 2, middle.y() - size.height() / 2);
    if (room.isValid()) {
        topLeft.setX(
            std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        topLeft.setY(
            std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() - size.height())));
    }
    window_->move(topLeft);
}

void ProgressWindow::Show(std::uint64_t bytesRead, int line, int eventFlags)
{
    lineText_->setText(
        LineText(lineFormat_, QLocale(QLocale::English, QLocale::UnitedStates).toString(line)));
    if (total_ > 0) {
        bar_->setValue(static_cast<int>(bytesRead >= total_ ? 1000 : bytesRead * 1000 / total_));
    }
    if (!amountFormat_.isEmpty()) {
        bytesText_->setText(total_ > 0 ? amountFormat_.arg(Counted(bytesRead), Counted(total_))
                                       : QString::fromUtf8(kAmountWithoutTotal).arg(Counted(bytesRead)));
    }
    const bool first = !window_->isVisible();
    if (first) {
        window_->adjustSize();
        Centre();
        window_->show();
    }
    QApplication::processEvents(QEventLoop::ProcessEventsFlags(eventFlags));
    if (first) {
        // Shown, the window has the size its style and fonts give it, which
        // a window system may only then tell.
        Centre();
    }
    lastPaint_ = Milliseconds();
}

void ProgressWindow::SetTexts(const QString& line, const QString& amount)
{
    lineFormat_ = line;
    amountFormat_ = amount;
    // Texts of a later stage of the work may be longer: the shown window
    // widens to hold them, and never narrows while it stands.
    if (!window_.isNull()) {
        if (const int width = SteadyWidth(); width > window_->width()) {
            window_->setFixedWidth(width);
            Centre();
        }
        // The next report shows the new stage at once.
        lastPaint_ = Milliseconds() - kRepaintInterval;
    }
}

void ProgressWindow::SetCancellable(bool cancellable)
{
    cancellable_ = cancellable;
    if (cancel_) {
        cancel_->setEnabled(cancellable);
    }
}

void ProgressWindow::SetNote(const QString& note)
{
    note_ = note;
    if (noteText_) {
        noteText_->setText(note);
        noteText_->setVisible(!note.isEmpty());
    }
}

void ProgressWindow::Close()
{
    // Taken away before it was due, the window would otherwise show at once
    // after the question, however briefly the work then goes on.
    if (window_.isNull() && Milliseconds() - started_ < showDelay) {
        delayAgain_ = true;
    }
    delete window_.data();
    window_.clear();
}

} // namespace lw::ui

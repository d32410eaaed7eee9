#include "app/state/long_work.h"

#include "library/database/long_work.h"

#include <QApplication>
#include <QEvent>
#include <QThread>
#include <utility>

namespace lw {

namespace {

// The outermost long work under way, whose window is the one shown.
LongWork* outermost = nullptr;

} // namespace

LongWork::LongWork(const QString& caption, const QString& line, const QString& amount, std::uint64_t total)
    : progress_(caption, total),
      windowed_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr),
      startedFrom_(windowed_ ? QApplication::activeModalWidget() : nullptr), within_(outermost)
{
    progress_.SetTexts(line, amount);
    if (within_ != nullptr) {
        return;
    }
    outermost = this;
    outer_ = SetLongWorkListener([this] { Tick(); });
    if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr) {
        application->installEventFilter(this);
    }
}

LongWork::~LongWork()
{
    if (within_ != nullptr) {
        return;
    }
    if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr) {
        application->removeEventFilter(this);
    }
    SetLongWorkListener(std::move(outer_));
    outermost = nullptr;
}

void LongWork::CannotStop()
{
    if (within_ == nullptr) {
        progress_.SetCancellable(false);
    }
}

void LongWork::Hide()
{
    if (within_ != nullptr) {
        within_->Hide();
        return;
    }
    progress_.Close();
}

bool LongWork::Step(std::uint64_t done, int line)
{
    if (within_ != nullptr) {
        within_->Tick();
        return true;
    }
    done_ = done;
    line_ = line;
    if (!windowed_ || away_ > 0 || OtherWindowUp()) {
        return !progress_.Cancelled();
    }
    return progress_.Update(done, line);
}

void LongWork::StepAside()
{
    if (outermost != nullptr) {
        outermost->progress_.Close();
    }
}

int LongWork::Aside(const std::function<int()>& show)
{
    if (within_ != nullptr) {
        return within_->Aside(show);
    }
    progress_.Close();
    struct Away {
        explicit Away(int& away) : away_(away) { ++away_; }
        ~Away() { --away_; }
        int& away_;
    } during(away_);
    return show();
}

void LongWork::Tick()
{
    // Only the GUI thread's work has this window to keep.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!windowed_ || away_ > 0 || application == nullptr ||
        QThread::currentThread() != application->thread() || OtherWindowUp()) {
        return;
    }
    progress_.Keep(done_, line_);
}

bool LongWork::OtherWindowUp() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != progress_.Window() && modal != startedFrom_.data();
}

bool LongWork::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    QWidget* own = progress_.Window();
    // A window the work did not announce (a login, a message from below):
    // shown while the wait window paints (a tick lets events through), the
    // wait window is only hidden here, and shows again at the first tick or
    // step after it has closed. Shown before the wait window, it takes that
    // away as a question of the work does.
    if (widget != own && widget != startedFrom_.data() && widget->isWindow() && widget->isModal()) {
        if (own != nullptr) {
            own->hide();
        } else {
            progress_.Close();
        }
    }
    return false;
}

} // namespace lw

/*
 * Shows a long-work window during a command and steps it aside whenever another modal window
 * opens. The constructor puts its own listener in place of the one SetLongWorkListener hands back
 * and forwards each tick to that earlier listener only while the window is not hidden. It also
 * watches every application event for a modal window being shown. The destructor removes the
 * filter and restores the earlier listener. Step clears the hidden flag, so the next step after a
 * dialog shows the window again.
 */
#include "app/admin/command_wait.h"

#include "library/database/long_work.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace lw {

CommandWait::CommandWait(const QString& caption, const QString& line) : work_(caption, line, QString(), 0)
{
    ticks_ = SetLongWorkListener([this] {
        if (!away_ && ticks_) {
            ticks_();
        }
    });
    if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr) {
        application->installEventFilter(this);
    }
}

CommandWait::~CommandWait()
{
    if (QCoreApplication* application = QCoreApplication::instance(); application != nullptr) {
        application->removeEventFilter(this);
    }
    SetLongWorkListener(std::move(ticks_));
}

bool CommandWait::Step(const QString& line)
{
    away_ = false;
    work_.Window().SetTexts(line, QString());
    return work_.Step(0);
}

void CommandWait::Hide()
{
    away_ = true;
    work_.Hide();
}

bool CommandWait::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show || away_ || !watched->isWidgetType()) {
        return false;
    }
    const auto* shown = static_cast<QWidget*>(watched);
    QWidget* own = work_.Window().Window();
    if (shown != own && shown->isWindow() && shown->isModal()) {
        // The show may come while the window paints (a tick lets events
        // through): it is only hidden here, and shown again by the next step.
        away_ = true;
        if (own != nullptr) {
            own->hide();
        }
    }
    return false;
}

} // namespace lw

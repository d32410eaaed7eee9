#include "app/state/long_work.h"

#include "library/database/long_work.h"

#include <QCoreApplication>
#include <QThread>

namespace lw {

LongWork::LongWork(const QString& caption, const QString& line, const QString& amount, std::uint64_t total)
    : progress_(caption, total)
{
    progress_.SetTexts(line, amount);
    outer_ = SetLongWorkListener([this] { Tick(); });
}

LongWork::~LongWork()
{
    SetLongWorkListener(std::move(outer_));
}

bool LongWork::Step(std::uint64_t done, int line)
{
    done_ = done;
    line_ = line;
    return progress_.Update(done, line);
}

void LongWork::Tick()
{
    // Only the GUI thread's work has this window to keep.
    const QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr && QThread::currentThread() == application->thread()) {
        progress_.Keep(done_, line_);
    }
}

} // namespace lw

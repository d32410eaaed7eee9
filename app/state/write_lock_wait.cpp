#include "app/state/write_lock_wait.h"

#include "platform/ui/progress_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>

namespace lw {

namespace {

// Each try for the lock waits this long, so that the window stays live.
constexpr int kLockStep = 100;

} // namespace

WriteLock TakeWriteLock(ImportTransactionFacade& transaction, const QString& caption, int milliseconds,
                        const QString& note)
{
    int started = transaction.TryBegintransaction(0);
    if (started == ImportTransactionFacade::kBusy) {
        const int seconds = std::max(1, (milliseconds + 999) / 1000);
        lw::ui::ProgressWindow progress(caption, static_cast<std::uint64_t>(seconds));
        // The seconds waited are counted once, beside the most the wait takes.
        progress.SetTexts(QString::fromUtf8(kFileHeldText),
                          QStringLiteral("%1 of %2 seconds waited for it to finish"));
        progress.SetNote(note);
        QElapsedTimer waited;
        waited.start();
        while (started == ImportTransactionFacade::kBusy && waited.elapsed() < milliseconds) {
            const auto second = static_cast<int>(waited.elapsed() / 1000);
            if (!progress.Update(static_cast<std::uint64_t>(second), second)) {
                return WriteLock::Cancelled;
            }
            const auto left = static_cast<int>(milliseconds - waited.elapsed());
            started = transaction.TryBegintransaction(std::clamp(left, 0, kLockStep));
        }
        // A Cancel pressed as the lock came free waits in the window's
        // events: it is honoured before anything is stored.
        if (started == 1 && progress.IsShown()) {
            QCoreApplication::processEvents();
            if (progress.Cancelled()) {
                transaction.Rollbacktransaction();
                return WriteLock::Cancelled;
            }
        }
    }
    switch (started) {
    case 1:
        return WriteLock::Taken;
    case ImportTransactionFacade::kBusy:
        return WriteLock::Busy;
    default:
        return WriteLock::Failed;
    }
}

} // namespace lw

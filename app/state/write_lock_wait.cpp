#include "app/state/write_lock_wait.h"

#include "app/state/held_file_wait.h"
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
        if (CommandGaveUpOnFile()) {
            // The command gave up on the file before: it waits no more.
            OwnWaitEnded(0, true);
            return WriteLock::Busy;
        }
        // The seconds are the command's: those its earlier waits took count.
        const int before = CommandWaitedBefore();
        const int left = CommandWaitLeft(milliseconds);
        const int seconds = std::max(1, (before + left + 999) / 1000);
        lw::ui::ProgressWindow progress(caption, static_cast<std::uint64_t>(seconds));
        progress.SetTexts(QString::fromUtf8(kFileHeldText),
                          QStringLiteral("%1 of %2 seconds waited for it to finish"));
        progress.SetNote(note);
        QElapsedTimer waited;
        waited.start();
        const auto ended = [&waited](bool gaveUp) {
            OwnWaitEnded(static_cast<int>(waited.elapsed()), gaveUp);
        };
        while (started == ImportTransactionFacade::kBusy && waited.elapsed() < left) {
            const auto second = static_cast<int>((before + waited.elapsed()) / 1000);
            if (!progress.Update(static_cast<std::uint64_t>(second), second)) {
                ended(true);
                return WriteLock::Cancelled;
            }
            const auto rest = static_cast<int>(left - waited.elapsed());
            started = transaction.TryBegintransaction(std::clamp(rest, 0, kLockStep));
        }
        // A Cancel pressed as the lock came free waits in the window's
        // events: it is honoured before anything is stored.
        if (started == 1 && progress.IsShown()) {
            QCoreApplication::processEvents();
            if (progress.Cancelled()) {
                transaction.Rollbacktransaction();
                ended(true);
                return WriteLock::Cancelled;
            }
        }
        ended(started == ImportTransactionFacade::kBusy);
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

#include "app/state/exit_guard.h"

#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "platform/system/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>
#include <utility>

namespace lw {

namespace {

std::atomic<bool> guardOn{false};

std::function<bool()>& CloseWhenIdle()
{
    static std::function<bool()> close;
    return close;
}

// What is uncommitted goes, and the files are closed.
void CloseDatabasesNow()
{
    // Every import shares the company database's one import transaction.
    importRecALEFacade.Rollbacktransaction();
    DatabaseHolder1095::companyDatabase.Close();
    DatabaseHolder1095::appDatabase.close();
    std::fflush(nullptr);
}

// Runs before the objects built ahead of InstallExitGuard are destroyed.
void EndWithoutTeardown(int status, void*)
{
    if (!guardOn.exchange(false)) {
        return;
    }
    CloseDatabasesNow();
    std::_Exit(status);
}

// A termination signal, seen from the event loop or from long work's own.
void OnTerminationSignal()
{
    lw::system::DrainTerminationPipe();
    const int signal = lw::system::CaughtTerminationSignal();
    if (signal == 0) {
        return;
    }
    // A close already on its way (the automatic backup at close) is let
    // finish; a second signal then ends the program at once, as below.
    static bool closing = false;
    const bool writing = DatabaseHolder1095::companyDatabase.transactionDepth() > 0;
    if (!closing && !writing && guardOn && CloseWhenIdle()) {
        closing = true;
        if (CloseWhenIdle()()) {
            return;
        }
    }
    if (guardOn.exchange(false)) {
        CloseDatabasesNow();
    }
    lw::system::EndBySignal(signal);
}

} // namespace

void InstallExitGuard()
{
    static const bool installed = on_exit(EndWithoutTeardown, nullptr) == 0;
    guardOn = installed;
    static QSocketNotifier* notifier = nullptr;
    if (notifier == nullptr && QCoreApplication::instance() != nullptr) {
        const int pipe = lw::system::CatchTerminationSignals();
        if (pipe >= 0) {
            notifier = new QSocketNotifier(pipe, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier, &QSocketNotifier::activated, [] { OnTerminationSignal(); });
        }
    }
}

void ExitGuardOff()
{
    guardOn = false;
}

void SetCloseWhenIdle(std::function<bool()> close)
{
    CloseWhenIdle() = std::move(close);
}

} // namespace lw

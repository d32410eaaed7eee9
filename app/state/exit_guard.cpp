#include "app/state/exit_guard.h"

#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace lw {

namespace {

std::atomic<bool> guardOn{false};

// Runs before the objects built ahead of InstallExitGuard are destroyed.
void EndWithoutTeardown(int status, void*)
{
    if (!guardOn.exchange(false)) {
        return;
    }
    // Every import shares the company database's one import transaction.
    importRecALEFacade.Rollbacktransaction();
    DatabaseHolder1095::companyDatabase.Close();
    DatabaseHolder1095::appDatabase.close();
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace

void InstallExitGuard()
{
    static const bool installed = on_exit(EndWithoutTeardown, nullptr) == 0;
    guardOn = installed;
}

void ExitGuardOff()
{
    guardOn = false;
}

} // namespace lw

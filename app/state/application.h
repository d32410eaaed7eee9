#pragma once
// The application object: the start-up of the program, which guards against
// a second running copy, prepares the year's data folders, opens the year's
// application configuration database with its prior-year list, writes two
// settings values and runs the main window until it closes.
// InitInstance, which runs the main window, is defined with the shell
// (app/shell/application.cpp); the application database and the year's
// folders are state that the screens share.

#include "library/interface/larchwell_dir.h"
#include "platform/system/instance_lock.h"

#include <functional>
#include <string>

namespace lw {

// The constants of the start-up; the years are the program's own, not settings.
namespace startup {
inline constexpr int kTaxYear = 2025;
inline constexpr int kPriorYear = 2024;
// The settings key still carries 2022 although the tax year is 2025.
inline constexpr const char* kSettingsKey = "SOFTWARE\\Larchwell\\1095\\2022";
inline constexpr const char* kConfigDirectoryName = "Config_Directory";
inline constexpr const char* kVersionName = "Version";
inline constexpr const char* kVersionText = "25.0.1";
inline constexpr const char* kInstanceGuardName = "Larchwell 1095 E-File 2025";
// What a second start by the same user says before it ends.
inline constexpr const char* kAlreadyRunningHeading = "Larchwell 1095 is already running.";
inline constexpr const char* kAlreadyRunningDetail =
    "Larchwell 1095 is already open for you on this computer. Please switch to its window (it may be "
    "minimized, or on another desktop) instead of starting it again: two copies working on the same "
    "databases at once could undo each other's changes.";
inline constexpr const char* kNoLockFileHeading = "Larchwell 1095 cannot start.";
// %1 is the lock file's path.
inline constexpr const char* kNoLockFileDetail =
    "Larchwell 1095 could not make the file that keeps a second copy from working on the same databases:"
    "\n\n\t%1\n\nPlease make sure that its folder exists and that you may write in it.";
inline constexpr const char* kAppDatabasePrefix = "Larchwell_1095_";
inline constexpr const char* kAppDatabaseSuffix = ".db";
inline constexpr const char* kCompanyFileSuffix = " 2025.db";
// From this year on the application database lies in the configuration folder.
inline constexpr int kFirstConfigFolderYear = 2012;
} // namespace startup

class CLarchwell1095App {
public:
    CLarchwell1095App();

    // Runs the whole start-up and the main window; false in every case, so
    // that the process ends when it returns.
    bool InitInstance();

    // The application database's file for the folder object (none: the
    // year's own); "" when the object yields no folder.
    std::string GetAppDatabasePath(larchwellDir* folders = nullptr);
    // Opens (or creates and initialises) the year's application database and
    // refreshes its prior-year list. False when it cannot be opened.
    bool OpenAppDatabase();
    // Lists in the current application database the non-test 2024 databases
    // that the 2024 application database catalogues. -1 when the current
    // one is not open, else the number of 2024 catalogue entries read.
    int ImportPriorYearDatabaseList(std::string currentPath);

    std::string appDatabasePath;
    lw::system::InstanceLock singleInstanceLock;
    int mainDialogResult = 0;
    larchwellDir dataFolders;
};

// Points the folder object at the prior year's tree under the Documents folder.
bool SetPriorYearFolders(larchwellDir& folders);

// Clears what a copy, a staging or a scratch database of a run that is gone
// (a power cut, a crash, a kill) left in the folders of `folders`: partial
// copies, staged copies and scratch databases with their journals and
// marks, made afresh when needed. Those of a program still running stay.
void ClearInterruptedCopies(larchwellDir& folders);

// Decimal text of the number, "-" for a negative one, never grouped.
std::string IntToString(int value);

// Whether Shift is held at this moment; tests put their own answer here
// (null restores the keyboard's).
using ShiftHeldProbe = std::function<bool()>;
void SetShiftHeldProbe(ShiftHeldProbe probe);

} // namespace lw

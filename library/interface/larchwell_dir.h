#pragma once
// The folders in which the system keeps its files for one tax year:
//   <base>/Larchwell/1095/<year>/{__Configuration, _Backups/_Auto_Backups, _Reports}
// The base is by default the user's documents folder. Every path ends with a
// separator and is built anew from the base and the year at each call.

#include "library/records/lw_export.h"

#include <string>

class LW_API larchwellDir {
public:
    larchwellDir(std::string base = std::string(), int year = 2025);

    // True after `Init` when the application folder did not exist yet.
    bool firstRun = false;
    // After `Init` or `Init1` answered false: the folder that could not be
    // made and the system's reason.
    std::string failedFolder;
    std::string failureReason;
    std::string baseDir;
    int year = 2025;

    void SetBaseDir(std::string base);
    std::string GetBaseDir();
    void SetYear(int newYear);
    int GetYear();

    std::string GetLarchwellDir();
    std::string GetAppDir();
    std::string GetDir();
    // Switches the object to the 2024 tree and returns its year folder.
    std::string GetDir_PriorYear();
    std::string GetConfigDir();
    std::string GetBackupsDir();
    std::string GetAutoBackupsDir();
    std::string GetReportsDir();

    // Creates the base folder when it is missing (a new account has no
    // documents folder yet) and the maker folder; when the application folder
    // already exists, also the year folder and the folders in it, else only
    // marks the first run. False when a folder cannot be created.
    bool Init();
    // Creates the whole tree, the base folder included.
    bool Init1();
    // True when the base is the root of the file system.
    bool IsAtRoot();

private:
    bool MakeBase();
    bool MakeFolders(std::initializer_list<std::string> folders);
};

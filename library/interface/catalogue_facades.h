#pragma once
// The program's access to the application configuration database: the
// catalogue of company databases, the recent database, remembered folders,
// the prior-year list and the cloud-backup account. The facades hold no state.

#include "library/records/database_info.h"
#include "library/records/lw_export.h"

#include <string>
#include <vector>

class LW_API LarchwellClass {
public:
    int getappdb(std::string path);
    int yearset(int year);
    int pdatabaselist(int year);
    void recentdatabase();
    void prioryearlist();
    int isready();
    // The file of the application database opened last.
    std::string getpath();
    int Setname(std::string name);
    int Setpath(std::string path);
    int open(bool flag);
    int close();
    int SetpriorYear(bool flag);
    std::vector<DatabaseInfo> SelectdatabaseList(std::vector<DatabaseInfo> list);
    std::vector<DatabaseInfo> SelectdatabaseList_nontestfiledbs(std::vector<DatabaseInfo> list);
    DatabaseInfo deletepriorYearInfo(DatabaseInfo entry);
    DatabaseInfo insertpriorYearInfo(DatabaseInfo entry);
    // Marks the listed entry of the path as started ("*  " in the list);
    // 1 when stored, 0 when not.
    int markpriorYearImported(DatabaseInfo entry);
};

class LW_API CloudBackupFrameClass {
public:
    // The stored account; its texts stay scrambled as stored.
    DatabaseInfo GetCloudBackupInfo(DatabaseInfo entry);
    DatabaseInfo InsertCloudBackupInfo(DatabaseInfo entry);
    DatabaseInfo DeleteCloudBackupInfo(DatabaseInfo entry);
};

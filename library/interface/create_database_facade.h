#pragma once
// The program's access to company database files: creating, opening, closing
// and naming them, and the catalogue, recent database and remembered folders
// of the application database. The facade holds no state.

#include "library/records/database_info.h"
#include "library/records/lw_export.h"

#include <string>
#include <vector>

class LW_API CreateDatabaseClass {
public:
    // --- the application database
    int isready();
    std::vector<DatabaseInfo> SelectdatabaseList(std::vector<DatabaseInfo> list);
    std::vector<DatabaseInfo> SelectdatabaseList_nontsdb(std::vector<DatabaseInfo> list);
    int SelectDatabase(DatabaseInfo entry, std::string name);
    DatabaseInfo SelectDatabase1(DatabaseInfo entry, std::string name);
    std::string LoadFolderPath(int folderType, std::string defaultPath);
    int SaveFolderPath(int folderType, std::string path);
    int InsertDatabaseInfo(DatabaseInfo entry);
    void UpdateDatabaseInfoFed(DatabaseInfo& entry);
    int Deletedatabaseinfo(DatabaseInfo entry);
    int SelectdatabaseList_testfile_enb(DatabaseInfo& entry, std::string& name);
    DatabaseInfo setrecentdatabase(DatabaseInfo entry);
    DatabaseInfo getrecentdatabase();
    std::vector<DatabaseInfo> selectprioryear();

    // --- company database files
    // Creates (or migrates) a company database file with its name and the year
    // 2025, through an object of its own. 1 when the file was initialised.
    int getpath(std::string path, std::string name);
    int gettemppath(std::string path);
    // Makes the file the current company database. 1 when it is ready.
    int getinfopath(DatabaseInfo entry);
    int getinfopath1(std::string path);
    int dbclose();
    int isreadycom();
    std::string getpathcom();
    std::string getname();
    int Setname(std::string name);
    int getyear();
    int setbackup(bool flag);
    int Isbackup();
    int Setuse(int value);

    // Status-flag resets of the open company database.
    void voidCorrectedCheckBox();
    void purgeGENstatusflags();
    void purgeALEstatusflags();
    void EFileCheckBoxes();
};

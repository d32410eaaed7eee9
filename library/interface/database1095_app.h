#pragma once
// The application configuration database of one tax year: the catalogue of
// company databases, the most recent database, remembered folders, the
// prior-year list and the cloud-backup account. Schema version 6.

#include "library/database/lw_database.h"
#include "library/records/database_info.h"
#include "library/records/lw_export.h"

#include <string>
#include <vector>

class LW_API Database1095App : public lwDatabase {
public:
    static constexpr int kSchemaVersion = 6;

    Database1095App();
    ~Database1095App() override;

    // Closes any open connection, opens the file, then verifies it, or builds
    // the schema in a new file, and upgrades it. Sets `ready`.
    bool Init(std::string filePath);
    void Close();
    // Whether an existing file is an application database this code can handle.
    bool verifySchema();
    // Builds the schema (create) or runs the upgrade steps the file still needs.
    void update(bool create);
    // The schema version, -1 when it cannot be read.
    int GetVersion();

    bool ready = false;

    // --- the database row
    bool SetYear();
    bool SetName(const std::string& newName);
    bool setPriorYear(bool flag);

    // --- the most recent database
    bool setRecentDatabase(const DatabaseInfo& entry);
    bool getRecentDatabase(DatabaseInfo& entry);

    // --- the catalogue of company databases
    bool insertDatabaseInfo(const DatabaseInfo& entry);
    void updateDatabaseInfoFed(const DatabaseInfo& entry);
    bool deleteDatabaseInfo(const DatabaseInfo& entry);
    // Deletes the entry of `old`'s path and adds `entry`, in one transaction.
    bool replaceDatabaseInfo(const DatabaseInfo& old, const DatabaseInfo& entry);
    bool purgeDatabaseList(int keepYear);
    int selectDatabaseList(std::vector<DatabaseInfo>& list);
    int selectDatabaseListNonTest(std::vector<DatabaseInfo>& list);
    int selectDatabaseByName(DatabaseInfo& entry, const std::string& dbName);
    int selectDatabase(DatabaseInfo& entry, const std::string& dbName);

    // --- remembered folders
    bool saveFolderPath(int folderType, const std::string& folder);
    int loadFolderPath(int folderType, std::string& folder);

    // --- the cloud-backup account
    bool insertCloudBackupInfo(const DatabaseInfo& entry);
    void getCloudBackupInfo(DatabaseInfo& entry);
    bool deleteCloudBackupInfo(const DatabaseInfo& entry);

    // --- the prior-year list
    bool insertPriorYearInfo(const DatabaseInfo& entry);
    bool deletePriorYearInfo(const DatabaseInfo& entry);
    // Sets the imported mark of the listed entry of that path: the new year
    // was started from it. False when the store refused.
    bool markPriorYearImported(const DatabaseInfo& entry);
    int selectPriorYear(std::vector<DatabaseInfo>& list);
    bool clearPriorYearList();

private:
    int readCatalogue(const char* sql, std::vector<DatabaseInfo>& list);
};

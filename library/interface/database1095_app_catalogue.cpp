// The catalogue queries of the application configuration database. Every
// query catches the wrapper's errors and answers its failure value.
#include "library/interface/database1095_app.h"

namespace {

// The year SetYear writes into the database row.
constexpr int kTaxYear = 2025;

// True when the query yields at least one row. Wrapper errors are not caught here; they reach the
// caller's Succeeds or catch.
bool HasRow(Database1095App& db, const std::string& sql)
{
    CppSQLite3Query query = db.runQuery(sql);
    return !query.atEnd();
}

// Path, name and year as every catalogue table holds them.
void ReadPathNameYear(const CppSQLite3Query& query, DatabaseInfo& entry)
{
    // These tables hold no imported column, so imported is always reset to false. A missing year
    // reads as -1.
    entry.path = query.getTextColumn("path");
    entry.name = query.getTextColumn("name");
    entry.year = query.getIntColumn("year", -1);
    entry.imported = false;
}

void ReadCatalogueRow(const CppSQLite3Query& query, DatabaseInfo& entry)
{
    ReadPathNameYear(query, entry);
    // Fed_Id, Company_Name and Test_File exist only from upgrade steps 3 and 4 on; Init upgrades
    // the file before any of these reads.
    entry.fedId = query.getTextColumn("Fed_Id");
    entry.companyName = query.getTextColumn("Company_Name");
    entry.testFile = query.getIntColumn("Test_File", -1);
}

// Adds the entry unless its path is catalogued already.
void InsertCatalogueRow(Database1095App& db, const DatabaseInfo& entry)
{
    // A path already catalogued is left as it is and counts as success, so insertDatabaseInfo
    // returns true without changing anything.
    if (HasRow(db, SqlFormat("select * from databaseList where path = (%Q);", entry.path.c_str()))) {
        return;
    }
    db.runStatement(
        SqlFormat("insert into databaseList (path, name, year,Fed_Id,Company_Name,Test_File) values "
                  "(%Q, %Q, %i,%Q,%Q,%i);",
                  entry.path.c_str(), entry.name.c_str(), entry.year, entry.fedId.c_str(),
                  entry.companyName.c_str(), entry.testFile));
}

// Only the wrapper's CppSQLite3Exception is turned into false; any other exception leaves the
// method.
template <typename Body> bool Succeeds(Body body)
{
    try {
        body();
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

} // namespace

// There is no where clause, so every row of the database table is set. Step 0 inserts one such
// row.
bool Database1095App::SetYear()
{
    return Succeeds([&] { runStatement(SqlFormat("update database set year = (%i);", kTaxYear)); });
}

bool Database1095App::SetName(const std::string& newName)
{
    return Succeeds([&] { runStatement(SqlFormat("update database set name = (%Q);", newName.c_str())); });
}

bool Database1095App::setPriorYear(bool flag)
{
    return Succeeds(
        [&] { runStatement(SqlFormat("update database set isPriorYear = (%i);", flag ? 1 : 0)); });
}

// The table keeps at most one row: an existing row is overwritten by an update without a where
// clause, and otherwise one is inserted.
bool Database1095App::setRecentDatabase(const DatabaseInfo& entry)
{
    return Succeeds([&] {
        const char* sql = HasRow(*this, "select path from recentDatabase;")
                              ? "update recentDatabase set path = (%Q), name = (%Q), year = (%i);"
                              : "insert into recentDatabase (path, name, year) values (%Q, %Q, %i);";
        runStatement(SqlFormat(sql, entry.path.c_str(), entry.name.c_str(), entry.year));
    });
}

// False both when the table is empty and when the read fails; the result of Succeeds is ignored,
// and found alone decides.
bool Database1095App::getRecentDatabase(DatabaseInfo& entry)
{
    bool found = false;
    Succeeds([&] {
        CppSQLite3Query query = runQuery("select * from recentDatabase;");
        if (!query.atEnd()) {
            ReadPathNameYear(query, entry);
            found = true;
        }
    });
    return found;
}

bool Database1095App::insertDatabaseInfo(const DatabaseInfo& entry)
{
    return Succeeds([&] { InsertCatalogueRow(*this, entry); });
}

// The row must match both path and year. Nothing is reported, so a failure or a row that does not
// match goes unnoticed.
void Database1095App::updateDatabaseInfoFed(const DatabaseInfo& entry)
{
    Succeeds([&] {
        runStatement(SqlFormat(
            "update databaseList set Fed_Id=(%Q),Company_Name=(%Q),Test_File=(%i) where path = "
            "(%Q) and year=(%i);",
            entry.fedId.c_str(), entry.companyName.c_str(), entry.testFile, entry.path.c_str(), entry.year));
    });
}

// Removes every row of that path; true even when none matched.
bool Database1095App::deleteDatabaseInfo(const DatabaseInfo& entry)
{
    return Succeeds(
        [&] { runStatement(SqlFormat("delete from databaseList where path = (%Q);", entry.path.c_str())); });
}

// If entry's path is already catalogued under another row, the insert is skipped, yet the old row
// is still deleted and committed. When both have the same path, the row is replaced.
bool Database1095App::replaceDatabaseInfo(const DatabaseInfo& old, const DatabaseInfo& entry)
{
    // Both steps or neither: an insert that fails must not lose the old entry.
    return Succeeds([&] {
        TransactionGuard transaction(*this);
        runStatement(SqlFormat("delete from databaseList where path = (%Q);", old.path.c_str()));
        InsertCatalogueRow(*this, entry);
        transaction.commit();
    });
}

// Keeps only the rows of keepYear; a row with no year stays, since comparing NULL with != is never
// true in SQL.
bool Database1095App::purgeDatabaseList(int keepYear)
{
    return Succeeds(
        [&] { runStatement(SqlFormat("delete from databaseList where year != (%i);", keepYear)); });
}

// Returns -1 on a wrapper error, 0 for no rows, and 1 otherwise. The list is cleared first, so
// after an error it holds the rows read before the failure.
int Database1095App::readCatalogue(const char* sql, std::vector<DatabaseInfo>& list)
{
    list.clear();
    try {
        for (CppSQLite3Query query = runQuery(sql); !query.atEnd(); query.stepRow()) {
            DatabaseInfo entry;
            ReadCatalogueRow(query, entry);
            list.push_back(std::move(entry));
        }
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
    return list.empty() ? 0 : 1;
}

int Database1095App::selectDatabaseList(std::vector<DatabaseInfo>& list)
{
    return readCatalogue("select * from databaseList order by year desc, name;", list);
}

int Database1095App::selectDatabaseListNonTest(std::vector<DatabaseInfo>& list)
{
    // Rows whose Test_File is NULL, such as rows catalogued before upgrade step 4, are left out
    // along with test files.
    return readCatalogue("select * from databaseList where Test_File=0 order by year desc, name;", list);
}

// Reads the first matching row in whatever order the store returns, with all catalogue columns. 0
// leaves entry untouched.
int Database1095App::selectDatabaseByName(DatabaseInfo& entry, const std::string& dbName)
{
    try {
        CppSQLite3Query query =
            runQuery(SqlFormat("select * from databaseList where name=(%Q);", dbName.c_str()));
        if (query.atEnd()) {
            return 0;
        }
        ReadCatalogueRow(query, entry);
        return 1;
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

// Unlike selectDatabaseByName, this fills only path, name and year. Example: rows "Acme" 2024 then
// "Acme" 2025 give 2025, the last row that qualifies.
int Database1095App::selectDatabase(DatabaseInfo& entry, const std::string& dbName)
{
    int found = 0;
    try {
        for (CppSQLite3Query query =
                 runQuery(SqlFormat("select * from databaseList where name = (%Q);", dbName.c_str()));
             !query.atEnd(); query.stepRow()) {
            // A row without a year never qualifies; the last qualifying row wins.
            if (query.getIntColumn("year", -1) >= 0) {
                ReadPathNameYear(query, entry);
                found = 1;
            }
        }
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
    return found;
}

// One row per folderType: an existing row's path is updated, and otherwise a row is inserted with
// vRefNum and parID left empty.
bool Database1095App::saveFolderPath(int folderType, const std::string& folder)
{
    return Succeeds([&] {
        if (HasRow(*this, SqlFormat("select * from folderPaths where folderType = (%i);", folderType))) {
            runStatement(SqlFormat("update folderPaths set pathString = (%Q) where folderType = (%i);",
                                   folder.c_str(), folderType));
        } else {
            runStatement(SqlFormat("insert into folderPaths (folderType, pathString) values (%i, %Q);",
                                   folderType, folder.c_str()));
        }
    });
}

// 0 when the type has no row; folder is then left unchanged.
int Database1095App::loadFolderPath(int folderType, std::string& folder)
{
    try {
        CppSQLite3Query query =
            runQuery(SqlFormat("select * from folderPaths where folderType = (%i);", folderType));
        if (query.atEnd()) {
            return 0;
        }
        folder = query.getTextColumn("pathString");
        return 1;
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

// Customer and email are stored after ScrambleText. The delete and insert share one transaction,
// so a failed insert keeps the account's previous row.
bool Database1095App::insertCloudBackupInfo(const DatabaseInfo& entry)
{
    return Succeeds([&] {
        const std::string customer = ScrambleText(entry.customerId);
        const std::string email = ScrambleText(entry.emailId);
        // Each account keeps one row, and the account stored last is the
        // newest row, which is the one the read gives back: its row is
        // replaced, never another account's.
        TransactionGuard transaction(*this);
        runStatement(SqlFormat("delete from preferences where Cloud_Check = (%i);", entry.cloudCheck));
        runStatement(
            SqlFormat("insert into preferences (Customer_ID, Email_ID, Cloud_Check) values (%Q, %Q, %i);",
                      customer.c_str(), email.c_str(), entry.cloudCheck));
        transaction.commit();
    });
}

// Errors are swallowed, and an empty table leaves entry as it was; the caller cannot tell either
// case from a read that succeeded.
void Database1095App::getCloudBackupInfo(DatabaseInfo& entry)
{
    Succeeds([&] {
        // The program asks for no account in particular: the one stored last
        // is the one in use.
        CppSQLite3Query query = runQuery("select * from preferences order by rowid desc limit 1;");
        if (query.atEnd()) {
            return;
        }
        entry.cloudCheck = query.getIntColumn("Cloud_Check", -1);
        entry.customerId = query.getTextColumn("Customer_ID");
        entry.emailId = query.getTextColumn("Email_ID");
    });
}

// True whether or not an account with that Cloud_Check existed.
bool Database1095App::deleteCloudBackupInfo(const DatabaseInfo& entry)
{
    return Succeeds([&] {
        if (HasRow(*this,
                   SqlFormat("select * from preferences where Cloud_Check = (%i);", entry.cloudCheck))) {
            runStatement(SqlFormat("delete from preferences where Cloud_Check = (%i);", entry.cloudCheck));
        }
    });
}

// A path already listed is skipped and still counts as success; imported is stored as 0 or 1.
bool Database1095App::insertPriorYearInfo(const DatabaseInfo& entry)
{
    return Succeeds([&] {
        if (HasRow(*this, SqlFormat("select * from priorYearList where path = (%Q);", entry.path.c_str()))) {
            return;
        }
        runStatement(SqlFormat(
            "insert into priorYearList (path, name, year, imported, TESTFILEFLAG) values (%Q, %Q, "
            "%i, %i , %i);",
            entry.path.c_str(), entry.name.c_str(), entry.year, entry.imported ? 1 : 0, entry.testFile));
    });
}

bool Database1095App::deletePriorYearInfo(const DatabaseInfo& entry)
{
    return Succeeds(
        [&] { runStatement(SqlFormat("delete from priorYearList where path = (%Q);", entry.path.c_str())); });
}

// True even when no row has that path; the update then changes nothing.
bool Database1095App::markPriorYearImported(const DatabaseInfo& entry)
{
    return Succeeds([&] {
        runStatement(
            SqlFormat("update priorYearList set imported = 1 where path = (%Q);", entry.path.c_str()));
    });
}

// Same -1, 0 and 1 results as readCatalogue. A missing or non-positive imported value reads as not
// imported.
int Database1095App::selectPriorYear(std::vector<DatabaseInfo>& list)
{
    list.clear();
    try {
        for (CppSQLite3Query query = runQuery("select * from priorYearList order by year desc, name;");
             !query.atEnd(); query.stepRow()) {
            DatabaseInfo entry;
            entry.path = query.getTextColumn("path");
            entry.name = query.getTextColumn("name");
            entry.year = query.getIntColumn("year", -1);
            entry.imported = query.getIntColumn("imported", -1) > 0;
            entry.testFile = query.getIntColumn("TESTFILEFLAG", -1);
            list.push_back(std::move(entry));
        }
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
    return list.empty() ? 0 : 1;
}

bool Database1095App::clearPriorYearList()
{
    // Empties the whole prior-year list in one statement.
    return Succeeds([&] { runStatement("delete from priorYearList;"); });
}

/*
 * Opens the application configuration database, checks an existing file against the schema, and
 * builds or upgrades it to kSchemaVersion from a table of SQL steps. Init drives the order: Close,
 * setPath and open, then verifySchema and update(false) for a file that has tables, or
 * update(true) for an empty one. ready becomes true only when all of it succeeds. update runs each
 * step in its own transaction and records the version that step reaches.
 */
#include "library/interface/database1095_app.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Every verify or upgrade failure is thrown with one of these texts, with the wrapper's message
// added where one was caught.
const DatabaseErrorText kAppVerifyFailed{7, "Unable to verify the application database."};
const DatabaseErrorText kAppUpdateFailed{7, "Unable to update/create the application database."};
const DatabaseErrorText kAppInvalidVersion{
    7, "Unable to update/create the application database. Found invalid version."};

// The tables verifySchema requires by name, the same seven that step 0 creates; a file lacking any
// one of them fails the check.
constexpr std::array<std::string_view, 7> kTables = {
    "database", "folderPaths", "databaseList", "recentDatabase", "priorYearList", "preferences", "frameInfo",
};

// The statements of each step, indexed by the version the step starts from
// (0 is the creation of a new file).
const std::array<std::vector<const char*>, 6> kSteps = {{
    {"create table database (pk INT PRIMARY KEY, current_version INT, in_use INT, year INT, name TEXT, "
     "isPriorYear INT);",
     "insert into database values (0, 0, 0, 0, '', 0);",
     "create table recentDatabase (path TEXT, name TEXT, year INT);",
     "create table databaseList (path TEXT, name TEXT, year INT);",
     "create table folderPaths (folderType INT, pathString TEXT, vRefNum INT, parID INT);",
     "create table priorYearList(path TEXT, name TEXT, year INT, imported INT);",
     "create table preferences (name TEXT, fontSize INT, fontWidth INT, fontHeight INT, fontBaseWidth INT);",
     "create table frameInfo (title TEXT, xPos INT, yPos INT, width INT, height INT);"},
    {"alter table preferences rename to new_preferences",
     "create table preferences (name TEXT, fontSize INT, fontWidth INT, fontHeight INT, fontBaseWidth INT, "
     "Customer_ID TEXT, Email_ID TEXT, Cloud_Check INT);",
     "drop table new_preferences"},
    {}, // 2 -> 3 removes a stored account marked 1; see runStep
    {"alter table databaseList add column Fed_Id TEXT;"},
    {"alter table databaseList add column Company_Name TEXT;",
     "alter table databaseList add column Test_File INT;"},
    {"alter table priorYearList add column TESTFILEFLAG INT;"},
}};

} // namespace

Database1095App::Database1095App() = default;

Database1095App::~Database1095App()
{
    Close();
}

bool Database1095App::Init(std::string filePath)
{
    // Closing first drops any earlier connection and ready flag, so a failed Init leaves the
    // object closed rather than still on the previous file.
    Close();
    try {
        setPath(std::move(filePath));
        open();
        // A file with tables is checked, then upgraded from its stored version. Example: a file at
        // version 4 passes, and steps 4 and 5 run, leaving it at 6. A file at version 7 fails the
        // check, and Init returns false.
        if (hasTables()) {
            if (!verifySchema()) {
                Close();
                return false;
            }
            update(false);
        } else {
            update(true);
        }
    } catch (const CppSQLite3Exception&) {
        Close();
        return false;
    }
    ready = true;
    return true;
}

void Database1095App::Close()
{
    close();
    ready = false;
}

int Database1095App::GetVersion()
{
    try {
        CppSQLite3Query query = runQuery("select current_version from database;");
        if (query.atEnd()) {
            return -1;
        }
        return query.getIntColumn("current_version", -1);
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

bool Database1095App::verifySchema()
{
    const int version = GetVersion();
    // A missing row, an unreadable version or 0 is thrown as unusable; a version newer than this
    // code only returns false.
    if (version <= 0) {
        throw Exceptions(kAppVerifyFailed);
    }
    if (version > kSchemaVersion) {
        return false;
    }
    std::vector<std::string_view> missing(kTables.begin(), kTables.end());
    try {
        for (CppSQLite3Query query = runQuery("select name from sqlite_master"); !query.atEnd();
             query.stepRow()) {
            const std::string_view objectName = query.getTextColumn("name");
            // Each object found removes its name, and extra tables or indexes change nothing, so
            // only a missing table makes the result false.
            std::erase(missing, objectName);
        }
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(kAppVerifyFailed, error.messageText());
    }
    return missing.empty();
}

void Database1095App::update(bool create)
{
    int from = 0;
    if (!create) {
        from = GetVersion();
        if (from <= 0) {
            throw Exceptions(kAppInvalidVersion);
        }
    }
    for (int step = from; step < kSchemaVersion; ++step) {
        // Each step is all or nothing: a failure rolls its statements back and
        // leaves the file at the version before it.
        try {
            TransactionGuard guard(*this);
            for (const char* sql : kSteps[static_cast<std::size_t>(step)]) {
                runStatement(sql);
            }
            if (step == 2) {
                CppSQLite3Query marked = runQuery("select * from preferences where Cloud_Check = '1'");
                const bool found = !marked.atEnd();
                // The read is released before the delete runs, so none of its statement is left
                // open while the connection writes.
                marked.release();
                if (found) {
                    runStatement(SqlFormat("delete from preferences where Cloud_Check = (%i);", 1));
                }
            }
            // The new version is written inside the step's transaction, so the stored version and
            // the schema move together. From 0 the loop ends at 6, and from 5 it runs only the
            // TESTFILEFLAG step.
            runStatement(SqlFormat("update database set current_version = (%i);", step + 1));
            guard.commit();
        } catch (const Exceptions&) {
            // Exceptions pass through unchanged; only the wrapper's errors become
            // kAppUpdateFailed, with their message.
            throw;
        } catch (const CppSQLite3Exception& error) {
            throw Exceptions(kAppUpdateFailed, error.messageText());
        }
    }
}

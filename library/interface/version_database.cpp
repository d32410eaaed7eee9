#include "library/interface/version_database.h"

#include <algorithm>
#include <sqlite3.h>

LatestVersionInfo latestVersionInfo;

namespace {

constexpr int kSchemaVersion = 1;

// The errors of the versions database; they end in Init, which turns them
// into false, and never reach the user.
constexpr DatabaseErrorText kNoValidVersion{15, "Invalid database version."};
constexpr DatabaseErrorText kNewerVersion{
    16, "Invalid database version. Database is for a more recent version of Larchwell 1095."};
constexpr DatabaseErrorText kMissingTable{16, "Invalid database schema."};
constexpr DatabaseErrorText kVerifyFailed{17, "Unable to verify database schema."};
constexpr int kVerifyInner = 18;
constexpr DatabaseErrorText kUpdateInvalidVersion{7, "Invalid database version."};
constexpr DatabaseErrorText kUpdateFailed{12, "Unable to update database."};

constexpr const char* kRequiredTables[] = {"version", "versionList", "mostRecentVersion"};
// Views are not tables: a downloaded file is read only from stored rows.
constexpr const char* kSelectTableNames = "select name from sqlite_master where type = 'table';";

// A downloaded file is outside input: every statement on it is cut short
// after this many virtual-machine steps (checked every kStepsPerCheck), far
// more than reading a genuine versions file takes.
constexpr int kStepsPerCheck = 1000;
constexpr int kMaxStepChecks = 10000;

// The schema, in the order it is created.
constexpr const char* kCreateVersion = "create table version (version INT);";
constexpr const char* kInsertVersion = "insert into version values (0);";
constexpr const char* kCreateVersionList =
    "create table versionList \t\t\t\t\t(year INT, efile INT, \t\t\t\t\tmajorVers INT, updateVers INT, "
    "patchVers INT, \t\t\t\t\tmacPatchWebPageURL TEXT, macPatchURL TEXT, macPatchFileName TEXT, "
    "\t\t\t\t\twinPatchWebPageURL TEXT, winPatchURL TEXT, winPatchFileName TEXT);";
constexpr const char* kCreateMostRecentVersion =
    "create table mostRecentVersion \t\t\t\t\t(majorVers INT, updateVers INT, patchVers INT, "
    "\t\t\t\t\tmacUpdateWebPageURL TEXT, winUpdateWebPageURL TEXT);";
constexpr const char* kCreateIndex = "create index versionListIndex on versionList(year);";
constexpr const char* kSetVersion = "update version set version = (%i);";
constexpr const char* kSelectVersion = "select version from version;";

// The stored schema version; -1 when there is no row or it is NULL.
int StoredVersion(CppSQLite3DB& db)
{
    CppSQLite3Query query = db.runQuery(kSelectVersion);
    return query.getIntColumn("version", -1);
}

std::vector<std::string> TableNames(CppSQLite3DB& db)
{
    std::vector<std::string> names;
    for (CppSQLite3Query q = db.runQuery(kSelectTableNames); !q.atEnd(); q.stepRow()) {
        names.emplace_back(q.getTextColumn("name", ""));
    }
    return names;
}

int CountStep(void* checks)
{
    return ++*static_cast<int*>(checks) > kMaxStepChecks ? 1 : 0;
}

} // namespace

VersionDatabase::VersionDatabase() = default;

VersionDatabase::~VersionDatabase() = default;

bool VersionDatabase::Init(const std::string& path)
{
    ready_ = false;
    close();
    setPath(path);
    try {
        open();
        stepChecks_ = 0;
        sqlite3_progress_handler(connection(), kStepsPerCheck, CountStep, &stepChecks_);
        if (hasTables()) {
            verifySchema();
            update(false);
        } else {
            update(true);
        }
    } catch (const CppSQLite3Exception&) {
        close();
        return false;
    }
    ready_ = true;
    return true;
}

void VersionDatabase::verifySchema()
{
    try {
        const int version = StoredVersion(*this);
        if (version <= 0) {
            throw Exceptions(kNoValidVersion);
        }
        if (version > kSchemaVersion) {
            throw Exceptions(kNewerVersion);
        }
        const std::vector<std::string> names = TableNames(*this);
        for (const char* table : kRequiredTables) {
            if (std::find(names.begin(), names.end(), table) == names.end()) {
                throw Exceptions(kMissingTable);
            }
        }
    } catch (const Exceptions& error) {
        throw Exceptions(kVerifyInner, error.fullMessage(), {});
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(kVerifyFailed, error.messageText());
    }
}

void VersionDatabase::update(bool create)
{
    try {
        if (create) {
            TransactionGuard transaction(*this);
            for (const char* statement : {kCreateVersion, kInsertVersion, kCreateVersionList,
                                          kCreateMostRecentVersion, kCreateIndex}) {
                runStatement(statement);
            }
            runStatement(SqlFormat(kSetVersion, kSchemaVersion));
            transaction.commit();
            return;
        }
        if (StoredVersion(*this) <= 0) {
            throw Exceptions(kUpdateInvalidVersion);
        }
    } catch (const Exceptions&) {
        throw;
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(kUpdateFailed, error.messageText());
    }
}

int VersionDatabase::readVersionInfo()
{
    using namespace lw::running_build;
    try {
        CppSQLite3Query row = runQuery(
            SqlFormat("select * from versionList where year = (%i) and efile = (%i);", kTaxYear, kEdition));
        if (row.atEnd()) {
            return 0;
        }
        LatestVersionInfo& info = latestVersionInfo;
        info.year = kTaxYear;
        info.majorVers = row.getIntColumn("majorVers", -1);
        info.updateVers = row.getIntColumn("updateVers", -1);
        info.patchVers = row.getIntColumn("patchVers", -1);
        info.winPatchWebPageURL = row.getTextColumn("winPatchWebPageURL", "");
        info.winPatchURL = row.getTextColumn("winPatchURL", "");
        info.winPatchFileName = row.getTextColumn("winPatchFileName", "");

        CppSQLite3Query recent = runQuery("select * from mostRecentVersion;");
        if (recent.atEnd()) {
            return 0;
        }
        info.recentMajorVers = recent.getIntColumn("majorVers", -1);
        info.recentUpdateVers = recent.getIntColumn("updateVers", -1);
        info.recentPatchVers = recent.getIntColumn("patchVers", -1);
        info.winUpdateWebPageURL = recent.getTextColumn("winUpdateWebPageURL", "");
        return 1;
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

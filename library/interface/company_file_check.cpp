/*
 * Inspects company database files from outside any open company session, mostly through a
 * ReadOnlyDatabase opened for a single question. Each public reader catches every
 * CppSQLite3Exception and turns it into a neutral answer: 0, -1, false, an empty text, a default
 * identity or no counts. CheckCompanyFile runs a fixed sequence of checks in which the first step
 * that fails decides the problem, and login rows are counted only for a file that passes every
 * step. RollBackUnfinishedChange and SettleWriteAheadLog instead open an existing file for
 * writing, and can report the system error behind a failure through an optional pointer.
 */
#include "library/interface/company_file_check.h"

#include "library/database/company_schema.h"
#include "library/database/company_schema_check.h"
#include "library/database/long_work.h"
#include "library/database/lw_database.h"
#include "library/database/read_only_database.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <sqlite3.h>
#include <system_error>

namespace lw {

namespace {

// A file being written by another program is waited for a short while.
constexpr int kBusyMs = kFileCheckWaitMs;

// Uses the error_code overload, so a missing or unreadable path gives false instead of throwing; a
// zero-byte file also gives false, since SQLite would accept it as a database with no tables.
bool HasBytes(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    return !error && size > 0;
}

bool PassesIntegrityCheck(ReadOnlyDatabase& db)
{
    CppSQLite3Query result = db.runQuery("pragma integrity_check;");
    if (result.atEnd() || std::string(result.getTextColumn("integrity_check", "")) != "ok") {
        return false;
    }
    result.stepRow();
    return result.atEnd();
}

// The version the `database` row states; 0 when there is no such row or
// it is not a positive whole number.
int StatedVersion(ReadOnlyDatabase& db)
{
    if (!db.HasTable("database")) {
        return 0;
    }
    // typeof lets only integer storage count: a version stored as the text '3' or the real 3.5
    // gives 0 here.
    CppSQLite3Query row =
        db.runQuery("select current_version, typeof(current_version) as kind from database;");
    if (row.atEnd() || std::string(row.getTextColumn("kind", "")) != "integer") {
        return 0;
    }
    const std::int64_t version = row.getInt64Column("current_version", 0);
    if (version < 1) {
        return 0;
    }
    // Clamped so that a huge stored value such as 5000000000 becomes INT_MAX instead of wrapping
    // when cast to int.
    return version > INT_MAX ? INT_MAX : static_cast<int>(version);
}

// Throws when the table is missing; callers reach this only after the schema check or a HasTable
// test.
int LoginRows(ReadOnlyDatabase& db)
{
    CppSQLite3Query count = db.runQuery("select count(*) as logins from logins;");
    return count.atEnd() ? 0 : count.getIntColumn("logins", 0);
}

CompanyFileCheck Check(ReadOnlyDatabase& db)
{
    CompanyFileCheck check;
    if (!PassesIntegrityCheck(db)) {
        check.problem = CompanyFileProblem::Damaged;
        return check;
    }
    check.version = StatedVersion(db);
    // Version 0 with the table present may only mean a re-declared column. The exact check that
    // follows runs only in that case.
    if (check.version == 0 && db.HasTable("database")) {
        // A version kept as text or as a fraction by a column another tool
        // re-declared is a version all the same: the column is what is wrong.
        check.detail = schema::VersionColumnDifference(db);
        if (!check.detail.empty()) {
            const std::int64_t stated = schema::LooselyStatedVersion(db);
            check.version = static_cast<int>(std::clamp<std::int64_t>(stated, 0, INT_MAX));
            check.problem = CompanyFileProblem::OtherSchema;
            return check;
        }
    }
    // Tested before the code and schema checks, which compare against the schema of the stated
    // version.
    if (check.version > schema::kCurrentVersion) {
        check.problem = CompanyFileProblem::NewerVersion;
        return check;
    }
    if (check.version == 0) {
        check.problem = CompanyFileProblem::NotCompanyDatabase;
        return check;
    }
    // Code stored in the file is reported before any other schema difference.
    check.detail = schema::StoredCode(db);
    if (!check.detail.empty()) {
        check.problem = CompanyFileProblem::HoldsCode;
        return check;
    }
    check.detail = schema::SchemaDifference(db, check.version);
    if (!check.detail.empty()) {
        check.problem = CompanyFileProblem::OtherSchema;
        return check;
    }
    check.logins = LoginRows(db);
    return check;
}

// A connection that may write to a file that is already there: opening a
// missing path would create a database at it.
bool OpenExistingForWriting(const std::string& path, sqlite_detail::ConnectionHandle& handle)
{
    // A directory or a missing path fails here, because the ReadWrite open below would otherwise
    // create a new database at a missing path.
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
        return false;
    }
    if (sqlite_detail::OpenFileConnection(path, sqlite_detail::OpenMode::ReadWrite, handle) != SQLITE_OK) {
        return false;
    }
    sqlite_detail::SetBusyWait(handle.get(), kBusyMs);
    return true;
}

} // namespace

// An empty file is reported before any open. Afterwards a SQLITE_NOTADB exception counts as
// NotDatabase, and any other exception as Damaged.
CompanyFileCheck CheckCompanyFile(const std::string& path)
{
    CompanyFileCheck check;
    if (!HasBytes(path)) {
        check.problem = CompanyFileProblem::Empty;
        return check;
    }
    try {
        ReadOnlyDatabase db;
        if (!db.Open(path, kBusyMs)) {
            check.problem = CompanyFileProblem::NotDatabase;
            return check;
        }
        return Check(db);
    } catch (const CppSQLite3Exception& error) {
        check.problem = error.errorCode() == SQLITE_NOTADB ? CompanyFileProblem::NotDatabase
                                                           : CompanyFileProblem::Damaged;
        return check;
    }
}

int StatedCompanyFileVersion(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        // Opens with a wait of 0. An empty, unopenable or failing file gives 0, the same value as
        // a file without a valid version.
        return HasBytes(path) && db.Open(path, 0) ? StatedVersion(db) : 0;
    } catch (const CppSQLite3Exception&) {
        return 0;
    }
}

bool FileAlonePassesIntegrityCheck(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        return HasBytes(path) && db.Open(path, kBusyMs, true) && PassesIntegrityCheck(db);
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

namespace {

// Keeps the system's error behind a failure of the connection, for a caller
// that asked for it; false, for the caller to return.
bool FailedOn(sqlite3* db, int rc, int* systemError)
{
    // With rc 0, SystemErrorOf reads the connection's last code. A handle that was never made, as
    // for a path that is not a regular file, gives 0.
    if (systemError != nullptr) {
        *systemError = sqlite_detail::SystemErrorOf(db, rc);
    }
    return false;
}

} // namespace

bool RollBackUnfinishedChange(const std::string& path, int* systemError)
{
    sqlite_detail::ConnectionHandle handle;
    if (!OpenExistingForWriting(path, handle)) {
        return FailedOn(handle.get(), 0, systemError);
    }
    // The first read takes a shared lock, and a connection that takes one
    // over a hot journal rolls the journal back before it reads.
    const int rc = sqlite3_exec(handle.get(), "pragma schema_version;", nullptr, nullptr, nullptr);
    // Reported to the busy-wait listener, as every other statement path of the library does.
    busy_detail::StatementReturned(rc);
    return rc == SQLITE_OK || FailedOn(handle.get(), rc, systemError);
}

bool SettleWriteAheadLog(const std::string& path, bool* logDamaged, int* systemError)
{
    // Cleared first so that a caller sees false after every early failure.
    if (logDamaged != nullptr) {
        *logDamaged = false;
    }
    sqlite_detail::ConnectionHandle handle;
    if (!OpenExistingForWriting(path, handle)) {
        return FailedOn(handle.get(), 0, systemError);
    }
    // Leaving write-ahead-log mode checkpoints the whole log into the file
    // and deletes it; the mode answered is the one in force afterwards.
    std::string mode;
    const int rc = sqlite3_exec(
        handle.get(), "pragma journal_mode = delete;",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    busy_detail::StatementReturned(rc);
    if (logDamaged != nullptr) {
        // Masking drops the extended part of the code: 267 & 0xff gives 11, SQLITE_CORRUPT.
        const int primary = rc & 0xff;
        *logDamaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
    // An OK result that still reports a mode other than "delete" fails too. FailedOn then gets rc
    // 0 and reads the connection's own last code.
    return (rc == SQLITE_OK && mode == "delete") || FailedOn(handle.get(), rc, systemError);
}

int CountCompanyLogins(const std::string& path, int waitMs)
{
    try {
        ReadOnlyDatabase db;
        // Gives -1, not 0, so that a file that cannot be read or has no logins table differs from
        // one with no login rows.
        if (!HasBytes(path) || !db.Open(path, waitMs) || !db.HasTable("logins")) {
            return -1;
        }
        return LoginRows(db);
    } catch (const CppSQLite3Exception&) {
        return -1;
    }
}

CompanyFileIdentity ReadCompanyFileIdentity(const std::string& path, int waitMs)
{
    // Stays default, with read false, on every early return. The catch resets it again so that
    // partly filled lists never reach the caller.
    CompanyFileIdentity identity;
    try {
        ReadOnlyDatabase db;
        if (!HasBytes(path) || !db.Open(path, waitMs) || !db.HasTable("database")) {
            return identity;
        }
        CppSQLite3Query row = db.runQuery("select name from database;");
        identity.name = row.atEnd() ? std::string() : row.getTextColumn("name", "");
        for (const char* table : {"companies_B", "companies_C_1"}) {
            if (!db.HasTable(table)) {
                continue;
            }
            const std::string sql = std::string("select coalesce(name, '') as name, coalesce(EIN, '') as ein "
                                                "from ") +
                                    table + ";";
            for (CppSQLite3Query company = db.runQuery(sql.c_str()); !company.atEnd(); company.stepRow()) {
                const std::string name = company.getTextColumn("name", "");
                identity.companies.push_back(name);
                // The family counts too: a Form 1094-B filer is not the
                // Form 1094-C employer of the same name and EIN.
                identity.companyKeys.push_back(std::string(table) + '\n' + name + '\n' +
                                               company.getTextColumn("ein", ""));
                // Only the display text carries the descrambled EIN; the key keeps the EIN as it
                // is stored.
                const std::string ein = lwDatabase::DescrambleText(company.getTextColumn("ein", ""));
                identity.companyDetails.push_back(
                    name + " (Form " + (std::string(table) == "companies_B" ? "1094-B" : "1094-C") +
                    (ein.empty() ? std::string(", no EIN") : ", EIN " + ein) + ")");
            }
        }
        // Each list is sorted on its own, so entry i of one list need not belong to the same
        // company as entry i of another.
        std::sort(identity.companies.begin(), identity.companies.end());
        std::sort(identity.companyKeys.begin(), identity.companyKeys.end());
        std::sort(identity.companyDetails.begin(), identity.companyDetails.end());
        identity.read = true;
    } catch (const CppSQLite3Exception&) {
        identity = {};
    }
    return identity;
}

std::optional<TableRowCounts> ReadTableRowCounts(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        if (!HasBytes(path) || !db.Open(path, kBusyMs)) {
            return std::nullopt;
        }
        std::vector<std::string> tables;
        // The escape makes "_" literal, so only sqlite_stat tables such as sqlite_stat1 are left
        // out; an unescaped "_" would match any character.
        for (CppSQLite3Query table = db.runQuery("select name from sqlite_master where type = 'table' and "
                                                 "name not like 'sqlite\\_stat%' escape '\\';");
             !table.atEnd(); table.stepRow()) {
            tables.push_back(table.getTextColumn("name", ""));
        }
        TableRowCounts counts;
        for (const std::string& table : tables) {
            // %w doubles any double quote in the name, so a table named a"b is read as "a""b".
            CppSQLite3Query count =
                db.runQuery(SqlFormat("select count(*) as n from \"%w\";", table.c_str()));
            counts[table] = count.atEnd() ? 0 : count.getInt64Column("n", 0);
        }
        return counts;
    } catch (const CppSQLite3Exception&) {
        return std::nullopt;
    }
}

std::string ReadBackupOrigin(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        // Gives an empty text for a file that cannot be opened, has no backup_origin table, has no
        // row in it, or throws.
        if (!HasBytes(path) || !db.Open(path, kBusyMs) || !db.HasTable("backup_origin")) {
            return {};
        }
        CppSQLite3Query row = db.runQuery("select path from backup_origin;");
        return row.atEnd() ? std::string() : row.getTextColumn("path", "");
    } catch (const CppSQLite3Exception&) {
        return {};
    }
}

} // namespace lw

// Creation of a new company database and migration of older files. The
// whole chain of version steps from the file's version to the current one runs
// in one transaction, so a file is either fully migrated or left exactly as it
// was, whatever stops the chain (an error, a full disk, the process killed).
// Before the first step the file's tables and columns must be those of the
// version it states; a file that does not match is refused unchanged, since
// the steps would otherwise rebuild tables and reset flags of a newer file.
#include "library/database/built_in_logins.h"
#include "library/database/column_rewrites.h"
#include "library/database/company_database.h"
#include "library/database/company_schema.h"
#include "library/database/message_hook.h"
#include "platform/system/settings.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <strings.h>

namespace {

using lw::schema::Column;
using lw::schema::Table;

constexpr const char* kVersionMismatchCaption = "Database Warning";
constexpr const char* kVersionMismatchText = "The database version does not match the code version.";
constexpr const char* kRefusalCaption = "Database Error";

constexpr int kAdministrator = 1;
constexpr int kLoginFontSize = 14;

// The receipt identifier of the last transmission is kept as the original one.
constexpr const char* kTransmitterReceipt = "select RecipitId from transmitter where pk = 0;";

// Columns of step 4 that a file at version 5 may lack: an older edition's step
// added only some of them, and step 5 adds each one that is missing.
constexpr std::pair<const char*, const char*> kColumnsVersion5MayLack[] = {
    {"companies_B", "Orig_SubmissionID"},
    {"companies_C_1", "Orig_SubmissionID"},
    {"transmitter", "ReSubmit1"},
    {"transmitter", "OrgRecipitId"},
};
constexpr int kVersionWithOptionalColumns = 5;

bool MayLackAtVersion(int version, const std::string& table, const std::string& column)
{
    return version == kVersionWithOptionalColumns &&
           std::any_of(std::begin(kColumnsVersion5MayLack), std::end(kColumnsVersion5MayLack),
                       [&](const auto& entry) { return table == entry.first && column == entry.second; });
}

bool SameName(const std::string& a, const std::string& b)
{
    // SQLite matches table and column names without regard to letter case.
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Refuses the file: the message says why, and that the file is as it was.
[[noreturn]] void Refuse(const std::string& reason)
{
    const std::string text = reason + "\n\nThe database was not updated and has not been changed.";
    lw::ShowLibraryMessage(kRefusalCaption, text, lw::MessageKind::Error);
    throw Exceptions(lw::db_errors::kUpdateFailed, text);
}

} // namespace

void CompanyDatabase1095::update(bool create)
{
    try {
        int version = 0;
        if (!create) {
            const std::int64_t stored = readStoredVersion();
            if (stored < 1) {
                throw Exceptions(lw::db_errors::kUpdateInvalidVersion);
            }
            if (stored > INT_MAX) {
                Refuse("The database states version " + std::to_string(stored) +
                       ", which is no version of a Larchwell 1095 database.");
            }
            version = static_cast<int>(stored);
        }
        if (version > lw::schema::kCurrentVersion) {
            // A file of a newer edition opens as it is.
            lw::ShowLibraryMessage(kVersionMismatchCaption, kVersionMismatchText, lw::MessageKind::Warning);
            return;
        }
        if (version == lw::schema::kCurrentVersion) {
            return;
        }
        if (!create) {
            const std::string difference = schemaDifference(version);
            if (!difference.empty()) {
                Refuse("The database states version " + std::to_string(version) +
                       ", but its tables are not those of that version: " + difference);
            }
        }
        TransactionGuard transaction(*this);
        lw::ColumnRewrites rewrites(*this, connection());
        for (int step = version; step < lw::schema::kCurrentVersion; ++step) {
            runMigrationStep(step, rewrites);
        }
        rewrites.runAll();
        transaction.commit();
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(lw::db_errors::kUpdateFailed, ErrorReportText(error));
    }
}

std::int64_t CompanyDatabase1095::readStoredVersion()
{
    CppSQLite3Query q = runQuery("select current_version, typeof(current_version) as kind from database;");
    if (q.atEnd() || std::string(q.getTextColumn("kind", "")) != "integer") {
        return -1;
    }
    return q.getInt64Column("current_version", -1);
}

std::string CompanyDatabase1095::schemaDifference(int version)
{
    for (const Table& table : lw::schema::CompanyTables()) {
        std::vector<std::string> present;
        for (CppSQLite3Query q = runQuery("PRAGMA table_info(" + table.name + ");"); !q.atEnd();
             q.stepRow()) {
            present.emplace_back(q.getTextColumn("name", ""));
        }
        const bool tableExpected = table.createdAtStep < version;
        if (present.empty()) {
            if (tableExpected) {
                return "the table " + table.name + " is missing.";
            }
            continue;
        }
        if (!tableExpected) {
            return "the table " + table.name + " belongs to version " +
                   std::to_string(table.createdAtStep + 1) + " or later.";
        }
        for (const Column& column : table.columns) {
            const bool has = std::any_of(present.begin(), present.end(), [&](const std::string& name) {
                return SameName(name, column.name);
            });
            const bool expected = column.addedAtStep < version;
            if (has == expected || (!has && MayLackAtVersion(version, table.name, column.name))) {
                continue;
            }
            if (has) {
                return "the column " + column.name + " of the table " + table.name + " belongs to version " +
                       std::to_string(column.addedAtStep + 1) + " or later.";
            }
            return "the table " + table.name + " lacks its column " + column.name + ".";
        }
    }
    return {};
}

void CompanyDatabase1095::runMigrationStep(int step, lw::ColumnRewrites& rewrites)
{
    createTablesOfStep(step);
    switch (step) {
    case 0:
        fillNewFile();
        break;
    case 1:
        rebuildCompaniesB(rewrites);
        break;
    case 5:
        checkTransmitterColumns(rewrites);
        break;
    case 10:
    case 14:
    case 15:
    case 17:
        runDataRepairs(step, rewrites);
        break;
    default:
        break;
    }
    addColumnsOfStep(step, rewrites);
    if (step == 16) {
        runDataRepairs(step, rewrites);
    }
    createIndexesOfStep(step);
    runStatement(SqlFormat("update database set current_version = (%i);", step + 1));
}

void CompanyDatabase1095::fillNewFile()
{
    runStatement("insert into database (pk, current_version, in_use, year, name, isBackup) "
                 "values (0, 0, '0',  2025, '', 0);");
    // The service login first, so that it has key 0 and "Default" key 1.
    const std::vector<lw::BuiltInLogin> logins = builtInLoginsOrRefuse();
    for (int key = 0; key < 2; ++key) {
        const std::string hash = lw::StoredBuiltInPassword(logins[key]);
        runStatement(SqlFormat(
            "insert into logins (pk, name, password, fontSize, userType) values (%i, %Q, %Q, %i, %i);", key,
            logins[key].name.c_str(), hash.c_str(), kLoginFontSize, kAdministrator));
    }
}

std::vector<lw::BuiltInLogin> CompanyDatabase1095::builtInLoginsOrRefuse()
{
    try {
        return {lw::ServiceLogin(), lw::DefaultLogin()};
    } catch (const Exceptions& error) {
        // Without the shipped settings no new file can be made: say which
        // setting is missing and where it is looked for.
        lw::ShowLibraryMessage(kRefusalCaption,
                               "A new company database cannot be created. " + error.detail() +
                                   "\n\nThe program looks for it in " + lw::settings::DefaultsFilePath() +
                                   " and in the user's settings.",
                               lw::MessageKind::Error);
        throw;
    }
}

void CompanyDatabase1095::checkTransmitterColumns(lw::ColumnRewrites& rewrites)
{
    // A file may have reached version 5 through an older edition whose step
    // added only some of these columns; each is added when it is missing.
    // The step reads and writes these tables itself: what earlier steps
    // gathered for them is stored first.
    for (const auto& [table, column] : kColumnsVersion5MayLack) {
        rewrites.run(table);
    }
    for (const auto& [table, column] : kColumnsVersion5MayLack) {
        if (!hasColumn(table, column)) {
            addColumn(table, column);
        }
    }
    std::string receipt;
    {
        CppSQLite3Query q = runQuery(kTransmitterReceipt);
        if (q.atEnd()) {
            return;
        }
        receipt = q.getTextColumn("RecipitId", "");
    }
    runStatement(SqlFormat("update transmitter set OrgRecipitId = (%Q) where pk =0;", receipt.c_str()));
}

// Creation of a new company database and migration of older files. The
// whole chain of version steps from the file's version to the current one runs
// in one transaction, so a file is either fully migrated or left exactly as it
// was, whatever stops the chain (an error, a full disk, the process killed).
// Every open first requires the file's tables and columns to be those of the
// version it states; a file that does not match is refused unchanged, since
// the steps would otherwise rebuild tables and reset flags of a newer file,
// and the stores could read none of its rows.
#include "library/database/built_in_logins.h"
#include "library/database/column_rewrites.h"
#include "library/database/company_database.h"
#include "library/database/company_schema.h"
#include "library/database/company_schema_check.h"
#include "library/database/message_hook.h"
#include "platform/system/settings.h"
#include "platform/system/text_conversion.h"

#include <climits>
#include <cstdint>

namespace {

constexpr const char* kVersionMismatchCaption = "Database Warning";
constexpr const char* kVersionMismatchText = "The database version does not match the code version.";
constexpr const char* kRefusalCaption = "Database Error";

constexpr int kAdministrator = 1;
constexpr int kLoginFontSize = 14;

// The receipt identifier of the last transmission is kept as the original one.
constexpr const char* kTransmitterReceipt = "select RecipitId from transmitter where pk = 0;";

// Refuses the file: the message says why, and that the file is as it was.
[[noreturn]] void Refuse(const std::string& reason, const std::string& path)
{
    const std::string text =
        reason + "\n\nThe database was not updated and has not been changed.\n\n\t" + lw::ToValidUtf8(path);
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
                           ", which is no version of a Larchwell 1095 database.",
                       path());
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

void CompanyDatabase1095::requireSchemaOfStoredVersion()
{
    const std::int64_t version = readStoredVersion();
    if (version < 1) {
        // A version the row keeps as text or as a fraction because another
        // tool re-declared its column: the column is named.
        if (const std::string difference = lw::schema::VersionColumnDifference(*this); !difference.empty()) {
            Refuse("The database states version " + std::to_string(lw::schema::LooselyStatedVersion(*this)) +
                       ", but its tables are not those of that version: " + difference,
                   path());
        }
    }
    // A file of a newer edition opens as it is; an impossible version is
    // refused by the migration.
    if (version < 1 || version > lw::schema::kCurrentVersion) {
        return;
    }
    const std::string difference = lw::schema::SchemaDifference(*this, static_cast<int>(version));
    if (!difference.empty()) {
        Refuse("The database states version " + std::to_string(version) +
                   ", but its tables are not those of that version: " + difference,
               path());
    }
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
    for (const auto& [table, column] : lw::schema::kColumnsVersion5MayLack) {
        rewrites.run(table);
    }
    for (const auto& [table, column] : lw::schema::kColumnsVersion5MayLack) {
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

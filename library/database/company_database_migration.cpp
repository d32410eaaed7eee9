// Creation of a new company database and migration of older files, one
// version step at a time. Each step runs in one transaction together with
// the write of its new version, so a step either completes or leaves the file
// as it was.
#include "library/database/built_in_logins.h"
#include "library/database/company_database.h"
#include "library/database/company_schema.h"
#include "library/database/message_hook.h"
#include "library/database/password_hash.h"

namespace {

constexpr const char* kVersionMismatchCaption = "Database Warning";
constexpr const char* kVersionMismatchText = "The database version does not match the code version.";

constexpr int kAdministrator = 1;
constexpr int kLoginFontSize = 14;

// The receipt identifier of the last transmission is kept as the original one.
constexpr const char* kTransmitterReceipt = "select RecipitId from transmitter where pk = 0;";

} // namespace

void CompanyDatabase1095::update(bool create)
{
    try {
        int version = 0;
        if (!create) {
            version = GetVersion(false);
            if (version < 1) {
                throw Exceptions(lw::db_errors::kUpdateInvalidVersion);
            }
        }
        if (version > lw::schema::kCurrentVersion) {
            // A file of a newer edition opens as it is.
            lw::ShowLibraryMessage(kVersionMismatchCaption, kVersionMismatchText, lw::MessageKind::Warning);
            return;
        }
        for (int step = version; step < lw::schema::kCurrentVersion; ++step) {
            runMigrationStep(step);
        }
    } catch (const CppSQLite3Exception& error) {
        throw Exceptions(lw::db_errors::kUpdateFailed, ErrorReportText(error));
    }
}

void CompanyDatabase1095::runMigrationStep(int step)
{
    TransactionGuard transaction(*this);
    createTablesOfStep(step);
    switch (step) {
    case 0:
        fillNewFile();
        break;
    case 1:
        rebuildCompaniesB();
        break;
    case 5:
        checkTransmitterColumns();
        break;
    case 10:
        resetVoidAndCorrectedFlags();
        break;
    case 14:
    case 15:
    case 17:
        runDataRepairs(step);
        break;
    default:
        break;
    }
    addColumnsOfStep(step);
    if (step == 16) {
        runDataRepairs(step);
    }
    createIndexesOfStep(step);
    runStatement(SqlFormat("update database set current_version = (%i);", step + 1));
    transaction.commit();
}

void CompanyDatabase1095::fillNewFile()
{
    runStatement("insert into database (pk, current_version, in_use, year, name, isBackup) "
                 "values (0, 0, '0',  2025, '', 0);");
    // The service login first, so that it has key 0 and "Default" key 1.
    const lw::BuiltInLogin logins[] = {lw::ServiceLogin(), lw::DefaultLogin()};
    for (int key = 0; key < 2; ++key) {
        const std::string hash = lw::HashPassword(logins[key].password);
        runStatement(SqlFormat(
            "insert into logins (pk, name, password, fontSize, userType) values (%i, %Q, %Q, %i, %i);", key,
            logins[key].name.c_str(), hash.c_str(), kLoginFontSize, kAdministrator));
    }
}

void CompanyDatabase1095::checkTransmitterColumns()
{
    // A file may have reached version 5 through an older edition whose step
    // added only some of these columns; each is added when it is missing.
    const std::pair<const char*, const char*> columns[] = {{"companies_B", "Orig_SubmissionID"},
                                                           {"companies_C_1", "Orig_SubmissionID"},
                                                           {"transmitter", "ReSubmit1"},
                                                           {"transmitter", "OrgRecipitId"}};
    for (const auto& [table, column] : columns) {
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

void CompanyDatabase1095::resetVoidAndCorrectedFlags()
{
    VoidCorrectedCheckBox();
}

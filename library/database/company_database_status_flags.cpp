// The work marks kept per record: clearing validated, printed and completed on
// the recipients and employees, and the resubmission and test-file marks of the
// transmitter row (void, corrected and every identifier stay as they are);
// setting the printed mark of the forms a print job delivered.

#include "library/database/company_database.h"
#include "library/database/company_database_store_sql.h"

namespace {

constexpr const char* kPurgeErrorText = "Unable to purge users. ";
constexpr const char* kPrintedErrorText = "Unable to mark the forms printed. ";

const std::string& PrintedSql(CompanyDatabase1095::PrintedForms forms)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    static const std::string employers = "update companies_C_1 set printed = 1 where pk = ?1;";
    static const std::string employees = "update recipient_C_1 set printed = 1 where pk = ?1;";
    static const std::string recipients = "update recipient_B_1 set printed = 1 where pk = ?1;";
    switch (forms) {
    case Forms::Employers1094C:
        return employers;
    case Forms::Employees1095C:
        return employees;
    case Forms::Recipients1095B:
        break;
    }
    return recipients;
}

} // namespace

void CompanyDatabase1095::purgeGENStatusFlags()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(SqlFormat("update recipient_B_1 set validated = (%i), printed = (%i), completed = (%i);",
                               0, 0, 0));
    });
}

void CompanyDatabase1095::purgeALEStatusFlags()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(SqlFormat("update recipient_C_1 set validated = (%i), printed = (%i), completed = (%i);",
                               0, 0, 0));
    });
}

void CompanyDatabase1095::EFileCheckBoxes()
{
    attempt(kPurgeErrorText, [&] {
        runStatement(
            SqlFormat("update transmitter set ReSubmit = (%i), ReSubmit1 = (%i), testFile = (%i);", 0, 0, 0));
    });
}

bool CompanyDatabase1095::setPrinted(PrintedForms forms, std::span<const int> keys)
{
    if (keys.empty()) {
        return true;
    }
    return attempt(kPrintedErrorText, false, [&] {
        lw::store::Store store = statementStore();
        TransactionGuard level(*this);
        lw::store::Statement& update = store.prepared(PrintedSql(forms));
        for (const int key : keys) {
            lw::store::StatementUse use(update);
            use->bindInt(1, key);
            use->run();
        }
        level.commit();
        return true;
    });
}

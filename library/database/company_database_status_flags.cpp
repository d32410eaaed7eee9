// The work marks kept per record: clearing validated, printed and completed on
// the recipients and employees, and the resubmission and test-file marks of the
// transmitter row (void, corrected and every identifier stay as they are);
// setting the printed mark of the forms a print job delivered, on the records
// that are still the ones printed.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_store_sql.h"

#include <optional>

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

// What identifies the record now stored under the key (PrintedIdentity), read
// from its own row as the store reads it; none when no row holds the key.
template <class R>
std::optional<std::string> StoredIdentity(lw::store::Store& store, const char* table,
                                          lw::store::Columns<R> columns, int key)
{
    lw::store::Statement query(store.db, std::string("select * from ") + table + " where pk = (?);");
    query.bindInt(1, key);
    if (!query.step()) {
        return std::nullopt;
    }
    R record;
    lw::store::ReadColumns(record, query, columns);
    return PrintedIdentity(record);
}

std::optional<std::string> StoredIdentity(lw::store::Store& store, CompanyDatabase1095::PrintedForms forms,
                                          int key)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    switch (forms) {
    case Forms::Employers1094C:
        return StoredIdentity(store, "companies_C_1", lw::ale::EmployerMainColumns(), key);
    case Forms::Employees1095C:
        return StoredIdentity(store, "recipient_C_1", lw::ale::EmployeeMainColumns(), key);
    case Forms::Recipients1095B:
        break;
    }
    return StoredIdentity(store, "recipient_B_1",
                          lw::store::Columns<RecipientGENInfo>(lw::genstore::RecipientColumns()), key);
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

bool CompanyDatabase1095::setPrinted(PrintedForms forms, std::span<const PrintedForm> printed,
                                     std::vector<int>& passedOver)
{
    passedOver.clear();
    if (printed.empty()) {
        return true;
    }
    std::vector<int> notMarked;
    const bool stored = attempt(kPrintedErrorText, false, [&] {
        lw::store::Store store = statementStore();
        // The level takes the write lock before the first identity is read:
        // no record can be deleted or added between a check and its mark.
        TransactionGuard level(*this);
        lw::store::Statement& update = store.prepared(PrintedSql(forms));
        for (const PrintedForm& form : printed) {
            if (StoredIdentity(store, forms, form.key) != form.identity) {
                notMarked.push_back(form.key);
                continue;
            }
            lw::store::StatementUse use(update);
            use->bindInt(1, form.key);
            use->run();
        }
        level.commit();
        return true;
    });
    if (stored) {
        passedOver = std::move(notMarked);
    }
    return stored;
}

// The work marks kept per record: clearing validated, printed and completed on
// the recipients and employees, and the resubmission and test-file marks of the
// transmitter row (void, corrected and every identifier stay as they are);
// setting the printed mark of the forms a print job delivered, on the records
// that are still the ones printed, and the rows a print job finds for its forms.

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

// The table of these forms' records and the columns of the names its rows show.
struct PrintedTable {
    const char* table;
    const char* firstName;
};

PrintedTable TableOf(CompanyDatabase1095::PrintedForms forms)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    switch (forms) {
    case Forms::Employers1094C:
        return {"companies_C_1", "name"};
    case Forms::Employees1095C:
        return {"recipient_C_1", "name"};
    case Forms::Recipients1095B:
        break;
    }
    return {"recipient_B_1", "respo_name"};
}

// The record now stored under the key, as its own row gives it (the serial of
// the row and its PrintedIdentity); none when no row holds the key.
struct StoredForm {
    std::int64_t serial;
    std::string identity;
    PrintedRow names;
};

template <class R>
std::optional<StoredForm> StoredFormOf(lw::store::Store& store, const char* table,
                                       lw::store::Columns<R> columns, int key)
{
    lw::store::StatementUse query(
        store.prepared(std::string("select rowid, * from ") + table + " where pk = (?);"));
    query->bindInt(1, key);
    if (!query->step()) {
        return std::nullopt;
    }
    R record;
    lw::store::ReadColumns(record, *query, columns);
    StoredForm stored{query->int64At(0), PrintedIdentity(record), PrintedNames(record)};
    stored.names.key = key;
    stored.names.serial = stored.serial;
    return stored;
}

std::optional<StoredForm> StoredFormOf(lw::store::Store& store, CompanyDatabase1095::PrintedForms forms,
                                       int key)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    const char* table = TableOf(forms).table;
    switch (forms) {
    case Forms::Employers1094C:
        return StoredFormOf(store, table, lw::ale::EmployerMainColumns(), key);
    case Forms::Employees1095C:
        return StoredFormOf(store, table, lw::ale::EmployeeMainColumns(), key);
    case Forms::Recipients1095B:
        break;
    }
    return StoredFormOf(store, table, lw::store::Columns<RecipientGENInfo>(lw::genstore::RecipientColumns()),
                        key);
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

std::vector<PrintedRow> CompanyDatabase1095::readPrintedRows(PrintedForms forms, std::span<const int> keys)
{
    return attempt("Unable to get recipient info. ", std::vector<PrintedRow>(), [&] {
        const PrintedTable table = TableOf(forms);
        lw::store::RowsInListOrder rows(
            statementStore().db,
            lw::store::RowsInListOrderSql(table.table, "pk", {"rowid", table.firstName, "Mname", "Lname"}),
            keys);
        std::vector<PrintedRow> found;
        found.reserve(keys.size());
        for (std::size_t position = 0; position < keys.size(); ++position) {
            if (rows.seek(position)) {
                const lw::store::Statement& row = rows.row();
                found.push_back({keys[position], row.int64At(1), lw::ToValidUtf8(row.textAt(2)),
                                 lw::ToValidUtf8(row.textAt(3)), lw::ToValidUtf8(row.textAt(4))});
            }
        }
        return found;
    });
}

std::int64_t CompanyDatabase1095::largestPrintedSerial(PrintedForms forms)
{
    return attempt("Unable to get recipient info. ", std::int64_t(-1), [&] {
        lw::store::Store store = statementStore();
        lw::store::StatementUse query(
            store.prepared(std::string("select max(coalesce((select max(rowid) from ") +
                           TableOf(forms).table + "), 0), (select user_version from pragma_user_version));"));
        return query->step() ? query->int64At(0) : std::int64_t(0);
    });
}

bool CompanyDatabase1095::setPrinted(PrintedForms forms, std::span<const PrintedForm> printed,
                                     UnmarkedForms& unmarked)
{
    unmarked = {};
    if (printed.empty()) {
        return true;
    }
    UnmarkedForms notMarked;
    const bool stored = attempt(kPrintedErrorText, false, [&] {
        lw::store::Store store = statementStore();
        // The level takes the write lock before the first record is read: no
        // record can be deleted, added or changed between a check and its mark.
        TransactionGuard level(*this);
        lw::store::Statement& update = store.prepared(PrintedSql(forms));
        for (const PrintedForm& form : printed) {
            const std::optional<StoredForm> now = StoredFormOf(store, forms, form.key);
            if (!now || (form.serial >= 0 && now->serial != form.serial)) {
                notMarked.deleted.push_back(form.key);
                continue;
            }
            if (now->identity != form.identity) {
                notMarked.changed.push_back(now->names);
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
        unmarked = std::move(notMarked);
    }
    return stored;
}

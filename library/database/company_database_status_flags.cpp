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

// The table of these forms' records, the column of the first name its rows
// show, and the texts that mark a row printed and read it by key.
struct PrintedTable {
    const char* table;
    const char* firstName;
    lw::store::SqlText mark;
    lw::store::SqlText row;
};

const PrintedTable& TableOf(CompanyDatabase1095::PrintedForms forms)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    const auto make = [](const char* table, const char* firstName) {
        const std::string name(table);
        return PrintedTable{table, firstName,
                            lw::store::SqlText("update " + name + " set printed = 1 where pk = ?1;"),
                            lw::store::SqlText("select * from " + name + " where pk = (?);")};
    };
    static const PrintedTable employers = make("companies_C_1", "name");
    static const PrintedTable employees = make("recipient_C_1", "name");
    static const PrintedTable recipients = make("recipient_B_1", "respo_name");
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

// The record now stored under the key, as its own row gives it (the serial of
// the row and its PrintedIdentity); none when no row holds the key.
struct StoredForm {
    std::int64_t serial;
    std::string identity;
    PrintedRow names;
};

template <class R>
std::optional<StoredForm> StoredFormOf(lw::store::Store& store, CompanyDatabase1095::PrintedForms forms,
                                       lw::store::Columns<R> columns, int key)
{
    R record;
    {
        lw::store::StatementUse query(store.prepared(TableOf(forms).row));
        query->bindInt(1, key);
        if (!query->step()) {
            return std::nullopt;
        }
        lw::store::ReadColumns(record, *query, columns);
    }
    const std::optional<std::int64_t> serial = store.serialOf(TableOf(forms).table, key);
    if (!serial) {
        return std::nullopt;
    }
    StoredForm stored{*serial, PrintedIdentity(record), PrintedNames(record)};
    stored.names.key = key;
    stored.names.serial = stored.serial;
    return stored;
}

std::optional<StoredForm> StoredFormOf(lw::store::Store& store, CompanyDatabase1095::PrintedForms forms,
                                       int key)
{
    using Forms = CompanyDatabase1095::PrintedForms;
    switch (forms) {
    case Forms::Employers1094C:
        return StoredFormOf(store, forms, lw::ale::EmployerMainColumns(), key);
    case Forms::Employees1095C:
        return StoredFormOf(store, forms, lw::ale::EmployeeMainColumns(), key);
    case Forms::Recipients1095B:
        break;
    }
    return StoredFormOf(store, forms, lw::store::Columns<RecipientGENInfo>(lw::genstore::RecipientColumns()),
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
        const PrintedTable& table = TableOf(forms);
        lw::store::Store store = statementStore();
        // A row whose rowid is its serial gives it with its names; any other
        // has its serial looked up by key.
        const bool rowidSerial = store.serialHome(table.table) == lw::store::SerialHome::Rowid;
        lw::store::RowsInListOrder rows(
            store.db,
            lw::store::RowsInListOrderSql(table.table, "pk",
                                          {rowidSerial ? "rowid" : "pk", table.firstName, "Mname", "Lname"}),
            keys);
        std::vector<PrintedRow> found;
        found.reserve(keys.size());
        for (std::size_t position = 0; position < keys.size(); ++position) {
            if (rows.seek(position)) {
                const lw::store::Statement& row = rows.row();
                const std::optional<std::int64_t> serial = rowidSerial
                                                               ? lw::store::KeptSerial(row.int64At(1))
                                                               : store.serialOf(table.table, keys[position]);
                if (serial) {
                    found.push_back({keys[position], *serial, lw::ToValidUtf8(row.textAt(2)),
                                     lw::ToValidUtf8(row.textAt(3)), lw::ToValidUtf8(row.textAt(4))});
                }
            }
        }
        return found;
    });
}

std::optional<std::int64_t> CompanyDatabase1095::largestPrintedSerial(PrintedForms forms)
{
    return attempt("Unable to get recipient info. ", std::optional<std::int64_t>(),
                   [&] { return statementStore().largestSerial(TableOf(forms).table); });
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
        lw::store::Statement& update = store.prepared(TableOf(forms).mark);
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

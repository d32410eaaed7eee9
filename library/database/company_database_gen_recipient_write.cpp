// The write side of the Form 1095-B recipient store. A recipient's three rows
// are written in one transaction level, so a failure leaves none of them
// half-written, and a write inside a caller's transaction (an import batch)
// commits only its own level. The insert and the update write the texts as the
// trimming pass leaves them, so that no second pass has to rewrite the rows.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"

namespace genstore = lw::genstore;

namespace {

using genstore::CoveredSql;
using genstore::RecipientSql;
using genstore::ResponsibleSql;
using genstore::SponsorSql;
using lw::store::StatementUse;
using lw::store::Store;

constexpr std::string_view kResponsibleTable = "recipient_B_1";
constexpr std::string_view kCoveredTable = "recipient_B_2";
constexpr std::string_view kSponsorTable = "recipient_B_3";

std::string DependentCondition(int recipientKey)
{
    return "recipient_B_1_FK = " + genstore::SqlInt(recipientKey);
}

// `trimmedBy` names the pass (kTrim or kImportTrim) whose texts are stored
// without their trailing blanks; the record itself is left as it is.
void InsertRow(Store& store, const RecipientSql& table, RecipientGENInfo& record,
               std::initializer_list<int> keys, unsigned trimmedBy)
{
    StatementUse insert(store.prepared(table.insert));
    int position = 1;
    for (int key : keys) {
        insert->bindInt(position++, key);
    }
    lw::store::BindColumns(*insert, position, record, table.columns, genstore::kInsert, trimmedBy);
    insert->run();
}

// Inserts a recipient_B_2 or recipient_B_3 row under the table's next key.
void InsertDependentRow(Store& store, const RecipientSql& table, RecipientGENInfo& record, int recipientKey,
                        unsigned trimmedBy = 0)
{
    InsertRow(store, table, record, {store.newKey(table.maxKey, "recipient"), recipientKey}, trimmedBy);
}

// Rewrites the rows of the record's recipient (getPK) in one table; gives
// the number of rows rewritten.
// Only the columns of the mask when there is one (it marks at least one).
int UpdateRows(Store& store, const RecipientSql& table, RecipientGENInfo& record, unsigned trimmedBy = 0,
               const lw::store::ColumnMask* only = nullptr)
{
    StatementUse update(store.prepared(table.updateOf(only)));
    const int keyPosition =
        lw::store::BindColumns(*update, 1, record, table.columns, genstore::kUpdate, trimmedBy, only);
    update->bindInt(keyPosition, record.getPK());
    return update->run();
}

// Rewrites the recipient's recipient_B_2 or recipient_B_3 row, storing one
// when it has none: recipients written by older editions may lack it, and the
// edit of that row must not be lost. With a mask, only its columns are
// rewritten, and a missing row is stored as the update of a row read missing.
void UpdateOrAddDependentRow(Store& store, const RecipientSql& table, RecipientGENInfo& record,
                             unsigned trimmedBy, const lw::store::ColumnMask* only = nullptr)
{
    if (lw::store::AnyMarked(only) ? UpdateRows(store, table, record, trimmedBy, only) != 0
                                   : store.exists(table.select, record.getPK())) {
        return;
    }
    RecipientGENInfo row = lw::store::WithColumnsOf(record, table.columns, only);
    InsertDependentRow(store, table, row, record.getPK(), trimmedBy);
}

// Stores the record's three rows under new keys; throws the wrapper's error.
int InsertRows(Store& store, RecipientGENInfo& record, unsigned trimmedBy)
{
    const int recipientKey = store.newKey(ResponsibleSql().maxKey, "recipient");
    InsertRow(store, ResponsibleSql(), record, {recipientKey}, trimmedBy);
    store.giveNewSerial(kResponsibleTable, recipientKey);
    InsertDependentRow(store, CoveredSql(), record, recipientKey, trimmedBy);
    InsertDependentRow(store, SponsorSql(), record, recipientKey, trimmedBy);
    return recipientKey;
}

// The record with trailing spaces removed from the texts that the pass (kTrim
// or kImportTrim) names, in all three tables.
RecipientGENInfo TrimmedFor(const RecipientGENInfo& record, unsigned use)
{
    RecipientGENInfo trimmed = genstore::TrimmedCopy(record, genstore::RecipientColumns(), use);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::SponsorColumns(), use);
    return genstore::TrimmedCopy(trimmed, genstore::CoveredColumns(), use);
}

} // namespace

bool CompanyDatabase1095::insertGENRecipientInfo(RecipientGENInfo record)
{
    return genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = statementStore();
        InsertRows(store, record, genstore::kTrim);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_1(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = statementStore();
        InsertDependentRow(store, CoveredSql(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_2(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = statementStore();
        InsertDependentRow(store, SponsorSql(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_import(RecipientGENInfo record)
{
    // Imported texts are stored without trailing spaces from the start; the
    // origin-of-policy and SHOP texts stay as given.
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = statementStore();
        InsertRows(store, record, genstore::kImportTrim);
    });
}

bool CompanyDatabase1095::updateGENRecipientRows(RecipientGENInfo& record, const std::vector<bool>* covered)
{
    // Every row the update rewrites is one that the trimming pass would match
    // (the update writes the company_FK that its conditions ask for), so the
    // trimmed texts are written at once.
    return updateKeepingNumbers(
        "recipient_B_1", record.getPK(), record.getSSN(), record.getCompany_FK(), [&] {
            return genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
                Store store = statementStore();
                if (UpdateRows(store, ResponsibleSql(), record, genstore::kTrim) == 0) {
                    lw::store::ThrowNotStored();
                }
                UpdateOrAddDependentRow(store, SponsorSql(), record, genstore::kTrim);
                UpdateOrAddDependentRow(store, CoveredSql(), record, genstore::kTrim, covered);
            });
        });
}

bool CompanyDatabase1095::updateGENRecipientInfo(RecipientGENInfo record)
{
    return updateGENRecipientRows(record, nullptr);
}

bool CompanyDatabase1095::updateGENRecipientInfo(RecipientGENInfo record,
                                                 const std::vector<bool>& coveredColumns)
{
    return updateGENRecipientRows(record, &coveredColumns);
}

void CompanyDatabase1095::updateGENRecipientInfo_1(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        Store store = statementStore();
        UpdateRows(store, CoveredSql(), *record);
    });
}

void CompanyDatabase1095::updateGENRecipientInfo_2(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        Store store = statementStore();
        UpdateRows(store, SponsorSql(), *record);
    });
}

void CompanyDatabase1095::RemoveSpace_GenRecipient(RecipientGENInfo* record)
{
    RecipientGENInfo trimmed = TrimmedFor(*record, genstore::kTrim);
    const std::string key = genstore::SqlInt(trimmed.getPK());
    const std::string filer = genstore::SqlInt(trimmed.getCompany_FK());
    const auto trimmedValues = [&](const genstore::Columns<RecipientGENInfo>& columns) {
        return genstore::ValuesFor(columns, trimmed, genstore::kTrim);
    };
    genstore::Run(*this, genstore::UpdateSql(kResponsibleTable, trimmedValues(genstore::RecipientColumns()),
                                             "pk = " + key + " and company_FK = " + filer));
    genstore::Run(*this,
                  genstore::UpdateSql(kSponsorTable, trimmedValues(genstore::SponsorColumns()),
                                      DependentCondition(trimmed.getPK()) + " and company_FK = " + filer));
    genstore::Run(*this, genstore::UpdateSql(kCoveredTable, trimmedValues(genstore::CoveredColumns()),
                                             DependentCondition(trimmed.getPK())));
}

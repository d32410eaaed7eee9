// The write side of the Form 1095-B recipient store. A recipient's three rows
// are written in one transaction level, so a failure leaves none of them
// half-written, and a write inside a caller's transaction (an import batch)
// commits only its own level. The insert and the update write the texts as the
// trimming pass leaves them, so that no second pass has to find the rows again
// (recipient_B_2 and recipient_B_3 have no index on recipient_B_1_FK).

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"

namespace genstore = lw::genstore;

namespace {

using lw::ale::StatementUse;
using lw::ale::Store;

constexpr std::string_view kResponsibleTable = "recipient_B_1";
constexpr std::string_view kCoveredTable = "recipient_B_2";
constexpr std::string_view kSponsorTable = "recipient_B_3";

std::string DependentCondition(int recipientKey)
{
    return "recipient_B_1_FK = " + genstore::SqlInt(recipientKey);
}

// The prepared statements of one recipient table: its largest key, the insert
// (keys first) and the update of the rows of one recipient.
struct TableSql {
    const genstore::Columns<RecipientGENInfo>& columns;
    std::string maxKey;
    std::string insert;
    std::string update;
};

TableSql MakeTableSql(std::string_view table, const genstore::Columns<RecipientGENInfo>& columns,
                      std::initializer_list<const char*> keys, const char* recipientColumn)
{
    genstore::Assignments inserted;
    for (const char* key : keys) {
        inserted.emplace_back(key, "?");
    }
    for (auto& value : genstore::PlaceholdersFor(columns, genstore::kInsert)) {
        inserted.push_back(std::move(value));
    }
    return TableSql{columns, "select max(pk) as newest from " + std::string(table) + ";",
                    genstore::InsertSql(table, inserted),
                    genstore::UpdateSql(table, genstore::PlaceholdersFor(columns, genstore::kUpdate),
                                        std::string(recipientColumn) + " = ?")};
}

const TableSql& ResponsibleSql()
{
    static const TableSql sql = MakeTableSql(kResponsibleTable, genstore::RecipientColumns(), {"pk"}, "pk");
    return sql;
}

const TableSql& CoveredSql()
{
    static const TableSql sql = MakeTableSql(kCoveredTable, genstore::CoveredColumns(),
                                             {"pk", "recipient_B_1_FK"}, "recipient_B_1_FK");
    return sql;
}

const TableSql& SponsorSql()
{
    static const TableSql sql = MakeTableSql(kSponsorTable, genstore::SponsorColumns(),
                                             {"pk", "recipient_B_1_FK"}, "recipient_B_1_FK");
    return sql;
}

void InsertRow(CompanyDatabase1095& db, Store& store, const TableSql& table, RecipientGENInfo& record,
               std::initializer_list<int> keys)
{
    StatementUse insert(store.prepared(table.insert));
    int position = 1;
    for (int key : keys) {
        insert->bindInt(position++, key);
    }
    genstore::BindColumns(*insert, position, table.columns, record, genstore::kInsert, db);
    insert->run();
}

// Inserts a recipient_B_2 or recipient_B_3 row under the table's next key.
void InsertDependentRow(CompanyDatabase1095& db, Store& store, const TableSql& table,
                        RecipientGENInfo& record, int recipientKey)
{
    InsertRow(db, store, table, record, {store.maxKey(table.maxKey) + 1, recipientKey});
}

// Rewrites the rows of the record's recipient (getPK) in one table; gives
// the number of rows rewritten.
int UpdateRows(CompanyDatabase1095& db, Store& store, const TableSql& table, RecipientGENInfo& record)
{
    StatementUse update(store.prepared(table.update));
    const int keyPosition = genstore::BindColumns(*update, 1, table.columns, record, genstore::kUpdate, db);
    update->bindInt(keyPosition, record.getPK());
    return update->run();
}

// Rewrites the recipient's recipient_B_2 or recipient_B_3 row, storing one
// when it has none: recipients written by older editions may lack it, and the
// edit of that row must not be lost.
void UpdateOrAddDependentRow(CompanyDatabase1095& db, Store& store, const TableSql& table,
                             RecipientGENInfo& record)
{
    if (UpdateRows(db, store, table, record) == 0) {
        InsertDependentRow(db, store, table, record, record.getPK());
    }
}

// Stores the record's three rows under new keys; throws the wrapper's error.
int InsertRows(CompanyDatabase1095& db, Store& store, RecipientGENInfo& record)
{
    const int recipientKey = store.maxKey(ResponsibleSql().maxKey) + 1;
    InsertRow(db, store, ResponsibleSql(), record, {recipientKey});
    InsertDependentRow(db, store, CoveredSql(), record, recipientKey);
    InsertDependentRow(db, store, SponsorSql(), record, recipientKey);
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
    RecipientGENInfo trimmed = TrimmedFor(record, genstore::kTrim);
    return genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = aleStore();
        InsertRows(*this, store, trimmed);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_1(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = aleStore();
        InsertDependentRow(*this, store, CoveredSql(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_2(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = aleStore();
        InsertDependentRow(*this, store, SponsorSql(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_import(RecipientGENInfo record)
{
    // Imported texts are stored without trailing spaces from the start; the
    // origin-of-policy and SHOP texts stay as given.
    RecipientGENInfo trimmed = TrimmedFor(record, genstore::kImportTrim);
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        Store store = aleStore();
        InsertRows(*this, store, trimmed);
    });
}

bool CompanyDatabase1095::updateGENRecipientInfo(RecipientGENInfo record)
{
    // Every row the update rewrites is one that the trimming pass would match
    // (the update writes the company_FK that its conditions ask for), so the
    // trimmed texts are written at once.
    RecipientGENInfo trimmed = TrimmedFor(record, genstore::kTrim);
    return genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        Store store = aleStore();
        if (UpdateRows(*this, store, ResponsibleSql(), trimmed) == 0) {
            lw::ale::ThrowNotStored();
        }
        UpdateOrAddDependentRow(*this, store, SponsorSql(), trimmed);
        UpdateOrAddDependentRow(*this, store, CoveredSql(), trimmed);
    });
}

void CompanyDatabase1095::updateGENRecipientInfo_1(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        Store store = aleStore();
        UpdateRows(*this, store, CoveredSql(), *record);
    });
}

void CompanyDatabase1095::updateGENRecipientInfo_2(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        Store store = aleStore();
        UpdateRows(*this, store, SponsorSql(), *record);
    });
}

void CompanyDatabase1095::RemoveSpace_GenRecipient(RecipientGENInfo* record)
{
    RecipientGENInfo trimmed = TrimmedFor(*record, genstore::kTrim);
    const std::string key = genstore::SqlInt(trimmed.getPK());
    const std::string filer = genstore::SqlInt(trimmed.getCompany_FK());
    const auto trimmedValues = [&](const genstore::Columns<RecipientGENInfo>& columns) {
        return genstore::ValuesFor(columns, trimmed, genstore::kTrim, *this);
    };
    genstore::Run(*this, genstore::UpdateSql(kResponsibleTable, trimmedValues(genstore::RecipientColumns()),
                                             "pk = " + key + " and company_FK = " + filer));
    genstore::Run(*this,
                  genstore::UpdateSql(kSponsorTable, trimmedValues(genstore::SponsorColumns()),
                                      DependentCondition(trimmed.getPK()) + " and company_FK = " + filer));
    genstore::Run(*this, genstore::UpdateSql(kCoveredTable, trimmedValues(genstore::CoveredColumns()),
                                             DependentCondition(trimmed.getPK())));
}

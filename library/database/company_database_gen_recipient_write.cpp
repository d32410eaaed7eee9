// The write side of the Form 1095-B recipient store. A recipient's three rows
// are written in one transaction level together with the trimming pass, so a
// failure leaves none of them half-written, and a write inside a caller's
// transaction (an import batch) commits only its own level.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"

namespace genstore = lw::genstore;

namespace {

constexpr std::string_view kResponsibleTable = "recipient_B_1";
constexpr std::string_view kCoveredTable = "recipient_B_2";
constexpr std::string_view kSponsorTable = "recipient_B_3";

std::string DependentCondition(int recipientKey)
{
    return "recipient_B_1_FK = " + genstore::SqlInt(recipientKey);
}

void InsertResponsibleRow(CompanyDatabase1095& db, RecipientGENInfo& record, int recipientKey)
{
    auto values = genstore::ValuesFor(genstore::RecipientColumns(), record, genstore::kInsert, db);
    values.insert(values.begin(), {"pk", genstore::SqlInt(recipientKey)});
    genstore::Run(db, genstore::InsertSql(kResponsibleTable, values));
}

// Inserts a recipient_B_2 or recipient_B_3 row under the table's next key.
void InsertDependentRow(CompanyDatabase1095& db, std::string_view table,
                        const genstore::Columns<RecipientGENInfo>& columns, RecipientGENInfo& record,
                        int recipientKey)
{
    auto values = genstore::ValuesFor(columns, record, genstore::kInsert, db);
    values.insert(values.begin(), {{"pk", genstore::SqlInt(genstore::NextKey(db, table))},
                                   {"recipient_B_1_FK", genstore::SqlInt(recipientKey)}});
    genstore::Run(db, genstore::InsertSql(table, values));
}

void UpdateDependentRow(CompanyDatabase1095& db, std::string_view table,
                        const genstore::Columns<RecipientGENInfo>& columns, RecipientGENInfo& record)
{
    genstore::Run(db, genstore::UpdateSql(table, genstore::ValuesFor(columns, record, genstore::kUpdate, db),
                                          DependentCondition(record.getPK())));
}

// Stores the record's three rows under new keys; throws the wrapper's error.
int InsertRows(CompanyDatabase1095& db, RecipientGENInfo& record)
{
    const int recipientKey = genstore::NextKey(db, kResponsibleTable);
    InsertResponsibleRow(db, record, recipientKey);
    InsertDependentRow(db, kCoveredTable, genstore::CoveredColumns(), record, recipientKey);
    InsertDependentRow(db, kSponsorTable, genstore::SponsorColumns(), record, recipientKey);
    return recipientKey;
}

} // namespace

void CompanyDatabase1095::insertGENRecipientInfo(RecipientGENInfo record)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        record.setPK(InsertRows(*this, record));
        RemoveSpace_GenRecipient(&record);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_1(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        InsertDependentRow(*this, kCoveredTable, genstore::CoveredColumns(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_2(RecipientGENInfo* record, int recipientKey)
{
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] {
        InsertDependentRow(*this, kSponsorTable, genstore::SponsorColumns(), *record, recipientKey);
    });
}

void CompanyDatabase1095::insertGENRecipientInfo_import(RecipientGENInfo record)
{
    // Imported texts are stored without trailing spaces from the start; the
    // origin-of-policy and SHOP texts stay as given.
    RecipientGENInfo trimmed =
        genstore::TrimmedCopy(record, genstore::RecipientColumns(), genstore::kImportTrim);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::CoveredColumns(), genstore::kImportTrim);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::SponsorColumns(), genstore::kImportTrim);
    genstore::GuardedWrite(*this, "Unable to insert recipient info. ", [&] { InsertRows(*this, trimmed); });
}

void CompanyDatabase1095::updateGENRecipientInfo(RecipientGENInfo record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        genstore::Run(*this, genstore::UpdateSql(kResponsibleTable,
                                                 genstore::ValuesFor(genstore::RecipientColumns(), record,
                                                                     genstore::kUpdate, *this),
                                                 "pk = " + genstore::SqlInt(record.getPK())));
        UpdateDependentRow(*this, kSponsorTable, genstore::SponsorColumns(), record);
        UpdateDependentRow(*this, kCoveredTable, genstore::CoveredColumns(), record);
        RemoveSpace_GenRecipient(&record);
    });
}

void CompanyDatabase1095::updateGENRecipientInfo_1(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        UpdateDependentRow(*this, kCoveredTable, genstore::CoveredColumns(), *record);
    });
}

void CompanyDatabase1095::updateGENRecipientInfo_2(RecipientGENInfo* record)
{
    genstore::GuardedWrite(*this, "Unable to update recipient info. ", [&] {
        UpdateDependentRow(*this, kSponsorTable, genstore::SponsorColumns(), *record);
    });
}

void CompanyDatabase1095::RemoveSpace_GenRecipient(RecipientGENInfo* record)
{
    RecipientGENInfo trimmed = genstore::TrimmedCopy(*record, genstore::RecipientColumns(), genstore::kTrim);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::SponsorColumns(), genstore::kTrim);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::CoveredColumns(), genstore::kTrim);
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

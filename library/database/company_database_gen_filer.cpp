// The Form 1094-B filer side of CompanyDatabase1095: a filer is one row of
// companies_B and its issuer row in Companies_B_Issuer (linked by Company_FK);
// both are written, rewritten and deleted together.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"
#include "library/database/list_query.h"
#include "platform/system/text_conversion.h"

namespace genstore = lw::genstore;

namespace {

constexpr std::string_view kFilerTable = "companies_B";
constexpr std::string_view kIssuerTable = "Companies_B_Issuer";
// What a refusal for want of a key calls the new record.
constexpr const char* kRecordName = "filer";

std::string FilerCondition(int filerKey)
{
    return "pk = " + genstore::SqlInt(filerKey);
}

std::string IssuerCondition(int filerKey)
{
    return "Company_FK = " + genstore::SqlInt(filerKey);
}

void InsertIssuerRow(CompanyDatabase1095& db, const lw::store::Store& store, CompanyGENInfo& record,
                     int filerKey)
{
    auto values = genstore::ValuesFor(genstore::IssuerColumns(), record, genstore::kInsert);
    values.emplace_back("pk", genstore::SqlInt(lw::store::NewKey(store.db, kIssuerTable, kRecordName)));
    values.emplace_back("Company_FK", genstore::SqlInt(filerKey));
    genstore::Run(db, genstore::InsertSql(kIssuerTable, values));
}

// Rewrites the texts of the filer and its issuer row without trailing spaces.
// Throws the wrapper's error.
void TrimFiler(CompanyDatabase1095& db, const CompanyGENInfo& record)
{
    CompanyGENInfo trimmed = genstore::TrimmedCopy(record, genstore::FilerColumns(), genstore::kTrim);
    trimmed = genstore::TrimmedCopy(trimmed, genstore::IssuerColumns(), genstore::kTrim);
    const int filerKey = trimmed.getPK();
    genstore::Run(db,
                  genstore::UpdateSql(kFilerTable,
                                      genstore::ValuesFor(genstore::FilerColumns(), trimmed, genstore::kTrim),
                                      FilerCondition(filerKey)));
    genstore::Run(
        db, genstore::UpdateSql(kIssuerTable,
                                genstore::ValuesFor(genstore::IssuerColumns(), trimmed, genstore::kTrim),
                                IssuerCondition(filerKey)));
}

// The filer's row and its issuer row, each read through a prepared statement.
const lw::store::SqlText kFilerRow("select * from companies_B where pk = (?);");
const lw::store::SqlText kIssuerRow("select * from Companies_B_Issuer where Company_FK = (?);");

// Reads the columns that the pass reads from the row of the key; a key
// without a row leaves empty texts and -1.
void ReadRow(lw::store::Store& store, const lw::store::SqlText& sql, int key, CompanyGENInfo& record,
             const genstore::Columns<CompanyGENInfo>& columns, unsigned use)
{
    lw::store::StatementUse query(store.prepared(sql));
    query->bindInt(1, key);
    query->step();
    lw::store::ReadColumns(record, *query, columns, use);
}

bool HasRecipients(CompanyDatabase1095& db, int filerKey)
{
    const std::string sql =
        "select pk from recipient_B_1 where company_FK = " + genstore::SqlInt(filerKey) + ";";
    CppSQLite3Query query = db.runQuery(sql.c_str());
    return !query.atEnd();
}

// Appends one entry per row of the employer table, in key order.
void AppendCompanies(CompanyDatabase1095& db, std::string_view table, std::vector<COMPANYLISTSTRUCT>& list)
{
    const std::string sql = "select * from " + std::string(table) + " order by pk,name;";
    for (CppSQLite3Query query = db.runQuery(sql.c_str()); !query.atEnd(); query.stepRow()) {
        COMPANYLISTSTRUCT entry;
        entry.Name = lw::ToValidUtf8(query.getTextColumn("name", ""));
        entry.PK = query.getIntColumn("pk", -1);
        entry.EIN = db.DescrambleText(query.getTextColumn("EIN", ""));
        entry.Index = static_cast<int>(list.size());
        entry.Spare = 0;
        list.push_back(entry);
    }
}

} // namespace

int CompanyDatabase1095::getGENCompanyPK()
{
    return genstore::LargestKeyOrZero(*this, statementStore(), kFilerTable);
}

int CompanyDatabase1095::getIssuerPK()
{
    return genstore::LargestKeyOrZero(*this, statementStore(), kIssuerTable);
}

CompanyGENInfo CompanyDatabase1095::getCompanyInfo(int key)
{
    CompanyGENInfo record;
    try {
        lw::store::Store store = statementStore();
        ReadRow(store, kFilerRow, key, record, genstore::FilerColumns(), genstore::kRead);
        record.setType(0);
        ReadRow(store, kIssuerRow, key, record, genstore::IssuerColumns(), genstore::kRead);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get company info. ", error);
    }
    return record;
}

bool CompanyDatabase1095::insertCompanyInfo(CompanyGENInfo record)
{
    return genstore::GuardedWrite(*this, "Unable to insert company info. ", [&] {
        const int filerKey = lw::store::NewKey(statementStore().db, kFilerTable, kRecordName);
        auto values = genstore::ValuesFor(genstore::FilerColumns(), record, genstore::kInsert);
        values.insert(values.begin(), {"pk", genstore::SqlInt(filerKey)});
        genstore::Run(*this, genstore::InsertSql(kFilerTable, values));
        InsertIssuerRow(*this, statementStore(), record, filerKey);
        record.setPK(filerKey);
        TrimFiler(*this, record);
    });
}

void CompanyDatabase1095::InsertIssuerDetails(CompanyGENInfo* record, int filerKey)
{
    genstore::GuardedWrite(*this, "Unable to insert issuer details. ",
                           [&] { InsertIssuerRow(*this, statementStore(), *record, filerKey); });
}

bool CompanyDatabase1095::updateCompanyInfo(CompanyGENInfo record)
{
    return genstore::GuardedWrite(*this, "Unable to update company info. ", [&] {
        const int filerKey = record.getPK();
        const int filers = genstore::Run(
            *this, genstore::UpdateSql(
                       kFilerTable, genstore::ValuesFor(genstore::FilerColumns(), record, genstore::kUpdate),
                       FilerCondition(filerKey)));
        if (filers == 0) {
            lw::store::ThrowNotStored();
        }
        const int issuers = genstore::Run(
            *this,
            genstore::UpdateSql(kIssuerTable,
                                genstore::ValuesFor(genstore::IssuerColumns(), record, genstore::kUpdate),
                                IssuerCondition(filerKey)));
        // A filer stored without its issuer row gets one now, so that the
        // issuer's fields are kept.
        if (issuers == 0) {
            InsertIssuerRow(*this, statementStore(), record, filerKey);
        }
        TrimFiler(*this, record);
    });
}

void CompanyDatabase1095::RemoveSpace_GenCompany(CompanyGENInfo* record)
{
    TrimFiler(*this, *record);
}

std::vector<CompanyGENInfo> CompanyDatabase1095::execCompanyListQuery(std::string pattern, int direction,
                                                                      int /*unused*/)
{
    std::vector<CompanyGENInfo> filers;
    try {
        const std::string sql = "select * from " + std::string(kFilerTable) + " where name like '" +
                                lw::PrepareNamePattern(pattern) + "' ORDER BY name COLLATE NOCASE " +
                                lw::SortWord(direction);
        lw::store::Store store = statementStore();
        lw::store::Statement query(store.db, sql);
        while (query.step()) {
            CompanyGENInfo record;
            lw::store::ReadColumns(record, query, genstore::FilerColumns(), genstore::kList);
            record.setType(0);
            ReadRow(store, kIssuerRow, record.getPK(), record, genstore::IssuerColumns(), genstore::kList);
            filers.push_back(record);
        }
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to select company list. ", error);
    }
    return filers;
}

int CompanyDatabase1095::GetCompanyList(std::vector<COMPANYLISTSTRUCT>& list)
{
    list.clear();
    try {
        AppendCompanies(*this, kFilerTable, list);
        if (!list.empty()) {
            return static_cast<int>(list.size());
        }
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get company list. ", error);
    }
    // A file without Form 1094-B filers lists its Form 1094-C employers.
    list.clear();
    try {
        AppendCompanies(*this, "companies_C_1", list);
        return static_cast<int>(list.size());
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get company list. ", error);
        return -1;
    }
}

bool CompanyDatabase1095::deleteCompanyInfo(CompanyGENInfo record)
{
    const int filerKey = record.getPK();
    bool deleted = false;
    const bool committed = genstore::GuardedWrite(*this, "Unable to delete company info. ", [&] {
        // A filer with recipients stays.
        if (HasRecipients(*this, filerKey)) {
            return;
        }
        deleted = true;
        genstore::Run(*this,
                      "delete from " + std::string(kFilerTable) + " where " + FilerCondition(filerKey) + ";");
        genstore::Run(*this, "delete from " + std::string(kIssuerTable) + " where " +
                                 IssuerCondition(filerKey) + ";");
    });
    return committed && deleted;
}

int CompanyDatabase1095::deleteCompanyInfo1(CompanyGENInfo record)
{
    try {
        return HasRecipients(*this, record.getPK()) ? 1 : 0;
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to check company recipients. ", error);
        return 0;
    }
}

int CompanyDatabase1095::GetCompanyGENListCount()
{
    try {
        CppSQLite3Query query = runQuery("select count(*) as filers from companies_B;");
        return query.getIntColumn("filers", 0);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to count companies. ", error);
        return 0;
    }
}

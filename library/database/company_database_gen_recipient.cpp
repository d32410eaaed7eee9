// The read side of the Form 1095-B recipient store: key lookups, one
// recipient, a filer's recipients, the filtered and sorted lists, deletion and
// counts. A recipient is one row in each of recipient_B_1 (keyed by pk),
// recipient_B_2 (covered individuals) and recipient_B_3 (sponsor), the last
// two linked through recipient_B_1_FK.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"
#include "library/database/list_query.h"

#include <optional>

namespace genstore = lw::genstore;

namespace {

std::string RowsOf(std::string_view table, std::string_view keyColumn, int key)
{
    return "select * from " + std::string(table) + " where " + std::string(keyColumn) + " = " +
           genstore::SqlInt(key) + ";";
}

// The recipient_B_1 selection of the lists: the filers' recipients that pass
// name pattern (when given) and the status filter, sorted by last name and
// then first name in the given direction.
std::string RecipientSelection(const std::vector<int>& filerKeys,
                               const std::optional<std::string>& namePattern, int direction, int statusCode)
{
    std::string keys;
    for (int key : filerKeys) {
        keys += (keys.empty() ? "" : ", ") + genstore::SqlInt(key);
    }
    // An empty key list selects nothing.
    std::string sql = "select * from recipient_B_1 where (company_FK in (" + keys + ")) ";
    if (namePattern) {
        const std::string pattern = lw::PrepareNamePattern(*namePattern);
        sql += "and ((Lname like '" + pattern + "') or (respo_name like '" + pattern + "') or (Mname like '" +
               pattern + "')) ";
    }
    const std::string sort = lw::SortWord(direction);
    return sql + lw::StatusFilterClause(statusCode) + " ORDER BY Lname COLLATE NOCASE " + sort +
           ", respo_name COLLATE NOCASE " + sort + ";";
}

// Fills the covered individuals and the sponsor of a recipient read from
// recipient_B_1; true when both fills succeeded.
bool FillDependents(CompanyDatabase1095& db, RecipientGENInfo& record)
{
    const int key = record.getPK();
    CppSQLite3Query covered = db.runQuery(RowsOf("recipient_B_2", "recipient_B_1_FK", key).c_str());
    const bool coveredRead = db.FillRecipient1(record, covered);
    CppSQLite3Query sponsor = db.runQuery(RowsOf("recipient_B_3", "recipient_B_1_FK", key).c_str());
    return db.FillRecipient2(record, sponsor) && coveredRead;
}

// Runs a recipient_B_1 selection and returns its recipients, each completed
// with its other two rows when full is set. A recipient that cannot be read
// is left out; an error of the selection ends the list.
std::vector<RecipientGENInfo> ListRecipients(CompanyDatabase1095& db, const std::string& sql, bool full,
                                             bool needDependents, const char* failure)
{
    std::vector<RecipientGENInfo> recipients;
    try {
        for (CppSQLite3Query query = db.runQuery(sql.c_str()); !query.atEnd(); query.stepRow()) {
            RecipientGENInfo record;
            if (!db.FillRecipient(record, query)) {
                continue;
            }
            if (full) {
                const bool complete = FillDependents(db, record);
                if (needDependents && !complete) {
                    continue;
                }
            }
            recipients.push_back(record);
        }
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(db, failure, error);
    }
    return recipients;
}

// Reads one table's columns of the current row; false when that fails.
bool FillFrom(CompanyDatabase1095& db, RecipientGENInfo& record, CppSQLite3Query& query,
              const genstore::Columns<RecipientGENInfo>& columns, const char* failure)
{
    try {
        genstore::ReadColumns(record, query, columns, genstore::kRead, db);
        return true;
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(db, failure, error);
        return false;
    }
}

std::vector<int> KeysOf(const std::vector<CompanyGENInfo>& filers)
{
    std::vector<int> keys;
    keys.reserve(filers.size());
    for (CompanyGENInfo filer : filers) {
        keys.push_back(filer.getPK());
    }
    return keys;
}

} // namespace

int CompanyDatabase1095::getGENRecipientPK()
{
    return genstore::LargestKeyOrZero(*this, "recipient_B_1");
}

int CompanyDatabase1095::getGENRecipientPK_1()
{
    return genstore::LargestKeyOrZero(*this, "recipient_B_2");
}

int CompanyDatabase1095::getGENRecipientPK_2()
{
    return genstore::LargestKeyOrZero(*this, "recipient_B_3");
}

bool CompanyDatabase1095::FillRecipient(RecipientGENInfo& record, CppSQLite3Query& query)
{
    return FillFrom(*this, record, query, genstore::RecipientColumns(), "Unable to fill recipient info. ");
}

bool CompanyDatabase1095::FillRecipient1(RecipientGENInfo& record, CppSQLite3Query& query)
{
    return FillFrom(*this, record, query, genstore::CoveredColumns(), "Unable to fill covered individuals. ");
}

bool CompanyDatabase1095::FillRecipient2(RecipientGENInfo& record, CppSQLite3Query& query)
{
    return FillFrom(*this, record, query, genstore::SponsorColumns(), "Unable to fill sponsor info. ");
}

RecipientGENInfo CompanyDatabase1095::getRecipientInfo(int key)
{
    RecipientGENInfo record;
    try {
        CppSQLite3Query responsible = runQuery(RowsOf("recipient_B_1", "pk", key).c_str());
        CppSQLite3Query covered = runQuery(RowsOf("recipient_B_2", "recipient_B_1_FK", key).c_str());
        CppSQLite3Query sponsor = runQuery(RowsOf("recipient_B_3", "recipient_B_1_FK", key).c_str());
        FillRecipient(record, responsible);
        FillRecipient1(record, covered);
        FillRecipient2(record, sponsor);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get recipient info. ", error);
    }
    return record;
}

RecipientGENInfo CompanyDatabase1095::getGENRecipientInfo(int key)
{
    return getRecipientInfo(key);
}

std::vector<RecipientGENInfo> CompanyDatabase1095::getGENRecipients(int filerKey)
{
    return ListRecipients(*this, RowsOf("recipient_B_1", "company_FK", filerKey), true, true,
                          "Unable to select recipients. ");
}

std::vector<RecipientGENInfo> CompanyDatabase1095::getRecipientInfo1(int filerKey, int direction,
                                                                     int /*unused*/, int statusCode)
{
    return ListRecipients(*this, RecipientSelection({filerKey}, std::nullopt, direction, statusCode), false,
                          false, "Unable to select recipient list. ");
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::execRecipientGENListQuery(std::vector<CompanyGENInfo> filers, std::string pattern,
                                               int direction, int /*unused*/, int statusCode)
{
    return ListRecipients(*this, RecipientSelection(KeysOf(filers), pattern, direction, statusCode), false,
                          false, "Unable to select recipient list. ");
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::execRecipientGENListQueryimport(std::vector<CompanyGENInfo> filers, std::string pattern,
                                                     int direction, int /*unused*/, int statusCode)
{
    return ListRecipients(*this, RecipientSelection(KeysOf(filers), pattern, direction, statusCode), true,
                          false, "Unable to select recipient list. ");
}

void CompanyDatabase1095::deleteGENRecipient(RecipientGENInfo record)
{
    const std::string key = genstore::SqlInt(record.getPK());
    genstore::GuardedWrite(*this, "Unable to delete recipient. ", [&] {
        genstore::Run(*this, "delete from recipient_B_3 where recipient_B_1_FK = " + key + ";");
        genstore::Run(*this, "delete from recipient_B_2 where recipient_B_1_FK = " + key + ";");
        genstore::Run(*this, "delete from recipient_B_1 where pk = " + key + ";");
    });
}

int CompanyDatabase1095::GetRecipientGENListCount(int filerKey)
{
    try {
        const std::string sql = "select count(*) as recipients from recipient_B_1 where company_FK = " +
                                genstore::SqlInt(filerKey) + ";";
        CppSQLite3Query query = runQuery(sql.c_str());
        return query.getIntColumn("recipients", 0);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to count recipients. ", error);
        return 0;
    }
}

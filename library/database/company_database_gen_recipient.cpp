// The read side of the Form 1095-B recipient store: key lookups, one
// recipient, a filer's recipients, the filtered and sorted lists, deletion and
// counts. A recipient is one row in each of recipient_B_1 (keyed by pk),
// recipient_B_2 (covered individuals) and recipient_B_3 (sponsor), the last
// two linked through recipient_B_1_FK.

#include "library/database/company_database.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/company_database_gen_store.h"
#include "library/database/list_query.h"
#include "library/database/message_hook.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace genstore = lw::genstore;

namespace {

std::string RowsOf(std::string_view table, std::string_view keyColumn, int key)
{
    return "select * from " + std::string(table) + " where " + std::string(keyColumn) + " = " +
           genstore::SqlInt(key) + ";";
}

// The recipient_B_1 selection of the lists: the filers' recipients that pass
// name pattern (when given and not one for every name) and the status filter, sorted by last name and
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
    if (namePattern && !lw::MatchesEveryName(*namePattern)) {
        const std::string pattern = lw::PrepareNamePattern(*namePattern);
        sql += "and ((Lname like '" + pattern + "') or (respo_name like '" + pattern + "') or (Mname like '" +
               pattern + "')) ";
    }
    const std::string sort = lw::SortWord(direction);
    return sql + lw::StatusFilterClause(statusCode) + " ORDER BY Lname COLLATE NOCASE " + sort +
           ", respo_name COLLATE NOCASE " + sort + ";";
}

constexpr const char* kUnreadCaption = "Database Error";

// One child table of the recipients: the scan over all its rows, its columns
// and the text a failed read is reported under.
struct ChildTable {
    const lw::store::SqlText& scan;
    const genstore::Columns<RecipientGENInfo>& columns;
    const char* failure;
};

const ChildTable& CoveredChild()
{
    static const lw::store::SqlText scan("select * from recipient_B_2;");
    static const ChildTable table{scan, genstore::CoveredColumns(), "Unable to fill covered individuals. "};
    return table;
}

const ChildTable& SponsorChild()
{
    static const lw::store::SqlText scan("select * from recipient_B_3;");
    static const ChildTable table{scan, genstore::SponsorColumns(), "Unable to fill sponsor info. "};
    return table;
}

// Fills every listed recipient's columns of one child table in a single scan
// of that table, which is quicker than a lookup per recipient when a list
// holds many of them. A recipient takes the first of its rows in table
// order, as a lookup by recipient_B_1_FK gives it; one without a row reads
// as blanks. Throws the wrapper's error.
void FillChildren(lw::store::Store& store, std::vector<RecipientGENInfo>& recipients, const ChildTable& child)
{
    std::unordered_map<int, std::size_t> byKey;
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        byKey.emplace(recipients[i].getPK(), i);
    }
    std::vector<bool> filled(recipients.size(), false);
    lw::store::StatementUse scan(store.prepared(child.scan));
    const int recipientColumn = scan->index("recipient_B_1_FK");
    while (scan->step()) {
        if (scan->isNull(recipientColumn)) {
            continue;
        }
        const auto found = byKey.find(scan->intAt(recipientColumn));
        if (found == byKey.end() || filled[found->second]) {
            continue;
        }
        lw::store::ReadColumns(recipients[found->second], *scan, child.columns);
        filled[found->second] = true;
    }
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        if (!filled[i]) {
            lw::store::ReadColumns(recipients[i], *scan, child.columns);
        }
    }
}

// Runs a recipient_B_1 selection and returns its recipients, each completed
// with its other two rows when full is set. An error of the selection ends
// the list (a result without one of the columns gives none). A child table
// that cannot be read leaves its fields blank: the recipients are kept, and
// the failure is reported, since a list that silently lacks them would be
// taken for a filer without recipients.
std::vector<RecipientGENInfo> ListRecipients(CompanyDatabase1095& db, lw::store::Store store,
                                             const std::string& sql, bool full, const char* failure)
{
    std::vector<RecipientGENInfo> recipients;
    try {
        lw::store::Statement query(store.db, sql);
        while (query.step()) {
            RecipientGENInfo record;
            lw::store::ReadColumns(record, query, genstore::RecipientColumns());
            recipients.push_back(std::move(record));
        }
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(db, failure, error);
    }
    if (!full || recipients.empty()) {
        return recipients;
    }
    for (const ChildTable* child : {&CoveredChild(), &SponsorChild()}) {
        try {
            FillChildren(store, recipients, *child);
        } catch (const CppSQLite3Exception& error) {
            genstore::DropError(db, failure, error);
            lw::ShowLibraryMessage(kUnreadCaption,
                                   std::string(child->failure) +
                                       "The recipients are listed without them.\n\n" + ErrorReportText(error),
                                   lw::MessageKind::Error);
        }
    }
    return recipients;
}

// Reads one table's columns of the current row; false when that fails.
bool FillFrom(CompanyDatabase1095& db, RecipientGENInfo& record, CppSQLite3Query& query,
              const genstore::Columns<RecipientGENInfo>& columns, const char* failure)
{
    try {
        genstore::ReadColumns(record, query, columns, genstore::kRead);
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
    return genstore::LargestKeyOrZero(*this, statementStore(), "recipient_B_1");
}

int CompanyDatabase1095::getGENRecipientPK_1()
{
    return genstore::LargestKeyOrZero(*this, statementStore(), "recipient_B_2");
}

int CompanyDatabase1095::getGENRecipientPK_2()
{
    return genstore::LargestKeyOrZero(*this, statementStore(), "recipient_B_3");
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
        lw::store::Store store = statementStore();
        const struct {
            const genstore::RecipientSql& sql;
            const char* failure;
        } tables[] = {{genstore::ResponsibleSql(), "Unable to fill recipient info. "},
                      {genstore::CoveredSql(), "Unable to fill covered individuals. "},
                      {genstore::SponsorSql(), "Unable to fill sponsor info. "}};
        for (const auto& table : tables) {
            lw::store::StatementUse query(store.prepared(table.sql.select));
            query->bindInt(1, key);
            query->step();
            try {
                lw::store::ReadColumns(record, *query, table.sql.columns);
            } catch (const CppSQLite3Exception& error) {
                genstore::DropError(*this, table.failure, error);
            }
        }
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get recipient info. ", error);
    }
    return record;
}

RecipientGENInfo CompanyDatabase1095::getGENRecipientInfo(int key)
{
    return getRecipientInfo(key);
}

std::function<RecipientGENInfo(int)> CompanyDatabase1095::readGENRecipientsInListOrder(std::vector<int> keys,
                                                                                       bool whole)
{
    static const std::string responsibleSql = lw::store::RowsInListOrderSql(
        "recipient_B_1", "pk", lw::store::NamesOf(genstore::RecipientColumns()));
    static const std::string coveredSql = lw::store::RowsInListOrderSql(
        "recipient_B_2", "recipient_B_1_FK", lw::store::NamesOf(genstore::CoveredColumns()));
    static const std::string sponsorSql = lw::store::RowsInListOrderSql(
        "recipient_B_3", "recipient_B_1_FK", lw::store::NamesOf(genstore::SponsorColumns()));
    struct Rows {
        Rows(sqlite3* db, std::span<const int> keys, bool readCovered)
            : responsible(db, responsibleSql, keys), sponsor(db, sponsorSql, keys)
        {
            if (readCovered) {
                covered.emplace(db, coveredSql, keys);
            }
        }
        lw::store::RowsInListOrder responsible, sponsor;
        std::optional<lw::store::RowsInListOrder> covered;
    };
    const auto readOne = [this](int key) { return getRecipientInfo(key); };
    std::shared_ptr<Rows> rows;
    try {
        rows = std::make_shared<Rows>(statementStore().db, keys, whole);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get recipient info. ", error);
        return lw::store::ReadInListOrder<RecipientGENInfo>(std::move(keys), nullptr, readOne);
    }
    const auto readAt = [this, rows](std::size_t position) -> std::optional<RecipientGENInfo> {
        // As for one recipient: every table is read for every key, a missing
        // row reading as NULLs.
        RecipientGENInfo record;
        try {
            lw::store::ReadRowAt(rows->responsible, position, record, genstore::RecipientColumns());
            if (rows->covered) {
                lw::store::ReadRowAt(*rows->covered, position, record, genstore::CoveredColumns());
            }
            lw::store::ReadRowAt(rows->sponsor, position, record, genstore::SponsorColumns());
        } catch (const CppSQLite3Exception& error) {
            genstore::DropError(*this, "Unable to get recipient info. ", error);
            return std::nullopt;
        }
        return record;
    };
    return lw::store::ReadInListOrder<RecipientGENInfo>(std::move(keys), readAt, readOne);
}

void CompanyDatabase1095::readGENRecipientChecks(const std::vector<int>& keys, CheckedFields fields,
                                                 const std::function<void(const RecipientGENInfo&)>& each)
{
    // In the order of CheckedFields.
    static const lw::store::CheckedColumns<RecipientGENInfo> reads[] = {
        {"recipient_B_1", genstore::RecipientColumns(), {"respo_name", "Mname", "Lname", "validated"}},
        {"recipient_B_1",
         genstore::RecipientColumns(),
         {"respo_name", "Mname", "Lname", "taxID", "DOB", "street", "city", "state", "zip", "validated",
          "self"}},
        {"recipient_B_1", genstore::RecipientColumns(), {"corrected"}},
        {"recipient_B_1", genstore::RecipientColumns(), {"respo_name", "Lname", "corrected"}},
        {"recipient_B_3", genstore::SponsorColumns(), {"SponCheck", "name"}, "recipient_B_1_FK"},
    };
    const lw::store::CheckedColumns<RecipientGENInfo>& read = reads[static_cast<int>(fields)];
    std::size_t done = 0;
    try {
        lw::store::ReadEachInListOrder<RecipientGENInfo>(statementStore().db, read.sql, keys, read.columns,
                                                         each, done);
    } catch (const CppSQLite3Exception& error) {
        genstore::DropError(*this, "Unable to get recipient info. ", error);
    }
    // What the statement could not read is read key by key.
    for (; done < keys.size(); ++done) {
        each(getRecipientInfo(keys[done]));
    }
}

std::vector<RecipientGENInfo> CompanyDatabase1095::getGENRecipients(int filerKey)
{
    return ListRecipients(*this, statementStore(), RowsOf("recipient_B_1", "company_FK", filerKey), true,
                          "Unable to select recipients. ");
}

bool CompanyDatabase1095::readGENRecipientKeys(int filerKey, std::vector<int>& keys,
                                               const std::function<bool(std::size_t)>& read)
{
    lw::store::Statement query(statementStore().db, RowsOf("recipient_B_1", "company_FK", filerKey));
    return lw::store::ReadKeys(query, "pk", keys, read);
}

bool CompanyDatabase1095::readGENRecipient(int key, RecipientGENInfo& record)
{
    // As getGENRecipients: each child table's first row of the recipient, or blanks.
    lw::store::Store store = statementStore();
    for (const genstore::RecipientSql* table :
         {&genstore::ResponsibleSql(), &genstore::CoveredSql(), &genstore::SponsorSql()}) {
        lw::store::StatementUse query(store.prepared(table->select));
        query->bindInt(1, key);
        if (!query->step() && table == &genstore::ResponsibleSql()) {
            return false;
        }
        lw::store::ReadColumns(record, *query, table->columns);
    }
    return true;
}

std::vector<RecipientGENInfo> CompanyDatabase1095::getRecipientInfo1(int filerKey, int direction,
                                                                     int /*unused*/, int statusCode)
{
    return ListRecipients(*this, statementStore(),
                          RecipientSelection({filerKey}, std::nullopt, direction, statusCode), false,
                          "Unable to select recipient list. ");
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::execRecipientGENListQuery(std::vector<CompanyGENInfo> filers, std::string pattern,
                                               int direction, int /*unused*/, int statusCode)
{
    return ListRecipients(*this, statementStore(),
                          RecipientSelection(KeysOf(filers), pattern, direction, statusCode), false,
                          "Unable to select recipient list. ");
}

std::vector<RecipientGENInfo>
CompanyDatabase1095::execRecipientGENListQueryimport(std::vector<CompanyGENInfo> filers, std::string pattern,
                                                     int direction, int /*unused*/, int statusCode)
{
    return ListRecipients(*this, statementStore(),
                          RecipientSelection(KeysOf(filers), pattern, direction, statusCode), true,
                          "Unable to select recipient list. ");
}

bool CompanyDatabase1095::deleteGENRecipient(RecipientGENInfo record)
{
    static const lw::store::EmployeeDeleteSql kDelete("recipient_B_1", {"recipient_B_3", "recipient_B_2"},
                                                      "recipient_B_1_FK");
    return genstore::GuardedWrite(*this, "Unable to delete recipient. ",
                                  [&] { statementStore().deleteEmployee(kDelete, record.getPK()); });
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

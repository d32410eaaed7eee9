// The Form 1094-C employers: companies_C_1 (Parts I and II, status and e-file
// identifiers), companies_C_2 (the Part III monthly table) and companies_C_3
// (the Part IV aggregated-group members).
#include "library/database/company_database.h"
#include "library/database/company_database_ale_store.h"
#include "library/database/list_query.h"
#include "library/database/message_hook.h"

namespace {

using lw::store::Designated;
using lw::store::kInsert;
using lw::store::kTrim;
using lw::store::kUpdate;
using lw::store::Statement;
using lw::store::StatementUse;
using lw::store::Store;
using R = CompanyALEInfo;

constexpr const char* kRefusalText = "You cannot delete this employer since there are employee's still "
                                     "associated with it (You must delete all "
                                     "employee's from employer before deleting the employer.";
constexpr const char* kRefusalCaption = "Employer Delete Error.";

// The employer's row and its two child rows, found through Comp_C_1_FK.
const auto kEmployer = lw::store::MakeTableSql<R>("companies_C_1", {"pk"}, lw::ale::EmployerMainColumns(),
                                                  "pk = (?)", "pk = (?)");
const auto kMonthly =
    lw::store::MakeTableSql<R>("companies_C_2", {"Comp_C_1_FK", "pk"}, lw::ale::EmployerMonthlyColumns(),
                               "Comp_C_1_FK = (?)", "Comp_C_1_FK = (?)");
const auto kMembers =
    lw::store::MakeTableSql<R>("companies_C_3", {"Comp_C_1_FK", "pk"}, lw::ale::EmployerMemberColumns(),
                               "Comp_C_1_FK = (?)", "Comp_C_1_FK = (?)");
const lw::store::SqlText kEmployeeExists("select pk from recipient_C_1 where Company_FK = (?) limit 1;");

// The texts of the main row: what the employer list fills.
std::span<const lw::ale::Column<R>> EmployerTextColumns()
{
    static const auto columns = lw::store::TextColumnsOf(lw::ale::EmployerMainColumns());
    return columns;
}

// Reads one child row into the record and gives that row's own key (-1 without a row).
int ReadChildRow(Store& store, R& record, int employerKey, const lw::store::TableSql<R>& child)
{
    StatementUse query(store.prepared(child.select));
    query->bindInt(1, employerKey);
    query->step();
    lw::store::ReadColumns(record, *query, child.columns);
    const int pkIndex = query->index("pk");
    return query->hasRow() && !query->isNull(pkIndex) ? query->intAt(pkIndex) : -1;
}

void InsertChildRow(Store& store, R& record, int employerKey, const lw::store::TableSql<R>& child)
{
    const int key = store.newKey(child.maxKey, "employer");
    StatementUse insert(store.prepared(child.insert));
    insert->bindInt(1, employerKey);
    insert->bindInt(2, key);
    lw::store::BindColumns(*insert, 3, record, child.columns, kInsert, kTrim);
    insert->run();
}

// Rewrites the rows of the record's key, as an update or as the trimming of
// their texts; gives the number of rows rewritten.
int WriteRow(Store& store, R& record, const lw::store::TableSql<R>& table, unsigned purpose)
{
    StatementUse update(store.prepared(table.write(purpose)));
    const int next = lw::store::BindColumns(*update, 1, record, table.columns, purpose, kTrim);
    update->bindInt(next, record.getPK());
    return update->run();
}

// The employer's three rows, as an update or as the trimming of their texts.
// An update of an employer that is not stored fails; one whose child row is
// missing (older editions did not write the three rows atomically) stores it.
void WriteEmployer(Store& store, R& record, unsigned purpose)
{
    if (WriteRow(store, record, kEmployer, purpose) == 0 && purpose == kUpdate) {
        lw::store::ThrowNotStored();
    }
    for (const auto* child : {&kMonthly, &kMembers}) {
        if (WriteRow(store, record, *child, purpose) == 0 && purpose == kUpdate) {
            InsertChildRow(store, record, record.getPK(), *child);
        }
    }
}

} // namespace

// ------------------------------------------------------------------ keys

int CompanyDatabase1095::getCompanyALEPK()
{
    return attempt("Unable to get company key. ", 0,
                   [&] { return statementStore().maxKey(kEmployer.maxKey); });
}

int CompanyDatabase1095::getCompanyALEPK_1()
{
    return attempt("Unable to get company key. ", 0,
                   [&] { return statementStore().maxKey(kMonthly.maxKey); });
}

int CompanyDatabase1095::getCompanyALEPK_2()
{
    return attempt("Unable to get company key. ", 0,
                   [&] { return statementStore().maxKey(kMembers.maxKey); });
}

// ------------------------------------------------------------------ reading

CompanyALEInfo CompanyDatabase1095::getCompanyALEInfo(int pk)
{
    CompanyALEInfo failed;
    failed.setType(1);
    return attempt("Unable to get company info. ", failed, [&] {
        Store store = statementStore();
        R record;
        int key = -1;
        {
            StatementUse query(store.prepared(kEmployer.select));
            query->bindInt(1, pk);
            query->step();
            // The designated entity is read only when the employer names one.
            const int designIndex = query->index("IsDesign");
            const bool design =
                query->hasRow() && !query->isNull(designIndex) && query->intAt(designIndex) > 0;
            lw::store::ReadColumns(record, *query, lw::ale::EmployerMainColumns(), lw::store::kRead,
                                   design ? Designated::Read : Designated::Skip);
            const int pkIndex = query->index("pk");
            key = query->hasRow() && !query->isNull(pkIndex) ? query->intAt(pkIndex) : -1;
        }
        ReadChildRow(store, record, key, kMonthly);
        ReadChildRow(store, record, key, kMembers);
        record.setPK(key);
        record.setType(1);
        return record;
    });
}

bool CompanyDatabase1095::getCompanyALEInfo_1(CompanyALEInfo* info, int employerKey)
{
    return attempt("Unable to get company info. ", false, [&] {
        Store store = statementStore();
        ReadChildRow(store, *info, employerKey, kMonthly);
        return true;
    });
}

bool CompanyDatabase1095::getCompanyALEInfo_2(CompanyALEInfo* info, int employerKey)
{
    return attempt("Unable to get company info. ", false, [&] {
        Store store = statementStore();
        ReadChildRow(store, *info, employerKey, kMembers);
        return true;
    });
}

// ------------------------------------------------------------------ writing
//
// The stored texts are written already trimmed of their trailing blanks (the
// relief indicators of Part III excepted), so that no second pass over the
// rows is needed; the caller's record keeps its texts as they were. Each write
// runs in one transaction level: a failure rolls back all that it wrote.

bool CompanyDatabase1095::insertCompanyALEInfo(CompanyALEInfo info)
{
    return aleWrite("Unable to insert company info. ", [&](Store& store) {
        const int key = store.newKey(kEmployer.maxKey, "employer");
        {
            StatementUse insert(store.prepared(kEmployer.insert));
            insert->bindInt(1, key);
            lw::store::BindColumns(*insert, 2, info, lw::ale::EmployerMainColumns(), kInsert, kTrim);
            insert->run();
        }
        InsertChildRow(store, info, key, kMonthly);
        InsertChildRow(store, info, key, kMembers);
    });
}

bool CompanyDatabase1095::updateCompanyALEInfo(CompanyALEInfo info)
{
    return aleWrite("Unable to update company info. ",
                    [&](Store& store) { WriteEmployer(store, info, kUpdate); });
}

bool CompanyDatabase1095::RemoveSpace_ALECompany(CompanyALEInfo* info)
{
    CompanyALEInfo record = *info;
    return aleWrite("Unable to update company info. ",
                    [&](Store& store) { WriteEmployer(store, record, kTrim); });
}

bool CompanyDatabase1095::insertCompanyALEInfo_1(CompanyALEInfo* info, int employerKey)
{
    return aleWrite("Unable to insert company info. ",
                    [&](Store& store) { InsertChildRow(store, *info, employerKey, kMonthly); });
}

bool CompanyDatabase1095::insertCompanyALEInfo_2(CompanyALEInfo* info, int employerKey)
{
    return aleWrite("Unable to insert company info. ",
                    [&](Store& store) { InsertChildRow(store, *info, employerKey, kMembers); });
}

bool CompanyDatabase1095::updateCompanyALEInfo_1(CompanyALEInfo* info)
{
    return aleWrite("Unable to update company info. ",
                    [&](Store& store) { WriteRow(store, *info, kMonthly, kUpdate); });
}

bool CompanyDatabase1095::updateCompanyALEInfo_2(CompanyALEInfo* info)
{
    return aleWrite("Unable to update company info. ",
                    [&](Store& store) { WriteRow(store, *info, kMembers, kUpdate); });
}

// ------------------------------------------------------------------ list, counts, delete

std::vector<CompanyALEInfo> CompanyDatabase1095::execCompanyALEListQuery(std::string name, int sortDirection,
                                                                         int /*unused*/, int statusFilter)
{
    std::vector<CompanyALEInfo> employers;
    // After a failure the employers read so far are returned.
    attempt("Unable to select company list. ", [&] {
        Store store = statementStore();
        // The pattern has its quotes doubled, so it can stand between quotes.
        std::string sql = "select * from companies_C_1 where name like '";
        sql += lw::PrepareNamePattern(name, lw::PatternMatch::Anywhere);
        sql += "'";
        sql += lw::StatusFilterClause(statusFilter);
        sql += " ORDER BY name COLLATE NOCASE  ";
        sql += lw::SortWord(sortDirection);
        Statement query(store.db, sql);
        const int pkIndex = query.index("pk");
        while (query.step()) {
            R record;
            lw::store::ReadColumns(record, query, EmployerTextColumns());
            const int key = query.isNull(pkIndex) ? -1 : query.intAt(pkIndex);
            record.setPK(key);
            record.setMonthlyPK(ReadChildRow(store, record, key, kMonthly));
            record.setAGGPK(ReadChildRow(store, record, key, kMembers));
            record.setType(1);
            employers.push_back(std::move(record));
        }
    });
    return employers;
}

int CompanyDatabase1095::GetCompanyALEListCount()
{
    return attempt("Unable to count companies. ", 0,
                   [&] { return statementStore().count("select count(*) from companies_C_1;", -1); });
}

int CompanyDatabase1095::getNumberofALEEmployee(int employerKey)
{
    return attempt("Unable to count recipients. ", 0, [&] {
        return statementStore().count(
            "select count(*) from recipient_C_1 where Company_FK = (?) and printed = 1;", employerKey);
    });
}

int CompanyDatabase1095::deleteALECompanyInfo1(CompanyALEInfo info)
{
    return attempt("Unable to select recipients. ", 0,
                   [&] { return statementStore().exists(kEmployeeExists, info.getPK()) ? 1 : 0; });
}

bool CompanyDatabase1095::deleteALECompanyInfo(CompanyALEInfo info)
{
    const int key = info.getPK();
    bool refused = false;
    const bool done = aleWrite("Unable to delete company info. ", [&](Store& store) {
        refused = store.exists(kEmployeeExists, key);
        if (!refused) {
            store.run("delete from companies_C_3 where Comp_C_1_FK = (?);", key);
            store.run("delete from companies_C_2 where Comp_C_1_FK = (?);", key);
            store.run("delete from companies_C_1 where pk = (?);", key);
        }
    });
    if (done && refused) {
        // Shown once the transaction level is closed, so that no transaction
        // stays open while the box waits for the user.
        lw::ShowLibraryMessage(kRefusalCaption, kRefusalText, lw::MessageKind::Plain);
    }
    return done && !refused;
}

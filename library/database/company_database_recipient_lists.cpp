// The employee lists as the program shows them, for both form families: the
// key, the employer's key and the three names of each listed employee, read
// by one statement that names those five columns. The full lists of the
// stores read every column of all three tables of each employee; a list of
// names needs none of that.
#include "library/database/company_database.h"
#include "library/database/company_database_store_sql.h"
#include "library/database/list_query.h"

#include <optional>
#include <span>

namespace {

// What differs between the two families' lists.
struct ListTable {
    const char* table;
    const char* employerColumn;
    const char* firstNameColumn;
    lw::PatternMatch match;
    // The Form 1095-C list runs once per employer and appends; the Form
    // 1095-B list takes all filers in one statement.
    bool perEmployer;
};

constexpr ListTable kAleList = {"recipient_C_1", "Company_FK", "name", lw::PatternMatch::Anywhere, true};
constexpr ListTable kGenList = {"recipient_B_1", "company_FK", "respo_name", lw::PatternMatch::Start, false};

std::string ListSql(const ListTable& list, std::size_t employerCount, bool byName, int sortDirection,
                    int statusFilter)
{
    const std::string first = list.firstNameColumn;
    std::string sql = "select pk, " + std::string(list.employerColumn) + ", Lname, " + first +
                      ", Mname from " + list.table + " where (" + list.employerColumn + " in (";
    for (std::size_t i = 0; i < employerCount; ++i) {
        sql += i == 0 ? "?" : ", ?";
    }
    sql += ")) ";
    if (byName) {
        sql += "and ((Lname like :name) or (" + first + " like :name) or (Mname like :name)) ";
    }
    const std::string direction = lw::SortWord(sortDirection);
    sql += lw::StatusFilterClause(statusFilter);
    sql +=
        " ORDER BY Lname COLLATE NOCASE " + direction + ", " + first + " COLLATE NOCASE " + direction + ";";
    return sql;
}

// Texts read as the full record reads them: NULL as empty, older Windows-1252 bytes as UTF-8.
std::string TextAt(lw::store::Statement& rows, int column)
{
    return rows.isNull(column) ? std::string() : lw::ToValidUtf8(rows.textAt(column));
}

void ReadEntries(lw::store::Statement& rows, std::vector<RecipientListEntry>& out)
{
    while (rows.step()) {
        RecipientListEntry entry;
        entry.pk = rows.isNull(0) ? -1 : rows.intAt(0);
        entry.employerKey = rows.isNull(1) ? -1 : rows.intAt(1);
        entry.lastName = TextAt(rows, 2);
        entry.firstName = TextAt(rows, 3);
        entry.middleName = TextAt(rows, 4);
        out.push_back(std::move(entry));
    }
}

// One run of the statement: the employer keys first, then the name pattern.
void RunList(lw::store::Statement& rows, std::span<const int> employerKeys, const std::string* pattern,
             std::vector<RecipientListEntry>& out)
{
    lw::store::StatementUse use(rows);
    int position = 1;
    for (int key : employerKeys) {
        rows.bindInt(position++, key);
    }
    if (pattern != nullptr) {
        rows.bindText(position, *pattern);
    }
    ReadEntries(rows, out);
}

// Runs the list for the employers; after a failure the entries read so far stay in `out`.
void ListEntries(lw::store::Store store, const ListTable& list, const std::vector<int>& employerKeys,
                 const std::optional<std::string>& name, int sortDirection, int statusFilter,
                 std::vector<RecipientListEntry>& out)
{
    const bool byName = name && !lw::MatchesEveryName(*name);
    const std::string pattern = byName ? lw::LikePattern(*name, list.match) : std::string();
    const std::string* bound = byName ? &pattern : nullptr;
    if (!list.perEmployer) {
        lw::store::Statement rows(store.db,
                                  ListSql(list, employerKeys.size(), byName, sortDirection, statusFilter));
        RunList(rows, employerKeys, bound, out);
        return;
    }
    lw::store::Statement rows(store.db, ListSql(list, 1, byName, sortDirection, statusFilter));
    for (const int& key : employerKeys) {
        RunList(rows, std::span<const int>(&key, 1), bound, out);
    }
}

} // namespace

std::vector<RecipientListEntry>
CompanyDatabase1095::listALERecipientEntries(const std::vector<int>& employerKeys,
                                             const std::optional<std::string>& name, int sortDirection,
                                             int statusFilter)
{
    std::vector<RecipientListEntry> entries;
    attempt("Unableto select recipient list. ", [&] {
        ListEntries(statementStore(), kAleList, employerKeys, name, sortDirection, statusFilter, entries);
    });
    return entries;
}

std::vector<RecipientListEntry>
CompanyDatabase1095::listGENRecipientEntries(const std::vector<int>& filerKeys,
                                             const std::optional<std::string>& name, int sortDirection,
                                             int statusFilter)
{
    std::vector<RecipientListEntry> entries;
    attempt("Unable to select recipient list. ", [&] {
        ListEntries(statementStore(), kGenList, filerKeys, name, sortDirection, statusFilter, entries);
    });
    return entries;
}

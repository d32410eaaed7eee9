/*
 * Reads the employer list of a company database file other than the open one, through a
 * ReadOnlyDatabase opened with a short busy wait. Both functions walk the two employer tables in
 * one fixed order and skip a table the file lacks. Any CppSQLite3Exception turns the whole answer
 * into nullopt, so a list read only in part is never returned. Names pass through ToValidUtf8, and
 * ReadEmployers also descrambles the EIN column.
 */
#include "library/interface/employer_names.h"

#include "library/database/lw_database.h"
#include "library/database/read_only_database.h"
#include "platform/system/text_conversion.h"

namespace lw {

namespace {

// A file another program is writing is waited for a short while only: the
// search tries it once more and then moves on.
constexpr int kBusyMs = 2000;

// The employer tables in the order the names are listed.
constexpr const char* kEmployerTables[] = {"companies_B", "companies_C_1"};

} // namespace

std::optional<std::vector<std::string>> ReadEmployerNames(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        // A file that cannot be opened gives nullopt, while a file that has neither table gives an
        // empty list.
        if (!db.Open(path, kBusyMs)) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const char* table : kEmployerTables) {
            if (!db.HasTable(table)) {
                continue;
            }
            // The table name goes into the SQL as a quoted identifier through the "%w" conversion,
            // not as a value.
            const std::string sql = SqlFormat("select name from \"%w\" order by pk;", table);
            for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
                names.push_back(ToValidUtf8(query.getTextColumn("name", "")));
            }
        }
        return names;
    } catch (const CppSQLite3Exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<StoredEmployer>> ReadEmployers(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        if (!db.Open(path, kBusyMs)) {
            return std::nullopt;
        }
        std::vector<StoredEmployer> employers;
        for (const char* table : kEmployerTables) {
            if (!db.HasTable(table)) {
                continue;
            }
            // Compares pointers: `table` always comes from the same array, so only the first entry
            // counts as the Form 1094-B filers.
            const bool ale = table != kEmployerTables[0];
            const std::string sql = SqlFormat("select pk, name, EIN from \"%w\" order by pk, name;", table);
            for (CppSQLite3Query query = db.runQuery(sql); !query.atEnd(); query.stepRow()) {
                // A row without a pk is listed with key -1, and a missing name or EIN becomes "".
                employers.push_back({ale, query.getIntColumn("pk", -1),
                                     ToValidUtf8(query.getTextColumn("name", "")),
                                     lwDatabase::DescrambleText(query.getTextColumn("EIN", ""))});
            }
        }
        return employers;
    } catch (const CppSQLite3Exception&) {
        return std::nullopt;
    }
}

} // namespace lw

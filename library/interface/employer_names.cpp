#include "library/interface/employer_names.h"

#include "library/database/sqlite_wrapper.h"
#include "platform/system/text_conversion.h"

#include <sqlite3.h>

namespace lw {

namespace {

// A connection that can only read; opening never creates the file.
class ReadOnlyDatabase : public CppSQLite3DB {
public:
    bool Open(const std::string& path)
    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite_detail::ConnectionHandle handle(raw);
        if (rc != SQLITE_OK) {
            return false;
        }
        // A file another program is writing is waited for a short while only:
        // the search tries it once more and then moves on.
        sqlite3_busy_timeout(raw, kBusyMs);
        setConnection(std::move(handle));
        return true;
    }

private:
    static constexpr int kBusyMs = 2000;
};

// The employer tables in the order the names are listed.
constexpr const char* kEmployerTables[] = {"companies_B", "companies_C_1"};

bool HasTable(ReadOnlyDatabase& db, const char* table)
{
    CppSQLite3Query query =
        db.runQuery(SqlFormat("select name from sqlite_master where type='table' and name=%Q;", table));
    return !query.atEnd();
}

} // namespace

std::optional<std::vector<std::string>> ReadEmployerNames(const std::string& path)
{
    try {
        ReadOnlyDatabase db;
        if (!db.Open(path)) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        for (const char* table : kEmployerTables) {
            if (!HasTable(db, table)) {
                continue;
            }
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

} // namespace lw

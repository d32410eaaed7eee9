/*
 * Implements the database test helpers. These are per-test temporary folders that HOME and the XDG
 * variables point into, a statement recorder hooked on sqlite3_trace_v2, and thin sqlite3 wrappers
 * that report failures through gtest without stopping the test.
 */
#include "database_test_support.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace lwtest {

namespace fs = std::filesystem;

void TempFolderTest::SetUp()
{
    // Process id plus this counter gives each test its own folder, within one process and across
    // processes running side by side.
    static std::atomic<int> serial{0};
    folder_ =
        fs::temp_directory_path() / ("lw-db-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // Clears anything left by an earlier run that had the same process id.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home");
    // The last argument 1 overwrites values set by an earlier test or by the environment.
    setenv("HOME", (folder_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ / "home/.local/share").c_str(), 1);
    setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
}

void TempFolderTest::TearDown()
{
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(folder_, ec);
}

StatementLog::StatementLog(sqlite3* db) : db_(db)
{
    // The lambda captures nothing, so it converts to the plain function pointer SQLite needs.
    // `this` goes in as the context, which is why StatementLog cannot be copied.
    sqlite3_trace_v2(
        db_, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* statement, void*) {
            // Bound parameters appear substituted. A null result is stored as an empty string.
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            static_cast<StatementLog*>(context)->statements_.emplace_back(sql != nullptr ? sql : "");
            sqlite3_free(sql);
            return 0;
        },
        this);
}

StatementLog::~StatementLog()
{
    // Unregisters the callback so SQLite no longer calls into this destroyed object.
    sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

int StatementLog::count(const std::string& sql) const
{
    int n = 0;
    for (const std::string& s : statements_) {
        n += s == sql ? 1 : 0;
    }
    return n;
}

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // Non-fatal check: the test goes on after a failed statement.
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
}

std::vector<std::string> Column(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> values;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sql << ": " << sqlite3_errmsg(db);
    // If prepare fails, statement stays null and the loop reads nothing.
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "<null>");
    }
    sqlite3_finalize(statement);
    return values;
}

std::string Scalar(sqlite3* db, const std::string& sql)
{
    const auto values = Column(db, sql);
    EXPECT_EQ(values.size(), 1u) << sql;
    // No row gives an empty string, and several rows give the first; both also fail the size check
    // above.
    return values.empty() ? std::string() : values.front();
}

RawDb::RawDb(const std::string& path)
{
    // SQLite creates the file when it is missing. The destructor closes the handle even if the
    // open failed.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK) << path;
}

RawDb::~RawDb()
{
    sqlite3_close(db_);
}

// Example with count 70: 69, 68, 67, 66, 500, -1, 66, 66, 65 … 0, so count + 4 keys in all. Key 66
// appears three times, and the insert needs count of at least 3.
std::vector<int> BatchReadKeys(int count)
{
    std::vector<int> keys;
    for (int key = count - 1; key >= 0; --key) {
        keys.push_back(key);
    }
    keys.insert(keys.begin() + 3, {66, 500, -1, 66});
    return keys;
}

} // namespace lwtest

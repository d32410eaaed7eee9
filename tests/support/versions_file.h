/*
 * Builds a versions database in SQLite at a scratch path and returns the file's bytes, so that a
 * test's local server can hand them out. VersionsFile's fields choose the contents: the
 * versionList rows, an optional mostRecentVersion row, and the schema number. Flags can swap
 * either table for a view that never ends, or leave out the recent table. Bytes deletes the
 * scratch file before and after each build, so every call starts from an empty database and leaves
 * nothing behind.
 */
#pragma once
// The versions database that the update server holds, built as bytes for a
// local server to serve: one versionList row per entry, the newest edition,
// and the faults a damaged file may carry.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

namespace lw::test {

inline std::string ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes exactly as SQLite wrote them, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    // ASSERT_EQ in a void function returns only from Exec. The test is marked failed, but the
    // caller goes on with its next statement.
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
}

// One versionList row; an empty optional is stored as NULL.
struct VersionRow {
    int year = 2025;
    int efile = 1;
    std::optional<int> patchVers = 1;
    std::string patchPage = "https://www.larchwell.example/patch";
    std::string patchUrl = "https://updates.larchwell.example/patches/setup-25.0.2.run";
};
struct RecentRow {
    int majorVers = 25;
    int updateVers = 0;
};

// A versions database as the update server holds it, as bytes.
struct VersionsFile {
    // One default row, so the plain file has a single patch entry for 2025.
    std::vector<VersionRow> rows{VersionRow{}};
    std::optional<RecentRow> recent = RecentRow{};
    int schemaVersion = 1;
    bool withRecentTable = true;
    // A view in place of a table: one that never ends.
    bool versionAsView = false;
    bool versionListAsView = false;

    std::string Bytes(const std::filesystem::path& scratch) const
    {
        std::filesystem::remove(scratch);
        sqlite3* db = nullptr;
        sqlite3_open(scratch.c_str(), &db);
        // Counts up from 1 with no bound. The views below keep only x < 0, which no row meets, so
        // SQLite keeps counting and a query never gets a row or an end.
        const std::string endless = "with recursive n(x) as (select 1 union all select x + 1 from n) ";
        if (versionAsView) {
            Exec(db, "create view version as " + endless + "select x as version from n where x < 0;");
        } else {
            Exec(db, "create table version (version INT);");
            Exec(db, "insert into version values (" + std::to_string(schemaVersion) + ");");
        }
        if (versionListAsView) {
            Exec(db, "create view versionList as " + endless +
                         "select 2025 as year, 1 as efile, 25 as majorVers, 0 as updateVers, x as patchVers, "
                         "'' as winPatchWebPageURL, '' as winPatchURL, '' as winPatchFileName from n where x "
                         "< 0;");
        } else {
            Exec(db,
                 "create table versionList (year INT, efile INT, majorVers INT, updateVers INT, patchVers "
                 "INT, "
                 "macPatchWebPageURL TEXT, macPatchURL TEXT, macPatchFileName TEXT, winPatchWebPageURL TEXT, "
                 "winPatchURL TEXT, winPatchFileName TEXT);");
        }
        // With versionList as a view there is nothing to insert into, so the rows are skipped.
        for (const VersionRow& row : versionListAsView ? std::vector<VersionRow>{} : rows) {
            const std::string patch = row.patchVers ? std::to_string(*row.patchVers) : "NULL";
            // Columns majorVers and updateVers are always 25 and 0 here. The mac columns and the
            // file name hold fixed filler.
            Exec(db, "insert into versionList values (" + std::to_string(row.year) + ", " +
                         std::to_string(row.efile) + ", 25, 0, " + patch +
                         ", 'mac page', 'mac url', 'mac.dmg', '" + row.patchPage + "', '" + row.patchUrl +
                         "', 'setup.run');");
        }
        if (withRecentTable) {
            Exec(db, "create table mostRecentVersion (majorVers INT, updateVers INT, patchVers INT, "
                     "macUpdateWebPageURL TEXT, winUpdateWebPageURL TEXT);");
            // With the table but no recent row, the table exists and is empty.
            if (recent) {
                Exec(db, "insert into mostRecentVersion values (" + std::to_string(recent->majorVers) + ", " +
                             std::to_string(recent->updateVers) +
                             ", 0, 'mac', 'https://www.larchwell.example/new');");
            }
        }
        // The database is closed before it is read, so its writes are in the file.
        sqlite3_close(db);
        const std::string bytes = ReadFile(scratch);
        std::filesystem::remove(scratch);
        return bytes;
    }
};

} // namespace lw::test

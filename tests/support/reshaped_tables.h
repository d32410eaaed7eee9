#pragma once
// Tables of a company file made again as another SQLite tool leaves them, in
// shapes the file check accepts: other declared types, a key that is the
// rowid, no rowids at all, the columns in another order, or rows numbered
// anew as a dump read back numbers them. The rows, their order and the
// tables' indexes are kept. Also every row of a table, rowid first, to
// compare two files by.

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace lw::test {

// A column as the file declares it.
struct DeclaredColumn {
    std::string name;
    std::string type; // without the key clause
    bool key = false;
};

struct TableShape {
    // The column's declaration in the table made again ("name TYPE ..."); as
    // the file declared it when none.
    std::function<std::string(const DeclaredColumn&)> declare = nullptr;
    bool withoutRowid = false;
    bool reversedColumns = false;
    // Rows get new rowids in their order (a table whose key is its rowid
    // takes its key); a table without rowids keeps none.
    bool renumbered = false;
};

// "name TYPE PRIMARY KEY" as the file declares the column.
inline std::string AsDeclared(const DeclaredColumn& column)
{
    return column.name + (column.type.empty() ? "" : " " + column.type) + (column.key ? " PRIMARY KEY" : "");
}

namespace detail {

inline void Run(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql.substr(0, 300) << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
}

// The texts of one column of a query's rows.
inline std::vector<std::string> Texts(sqlite3* db, const std::string& sql, int column)
{
    std::vector<std::string> texts;
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(query) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
        texts.emplace_back(text != nullptr ? text : "");
    }
    sqlite3_finalize(query);
    return texts;
}

} // namespace detail

// Makes each of the file's `tables` again in the shape, in one transaction.
inline void ReshapeTables(const std::string& path, const std::vector<std::string>& tables,
                          const TableShape& shape)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    detail::Run(db, "begin;");
    for (const std::string& table : tables) {
        const std::vector<std::string> names = detail::Texts(db, "pragma table_info('" + table + "');", 1);
        const std::vector<std::string> types = detail::Texts(db, "pragma table_info('" + table + "');", 2);
        const std::vector<std::string> keys = detail::Texts(db, "pragma table_info('" + table + "');", 5);
        const std::vector<std::string> indexes = detail::Texts(
            db,
            "select sql from sqlite_master where type = 'index' and sql is not null and tbl_name = '" +
                table + "';",
            0);
        std::vector<DeclaredColumn> columns;
        for (std::size_t i = 0; i < names.size(); ++i) {
            columns.push_back({names[i], types[i], keys[i] != "0"});
        }
        if (shape.reversedColumns) {
            std::reverse(columns.begin(), columns.end());
        }
        std::string declared;
        std::string listed;
        for (const DeclaredColumn& column : columns) {
            declared +=
                (declared.empty() ? "" : ", ") + (shape.declare ? shape.declare(column) : AsDeclared(column));
            listed += (listed.empty() ? "" : ", ") + column.name;
        }
        const std::string rowid = shape.renumbered || shape.withoutRowid ? "" : "rowid, ";
        detail::Run(db, "create table lw_reshaped (" + declared + ")" +
                            (shape.withoutRowid ? " without rowid" : "") + "; insert into lw_reshaped (" +
                            rowid + listed + ") select " + rowid + listed + " from " + table +
                            " order by rowid; drop table " + table + "; alter table lw_reshaped rename to " +
                            table + ";");
        for (const std::string& index : indexes) {
            detail::Run(db, index + ";");
        }
    }
    detail::Run(db, "commit;");
    sqlite3_close(db);
}

// Every row of a table in rowid order, rowid first, each value by its
// column's name, storage class and bytes.
inline std::vector<std::string> TableRows(const std::string& path, const std::string& table)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    const std::string sql = "select rowid, * from " + table + " order by rowid;";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(query); ++i) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, i));
            row += std::string(sqlite3_column_name(query, i)) + "=" +
                   std::to_string(sqlite3_column_type(query, i)) + ":" +
                   std::string(bytes == nullptr ? "" : bytes, std::size_t(sqlite3_column_bytes(query, i))) +
                   "|";
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

} // namespace lw::test

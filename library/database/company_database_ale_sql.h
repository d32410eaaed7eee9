#pragma once
// The statements of the Form 1094-C/1095-C store: prepared statements kept for
// the life of the connection, values bound as parameters, and the SQL texts,
// bindings and row readers generated from the column tables. Internal to the
// library.

#include "library/database/company_database_ale_columns.h"
#include "library/database/lw_database.h"
#include "library/database/text_helpers.h"
#include "platform/system/text_conversion.h"

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lw::ale {

// One prepared statement. Every failure is thrown as a CppSQLite3Exception.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bindInt(int position, int value);
    void bindText(int position, const std::string& value);

    // Steps once: true when the statement stands on a row.
    bool step();
    bool hasRow() const { return hasRow_; }
    // Runs a statement that returns no rows and gives the number of rows it changed.
    int run();
    int parameterCount() const;
    // Ready for the next use: no row, no bindings.
    void reset() noexcept;

    // The index of a result column by its exact, case-sensitive name.
    int index(const char* name);
    bool isNull(int column) const;
    int intAt(int column, const char* name) const;
    std::string textAt(int column, const char* name) const;

    // The result columns of a column table, resolved once per statement.
    template <class R> const std::vector<int>& indexes(std::span<const Column<R>> columns)
    {
        auto found = resolved_.find(columns.data());
        if (found != resolved_.end()) {
            return found->second;
        }
        std::vector<int> result;
        result.reserve(columns.size());
        for (const auto& column : columns) {
            result.push_back(index(column.name));
        }
        return resolved_.emplace(columns.data(), std::move(result)).first->second;
    }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool hasRow_ = false;
    std::unordered_map<std::string, int> names_;
    std::unordered_map<const void*, std::vector<int>> resolved_;
};

// Resets its statement when the scope ends, whatever happened in it.
class StatementUse {
public:
    explicit StatementUse(Statement& statement) : statement_(statement) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() { statement_.reset(); }
    Statement* operator->() { return &statement_; }
    Statement& operator*() { return statement_; }

private:
    Statement& statement_;
};

// The prepared statements of one connection, keyed by their SQL text (texts
// built once and kept for the process). A different connection drops them all.
class StatementCache {
public:
    Statement& get(sqlite3* db, const std::string& sql);
    void clear() noexcept;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const std::string*, std::unique_ptr<Statement>> statements_;
};

// Ends a write whose record has no stored row to rewrite: the write rolls
// back and answers false instead of reporting a change that was not made.
[[noreturn]] void ThrowNotStored();

// What a store operation works with: the open connection and its statements.
struct Store {
    sqlite3* db;
    StatementCache& cache;

    Statement& prepared(const std::string& sql) { return cache.get(db, sql); }
    // The highest key of a "select max(PK) as newest" query; -1 for an empty table.
    int maxKey(const std::string& sql);
    // Whether a query with one key parameter yields a row.
    bool exists(const std::string& sql, int key);
    // The single number a count query yields; the key is bound when the query takes one.
    int count(const char* sql, int key);
    // Runs a statement with one key parameter.
    void run(const char* sql, int key);
};

// A result row of the wrapper's cursor seen through the interface of Statement,
// so that the public fillers and the store's own readers share one reader.
class QueryRow {
public:
    explicit QueryRow(CppSQLite3Query& query) : query_(query) {}
    bool hasRow() const { return !query_.atEnd(); }
    template <class R> std::vector<int> indexes(std::span<const Column<R>> columns)
    {
        std::vector<int> result;
        result.reserve(columns.size());
        for (const auto& column : columns) {
            result.push_back(query_.columnIndex(column.name));
        }
        return result;
    }
    bool isNull(int column) const { return query_.columnType(column) == 5; }
    int intAt(int, const char* name) const { return query_.getIntColumn(name, -1); }
    std::string textAt(int, const char* name) const { return query_.getTextColumn(name, ""); }

private:
    CppSQLite3Query& query_;
};

// ------------------------------------------------------------ generated SQL

enum class Purpose : unsigned char { Insert, Update, Trim };

template <class R> bool WrittenFor(const Column<R>& column, Purpose purpose)
{
    switch (purpose) {
    case Purpose::Insert:
        return true;
    case Purpose::Update:
        return column.written != Written::OneOnInsertOnly;
    case Purpose::Trim:
        return column.trimmed;
    }
    return false;
}

// "insert into TABLE (KEYS..., COLUMNS...) values (?, ...)".
template <class R>
std::string InsertSql(const char* table, std::span<const char* const> keys,
                      std::span<const Column<R>> columns)
{
    std::string names;
    std::string values;
    auto add = [&](const char* name) {
        if (!names.empty()) {
            names += ", ";
            values += ", ";
        }
        names += name;
        values += '?';
    };
    for (const char* key : keys) {
        add(key);
    }
    for (const auto& column : columns) {
        add(column.name);
    }
    return "insert into " + std::string(table) + " (" + names + ") values (" + values + ");";
}

// "update TABLE set COLUMN = ?, ... where WHERE", the where clause holding its own parameters.
template <class R>
std::string UpdateSql(const char* table, std::span<const Column<R>> columns, Purpose purpose,
                      const char* where)
{
    std::string sql = "update " + std::string(table) + " set ";
    bool first = true;
    for (const auto& column : columns) {
        if (!WrittenFor(column, purpose)) {
            continue;
        }
        if (!first) {
            sql += ", ";
        }
        first = false;
        sql += column.name;
        sql += " = ?";
    }
    return sql + " where " + where + ";";
}

// Every statement the store runs on one table, built once from its column table.
// The statement cache keys on the addresses of these texts.
template <class R> struct TableSql {
    std::string table;
    std::span<const Column<R>> columns;
    std::string maxKey; // "newest": the highest pk
    std::string select; // the row of one key
    std::string insert; // the keys, then the columns
    std::string update; // the columns, then the parameters of the where clause
    std::string trim;   // the trimmed texts, then the same parameters

    const std::string& write(Purpose purpose) const { return purpose == Purpose::Trim ? trim : update; }
};

template <class R>
TableSql<R> MakeTableSql(const char* table, std::initializer_list<const char*> keys,
                         std::span<const Column<R>> columns, const char* selectWhere, const char* writeWhere)
{
    TableSql<R> sql;
    sql.table = table;
    sql.columns = columns;
    sql.maxKey = "select max(PK) as newest from " + sql.table + ";";
    sql.select = "select * from " + sql.table + " where " + selectWhere + ";";
    sql.insert = InsertSql(table, keys, columns);
    sql.update = UpdateSql(table, columns, Purpose::Update, writeWhere);
    sql.trim = UpdateSql(table, columns, Purpose::Trim, writeWhere);
    return sql;
}

// The text a column stores: trimmed where the column is kept trimmed, then
// scrambled for identifying numbers.
inline std::string StoredText(std::string text, bool trimmed, bool scrambled)
{
    if (trimmed) {
        TrimTrailingSpaces(text);
    }
    return scrambled ? lwDatabase::ScrambleText(std::move(text)) : text;
}

// Binds the record's values from position `first` on; returns the next position.
template <class R>
int BindColumns(Statement& statement, int first, R& record, std::span<const Column<R>> columns,
                Purpose purpose)
{
    int position = first;
    for (const auto& column : columns) {
        if (!WrittenFor(column, purpose)) {
            continue;
        }
        switch (column.kind) {
        case Kind::Text:
        case Kind::Scrambled:
            statement.bindText(
                position, StoredText(column.getText(record), column.trimmed, column.kind == Kind::Scrambled));
            break;
        case Kind::Int:
            statement.bindInt(position, purpose == Purpose::Insert && column.written != Written::Always
                                            ? 1
                                            : column.getInt(record));
            break;
        case Kind::Flag:
        case Kind::FlagNonZero:
            statement.bindInt(position, column.getFlag(record) ? 1 : 0);
            break;
        }
        ++position;
    }
    return position;
}

enum class Designated : unsigned char { Read, Skip };

// Fills the record from the current row. Every column is looked up before any
// field is stored, so a row that lacks a column changes nothing. Without a row
// every column reads as NULL.
template <class R, class Row>
void ReadColumns(R& record, Row& row, std::span<const Column<R>> columns,
                 Designated designated = Designated::Read)
{
    const auto& indexes = row.indexes(columns);
    const bool hasRow = row.hasRow();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        if (column.designated && designated == Designated::Skip) {
            continue;
        }
        const int index = indexes[i];
        const bool null = !hasRow || row.isNull(index);
        switch (column.kind) {
        case Kind::Text:
            // Older Windows editions stored Windows-1252 text.
            column.setText(record, null ? std::string() : lw::ToValidUtf8(row.textAt(index, column.name)));
            break;
        case Kind::Scrambled:
            column.setText(
                record, null ? std::string()
                             : lw::ToValidUtf8(lwDatabase::DescrambleText(row.textAt(index, column.name))));
            break;
        case Kind::Int:
            column.setInt(record, null ? -1 : row.intAt(index, column.name));
            break;
        case Kind::Flag:
            column.setFlag(record, !null && row.intAt(index, column.name) > 0);
            break;
        case Kind::FlagNonZero:
            column.setFlag(record, null || row.intAt(index, column.name) != 0);
            break;
        }
    }
}

// Every text column of a table, as the record holds them (the list of employers reads only these).
template <class R> std::vector<Column<R>> TextColumnsOf(std::span<const Column<R>> columns)
{
    std::vector<Column<R>> texts;
    for (const auto& column : columns) {
        if (column.isText()) {
            texts.push_back(column);
        }
    }
    return texts;
}

} // namespace lw::ale

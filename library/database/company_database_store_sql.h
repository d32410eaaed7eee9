#pragma once
// The statements of both stores: prepared statements kept for the life of the
// connection, values bound as parameters, and the SQL texts, bindings and row
// readers generated from the column tables (company_database_columns.h). A
// statement finds the result columns of a table once; every later row is read
// by position. Internal to the library.

#include "library/database/company_database_columns.h"
#include "library/database/lw_database.h"
#include "library/database/text_helpers.h"
#include "library/records/lw_export.h"
#include "platform/system/text_conversion.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lw::store {

// One prepared statement. Every failure is thrown as a CppSQLite3Exception.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    void bindInt(int position, int value);
    void bindInt64(int position, std::int64_t value);
    // The statement keeps the text until its reset, so SQLite need not copy it.
    void bindText(int position, std::string value);

    // Steps once: true when the statement stands on a row.
    bool step();
    bool hasRow() const { return hasRow_; }
    // Runs a statement that returns no rows and gives the number of rows it changed.
    int run();
    int parameterCount() const;
    int columnCount() const;
    // Ready for the next use: no row, no bindings.
    void reset() noexcept;

    // The index of a result column by its exact, case-sensitive name.
    int index(const char* name);
    // The same, -1 when the result has no such column.
    int find(const char* name);
    bool isNull(int column) const;
    // Whether the column holds a whole number (its storage class, not a text of digits).
    bool isInteger(int column) const;
    int intAt(int column) const;
    std::int64_t int64At(int column) const;
    // The text of a column of the current row, valid until the next step or reset.
    std::string_view textAt(int column) const;
    // The same, none for a NULL: one call where isNull and textAt take two.
    std::optional<std::string_view> textOrNull(int column) const;
    // Appends every column of the current row as stored, storage class and
    // bytes: two rows append the same text only when they hold the same values.
    void appendRow(std::string& text) const;
    // The same without the columns at these indexes: they add only their ";".
    void appendRow(std::string& text, std::span<const int> passedOver) const;

    // The result columns of the table's columns that the pass reads (-1 for
    // the others), found once per statement and pass.
    template <class R> const std::vector<int>& indexes(Columns<R> columns, unsigned use)
    {
        const auto key = std::make_pair(static_cast<const void*>(columns.data()), use);
        auto found = resolved_.find(key);
        if (found != resolved_.end()) {
            return found->second;
        }
        std::vector<int> result;
        result.reserve(columns.size());
        for (const auto& column : columns) {
            result.push_back(column.has(use) ? index(column.name) : -1);
        }
        return resolved_.emplace(key, std::move(result)).first->second;
    }

private:
    [[noreturn]] void fail(int code) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    bool hasRow_ = false;
    std::unordered_map<std::string, int> names_;
    std::map<std::pair<const void*, unsigned>, std::vector<int>> resolved_;
    std::vector<std::string> texts_; // the bound texts, by parameter position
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

// Where a table's rows keep the serial that tells a record from another that
// later takes its key. A table whose key is a column of its own keeps it in
// the row's rowid; one whose key is its rowid (declared INTEGER PRIMARY KEY)
// or that has no rowid (WITHOUT ROWID) keeps it in the file's serial table,
// by key, so that no key ever moves.
enum class SerialHome { Rowid, SerialTable };

// The SQL text of a statement the cache keeps. The text is made once for
// the process and never freed, and equal texts share one: the cache finds a
// statement by the address of its text, which no other text can ever take,
// and it hashes no text at a use. A store keeps its texts, so that each is
// looked up once; none can be given to the cache as a plain string.
class LW_API SqlText {
public:
    explicit SqlText(std::string_view text);
    SqlText() : SqlText(std::string_view()) {}
    const std::string& str() const noexcept { return *text_; }
    operator const std::string&() const noexcept { return *text_; }

private:
    const std::string* text_;
};

// The prepared statements of one connection, keyed by their SQL texts (each
// made once, see SqlText). A different connection drops them all.
class StatementCache {
public:
    Statement& get(sqlite3* db, const SqlText& sql);
    // Makes the cache that of the connection, dropping another's.
    void use(sqlite3* db) noexcept;
    void clear() noexcept;

    // Where each table asked about keeps its rows' serials, as the
    // connection found it.
    std::map<std::string, SerialHome, std::less<>> serialHomes;
    // The file's serial counter as read inside the open write transaction,
    // and whether a larger value waits to be written as it commits; and the
    // serial table found in it. The owner forgets all when the transaction ends.
    struct Counter {
        bool known = false;
        bool pending = false;
        std::int64_t value = 0;
        // The part of `value` the file stores as its counter (the user
        // version, and beyond its top the counter's row), without the kept
        // serials of rows, which go with their rows.
        std::int64_t stored = 0;
        bool tableKnown = false;
        int table = -1;           // the serial table's name (SerialTableName), -1 when no name is free
        bool tableExists = false; // whether that table is in the file yet
    } counter;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const std::string*, std::unique_ptr<Statement>> statements_;
};

// Ends a write whose record has no stored row to rewrite: the write rolls
// back and answers false instead of reporting a change that was not made.
[[noreturn]] void ThrowNotStored();

// Steps the query over its rows, appending each one's key (the result
// column `column`) to `keys` and telling `read` the number read after each;
// false when `read` stopped it. A key that is not a whole number of an int
// throws the wrapper's error: no statement by key could find its row.
bool ReadKeys(Statement& query, const char* column, std::vector<int>& keys,
              const std::function<bool(std::size_t)>& read);

// ------------------------------------------------------------ keys of new rows
// A new row's key is one more than the largest key of its table from 0 to the
// largest int. Keys stored as text, as fractions, below 0 or beyond an int
// (older editions and other tools can leave them) are passed over: they
// neither stop later adds nor lead to a negative or duplicate key. When the
// largest key is already the largest int, no key is left and the add is
// refused.

// "select pk as newest from TABLE ... limit 1": the largest key a new row follows.
std::string LargestKeySql(std::string_view table);
// Runs a LargestKeySql query: the largest key, -1 when the table has none.
int LargestKey(Statement& query);
// One more than LargestKey; throws, naming the new `record` ("employee"),
// when no key is left.
int NewKey(Statement& query, const char* record);
// The same for a table named directly, through a statement of its own.
int LargestKey(sqlite3* db, std::string_view table);
int NewKey(sqlite3* db, std::string_view table, const char* record);

// ------------------------------------------------------------ rows of a list of keys
// A long run of records (the form-data files) is read in the order of its
// list of keys with one statement per table for the whole list: the keys are
// bound once, as one JSON array, and the statement steps over the rows of
// every key, where a query per key would start, seek and reset a statement for
// every record and table.

// "select k.key, t.COLUMN... from json_each(?) as k cross join TABLE as t on
// t.KEY = +k.value": the rows of the keys of the array bound as the one
// parameter, each led by the position of its key in the list. SQLite matches
// the keys with the key column itself, so that the column's declared type
// converts them as it does for a query of one key. The cross join keeps the
// list the outer loop: rows come in list order, and each key's rows in the
// order that query meets them; a key that stands twice gets its rows twice.
// Only the named result columns are read.
std::string RowsInListOrderSql(std::string_view table, std::string_view keyColumn,
                               const std::vector<std::string_view>& columns);

// The names of the table's columns that a pass reads, for RowsInListOrderSql.
template <class Table> std::vector<std::string_view> NamesOf(const Table& columns, unsigned use = kRead)
{
    std::vector<std::string_view> names;
    for (const auto& column : columns) {
        if (column.has(use)) {
            names.emplace_back(column.name);
        }
    }
    return names;
}

// Steps one RowsInListOrderSql statement, prepared for its own use, over the
// rows of a list of keys. The keys are asked in list order; each stands on
// the first row of its key, the row a query for that key alone stands on
// first, and passes over the others.
class RowsInListOrder {
public:
    RowsInListOrder(sqlite3* db, const std::string& sql, std::span<const int> keys);

    // Moves to the first row of the key at `position` (not below the last
    // asked): true when it stands on it, false when no row holds that key.
    // Throws the wrapper's error.
    bool seek(std::size_t position);
    Statement& row() { return query_; }

private:
    Statement query_;
    bool pending_ = false; // stands on a row that a later key may take
    bool done_ = false;    // stepped past the last row
};

// The statements that read the rows of a list of keys at once
// (KeptRowsOfKeys), of the same columns of one table: `seek`, the
// RowsInListOrderSql that finds each key through the key's index; `scan`,
// which steps over the whole table, each row led by the one whole number
// that its key equals, as the seek compares them, NULL when none; `count`,
// the table's rows.
struct RowsOfKeysSql {
    std::string seek, scan, count;
};
RowsOfKeysSql MakeRowsOfKeysSql(std::string_view table, std::string_view keyColumn,
                                const std::vector<std::string_view>& columns);

// The rows of a list of keys, read at once and kept, to be given in list
// order. A long list is read in the order of the keys' values, which is the
// order of the table's key index and, as rows are added, of the table
// itself: each of the file's pages is met once, where stepping in list order
// meets them at random, reading again each page that fell out of SQLite's
// cache. A list of at least half the table's rows is read by stepping over
// the table, which spares a search of the index per key. Each key gets the
// row that a query for it alone stands on first. Of each result column a row
// keeps whether it is NULL and what ReadColumns takes of it: the text of the
// columns that hold texts, the number of the others.
class KeptRowsOfKeys {
    // A column of a kept row, small since a long list keeps millions: a
    // text's place in texts_, or a number (its bits), or NULL.
    static constexpr std::uint32_t kNull = 0xFFFFFFFF;
    struct Cell {
        std::uint32_t start = 0; // a text's first byte in texts_; a number
        std::uint32_t size = kNull;
    };

public:
    template <class R>
    KeptRowsOfKeys(sqlite3* db, const RowsOfKeysSql& sql, std::span<const int> keys, Columns<R> columns)
    {
        prepare(db, sql, keys);
        const std::vector<int>& at = query_->indexes(columns, kRead);
        std::vector<bool> texts(static_cast<std::size_t>(query_->columnCount()), false);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (at[i] >= 0) {
                texts[static_cast<std::size_t>(at[i])] = columns[i].isText();
            }
        }
        read(texts);
    }

    // One kept row, read as the statement's row would be.
    class Row {
    public:
        bool hasRow() const { return true; }
        template <class R> const std::vector<int>& indexes(Columns<R> columns, unsigned use)
        {
            return rows_->query_->indexes(columns, use);
        }
        bool isNull(int column) const { return cell(column).size == kNull; }
        int intAt(int column) const { return std::bit_cast<int>(cell(column).start); }
        std::string_view textAt(int column) const
        {
            const Cell& kept = cell(column);
            return kept.size == kNull ? std::string_view()
                                      : std::string_view(rows_->texts_).substr(kept.start, kept.size);
        }

    private:
        friend class KeptRowsOfKeys;
        Row(KeptRowsOfKeys& rows, std::size_t first) : rows_(&rows), first_(first) {}
        const Cell& cell(int column) const
        {
            return rows_->cells_[first_ + static_cast<std::size_t>(column)];
        }

        KeptRowsOfKeys* rows_;
        std::size_t first_; // the row's first cell
    };

    // The row of the key at `position` of the list, none when no row holds it.
    std::optional<Row> at(std::size_t position);

private:
    void prepare(sqlite3* db, const RowsOfKeysSql& sql, std::span<const int> keys);
    void read(const std::vector<bool>& texts);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::optional<Statement> query_;
    bool scan_ = false;
    std::vector<int> distinct_;           // the list's keys, ascending, each once
    std::vector<std::size_t> distinctAt_; // per position of the list, its key's place in distinct_
    std::vector<std::size_t> rowOf_;      // per place in distinct_, its row's first cell, or kNone
    std::size_t width_ = 0;               // result columns, the key first
    std::vector<Cell> cells_;             // width_ per kept row
    std::string texts_;                   // the kept texts, one after another
};

// A row that is not there: ReadColumns reads it as a key without a row, every
// column NULL, as a query of one key that finds none leaves its record.
struct NoRow {
    bool hasRow() const { return false; }
    template <class R> std::vector<int> indexes(Columns<R> columns, unsigned /*use*/) const
    {
        return std::vector<int>(columns.size(), -1);
    }
    bool isNull(int /*column*/) const { return true; }
    int intAt(int /*column*/) const { return 0; }
    std::string_view textAt(int /*column*/) const { return {}; }
};

// Reads the records of a list of keys one by one in list order, each as the
// read of its key alone gives it: the next key of the list through `readAt`
// (its position in the list), any other key through `readOne`. `readAt`
// answers std::nullopt when its statements failed; that key and the rest of
// the list are then read one by one. Its statements go as soon as the last key
// of the list is served.
template <class R> class ReadInListOrder {
public:
    using ReadAt = std::function<std::optional<R>(std::size_t)>;
    using ReadOne = std::function<R(int)>;

    ReadInListOrder(std::vector<int> keys, ReadAt readAt, ReadOne readOne)
        : keys_(std::move(keys)), readAt_(std::move(readAt)), readOne_(std::move(readOne))
    {
    }

    R operator()(int key)
    {
        if (!readAt_ || next_ >= keys_.size() || keys_[next_] != key) {
            return readOne_(key);
        }
        std::optional<R> record = readAt_(next_++);
        if (!record || next_ == keys_.size()) {
            readAt_ = nullptr;
        }
        return record ? std::move(*record) : readOne_(key);
    }

private:
    std::vector<int> keys_;
    ReadAt readAt_;
    ReadOne readOne_;
    std::size_t next_ = 0; // the position of the key expected next
};

// The statements of the serial table under one of its names.
struct KeptSerialSql;

// The deletes of one employee of a form family: its rows of the two child
// tables, found through their column naming the employee, then its own row.
// Built once for each family and kept for the process.
struct EmployeeDeleteSql {
    EmployeeDeleteSql(std::string table, std::initializer_list<std::string_view> childTables,
                      std::string_view employeeColumn);

    std::string table;
    std::vector<SqlText> children; // "delete from CHILD where COLUMN = (?);"
    SqlText row;                   // "delete from TABLE where pk = (?);"
};

// What a store operation works with: the open connection and its statements.
struct Store {
    sqlite3* db;
    StatementCache& cache;

    Statement& prepared(const SqlText& sql) { return cache.get(db, sql); }
    // The largest key of a LargestKeySql query; -1 when the table has none.
    int maxKey(const SqlText& sql);
    // The key of a new row of that query's table (see NewKey).
    int newKey(const SqlText& sql, const char* record);
    // Whether a query with one key parameter yields a row.
    bool exists(const SqlText& sql, int key);
    // The single number a count query yields; the key is bound when the query takes one.
    int count(const char* sql, int key);
    // Runs a statement with one key parameter.
    void run(const char* sql, int key);
    // Deletes the employee under the key with the family's statements, each
    // prepared once for the connection, its serial retired before its row goes.
    void deleteEmployee(const EmployeeDeleteSql& sql, int key);
    // Gives the row just inserted under the key a serial that no row of the
    // file has had before, larger than any given or retired, and raises the
    // file's counter of serials to it. A rowid serial is the row's own: SQLite
    // gives a new row one more than the largest rowid, so a row added after
    // the last one was deleted would take the deleted row's number, and the
    // rowid is moved above the counter then (the key is a column of its own
    // and stays). Gives the serial.
    std::int64_t giveNewSerial(std::string_view table, int key);
    // Keeps the serial of the table's row under the key, which is about to be
    // deleted, from being given again: the row was given its serial by SQLite
    // alone when a file of an earlier edition, or a new year's copy, added it,
    // and the counter may stand below it.
    void retireSerialOf(std::string_view table, int key);
    // The serial of the table's row under the key; none when no row holds it.
    // A row that an earlier edition or another program added to a table whose
    // serials are kept in the serial table has 0, and so has a row whose kept
    // serial makes no sense (KeptSerial).
    std::optional<std::int64_t> serialOf(std::string_view table, int key);
    // The largest serial a row of the table has had: every row added later
    // gets a larger one.
    std::int64_t largestSerial(std::string_view table);
    // Where the table keeps its serials.
    SerialHome serialHome(std::string_view table);
    // Writes the counter raised in this write transaction, once, before it
    // commits; then forgets it.
    void storeSerialCounter();

private:
    std::int64_t serialCounter();
    // The counter as the file stores it and as it counts (see
    // StatementCache::Counter), read once in a write transaction.
    const StatementCache::Counter& readSerialCounter();
    void raiseSerialCounter(std::int64_t serial);
    void writeSerialCounter(std::int64_t value);
    // The serial table of the file as it stands; none when it has none yet.
    const KeptSerialSql* serialTable();
    // The same, made when the file has none yet.
    const KeptSerialSql& serialTableToWrite();
    // Finds which of the serial table's names the file uses (see SerialTableName).
    void findSerialTable(int& table, bool& exists);
};

// The largest serial the stores give: far beyond what a file reaches by
// adding records, and leaving room above it, so that a serial is always one
// more than another without overflow.
inline constexpr std::int64_t kLargestSerial = std::int64_t(1) << 62;

// A serial as stored, as it counts: a whole number from 0 to kLargestSerial.
// Any other value another tool left (a negative number, a number beyond)
// counts as 0, as a row whose serial was never kept: it neither passes for
// the serial of a row added later, which is always above 0, nor raises the
// next serial beyond room. The queries read a text or a fraction as 0 too.
inline std::int64_t KeptSerial(std::int64_t stored)
{
    return stored >= 0 && stored <= kLargestSerial ? stored : 0;
}

// A result row of the wrapper's cursor seen through the interface of Statement,
// so that the public fillers, which take the caller's cursor, and the stores'
// own readers share one reader. Values are taken by name, as the cursor offers them.
class QueryRow {
public:
    explicit QueryRow(CppSQLite3Query& query) : query_(query) {}
    bool hasRow() const { return !query_.atEnd(); }
    template <class R> std::vector<int> indexes(Columns<R> columns, unsigned use)
    {
        std::vector<int> result;
        result.reserve(columns.size());
        for (const auto& column : columns) {
            if (!column.has(use)) {
                result.push_back(-1);
                continue;
            }
            const int index = query_.columnIndex(column.name);
            if (names_.size() <= static_cast<std::size_t>(index)) {
                names_.resize(static_cast<std::size_t>(index) + 1, nullptr);
            }
            names_[static_cast<std::size_t>(index)] = column.name;
            result.push_back(index);
        }
        return result;
    }
    bool isNull(int column) const { return query_.columnType(column) == 5; }
    int intAt(int column) const { return query_.getIntColumn(names_[static_cast<std::size_t>(column)], -1); }
    std::string textAt(int column) const
    {
        return query_.getTextColumn(names_[static_cast<std::size_t>(column)], "");
    }

private:
    CppSQLite3Query& query_;
    std::vector<const char*> names_; // the column name of each result index looked up
};

// ------------------------------------------------------------ generated SQL

// "insert into TABLE (KEYS..., COLUMNS...) values (?, ...)" with the columns the insert writes.
template <class R>
std::string InsertSql(const std::string& table, std::initializer_list<const char*> keys, Columns<R> columns)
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
        if (column.has(kInsert)) {
            add(column.name);
        }
    }
    return "insert into " + table + " (" + names + ") values (" + values + ");";
}

// "update TABLE set COLUMN = ?, ... where WHERE" with the columns the pass
// (kUpdate or kTrim) writes, only those of the mask when there is one, the
// where clause holding its own parameters.
template <class R>
std::string UpdateSql(const std::string& table, Columns<R> columns, unsigned use, const std::string& where,
                      const ColumnMask* only = nullptr)
{
    std::string sql = "update " + table + " set ";
    bool first = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        if (!column.has(use) || !Marked(only, i)) {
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

// Every statement a store runs on one table, built once from its column table.
template <class R> struct TableSql {
    std::string table;
    Columns<R> columns;
    SqlText maxKey; // LargestKeySql: the largest key a new row follows
    SqlText select; // the rows of one key
    SqlText insert; // the keys, then the columns
    SqlText update; // the columns, then the parameters of the where clause
    SqlText trim;   // the trimmed texts, then the same parameters

    const SqlText& write(unsigned use) const { return use == kTrim ? trim : update; }

    // The update of the columns of the mask only (at least one), or of every
    // column without one, one text per mask, kept with the table's; an
    // import uses one mask throughout.
    const SqlText& updateOf(const ColumnMask* only) const
    {
        if (only == nullptr) {
            return update;
        }
        auto found = masked.find(*only);
        if (found == masked.end()) {
            found =
                masked.emplace(*only, SqlText(UpdateSql(table, columns, kUpdate, writeWhere, only))).first;
        }
        return found->second;
    }

    std::string writeWhere; // the where clause of update and trim
    mutable std::map<ColumnMask, SqlText> masked;
};

template <class R>
TableSql<R> MakeTableSql(const char* table, std::initializer_list<const char*> keys, Columns<R> columns,
                         const char* selectWhere, const char* writeWhere)
{
    TableSql<R> sql;
    sql.table = table;
    sql.columns = columns;
    sql.maxKey = SqlText(LargestKeySql(sql.table));
    sql.select = SqlText("select * from " + sql.table + " where " + selectWhere + ";");
    sql.insert = SqlText(InsertSql(sql.table, keys, columns));
    sql.writeWhere = writeWhere;
    sql.update = SqlText(UpdateSql(sql.table, columns, kUpdate, writeWhere));
    sql.trim = SqlText(UpdateSql(sql.table, columns, kTrim, writeWhere));
    return sql;
}

// Binds the values of every column that the pass (kInsert, kUpdate or kTrim)
// writes, only those of the mask when there is one, from position `first` on,
// and gives the next position. Identifying numbers are scrambled; the insert
// writes 1 where the column says so; texts of the columns that have
// `trimmedBy` lose their trailing blanks first. A text ends at its first NUL,
// as it would in a statement's text.
template <class R>
int BindColumns(Statement& statement, int first, R& record, std::type_identity_t<Columns<R>> columns,
                unsigned use, unsigned trimmedBy = 0, const ColumnMask* only = nullptr)
{
    int position = first;
    FieldScrambler scrambler;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        if (!column.has(use) || !Marked(only, i)) {
            continue;
        }
        switch (column.kind) {
        case Kind::Text:
        case Kind::Scrambled: {
            std::string text = column.getText(record);
            if (const auto nul = text.find('\0'); nul != std::string::npos) {
                text.resize(nul);
            }
            if (column.has(trimmedBy)) {
                TrimTrailingSpaces(text);
            }
            statement.bindText(position, column.kind == Kind::Scrambled ? scrambler.scramble(std::move(text))
                                                                        : std::move(text));
            break;
        }
        case Kind::Int:
            statement.bindInt(position, use == kInsert && column.has(kInsertOne) ? 1 : column.getInt(record));
            break;
        case Kind::Flag:
        case Kind::FlagNonZero:
            statement.bindInt(position, use == kInsert && column.has(kInsertOne) ? 1
                                        : column.getFlag(record)                 ? 1
                                                                                 : 0);
            break;
        }
        ++position;
    }
    return position;
}

enum class Designated : unsigned char { Read, Skip };

// Fills the record from the current row: every column that the pass (kRead or
// kList) reads, the designated entity's only when asked. Every column is looked
// up before any field is stored, so a row that lacks a column changes nothing.
// Without a row every column reads as NULL.
// A read of many rows passes one scrambler, which reads its key once.
template <class R, class Row>
void ReadColumns(R& record, Row& row, std::type_identity_t<Columns<R>> columns, unsigned use = kRead,
                 Designated designated = Designated::Read, FieldScrambler* runScrambler = nullptr)
{
    const auto& indexes = row.indexes(columns, use);
    const bool hasRow = row.hasRow();
    FieldScrambler ownScrambler;
    FieldScrambler& scrambler = runScrambler != nullptr ? *runScrambler : ownScrambler;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        if (!column.has(use) || (column.has(kDesignated) && designated == Designated::Skip)) {
            continue;
        }
        const int index = indexes[i];
        // A NULL reads as no text and as 0, so only the kinds that tell it
        // apart from those ask for it.
        const auto null = [&] { return !hasRow || row.isNull(index); };
        switch (column.kind) {
        case Kind::Text:
            // Older Windows editions stored Windows-1252 text.
            column.setText(record, hasRow ? lw::ToValidUtf8(row.textAt(index)) : std::string());
            break;
        case Kind::Scrambled:
            column.setText(record,
                           null() ? std::string() : lw::ToValidUtf8(scrambler.descramble(row.textAt(index))));
            break;
        case Kind::Int:
            column.setInt(record, null() ? -1 : row.intAt(index));
            break;
        case Kind::Flag:
            column.setFlag(record, hasRow && row.intAt(index) > 0);
            break;
        case Kind::FlagNonZero:
            column.setFlag(record, null() || row.intAt(index) != 0);
            break;
        }
    }
}

// A record as a missing row reads, with the columns of the mask taken from
// `from`: the row to store where an update of those columns finds none.
// Without a mask, `from` itself.
template <class R> R WithColumnsOf(R& from, std::type_identity_t<Columns<R>> columns, const ColumnMask* only)
{
    R record = from;
    if (only != nullptr) {
        NoRow none;
        ReadColumns(record, none, columns);
        CopyColumns(from, record, columns, *only);
    }
    return record;
}

// Every text column of a table, as the record holds them (the list of employers reads only these).
template <class R> std::vector<Column<R>> TextColumnsOf(Columns<R> columns)
{
    std::vector<Column<R>> texts;
    for (const auto& column : columns) {
        if (column.isText()) {
            texts.push_back(column);
        }
    }
    return texts;
}

// Reads the row of the key at `position` into the record's columns, or
// reads the NULLs of a key without a row; true when it had a row.
template <class R>
bool ReadRowAt(RowsInListOrder& rows, std::size_t position, R& record,
               std::type_identity_t<Columns<R>> columns)
{
    if (rows.seek(position)) {
        ReadColumns(record, rows.row(), columns);
        return true;
    }
    NoRow none;
    ReadColumns(record, none, columns);
    return false;
}

// The columns of a table whose names are among `names`, in the table's order.
template <class R>
std::vector<Column<R>> ColumnsNamed(std::type_identity_t<Columns<R>> columns,
                                    std::initializer_list<std::string_view> names)
{
    std::vector<Column<R>> named;
    for (const auto& column : columns) {
        if (std::find(names.begin(), names.end(), column.name) != names.end()) {
            named.push_back(column);
        }
    }
    return named;
}

// The columns of a table that a checks read takes, and its statements by the
// key column "pk".
template <class R> struct CheckedColumns {
    CheckedColumns(std::string_view table, Columns<R> all, std::initializer_list<std::string_view> names,
                   std::string_view keyColumn = "pk")
        : columns(ColumnsNamed<R>(all, names)), sql(MakeRowsOfKeysSql(table, keyColumn, NamesOf(columns)))
    {
    }
    std::vector<Column<R>> columns;
    RowsOfKeysSql sql;
};

// Gives `each`, for every key of the list in list order, one record written
// over with the columns of the key's row (`sql` the MakeRowsOfKeysSql of
// those columns) and the key; for a key without a row, the empty record.
// Every column read is written for every row, so nothing of one row stays
// in the next. The rows are read and kept before the first is given
// (KeptRowsOfKeys). `done` counts the keys given, for a caller to read the
// rest another way after an error (which throws the wrapper's).
template <class R>
void ReadEachInListOrder(sqlite3* db, const RowsOfKeysSql& sql, const std::vector<int>& keys,
                         std::type_identity_t<Columns<R>> columns, const std::function<void(const R&)>& each,
                         std::size_t& done)
{
    KeptRowsOfKeys rows(db, sql, keys, columns);
    R record;
    FieldScrambler scrambler;
    for (; done < keys.size(); ++done) {
        if (std::optional<KeptRowsOfKeys::Row> row = rows.at(done)) {
            ReadColumns(record, *row, columns, kRead, Designated::Read, &scrambler);
            record.setPK(keys[done]);
            each(record);
        } else {
            each(R());
        }
    }
}

} // namespace lw::store

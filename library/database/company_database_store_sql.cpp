#include "library/database/company_database_store_sql.h"

#include "library/database/long_work.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <unordered_set>

namespace lw::store {

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db)
{
    if (db_ == nullptr) {
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Database not open");
    }
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement_, nullptr);
    busy_detail::StatementReturned(rc);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        fail(rc);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

void Statement::fail(int code) const
{
    throw CppSQLite3Exception(code, sqlite3_errmsg(db_));
}

void Statement::bindInt(int position, int value)
{
    const int rc = sqlite3_bind_int(statement_, position, value);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

void Statement::bindInt64(int position, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(statement_, position, value);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

void Statement::bindText(int position, std::string value)
{
    if (texts_.empty()) {
        texts_.resize(static_cast<std::size_t>(parameterCount()));
    }
    int rc = SQLITE_RANGE;
    if (position >= 1 && static_cast<std::size_t>(position) <= texts_.size()) {
        std::string& kept = texts_[static_cast<std::size_t>(position) - 1];
        kept = std::move(value);
        rc = sqlite3_bind_text(statement_, position, kept.data(), int(kept.size()), SQLITE_STATIC);
    }
    if (rc != SQLITE_OK) {
        fail(rc);
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(statement_);
    busy_detail::StatementReturned(rc);
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
    } else if (rc == SQLITE_DONE) {
        hasRow_ = false;
    } else {
        hasRow_ = false;
        fail(rc);
    }
    return hasRow_;
}

int Statement::run()
{
    while (step()) {
    }
    return sqlite3_changes(db_);
}

void Statement::reset() noexcept
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    for (std::string& text : texts_) {
        text.clear();
    }
    hasRow_ = false;
}

int Statement::index(const char* name)
{
    const int found = find(name);
    if (found < 0) {
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "Invalid field name requested");
    }
    return found;
}

int Statement::find(const char* name)
{
    if (names_.empty()) {
        const int count = sqlite3_column_count(statement_);
        for (int i = 0; i < count; ++i) {
            // The first column of a name wins, as in a lookup from the front.
            names_.emplace(sqlite3_column_name(statement_, i), i);
        }
    }
    const auto found = names_.find(name);
    return found == names_.end() ? -1 : found->second;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

int Statement::intAt(int column) const
{
    return sqlite3_column_int(statement_, column);
}

std::int64_t Statement::int64At(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::string_view> Statement::textOrNull(int column) const
{
    // Only a NULL has no text at all (or a text SQLite had no memory for,
    // which textAt too reads as empty).
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::string_view(text, std::size_t(sqlite3_column_bytes(statement_, column)));
}

std::string_view Statement::textAt(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr ? std::string_view()
                           : std::string_view(text, std::size_t(sqlite3_column_bytes(statement_, column)));
}

void Statement::appendRow(std::string& text) const
{
    appendRow(text, {});
}

void Statement::appendRow(std::string& text, std::span<const int> passedOver) const
{
    const int count = sqlite3_column_count(statement_);
    for (int i = 0; i < count; ++i) {
        if (std::find(passedOver.begin(), passedOver.end(), i) != passedOver.end()) {
            text += ';';
            continue;
        }
        const int type = sqlite3_column_type(statement_, i);
        text += std::to_string(type);
        text += ':';
        if (type == SQLITE_INTEGER) {
            text += std::to_string(sqlite3_column_int64(statement_, i));
        } else if (type == SQLITE_FLOAT) {
            // Seventeen digits tell every two doubles apart.
            char digits[32];
            std::snprintf(digits, sizeof digits, "%.17g", sqlite3_column_double(statement_, i));
            text += digits;
        } else if (type != SQLITE_NULL) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, i));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, i));
            // The length first, so that no text can pass for the next column.
            text += std::to_string(size);
            text += ':';
            if (bytes != nullptr) {
                text.append(bytes, size);
            }
        }
        text += ';';
    }
    text += '\n';
}

SqlText::SqlText(std::string_view text)
{
    // Kept for the process: the set's nodes never move, and none is erased.
    static std::mutex guard;
    static auto* const texts = new std::unordered_set<std::string>();
    const std::lock_guard<std::mutex> lock(guard);
    text_ = &*texts->emplace(text).first;
}

Statement& StatementCache::get(sqlite3* db, const SqlText& sql)
{
    use(db);
    auto& slot = statements_[&sql.str()];
    if (!slot) {
        slot = std::make_unique<Statement>(db, sql);
    }
    return *slot;
}

void StatementCache::use(sqlite3* db) noexcept
{
    if (db != db_) {
        // Another connection (or the same file opened again): the statements of
        // the old one are finalized, which also lets its deferred close finish.
        clear();
        db_ = db;
    }
}

void StatementCache::clear() noexcept
{
    statements_.clear();
    serialHomes.clear();
    counter = {};
    db_ = nullptr;
}

} // namespace lw::store

namespace lw::store {

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(statement_);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(statement_);
}

void ThrowNotStored()
{
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, "The record to update is not stored.");
}

std::string LargestKeySql(std::string_view table)
{
    // The key index serves the range and the order, so the query stops at
    // the first whole-number key from the top.
    return "select pk as newest from " + std::string(table) +
           " where pk between 0 and 2147483647 and typeof(pk) = 'integer' order by pk desc limit 1;";
}

std::string RowsInListOrderSql(std::string_view table, std::string_view keyColumn,
                               const std::vector<std::string_view>& columns)
{
    std::string sql = "select k.key";
    for (const std::string_view column : columns) {
        sql += ", t.";
        sql += column;
    }
    sql += " from json_each(?) as k cross join ";
    sql += table;
    // The key stands as an expression (+), which has no affinity, as a bound
    // key has none: a column of json_each would compare as a blob column,
    // which a key column declared as text does not convert.
    sql += " as t on t.";
    sql += keyColumn;
    return sql + " = +k.value;";
}

namespace {

// The keys as one JSON array of whole numbers.
std::string KeyArray(std::span<const int> keys)
{
    std::string array = "[";
    for (const int key : keys) {
        if (array.size() > 1) {
            array += ',';
        }
        array += std::to_string(key);
    }
    return array + "]";
}

} // namespace

RowsInListOrder::RowsInListOrder(sqlite3* db, const std::string& sql, std::span<const int> keys)
    : query_(db, sql)
{
    query_.bindText(1, KeyArray(keys));
}

bool RowsInListOrder::seek(std::size_t position)
{
    while (!done_) {
        if (!pending_) {
            // Stepping on after the last row would run the statement again.
            if (!query_.step()) {
                done_ = true;
                break;
            }
            pending_ = true;
        }
        const auto at = static_cast<std::size_t>(query_.intAt(0));
        if (at > position) {
            // A later key's row: kept for it.
            return false;
        }
        // Any row of the key is passed by the next seek: only its first counts.
        pending_ = false;
        if (at == position) {
            return true;
        }
    }
    return false;
}

RowsOfKeysSql MakeRowsOfKeysSql(std::string_view table, std::string_view keyColumn,
                                const std::vector<std::string_view>& columns)
{
    RowsOfKeysSql sql;
    sql.seek = RowsInListOrderSql(table, keyColumn, columns);
    // A row's key can equal no whole number but the one it casts to; it
    // equals that one when it compares equal to it as the seek compares a
    // key of the list (+, no affinity, so that the key column's own
    // affinity and collation decide), and then the row is that key's.
    const std::string key = "t." + std::string(keyColumn);
    const std::string number = "cast(" + key + " as integer)";
    sql.scan = "select " + number;
    for (const std::string_view column : columns) {
        sql.scan += ", t.";
        sql.scan += column;
    }
    sql.scan += " from " + std::string(table) + " as t where " + key + " = +" + number + ";";
    sql.count = "select count(*) from " + std::string(table) + ";";
    return sql;
}

void KeptRowsOfKeys::prepare(sqlite3* db, const RowsOfKeysSql& sql, std::span<const int> keys)
{
    // The list's positions in the order of their keys; a key that stands
    // more than once is read once.
    std::vector<std::size_t> order(keys.size());
    for (std::size_t position = 0; position < keys.size(); ++position) {
        order[position] = position;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    distinctAt_.resize(keys.size());
    for (const std::size_t position : order) {
        if (distinct_.empty() || distinct_.back() != keys[position]) {
            distinct_.push_back(keys[position]);
        }
        distinctAt_[position] = distinct_.size() - 1;
    }
    if (!distinct_.empty()) {
        Statement count(db, sql.count);
        scan_ = count.step() && distinct_.size() * 2 >= static_cast<std::size_t>(count.int64At(0));
    }
    query_.emplace(db, scan_ ? sql.scan : sql.seek);
    if (!scan_) {
        query_->bindText(1, KeyArray(distinct_));
    }
}

void KeptRowsOfKeys::read(const std::vector<bool>& texts)
{
    width_ = texts.size();
    rowOf_.assign(distinct_.size(), kNone);
    cells_.reserve(distinct_.size() * width_);
    std::size_t next = 0; // where the scan's next key most likely stands: rows come mostly in key order
    while (query_->step()) {
        std::size_t at = kNone;
        if (scan_) {
            const std::int64_t key = query_->int64At(0);
            if (next < distinct_.size() && distinct_[next] == key) {
                at = next;
            } else if (const auto found = std::lower_bound(distinct_.begin(), distinct_.end(), key);
                       found != distinct_.end() && *found == key) {
                at = static_cast<std::size_t>(found - distinct_.begin());
            }
            if (at != kNone) {
                next = at + 1;
            }
        } else {
            at = static_cast<std::size_t>(query_->intAt(0));
        }
        if (at >= distinct_.size() || rowOf_[at] != kNone) {
            continue; // a row of no key of the list, or not the first of its key
        }
        rowOf_[at] = cells_.size();
        cells_.emplace_back(); // the key's place: its rows are read by the list's keys
        for (std::size_t column = 1; column < width_; ++column) {
            const int index = static_cast<int>(column);
            Cell cell;
            if (!texts[column]) {
                // The type is asked first: a conversion may change it.
                cell.size = query_->isNull(index) ? kNull : 0;
                cell.start = std::bit_cast<std::uint32_t>(query_->intAt(index));
            } else if (const std::optional<std::string_view> text = query_->textOrNull(index)) {
                if (texts_.size() + text->size() >= kNull) {
                    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                              "The rows to read at once are too long.");
                }
                cell.start = static_cast<std::uint32_t>(texts_.size());
                cell.size = static_cast<std::uint32_t>(text->size());
                texts_.append(*text);
            }
            cells_.push_back(cell);
        }
    }
    query_->reset();
}

std::optional<KeptRowsOfKeys::Row> KeptRowsOfKeys::at(std::size_t position)
{
    if (position >= distinctAt_.size() || rowOf_[distinctAt_[position]] == kNone) {
        return std::nullopt;
    }
    return Row(*this, rowOf_[distinctAt_[position]]);
}

int LargestKey(Statement& query)
{
    return query.step() ? query.intAt(0) : -1;
}

int NewKey(Statement& query, const char* record)
{
    const int largest = LargestKey(query);
    if (largest == std::numeric_limits<int>::max()) {
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  std::string("No key is left for a new ") + record +
                                      ": the largest stored key is already " + std::to_string(largest) + ".");
    }
    return largest + 1;
}

int LargestKey(sqlite3* db, std::string_view table)
{
    Statement query(db, LargestKeySql(table));
    return LargestKey(query);
}

int NewKey(sqlite3* db, std::string_view table, const char* record)
{
    Statement query(db, LargestKeySql(table));
    return NewKey(query, record);
}

int Store::maxKey(const SqlText& sql)
{
    StatementUse query(prepared(sql));
    return LargestKey(*query);
}

bool ReadKeys(Statement& query, const char* column, std::vector<int>& keys,
              const std::function<bool(std::size_t)>& read)
{
    const int at = query.index(column);
    while (query.step()) {
        const std::int64_t key = query.int64At(at);
        if (!query.isInteger(at) || key < std::numeric_limits<int>::min() ||
            key > std::numeric_limits<int>::max()) {
            throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                      std::string("A row's ") + column + " is not a whole number.");
        }
        keys.push_back(static_cast<int>(key));
        if (read && !read(keys.size())) {
            return false;
        }
    }
    return true;
}

int Store::newKey(const SqlText& sql, const char* record)
{
    StatementUse query(prepared(sql));
    return NewKey(*query, record);
}

namespace {

// The serials of the rows of the tables whose rowid cannot carry them, by
// table and key, and, in the row of no table, the counter once it has grown
// beyond what the file's user version holds. Only a file with such a table
// or such a counter gets one: the program's own files keep none. It is named
// lw_serials; where the file already holds something else under that name
// (a table of the user's own, of other columns), the serials go to the first
// of lw_serials_1 to lw_serials_9 that is the program's or that nothing
// takes, so that neither the user's table nor the program's serials suffer.
constexpr int kSerialTableNames = 10;

std::string SerialTableName(int index)
{
    return index == 0 ? std::string("lw_serials") : "lw_serials_" + std::to_string(index);
}

// A kept serial as it counts (KeptSerial), in SQL.
const std::string kSensibleSerial =
    "typeof(serial) = 'integer' and serial between 0 and " + std::to_string(kLargestSerial);

// The objects of the file under any of the serial table's names, in any
// letter case (as SQLite matches names), with whether each is a plain table.
const SqlText kSerialTableNamesTaken(
    "select lower(name), type = 'table' and coalesce(sql, '') not like 'create virtual%' from sqlite_master "
    "where name like 'lw\\_serials%' escape '\\';");
// Whether the table's columns are the program's: the key (tbl, pk), the
// serial beside it, whole numbers where the program keeps them.
const SqlText
    kSerialTableIsOurs("select count(*) = 3 and sum(pk > 0) = 2 and sum(hidden <> 0) = 0 "
                       "and sum(lower(name) = 'tbl' and pk > 0) = 1 "
                       "and sum(lower(name) = 'pk' and pk > 0 and upper(type) like '%INT%') = 1 "
                       "and sum(lower(name) = 'serial' and pk = 0 and upper(type) like '%INT%') = 1 "
                       "from pragma_table_xinfo(?1);");
constexpr const char* kCounterRow = ""; // the table name of the counter's row
const SqlText kUserVersion("pragma user_version;");
const SqlText kWithoutRowid("select wr from pragma_table_list where schema = 'main' and name = ?1;");
const SqlText kKeyTypes("select type from pragma_table_info(?1) where pk > 0;");
// The user version holds a signed 32-bit number.
constexpr std::int64_t kUserVersionTop = std::numeric_limits<std::int32_t>::max();

} // namespace

// The statements of one of the serial table's names.
struct KeptSerialSql {
    explicit KeptSerialSql(const std::string& name)
        : create("create table if not exists " + name +
                 " (tbl TEXT NOT NULL, pk INT NOT NULL, serial INT NOT NULL, PRIMARY KEY (tbl, pk));"),
          kept("select case when " + kSensibleSerial + " then serial else 0 end from " + name +
               " where tbl = ?1 and pk = ?2;"),
          keep("insert or replace into " + name + " (tbl, pk, serial) values (?1, ?2, ?3);"),
          forget("delete from " + name + " where tbl = ?1 and pk = ?2;"),
          largestOfTable("select max(serial) from " + name + " where tbl = ?1 and " + kSensibleSerial + ";"),
          largest("select max(serial) from " + name + " where " + kSensibleSerial + ";")
    {
    }

    SqlText create;
    SqlText kept;           // the serial of a table's key, as it counts
    SqlText keep;           // a table's key and its serial
    SqlText forget;         // a table's key
    SqlText largestOfTable; // the largest serial kept for a table's rows
    SqlText largest;        // the largest of every serial kept, the counter's included
};

namespace {

const KeptSerialSql& KeptSerialSqlOf(int index)
{
    static const std::vector<KeptSerialSql> tables = [] {
        std::vector<KeptSerialSql> made;
        made.reserve(kSerialTableNames);
        for (int i = 0; i < kSerialTableNames; ++i) {
            made.emplace_back(SerialTableName(i));
        }
        return made;
    }();
    return tables.at(static_cast<std::size_t>(index));
}

// The texts that name the table, built once for each table and kept for the
// process.
struct TableSerialSql {
    SqlText rowidOfKey;
    SqlText keyHeld;
    SqlText moveRowid;
    SqlText largestRowid;
};

const TableSerialSql& SerialSqlOf(std::string_view table)
{
    static std::mutex guard;
    static std::map<std::string, TableSerialSql, std::less<>> texts;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = texts.find(table);
    if (found == texts.end()) {
        const std::string name(table);
        found =
            texts
                .emplace(name, TableSerialSql{SqlText("select rowid from " + name + " where pk = ?1;"),
                                              SqlText("select 1 from " + name + " where pk = ?1;"),
                                              SqlText("update " + name + " set rowid = ?1 where rowid = ?2;"),
                                              SqlText("select max(rowid) from " + name +
                                                      " where rowid between 0 and " +
                                                      std::to_string(kLargestSerial) + ";")})
                .first;
    }
    return found->second;
}

bool IsIntegerType(std::string_view type)
{
    // Only a key declared exactly INTEGER, in any letter case, is the rowid.
    constexpr std::string_view kInteger = "INTEGER";
    return type.size() == kInteger.size() &&
           std::equal(type.begin(), type.end(), kInteger.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

bool InWriteTransaction(sqlite3* db)
{
    return sqlite3_get_autocommit(db) == 0;
}

} // namespace

SerialHome Store::serialHome(std::string_view table)
{
    cache.use(db);
    if (const auto found = cache.serialHomes.find(table); found != cache.serialHomes.end()) {
        return found->second;
    }
    SerialHome home = SerialHome::Rowid;
    {
        StatementUse query(prepared(kWithoutRowid));
        query->bindText(1, std::string(table));
        if (query->step() && query->intAt(0) != 0) {
            home = SerialHome::SerialTable;
        }
    }
    if (home == SerialHome::Rowid) {
        StatementUse query(prepared(kKeyTypes));
        query->bindText(1, std::string(table));
        int keyColumns = 0;
        bool integer = false;
        while (query->step()) {
            ++keyColumns;
            integer = IsIntegerType(query->textAt(0));
        }
        if (keyColumns == 1 && integer) {
            home = SerialHome::SerialTable;
        }
    }
    cache.serialHomes.emplace(std::string(table), home);
    return home;
}

void Store::findSerialTable(int& table, bool& exists)
{
    cache.use(db);
    StatementCache::Counter& found = cache.counter;
    const bool inTransaction = InWriteTransaction(db);
    if (inTransaction && found.tableKnown) {
        table = found.table;
        exists = found.tableExists;
        return;
    }
    // Per name: nothing under it, the program's table, or something else.
    enum class Name { Free, Ours, Taken };
    std::array<Name, kSerialTableNames> names{};
    {
        StatementUse query(prepared(kSerialTableNamesTaken));
        while (query->step()) {
            const std::string_view name = query->textAt(0);
            for (int i = 0; i < kSerialTableNames; ++i) {
                if (name == SerialTableName(i)) {
                    names[static_cast<std::size_t>(i)] = query->intAt(1) != 0 ? Name::Ours : Name::Taken;
                }
            }
        }
    }
    for (Name& name : names) {
        if (name == Name::Ours) {
            const int index = static_cast<int>(&name - names.data());
            StatementUse query(prepared(kSerialTableIsOurs));
            query->bindText(1, SerialTableName(index));
            if (!query->step() || query->intAt(0) == 0) {
                name = Name::Taken;
            }
        }
    }
    const auto ours = std::find(names.begin(), names.end(), Name::Ours);
    const auto free = std::find(names.begin(), names.end(), Name::Free);
    exists = ours != names.end();
    table = exists ? static_cast<int>(ours - names.begin())
                   : (free != names.end() ? static_cast<int>(free - names.begin()) : -1);
    if (inTransaction) {
        // Under the write lock no other connection changes the file's tables.
        found.tableKnown = true;
        found.table = table;
        found.tableExists = exists;
    }
}

const KeptSerialSql* Store::serialTable()
{
    int table = -1;
    bool exists = false;
    findSerialTable(table, exists);
    return exists ? &KeptSerialSqlOf(table) : nullptr;
}

const KeptSerialSql& Store::serialTableToWrite()
{
    int table = -1;
    bool exists = false;
    findSerialTable(table, exists);
    if (table < 0) {
        throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError,
                                  "The file's own tables take every name the program keeps the serials of "
                                  "its records under (" +
                                      SerialTableName(0) + " to " + SerialTableName(kSerialTableNames - 1) +
                                      ").");
    }
    const KeptSerialSql& sql = KeptSerialSqlOf(table);
    if (!exists) {
        Statement(db, sql.create).run();
        if (cache.counter.tableKnown) {
            cache.counter.tableExists = true;
        }
    }
    return sql;
}

std::int64_t Store::serialCounter()
{
    return readSerialCounter().value;
}

const StatementCache::Counter& Store::readSerialCounter()
{
    cache.use(db);
    StatementCache::Counter& counter = cache.counter;
    const bool inTransaction = InWriteTransaction(db);
    if (inTransaction && counter.known) {
        return counter;
    }
    std::int64_t stored = 0;
    {
        StatementUse query(prepared(kUserVersion));
        // Another tool may have set a negative number: no serial is below 0.
        stored = query->step() ? std::max<std::int64_t>(query->int64At(0), 0) : 0;
    }
    std::int64_t value = stored;
    // The counter goes on in the serial table beyond the user version's top,
    // and every serial kept there was given: a file dumped and read back has
    // lost its user version, and another tool may have lowered it, or left
    // or raised a row's serial.
    if (const KeptSerialSql* table = serialTable()) {
        {
            StatementUse query(prepared(table->kept));
            query->bindText(1, kCounterRow);
            query->bindInt(2, 0);
            if (query->step()) {
                stored = std::max(stored, query->int64At(0));
            }
        }
        StatementUse query(prepared(table->largest));
        value = std::max(stored, query->step() ? query->int64At(0) : 0);
    }
    if (inTransaction) {
        // Read under the write lock: it holds until the transaction ends.
        counter.known = true;
        counter.pending = false;
    } else {
        counter = {};
    }
    counter.value = value;
    counter.stored = stored;
    return counter;
}

void Store::raiseSerialCounter(std::int64_t serial)
{
    const StatementCache::Counter& read = readSerialCounter();
    // A serial kept beside its row counts only while the row stays: once
    // a serial above the stored counter is given or retired, the counter
    // itself goes above it, and the serial is never given again once its
    // row is deleted.
    if (serial <= read.stored) {
        return;
    }
    const std::int64_t value = std::max(read.value, serial);
    StatementCache::Counter& counter = cache.counter;
    if (counter.known) {
        // Written once, as the transaction commits.
        counter.value = value;
        counter.stored = value;
        counter.pending = true;
        return;
    }
    writeSerialCounter(value);
}

void Store::storeSerialCounter()
{
    cache.use(db);
    StatementCache::Counter& counter = cache.counter;
    const bool pending = counter.pending;
    const std::int64_t value = counter.value;
    counter.known = false;
    counter.pending = false;
    if (pending) {
        writeSerialCounter(value);
    }
    counter = {};
}

void Store::writeSerialCounter(std::int64_t value)
{
    if (value > kUserVersionTop) {
        // Beyond the user version's top the counter goes on in the serial table.
        StatementUse keep(prepared(serialTableToWrite().keep));
        keep->bindText(1, kCounterRow);
        keep->bindInt(2, 0);
        keep->bindInt64(3, value);
        keep->run();
        value = kUserVersionTop;
    }
    StatementUse read(prepared(kUserVersion));
    if (read->step() && read->int64At(0) == value) {
        return;
    }
    read->reset();
    Statement(db, "pragma user_version = " + std::to_string(value) + ";").run();
}

std::int64_t Store::giveNewSerial(std::string_view table, int key)
{
    const std::int64_t counter = serialCounter();
    if (counter >= kLargestSerial) {
        throw CppSQLite3Exception(
            CppSQLite3Exception::kWrapperError,
            "No serial is left for a new record: the file's counter of serials is already " +
                std::to_string(counter) + ".");
    }
    const std::int64_t next = counter + 1;
    if (serialHome(table) == SerialHome::SerialTable) {
        StatementUse keep(prepared(serialTableToWrite().keep));
        keep->bindText(1, std::string(table));
        keep->bindInt(2, key);
        keep->bindInt64(3, next);
        keep->run();
        raiseSerialCounter(next);
        return next;
    }
    const std::int64_t given = sqlite3_last_insert_rowid(db);
    // Past a rowid at SQLite's top, SQLite gives rowids at random.
    const std::int64_t serial = given >= next && given <= kLargestSerial ? given : next;
    if (serial != given) {
        StatementUse update(prepared(SerialSqlOf(table).moveRowid));
        update->bindInt64(1, serial);
        update->bindInt64(2, given);
        update->run();
    }
    raiseSerialCounter(serial);
    return serial;
}

std::optional<std::int64_t> Store::serialOf(std::string_view table, int key)
{
    const TableSerialSql& sql = SerialSqlOf(table);
    if (serialHome(table) == SerialHome::Rowid) {
        StatementUse query(prepared(sql.rowidOfKey));
        query->bindInt(1, key);
        return query->step() ? std::optional<std::int64_t>(KeptSerial(query->int64At(0))) : std::nullopt;
    }
    {
        StatementUse query(prepared(sql.keyHeld));
        query->bindInt(1, key);
        if (!query->step()) {
            return std::nullopt;
        }
    }
    const KeptSerialSql* kept = serialTable();
    if (kept == nullptr) {
        return 0;
    }
    StatementUse query(prepared(kept->kept));
    query->bindText(1, std::string(table));
    query->bindInt(2, key);
    return query->step() ? query->int64At(0) : 0;
}

std::int64_t Store::largestSerial(std::string_view table)
{
    std::int64_t largest = 0;
    if (serialHome(table) == SerialHome::Rowid) {
        StatementUse query(prepared(SerialSqlOf(table).largestRowid));
        largest = query->step() ? query->int64At(0) : 0;
    } else if (const KeptSerialSql* kept = serialTable()) {
        StatementUse query(prepared(kept->largestOfTable));
        query->bindText(1, std::string(table));
        largest = query->step() ? query->int64At(0) : 0;
    }
    return std::max(largest, serialCounter());
}

void Store::retireSerialOf(std::string_view table, int key)
{
    const std::optional<std::int64_t> serial = serialOf(table, key);
    if (!serial) {
        return;
    }
    raiseSerialCounter(*serial);
    if (serialHome(table) == SerialHome::SerialTable) {
        if (const KeptSerialSql* kept = serialTable()) {
            StatementUse forget(prepared(kept->forget));
            forget->bindText(1, std::string(table));
            forget->bindInt(2, key);
            forget->run();
        }
    }
}

bool Store::exists(const SqlText& sql, int key)
{
    StatementUse query(prepared(sql));
    query->bindInt(1, key);
    return query->step();
}

int Store::count(const char* sql, int key)
{
    Statement query(db, sql);
    if (query.parameterCount() > 0) {
        query.bindInt(1, key);
    }
    return query.step() ? query.intAt(0) : 0;
}

void Store::run(const char* sql, int key)
{
    Statement statement(db, sql);
    statement.bindInt(1, key);
    statement.run();
}

EmployeeDeleteSql::EmployeeDeleteSql(std::string employeeTable,
                                     std::initializer_list<std::string_view> childTables,
                                     std::string_view employeeColumn)
    : table(std::move(employeeTable)), row("delete from " + table + " where pk = (?);")
{
    for (const std::string_view child : childTables) {
        children.emplace_back("delete from " + std::string(child) + " where " + std::string(employeeColumn) +
                              " = (?);");
    }
}

void Store::deleteEmployee(const EmployeeDeleteSql& sql, int key)
{
    const auto run = [&](const SqlText& text) {
        StatementUse statement(prepared(text));
        statement->bindInt(1, key);
        statement->run();
    };
    for (const SqlText& child : sql.children) {
        run(child);
    }
    retireSerialOf(sql.table, key);
    run(sql.row);
}

} // namespace lw::store

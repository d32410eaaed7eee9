#include "library/database/sqlite_wrapper.h"

#include "library/database/long_work.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <sqlite3.h>
#include <string_view>
#include <utility>

namespace {

using lw::sqlite_detail::StatementHandle;

constexpr const char* kNotOpen = "Database not open";
constexpr const char* kNoStatement = "Null Virtual Machine pointer";
constexpr const char* kBadFieldName = "Invalid field name requested";
constexpr const char* kBadFieldIndex = "Invalid field index requested";

struct CodeName {
    int code;
    const char* name;
};

constexpr CodeName kCodeNames[] = {
    {0, "SQLITE_OK"},
    {1, "SQLITE_ERROR"},
    {2, "SQLITE_INTERNAL"},
    {3, "SQLITE_PERM"},
    {4, "SQLITE_ABORT"},
    {5, "SQLITE_BUSY"},
    {6, "SQLITE_LOCKED"},
    {7, "SQLITE_NOMEM"},
    {8, "SQLITE_READONLY"},
    {9, "SQLITE_INTERRUPT"},
    {10, "SQLITE_IOERR"},
    {11, "SQLITE_CORRUPT"},
    {12, "SQLITE_NOTFOUND"},
    {13, "SQLITE_FULL"},
    {14, "SQLITE_CANTOPEN"},
    {15, "SQLITE_PROTOCOL"},
    {16, "SQLITE_EMPTY"},
    {17, "SQLITE_SCHEMA"},
    {18, "SQLITE_TOOBIG"},
    {19, "SQLITE_CONSTRAINT"},
    {20, "SQLITE_MISMATCH"},
    {21, "SQLITE_MISUSE"},
    {22, "SQLITE_NOLFS"},
    {23, "SQLITE_AUTH"},
    {24, "SQLITE_FORMAT"},
    {25, "SQLITE_RANGE"},
    {100, "SQLITE_ROW"},
    {101, "SQLITE_DONE"},
    {CppSQLite3Exception::kWrapperError, "CPPSQLITE_ERROR"},
};

[[noreturn]] void ThrowWrapperError(const char* message)
{
    throw CppSQLite3Exception(CppSQLite3Exception::kWrapperError, message);
}

// The one path by which a failed statement becomes an exception: the statement
// is finalized first, and its result code and the connection's error text are
// what the caller sees.
[[noreturn]] void ThrowFinalized(sqlite3* db, StatementHandle statement)
{
    const int rc = sqlite3_finalize(statement.release());
    throw CppSQLite3Exception(rc, db != nullptr ? sqlite3_errmsg(db) : "");
}

} // namespace

// --- CppSQLite3Exception ------------------------------------------------------

CppSQLite3Exception::CppSQLite3Exception(int code, std::string_view message) : code_(code)
{
    text_ = codeName(code);
    text_ += '[';
    text_ += std::to_string(code);
    text_ += "]: ";
    text_ += message;
}

CppSQLite3Exception::~CppSQLite3Exception() = default;

const char* CppSQLite3Exception::codeName(int code)
{
    for (const CodeName& entry : kCodeNames) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "UNKNOWN_ERROR";
}

// --- handles ------------------------------------------------------------------

namespace lw::sqlite_detail {

namespace {

// A statement ticks this often, in SQLite's virtual machine instructions:
// some tens of microseconds of work, so that a long statement lets a wait
// window paint many times a second while a short one never ticks.
constexpr int kInstructionsPerTick = 20000;

int TickLongWork(void*)
{
    lw::busy_detail::StatementWorks();
    lw::LongWorkTick();
    return 0;
}

// The connection's busy handler; its argument is the most the wait takes, in
// milliseconds.
int WaitOneStep(void* limit, int count)
{
    if (!lw::busy_detail::WaitOn(count, static_cast<int>(reinterpret_cast<std::intptr_t>(limit)))) {
        return 0;
    }
    sqlite3_sleep(lw::busy_detail::kBusyStepMs);
    return 1;
}

// The URI of the file at `path` opened as immutable: every byte of the path
// that a URI could read otherwise ("?", "#", "%", a space, anything not
// ASCII) goes as %XX, and an absolute path follows an empty authority, so
// that one starting "//" is not read as a host.
std::string ImmutableFileUri(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            std::string_view("/-._~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri + "?immutable=1";
}

} // namespace

void ConnectionCloser::operator()(sqlite3* db) const
{
    // sqlite3_close_v2 defers the close until any statement still alive is finalized.
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void SetBusyWait(sqlite3* db, int milliseconds)
{
    if (milliseconds <= 0) {
        sqlite3_busy_handler(db, nullptr, nullptr);
        return;
    }
    sqlite3_busy_handler(db, WaitOneStep, reinterpret_cast<void*>(static_cast<std::intptr_t>(milliseconds)));
}

int OpenFileConnection(const std::string& path, OpenMode mode, ConnectionHandle& handle)
{
    // A connection is only ever used by the thread that opened it, so SQLite
    // need not lock it around every call.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    if (mode == OpenMode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else if (mode == OpenMode::Existing) {
        flags |= SQLITE_OPEN_READWRITE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
    }
    if (mode == OpenMode::FileAlone) {
        // SQLite takes a file it is told is immutable as it stands: it looks
        // for no log or journal beside it. Only a URI can say so.
        flags |= SQLITE_OPEN_URI;
        name = ImmutableFileUri(path);
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    handle.reset(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    // Temporary triggers and views, which only the connection itself can
    // make, stay allowed; those stored in a file are off.
    constexpr struct {
        int option;
        int value;
    } kSettings[] = {
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_DEFENSIVE, 1},
    };
    for (const auto& setting : kSettings) {
        int now = -1;
        if (sqlite3_db_config(raw, setting.option, setting.value, &now) != SQLITE_OK ||
            now != setting.value) {
            // A SQLite too old to turn them off: the file is not opened at all.
            handle.reset();
            return SQLITE_ERROR;
        }
    }
    sqlite3_progress_handler(raw, kInstructionsPerTick, TickLongWork, nullptr);
    return SQLITE_OK;
}

int SystemErrorOf(sqlite3* db, int code)
{
    if (code == 0 && db != nullptr) {
        code = sqlite3_errcode(db);
    }
    switch (code & 0xFF) {
    case SQLITE_FULL:
        return ENOSPC;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // Kept only for these: for any other failure it is an earlier one's.
        return db != nullptr ? sqlite3_system_errno(db) : 0;
    default:
        return 0;
    }
}

} // namespace lw::sqlite_detail

// --- CppSQLite3Query ----------------------------------------------------------

CppSQLite3Query::CppSQLite3Query(sqlite3* db, StatementHandle statement, bool atEnd)
    : db_(db), statement_(std::move(statement)), atEnd_(atEnd),
      columnCount_(sqlite3_column_count(statement_.get()))
{
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : db_(other.db_), statement_(std::move(other.statement_)), atEnd_(other.atEnd_),
      columnCount_(other.columnCount_)
{
    other.atEnd_ = true;
    other.columnCount_ = 0;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        statement_ = std::move(other.statement_); // finalizes our own, ignoring its result
        db_ = other.db_;
        atEnd_ = other.atEnd_;
        columnCount_ = other.columnCount_;
        other.atEnd_ = true;
        other.columnCount_ = 0;
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() = default;

void CppSQLite3Query::requireStatement() const
{
    if (!statement_) {
        ThrowWrapperError(kNoStatement);
    }
}

bool CppSQLite3Query::atEnd() const
{
    requireStatement();
    return atEnd_;
}

void CppSQLite3Query::stepRow()
{
    requireStatement();
    const int rc = sqlite3_step(statement_.get());
    lw::busy_detail::StatementReturned(rc);
    if (rc == SQLITE_DONE) {
        atEnd_ = true;
    } else if (rc != SQLITE_ROW) {
        atEnd_ = true;
        columnCount_ = 0;
        ThrowFinalized(db_, std::move(statement_));
    }
}

int CppSQLite3Query::columnIndex(const char* name) const
{
    requireStatement();
    if (name != nullptr) {
        for (int i = 0; i < columnCount_; ++i) {
            const char* columnName = sqlite3_column_name(statement_.get(), i);
            if (columnName != nullptr && std::strcmp(columnName, name) == 0) {
                return i;
            }
        }
    }
    ThrowWrapperError(kBadFieldName);
}

int CppSQLite3Query::columnType(int index) const
{
    requireStatement();
    if (index < 0 || index >= columnCount_) {
        ThrowWrapperError(kBadFieldIndex);
    }
    return sqlite3_column_type(statement_.get(), index);
}

int CppSQLite3Query::getIntColumn(const char* name, int nullValue) const
{
    const int index = columnIndex(name);
    if (columnType(index) == SQLITE_NULL) {
        return nullValue;
    }
    return sqlite3_column_int(statement_.get(), index);
}

std::int64_t CppSQLite3Query::getInt64Column(const char* name, std::int64_t nullValue) const
{
    const int index = columnIndex(name);
    if (columnType(index) == SQLITE_NULL) {
        return nullValue;
    }
    return sqlite3_column_int64(statement_.get(), index);
}

const char* CppSQLite3Query::getTextColumn(const char* name, const char* nullValue) const
{
    const int index = columnIndex(name);
    if (columnType(index) == SQLITE_NULL) {
        return nullValue;
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), index));
}

void CppSQLite3Query::release()
{
    if (!statement_) {
        return;
    }
    atEnd_ = true;
    columnCount_ = 0;
    const int rc = sqlite3_finalize(statement_.release());
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(rc, db_ != nullptr ? sqlite3_errmsg(db_) : "");
    }
}

// --- CppSQLite3DB -------------------------------------------------------------

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB() = default;

void CppSQLite3DB::waitForOthers(int milliseconds)
{
    requireConnection();
    lw::sqlite_detail::SetBusyWait(connection_.get(), milliseconds);
}

void CppSQLite3DB::requireConnection() const
{
    if (!connection_) {
        ThrowWrapperError(kNotOpen);
    }
}

int CppSQLite3DB::runStatement(const char* sql)
{
    requireConnection();
    char* error = nullptr;
    const int rc = sqlite3_exec(connection_.get(), sql, nullptr, nullptr, &error);
    lw::busy_detail::StatementReturned(rc);
    std::unique_ptr<char, decltype(&sqlite3_free)> errorText(error, &sqlite3_free);
    if (rc != SQLITE_OK) {
        throw CppSQLite3Exception(rc, errorText ? errorText.get() : "");
    }
    return sqlite3_changes(connection_.get());
}

StatementHandle CppSQLite3DB::prepareStatement(const char* sql)
{
    requireConnection();
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(connection_.get(), sql, -1, &statement, nullptr);
    lw::busy_detail::StatementReturned(rc);
    StatementHandle handle(statement);
    if (rc != SQLITE_OK) {
        // A text that does not prepare reports its code only, without SQLite's detail.
        throw CppSQLite3Exception(rc, "");
    }
    return handle;
}

CppSQLite3Query CppSQLite3DB::runQuery(const char* sql)
{
    StatementHandle statement = prepareStatement(sql);
    if (!statement) {
        // Empty SQL or only a comment: nothing to step.
        ThrowWrapperError(kNoStatement);
    }
    const int rc = sqlite3_step(statement.get());
    lw::busy_detail::StatementReturned(rc);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return CppSQLite3Query(connection_.get(), std::move(statement), rc == SQLITE_DONE);
    }
    ThrowFinalized(connection_.get(), std::move(statement));
}

// --- SqlTextBuffer ------------------------------------------------------------

SqlTextBuffer::~SqlTextBuffer()
{
    release();
}

const char* SqlTextBuffer::compose(const char* format, ...)
{
    release();
    va_list args;
    va_start(args, format);
    text_ = sqlite3_vmprintf(format, args);
    va_end(args);
    return text_;
}

void SqlTextBuffer::release()
{
    sqlite3_free(text_);
    text_ = nullptr;
}

std::string SqlFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::unique_ptr<char, decltype(&sqlite3_free)> text(sqlite3_vmprintf(format, args), &sqlite3_free);
    va_end(args);
    if (!text) {
        throw CppSQLite3Exception(SQLITE_NOMEM, "out of memory");
    }
    return std::string(text.get());
}

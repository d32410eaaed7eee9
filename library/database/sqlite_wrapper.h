#pragma once
// A thin object layer over the SQLite C interface. Every database class of the
// library reaches its file through it, and every SQLite failure leaves it as a
// thrown CppSQLite3Exception.
//
// The SQLite handles are owned by RAII members; <sqlite3.h> stays out of this
// header, so callers see the connection and statement types only as opaque
// pointers.

#include "library/records/lw_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// The error of the wrapper: a SQLite result code (or kWrapperError for the
// wrapper's own failures) and the text "NAME[CODE]: MESSAGE".
class LW_API CppSQLite3Exception {
public:
    static constexpr int kWrapperError = 1000;

    CppSQLite3Exception(int code, std::string_view message);
    CppSQLite3Exception(const CppSQLite3Exception&) = default;
    CppSQLite3Exception& operator=(const CppSQLite3Exception&) = default;
    virtual ~CppSQLite3Exception();

    int errorCode() const { return code_; }
    const std::string& messageText() const { return text_; }

    // The name the message text gives a result code ("SQLITE_BUSY", "UNKNOWN_ERROR").
    static const char* codeName(int code);

private:
    int code_;
    std::string text_;
};

namespace lw::sqlite_detail {
struct ConnectionCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

enum class OpenMode {
    ReadWrite, // creates a missing file
    Existing,  // reads and writes a file that is there; a missing one is not made
    ReadOnly,  // never creates or changes the file
    // Reads only what the file itself holds, as one nothing else changes: a
    // write-ahead log or journal beside it is passed over, and no lock taken.
    FileAlone,
};

// Every connection of the program to a database file is made here. A file
// may come from anywhere (a colleague, an old disk, a mail), and the program
// keeps no SQL in its files: triggers and views stored in the file (or in a
// file attached to the connection) never run, its schema may use only
// innocuous functions, and the connection cannot be used to damage the
// file's structure. Returns the SQLite result code; the handle holds the connection
// even on failure, for its error text, unless SQLite could not make one.
LW_API int OpenFileConnection(const std::string& path, OpenMode mode, ConnectionHandle& handle);

// How long a statement of the connection waits for another program that
// holds the file: at most `milliseconds` (none at 0), in short steps that
// tell the program's busy-wait listener (library/database/long_work.h), so
// that a window can show the wait and offer to give it up.
LW_API void SetBusyWait(sqlite3* db, int milliseconds);

// The system's error behind the failure `code` that SQLite gave on the
// connection `db` (its last, when `code` is 0): ENOSPC for SQLITE_FULL,
// which SQLite gives when a write found no room on the disk and for which it
// keeps no system error; the error SQLite kept for a read, write, flush or
// open that failed; 0 for any other failure, whose cause is no file's.
LW_API int SystemErrorOf(sqlite3* db, int code = 0);
} // namespace lw::sqlite_detail

// A result cursor. It owns its prepared statement; moving a cursor hands the
// statement over and leaves the source without one. A cursor without a
// statement throws "Null Virtual Machine pointer" on every read.
class LW_API CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    bool atEnd() const;
    void stepRow();

    // Exact, case-sensitive lookup of a result column by name.
    int columnIndex(const char* name) const;
    // SQLite storage class of the column in the current row (5 is NULL).
    int columnType(int index) const;
    int getIntColumn(const char* name, int nullValue = 0) const;
    // The whole 64-bit value, where getIntColumn keeps only the low 32 bits.
    std::int64_t getInt64Column(const char* name, std::int64_t nullValue = 0) const;
    // Valid until the cursor steps, is released or is destroyed.
    const char* getTextColumn(const char* name, const char* nullValue = "") const;

    void requireStatement() const;
    // Finalizes the statement now; throws when SQLite reports an error.
    void release();

private:
    friend class CppSQLite3DB;
    CppSQLite3Query(sqlite3* db, lw::sqlite_detail::StatementHandle statement, bool atEnd);

    sqlite3* db_ = nullptr;
    lw::sqlite_detail::StatementHandle statement_;
    bool atEnd_ = true;
    int columnCount_ = 0;
};

// The connection. Opening is left to the derived database classes.
class LW_API CppSQLite3DB {
public:
    static constexpr int kDefaultBusyTimeoutMs = 60000;

    CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    virtual ~CppSQLite3DB();

    // Runs one or more statements and returns the number of rows the last one changed.
    int runStatement(const char* sql);
    int runStatement(const std::string& sql) { return runStatement(sql.c_str()); }

    // Runs a query and leaves the cursor on its first row (or at its end).
    CppSQLite3Query runQuery(const char* sql);
    CppSQLite3Query runQuery(const std::string& sql) { return runQuery(sql.c_str()); }

    int busyTimeout() const { return busyTimeoutMs_; }
    // Applied at the next open.
    void setBusyTimeout(int milliseconds) { busyTimeoutMs_ = milliseconds; }
    // How long the open connection waits from now on, until the next open or
    // the next call; the busy timeout is left as it is.
    void waitForOthers(int milliseconds);

protected:
    lw::sqlite_detail::StatementHandle prepareStatement(const char* sql);

    sqlite3* connection() const { return connection_.get(); }
    void setConnection(lw::sqlite_detail::ConnectionHandle connection)
    {
        connection_ = std::move(connection);
    }
    void closeConnection() { connection_.reset(); }

private:
    void requireConnection() const;

    lw::sqlite_detail::ConnectionHandle connection_;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
};

// Owns one SQL text made with the SQLite printf: %Q quotes a text (NULL for a
// null pointer), %q escapes it without quotes, %i writes an int.
class LW_API SqlTextBuffer {
public:
    SqlTextBuffer() = default;
    SqlTextBuffer(const SqlTextBuffer&) = delete;
    SqlTextBuffer& operator=(const SqlTextBuffer&) = delete;
    ~SqlTextBuffer();

    const char* compose(const char* format, ...);
    const char* text() const { return text_; }
    void release();

private:
    char* text_ = nullptr;
};

// The SQLite printf into a std::string, for SQL texts with values.
LW_API std::string SqlFormat(const char* format, ...);

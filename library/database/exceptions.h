#pragma once
// The database layer's own error: a CppSQLite3Exception whose SQLite part is
// always code 0, carrying the layer's code, a message and a detail text.

#include "library/database/sqlite_wrapper.h"
#include "library/records/lw_export.h"

#include <string>

// One row of the layer's error table: the code and its message.
struct DatabaseErrorText {
    int code;
    const char* message;
};

namespace lw::db_errors {
inline constexpr DatabaseErrorText kOpenFailed{1, "Unable to open the database."};
inline constexpr DatabaseErrorText kOpenWithoutPath{1, "Unable to open a database without a path."};
inline constexpr DatabaseErrorText kHasTablesNotOpen{
    4, "Unable to check for database definition. Database is not open."};
inline constexpr DatabaseErrorText kTableNamesFailed{5, "Unable to get table names."};
inline constexpr DatabaseErrorText kTableNamesNotOpen{
    5, "Unable to get table names for a database without a file name."};
inline constexpr DatabaseErrorText kUpdateInvalidVersion{
    7, "Unable to update/create the Company database. Found invalid version."};
inline constexpr DatabaseErrorText kUpdateFailed{7, "Unable to update/create the company database."};
inline constexpr DatabaseErrorText kInvalidVersion{
    15, "Invalid database version. Database does not appear to be a Larchwell 1095 Database.\n\n"
        "To resolve this issue, please make sure you are trying to access the correct database or "
        "database backup."};
inline constexpr DatabaseErrorText kVerifySchemaFailed{17, "Unable to verify database schema."};
inline constexpr int kVerifySchemaInner = 18;
} // namespace lw::db_errors

class LW_API Exceptions : public CppSQLite3Exception {
public:
    Exceptions(int code, std::string message, std::string detail);
    Exceptions(const DatabaseErrorText& error, std::string detail = {});
    Exceptions(const Exceptions&) = default;
    Exceptions& operator=(const Exceptions&) = default;
    ~Exceptions() override;

    int code() const { return code_; }
    const std::string& message() const { return message_; }
    const std::string& detail() const { return detail_; }

    // "Larchwell Error: CODE. MESSAGE", then a blank and the detail when there is one.
    std::string fullMessage() const;

private:
    int code_;
    std::string message_;
    std::string detail_;
};

// The text a caught error reports: the full message of an Exceptions, the
// message text of any other CppSQLite3Exception.
LW_API std::string ErrorReportText(const CppSQLite3Exception& error);

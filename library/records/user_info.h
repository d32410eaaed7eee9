#pragma once
// One login of a company database.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_USERINFO_FIELDS(X)                                                                               \
    X(Field, Text, UserName, {})                                                                            \
    X(Field, Text, Password, {})       /* plain text; the store scrambles it */                             \
    X(Field, Text, Renterpassword, {}) /* the password typed again in the dialogs; never stored */          \
    X(Field, Int, PK, -1)              /* -1: not stored yet */                                             \
    X(Field, Flag, UserType, false)    /* true: administrator; a new record is an ordinary user */
// clang-format on

class LW_API UserInfo {
public:
    UserInfo() = default;
    UserInfo(const UserInfo&) = default;
    UserInfo& operator=(const UserInfo&) = default;
    LW_RECORD_MOVE_OPERATIONS(UserInfo, LW_USERINFO_FIELDS(LW_RECORD_MOVE))
    ~UserInfo() = default;

    LW_USERINFO_FIELDS(LW_RECORD_ACCESSORS)

private:
    LW_USERINFO_FIELDS(LW_RECORD_STORAGE)
};

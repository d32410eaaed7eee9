#pragma once
// One employer of a list gathered from a company database, and an exported
// list type kept for binary compatibility.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// Public data members, in order: X(kind, member, initial value).
#define LW_COMPANYLISTSTRUCT_FIELDS(X)                                                                       \
    X(Text, Name, {})                                                                                        \
    X(Int, PK, -1)                                                                                           \
    X(Text, EIN, {}) /* plain text */                                                                        \
    X(Int, Index, 0) /* position in the list, from 0 */                                                      \
    X(Int, Spare, 0) /* always 0; nothing reads it */

#define LW_PUBLIC_MEMBER(kind, member, init) LW_TYPE_##kind member = init;

struct LW_API COMPANYLISTSTRUCT {
    COMPANYLISTSTRUCT();
    COMPANYLISTSTRUCT(const COMPANYLISTSTRUCT&) = default;
    COMPANYLISTSTRUCT& operator=(const COMPANYLISTSTRUCT&) = default;
    ~COMPANYLISTSTRUCT();

    LW_COMPANYLISTSTRUCT_FIELDS(LW_PUBLIC_MEMBER)
};

// Holds one pointer that it does not own: copies share it.
struct LW_API COMPANYLISTSTRUCT1 {
    COMPANYLISTSTRUCT1();
    COMPANYLISTSTRUCT1(const COMPANYLISTSTRUCT1&) = default;
    COMPANYLISTSTRUCT1& operator=(const COMPANYLISTSTRUCT1&) = default;
    ~COMPANYLISTSTRUCT1();

    COMPANYLISTSTRUCT* List = nullptr;
};

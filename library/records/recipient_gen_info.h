#pragma once
// One recipient of a Form 1094-B filer: one Form 1095-B.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_RECIPIENTGENINFO_FIELDS(X)                                                                       \
    /* the responsible individual */                                                                        \
    X(Field, Text, Name, {})                                                                                \
    X(Field, Text, MName, {})                                                                               \
    X(Field, Text, LName, {})                                                                               \
    X(Field, Text, SSN, {})             /* plain text */                                                    \
    X(Alias, Text, SSN, getEIN, setEIN)                                                                     \
    X(Field, Text, DOB, {})                                                                                 \
    X(Field, Text, Street, {})                                                                              \
    X(Field, Text, City, {})                                                                                \
    X(Field, Text, State, {})                                                                               \
    X(Field, Text, Zip, {})                                                                                 \
    X(Field, Text, Country, {})                                                                             \
    X(Field, Text, PolicyOrigin, {})    /* letter of the origin of the coverage */                          \
    X(Field, Text, Shop, {})                                                                                \
    /* the sponsoring employer; ZIP before country here */                                                  \
    X(Field, Text, SName, {})                                                                               \
    X(Field, Text, SEIN, {})            /* plain text */                                                    \
    X(Field, Text, SStreet, {})                                                                             \
    X(Field, Text, SCity, {})                                                                               \
    X(Field, Text, SState, {})                                                                              \
    X(Field, Text, SZip, {})                                                                                \
    X(Field, Text, SCountry, {})                                                                            \
    X(Field, Text, TaxID1, {})          /* not stored */                                                    \
    /* covered individuals 1 to 18, and the months each was covered */                                      \
    X(Slots, Text, CName, {})                                                                               \
    X(Slots, Text, CMName, {})                                                                              \
    X(Slots, Text, CLName, {})                                                                              \
    X(Slots, Text, SSN, {})                                                                                 \
    X(Slots, Text, DOB, {})                                                                                 \
    X(Coverage, Flag, Covered, false)                                                                       \
    /* keys, status and e-file identifiers */                                                               \
    X(Field, Int, PK, -1)               /* -1: not stored yet */                                            \
    X(Field, Int, Company_FK, -1)       /* -1: no filer yet */                                              \
    X(Field, Flag, Printed, false)                                                                          \
    X(Field, Flag, Completed, false)                                                                        \
    X(Field, Flag, Validated, false)                                                                        \
    X(Field, Flag, Corrected, false)                                                                        \
    X(Field, Flag, Voided, false)                                                                           \
    X(Field, Flag, Self, false)         /* employer self-insured coverage */                                \
    X(Field, Flag, SponCheck, false)    /* the sponsor is the filer itself */                               \
    X(Field, Int, Type, 1)              /* record kind: 1 for Form 1095-B; not stored */                    \
    X(Field, Int, RecordID, 0)          /* neutral until the store fills it */                              \
    X(Field, Int, SubmissionID, 0)      /* neutral until the store fills it */                              \
    X(Named, Flag, recnotinusstate, false, getsetrecnotinusstate, setrecnotinusstate)
// clang-format on

class LW_API RecipientGENInfo {
public:
    RecipientGENInfo() = default;
    RecipientGENInfo(const RecipientGENInfo&) = default;
    RecipientGENInfo& operator=(const RecipientGENInfo&) = default;
    // Moved, not copied, between the stores, the facades and the imports.
    RecipientGENInfo(RecipientGENInfo&&) noexcept = default;
    RecipientGENInfo& operator=(RecipientGENInfo&&) noexcept = default;
    // Equal when every field is.
    bool operator==(const RecipientGENInfo&) const = default;
    ~RecipientGENInfo();

    LW_RECIPIENTGENINFO_FIELDS(LW_RECORD_ACCESSORS)

    // Always true: the editors and the importer check the fields themselves.
    bool isValid() const;

private:
    LW_RECIPIENTGENINFO_FIELDS(LW_RECORD_STORAGE)
};

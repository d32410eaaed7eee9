#pragma once
// One employee of an applicable large employer: one Form 1095-C.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_RECIPIENTALEINFO_FIELDS(X)                                                                       \
    /* the employee */                                                                                      \
    X(Field, Text, Name, {})                                                                                \
    X(Field, Text, MName, {})                                                                               \
    X(Field, Text, LName, {})                                                                               \
    X(Field, Text, SSN, {})             /* plain text */                                                    \
    X(Alias, Text, SSN, getEIN, setEIN)                                                                     \
    X(Field, Text, TaxID, {})           /* not stored */                                                    \
    X(Field, Text, DOB, {})             /* not stored */                                                    \
    X(Field, Text, Street, {})                                                                              \
    X(Field, Text, City, {})                                                                                \
    X(Field, Text, State, {})                                                                               \
    X(Field, Text, Zip, {})                                                                                 \
    X(Field, Text, Country, {})                                                                             \
    /* plan numbers, flags, keys and e-file identifiers */                                                  \
    X(Field, Int, StartMonth, 0)                                                                            \
    X(Field, Int, Empage, 0)            /* age on January 1; 0 (left off the form) until set */             \
    X(Field, Flag, SelfCoverage, false)                                                                     \
    X(Field, Flag, address_alerec_notus, false)                                                             \
    X(Field, Int, PK, -1)               /* -1: not stored yet */                                            \
    X(Field, Int, Company_FK, -1)       /* -1: no employer yet */                                           \
    X(Field, Flag, Printed, false)                                                                          \
    X(Field, Flag, Completed, false)                                                                        \
    X(Field, Flag, Validated, false)                                                                        \
    X(Field, Flag, Corrected, false)                                                                        \
    X(Field, Flag, Voided, false)                                                                           \
    X(Field, Int, Type, 2)              /* record kind: 2 for Form 1095-C; not stored */                    \
    X(Field, Int, RecordID, 0)          /* neutral until the store fills it */                              \
    X(Field, Int, SubmissionID, 0)      /* neutral until the store fills it */                              \
    /* lines 14 to 17 per period: codes, ZIP codes, contributions in cents (-1 blank) */                    \
    X(Periods, Text, OffCov, {})                                                                            \
    X(Periods, Text, Section, {})                                                                           \
    X(Periods, Text, zip, {})                                                                               \
    X(Periods, Int, EmpShare, -1)                                                                           \
    /* covered individuals 1 to 18, and the months each was covered */                                      \
    X(Slots, Text, CName, {})                                                                               \
    X(Slots, Text, CMName, {})                                                                              \
    X(Slots, Text, CLName, {})                                                                              \
    X(Slots, Text, SSN, {})                                                                                 \
    X(Slots, Text, DOB, {})                                                                                 \
    X(Coverage, Flag, Covered, false)
// clang-format on

class LW_API RecipientALEInfo {
public:
    RecipientALEInfo() = default;
    RecipientALEInfo(const RecipientALEInfo&) = default;
    RecipientALEInfo& operator=(const RecipientALEInfo&) = default;
    // Moved, not copied, between the stores, the facades and the imports.
    RecipientALEInfo(RecipientALEInfo&&) noexcept = default;
    RecipientALEInfo& operator=(RecipientALEInfo&&) noexcept = default;
    // Equal when every field is.
    bool operator==(const RecipientALEInfo&) const = default;
    ~RecipientALEInfo();

    LW_RECIPIENTALEINFO_FIELDS(LW_RECORD_ACCESSORS)

    // Whether the employee's name, SSN, street, city and ZIP code have a form
    // the IRS accepts. A record of kind 1 is never valid.
    bool isValid() const;

private:
    LW_RECIPIENTALEINFO_FIELDS(LW_RECORD_STORAGE)
};

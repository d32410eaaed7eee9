#pragma once
// One applicable large employer member: the filer of one Form 1094-C.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_COMPANYALEINFO_FIELDS(X)                                                                         \
    /* the ALE member */                                                                                    \
    X(Field, Text, Name, {})                                                                                \
    X(Field, Text, EIN, {})                                                                                 \
    X(Alias, Text, EIN, getTaxID1, setTaxID1)                                                               \
    X(Field, Text, Street, {})                                                                              \
    X(Field, Text, City, {})                                                                                \
    X(Field, Text, State, {})                                                                               \
    X(Field, Text, Zip, {})                                                                                 \
    X(Field, Text, Country, {})                                                                             \
    X(Field, Text, Contact, {})          /* first name of the person to contact */                          \
    X(Field, Text, Contact1, {})         /* last name of the person to contact */                           \
    X(Field, Text, ContactPhone, {})                                                                        \
    /* not stored */                                                                                        \
    X(Field, Text, DGName, {})                                                                              \
    X(Field, Text, DGEIN, {})                                                                               \
    X(Field, Text, DGStreet, {})                                                                            \
    X(Field, Text, DGCity, {})                                                                              \
    X(Field, Text, DGState, {})                                                                             \
    X(Field, Text, DGZip, {})                                                                               \
    X(Field, Text, DGCountry, {})                                                                           \
    X(Field, Text, DGContact, {})                                                                           \
    X(Field, Text, DGContactPhone, {})                                                                      \
    /* the designated government entity */                                                                  \
    X(Field, Text, DesignName, {})                                                                          \
    X(Field, Text, DesignEIN, {})                                                                           \
    X(Field, Text, DesignStreet, {})                                                                        \
    X(Field, Text, DesignCity, {})                                                                          \
    X(Field, Text, DesignState, {})                                                                         \
    X(Field, Text, DesignZip, {})                                                                           \
    X(Field, Text, DesignCountry, {})                                                                       \
    X(Field, Text, DesignCtName, {})                                                                        \
    X(Field, Text, DesignCtLName, {})                                                                       \
    X(Field, Text, DesignCtPhone, {})                                                                       \
    /* answers of the form's Parts I and II; Yes and No are separate flags */                               \
    X(Field, Flag, IsMember, false)                                                                         \
    X(Field, Flag, IsGroup, false)                                                                          \
    X(Field, Flag, IsGroupNo, false)                                                                        \
    X(Field, Flag, Qualify, false)                                                                          \
    X(Field, Flag, QualifyMTR, false)                                                                       \
    X(Field, Flag, Section, false)                                                                          \
    X(Field, Flag, Percentage, false)                                                                       \
    X(Field, Flag, IsDesign, false)                                                                         \
    X(Field, Flag, alecomp_notus_check, false)                                                              \
    X(Field, Int, MonthlyPK, -1)         /* no monthly row yet, like PK */                                  \
    /* the monthly table: counts as entered text, then the indicators */                                    \
    X(Periods, Text, Count, {})                                                                             \
    X(Periods, Text, Total, {})                                                                             \
    X(Periods, Text, Sec, {})                                                                               \
    X(Periods, Flag, Cover, false)                                                                          \
    X(Periods, Flag, CoverNo, false)                                                                        \
    X(Periods, Flag, Agg, false)                                                                            \
    X(Field, Int, AGGPK, -1)             /* no member row yet, like PK */                                   \
    /* other members of the aggregated group: Name1 .. Name30, EIN1 .. EIN30 */                             \
    X(Members, Text, Name, {})                                                                              \
    X(Members, Text, EIN, {})                                                                               \
    /* keys, status and e-file identifiers */                                                               \
    X(Field, Int, Identity, 0)           /* nothing sets it; neutral */                                     \
    X(Field, Int, NoOFAdd, -1)           /* number of Forms 1095-C filed; -1 blank */                       \
    X(Field, Flag, FinalFlag, false)                                                                        \
    X(Field, Int, PK, -1)                /* -1: not stored yet */                                           \
    X(Field, Flag, Validated, false)                                                                        \
    X(Field, Flag, Printed, false)                                                                          \
    X(Field, Flag, Completed, false)                                                                        \
    X(Named, Flag, corrected, false, getcorrected, setCorrected)                                            \
    X(Field, Flag, Voided, false)                                                                           \
    X(Field, Int, Type, -1)              /* form family: 1 once read from the store; unset as a new filer */ \
    X(Field, Int, SubmissionID, 0)       /* neutral until the store fills it */                             \
    X(Field, Int, RecordID, 0)           /* neutral until the store fills it */                             \
    X(Field, Int, OrgSubmissionID, 0)    /* neutral until the store fills it */
// clang-format on

class LW_API CompanyALEInfo {
public:
    CompanyALEInfo();
    CompanyALEInfo(const CompanyALEInfo&) = default;
    CompanyALEInfo& operator=(const CompanyALEInfo&) = default;
    ~CompanyALEInfo();

    LW_COMPANYALEINFO_FIELDS(LW_RECORD_ACCESSORS)

    // City, State and Zip on one line: "City, ST  Zip", nothing trimmed.
    std::string getOtherInfo() const { return City_ + ", " + State_ + "  " + Zip_; }

private:
    LW_COMPANYALEINFO_FIELDS(LW_RECORD_STORAGE)
};

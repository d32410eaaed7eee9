#pragma once
// One Form 1094-B filer with the issuer that its Forms 1095-B show.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_COMPANYGENINFO_FIELDS(X)                                                                         \
    X(Field, Text, Name, {})                                                                                \
    X(Field, Text, TaxID1, {})          /* the filer's EIN */                                               \
    X(Field, Text, Contact, {})         /* first name of the person to contact */                           \
    X(Field, Text, Contact1, {})        /* last name of the person to contact */                            \
    X(Field, Text, Contactmiddle, {})                                                                       \
    X(Field, Text, ContactPhone, {})                                                                        \
    X(Field, Text, Address, {})                                                                             \
    X(Field, Text, City, {})                                                                                \
    X(Field, Text, State, {})                                                                               \
    X(Field, Text, Country, {})                                                                             \
    X(Field, Text, Zip, {})                                                                                 \
    X(Field, Text, IssuerName, {})                                                                          \
    X(Field, Text, IssuerEIN, {})                                                                           \
    X(Field, Text, IssuerCtPhone, {})                                                                       \
    X(Field, Text, IssuerStreet, {})                                                                        \
    X(Field, Text, IssuerCity, {})                                                                          \
    X(Field, Text, IssuerState, {})                                                                         \
    X(Field, Text, IssuerCountry, {})                                                                       \
    X(Field, Text, IssuerZip, {})                                                                           \
    X(Field, Text, Phone, {})           /* split by getAreaCode and getNonAreaCode; not stored */           \
    X(Field, Int, FilingMode, 0)        /* not stored */                                                    \
    X(Field, Int, PK, -1)               /* -1: not stored yet */                                            \
    X(Field, Flag, Validated, false)                                                                        \
    X(Field, Int, Type, -1)             /* form family: 0 once read from the store */                       \
    X(Field, Int, IssuerPK, -1)         /* no issuer row yet, like PK */                                    \
    X(Field, Int, SubmissionID, 0)      /* neutral until the store fills it */                              \
    X(Field, Int, RecordID, 0)          /* neutral until the store fills it */                              \
    X(Field, Int, OrgSubmissionID, 0)   /* neutral until the store fills it */                              \
    X(Field, Flag, not_US_gencheck, false)
// clang-format on

class LW_API CompanyGENInfo {
public:
    CompanyGENInfo();
    CompanyGENInfo(const CompanyGENInfo&) = default;
    CompanyGENInfo& operator=(const CompanyGENInfo&) = default;
    ~CompanyGENInfo();

    LW_COMPANYGENINFO_FIELDS(LW_RECORD_ACCESSORS)

    // The first three digits of Phone, whatever stands between them; fewer
    // when Phone holds fewer.
    std::string getAreaCode() const;
    // The digits of Phone after the first three; empty when there are none.
    std::string getNonAreaCode() const;

private:
    LW_COMPANYGENINFO_FIELDS(LW_RECORD_STORAGE)
};

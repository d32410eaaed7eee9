#pragma once
// One entry of the catalogue of company databases. Its fields are public; the
// name checks and backup names are added by the catalogue code.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

#include <string>

// Public data members, in order: X(kind, member, initial value).
#define LW_DATABASEINFO_FIELDS(X)                                                                            \
    X(Text, name, {})                                                                                        \
    X(Text, path, {})       /* full path of the database file */                                             \
    X(Text, fedId, {})      /* the employer's federal identification number */                               \
    X(Text, customerId, {}) /* cloud-backup customer number */                                               \
    X(Text, emailId, {})    /* cloud-backup e-mail address */                                                \
    X(Text, companyName, {})                                                                                 \
    X(Int, testFile, 0)      /* 1 for a test-file database */                                                \
    X(Int, cloudCheck, 0)    /* the cloud-backup account's check value */                                    \
    X(Int, spare, 0)         /* only ever copied */                                                          \
    X(Int, year, 0)          /* tax year */                                                                  \
    X(Flag, imported, false) /* a prior-year entry already imported */

#define LW_DATABASEINFO_MEMBER(kind, member, init) LW_TYPE_##kind member = init;
#define LW_DATABASEINFO_MOVE(kind, member, init) LW_MOVE_##kind(member)

class LW_API DatabaseInfo {
public:
    DatabaseInfo() : DatabaseInfo({}, {}, 0, false, {}, {}, 0) {}
    // Customer and e-mail ids stay empty, the cloud check and the spare int 0.
    DatabaseInfo(std::string newName, std::string newPath, int newYear, bool newImported,
                 std::string newFedId, std::string newCompanyName, int newTestFile);
    DatabaseInfo(const DatabaseInfo&) = default;
    DatabaseInfo& operator=(const DatabaseInfo&) = default;
    LW_RECORD_MOVE_OPERATIONS(DatabaseInfo, LW_DATABASEINFO_FIELDS(LW_DATABASEINFO_MOVE))
    ~DatabaseInfo() = default;

    // Whether `name` may name a new database: letters, digits, blanks, "-" and
    // "_" only, starting with a letter. On failure the message says why and
    // one marker becomes "Yes error": `charError` for a character that is not
    // allowed, `startError` for a first character that is not a letter.
    bool ValidateName(std::string& message, std::string& startError, std::string& charError);
    // The same rules for renaming a database, with the markers exchanged.
    bool REValidateName(std::string& message, std::string& charError, std::string& startError);
    // "<name> <year> Backup MM-DD-Y.db", or " Auto-Backup " for the automatic
    // one. Without a name, the file's name stands for it, less " <year>".
    std::string BackupName(bool automatic);
    bool IsNull();
    void Nullify();

    LW_DATABASEINFO_FIELDS(LW_DATABASEINFO_MEMBER)
};

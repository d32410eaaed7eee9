#pragma once
// The transmitter of an e-file submission: the one row of the transmitter table.

#include "library/records/lw_export.h"
#include "library/records/record_fields.h"

// clang-format off
#define LW_EFILEINFO_FIELDS(X)                                                                              \
    X(Field, Text, TCC, {})               /* transmitter control code */                                    \
    X(Field, Text, TIN, {})               /* plain text */                                                  \
    X(Field, Text, Name, {})                                                                                \
    X(Field, Text, Company, {})                                                                             \
    X(Field, Text, Address, {})                                                                             \
    X(Field, Text, City, {})                                                                                \
    X(Field, Text, State, {})                                                                               \
    X(Field, Text, Zip, {})                                                                                 \
    X(Field, Text, Contact, {})           /* first name of the person to contact */                         \
    X(Field, Text, Contact1, {})          /* last name of the person to contact */                          \
    X(Field, Text, Phone, {})                                                                               \
    X(Field, Text, RecipitId, {})         /* receipt id of the transmission a replacement names */          \
    X(Field, Text, OrgRecipitId, {})      /* receipt id of the filing's first transmission */               \
    X(Field, Text, Email, {})                                                                               \
    X(Field, Flag, CombinedFedState, false)                                                                 \
    X(Field, Flag, Test, false)                                                                             \
    X(Field, Flag, ReSubmit, false)                                                                         \
    X(Field, Flag, ReSubmit1, false)                                                                        \
    X(Field, Flag, state_notus, false)                                                                      \
    X(Field, Int, PK, -1)                 /* -1: not stored yet */
// clang-format on

class LW_API EFileInfo {
public:
    EFileInfo();
    EFileInfo(const EFileInfo&) = default;
    EFileInfo& operator=(const EFileInfo&) = default;
    ~EFileInfo();

    LW_EFILEINFO_FIELDS(LW_RECORD_ACCESSORS)

private:
    LW_EFILEINFO_FIELDS(LW_RECORD_STORAGE)
};

namespace lw {

// What one form written into a form-data file leaves in the database: the
// employee (its key and its employer's) and the record identifier it was
// filed under.
struct FiledForm {
    int employeeKey = -1;
    int employerKey = -1;
    int record = 0;
};

// A file of a committed e-file that has yet to take its final name: written
// under a temporary name beside it. What tells it, wherever the company file
// or the folder went since, travels with it: `run`, a token of the run that
// its record beside it holds too, and its `size` and `sha256`, by which it is
// also known once it took its name. `keepExisting` is set for a file the
// clerk was asked to create; `agreed` is the identity of the file the clerk
// agreed to replace (lw::system::FileIdentity::ToText), empty when none.
// `mountRoot` tells that the folder was the root of a file system of its
// own, so that its empty mount point is not taken for it. Rows of earlier
// versions have no run, no size (-1), no checksum and no agreed file.
struct PendingPlacement {
    std::string temporary;
    std::string final;
    bool keepExisting = false;
    std::string run;
    std::int64_t size = -1;
    std::string sha256;
    std::string agreed;
    bool mountRoot = false;
};

} // namespace lw

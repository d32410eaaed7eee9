#pragma once
// The identifying numbers of the stored employees of some employers, by
// their digits, as the import's conflict merge compares them: read without
// storing anything, so that an import can check its file before it takes the
// write lock. Internal to the library.

#include "library/database/sqlite_wrapper.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace lw {

// Digits of a number -> the keys of the rows that hold it, in stored order.
using NumberKeys = std::unordered_map<std::string, std::vector<int>>;

enum class RecipientTable { Ale, Gen };

// Throws the wrapper's error.
NumberKeys ReadRecipientNumbers(CppSQLite3DB& db, RecipientTable table, const std::vector<int>& employerKeys);
// The keys of those employees whose address is outside the U.S., their flag
// read as a record reads it. Throws the wrapper's error.
std::vector<int> ReadRecipientKeysAbroad(CppSQLite3DB& db, RecipientTable table,
                                         const std::vector<int>& employerKeys);

} // namespace lw

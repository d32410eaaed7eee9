#pragma once
// The rules every list query of the company database shares: how a typed name
// pattern becomes a LIKE pattern, the sort word of a direction and the clause
// of a status filter code.

#include "library/records/lw_export.h"

#include <string>
#include <string_view>

// Sort words appended for directions 0 and 1.
LW_API extern const std::string sortAscending;
LW_API extern const std::string sortDescending;

namespace lw {

// Where a typed name without wildcard may match: at the start of a name (the
// Form 1095-B lists) or anywhere in it (the Form 1094-C and 1095-C lists).
enum class PatternMatch { Start, Anywhere };

// Every "*" becomes "%"; a pattern that then holds no "%" gets one appended
// (Start) or one on both sides (Anywhere). The result is bound as a value.
LW_API std::string LikePattern(std::string_view pattern, PatternMatch match = PatternMatch::Start);

// Whether the pattern matches every name ("", "*", "%"...). A list then
// leaves names out of its condition, so that it also holds the records
// whose names are all empty or missing.
LW_API bool MatchesEveryName(std::string_view pattern);

// LikePattern with single quotes doubled, so that it can stand between quotes in SQL.
LW_API std::string PrepareNamePattern(std::string_view pattern, PatternMatch match = PatternMatch::Start);

// "ASC" for 0, "DESC" for 1, nothing for any other value.
LW_API std::string SortWord(int direction);

// The clause of a status filter code 1 to 10 (" and (printed = '0') " ...);
// any other code selects every record and gives an empty clause.
LW_API std::string StatusFilterClause(int code);

} // namespace lw

#include "library/database/list_query.h"

#include <algorithm>
#include <array>

const std::string sortAscending = "ASC";
const std::string sortDescending = "DESC";

namespace lw {
namespace {

// Codes 1 to 10 in order: each status flag equal to 0, then to 1.
constexpr std::array<std::string_view, 10> kStatusClauses = {
    " and (printed = '0') ",   " and (printed = '1') ",   " and (completed = '0') ",
    " and (completed = '1') ", " and (validated = '0') ", " and (validated = '1') ",
    " and (void = '0') ",      " and (void = '1') ",      " and (corrected = '0') ",
    " and (corrected = '1') ",
};

} // namespace

std::string LikePattern(std::string_view pattern, PatternMatch match)
{
    std::string prepared(pattern);
    std::replace(prepared.begin(), prepared.end(), '*', '%');
    if (prepared.find('%') == std::string::npos) {
        if (match == PatternMatch::Anywhere) {
            prepared.insert(prepared.begin(), '%');
        }
        prepared.push_back('%');
    }
    return prepared;
}

bool MatchesEveryName(std::string_view pattern)
{
    return pattern.find_first_not_of("*%") == std::string_view::npos;
}

std::string PrepareNamePattern(std::string_view pattern, PatternMatch match)
{
    const std::string like = LikePattern(pattern, match);
    std::string quoted;
    quoted.reserve(like.size() + 2);
    for (char ch : like) {
        quoted.push_back(ch);
        if (ch == '\'') {
            quoted.push_back('\'');
        }
    }
    return quoted;
}

std::string SortWord(int direction)
{
    if (direction == 0) {
        return sortAscending;
    }
    if (direction == 1) {
        return sortDescending;
    }
    return {};
}

std::string StatusFilterClause(int code)
{
    if (code < 1 || code > static_cast<int>(kStatusClauses.size())) {
        return {};
    }
    return std::string(kStatusClauses[static_cast<std::size_t>(code - 1)]);
}

} // namespace lw

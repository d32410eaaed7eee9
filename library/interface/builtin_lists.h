#pragma once
// The library's built-in lists: the states and territories an address may name
// and the Form 1095-C line 14 and line 16 codes. The data repairs of an older
// company database match stored texts against them. They are constant from
// load to exit.

#include "library/records/lw_export.h"

#include <array>
#include <string_view>

// "None", then every state and territory as name, "-", two-letter code.
LW_API extern const std::array<std::string_view, 59> stateNameList;
// "None", then the line 14 offer-of-coverage codes "1A" to "1U".
LW_API extern const std::array<std::string_view, 22> offerCodeList;
// "None", then the line 16 codes "2A" to "2H".
LW_API extern const std::array<std::string_view, 9> safeHarborCodeList;

#pragma once
// The library's built-in lists: the states and territories an address may name
// and the Form 1095-C line 14 and line 16 codes. The data repairs of an older
// company database match stored texts against them, and the program's editors
// and checks use the same tables. They are constants, so each deliverable
// compiles its own copy.

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 59> stateList = {
    "None",
    "Alabama-AL",
    "Alaska-AK",
    "American Samoa-AS",
    "Arizona-AZ",
    "Arkansas-AR",
    "California-CA",
    "Colorado-CO",
    "Connecticut-CT",
    "Delaware-DE",
    "District of Columbia-DC",
    "Federal States of Micronesia-FM",
    "Florida-FL",
    "Georgia-GA",
    "Guam-GU",
    "Hawaii-HI",
    "Idaho-ID",
    "Illinois-IL",
    "Indiana-IN",
    "Iowa-IA",
    "Kansas-KS",
    "Kentucky-KY",
    "Louisiana-LA",
    "Maine-ME",
    "Mariana Islands-MP",
    "Marshall Islands-MH",
    "Maryland-MD",
    "Massachusetts-MA",
    "Michigan-MI",
    "Minnesota-MN",
    "Mississippi-MS",
    "Missouri-MO",
    "Montana-MT",
    "Nebraska-NE",
    "Nevada-NV",
    "New Hampshire-NH",
    "New Jersey-NJ",
    "New Mexico-NM",
    "New York-NY",
    "North Carolina-NC",
    "North Dakota-ND",
    "Ohio-OH",
    "Oklahoma-OK",
    "Oregon-OR",
    "Pennsylvania-PA",
    "Puerto Rico-PR",
    "Rhode Island-RI",
    "South Carolina-SC",
    "South Dakota-SD",
    "Tennessee-TN",
    "Texas-TX",
    "Utah-UT",
    "Vermont-VT",
    // Virginia stands before the Virgin Islands, as in the program's own list.
    "Virginia-VA",
    "Virgin Islands-VI",
    "Washington-WA",
    "West Virginia-WV",
    "Wisconsin-WI",
    "Wyoming-WY",
};

inline constexpr std::array<std::string_view, 22> line14Codes = {
    "None", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I", "1J",
    "1K",   "1L", "1M", "1N", "1O", "1P", "1Q", "1R", "1S", "1T", "1U",
};

inline constexpr std::array<std::string_view, 9> line16Codes = {
    "None", "2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H",
};

#pragma once
// Built-in lists of the program: the states and territories that an address may
// name, the Form 1095-C line 14 and line 16 codes, and the top-level domains the
// e-mail check knows. Each list is kept here once; the editors fill their
// combo boxes from the same tables that the checks use.

#include "library/interface/builtin_lists.h"

#include <array>
#include <span>
#include <string_view>

namespace lw {

// The states of an address in the US: the filing's own list of state codes,
// each as an entry of name, "-", two-letter code. The library's list (without
// its first entry, "None") comes first, in its order, then the codes the
// filing takes beside it: the armed forces' post offices of an APO or FPO
// address and Palau. Every state box offers this list, and every door and
// the e-file read a state by it (lw::FiledStateIndex). No name holds a "-",
// so the code is what follows the last one.
inline constexpr std::size_t kLibraryStateCount = stateList.size() - 1;
inline constexpr std::array<std::string_view, 4> kStatesBesideTheLibrary = {
    "Armed Forces Americas-AA",
    "Armed Forces Europe-AE",
    "Armed Forces Pacific-AP",
    "Palau-PW",
};
inline constexpr auto kStateList = [] {
    std::array<std::string_view, kLibraryStateCount + kStatesBesideTheLibrary.size()> list{};
    for (std::size_t i = 0; i < kLibraryStateCount; ++i) {
        list[i] = stateList[i + 1];
    }
    for (std::size_t i = 0; i < kStatesBesideTheLibrary.size(); ++i) {
        list[kLibraryStateCount + i] = kStatesBesideTheLibrary[i];
    }
    return list;
}();

// The first entry of the editors' state lists; it names no state.
inline constexpr std::string_view kNoStateEntry = "None";

// The name part of a state list entry ("Alabama" of "Alabama-AL").
constexpr std::string_view StateEntryName(std::string_view entry)
{
    return entry.substr(0, entry.rfind('-'));
}

// The two-letter code of a state list entry ("AL" of "Alabama-AL").
constexpr std::string_view StateEntryCode(std::string_view entry)
{
    return entry.substr(entry.rfind('-') + 1);
}

// Form 1095-C line 14 (offer of coverage) codes, "1A" to "1U".
inline constexpr std::span<const std::string_view, 21> kLine14Codes(line14Codes.data() + 1, 21);

// Form 1095-C line 16 (safe harbor and other relief) codes, "2A" to "2H".
inline constexpr std::span<const std::string_view, 8> kLine16Codes(line16Codes.data() + 1, 8);

// Top-level domains that the e-mail check accepts, in capitals. Newer domains
// are deliberately absent.
inline constexpr std::array<std::string_view, 268> kEmailTopLevelDomains = {
    "AC",  "AD",   "AE",  "AERO", "AF",     "AG",   "AI",  "AL", "AM",  "AN",  "AO", "AQ",   "AR",     "ARPA",
    "AS",  "AT",   "AU",  "AW",   "AX",     "AZ",   "BA",  "BB", "BD",  "BE",  "BF", "BG",   "BH",     "BI",
    "BIZ", "BJ",   "BM",  "BN",   "BO",     "BR",   "BS",  "BT", "BV",  "BW",  "BY", "BZ",   "CA",     "CAT",
    "CC",  "CD",   "CF",  "CG",   "CH",     "CI",   "CK",  "CL", "CM",  "CN",  "CO", "COM",  "COOP",   "CR",
    "CU",  "CV",   "CW",  "CX",   "CY",     "CZ",   "DE",  "DJ", "DK",  "DM",  "DO", "DZ",   "EC",     "EDU",
    "EE",  "EG",   "ER",  "ES",   "ET",     "EU",   "FI",  "FJ", "FK",  "FM",  "FO", "FR",   "GA",     "GB",
    "GD",  "GE",   "GF",  "GG",   "GH",     "GI",   "GL",  "GM", "GN",  "GOV", "GP", "GQ",   "GR",     "GS",
    "GT",  "GU",   "GW",  "GY",   "HK",     "HM",   "HN",  "HR", "HT",  "HU",  "ID", "IE",   "IL",     "IM",
    "IN",  "INFO", "INT", "IO",   "IQ",     "IR",   "IS",  "IT", "JE",  "JM",  "JO", "JOBS", "JP",     "KE",
    "KG",  "KH",   "KI",  "KM",   "KN",     "KP",   "KR",  "KW", "KY",  "KZ",  "LA", "LB",   "LC",     "LI",
    "LK",  "LR",   "LS",  "LT",   "LU",     "LV",   "LY",  "MA", "MC",  "MD",  "ME", "MG",   "MH",     "MIL",
    "MK",  "ML",   "MM",  "MN",   "MO",     "MOBI", "MP",  "MQ", "MR",  "MS",  "MT", "MU",   "MUSEUM", "MV",
    "MW",  "MX",   "MY",  "MZ",   "NA",     "NAME", "NC",  "NE", "NET", "NF",  "NG", "NI",   "NL",     "NO",
    "NP",  "NR",   "NU",  "NZ",   "OM",     "ORG",  "PE",  "PF", "PH",  "PK",  "PL", "PM",   "PN",     "PR",
    "PRO", "PS",   "PT",  "PW",   "PY",     "QA",   "RE",  "RO", "RS",  "RU",  "RW", "SA",   "SB",     "SC",
    "SD",  "SE",   "SG",  "SH",   "SI",     "SJ",   "SK",  "SL", "SM",  "SN",  "SO", "SR",   "ST",     "SU",
    "SV",  "SX",   "SY",  "SZ",   "TC",     "TD",   "TEL", "TF", "TG",  "TH",  "TJ", "TK",   "TL",     "TM",
    "TN",  "TO",   "TP",  "TR",   "TRAVEL", "TT",   "TV",  "TW", "TZ",  "UA",  "UG", "UK",   "US",     "UY",
    "UZ",  "VA",   "VC",  "VE",   "VG",     "VI",   "VN",  "VU", "WF",  "WS",  "YE", "YT",   "ZA",     "ZM",
    "ZW",  "BANK",
};

} // namespace lw

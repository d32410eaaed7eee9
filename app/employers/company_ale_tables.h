#pragma once
// The control tables of the Form 1094-C Part III and Part IV pages, which the
// pages, the validity table and the tests share.

#include <array>

namespace lw {

// --- Parts I and II: the General Information page ----------------------------------
inline constexpr int kAleName = 1712;
inline constexpr int kAleEIN = 1775;
inline constexpr int kAleStreet = 1776;
inline constexpr int kAleCity = 1779;
inline constexpr int kAleStateList = 1780;
inline constexpr int kAleProvince = 2413; // the state or province outside the US
inline constexpr int kAleCountry = 1781;
inline constexpr int kAleZip = 1782;
inline constexpr int kAleContactFirst = 1790;
inline constexpr int kAleContactLast = 1791;
inline constexpr int kAleContactPhone = 1795;
inline constexpr int kAleEntityBox = 1258;
inline constexpr int kAleEntityName = 1259;
inline constexpr int kAleEntityEIN = 1260;
inline constexpr int kAleEntityStreet = 1261;
inline constexpr int kAleEntityCity = 1262;
inline constexpr int kAleEntityState = 1263;
inline constexpr int kAleEntityCountry = 1264;
inline constexpr int kAleEntityZip = 1265;
inline constexpr int kAleEntityFirst = 1266;
inline constexpr int kAleEntityLast = 1255;
inline constexpr int kAleEntityPhone = 1267;
inline constexpr int kAleLine19 = 1268;
inline constexpr int kAleLine20 = 1269;
inline constexpr int kAleLine21 = 1270;
inline constexpr int kAleLine21No = 1271;
inline constexpr int kAleLine22A = 1272;
inline constexpr int kAleLine22B = 1273;
inline constexpr int kAleLine22C = 1274;
inline constexpr int kAleLine22D = 1275;
inline constexpr int kAleNotInUS = 2408;

// --- Part III: lines 23 to 35 ----------------------------------------------------
// Row r edits period r of the record (0 All 12 Months, 1 to 12 January to
// December): getCount(r), getTotal(r), getCover(r), getCoverNo(r), getAgg(r).
struct AleMonthRow {
    int label;
    const char* labelText;
    const char* monthName; // how the row's error message begins
    int yes;
    int no;
    int fullTime;
    int total;
    int aggregated;
    int reserved;
    int y;            // top of the row, dialog units
    int validity;     // its byte of fieldValidity: the total is not below the full-time count
    int fullTimeByte; // the full-time count is empty or a number
    int totalByte;    // the total count is empty or a number
};

inline constexpr int kAleMonthRows = 13;

// The page owns bytes 87 to 126; the row checks hold every second byte from
// 87, and a count that is not a number takes one of the bytes between and
// after them, so that it is listed and marked apart from the comparison.

inline constexpr std::array<AleMonthRow, kAleMonthRows> kAleMonthTable = {{
    {2273, "23. All 12 Months", "All", 1279, 1229, 1280, 1281, 1711, 1282, 48, 87, 88, 89},
    {2274, "24. Jan", "January", 1189, 1767, 1283, 1285, 1190, 1287, 66, 90, 91, 114},
    {2275, "25. Feb", "February", 1191, 1770, 1284, 1286, 1192, 1288, 83, 92, 93, 115},
    {2276, "26. Mar", "March", 1193, 1777, 1778, 1783, 1718, 1784, 101, 94, 95, 116},
    {2277, "27. Apr", "April", 1195, 1785, 1786, 1792, 1196, 1796, 119, 96, 97, 117},
    {2278, "28. May", "May", 1721, 1247, 1248, 1249, 1722, 1250, 137, 98, 99, 118},
    {2279, "29. Jun", "June", 1723, 1251, 1252, 1253, 1724, 1254, 155, 100, 101, 119},
    {2280, "30. Jul", "July", 1725, 1255, 1256, 1257, 1728, 1258, 174, 102, 103, 120},
    {2281, "31. Aug", "August", 1726, 1259, 1260, 1261, 1729, 1262, 192, 104, 105, 121},
    {2282, "32. Sep", "September", 1727, 1263, 1264, 1265, 1730, 1266, 210, 106, 107, 122},
    {2283, "33. Oct", "October", 1731, 1267, 1268, 1269, 1734, 1270, 228, 108, 109, 123},
    {2284, "34. Nov", "November", 1732, 1271, 1272, 1273, 1735, 1274, 246, 110, 111, 124},
    {2285, "35. Dec", "December", 1733, 1275, 1276, 1277, 1736, 1278, 266, 112, 113, 125},
}};

// --- Part IV: lines 36 to 65 -------------------------------------------------------
// Line i (0 to 29) is line 36 + i and edits member i + 1 of the record:
// getName(i + 1), getEIN(i + 1); its bytes are 27 + 2i (name) and 28 + 2i (EIN).
struct AleGroupLine {
    int label;
    int name;
    int ein;
    int top; // dialog units
};

inline constexpr int kAleGroupLines = 30;
inline constexpr int kAleGroupFirstByte = 27;

inline constexpr std::array<AleGroupLine, kAleGroupLines> kAleGroupTable = {{
    {2328, 1227, 1228, 29},  {2329, 1765, 1766, 50},  {2330, 1771, 1772, 69},  {2331, 1787, 1788, 89},
    {2332, 1247, 1248, 111}, {2333, 1251, 1252, 132}, {2334, 1259, 1260, 151}, {2335, 1263, 1264, 170},
    {2336, 1267, 1268, 191}, {2337, 1271, 1272, 210}, {2338, 1287, 1288, 228}, {2339, 1291, 1292, 248},
    {2340, 1295, 1296, 267}, {2341, 1798, 1799, 286}, {2342, 1689, 1693, 306}, {2343, 1763, 1764, 29},
    {2344, 1768, 1769, 49},  {2345, 1773, 1774, 68},  {2346, 1793, 1797, 90},  {2347, 1249, 1250, 110},
    {2348, 1253, 1254, 131}, {2349, 1261, 1262, 150}, {2350, 1265, 1266, 169}, {2351, 1269, 1270, 190},
    {2352, 1273, 1274, 209}, {2353, 1289, 1697, 227}, {2354, 1293, 1812, 247}, {2355, 1297, 1298, 266},
    {2356, 1800, 1801, 286}, {2357, 1802, 1803, 307},
}};

inline constexpr int GroupNameByte(int line)
{
    return kAleGroupFirstByte + 2 * line;
}
inline constexpr int GroupEinByte(int line)
{
    return kAleGroupFirstByte + 2 * line + 1;
}

} // namespace lw

#include "app/employees/recipient_ale_cov_tab.h"

#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_frame.h"
#include "platform/ui/pinned_band.h"

#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

const std::array<CoveredRowIds, kAleCoveredRows> kAleCoveredRowIds = {{
    {1825,
     2247,
     2113,
     2124,
     2135,
     2146,
     {1880, 1881, 1882, 1883, 1884, 1885, 1886, 1887, 1888, 2147, 1889, 1890}},
    {1826,
     2248,
     2114,
     2125,
     2136,
     1834,
     {1891, 1892, 1893, 1894, 1895, 1896, 1897, 1898, 1899, 2148, 1900, 1901}},
    {1835,
     2249,
     2115,
     2126,
     2137,
     1839,
     {1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909, 1910, 2149, 1911, 1912}},
    {1840,
     2250,
     2116,
     2127,
     2138,
     1844,
     {1913, 1914, 1915, 1916, 1917, 1918, 1919, 1920, 1921, 2150, 1922, 1923}},
    {1845,
     2251,
     2117,
     2128,
     2139,
     1849,
     {1924, 1925, 1926, 1927, 1928, 1929, 1930, 1931, 1932, 2151, 1933, 1934}},
    {1850,
     2252,
     2118,
     2129,
     2140,
     1854,
     {1935, 1936, 1937, 1938, 1939, 1940, 1941, 1942, 1943, 2152, 1944, 1945}},
    {1855,
     2253,
     2119,
     2130,
     2141,
     1859,
     {1946, 1947, 1948, 1949, 1950, 1951, 1952, 1953, 1954, 2153, 1955, 1956}},
    {1860,
     2254,
     2120,
     2131,
     2142,
     1864,
     {1957, 1958, 1959, 1960, 1961, 1962, 1963, 1964, 1965, 2154, 1966, 1967}},
    {1865,
     2255,
     2121,
     2132,
     2143,
     1869,
     {1968, 1969, 1970, 1971, 1972, 1973, 1974, 1975, 1976, 2155, 1977, 1978}},
    {1870,
     2256,
     2122,
     2133,
     2144,
     1874,
     {1979, 1980, 1981, 1982, 1983, 1984, 1985, 1986, 1987, 2156, 1988, 1989}},
    {1875,
     2257,
     2123,
     2134,
     2145,
     1879,
     {1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 1998, 2157, 1999, 2000}},
    {2001,
     2258,
     2002,
     2003,
     2004,
     2005,
     {2006, 2007, 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2158, 2015, 2016}},
    {2017,
     2259,
     2018,
     2019,
     2020,
     2021,
     {2022, 2023, 2024, 2025, 2026, 2027, 2028, 2029, 2030, 2159, 2031, 2032}},
    // Individuals 14 to 18, which the form carries on its continuation page.
    {2501,
     2502,
     2503,
     2504,
     2505,
     2506,
     {2507, 2508, 2509, 2510, 2511, 2512, 2513, 2514, 2515, 2516, 2517, 2518}}, // line 31
    {2519,
     2520,
     2521,
     2522,
     2523,
     2524,
     {2525, 2526, 2527, 2528, 2529, 2530, 2531, 2532, 2533, 2534, 2535, 2536}}, // line 32
    {2537,
     2538,
     2539,
     2540,
     2541,
     2542,
     {2543, 2544, 2545, 2546, 2547, 2548, 2549, 2550, 2551, 2552, 2553, 2554}}, // line 33
    {2555,
     2556,
     2557,
     2558,
     2559,
     2560,
     {2561, 2562, 2563, 2564, 2565, 2566, 2567, 2568, 2569, 2570, 2571, 2572}}, // line 34
    {2573,
     2574,
     2575,
     2576,
     2577,
     2578,
     {2579, 2580, 2581, 2582, 2583, 2584, 2585, 2586, 2587, 2588, 2589, 2590}}, // line 35
}};

namespace {

// Individual k: first name, SSN and date of birth at 45 + 3k, last name at
// 122 + k, months at 141 + k.
constexpr CoveredRowsSetup kAleCoveredSetup = {kAleCoveredRowIds.data(), kAleCoveredRows, 45, 122,
                                               kAleCoveredMonthsBase};
static_assert(CoveredInitialByte(kAleCoveredMonthsBase, kAleCoveredRows, kAleCoveredRows) + 1 == kAleValidityBytes);

constexpr std::array<int, kAleCoveredRows> kRowY = {60,  76,  95,  113, 131, 148, 166, 185, 203,
                                                    220, 238, 257, 276, 294, 312, 330, 348, 366};
// The grid stands near the page's left edge, so that its December column
// fits a 1366-pixel screen; its headings stay in view while the rows scroll.
constexpr int kLeft = 73; // how far left of the form's own places the grid stands
constexpr int kHeadingsBottom = 56;
constexpr std::array<int, 12> kMonthX = {524 - kLeft, 546 - kLeft, 568 - kLeft, 590 - kLeft,
                                         612 - kLeft, 634 - kLeft, 656 - kLeft, 678 - kLeft,
                                         699 - kLeft, 721 - kLeft, 742 - kLeft, 763 - kLeft};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, kAleCoveredRows> kLineLabels = {"18.", "19.", "20.", "21.", "22.", "23.",
                                                                  "24.", "25.", "26.", "27.", "28.", "29.",
                                                                  "30.", "31.", "32.", "33.", "34.", "35."};

lw::ui::DialogTemplate BuildCoveredTemplate()
{
    std::vector<ControlTemplate> controls = {
        {kNoId, ControlKind::GroupBox, "", 342 - kLeft, 1, 167, 15},
        {kAleSelfInsured, ControlKind::CheckBox, "Is Employer Provided Self-Insured Coverage?", 346 - kLeft,
         5, 160, 9},
        {kNoId, ControlKind::GroupBox, "", 79 - kLeft, 18, 714, 367},
        {kNoId, ControlKind::Static, "Covered Individual(s)", 99 - kLeft, 24, 103, 9},
        {kNoId, ControlKind::Static, "First Name", 99 - kLeft, 34, 103, 9},
        {kNoId, ControlKind::Static, "Middle", 203 - kLeft, 24, 30, 9},
        {kNoId, ControlKind::Static, "(initial)", 203 - kLeft, 34, 30, 9},
        {kNoId, ControlKind::Static, "Last Name", 242 - kLeft, 34, 102, 9},
        {kNoId, ControlKind::Static, "SSN or other TIN", 349 - kLeft, 34, 60, 9},
        {kNoId, ControlKind::Static, "DOB(YYYY-MM-DD)", 411 - kLeft, 24, 64, 9},
        {kNoId, ControlKind::Static, "(If SSN or other TIN is not available)", 411 - kLeft, 33, 66, 20},
        {kNoId, ControlKind::Static, "Covered all 12 Months", 478 - kLeft, 24, 38, 20, style::kCenter},
    };
    for (std::size_t month = 0; month < 12; ++month) {
        controls.push_back({kNoId, ControlKind::Static, kMonthNames[month], kMonthX[month] - 3, 34, 18, 9});
    }
    const auto edit = [](int id, int x, int y, int width, unsigned extra = 0) {
        return ControlTemplate{
            id, ControlKind::Edit, "", x, y, width, 13, style::kBorder | style::kHScroll | extra};
    };
    for (std::size_t row = 0; row < kAleCoveredRowIds.size(); ++row) {
        const CoveredRowIds& ids = kAleCoveredRowIds[row];
        const int y = kRowY[row];
        controls.push_back({kNoId, ControlKind::Static, kLineLabels[row], 82 - kLeft, y + 2, 14, 9});
        controls.push_back(edit(ids.firstName, 99 - kLeft, y, 103));
        controls.push_back(edit(ids.middleInitial, 209 - kLeft, y, 13, style::kCenter));
        controls.push_back(edit(ids.lastName, 242 - kLeft, y, 102));
        controls.push_back(edit(ids.ssn, 349 - kLeft, y, 55));
        controls.push_back(edit(ids.dateOfBirth, 411 - kLeft, y, 52));
        controls.push_back({ids.allMonths, ControlKind::CheckBox, "", 488 - kLeft, y + 2, 10, 9});
        for (std::size_t month = 0; month < 12; ++month) {
            controls.push_back({ids.months[month], ControlKind::CheckBox, "", kMonthX[month], y + 2, 10, 9});
        }
    }
    return {218, "", 793 - kLeft + 4, 390, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& CoveredTemplate()
{
    static const lw::ui::DialogTemplate page = BuildCoveredTemplate();
    return page;
}

} // namespace

RecipientALECovTab::RecipientALECovTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(CoveredTemplate(), frame),
      rows_(*this, kAleCoveredSetup, [this] { MarkEmployeeModified(); })
{
    OnCommand(kAleSelfInsured, [this] { MarkEmployeeModified(); });
}

bool RecipientALECovTab::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    rows_.SetUpEdits(EditFont());
    lw::ui::PinTopWhileScrolling(*this, kHeadingsBottom);
    return true;
}

void RecipientALECovTab::ResetMonthBoxes()
{
    rows_.ResetMonthBoxes();
}

bool RecipientALECovTab::ValidateFields()
{
    currentALEEmployee.setSelfCoverage(GetCheck(kAleSelfInsured) != 0);
    rows_.CopyToRecord(currentALEEmployee, false);
    rows_.Check(Frame().State().fieldValidity);
    return true;
}

void RecipientALECovTab::SaveToRecord()
{
    currentALEEmployee.setSelfCoverage(GetCheck(kAleSelfInsured) != 0);
    rows_.CopyToRecord(currentALEEmployee, true);
}

void RecipientALECovTab::LoadFromRecord()
{
    SetCheck(kAleSelfInsured, currentALEEmployee.getSelfCoverage() ? 1 : 0);
    rows_.LoadFromRecord(currentALEEmployee);
    ShowStartOfTexts();
}

void RecipientALECovTab::ShowValidity()
{
    rows_.ShowValidity(employeeEditMode == 1);
}

} // namespace lw

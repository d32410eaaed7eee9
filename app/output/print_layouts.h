#pragma once
// The built-in layouts of the printed form pages: for each page, the position
// of every field number, in hundredths of an inch from the top-left of the
// printable area.

#include "library/records/wx_format.h"

#include <array>
#include <cstddef>
#include <span>

namespace lw::print {

// Layout pages.
inline constexpr int kLayout1094B = 0;
inline constexpr int kLayout1094CFirst = 1;
inline constexpr int kLayout1094CSecond = 2;
inline constexpr int kLayout1094CThird = 3;
inline constexpr int kLayout1095BFirst = 4;
inline constexpr int kLayout1095BContinuation = 5;
inline constexpr int kLayout1095CFirst = 6;
inline constexpr int kLayout1095CThird = 7;
inline constexpr int kLayoutPages = 8;

// The built-in table of a layout page; empty for any other number.
std::span<const WX_FORMAT> BuiltInLayout(int page);

// --- rows and columns the page printers share with the tables
// ---------------------

// Form 1094-C Part III: the row of period c (0 all 12 months, 1 to 12 the
// months).
inline constexpr int Part3Entry(int period, int column)
{
    return 5 * period + column;
}
// Form 1094-C Part IV: member k (1 to 30), name (0) or EIN (1).
inline constexpr int Part4Entry(int member, int column)
{
    return 2 * (member - 1) + column;
}
// Form 1095-B covered individual r: 18 entries from this one on its page.
inline constexpr int CoveredRowBase1095B(int individual)
{
    return individual <= 6 ? 26 + 18 * (individual - 1) : 5 + 18 * (individual - 7);
}
// Form 1095-C Part II: line (14 to 17) of period c.
inline constexpr int Part2Entry(int period, int line)
{
    return 19 + 4 * period + (line - 14);
}
// Form 1095-C covered individual r (1 to 13).
inline constexpr int CoveredRowBase1095C(int individual)
{
    return 1 + 18 * (individual - 1);
}

// Columns of a covered-individual row.
inline constexpr int kRowFirstName = 0;
inline constexpr int kRowMiddleName = 1;
inline constexpr int kRowLastName = 2;
inline constexpr int kRowSSN = 3;
inline constexpr int kRowDOB = 4;
inline constexpr int kRowAllMonths = 5;
inline constexpr int kRowJanuary = 6; // to kRowJanuary + 11 for December
inline constexpr int kRowEntries = 18;

} // namespace lw::print

// Copies the built-in layout of the page into `layout` (as many entries as the
// page's table has) and returns `layout`; an unknown page copies nothing.
WX_FORMAT* selectFormLayout(int page, WX_FORMAT* layout);

// The stored print layouts of a company database: eight tables of field
// positions, each read into the caller's array of WX_FORMAT entries indexed by
// field number. The print code keeps its own built-in layouts; these readers
// serve files whose tables were filled by other means.

#include "library/database/company_database.h"

#include <algorithm>
#include <cstdint>

// One stored layout: its query, its number of fields and its failure text.
struct lw::StoredLayout {
    const char* query;
    std::size_t fieldCount;
    const char* errorText;
};

namespace {

using lw::StoredLayout;

constexpr const char* k1094BError = "Unable to select 1094 GEN format fields. ";
constexpr const char* k1094CError = "Unable to select 1094 ALE format fields. ";
constexpr const char* k1095BError = "Unable to select 1095 GEN format fields. ";
constexpr const char* k1095CError = "Unable to select 1095 ALE format fields. ";

const StoredLayout k1094BLayout{"select * from _1094BFormat ORDER BY mappingID;", 9, k1094BError};
const StoredLayout k1094CLayout{"select * from _1094CFormat ORDER BY mappingID;", 24, k1094CError};
const StoredLayout k1094CLayout1{"select * from _1094CFormat1 ORDER BY mappingID;", 65, k1094CError};
const StoredLayout k1094CLayout2{"select * from _1094CFormat2 ORDER BY mappingID;", 60, k1094CError};
const StoredLayout k1095BLayout{"select * from _1095BFormat ORDER BY mappingID;", 134, k1095BError};
const StoredLayout k1095BLayout1{"select * from _1095BFormat1 ORDER BY mappingID;", 221, k1095BError};
const StoredLayout k1095CLayout{"select * from _1095CFormat ORDER BY mappingID;", 71, k1095CError};
const StoredLayout k1095CLayout1{"select * from _1095CFormat1 ORDER BY mappingID;", 235, k1095CError};

// A stored integer is cut to its field's width; NULL sets every bit.
std::uint8_t ByteColumn(const CppSQLite3Query& row, const char* column)
{
    return static_cast<std::uint8_t>(row.getIntColumn(column, -1));
}

std::int16_t WordColumn(const CppSQLite3Query& row, const char* column)
{
    return static_cast<std::int16_t>(row.getIntColumn(column, -1));
}

} // namespace

// Fills the entries whose field number the table holds; the others keep what
// the caller put there. Rows outside the layout, or beyond the caller's array,
// are skipped.
void CompanyDatabase1095::readLayout(const lw::StoredLayout& layout, std::span<WX_FORMAT> fields)
{
    const std::size_t count = std::min(layout.fieldCount, fields.size());
    attempt(layout.errorText, [&] {
        CppSQLite3Query row = runQuery(layout.query);
        for (; !row.atEnd(); row.stepRow()) {
            const int mappingId = row.getIntColumn("mappingID", -1);
            if (mappingId < 0 || static_cast<std::size_t>(mappingId) >= count) {
                continue;
            }
            WX_FORMAT entry;
            entry.noPrint = ByteColumn(row, "noPrint");
            entry.rJust = ByteColumn(row, "rJust");
            entry.height = ByteColumn(row, "height");
            entry.width = WordColumn(row, "width");
            entry.xCoord = WordColumn(row, "xCoord");
            entry.yCoord = WordColumn(row, "yCoord");
            fields[static_cast<std::size_t>(mappingId)] = entry;
        }
    });
}

void CompanyDatabase1095::Select1094BFields(std::span<WX_FORMAT> fields)
{
    readLayout(k1094BLayout, fields);
}

void CompanyDatabase1095::Select1094CFields(std::span<WX_FORMAT> fields)
{
    readLayout(k1094CLayout, fields);
}

void CompanyDatabase1095::Select1094CFields1(std::span<WX_FORMAT> fields)
{
    readLayout(k1094CLayout1, fields);
}

void CompanyDatabase1095::Select1094CFields2(std::span<WX_FORMAT> fields)
{
    readLayout(k1094CLayout2, fields);
}

void CompanyDatabase1095::Select1095BFields(std::span<WX_FORMAT> fields)
{
    readLayout(k1095BLayout, fields);
}

void CompanyDatabase1095::Select1095BFields1(std::span<WX_FORMAT> fields)
{
    readLayout(k1095BLayout1, fields);
}

void CompanyDatabase1095::Select1095CFields(std::span<WX_FORMAT> fields)
{
    readLayout(k1095CLayout, fields);
}

void CompanyDatabase1095::Select1095CFields1(std::span<WX_FORMAT> fields)
{
    readLayout(k1095CLayout1, fields);
}

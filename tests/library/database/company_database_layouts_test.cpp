/*
 * Checks the eight print-layout readers of CompanyDatabase1095. Each reader copies the rows of one
 * table into a caller's span of WX_FORMAT entries, at the index given by the row's mappingID.
 * Every read starts from a span filled with kUntouched, so an entry the reader left alone still
 * compares equal to it. Rows are added through the fixture's exec before reading. The expected
 * results pin down how out-of-range keys, oversized values, NULL columns, repeated keys, short
 * spans and a dropped table are handled.
 */
#include "library/records/wx_format.h"
#include "open_company_file_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lwtest::OpenCompanyFileTest;

// What the caller put in every entry before reading.
constexpr WX_FORMAT kUntouched{7, 7, 7, 777, 777, 777};

// One reader under test: the table it reads, how many field numbers its layout has, and the member
// function that fills a span from that table.
struct Layout {
    const char* table;
    std::size_t fieldCount;
    void (CompanyDatabase1095::*read)(std::span<WX_FORMAT>);
};

// fieldCount sets the highest accepted mappingID. For _1094BFormat, with 9 fields, key 8 is kept
// and key 9 is dropped.
const Layout kLayouts[] = {
    {"_1094BFormat", 9, &CompanyDatabase1095::Select1094BFields},
    {"_1094CFormat", 24, &CompanyDatabase1095::Select1094CFields},
    {"_1094CFormat1", 65, &CompanyDatabase1095::Select1094CFields1},
    {"_1094CFormat2", 60, &CompanyDatabase1095::Select1094CFields2},
    {"_1095BFormat", 134, &CompanyDatabase1095::Select1095BFields},
    {"_1095BFormat1", 221, &CompanyDatabase1095::Select1095BFields1},
    {"_1095CFormat", 71, &CompanyDatabase1095::Select1095CFields},
    {"_1095CFormat1", 235, &CompanyDatabase1095::Select1095CFields1},
};

class LayoutsTest : public OpenCompanyFileTest {
protected:
    void addRow(const Layout& layout, const std::string& values)
    {
        // values must list seven SQL values in the column order given here. The string is pasted
        // into the statement unquoted, so NULL and negative numbers pass as written.
        exec(std::string("insert into ") + layout.table +
             " (mappingID, noPrint, rJust, height, width, xCoord, yCoord) values (" + values + ");");
    }

    // Reads the layout into an array of 400 entries, as the form printer holds.
    std::vector<WX_FORMAT> read(const Layout& layout)
    {
        // The 400 entries start as kUntouched, so an entry the reader skipped can be told apart
        // from one it wrote.
        std::vector<WX_FORMAT> fields(400, kUntouched);
        (db.*layout.read)(fields);
        return fields;
    }
};

TEST_F(LayoutsTest, EveryLayoutFillsOnlyItsOwnFieldNumbers)
{
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.table);
        EXPECT_EQ(read(layout), std::vector<WX_FORMAT>(400, kUntouched)) << "an empty table changes nothing";

        // Four rows go into each table: the highest valid key, one past it, -1 and NULL. Only the
        // first may reach the array, and it lands at index fieldCount - 1.
        const int last = static_cast<int>(layout.fieldCount) - 1;
        addRow(layout, std::to_string(last) + ", 0, 1, 1, 300, 100, 200");
        addRow(layout, std::to_string(last + 1) + ", 1, 1, 1, 1, 1, 1"); // beyond the layout
        addRow(layout, "-1, 1, 1, 1, 1, 1, 1");
        addRow(layout, "NULL, 1, 1, 1, 1, 1, 1");

        std::vector<WX_FORMAT> expected(400, kUntouched);
        expected[static_cast<std::size_t>(last)] = WX_FORMAT{0, 1, 1, 300, 100, 200};
        EXPECT_EQ(read(layout), expected);
    }
}

TEST_F(LayoutsTest, StoredValuesAreCutToTheirWidthAndNullSetsEveryBit)
{
    const Layout& layout = kLayouts[0];
    addRow(layout, "3, 0, 0, 1, 70000, -5, 65535");
    addRow(layout, "4, NULL, 1, NULL, NULL, 10, NULL");
    addRow(layout, "1, 256, 257, 511, 1, 2, 3");

    const std::vector<WX_FORMAT> fields = read(layout);
    // The first three fields keep only their low 8 bits and the last three their low 16 bits, read
    // signed. Width 70000 becomes 4464 (70000 − 65536) and yCoord 65535 becomes -1.
    EXPECT_EQ(fields[3], (WX_FORMAT{0, 0, 1, 4464, -5, -1}));
    // A NULL column gives 255 in the 8-bit fields and -1 in the 16-bit ones, while the non-NULL
    // rJust and xCoord of the same row are kept.
    EXPECT_EQ(fields[4], (WX_FORMAT{255, 1, 255, -1, 10, -1}));
    // On the row of key 1, noPrint 256 becomes 0, rJust 257 becomes 1 and height 511 becomes 255.
    EXPECT_EQ(fields[1], (WX_FORMAT{0, 1, 255, 1, 2, 3}));
}

TEST_F(LayoutsTest, TheRowReadLastWinsForARepeatedFieldNumber)
{
    const Layout& layout = kLayouts[1];
    addRow(layout, "5, 0, 0, 1, 11, 11, 11");
    addRow(layout, "5, 0, 0, 1, 22, 22, 22");

    int lastWidth = 0;
    // Two rows share mappingID 5, and ORDER BY fixes no order between them. The expected width is
    // therefore whichever of 11 and 22 this same query returns last.
    CppSQLite3Query row = db.runQuery("select * from _1094CFormat ORDER BY mappingID;");
    for (; !row.atEnd(); row.stepRow()) {
        lastWidth = row.getIntColumn("width", 0);
    }
    EXPECT_EQ(read(layout)[5].width, lastWidth);
}

TEST_F(LayoutsTest, ShortArraysAreNeverWrittenPast)
{
    const Layout& layout = kLayouts[7]; // 235 fields
    addRow(layout, "2, 0, 0, 1, 5, 5, 5");
    addRow(layout, "4, 0, 0, 1, 9, 9, 9"); // beyond the caller's array of four

    std::array<WX_FORMAT, 4> fields;
    fields.fill(kUntouched);
    // Key 4 would be index 4 of a span holding four entries. The reader stops at the span's size,
    // not at the layout's 235 fields.
    db.Select1095CFields1(fields);
    EXPECT_EQ(fields[2], (WX_FORMAT{0, 0, 1, 5, 5, 5}));
    EXPECT_EQ(fields[3], kUntouched);

    // An empty span must take no write and return without failing.
    db.Select1095CFields1(std::span<WX_FORMAT>());
}

TEST_F(LayoutsTest, AMissingTableLeavesTheArrayAsItWas)
{
    // Reading a table that no longer exists passes no error to the caller and writes nothing.
    exec("drop table _1095BFormat;");
    EXPECT_EQ(read(kLayouts[4]), std::vector<WX_FORMAT>(400, kUntouched));
}

} // namespace

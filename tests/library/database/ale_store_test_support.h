#pragma once
// Shared pieces of the Form 1094-C/1095-C store tests: the open company file,
// and records filled and compared through the store's own column tables.

#include "library/database/company_database.h"
#include "library/database/company_database_ale_columns.h"
#include "open_company_file_fixture.h"

#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace lwtest {

class AleStoreTest : public OpenCompanyFileTest {
protected:
    // The value of an SQL expression on the store's own connection, as text.
    std::string value(const std::string& expression)
    {
        CppSQLite3Query query = db.runQuery("select " + expression + " as v;");
        return query.getTextColumn("v", "<null>");
    }
    int rows(const std::string& table) { return std::stoi(value("(select count(*) from " + table + ")")); }
};

// One text per record of a list, in list order.
template <class Record, class Text>
std::vector<std::string> Texts(const std::vector<Record>& records, Text text)
{
    std::vector<std::string> texts;
    for (Record record : records) {
        texts.push_back(text(record));
    }
    return texts;
}

// Gives every column of a table a value of its own: texts carry the column name,
// a number and an apostrophe; identifying numbers are digits; ints grow with
// the seed; flags alternate, starting clear or set by the seed's parity.
template <class R> void FillColumns(R& record, std::span<const lw::ale::Column<R>> columns, int seed)
{
    int i = 0;
    for (const auto& column : columns) {
        ++i;
        switch (column.kind) {
        case lw::ale::Kind::Text:
            column.setText(record, std::string(column.name) + "'" + std::to_string(seed));
            break;
        case lw::ale::Kind::Scrambled:
            column.setText(record, std::to_string(100000000 + seed * 1000 + i));
            break;
        case lw::ale::Kind::Int:
            column.setInt(record, seed * 100 + i);
            break;
        case lw::ale::Kind::Flag:
        case lw::ale::Kind::FlagNonZero:
            column.setFlag(record, (i + seed) % 2 == 0);
            break;
        }
    }
}

// Every column's field equal in both records, reported by column name.
template <class R>
void ExpectColumnsEqual(R& expected, R& actual, std::span<const lw::ale::Column<R>> columns)
{
    for (const auto& column : columns) {
        if (column.isText()) {
            EXPECT_EQ(column.getText(expected), column.getText(actual)) << column.name;
        } else if (column.isFlag()) {
            EXPECT_EQ(column.getFlag(expected), column.getFlag(actual)) << column.name;
        } else {
            EXPECT_EQ(column.getInt(expected), column.getInt(actual)) << column.name;
        }
    }
}

// Every field of the columns at its default: empty text, -1, clear.
template <class R> void ExpectColumnsBlank(R& record, std::span<const lw::ale::Column<R>> columns)
{
    for (const auto& column : columns) {
        if (column.isText()) {
            EXPECT_EQ(column.getText(record), "") << column.name;
        } else if (column.isFlag()) {
            EXPECT_FALSE(column.getFlag(record)) << column.name;
        } else {
            EXPECT_EQ(column.getInt(record), -1) << column.name;
        }
    }
}

} // namespace lwtest

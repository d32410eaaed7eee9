#pragma once
// The column tables of both stores. A table maps the columns of one
// company-database table to the accessors of its record and says which
// passes write or read each column. The SQL of every insert, update, trimming
// pass and read, the binding of values and the reading of rows are all
// generated from these tables (company_database_store_sql.h), for the
// 1094-B/1095-B and the 1094-C/1095-C tables alike; the tests walk them too.
//
// Keys (pk and the links to parent rows) are mostly left out: the stores
// write and read them themselves.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace lw::store {

// What a column holds, which decides how it is written and read.
enum class Kind : unsigned char {
    Text,        // stored as written; NULL reads as the empty text
    Scrambled,   // an identifying number, stored through the field scrambler
    Int,         // NULL reads as -1
    Flag,        // written 1 or 0; set when the stored value is above 0
    FlagNonZero, // written 1 or 0; set when the stored value, NULL read as -1, is not 0
};

// The passes that use a column (bit set).
enum Use : unsigned {
    kInsert = 1u << 0,     // written by the insert
    kInsertOne = 1u << 1,  // the insert writes the constant 1 in place of the field
    kUpdate = 1u << 2,     // written by the update
    kTrim = 1u << 3,       // stored without its trailing blanks; rewritten by the trimming pass
    kImportTrim = 1u << 4, // trimmed before the import variant stores it
    kRead = 1u << 5,       // read back into the record by the full read
    kList = 1u << 6,       // read by a list that shows less than the full record
    kDesignated = 1u << 7, // read only when the employer names a designated entity
};

template <class R> struct Column {
    const char* name; // the declared column name, exact case
    Kind kind;
    unsigned uses;
    // Text and Scrambled columns use the text accessors, Int columns the int
    // ones, flags the flag ones.
    std::string (*getText)(R&) = nullptr;
    void (*setText)(R&, std::string) = nullptr;
    int (*getInt)(R&) = nullptr;
    void (*setInt)(R&, int) = nullptr;
    bool (*getFlag)(R&) = nullptr;
    void (*setFlag)(R&, bool) = nullptr;

    bool isText() const { return kind == Kind::Text || kind == Kind::Scrambled; }
    bool isFlag() const { return kind == Kind::Flag || kind == Kind::FlagNonZero; }
    bool has(unsigned use) const { return (uses & use) != 0; }
};

template <class R> using Columns = std::span<const Column<R>>;

// Marks some columns of a column table, by their position in it.
using ColumnMask = std::vector<bool>;

// Whether the mask, when there is one, marks the column at `position`.
inline bool Marked(const ColumnMask* only, std::size_t position)
{
    return only == nullptr || (position < only->size() && (*only)[position]);
}

// Whether there is no mask, or it marks a column at all.
inline bool AnyMarked(const ColumnMask* only)
{
    return only == nullptr || std::find(only->begin(), only->end(), true) != only->end();
}

// Copies the values of the columns of the mask from one record to another.
template <class R>
void CopyColumns(R& from, R& to, std::type_identity_t<Columns<R>> columns, const ColumnMask& only)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        if (!Marked(&only, i)) {
            continue;
        }
        if (column.isText()) {
            column.setText(to, column.getText(from));
        } else if (column.isFlag()) {
            column.setFlag(to, column.getFlag(from));
        } else {
            column.setInt(to, column.getInt(from));
        }
    }
}

} // namespace lw::store

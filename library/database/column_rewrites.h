#pragma once
// Column rewrites gathered table by table and run as one UPDATE per table.
//
// An UPDATE writes every row it visits anew, however few of its columns
// change, so a chain of migration steps that each fill new columns or repair
// old ones would rewrite a large table once per step. The steps gather their
// rewrites here instead, and each table is rewritten once.
//
// Every rewrite reads the row as it was before any rewrite of its table that
// is gathered here; a later rewrite of the same column applies to the value
// the earlier one gives, so the end result is that of running them one after
// the other. That holds as long as no rewrite reads another rewritten column:
// row conditions read keys, links and names, which no rewrite touches.

#include "library/database/scoped_sql_functions.h"
#include "library/database/sqlite_wrapper.h"
#include "library/records/lw_export.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

// A text rewrite: the stored value (NULL reads as the empty text) to the
// text stored in its place.
using Rewrite = std::function<std::string(std::string_view value)>;

class LW_API ColumnRewrites {
public:
    // `db` runs the updates on `connection`, which also carries the SQL
    // functions of the text rewrites while this object lives.
    ColumnRewrites(CppSQLite3DB& db, sqlite3* connection);
    ColumnRewrites(const ColumnRewrites&) = delete;
    ColumnRewrites& operator=(const ColumnRewrites&) = delete;

    // Keeps the rewrite for as long as this object lives, for rewrite().
    const Rewrite& keep(Rewrite rewrite);

    // Every row of the table gets the SQL literal in the column.
    void fill(std::string_view table, std::string_view column, std::string literal);
    // The rows the condition selects get the kept rewrite of the column's
    // value; the others keep their value.
    void rewrite(std::string_view table, std::string_view column, std::string_view rows, const Rewrite& kept);

    // Runs the table's UPDATE when anything of it is gathered, and forgets it.
    // Throws the wrapper's error.
    void run(std::string_view table);
    // Runs every gathered UPDATE, tables in the order they were first named.
    void runAll();

private:
    using Chain = std::vector<const Rewrite*>;

    // What the column gets: in the rows `rows` selects (every row when
    // empty) the chain of rewrites applied in turn to `base`, in the other
    // rows `otherwise`. Each is SQL in the row's values before the update.
    struct Assignment {
        std::string column;
        std::string rows;
        std::string base;
        Chain chain;
        std::string otherwise;
    };
    struct Table {
        std::string name;
        std::vector<Assignment> assignments;
    };

    Assignment& assignment(std::string_view table, std::string_view column);
    // The SQL of the value in the selected rows, and in every row.
    std::string selectedValue(const Assignment& a);
    std::string wholeValue(const Assignment& a);
    // The name of the SQL function that applies the chain, made at first use.
    // Throws the wrapper's error.
    std::string chainFunction(const Chain& chain);
    // Makes the assignments whose condition every row of the table meets
    // assignments of every row.
    void dropConditionsEveryRowMeets(Table& table);

    CppSQLite3DB& db_;
    std::deque<Rewrite> rewrites_;        // at fixed addresses, for the chains
    std::deque<Chain> chains_;            // at fixed addresses, given to SQLite
    std::vector<std::string> chainNames_; // the function of each chain
    ScopedSqlFunctions functions_;        // declared after what it hands out, so it ends first
    std::vector<Table> tables_;
};

} // namespace lw

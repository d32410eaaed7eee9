#include "library/database/column_rewrites.h"

#include <algorithm>
#include <atomic>
#include <sqlite3.h>
#include <strings.h>

namespace lw {
namespace {

bool SameName(std::string_view a, std::string_view b)
{
    // SQLite matches table and column names without regard to letter case.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

using Chain = std::vector<const Rewrite*>;

// Applies the chain given as the function's user data to its one argument.
void CallChain(sqlite3_context* context, int /*count*/, sqlite3_value** values)
{
    const Chain& chain = *static_cast<const Chain*>(sqlite3_user_data(context));
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    try {
        std::string value =
            text == nullptr ? std::string() : std::string(text, sqlite3_value_bytes(values[0]));
        for (const Rewrite* rewrite : chain) {
            value = (*rewrite)(value);
        }
        sqlite3_result_text(context, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

std::string Choice(std::string_view rows, const std::string& value, const std::string& otherwise)
{
    return "CASE WHEN (" + std::string(rows) + ") THEN " + value + " ELSE " + otherwise + " END";
}

} // namespace

ColumnRewrites::ColumnRewrites(CppSQLite3DB& db, sqlite3* connection) : db_(db), functions_(connection) {}

const Rewrite& ColumnRewrites::keep(Rewrite rewrite)
{
    return rewrites_.emplace_back(std::move(rewrite));
}

ColumnRewrites::Assignment& ColumnRewrites::assignment(std::string_view table, std::string_view column)
{
    auto found = std::find_if(tables_.begin(), tables_.end(),
                              [&](const Table& entry) { return SameName(entry.name, table); });
    if (found == tables_.end()) {
        found = tables_.insert(tables_.end(), Table{std::string(table), {}});
    }
    std::vector<Assignment>& assignments = found->assignments;
    auto it = std::find_if(assignments.begin(), assignments.end(),
                           [&](const Assignment& entry) { return SameName(entry.column, column); });
    if (it == assignments.end()) {
        // Until something is gathered for it, the column keeps its value.
        const std::string name(column);
        it = assignments.insert(assignments.end(), Assignment{name, {}, name, {}, name});
    }
    return *it;
}

void ColumnRewrites::fill(std::string_view table, std::string_view column, std::string literal)
{
    Assignment& a = assignment(table, column);
    a.rows.clear();
    a.base = std::move(literal);
    a.chain.clear();
    a.otherwise = a.column;
}

void ColumnRewrites::rewrite(std::string_view table, std::string_view column, std::string_view rows,
                             const Rewrite& kept)
{
    Assignment& a = assignment(table, column);
    const bool unchanged = a.rows.empty() && a.chain.empty() && a.base == a.column;
    if (unchanged) {
        a.rows = rows;
    } else if (a.chain.empty() || a.rows != rows) {
        // The column's whole value so far, rewritten where this one selects.
        const std::string sofar = wholeValue(a);
        a.rows = rows;
        a.base = sofar;
        a.chain.clear();
        a.otherwise = sofar;
    }
    a.chain.push_back(&kept);
}

std::string ColumnRewrites::chainFunction(const Chain& chain)
{
    const auto found = std::find(chains_.begin(), chains_.end(), chain);
    if (found != chains_.end()) {
        return chainNames_[static_cast<std::size_t>(found - chains_.begin())];
    }
    // Names differ between objects too, so that one object's end never
    // removes another's function from the same connection.
    static std::atomic<unsigned long> serial{0};
    const std::string name = "lw_rewrite_" + std::to_string(++serial);
    Chain& kept = chains_.emplace_back(chain);
    try {
        functions_.add(name, 1, &CallChain, &kept);
    } catch (...) {
        chains_.pop_back();
        throw;
    }
    chainNames_.push_back(name);
    return name;
}

std::string ColumnRewrites::selectedValue(const Assignment& a)
{
    return a.chain.empty() ? a.base : chainFunction(a.chain) + "(" + a.base + ")";
}

std::string ColumnRewrites::wholeValue(const Assignment& a)
{
    return a.rows.empty() ? selectedValue(a) : Choice(a.rows, selectedValue(a), a.otherwise);
}

void ColumnRewrites::dropConditionsEveryRowMeets(Table& table)
{
    // A condition costs a test per column and row in the update, and usually
    // every row meets it (every recipient belongs to a listed filer): one
    // pass over the table finds out.
    std::vector<std::string> met;
    for (Assignment& a : table.assignments) {
        if (a.rows.empty()) {
            continue;
        }
        if (std::find(met.begin(), met.end(), a.rows) == met.end()) {
            const std::string unmet =
                "select 1 from " + table.name + " where not ifnull((" + a.rows + "), 0) limit 1;";
            if (!db_.runQuery(unmet).atEnd()) {
                continue;
            }
            met.push_back(a.rows);
        }
        a.rows.clear();
    }
}

void ColumnRewrites::run(std::string_view table)
{
    const auto found = std::find_if(tables_.begin(), tables_.end(),
                                    [&](const Table& entry) { return SameName(entry.name, table); });
    if (found == tables_.end()) {
        return;
    }
    Table gathered = std::move(*found);
    tables_.erase(found);
    if (gathered.assignments.empty()) {
        return;
    }
    dropConditionsEveryRowMeets(gathered);
    // When every column is rewritten in the same rows and the others keep
    // their values, only those rows are visited.
    const std::string rows = gathered.assignments.front().rows;
    const bool sameRows = !rows.empty() && std::all_of(gathered.assignments.begin(),
                                                       gathered.assignments.end(), [&](const Assignment& a) {
                                                           return a.rows == rows && a.otherwise == a.column;
                                                       });
    std::string sql = "update " + gathered.name + " set ";
    bool first = true;
    for (const Assignment& a : gathered.assignments) {
        sql += (first ? "" : ", ") + a.column + " = " + (sameRows ? selectedValue(a) : wholeValue(a));
        first = false;
    }
    db_.runStatement(sql + (sameRows ? " where " + rows : std::string()) + ";");
}

void ColumnRewrites::runAll()
{
    while (!tables_.empty()) {
        const std::string name = tables_.front().name;
        run(name);
    }
}

} // namespace lw

/*
 * Checks the helpers that build pieces of list SQL text: name patterns (with '*' turned into '%'
 * and single quotes doubled), sort words and status filter clauses, each compared with its exact
 * expected string.
 */
#include "library/database/list_query.h"

#include <gtest/gtest.h>

namespace {

TEST(ListQuery, NamePatterns)
{
    // A trailing '%' is added only when the text holds no wildcard once '*' becomes '%', so "50%"
    // and "*th" keep their own; quotes are doubled even in statement-like text.
    const struct {
        const char* typed;
        const char* prepared;
    } cases[] = {
        {"", "%"},
        {"Sm*th", "Sm%th"},
        {"*th", "%th"},
        {"Smith", "Smith%"},
        {"50%", "50%"},
        {"O'Neil", "O''Neil%"},
        {"'; drop table x; --", "''; drop table x; --%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lw::PrepareNamePattern(c.typed), c.prepared) << c.typed;
    }
}

TEST(ListQuery, PatternsThatMatchAnywhere)
{
    // Anywhere wraps text in '%' (empty text gives "%%"), but text with a '*' keeps only its own
    // wildcard.
    EXPECT_EQ(lw::PrepareNamePattern("Farm", lw::PatternMatch::Anywhere), "%Farm%");
    EXPECT_EQ(lw::PrepareNamePattern("", lw::PatternMatch::Anywhere), "%%");
    EXPECT_EQ(lw::PrepareNamePattern("*th", lw::PatternMatch::Anywhere), "%th");
    EXPECT_EQ(lw::PrepareNamePattern("O'Neil", lw::PatternMatch::Anywhere), "%O''Neil%");
}

TEST(ListQuery, SortWordsAndStatusClauses)
{
    EXPECT_EQ(lw::SortWord(0), "ASC");
    EXPECT_EQ(lw::SortWord(1), "DESC");
    // Any value other than 0 or 1, negative ones included, gives an empty word.
    EXPECT_EQ(lw::SortWord(2), "");
    EXPECT_EQ(lw::SortWord(-1), "");

    // Statuses 0 and 11 add no filter; each other tested status gives a clause beginning " and ".
    EXPECT_EQ(lw::StatusFilterClause(0), "");
    EXPECT_EQ(lw::StatusFilterClause(11), "");
    EXPECT_EQ(lw::StatusFilterClause(1), " and (printed = '0') ");
    EXPECT_EQ(lw::StatusFilterClause(4), " and (completed = '1') ");
    EXPECT_EQ(lw::StatusFilterClause(6), " and (validated = '1') ");
    EXPECT_EQ(lw::StatusFilterClause(7), " and (void = '0') ");
    EXPECT_EQ(lw::StatusFilterClause(10), " and (corrected = '1') ");
}

} // namespace

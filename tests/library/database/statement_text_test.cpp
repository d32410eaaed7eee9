// The statement cache finds a statement by the address of its text. Only a
// text made once for the process reaches it, never a plain string, a literal
// or a temporary: a text freed while its statement is kept could otherwise
// leave its address to another text, which would get the first one's
// statement.
#include "library/database/company_database_store_sql.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using lw::store::SqlText;
using lw::store::StatementCache;
using lw::store::Store;

static_assert(!std::is_convertible_v<const char*, SqlText>);
static_assert(!std::is_convertible_v<std::string, SqlText>);
static_assert(!std::is_invocable_v<decltype(&Store::prepared), Store&, const char*>);
static_assert(!std::is_invocable_v<decltype(&Store::prepared), Store&, std::string>);
static_assert(!std::is_invocable_v<decltype(&StatementCache::get), StatementCache&, sqlite3*, const char*>);
static_assert(!std::is_invocable_v<decltype(&StatementCache::get), StatementCache&, sqlite3*, std::string>);

TEST(SqlTextTest, KeepsItsTextWhenWhatItWasMadeFromIsFreedAndNoOtherTextTakesItsPlace)
{
    constexpr int kTexts = 200;
    const auto sql = [](int i) { return "select " + std::to_string(i) + ";"; };
    std::vector<const std::string*> made;
    for (int i = 0; i < kTexts; ++i) {
        // Each source, and each text object, is gone before the next is
        // made, and a new one may take the old one's memory.
        const SqlText text(sql(i));
        made.push_back(&text.str());
    }
    EXPECT_EQ(std::set<const std::string*>(made.begin(), made.end()).size(), made.size());
    for (int i = 0; i < kTexts; ++i) {
        EXPECT_EQ(*made[static_cast<std::size_t>(i)], sql(i));
        // The same text made again is the one kept: one statement serves both.
        EXPECT_EQ(&SqlText(sql(i)).str(), made[static_cast<std::size_t>(i)]);
    }
}

} // namespace

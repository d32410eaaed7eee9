// Rewrites gathered over several passes and run as one UPDATE give each row
// what running the passes one after the other gives it.

#include "database_test_support.h"
#include "library/database/column_rewrites.h"
#include "library/database/lw_database.h"

#include <gtest/gtest.h>

namespace {

using lw::ColumnRewrites;
using lw::Rewrite;
using lwtest::Column;
using lwtest::Exposed;
using lwtest::StatementLog;

class ColumnRewritesTest : public lwtest::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db_.setPath(pathFor("rewrites.db"));
        ASSERT_TRUE(db_.open());
        // Rows of group 1, group 2 and of no group; group 3 has no row.
        db_.runStatement("create table t (pk INT, grp INT, a TEXT, b TEXT);"
                         "insert into t values (1, 1, 'p', NULL), (2, 2, 'q', 'r'), (3, NULL, NULL, 's');");
    }
    std::vector<std::string> rows()
    {
        return Column(db_.connection(), "select pk || ':' || ifnull(a, '-') || ':' || ifnull(b, '-') || ':' "
                                        "|| ifnull(c, '-') from t order by pk");
    }

    Exposed<lwDatabase> db_;
};

Rewrite Append(std::string tail)
{
    return [tail](std::string_view value) { return std::string(value) + tail; };
}

TEST_F(ColumnRewritesTest, GatheredPassesGiveWhatTheyGiveOneAfterTheOther)
{
    db_.runStatement("alter table t add column c INT;");
    StatementLog log(db_.connection());
    {
        ColumnRewrites rewrites(db_, db_.connection());
        const Rewrite& x = rewrites.keep(Append("x"));
        const Rewrite& y = rewrites.keep(Append("y"));
        rewrites.fill("t", "c", "7");
        rewrites.rewrite("t", "a", "grp = 1", x);
        rewrites.rewrite("T", "A", "grp = 1", y); // names in any letter case
        rewrites.rewrite("t", "a", "grp = 2", x); // other rows: applies to the value so far
        rewrites.rewrite("t", "b", "grp is null", y);
        rewrites.runAll();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:pxy:-:7", "2:qx:r:7", "3:-:sy:7"}));
    int updates = 0;
    for (const std::string& sql : log.statements()) {
        updates += sql.rfind("update ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(updates, 1);
}

TEST_F(ColumnRewritesTest, ConditionsVisitOnlyTheRowsTheySelect)
{
    db_.runStatement("alter table t add column c INT;");
    const struct {
        const char* rows;
        std::vector<std::string> expected;
    } cases[] = {
        // Every row meets it: NULL values read as the empty text.
        {"pk > 0", {"1:px:-:-", "2:qx:r:-", "3:x:s:-"}},
        // A row whose condition is NULL keeps its value.
        {"grp < 3", {"1:pxx:-:-", "2:qxx:r:-", "3:x:s:-"}},
        {"grp = 3", {"1:pxx:-:-", "2:qxx:r:-", "3:x:s:-"}},
    };
    for (const auto& c : cases) {
        ColumnRewrites rewrites(db_, db_.connection());
        rewrites.rewrite("t", "a", c.rows, rewrites.keep(Append("x")));
        rewrites.run("t");
        rewrites.run("t"); // nothing is left to run
        EXPECT_EQ(rows(), c.expected) << c.rows;
    }
}

} // namespace

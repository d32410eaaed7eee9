// Functions a statement's helper object defines end with the object, and only
// its own: a function left behind would call into memory that is gone.

#include "database_test_support.h"
#include "library/database/lw_database.h"
#include "library/database/scoped_sql_functions.h"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

using lw::ScopedSqlFunctions;
using lwtest::Exposed;

// The function's user data is the number it answers.
void Answer(sqlite3_context* context, int /*count*/, sqlite3_value** /*args*/)
{
    sqlite3_result_int(context, *static_cast<int*>(sqlite3_user_data(context)));
}

class ScopedSqlFunctionsTest : public lwtest::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        db_.setPath(pathFor("functions.db"));
        ASSERT_TRUE(db_.open());
    }
    // What `select <call>` answers; nullopt when SQLite refuses the call.
    std::optional<int> Call(const char* call)
    {
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("select ") + call + ";";
        std::optional<int> result;
        if (sqlite3_prepare_v2(db_.connection(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        return result;
    }

    Exposed<lwDatabase> db_;
};

TEST_F(ScopedSqlFunctionsTest, FunctionsEndWithTheirObjectAndOnlyTheirs)
{
    int one = 1;
    int two = 2;
    std::optional<ScopedSqlFunctions> first(std::in_place, db_.connection());
    first->add("lw_one", 0, &Answer, &one);
    {
        ScopedSqlFunctions second(db_.connection());
        second.add("lw_two", 0, &Answer, &two);
        second.add("lw_two", 1, &Answer, &two); // another arity is another function
        EXPECT_EQ(Call("lw_one()"), 1);
        EXPECT_EQ(Call("lw_two()"), 2);
        EXPECT_EQ(Call("lw_two(0)"), 2);
    }
    EXPECT_EQ(Call("lw_two()"), std::nullopt);
    EXPECT_EQ(Call("lw_two(0)"), std::nullopt);
    EXPECT_EQ(Call("lw_one()"), 1);
    first.reset();
    EXPECT_EQ(Call("lw_one()"), std::nullopt);
}

TEST_F(ScopedSqlFunctionsTest, ARefusedDefinitionThrows)
{
    ScopedSqlFunctions functions(db_.connection());
    int any = 0;
    EXPECT_THROW(functions.add("lw_odd", -2, &Answer, &any), CppSQLite3Exception);
}

} // namespace

// The keys that adds through the facades give, for each kind of record, when
// its table holds keys that a new row cannot simply follow: the largest int,
// or keys left as text, fractions, negative numbers or numbers beyond an int.
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/login_facades.h"
#include "tests/library/interface/facade_fixture.h"

#include <functional>
#include <sqlite3.h>

namespace {

using lw::test::FacadeTest;

struct KindCase {
    const char* kind;
    const char* table;
    std::function<bool()> add;    // one add through the facade: true when stored
    std::function<int()> largest; // the facade's lookup of the newest key
};

const KindCase kKinds[] = {
    {"employee", "recipient_C_1",
     [] {
         RecipientALEInfo employee;
         employee.setCompany_FK(0);
         employee.setLName("Doe");
         return RecipientALEFrameClass().AddRecipientALEInfo(employee) == 1;
     },
     [] { return RecipientALEFrameClass().getALERecipientPK(); }},
    {"employer", "companies_C_1",
     [] {
         CompanyALEInfo employer;
         employer.setName("Acme");
         return CompanyALEFrameClass().AddCompanyALEInfo(employer) == 1;
     },
     [] { return CompanyALEFrameClass().GetCompanyPK(); }},
    {"recipient", "recipient_B_1",
     [] {
         RecipientGENInfo recipient;
         recipient.setCompany_FK(0);
         recipient.setLName("Roe");
         return RecipientGENFrameClass().AddRecipientGENInfo(recipient) == 1;
     },
     [] { return RecipientGENFrameClass().getGENRecipientPK(); }},
    {"filer", "companies_B",
     [] {
         CompanyGENInfo filer;
         filer.setName("Acme Health");
         return CompanyGENFrameClass().AddCompanyInfo(filer) >= 0;
     },
     [] { return CompanyGENFrameClass().GetCompanyPK(); }},
    {"login", "logins",
     [] {
         UserInfo user;
         user.setUserName("clerk");
         user.setPassword("secret");
         return UserInfoClass().AddUserInfo(user) == 1;
     },
     [] { return UserInfoClass().GetNewUserPK(); }},
};

class NewKeysTest : public FacadeTest, public ::testing::WithParamInterface<KindCase> {
protected:
    // The keys of the table as stored, "type:value" each, in key order.
    std::vector<std::string> keys(const std::string& table) const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* query = nullptr;
        const std::string sql = "select typeof(pk) || ':' || pk from " + table + " order by pk;";
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK);
        std::vector<std::string> result;
        while (sqlite3_step(query) == SQLITE_ROW) {
            result.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        }
        sqlite3_finalize(query);
        sqlite3_close(db);
        return result;
    }

    void clearAndStore(const std::string& values)
    {
        Exec(std::string("delete from ") + GetParam().table + "; insert into " + GetParam().table +
             " (pk) values " + values + ";");
    }
};

// A stored key of 2147483647 leaves no key above it: the add is refused, with
// nothing written, every time, instead of wrapping to -2147483648.
TEST_P(NewKeysTest, NoKeyIsLeftAboveTheLargestInt)
{
    clearAndStore("(3), (2147483647)");
    const std::vector<std::string> before = keys(GetParam().table);

    EXPECT_FALSE(GetParam().add());
    EXPECT_FALSE(GetParam().add());

    EXPECT_EQ(keys(GetParam().table), before);
    EXPECT_EQ(GetParam().largest(), 2147483647);
    EXPECT_NE(Company().lastErrorText().find(std::string("No key is left for a new ")), std::string::npos)
        << Company().lastErrorText();
}

// Keys that are no whole number within an int are passed over: each add takes
// the key after the largest whole-number key, which the lookup then names.
TEST_P(NewKeysTest, OddKeysAreLeftAsTheyAre)
{
    clearAndStore("('abc'), (5000000000), (-7), (2.5), (4)");

    ASSERT_TRUE(GetParam().add());
    EXPECT_EQ(GetParam().largest(), 5);
    ASSERT_TRUE(GetParam().add());
    EXPECT_EQ(GetParam().largest(), 6);

    EXPECT_EQ(keys(GetParam().table),
              (std::vector<std::string>{"integer:-7", "real:2.5", "integer:4", "integer:5", "integer:6",
                                        "integer:5000000000", "text:abc"}));
}

// A table whose keys are all odd starts again at 0.
TEST_P(NewKeysTest, OnlyOddKeysStartAtZero)
{
    clearAndStore("('abc'), (-1), (2147483648)");
    ASSERT_TRUE(GetParam().add());
    EXPECT_EQ(GetParam().largest(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachKind, NewKeysTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& kindCase) {
                             return kindCase.param.kind;
                         });

} // namespace

// The login record, the employer list entries and the catalogue entry.
#include "library/records/company_list.h"
#include "library/records/database_info.h"
#include "library/records/user_info.h"
#include "record_probe.h"

LW_DEFINE_RECORD_PROBES(UserInfo, LW_USERINFO_FIELDS)
LW_DEFINE_PUBLIC_PROBES(COMPANYLISTSTRUCT, LW_COMPANYLISTSTRUCT_FIELDS)
LW_DEFINE_PUBLIC_PROBES(DatabaseInfo, LW_DATABASEINFO_FIELDS)

namespace lw::records::test {
namespace {

TEST(UserInfo, FieldsStartBlankAndKeepWhatIsSet)
{
    EXPECT_EQ(Probes<UserInfo>().size(), 5u);
    ExpectDefaults<UserInfo>();
    ExpectEachFieldAlone<UserInfo>();
    UserInfo login;
    EXPECT_FALSE(login.getUserType());
    EXPECT_EQ(login.getPK(), -1);
}

TEST(UserInfo, CopiesAndMoves)
{
    ExpectCopiesEveryField<UserInfo>();
    ExpectMovesTakeTexts<UserInfo>();
}

TEST(CompanyListStruct, DefaultsAndCopies)
{
    EXPECT_EQ(Probes<COMPANYLISTSTRUCT>().size(), 5u);
    ExpectDefaults<COMPANYLISTSTRUCT>();
    ExpectCopiesEveryField<COMPANYLISTSTRUCT>();
}

TEST(CompanyListStruct1, CopiesThePointerOnly)
{
    COMPANYLISTSTRUCT1 empty;
    EXPECT_EQ(empty.List, nullptr);

    COMPANYLISTSTRUCT entry;
    COMPANYLISTSTRUCT1 list;
    list.List = &entry;
    COMPANYLISTSTRUCT1 copy;
    copy = list;
    EXPECT_EQ(copy.List, &entry);
    COMPANYLISTSTRUCT1 constructed(list);
    EXPECT_EQ(constructed.List, &entry);
}

TEST(DatabaseInfo, DefaultIsTheBlankEntry)
{
    EXPECT_EQ(Probes<DatabaseInfo>().size(), 11u);
    ExpectDefaults<DatabaseInfo>();
    EXPECT_EQ(Snapshot(DatabaseInfo()), Snapshot(DatabaseInfo("", "", 0, false, "", "", 0)));
}

TEST(DatabaseInfo, ConstructorStoresEachArgumentInItsField)
{
    DatabaseInfo entry("Acme", "/data/Acme 2025.db", 2025, true, "12-3456789", "Acme Corp", 1);
    EXPECT_EQ(entry.name, "Acme");
    EXPECT_EQ(entry.path, "/data/Acme 2025.db");
    EXPECT_EQ(entry.year, 2025);
    EXPECT_TRUE(entry.imported);
    EXPECT_EQ(entry.fedId, "12-3456789");
    EXPECT_EQ(entry.companyName, "Acme Corp");
    EXPECT_EQ(entry.testFile, 1);
    EXPECT_EQ(entry.customerId, "");
    EXPECT_EQ(entry.emailId, "");
    EXPECT_EQ(entry.cloudCheck, 0);
    EXPECT_EQ(entry.spare, 0);
}

TEST(DatabaseInfo, CopiesAndMoves)
{
    ExpectCopiesEveryField<DatabaseInfo>();
    ExpectMovesTakeTexts<DatabaseInfo>();
}

} // namespace
} // namespace lw::records::test

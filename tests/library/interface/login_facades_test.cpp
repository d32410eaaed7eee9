#include "library/database/built_in_logins.h"
#include "library/interface/login_facades.h"
#include "tests/library/interface/facade_fixture.h"

namespace {

using lw::test::FacadeTest;

UserInfo Account(const std::string& name, const std::string& password, bool administrator, int key = -1)
{
    UserInfo user;
    user.setUserName(name);
    user.setPassword(password);
    user.setUserType(administrator);
    user.setPK(key);
    return user;
}

class LoginFacadesTest : public FacadeTest {
protected:
    // Adds an account and returns its key.
    int AddAccount(const std::string& name, const std::string& password, bool administrator)
    {
        EXPECT_EQ(users.AddUserInfo(Account(name, password, administrator)), 1);
        return users.GetNewUserPK();
    }

    LarchwellLoginDialogClass login;
    UserInfoClass users;
    DeleteUserDialogClass deleter;
};

TEST_F(LoginFacadesTest, DatabaseWithoutAccountsIsEnteredAsDefault)
{
    EXPECT_EQ(login.CheckLogins(), 0);
    EXPECT_EQ(users.GetNewUserPK(), 1); // the two built-in logins, keys 0 and 1
    EXPECT_EQ(users.FillUserList().size(), 2u);

    ASSERT_EQ(login.GetLoginInfo(), 1);
    EXPECT_EQ(users.Loginname(), "Default");
    EXPECT_EQ(login.getusertype(), 0); // 0 means administrator here
    EXPECT_EQ(users.getUserType(), 1);
    EXPECT_EQ(users.userTypeAdmin(), 1);

    // The built-in login cannot be typed in, even with its right password.
    EXPECT_EQ(login.executelogin(Account("Default", lw::DefaultLogin().password, false)), 0);
    EXPECT_EQ(users.Loginname(), "");
    EXPECT_EQ(users.getUserType(), 0);
}

TEST_F(LoginFacadesTest, DatabaseWithAccountsIsNotEnteredAsDefault)
{
    AddAccount("Alice", "wonder", false);
    EXPECT_EQ(login.CheckLogins(), 1);

    EXPECT_EQ(login.GetLoginInfo(), 0);
    EXPECT_EQ(users.Loginname(), "");
    EXPECT_EQ(users.getUserType(), 0);
    EXPECT_EQ(login.getusertype(), 1);
}

TEST_F(LoginFacadesTest, LoginSucceedsOnlyWithTheRightPasswordAndFailureLeavesNoLogin)
{
    const int alice = AddAccount("Alice", "wonder", false);
    const int boss = AddAccount("Boss", "chief", true);

    ASSERT_EQ(login.executelogin(Account("Boss", "chief", false)), 1);
    EXPECT_EQ(users.getPK(), boss);
    EXPECT_EQ(users.getUserType(), 1);
    EXPECT_EQ(login.getusertype(), 0);

    ASSERT_EQ(login.executelogin(Account("Alice", "wonder", true)), 1);
    EXPECT_EQ(users.getPK(), alice);
    EXPECT_EQ(users.getUserType(), 0); // the stored type counts, not the record's
    EXPECT_EQ(users.userTypeAdmin(), 0);
    EXPECT_EQ(login.getusertype(), 1);

    EXPECT_EQ(login.executelogin(Account("Boss", "wrong", false)), 0);
    EXPECT_EQ(users.getPK(), 0);
    EXPECT_EQ(users.getUserType(), 0);
    EXPECT_EQ(users.Loginname(), "");
}

TEST_F(LoginFacadesTest, SetuserInfoNeverGrantsMoreThanTheStoredLoginHolds)
{
    const int alice = AddAccount("Alice", "wonder", false);
    const int boss = AddAccount("Boss", "chief", true);
    const struct {
        const char* what;
        UserInfo record;
        int type;
    } cases[] = {
        {"ordinary user claims administrator", Account("Alice", "new", true, alice), 0},
        {"administrator stays administrator", Account("Boss", "chief", true, boss), 1},
        {"administrator gives the right up", Account("Boss", "chief", false, boss), 0},
        {"unknown key claims administrator", Account("Ghost", "x", true, 77), 0},
        {"unsaved record claims administrator", Account("Ghost", "x", true), 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(login.executelogin(Account("Boss", "chief", false)), 1);
        EXPECT_EQ(users.SetuserInfo(c.record), 1) << c.what;
        EXPECT_EQ(users.getUserType(), c.type) << c.what;
        EXPECT_EQ(users.Loginname(), c.record.getUserName()) << c.what;
        EXPECT_EQ(users.getPK(), boss) << c.what; // the key is not changed
    }
}

TEST_F(LoginFacadesTest, AccountsAreAddedListedUpdatedAndDeleted)
{
    const int alice = AddAccount("Alice", "wonder", false);
    EXPECT_EQ(alice, 2);
    EXPECT_EQ(users.isNameTaken("Alice"), 1);
    EXPECT_EQ(users.isNameTaken("alice"), 0);
    EXPECT_TRUE(users.hasNonDefaultLogin(false, -1));
    EXPECT_FALSE(users.hasNonDefaultLogin(true, -1));
    EXPECT_FALSE(users.hasNonDefaultLogin(false, alice));

    const std::vector<UserInfo> list = users.FillUserList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back().getUserName(), "Alice");

    EXPECT_EQ(users.UpdateUserInfo(Account("Alicia", "mirror", true, alice)), 1);
    const UserInfo updated = users.GetUserInfo(alice);
    EXPECT_EQ(updated.getUserName(), "Alicia");
    EXPECT_TRUE(updated.getUserType());
    EXPECT_EQ(login.executelogin(Account("Alicia", "mirror", false)), 1);

    EXPECT_EQ(deleter.Deleteuser(alice), 1);
    EXPECT_EQ(users.GetUserInfo(alice).getPK(), -1);
    EXPECT_EQ(login.CheckLogins(), 0);
}

TEST_F(LoginFacadesTest, OpenDatabaseEntryAndClosing)
{
    ASSERT_TRUE(Company().SetName("Acme"));
    ASSERT_TRUE(Company().SetYear(2025));
    EXPECT_EQ(login.readydb(), 1);

    DatabaseInfo entry = login.getinfopath();
    EXPECT_EQ(entry.name, "Acme");
    EXPECT_EQ(entry.year, 2025);
    EXPECT_EQ(entry.path, file_);

    EXPECT_EQ(login.logincancel(), 1);
    EXPECT_EQ(login.readydb(), 0);
    entry = login.getinfopath();
    EXPECT_EQ(entry.name, "");
    EXPECT_EQ(entry.year, -1);
    EXPECT_EQ(entry.path, file_); // closing keeps the path
}

TEST_F(LoginFacadesTest, GetpathLeavesTheDatabaseClosed)
{
    EXPECT_EQ(login.getpath(), 0);
    EXPECT_EQ(login.readydb(), 0);
}

TEST_F(LoginFacadesTest, ClosedDatabaseGivesFailureValues)
{
    Company().Close();
    EXPECT_EQ(login.CheckLogins(), 0);
    EXPECT_EQ(login.GetLoginInfo(), 0);
    EXPECT_EQ(login.executelogin(Account("Alice", "wonder", false)), 0);
    EXPECT_EQ(users.AddUserInfo(Account("Alice", "wonder", false)), 0);
    EXPECT_EQ(users.UpdateUserInfo(Account("Alice", "wonder", false, 0)), 0);
    EXPECT_EQ(deleter.Deleteuser(0), 0);
    EXPECT_TRUE(users.FillUserList().empty());
    EXPECT_EQ(users.GetUserInfo(0).getPK(), -1);
    // A name that cannot be checked counts as taken, so that it is refused.
    EXPECT_EQ(users.isNameTaken("Nobody"), 1);
}

} // namespace

namespace {

// The accounts of another file come over with their stored passwords and
// types; the file itself is only read, and a file that cannot be read adds none.
TEST_F(LoginFacadesTest, AccountsAreCopiedFromAnotherFileAsStored)
{
    const std::string other = (root_ / "Prior 2024.db").string();
    {
        CompanyDatabase1095 prior;
        ASSERT_TRUE(prior.Init(other, false, true));
        ASSERT_TRUE(prior.insertUserInfo(Account("Ann", "pw1", true)));
        ASSERT_TRUE(prior.insertUserInfo(Account("Ben", "pw2", false)));
        prior.Close();
    }
    lw::test::ExecOnFile(other, "update logins set fontSize = 11 where name = 'Ben';");
    const auto modified = std::filesystem::last_write_time(other);

    EXPECT_EQ(users.CopyUserLogins((root_ / "missing.db").string()), 0);
    EXPECT_FALSE(std::filesystem::exists(root_ / "missing.db"));
    EXPECT_EQ(users.FillUserList().size(), 2u);

    ASSERT_EQ(users.CopyUserLogins(other), 1);
    EXPECT_EQ(std::filesystem::last_write_time(other), modified);
    const std::vector<UserInfo> list = users.FillUserList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].getUserName(), "Ann");
    EXPECT_TRUE(list[2].getUserType());
    EXPECT_EQ(list[3].getUserName(), "Ben");
    EXPECT_FALSE(list[3].getUserType());
    for (const auto& [name, password] : {std::pair{"Ann", "pw1"}, std::pair{"Ben", "pw2"}}) {
        EXPECT_EQ(login.executelogin(Account(name, password, false)), 1) << name;
    }
    CppSQLite3Query font = Company().runQuery("select fontSize from logins where name = 'Ben';");
    EXPECT_EQ(font.getIntColumn("fontSize", 0), 11);
}

} // namespace

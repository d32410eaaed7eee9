/*
 * Exercises the login side of CompanyDatabase1095 through the fixture's open company file and the
 * current-login globals. A name and password are set with setCurrentUserName and
 * setCurrentPassword; validateLogin and getLoginInfo then check them and fill currentUserPK,
 * currentUserName and currentUserType. The tests pin down exact-case matching, the built-in rows
 * at keys 0 and 1, the administrator queries of hasNonDefaultLogin, hashing and keeping of
 * passwords on update, the one-time upgrade of passwords in migrated files, and the answers given
 * once the database is closed.
 */
#include "company_fixtures.h"
#include "library/database/current_login.h"
#include "open_company_file_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using lwtest::OpenCompanyFileTest;
using lwtest::TempFolderTest;

class LoginsTest : public OpenCompanyFileTest {
protected:
    // Builds a record for insertUserInfo or updateUserInfo. The password is given in plain text
    // here and is stored as a hash by the database.
    UserInfo user(const std::string& name, const std::string& password, bool admin)
    {
        UserInfo info;
        info.setUserName(name);
        info.setPassword(password);
        info.setUserType(admin);
        return info;
    }

    // What the login facade does with a typed name and password.
    bool logIn(const std::string& name, const std::string& password)
    {
        setCurrentUserName(name);
        setCurrentPassword(password);
        // getLoginInfo runs only when validateLogin(false) passes, so a refused password never
        // reaches it through this helper.
        return db.validateLogin(false) && db.getLoginInfo();
    }

    // Reads the raw stored value by key, whatever form it is in.
    std::string storedPassword(int pk)
    {
        return scalar("select password from logins where pk = " + std::to_string(pk) + ";", "password");
    }
};

TEST_F(LoginsTest, NamesAreExactAndDefaultCannotBeTyped)
{
    // Keys 0 and 1 already belong to the built-in rows, so these two inserts take keys 2 and 3.
    db.insertUserInfo(user("Alice", "wonder", false));  // key 2
    db.insertUserInfo(user("default", "lower", false)); // key 3

    EXPECT_FALSE(logIn("Default", "Pelican")); // the built-in login is never typed in
    // Name and password are both compared with their case, so one changed letter in either refuses
    // the login.
    EXPECT_FALSE(logIn("alice", "wonder"));
    EXPECT_FALSE(logIn("Alice", "Wonder"));

    EXPECT_TRUE(logIn("default", "lower")); // looked up like any other name
    EXPECT_EQ(currentUserPK, 3);

    EXPECT_TRUE(logIn("Alice", "wonder"));
    EXPECT_EQ(currentUserName, "Alice");
    EXPECT_EQ(currentUserPK, 2);
    EXPECT_EQ(currentUserType, 0);

    // isNameTaken is exact as well, yet the built-in name counts as taken. A name holding a quote
    // is looked up as written and found free.
    EXPECT_TRUE(db.isNameTaken("Default"));
    EXPECT_TRUE(db.isNameTaken("Alice"));
    EXPECT_FALSE(db.isNameTaken("ALICE"));
    EXPECT_FALSE(db.isNameTaken("O'Neil"));
}

TEST_F(LoginsTest, FailedLoginLeavesNoPreviousKeyOrType)
{
    db.insertUserInfo(user("Boss", "chief", true));
    ASSERT_TRUE(logIn("Boss", "chief"));
    ASSERT_EQ(currentUserType, 1);
    const int bossPk = currentUserPK;

    // A refused login clears the key and type of the previous login instead of leaving them in
    // place.
    EXPECT_FALSE(logIn("Boss", "wrong"));
    EXPECT_NE(currentUserPK, bossPk);
    EXPECT_NE(currentUserType, 1);

    ASSERT_TRUE(logIn("Boss", "chief"));
    // getLoginInfo on its own, as the facade uses it for the built-in login.
    setCurrentUserName("Boss");
    setCurrentPassword("wrong");
    EXPECT_FALSE(db.getLoginInfo());
    EXPECT_NE(currentUserPK, bossPk);
    EXPECT_NE(currentUserType, 1);
}

TEST_F(LoginsTest, BuiltInDefaultLoginIsEnteredThroughGetLoginInfo)
{
    // With only the built-in rows present, no other login exists. The built-in name and password,
    // given to getLoginInfo directly, yield key 1 with administrator type 1.
    EXPECT_FALSE(db.hasNonDefaultLogin(false, -1));
    setCurrentUserName("Default");
    setCurrentPassword("Pelican");
    EXPECT_TRUE(db.getLoginInfo());
    EXPECT_EQ(currentUserPK, 1);
    EXPECT_EQ(currentUserType, 1);
}

TEST_F(LoginsTest, NonDefaultLogins)
{
    // The first argument limits the count to administrators, and the second names a key to leave
    // out, with -1 leaving out none. With Clerk alone, only the plain count is true. With Boss
    // added, the administrator count turns true, but turns false again once Boss's key is left
    // out.
    EXPECT_FALSE(db.hasNonDefaultLogin(false, -1));
    EXPECT_FALSE(db.hasNonDefaultLogin(true, -1));

    db.insertUserInfo(user("Clerk", "x", false));
    EXPECT_TRUE(db.hasNonDefaultLogin(false, -1));
    EXPECT_FALSE(db.hasNonDefaultLogin(true, -1));

    db.insertUserInfo(user("Boss", "y", true));
    const int bossPk = db.getNewUserPK();
    EXPECT_TRUE(db.hasNonDefaultLogin(true, -1));
    EXPECT_FALSE(db.hasNonDefaultLogin(true, bossPk)); // no other administrator
    EXPECT_TRUE(db.hasNonDefaultLogin(false, bossPk));

    // A NULL userType does not count as an administrator.
    exec("update logins set userType = NULL where name = 'Boss';");
    EXPECT_FALSE(db.hasNonDefaultLogin(true, -1));
}

TEST_F(LoginsTest, ListAndSingleReadsCarryNoPasswordAndAgreeOnType)
{
    db.insertUserInfo(user("Boss", "chief", true));  // key 2
    db.insertUserInfo(user("Clerk", "desk", false)); // key 3
    // A row written directly with NULL password and NULL userType must read back as a
    // non-administrator.
    exec("insert into logins (pk, name, password, fontSize, userType) values (4, 'Odd', NULL, 14, NULL);");

    const std::vector<UserInfo> users = db.getUsers();
    // Five rows come back in key order: the two built-in ones at keys 0 and 1, then the three
    // added here.
    ASSERT_EQ(users.size(), 5u);
    const struct {
        const char* name;
        int pk;
        bool admin;
    } expected[] = {{"qvt4826", 0, true},
                    {"Default", 1, true},
                    {"Boss", 2, true},
                    {"Clerk", 3, false},
                    {"Odd", 4, false}};
    for (std::size_t i = 0; i < users.size(); ++i) {
        UserInfo listed = users[i];
        UserInfo single = db.getUserInfo(expected[i].pk);
        // The listed record and the one read by key must agree field by field, and neither carries
        // the stored password or its retyped copy.
        for (UserInfo* info : {&listed, &single}) {
            EXPECT_EQ(info->getUserName(), expected[i].name);
            EXPECT_EQ(info->getPK(), expected[i].pk);
            EXPECT_EQ(info->getUserType(), expected[i].admin) << expected[i].name;
            EXPECT_EQ(info->getPassword(), "");
            EXPECT_EQ(info->getRenterpassword(), "");
        }
    }

    // An unknown key gives an empty record with key -1 instead of an error.
    UserInfo missing = db.getUserInfo(99);
    EXPECT_EQ(missing.getPK(), -1);
    EXPECT_EQ(missing.getUserName(), "");
}

TEST_F(LoginsTest, PasswordsAreStoredAsHashesAndKeptByAnEmptyUpdate)
{
    db.insertUserInfo(user("Clerk", "desk", false));
    const int pk = db.getNewUserPK();
    const std::string stored = storedPassword(pk);
    // rfind with start 0 matches only at the front, so this checks that the stored value begins
    // with the Argon2id prefix.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    // insertUserInfo stores a font size of 14 for a record that set none.
    EXPECT_EQ(scalar("select fontSize from logins where pk = " + std::to_string(pk) + ";", "fontSize"), "14");

    UserInfo renamed = db.getUserInfo(pk);
    renamed.setUserName("Clerk2");
    renamed.setUserType(true);
    db.updateUserInfo(renamed); // the read record has no password: the stored one stays
    EXPECT_EQ(storedPassword(pk), stored);
    EXPECT_TRUE(logIn("Clerk2", "desk"));
    EXPECT_EQ(currentUserType, 1);

    renamed.setPassword("counter");
    db.updateUserInfo(renamed);
    // Once a password is given, the update replaces the hash and the old password stops working.
    EXPECT_FALSE(logIn("Clerk2", "desk"));
    EXPECT_TRUE(logIn("Clerk2", "counter"));

    // Deleting the row frees its name for reuse.
    db.deleteUser(pk);
    EXPECT_FALSE(db.isNameTaken("Clerk2"));
}

TEST_F(LoginsTest, KeysStartAtZeroInAnEmptyTable)
{
    // With every row gone, even the built-in ones, getNewUserPK answers -1. The next insert then
    // takes key 0, and an unknown name also gives -1.
    exec("delete from logins;");
    EXPECT_EQ(db.getNewUserPK(), -1);
    db.insertUserInfo(user("First", "one", true));
    EXPECT_EQ(db.getUserPKFromName("First"), 0);
    EXPECT_EQ(db.getUserPKFromName("Nobody"), -1);
}

// A file from an older edition keeps its passwords in the scrambled form, or
// in the XOR form when it was written at version 4 or below; the migration
// leaves them so. Each is accepted once and then stored as a hash.
class MigratedLoginsTest : public TempFolderTest {};

TEST_F(MigratedLoginsTest, PasswordsAreAcceptedOnceAndUpgraded)
{
    const std::string path = pathFor("old.db");
    // The fixture is written at version 4, the highest at which the XOR form is accepted. Init
    // then migrates the file to version 19.
    lwtest::WriteCompanyFixture(path, 4);
    const struct {
        int pk;
        const char* name;
        std::string stored;
    } cases[] = {
        {10, "Scrambled", lwDatabase::ScrambleText("s3cret")},
        {11, "Xored", lwDatabase::XOR_Encryption("s3cret")},
    };
    {
        // The rows go in through a raw connection whose scope ends with this block, before
        // CompanyDatabase1095 opens the file.
        lwtest::RawDb raw(path);
        for (const auto& c : cases) {
            lwtest::Exec(raw, SqlFormat("insert into logins (pk, userType, name, password, fontSize) "
                                        "values (%i, 1, %Q, %Q, 14);",
                                        c.pk, c.name, c.stored.c_str()));
        }
        // Stored forms that no password produces: one character, and none at all.
        lwtest::Exec(raw, "insert into logins (pk, userType, name, password, fontSize) values "
                          "(12, 1, 'Odd', 'A', 14), (13, 1, 'Blank', NULL, 14);");
    }
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(path, false, true));
    ASSERT_EQ(db.GetVersion(false), 19);
    // Reads the stored password as text, with "" as the fallback given to the accessor.
    const auto stored = [&](int pk) {
        CppSQLite3Query row = db.runQuery(SqlFormat("select password from logins where pk = (%i);", pk));
        return std::string(row.getTextColumn("password", ""));
    };
    const auto logIn = [&](const char* name, const char* password) {
        setCurrentUserName(name);
        setCurrentPassword(password);
        return db.validateLogin(false) && db.getLoginInfo();
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(logIn(c.name, "wrong"));
        EXPECT_EQ(stored(c.pk), c.stored) << "a failed login changes nothing";

        // The right password is accepted against the old form and logs in with the row's key and
        // type. The row then holds an Argon2id hash in place of the old form.
        EXPECT_TRUE(logIn(c.name, "s3cret"));
        EXPECT_EQ(currentUserPK, c.pk);
        EXPECT_EQ(currentUserType, 1);
        EXPECT_EQ(stored(c.pk).rfind("$argon2id$", 0), 0u);
        EXPECT_TRUE(logIn(c.name, "s3cret")); // the hash serves from then on
    }

    // The older forms are compared whole, and an empty password never matches.
    for (const char* name : {"Odd", "Blank", "Scrambled"}) {
        EXPECT_FALSE(logIn(name, "")) << name;
    }
    // Typing the stored text itself is refused, and the odd value stays as it was.
    EXPECT_FALSE(logIn("Odd", "A"));
    EXPECT_EQ(stored(12), "A");
    // typeof shows that failed attempts did not turn the NULL password into text.
    CppSQLite3Query blank = db.runQuery("select typeof(password) as kind from logins where pk = 13;");
    EXPECT_STREQ(blank.getTextColumn("kind", ""), "null");
}

TEST_F(LoginsTest, FailuresOnAClosedDatabase)
{
    db.Close();
    EXPECT_TRUE(db.isNameTaken("anyone")); // a name that cannot be checked is refused
    EXPECT_FALSE(db.hasNonDefaultLogin(false, -1));
    // getNewUserPK answers 0 here, unlike the -1 of an open empty table. getUsers gives an empty
    // list, and any login is refused.
    EXPECT_EQ(db.getNewUserPK(), 0);
    EXPECT_TRUE(db.getUsers().empty());
    EXPECT_FALSE(logIn("Alice", "wonder"));
}

} // namespace

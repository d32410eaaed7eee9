#pragma once
// A company database with the built-in logins in a temporary folder that
// HOME points into. Each test starts logged out and ends with no database
// open and the dialogs' globals as the program starts them.

#include "app/admin/user_accounts.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/state/app_globals.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/login_facades.h"
#include "platform/ui/modal_script.h"
#include "tests/library/interface/facade_fixture.h"

#include <string>

namespace lw::test {

class AccountsTest : public FacadeTest {
protected:
    void TearDown() override
    {
        selectedUserKey = -1;
        userDetailsMode = kAddUserMode;
        loggedIn = 0;
        FacadeTest::TearDown();
    }

    // Makes a file of the test's folder the open company database, as the
    // program opens one, creating it with the settings in force.
    void Open(const std::string& name)
    {
        file_ = (root_ / name).string();
        ASSERT_EQ(files.getinfopath1(file_), 1) << file_;
    }

    // Adds an account through the store and returns its key.
    int AddAccount(const std::string& name, const std::string& password, bool administrator)
    {
        UserInfo user;
        user.setUserName(name);
        user.setPassword(password);
        user.setUserType(administrator);
        EXPECT_EQ(users.AddUserInfo(user), 1);
        return users.GetNewUserPK();
    }

    bool LogIn(const std::string& name, const std::string& password)
    {
        UserInfo user;
        user.setUserName(name);
        user.setPassword(password);
        return login.executelogin(user) == 1;
    }

    static QString Png(const QString& name) { return lw::test::PngPath("admin", name); }

    CreateDatabaseClass files;
    LarchwellLoginDialogClass login;
    UserInfoClass users;
};

// The text of a message shown after three line breaks.
inline QString AfterBreaks(const char* text, int breaks = 3)
{
    return QString(breaks, QLatin1Char('\n')) + QString::fromUtf8(text);
}

} // namespace lw::test

#pragma once
// A company database with the built-in logins, opened as the program opens
// one, in a temporary folder that HOME and the XDG folders point into. Each
// test starts logged out and ends with no database open.

#include "app/admin/user_accounts.h"
#include "app/common/dialog_png.h"
#include "app/common/error_dialog.h"
#include "app/shell/app_globals.h"
#include "library/database/current_login.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/login_facades.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace lw::test {

class AccountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_ / "home");
        setenv("HOME", (folder_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "home/.local/share").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        lw::ResetCurrentLogin();
        Open("Acme 2025.db");
    }

    void TearDown() override
    {
        files.dbclose();
        lw::ResetCurrentLogin();
        selectedUserKey = -1;
        userDetailsMode = kAddUserMode;
        loggedIn = 0;
    }

    // Makes a file of the folder the open company database, creating it.
    void Open(const std::string& name)
    {
        file_ = (folder_ / name).string();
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

    // Runs SQL on the file beside the program's connection.
    void Exec(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    static QString Png(const QString& name) { return lw::test::PngPath("admin", name); }

    lw::test::TempFolder folder_{"lw-admin"};
    std::string file_;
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

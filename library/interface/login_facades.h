#pragma once
// The program's access to the logins of the open company database: logging
// in, the user accounts and the login in use. The current login itself lives
// in the library's current-login globals.
//
// Nothing here throws: a store error comes back as the operation's failure
// value, and every add, update and delete answers 1 when the store succeeded,
// else 0.

#include "library/records/lw_export.h"
#include "library/records/records.h"

#include <string>
#include <vector>

class LW_API LarchwellLoginDialogClass {
public:
    LarchwellLoginDialogClass() = default;
    LarchwellLoginDialogClass(const LarchwellLoginDialogClass&) = default;
    LarchwellLoginDialogClass& operator=(const LarchwellLoginDialogClass&) = default;
    ~LarchwellLoginDialogClass() = default;

    // 1 when the database holds a login besides the two built-in ones.
    int CheckLogins();
    // 1 while a company database is open and ready.
    int readydb();
    // Makes the record's name and password the current login's and checks
    // them; 1 when they are valid, after which the login's key and type are
    // current too. A failed check leaves no login current.
    int executelogin(UserInfo user);
    // Closes the company database; 1.
    int logincancel();
    // Name, path and year of the open company database; the path is the one
    // last given to the database object, also after it was closed.
    DatabaseInfo getinfopath();
    // Logs in as the built-in "Default" login, which is how a database without
    // accounts of its own is entered. 0, and no login current, when the
    // database has accounts: their holders must log in themselves.
    int GetLoginInfo();
    // 0 when the current login is an administrator, else 1.
    int getusertype();
    // The current login as the user gave it (name and password as typed), so
    // that a command which closes the database to copy it can open it again
    // without asking; an empty record when no login is current.
    UserInfo GivenLogin();
    // Logs in to the open database with a login taken by GivenLogin: as
    // "Default" when the database has no accounts, else by checking the name
    // and password again. 1 on success; a failure leaves no login current.
    int ResumeLogin(UserInfo given);
    // How the record's name and password fare against the logins of the
    // company file at `path`, which is not the open database: read only,
    // the open database and the current login left as they are.
    // kFileLoginRefused, kFileLoginUser or kFileLoginAdministrator; -1 when
    // the file cannot be read.
    static constexpr int kFileLoginRefused = 0;
    static constexpr int kFileLoginUser = 1;
    static constexpr int kFileLoginAdministrator = 2;
    int CheckLoginOfFile(std::string path, UserInfo user);
    // Opens the company database without a path, which fails: the database is
    // left closed and the result is 0.
    int getpath();
};

class LW_API UserInfoClass {
public:
    UserInfoClass() = default;
    UserInfoClass(const UserInfoClass&) = default;
    UserInfoClass& operator=(const UserInfoClass&) = default;
    ~UserInfoClass() = default;

    // 1.
    int OnInitDialog();
    // 1 when the current login is an administrator, else 0.
    int userTypeAdmin();
    int AddUserInfo(UserInfo user);
    int UpdateUserInfo(UserInfo user);
    // Every login in key order.
    std::vector<UserInfo> FillUserList();
    // The login of the key; a default record (key -1) when there is none.
    UserInfo GetUserInfo(int key);
    // The highest login key (not the next free one), -1 when there is none.
    int GetNewUserPK();
    // Whether a login exists besides the built-in ones and the excluded key
    // (-1: none), counting only administrators when asked to.
    bool hasNonDefaultLogin(bool administratorRequired, int excludedKey);
    // Type (1: administrator) and key of the current login.
    int getUserType();
    int getPK();
    // Makes the record's name and password those of the current login, and
    // its administrator flag too, as far as the stored login of the record's
    // key is an administrator: a record cannot grant rights the store does not
    // hold. The current key is not changed. 1.
    int SetuserInfo(UserInfo user);
    // 1 when a login of exactly that name exists.
    int isNameTaken(std::string name);
    // The current login's name.
    std::string Loginname();
    // Adds to the open database every login of the company database file at
    // the path except the built-in ones, each with its password as stored
    // there; the file is only read. 1 when all were stored, else 0 and none.
    int CopyUserLogins(std::string sourcePath);
};

class LW_API DeleteUserDialogClass {
public:
    DeleteUserDialogClass() = default;
    DeleteUserDialogClass(const DeleteUserDialogClass&) = default;
    DeleteUserDialogClass& operator=(const DeleteUserDialogClass&) = default;
    ~DeleteUserDialogClass() = default;

    int Deleteuser(int key);
};

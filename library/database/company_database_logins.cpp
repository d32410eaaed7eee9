// Logins and users of a company database: checking a login, loading the
// logged-in user, and the account list that the user dialogs maintain.
//
// Passwords are kept as salted hashes. Files written by older editions hold
// them scrambled (or, below version 5, in the plain XOR form); such a value is
// still accepted and is replaced by a hash at its first successful login.

#include "library/database/built_in_logins.h"
#include "library/database/company_database.h"
#include "library/database/company_database_store_sql.h"
#include "library/database/current_login.h"
#include "library/database/password_hash.h"
#include "library/database/read_only_database.h"
#include "platform/system/text_conversion.h"

#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kLogins = "logins";
// What a refusal for want of a key calls a new login.
constexpr const char* kLoginRecord = "user";

// Whether a login row matched the typed password, and whether its stored form
// still has to become a hash.
struct PasswordCheck {
    bool matches = false;
    bool legacy = false;
};

PasswordCheck CheckPassword(const std::string& stored, const std::string& typed)
{
    if (lw::IsPasswordHash(stored)) {
        return {lw::VerifyPassword(stored, typed), false};
    }
    // Migration does not rewrite passwords, so a file that was once at
    // version 4 or below can hold either older form whatever its version now.
    // The typed password is put in each older form and compared with the whole
    // stored value: descrambling would drop an odd last character, so "A"
    // would pass for the empty password. An empty password (and with it a
    // NULL stored one) never matches.
    if (typed.empty()) {
        return {false, true};
    }
    const bool matches =
        lwDatabase::ScrambleText(typed) == stored || lwDatabase::XOR_Encryption(typed) == stored;
    return {matches, true};
}

UserInfo ReadUserRow(const CppSQLite3Query& row)
{
    UserInfo user;
    user.setUserName(lw::ToValidUtf8(row.getTextColumn("name", "")));
    user.setPK(row.getIntColumn("pk", -1));
    // A NULL type reads as an ordinary user, in the list and singly alike.
    user.setUserType(row.getIntColumn("userType", 0) > 0);
    return user;
}

struct StoredLogin {
    std::string name;
    std::string password;
    int userType = 0;
    int fontSize = 14;
};

} // namespace

void CompanyDatabase1095::upgradeStoredPassword(int pk, const std::string& stored, const std::string& typed)
{
    // A failure leaves the older form, which keeps working until the next login.
    attempt("Unable to update user info. ", [&] {
        // Only the value that was checked is replaced, never a newer one.
        writeOwnMark([&] {
            runStatement(SqlFormat("update logins set password = (%Q) where pk = (%i) and password = (%Q);",
                                   lw::HashPassword(typed).c_str(), pk, stored.c_str()));
        });
    });
}

bool CompanyDatabase1095::validateLogin(bool requireAdmin)
{
    const std::string name = currentUserName;
    const std::string typed = currentPassword;
    bool verdict = false;
    // The built-in "Default" login can never be entered by hand.
    if (name != lw::kDefaultLoginName) {
        verdict = attempt("Unable to verify login. ", false, [&] {
            bool accepted = false;
            std::vector<std::pair<int, std::string>> upgrades;
            {
                CppSQLite3Query row =
                    runQuery(SqlFormat("select * from logins where name = (%Q);", name.c_str()));
                for (; !row.atEnd(); row.stepRow()) {
                    const std::string stored = row.getTextColumn("password", "");
                    const PasswordCheck check = CheckPassword(stored, typed);
                    if (!check.matches) {
                        continue;
                    }
                    accepted = !requireAdmin || row.getIntColumn("userType", -1) == 1;
                    if (check.legacy) {
                        upgrades.emplace_back(row.getIntColumn("pk", -1), stored);
                    }
                }
            }
            for (const auto& [pk, stored] : upgrades) {
                upgradeStoredPassword(pk, stored, typed);
            }
            return accepted;
        });
    }
    if (!verdict) {
        lw::ResetCurrentLogin();
    }
    return verdict;
}

bool CompanyDatabase1095::getLoginInfo()
{
    const std::string typed = currentPassword;
    const bool found = attempt("Unable to get login info. ", false, [&] {
        std::string name;
        int pk = -1;
        int userType = -1;
        PasswordCheck check;
        std::string stored;
        {
            CppSQLite3Query row =
                runQuery(SqlFormat("select * from logins where name = (%Q);", currentUserName.c_str()));
            if (row.atEnd()) {
                return false;
            }
            stored = row.getTextColumn("password", "");
            check = CheckPassword(stored, typed);
            name = row.getTextColumn("name", "");
            pk = row.getIntColumn("pk", -1);
            userType = row.getIntColumn("userType", -1);
        }
        if (!check.matches) {
            return false;
        }
        if (check.legacy) {
            upgradeStoredPassword(pk, stored, typed);
        }
        setCurrentUserName(name);
        setCurrentPassword(typed);
        currentUserPK = pk;
        currentUserType = userType;
        lw::ClaimCurrentLogin(this);
        return true;
    });
    if (!found) {
        lw::ResetCurrentLogin();
    }
    return found;
}

bool CompanyDatabase1095::hasNonDefaultLogin(bool requireAdmin, int excludePk)
{
    return attempt("Unable to check for non-default user. ", false, [&] {
        const std::string service = lw::ServiceLogin().name;
        CppSQLite3Query row =
            excludePk == -1 ? runQuery(SqlFormat("select * from logins where name != (%Q) AND name != (%Q);",
                                                 lw::kDefaultLoginName, service.c_str()))
                            : runQuery(SqlFormat("select * from logins where name != (%Q) AND name != (%Q) "
                                                 "AND pk != (%i);",
                                                 lw::kDefaultLoginName, service.c_str(), excludePk));
        for (; !row.atEnd(); row.stepRow()) {
            if (!requireAdmin || row.getIntColumn("userType", 0) == 1) {
                return true;
            }
        }
        return false;
    });
}

int CompanyDatabase1095::getUserPKFromName(const std::string& name)
{
    return attempt("Unable to get key from username.", -1, [&] {
        CppSQLite3Query row = runQuery(SqlFormat("select pk from logins where name = (%Q);", name.c_str()));
        return row.atEnd() ? -1 : row.getIntColumn("pk", -1);
    });
}

int CompanyDatabase1095::getNewUserPK()
{
    return attempt("Unable to get user key. ", 0,
                   [&] { return lw::store::LargestKey(connection(), kLogins); });
}

bool CompanyDatabase1095::insertLogin(const UserInfo& info, const char* failure)
{
    return attempt(failure, false, [&] {
        const int pk = lw::store::NewKey(connection(), kLogins, kLoginRecord);
        runStatement(SqlFormat("insert into logins (pk, name, password, fontSize, userType) "
                               "values (%i, %Q, %Q, %i, %i);",
                               pk, info.getUserName().c_str(), lw::HashPassword(info.getPassword()).c_str(),
                               14, info.getUserType() ? 1 : 0));
        return true;
    });
}

bool CompanyDatabase1095::insertUserInfo(UserInfo info)
{
    return insertLogin(info, "Unable to insert user divinfo. ");
}

void CompanyDatabase1095::insertOldUserInfo(UserInfo info)
{
    insertLogin(info, "Unable to insert old user info. ");
}

bool CompanyDatabase1095::updateUserInfo(UserInfo info)
{
    return attempt("Unable to update user info. ", false, [&] {
        const int userType = info.getUserType() ? 1 : 0;
        if (info.getPassword().empty()) {
            // Records read from the store carry no password: saving one keeps the stored.
            runStatement(SqlFormat("update logins set name = (%Q), userType = (%i) where pk = (%i);",
                                   info.getUserName().c_str(), userType, info.getPK()));
            return true;
        }
        runStatement(
            SqlFormat("update logins set name = (%Q), password = (%Q), userType = (%i) where pk = (%i);",
                      info.getUserName().c_str(), lw::HashPassword(info.getPassword()).c_str(), userType,
                      info.getPK()));
        return true;
    });
}

bool CompanyDatabase1095::deleteUser(int pk)
{
    return attempt("Unable to delete user info. ", false, [&] {
        runStatement(SqlFormat("delete from logins where pk = (%i);", pk));
        return true;
    });
}

std::vector<UserInfo> CompanyDatabase1095::getUsers()
{
    std::vector<UserInfo> users;
    attempt("Unable to get user list. ", [&] {
        CppSQLite3Query row = runQuery("select * from logins ORDER BY pk COLLATE NOCASE ASC;");
        for (; !row.atEnd(); row.stepRow()) {
            users.push_back(ReadUserRow(row));
        }
    });
    return users;
}

UserInfo CompanyDatabase1095::getUserInfo(int pk)
{
    return attempt("Unable to get user info. ", UserInfo(), [&] {
        CppSQLite3Query row = runQuery(SqlFormat("select * from logins where pk = (%i);", pk));
        return row.atEnd() ? UserInfo() : ReadUserRow(row);
    });
}

bool CompanyDatabase1095::isNameTaken(const std::string& name)
{
    // A name that cannot be checked counts as taken, so that the caller refuses it.
    return attempt("Unable to check for username", true, [&] {
        CppSQLite3Query row = runQuery(SqlFormat("select * from logins where name = (%Q);", name.c_str()));
        return !row.atEnd();
    });
}

CompanyDatabase1095::FileLogin CompanyDatabase1095::loginOfFile(const std::string& path,
                                                                const std::string& name,
                                                                const std::string& password, int busyMs)
{
    try {
        lw::ReadOnlyDatabase file;
        if (!file.Open(path, busyMs) || !file.HasTable("logins")) {
            return FileLogin::Unread;
        }
        // The built-in "Default" login is never entered by hand.
        if (name == lw::kDefaultLoginName) {
            return FileLogin::Refused;
        }
        FileLogin login = FileLogin::Refused;
        CppSQLite3Query row =
            file.runQuery(SqlFormat("select * from logins where name = (%Q);", name.c_str()));
        for (; !row.atEnd(); row.stepRow()) {
            if (CheckPassword(row.getTextColumn("password", ""), password).matches) {
                login = row.getIntColumn("userType", -1) == 1 ? FileLogin::Administrator : FileLogin::User;
                if (login == FileLogin::Administrator) {
                    break;
                }
            }
        }
        return login;
    } catch (const CppSQLite3Exception&) {
        return FileLogin::Unread;
    }
}

bool CompanyDatabase1095::copyLoginsFrom(const std::string& sourcePath)
{
    return attempt("Unable to copy the logins. ", false, [&] {
        const std::string service = lw::ServiceLogin().name;
        std::vector<StoredLogin> logins;
        {
            // Nothing of the source is created, migrated or marked in use.
            lw::ReadOnlyDatabase source;
            if (!source.Open(sourcePath, busyTimeout())) {
                throw CppSQLite3Exception(SQLITE_CANTOPEN, "Unable to open the database for reading.");
            }
            CppSQLite3Query row = source.runQuery("select * from logins order by pk;");
            for (; !row.atEnd(); row.stepRow()) {
                StoredLogin login;
                login.name = row.getTextColumn("name", "");
                if (login.name == lw::kDefaultLoginName || login.name == service) {
                    continue;
                }
                login.password = row.getTextColumn("password", "");
                login.userType = row.getIntColumn("userType", 0) > 0 ? 1 : 0;
                login.fontSize = row.getIntColumn("fontSize", 14);
                logins.push_back(std::move(login));
            }
        }
        TransactionGuard transaction(*this);
        for (const StoredLogin& login : logins) {
            const int pk = lw::store::NewKey(connection(), kLogins, kLoginRecord);
            runStatement(SqlFormat("insert into logins (pk, name, password, fontSize, userType) "
                                   "values (%i, %Q, %Q, %i, %i);",
                                   pk, login.name.c_str(), login.password.c_str(), login.fontSize,
                                   login.userType));
        }
        transaction.commit();
        return true;
    });
}

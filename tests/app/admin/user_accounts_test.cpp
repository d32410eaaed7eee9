// The Admin dialog, the user-details dialog and the delete confirmation on a
// real company database, played through scripted modal runs.
#include "library/database/built_in_logins.h"
#include "platform/system/settings.h"
#include "tests/app/admin/accounts_fixture.h"

#include <QLineEdit>
#include <QListWidget>

namespace lw {
namespace {

using lw::test::AccountsTest;
using lw::test::AfterBreaks;
using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

QStringList ListRows(ModalRun& run)
{
    QStringList rows;
    auto* list = qobject_cast<QListWidget*>(run.Target()->Control(kUserList));
    for (int row = 0; list != nullptr && row < list->count(); ++row) {
        rows << list->item(row)->text();
    }
    return rows;
}

// Types over an edit; an empty text deletes what it held.
void TypeOver(ModalRun& run, int edit, const QString& text)
{
    run.Type(edit, text, true);
    if (text.isEmpty()) {
        run.PressKey(Qt::Key_Delete);
    }
}

// Fills the details dialog and presses its Add User or Update User button.
ModalScript::Step Fill(const QString& name, const QString& password, const QString& again, int button)
{
    return [=](ModalRun& run) {
        TypeOver(run, kUserName, name);
        TypeOver(run, kUserPassword, password);
        TypeOver(run, kUserPasswordAgain, again);
        run.Click(button);
    };
}

class UserAccountsTest : public AccountsTest {
protected:
    // Runs the details dialog on its own in the given mode and key.
    int RunDetails(int mode, int key = -1)
    {
        userDetailsMode = mode;
        selectedUserKey = key;
        UserDetailsDialog details;
        return details.DoModal();
    }

    std::vector<std::string> StoredNames()
    {
        std::vector<std::string> names;
        for (const UserInfo& user : users.FillUserList()) {
            names.push_back(user.getUserName());
        }
        return names;
    }
};

TEST_F(UserAccountsTest, BuiltInLoginsAreNeverListedAndTheListSortsWithItsKeys)
{
    AdminDialog admin;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Larchwell 1095 Admin");
        EXPECT_TRUE(ListRows(run).isEmpty());
        EXPECT_TRUE(admin.IsEnabled(kAdminAddUser));
        EXPECT_FALSE(admin.IsEnabled(kAdminUpdateUser));
        EXPECT_FALSE(admin.IsEnabled(kAdminDeleteUser));
        run.Click(kAdminAddUser);
        EXPECT_EQ(ListRows(run), QStringList({"zed"}));
        run.Click(kAdminAddUser);
        EXPECT_EQ(ListRows(run), QStringList({"amy", "zed"}));
        // The account just added is selected.
        EXPECT_EQ(admin.GetCurSel(kUserList), 0);
        EXPECT_TRUE(admin.IsEnabled(kAdminUpdateUser));
        EXPECT_EQ(admin.RowKeys(), std::vector<int>({3, 2}));
        run.Select(kUserList, 0);
        run.Click(kAdminUpdateUser);
        EXPECT_EQ(selectedUserKey, 3);
        run.Click(IDCANCEL);
    });
    script.Then(Fill("zed", "zed-pass", "zed-pass", kDetailsAddUser));
    script.Then(Fill("amy", "amy-pass", "amy-pass", kDetailsAddUser));
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kUserName), "amy");
        run.PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(admin.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(selectedUserKey, -1);
    EXPECT_EQ(StoredNames(), std::vector<std::string>({lw::ServiceLogin().name, "Default", "zed", "amy"}));
    EXPECT_TRUE(LogIn("amy", "amy-pass"));
}

TEST_F(UserAccountsTest, TheReservedServiceNameFollowsItsSetting)
{
    const QString shipped = QString::fromStdString(lw::ServiceLogin().name);
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ServiceLoginName", "svc-maint"));
    Open("Other 2025.db"); // built with the logins of the settings in force

    AdminDialog admin;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        EXPECT_TRUE(ListRows(run).isEmpty());
        run.Click(kAdminAddUser);
        EXPECT_EQ(ListRows(run), QStringList({shipped}));
        run.Click(IDCANCEL);
    });
    script.Then([&](ModalRun& run) {
        Fill("svc-maint", "pw", "pw", kDetailsAddUser)(run);
        EXPECT_EQ(errorText, "\n\n\n\t\t'svc-maint" + QString::fromUtf8(kServiceNameReserved.text));
        Fill(shipped, "pw", "pw", kDetailsAddUser)(run);
    });
    script.Answer(IDOK);
    admin.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

struct NameCase {
    const char* what;
    QString name;
    QString password;
    QString again;
    const AccountMessage* refusal; // null: accepted
    QString between = {};
};

TEST_F(UserAccountsTest, AddChecksTheTypedAccountInOrder)
{
    AddAccount("boss", "chief-secret", true);
    const QString service = QString::fromStdString(lw::ServiceLogin().name);
    const NameCase cases[] = {
        {"empty name", "", "pw", "pw", &kBothRequired},
        {"empty password", "newbie", "", "", &kBothRequired},
        {"service name", service, "pw", "pw", &kServiceNameReserved, service},
        {"Default", "Default", "pw", "pw", &kDefaultNameReserved},
        {"taken name", "boss", "pw", "pw", &kNameTaken},
        {"password typed once", "newbie", "pw", "", &kPasswordsDiffer},
        {"passwords differ in case", "newbie", "pw", "PW", &kPasswordsDiffer},
        {"Default in another case", "default", "pw", "pw", nullptr},
        {"service name in another case", service.toUpper(), "pw", "pw", nullptr},
        {"taken name in another case", "BOSS", "pw", "pw", nullptr},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        errorCaption.clear();
        ModalScript script;
        script.Then([&](ModalRun& run) {
            Fill(c.name, c.password, c.again, kDetailsAddUser)(run);
            if (c.refusal != nullptr) {
                EXPECT_TRUE(run.Window().isVisible());
                EXPECT_EQ(run.Text(kUserName), c.name); // the input stays
                run.Click(IDCANCEL);
            }
        });
        if (c.refusal != nullptr) {
            script.Answer(IDOK);
        }
        const int before = users.GetNewUserPK();
        const int result = RunDetails(kAddUserMode);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        if (c.refusal == nullptr) {
            EXPECT_EQ(result, kUserDetailsDialogId);
            EXPECT_EQ(users.GetNewUserPK(), before + 1);
            EXPECT_TRUE(LogIn(c.name.toStdString(), "pw"));
            continue;
        }
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(users.GetNewUserPK(), before);
        EXPECT_EQ(errorCaption, c.refusal->caption);
        const QString text =
            c.between.isEmpty() ? AfterBreaks(c.refusal->text) : "\n\n\n\t\t'" + c.between + c.refusal->text;
        EXPECT_EQ(errorText, text);
    }
}

TEST_F(UserAccountsTest, UpdateKeepsItsOwnNameAndAStoredPasswordThatIsNotRetyped)
{
    const int boss = AddAccount("boss", "chief-secret", true);
    AddAccount("amy", "amy-secret", false);

    // Nothing stored is shown, and empty password edits keep the password.
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Text(kUserName), "boss");
        EXPECT_EQ(run.Text(kUserPassword), "");
        EXPECT_EQ(run.Text(kUserPasswordAgain), "");
        EXPECT_FALSE(run.Target()->IsEnabled(kDetailsAddUser));
        EXPECT_EQ(run.Target()->GetDefaultButton(), kDetailsUpdateUser);
        EXPECT_EQ(run.Target()->GetCheck(kUserAdministrator), 1);
        run.Click(kDetailsUpdateUser);
    });
    EXPECT_EQ(RunDetails(kUpdateUserMode, boss), kUserDetailsDialogId);
    // Another account's name is taken; retyping one password only differs.
    script.Then([](ModalRun& run) {
        Fill("amy", "", "", kDetailsUpdateUser)(run);
        EXPECT_EQ(errorText, AfterBreaks(kNameTaken.text));
        Fill("boss", "new-secret", "", kDetailsUpdateUser)(run);
        EXPECT_EQ(errorCaption, kPasswordsDiffer.caption);
        Fill("boss the great", "", "", kDetailsUpdateUser)(run);
    });
    script.Answer(IDOK);
    script.Answer(IDOK);
    EXPECT_EQ(RunDetails(kUpdateUserMode, boss), kUserDetailsDialogId);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(editedUser.getUserName(), "boss the great");
    EXPECT_TRUE(LogIn("boss the great", "chief-secret"));

    // A new password, typed twice, replaces it.
    script.Then(Fill("boss the great", "new-secret", "new-secret", kDetailsUpdateUser));
    EXPECT_EQ(RunDetails(kUpdateUserMode, boss), kUserDetailsDialogId);
    EXPECT_FALSE(LogIn("boss the great", "chief-secret"));
    EXPECT_TRUE(LogIn("boss the great", "new-secret"));
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(UserAccountsTest, TheServiceLoginSeesPasswordsUnmaskedButNeverAStoredOne)
{
    const int amy = AddAccount("amy", "amy-secret", true);
    // The shipped settings hold only the hash of this password.
    ASSERT_TRUE(LogIn(lw::ServiceLogin().name, "qvt4826"));
    ModalScript script;
    script.Then([](ModalRun& run) {
        for (const int edit : {kUserPassword, kUserPasswordAgain}) {
            auto* line = qobject_cast<QLineEdit*>(run.Target()->Control(edit));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->echoMode(), QLineEdit::Normal);
            EXPECT_EQ(line->text(), "");
        }
        run.PressKey(Qt::Key_Escape);
    });
    RunDetails(kUpdateUserMode, amy);
    ASSERT_TRUE(LogIn("amy", "amy-secret"));
    script.Then([](ModalRun& run) {
        auto* line = qobject_cast<QLineEdit*>(run.Target()->Control(kUserPassword));
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        run.PressKey(Qt::Key_Escape);
    });
    RunDetails(kUpdateUserMode, amy);
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(UserAccountsTest, AdministratorBoxFollowsTheAccountsThatWouldRemain)
{
    // The first account is an administrator whatever the user ticks.
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Target()->GetCheck(kUserAdministrator), 1);
        EXPECT_FALSE(run.Target()->IsEnabled(kUserAdministrator));
        EXPECT_FALSE(run.Target()->IsEnabled(kDetailsUpdateUser));
        Fill("boss", "pw", "pw", kDetailsAddUser)(run);
    });
    RunDetails(kAddUserMode);
    const int boss = users.GetNewUserPK();
    EXPECT_TRUE(users.GetUserInfo(boss).getUserType());

    struct BoxCase {
        const char* what;
        int key;
        bool enabled;
    };
    auto expectBox = [&](const BoxCase& c) {
        SCOPED_TRACE(c.what);
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Target()->IsEnabled(kUserAdministrator), c.enabled);
            run.PressKey(Qt::Key_Escape);
        });
        RunDetails(kUpdateUserMode, c.key);
    };
    expectBox({"the only account", boss, false});

    // Later accounts start as ordinary users, with the box free.
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Target()->GetCheck(kUserAdministrator), 0);
        EXPECT_TRUE(run.Target()->IsEnabled(kUserAdministrator));
        Fill("amy", "pw", "pw", kDetailsAddUser)(run);
    });
    RunDetails(kAddUserMode);
    const int amy = users.GetNewUserPK();
    EXPECT_FALSE(users.GetUserInfo(amy).getUserType());
    expectBox({"the only administrator", boss, false});
    expectBox({"an ordinary account", amy, true});
    const int chief = AddAccount("chief", "pw", true);
    expectBox({"one of two administrators", boss, true});
    expectBox({"the other administrator", chief, true});
    EXPECT_TRUE(script.Problems().empty());
}

TEST_F(UserAccountsTest, ClearingOnesOwnAdministratorFlagEndsAdminRightsAtOnce)
{
    const int boss = AddAccount("boss", "boss-pw", true);
    AddAccount("chief", "chief-pw", true);
    ASSERT_TRUE(LogIn("boss", "boss-pw"));
    ASSERT_EQ(users.getUserType(), 1);
    ModalScript script;
    script.Then([](ModalRun& run) {
        EXPECT_TRUE(run.Click(kUserAdministrator));
        run.Click(kDetailsUpdateUser);
    });
    EXPECT_EQ(RunDetails(kUpdateUserMode, boss), kUserDetailsDialogId);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(users.getUserType(), 0);
    EXPECT_EQ(users.userTypeAdmin(), 0);
    EXPECT_EQ(users.Loginname(), "boss");
    EXPECT_FALSE(users.GetUserInfo(boss).getUserType());
}

TEST_F(UserAccountsTest, DeletingKeepsAnAdministratorAmongTheAccountsThatRemain)
{
    AddAccount("boss", "pw", true);
    AddAccount("amy", "pw", false);
    AdminDialog admin;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        ASSERT_EQ(ListRows(run), QStringList({"amy", "boss"}));
        run.Select(kUserList, 1);
        run.Click(kAdminDeleteUser); // boss, the only administrator: refused
        EXPECT_EQ(errorText, AfterBreaks(kLastAdministrator.text, 1));
        EXPECT_EQ(ListRows(run), QStringList({"amy", "boss"}));
        run.Select(kUserList, 0);
        run.Click(kAdminDeleteUser); // amy: confirmed
        EXPECT_EQ(ListRows(run), QStringList({"boss"}));
        EXPECT_EQ(selectedUserKey, -1);
        EXPECT_FALSE(admin.IsEnabled(kAdminDeleteUser));
        run.Select(kUserList, 0);
        run.Click(kAdminDeleteUser); // the last account: cancelled, then confirmed
        EXPECT_EQ(ListRows(run), QStringList({"boss"}));
        run.Select(kUserList, 0);
        run.Click(kAdminDeleteUser);
        EXPECT_TRUE(ListRows(run).isEmpty());
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Delete User");
        EXPECT_EQ(run.Text(kDeletedUserName), "amy");
        run.Click(kConfirmDelete);
    });
    script.Answer(IDCANCEL);
    script.Answer(kConfirmDelete);
    EXPECT_EQ(admin.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(errorCaption, kLastAdministrator.caption);
    EXPECT_EQ(login.CheckLogins(), 0); // the database opens without a login again
    EXPECT_EQ(login.GetLoginInfo(), 1);
}

TEST_F(UserAccountsTest, FailedWritesAreReported)
{
    const int amy = AddAccount("amy", "pw", true);
    lw::test::ExecOnConnection(
        DatabaseHolder1095::companyDatabase,
        "create temp trigger refuse_insert before insert on logins begin select raise(abort, 'refused'); end;"
        "create temp trigger refuse_update before update on logins begin select raise(abort, 'refused'); end;"
        "create temp trigger refuse_delete before delete on logins begin select raise(abort, 'refused'); "
        "end;");

    ModalScript script;
    script.Then([](ModalRun& run) {
        Fill("zed", "pw", "pw", kDetailsAddUser)(run);
        // The store's reason follows the message.
        EXPECT_TRUE(errorText.startsWith(AfterBreaks(kSaveFailed.text) + "\n\n")) << errorText.toStdString();
        EXPECT_TRUE(errorText.contains("refused")) << errorText.toStdString();
        EXPECT_TRUE(run.Window().isVisible()); // the input stays for another try
        errorText.clear();
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    EXPECT_EQ(RunDetails(kAddUserMode), IDCANCEL);

    script.Then([](ModalRun& run) {
        Fill("amy two", "", "", kDetailsUpdateUser)(run);
        EXPECT_EQ(errorText, AfterBreaks(kSaveFailed.text));
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    EXPECT_EQ(RunDetails(kUpdateUserMode, amy), IDCANCEL);

    selectedUserKey = amy;
    DeleteUser confirm;
    script.Answer(kConfirmDelete);
    script.Answer(IDOK);
    EXPECT_EQ(confirm.DoModal(), IDCANCEL);
    EXPECT_EQ(errorText, AfterBreaks(kDeleteFailed.text));
    EXPECT_EQ(errorCaption, kDeleteFailed.caption);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(StoredNames(), std::vector<std::string>({lw::ServiceLogin().name, "Default", "amy"}));

    // No key left above the largest stored one: the add says so.
    lw::test::ExecOnConnection(DatabaseHolder1095::companyDatabase,
                               "drop trigger temp.refuse_insert; drop trigger temp.refuse_update; update "
                               "logins set pk = 2147483647 where name = "
                               "'amy';");
    script.Then([](ModalRun& run) {
        Fill("zed", "pw", "pw", kDetailsAddUser)(run);
        EXPECT_TRUE(errorText.startsWith(AfterBreaks(kSaveFailed.text) + "\n\nNo key is left for a new "))
            << errorText.toStdString();
        EXPECT_TRUE(errorText.endsWith("2147483647.")) << errorText.toStdString();
        run.Click(IDCANCEL);
    });
    script.Answer(IDOK);
    EXPECT_EQ(RunDetails(kAddUserMode), IDCANCEL);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
}

TEST_F(UserAccountsTest, PicturesWithLongValues)
{
    const std::string longName = "Maximilian Alexander Featherstonehaugh-Worthington III";
    const int key = AddAccount(longName, "pw", true);
    AddAccount("Bartholomew Quincy Abernathy-Montgomery", "pw", true);
    AddAccount("amy", "pw", false);

    AdminDialog admin;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Select(kUserList, 2);
        EXPECT_TRUE(run.SavePng(Png("admin")));
        run.Click(kAdminUpdateUser);
        run.Click(kAdminDeleteUser);
        run.Click(IDCANCEL);
    });
    script.Then([](ModalRun& run) {
        run.Type(kUserPassword, "a-long-password-typed-by-a-careful-user");
        run.Type(kUserPasswordAgain, "a-long-password-typed-by-a-careful-user");
        EXPECT_TRUE(run.SavePng(Png("user_details_update")));
        run.PressKey(Qt::Key_Escape);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Text(kDeletedUserName), QString::fromStdString(longName));
        EXPECT_TRUE(run.SavePng(Png("delete_user")));
        run.Click(IDCANCEL);
    });
    admin.DoModal();
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(users.GetUserInfo(key).getUserName(), longName);
}

} // namespace
} // namespace lw

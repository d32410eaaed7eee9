// The login dialog on a real company database: refused and accepted logins,
// its three endings and the restore mode.
#include "app/admin/login_dialog.h"
#include "library/database/built_in_logins.h"
#include "platform/system/settings.h"
#include "tests/app/admin/accounts_fixture.h"

#include <QWidget>
#include <filesystem>

namespace lw {
namespace {

using lw::test::AccountsTest;
using lw::ui::IDCANCEL;
using lw::ui::IDOK;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Adds one administrator, "boss", and one ordinary user, "amy"; the third argument marks the
// administrator.
class LoginDialogTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        AddAccount("boss", "chief-secret", true);
        AddAccount("amy", "amy-secret", false);
    }
};

struct RefusedLogin {
    const char* what;
    std::string name;
    std::string password;
};

TEST_F(LoginDialogTest, RefusedLoginsShowTheMessageEmptyBothEditsAndAllowAnotherTry)
{
    // Refused cases include the built-in Default login, an empty field on either side, a near-miss
    // password, and a name that differs only in case, so name matching is case-sensitive.
    const RefusedLogin refused[] = {
        {"the built-in Default login", kDefaultLoginName, lw::DefaultLogin().password},
        {"an empty name", "", "chief-secret"},
        {"an empty password", "boss", ""},
        {"a wrong password", "boss", "chief-secre"},
        {"a name in another case", "Boss", "chief-secret"},
    };
    LoginDialog dialog;
    ModalScript script;
    // All attempts run in one showing of the dialog. After each refusal the window stays up, both
    // edits are emptied and the focus returns to the name.
    script.Then([&](ModalRun& run) {
        for (const RefusedLogin& attempt : refused) {
            SCOPED_TRACE(attempt.what);
            run.Type(kLoginName, QString::fromStdString(attempt.name));
            run.Type(kLoginPassword, QString::fromStdString(attempt.password));
            // Each refusal raises the Invalid Login box, which is answered by one of the IDOK
            // steps queued below, in order.
            ASSERT_TRUE(run.Click(kExecuteLogin));
            EXPECT_EQ(errorCaption, kInvalidLoginCaption);
            EXPECT_EQ(errorText, kInvalidLoginText);
            EXPECT_TRUE(run.Window().isVisible());
            EXPECT_EQ(run.Text(kLoginName), "");
            EXPECT_EQ(run.Text(kLoginPassword), "");
            EXPECT_EQ(dialog.GetFocusId(), kLoginName);
            EXPECT_EQ(dialog.cancelled, 0);
            EXPECT_EQ(loggedIn, 0);
        }
        // Enter presses Execute Login.
        run.Type(kLoginName, "boss");
        run.Type(kLoginPassword, "chief-secret");
        run.PressKey(Qt::Key_Return);
    });
    // One OK for each refused attempt, queued after the dialog step so they answer its boxes in
    // turn.
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        script.Answer(IDOK);
    }
    EXPECT_EQ(dialog.DoModal(), kLoginSucceeded);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(dialog.credentials.getUserName(), "boss");
    EXPECT_EQ(dialog.credentials.getPK(), -1);
    EXPECT_EQ(users.Loginname(), "boss");
    // Type 1 is what the administrator "boss" gets.
    EXPECT_EQ(users.getUserType(), 1);
    EXPECT_EQ(login.readydb(), 1);
}

TEST_F(LoginDialogTest, TheServiceLoginFollowsItsSetting)
{
    const lw::BuiltInLogin shipped = lw::ServiceLogin();
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ServiceLoginName", "svc-maint"));
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ServiceLoginPassword", "svc-pass-1"));
    Open("Other 2025.db"); // built with the logins of the settings in force
    AddAccount("amy", "amy-secret", false);

    LoginDialog dialog;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        // The shipped name is no login of this file.
        run.Type(kLoginName, QString::fromStdString(shipped.name));
        run.Type(kLoginPassword, QString::fromStdString(shipped.password));
        run.Click(kExecuteLogin);
        EXPECT_EQ(errorCaption, kInvalidLoginCaption);
        run.Type(kLoginName, "svc-maint");
        run.Type(kLoginPassword, "svc-pass-1");
        run.Click(kExecuteLogin);
    });
    script.Answer(IDOK);
    EXPECT_EQ(dialog.DoModal(), kLoginSucceeded);
    EXPECT_TRUE(script.Problems().empty());
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(users.Loginname(), "svc-maint");
    EXPECT_EQ(users.getUserType(), 1);
}

TEST_F(LoginDialogTest, CancelLoginAndTheCloseBoxCloseTheDatabase)
{
    // Both endings return kLoginDialogId, set cancelled to 1 and close the database.
    const std::function<void(ModalRun&)> endings[] = {
        [](ModalRun& run) { run.Click(kCancelLogin); },
        [](ModalRun& run) { run.Window().close(); },
    };
    for (const auto& ending : endings) {
        // Reopened on every pass, since the previous ending closed it.
        Open("Acme 2025.db");
        ASSERT_EQ(login.CheckLogins(), 1);
        LoginDialog dialog;
        ModalScript script;
        script.Then(ending);
        EXPECT_EQ(dialog.DoModal(), kLoginDialogId);
        EXPECT_TRUE(script.Problems().empty());
        EXPECT_EQ(dialog.cancelled, 1);
        EXPECT_EQ(loggedIn, 0);
        EXPECT_EQ(login.readydb(), 0);
    }
}

TEST_F(LoginDialogTest, EscapeEndsWithoutLoginAndLeavesTheDatabaseOpen)
{
    // Set beforehand so the test shows that Escape clears it.
    loggedIn = 1; // from an earlier database
    LoginDialog dialog;
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Type(kLoginName, "boss");
        run.PressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Problems().empty());
    // Escape differs from Cancel Login: cancelled is -1, and the database stays open with no user.
    EXPECT_EQ(dialog.cancelled, -1);
    EXPECT_EQ(loggedIn, 0);
    EXPECT_EQ(login.readydb(), 1);
    EXPECT_EQ(users.Loginname(), "");
}

TEST_F(LoginDialogTest, RestoreModeShowsItsHintAndPassesOnlyAnAdministrator)
{
    {
        LoginDialog ordinary;
        ModalScript script;
        script.Then([](ModalRun& run) {
            EXPECT_FALSE(run.IsVisible(kLoginRestoreHint));
            run.PressKey(Qt::Key_Escape);
        });
        ordinary.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
    // The restore's login reads the backup's copy only: the open database,
    // the clerk's login and its mark stay as they are at every end.
    const std::string backup = files.getpathcom();
    ASSERT_TRUE(LogIn("amy", "amy-secret"));
    loggedIn = 1;
    const struct {
        const char* what;
        std::string file;
        const char* name;
        const char* password;
        int result;
        int passed;
        int notAdministrator;
        int unread;
    } cases[] = {
        {"an administrator", backup, "boss", "chief-secret", kLoginSucceeded, 1, 0, 0},
        {"an ordinary user", backup, "amy", "amy-secret", kLoginDialogId, 0, 1, 0},
        {"a copy that cannot be read", (root_ / "gone.db").string(), "boss", "chief-secret", kLoginDialogId,
         0, 0, 1},
        {"Cancel Login", backup, nullptr, nullptr, kLoginDialogId, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoginDialog restore;
        restore.restoreMode = 1;
        restore.restoreFile = c.file;
        ModalScript script;
        script.Then([&](ModalRun& run) {
            EXPECT_TRUE(run.IsVisible(kLoginRestoreHint));
            // A null name marks the Cancel Login case.
            if (c.name == nullptr) {
                run.Click(kCancelLogin);
                return;
            }
            run.Type(kLoginName, c.name);
            run.Type(kLoginPassword, c.password);
            run.Click(kExecuteLogin);
        });
        EXPECT_EQ(restore.DoModal(), c.result);
        EXPECT_TRUE(script.Problems().empty());
        EXPECT_EQ(restore.restorePassed, c.passed);
        EXPECT_EQ(restore.notAdministrator, c.notAdministrator);
        EXPECT_EQ(restore.restoreUnread, c.unread);
        EXPECT_EQ(login.readydb(), 1);
        EXPECT_EQ(files.getpathcom(), backup);
        EXPECT_EQ(users.Loginname(), "amy");
        EXPECT_EQ(loggedIn, 1);
    }
    // Trying to read a missing copy must not create it.
    EXPECT_FALSE(std::filesystem::exists(root_ / "gone.db"));
}

TEST_F(LoginDialogTest, PictureWithLongValuesInRestoreMode)
{
    LoginDialog dialog;
    dialog.restoreMode = 1;
    ModalScript script;
    script.Then([](ModalRun& run) {
        run.Type(kLoginName, "Maximilian Alexander Featherstonehaugh-Worthington");
        run.Type(kLoginPassword, "a-long-password-typed-by-a-careful-user");
        // The picture records the layout of the restore hint with long entries; Escape then ends
        // the dialog without a login.
        EXPECT_TRUE(run.SavePng(AccountsTest::Png("login_restore_mode")));
        run.PressKey(Qt::Key_Escape);
    });
    dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace
} // namespace lw

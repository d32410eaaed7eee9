// Configuration maintenance on a settings tree in a temporary HOME: the staff
// login, the dump of the tree and the three deletions.
#include "app/admin/configuration_login.h"
#include "app/common/dialog_png.h"
#include "app/common/message_box.h"
#include "platform/system/settings.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace lw {
namespace {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// Each test gets its own temporary folder, and SetUp points HOME and XDG_CONFIG_HOME into it, so
// every test starts from an empty settings tree with nothing left by an earlier test.
class ConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final argument 1 overwrites any value the environment already has, so the settings
        // store always lands under the temporary folder.
        setenv("HOME", (temp_.path() / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp_.path() / "home/.config").c_str(), 1);
        // Each run reads the defaults file from the source tree rather than whatever the
        // environment names.
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
    }

    // The values the program writes at every start, and another product's key.
    static void WriteTree()
    {
        // ASSERT_TRUE in a helper returns only from WriteTree, not from the calling test, so a
        // failed write still lets that test run on.
        ASSERT_TRUE(
            lw::settings::SetValue(kYearKey, "Config_Directory", "/home/ana/Documents/Larchwell/1095/2025/"));
        ASSERT_TRUE(lw::settings::SetValue(kYearKey, "Version", "25.0.1"));
        // The value holds non-ASCII bytes; the dump test checks that they come back byte for byte.
        ASSERT_TRUE(lw::settings::SetValue(kOtherProductKey, "Edition", "Grantholm \xc3\xa9"));
    }

    static QString Png(const char* name) { return lw::test::PngPath("admin", name); }

    // As a member, the folder exists before SetUp runs, so its path is usable there.
    lw::test::TempFolder temp_{"lw-config"};
};

TEST_F(ConfigurationTest, OnlyAnExactCodeOpensTheManager)
{
    ConfigurationLogin login;
    ModalScript script;
    // The first step is the login dialog; the manager it opens after an accepted code is the
    // second step.
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Configuration File Manager");
        EXPECT_FALSE(login.IsEnabled(lw::ui::IDOK));
        // Neither surrounding blanks nor mixed case is accepted: "Qvt4826" and "wrelBant" are
        // refused here, while the all-lower and all-upper forms pass below.
        for (const char* wrong : {"secret", "qvt4826 ", "Qvt4826", "wrelBant"}) {
            run.Type(kConfigurationCode, wrong, true);
            EXPECT_TRUE(login.IsEnabled(lw::ui::IDOK)) << wrong;
            // A refused code empties the edit and disables OK again, so each try starts from
            // nothing.
            run.Click(lw::ui::IDOK);
            EXPECT_EQ(run.Text(kConfigurationCode), "") << wrong;
            EXPECT_FALSE(login.IsEnabled(lw::ui::IDOK)) << wrong;
        }
        // Any change enables OK, also one that leaves the edit empty.
        run.Type(kConfigurationCode, "x");
        // The key press goes to the focused control, so the edit must have focus before Backspace.
        login.SetFocus(kConfigurationCode);
        run.PressKey(Qt::Key_Backspace);
        EXPECT_EQ(run.Text(kConfigurationCode), "");
        EXPECT_TRUE(login.IsEnabled(lw::ui::IDOK));
        run.Type(kConfigurationCode, "a code much longer than twenty characters", true);
        // The edit keeps at most 20 characters of the longer text typed.
        EXPECT_EQ(run.Text(kConfigurationCode).size(), 20);
        EXPECT_TRUE(run.SavePng(Png("configuration_login")));
        // An accepted code opens the manager as a nested modal, which has the same caption as the
        // login dialog.
        run.Type(kConfigurationCode, "WRELBANT", true);
        run.Click(lw::ui::IDOK);
    });
    script.Then([](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Configuration File Manager");
        EXPECT_TRUE(run.SavePng(Png("configuration_manager")));
        run.Click(lw::ui::IDCANCEL);
    });
    EXPECT_EQ(login.DoModal(), kConfigurationLoginDialog);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // Zero pending steps means the manager really opened and was answered.
    EXPECT_EQ(script.Pending(), 0u);

    for (const char* code : {"qvt4826", "QVT4826", "wrelbant", "WRELBANT"}) {
        EXPECT_TRUE(IsConfigurationAccessCode(code)) << code;
    }
    EXPECT_FALSE(IsConfigurationAccessCode(""));
}

TEST_F(ConfigurationTest, ACodeChangedInTheUsersSettingsReplacesTheShippedOne)
{
    // A user value for this one code slot replaces "wrelbant" and leaves "qvt4826" accepted.
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "MaintenanceCode3", "n3w-c0de"));
    EXPECT_TRUE(IsConfigurationAccessCode("n3w-c0de"));
    EXPECT_FALSE(IsConfigurationAccessCode("wrelbant"));
    EXPECT_TRUE(IsConfigurationAccessCode("qvt4826"));
}

TEST_F(ConfigurationTest, TheDumpShowsTheTreeAndNoSecret)
{
    WriteTree();
    // The secret is stored so the dump can be shown to leave it out.
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "MaintenanceCode1", "hidden-code"));
    // The dump starts with the root name, indents each deeper key by one more tab, brackets key
    // names, and writes each value as "name = value". Lines are joined by "\r\n" with none at the
    // end, and the "Secrets" section does not appear.
    EXPECT_EQ(dumpRegistryTree(), "Larchwell"
                                  "\r\n\t[1095]"
                                  "\r\n\t\t[2022]"
                                  "\r\n\t\t\tConfig_Directory = /home/ana/Documents/Larchwell/1095/2025/"
                                  "\r\n\t\t\tVersion = 25.0.1"
                                  "\r\n\t[GRANTHOLM]"
                                  "\r\n\t\tEdition = Grantholm \xc3\xa9");

    ConfigurationFileManager manager;
    ModalScript script;
    QString shown;
    // Clicking View opens the box, which the next step answers; Cancel then closes the manager.
    script.Then([](ModalRun& run) {
        run.Click(kViewConfiguration);
        run.Click(lw::ui::IDCANCEL);
    });
    script.Then([&](ModalRun& run) {
        EXPECT_EQ(run.Caption(), "Configuration File Manager");
        EXPECT_EQ(run.Text(kBoxHeading), "Larchwell Configuration File");
        // The text is kept so it can be compared once DoModal has returned.
        shown = run.Text(kBoxDetail);
        EXPECT_TRUE(run.SavePng(Png("configuration_view")));
        run.Click(kBoxButton1);
    });
    EXPECT_EQ(manager.DoModal(), kConfigurationManagerDialog);
    EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
    // The box shows each "\r\n" as one line break.
    EXPECT_EQ(shown, QString::fromStdString(dumpRegistryTree()).replace("\r\n", "\n"));
    EXPECT_FALSE(shown.contains("hidden-code"));
    EXPECT_FALSE(shown.contains("qvt4826"));
}

TEST_F(ConfigurationTest, ViewingAMissingRootCreatesIt)
{
    // The fresh HOME has no root key, yet the dump creates one and prints only its name.
    EXPECT_FALSE(lw::settings::KeyExists(kLarchwellRootKey));
    EXPECT_EQ(dumpRegistryTree(), "Larchwell");
    EXPECT_TRUE(lw::settings::KeyExists(kLarchwellRootKey));
}

// Each deletion, asked and answered: what is left of the tree.
TEST_F(ConfigurationTest, TheThreeDeletions)
{
    // Each case gives the button, the question it must ask, the answer, and which of the four keys
    // must exist afterwards. For example, OK on the product deletion removes the year and product
    // keys but leaves the other product's key and the root.
    const struct {
        int button;
        const char* question;
        int answer;
        bool year;
        bool product;
        bool other;
        bool root;
    } cases[] = {
        {kDeleteYearConfiguration, "Delete 1095 Configuration Directory Location?", lw::ui::IDOK, false, true,
         true, true},
        {kDeleteProductConfiguration, "Delete All 1095 Configuration Information?", lw::ui::IDOK, false,
         false, true, true},
        {kDeleteLarchwellConfiguration, "Delete All Larchwell Configuration Information?", lw::ui::IDOK,
         false, false, false, false},
        {kDeleteLarchwellConfiguration, "Delete All Larchwell Configuration Information?", lw::ui::IDCANCEL,
         true, true, true, true},
        {kDeletePreferences, "Delete 1095 Application Preferences?", lw::ui::IDOK, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // Deleting "SOFTWARE" also removes the root, since the root sits under it, so each case
        // starts from the tree WriteTree writes.
        lw::settings::DeleteKey("SOFTWARE");
        WriteTree();
        ConfigurationFileManager manager;
        ModalScript script;
        // The delete button's question box is the next step, and Cancel closes the manager once
        // that box is answered.
        script.Then([&](ModalRun& run) {
            run.Click(c.button);
            run.Click(lw::ui::IDCANCEL);
        });
        script.Then([&](ModalRun& run) {
            EXPECT_EQ(run.Text(kConfigurationQuestionText), c.question);
            // Only the first case saves its picture.
            if (c.button == kDeleteYearConfiguration) {
                EXPECT_TRUE(run.SavePng(Png("configuration_question")));
            }
            run.Click(c.answer);
        });
        EXPECT_EQ(manager.DoModal(), kConfigurationManagerDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_EQ(lw::settings::KeyExists(kYearKey), c.year);
        EXPECT_EQ(lw::settings::KeyExists(kProductKey), c.product);
        EXPECT_EQ(lw::settings::KeyExists(kOtherProductKey), c.other);
        EXPECT_EQ(lw::settings::KeyExists(kLarchwellRootKey), c.root);
    }
    // The shipped access codes are outside the tree and survive every deletion.
    EXPECT_TRUE(IsConfigurationAccessCode("qvt4826"));
}

TEST_F(ConfigurationTest, TheRootSurvivesWhileItHoldsAnotherKey)
{
    WriteTree();
    // This key is one the program does not write.
    ASSERT_TRUE(lw::settings::SetValue("SOFTWARE\\Larchwell\\Tools", "Path", "/opt/tools"));
    // Called directly, so no question is asked.
    DeleteLarchwellConfiguration();
    EXPECT_FALSE(lw::settings::KeyExists(kProductKey));
    EXPECT_FALSE(lw::settings::KeyExists(kOtherProductKey));
    EXPECT_TRUE(lw::settings::KeyExists(kLarchwellRootKey));
    // Only the foreign key is left under the surviving root.
    EXPECT_EQ(dumpRegistryTree(), "Larchwell\r\n\t[Tools]\r\n\t\tPath = /opt/tools");
}

} // namespace
} // namespace lw

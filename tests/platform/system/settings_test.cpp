#include "platform/system/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("lw-settings-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_);
        setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
        std::ofstream(home_ / "defaults.ini") << "[Deployment]\nUpdateHost=https://updates.invalid\n";
        setenv("LARCHWELL_DEFAULTS", (home_ / "defaults.ini").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("LARCHWELL_DEFAULTS");
        fs::remove_all(home_);
    }
    fs::path home_;
};

TEST_F(SettingsTest, UserValuesOverrideShippedDefaults)
{
    EXPECT_EQ(lw::settings::Value("Deployment", "UpdateHost", ""), "https://updates.invalid");
    EXPECT_FALSE(lw::settings::Value("Deployment", "Missing").has_value());
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", "https://127.0.0.1:8443"));
    EXPECT_EQ(lw::settings::Value("Deployment", "UpdateHost", ""), "https://127.0.0.1:8443");
    EXPECT_TRUE(fs::exists(home_ / "config/Larchwell/larchwell.ini"));
}

TEST_F(SettingsTest, TreeEnumeratesAndDeletesKeys)
{
    const std::string root = "SOFTWARE\\Larchwell";
    ASSERT_TRUE(lw::settings::SetValue(root + "\\1095\\2022", "Version", "25.0.1"));
    ASSERT_TRUE(lw::settings::SetValue(root + "\\1095\\2022", "Config_Directory", "/home/x/Documents"));
    ASSERT_TRUE(lw::settings::SetValue(root + "\\Other", "Multi", "line one\nline two = \\ back"));

    EXPECT_EQ(lw::settings::SubKeys(root), (std::vector<std::string>{"1095", "Other"}));
    EXPECT_EQ(lw::settings::ValueNames(root + "\\1095\\2022"),
              (std::vector<std::string>{"Config_Directory", "Version"}));
    EXPECT_EQ(lw::settings::Value(root + "\\Other", "Multi", ""), "line one\nline two = \\ back");

    EXPECT_TRUE(lw::settings::DeleteKey(root + "\\1095"));
    EXPECT_FALSE(lw::settings::KeyExists(root + "\\1095"));
    EXPECT_TRUE(lw::settings::KeyExists(root));
    EXPECT_TRUE(lw::settings::DeleteValue(root + "\\Other", "Multi"));
    EXPECT_FALSE(lw::settings::DeleteValue(root + "\\Other", "Multi"));
}

// Readers that keep a value ask the generation: it moves with every write and
// every move of the files, and stays otherwise.
TEST_F(SettingsTest, GenerationMovesWithWritesAndPlaces)
{
    const unsigned long start = lw::settings::Generation();
    EXPECT_EQ(lw::settings::Generation(), start);
    (void)lw::settings::Value("Deployment", "UpdateHost", "");
    EXPECT_EQ(lw::settings::Generation(), start);

    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", "https://127.0.0.1:8443"));
    const unsigned long written = lw::settings::Generation();
    EXPECT_NE(written, start);

    setenv("XDG_CONFIG_HOME", (home_ / "other").c_str(), 1);
    const unsigned long moved = lw::settings::Generation();
    EXPECT_NE(moved, written);
    unsetenv("LARCHWELL_DEFAULTS");
    EXPECT_NE(lw::settings::Generation(), moved);
}

TEST_F(SettingsTest, KeysAreCreatedEmptyAndDeletedOnlyWithoutSubkeys)
{
    const std::string product = "SOFTWARE\\Larchwell\\1095";
    ASSERT_TRUE(lw::settings::SetValue(product + "\\2022", "Version", "25.0.1"));
    EXPECT_FALSE(lw::settings::DeleteEmptyKey(product)); // it has a subkey
    EXPECT_FALSE(lw::settings::DeleteEmptyKey(product + "\\Missing"));
    EXPECT_TRUE(lw::settings::DeleteEmptyKey(product + "\\2022"));
    // The parent stays, as a registry key would.
    EXPECT_TRUE(lw::settings::KeyExists(product));
    EXPECT_TRUE(lw::settings::SubKeys(product).empty());
    EXPECT_TRUE(lw::settings::DeleteEmptyKey(product));
    EXPECT_TRUE(lw::settings::KeyExists("SOFTWARE\\Larchwell"));

    EXPECT_TRUE(lw::settings::CreateKey("SOFTWARE\\New"));
    EXPECT_TRUE(lw::settings::KeyExists("SOFTWARE\\New"));
    EXPECT_TRUE(lw::settings::ValueNames("SOFTWARE\\New").empty());
}

} // namespace

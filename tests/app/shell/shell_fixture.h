#pragma once
// The program's shell on real files: HOME, the XDG folders and the settings
// in a fresh temporary folder, the update server pointed at a closed port on
// this machine so that no test waits on the network, and the shared globals
// and the library's two databases reset around each test.

#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "platform/system/settings.h"
#include "support/air_settings.h"
#include "support/temp_folder.h"

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lw::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(folder_ / "runtime");
        setenv("HOME", Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Home() / ".local/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder_ / "runtime").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        // The e-file's [AIR] settings, which no shipped value fills.
        ASSERT_TRUE(lw::test::SetAirSettings());
        // Port 9 of this machine refuses at once.
        ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", "http://127.0.0.1:9"));
        ResetAppGlobals();
    }

    void TearDown() override
    {
        DatabaseHolder1095::companyDatabase.Close();
        DatabaseHolder1095::appDatabase.close();
        ResetAppGlobals();
    }

    std::filesystem::path Home() const { return folder_ / "home"; }
    std::filesystem::path Documents() const { return Home() / "Documents"; }

    TempFolder folder_{"lw-shell"};
};

} // namespace lw::test

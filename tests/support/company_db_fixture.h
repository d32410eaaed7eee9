#pragma once
// A test that works on a new company database: a fresh temporary folder that
// HOME and the XDG folders point into, the shipped settings defaults read from
// the source tree, and a company database created in that folder.

#include "library/database/company_database.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace lwtest {

class CompanyDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_ / "home");
        setenv("HOME", (folder_ / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "home/.local/share").c_str(), 1);
        setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
        ASSERT_TRUE(db_.Init(dbPath(), false, true)) << dbPath();
    }

    void TearDown() override { db_.Close(); }

    std::string dbPath() const { return (folder_ / "company.lwdb").string(); }
    std::string pathFor(const std::string& name) const { return (folder_ / name).string(); }

    lw::test::TempFolder folder_{"lw-company"};
    CompanyDatabase1095 db_;
};

// For the editors' tests, which open their company database through the
// library's own database object: points HOME and the settings at a fresh
// folder and copies a company database made once for the test binary (a new
// database hashes the built-in logins, which is slow with the sanitizers)
// to `file`.
inline void PrepareEditorDatabase(const lw::test::TempFolder& folder, const std::string& file)
{
    std::filesystem::create_directories(folder / "home");
    setenv("HOME", (folder / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "home/.config").c_str(), 1);
    setenv("LARCHWELL_DEFAULTS", LW_SOURCE_DIR "/resources/larchwell-defaults.ini", 1);
    static const lw::test::TempFolder templateFolder("lw-editor-database-template");
    static const std::string templateFile = [] {
        const std::string made = (templateFolder / "template.db").string();
        CompanyDatabase1095 maker;
        EXPECT_TRUE(maker.Init(made, false, true));
        maker.Close();
        return made;
    }();
    std::filesystem::copy_file(templateFile, file);
}

} // namespace lwtest

#pragma once
// A fresh company database in a temporary folder, opened on the library's own
// company database object, with HOME pointed into the folder. Each test starts
// logged out and ends with the database closed.

#include "library/database/current_login.h"
#include "library/interface/database_holder.h"
#include "support/sql_exec.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace lw::test {

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name holds a "/": it would make the folder
        // one below a parent that no one removes.
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = std::filesystem::temp_directory_path() /
                ("lw-facades-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "home");
        setenv("HOME", (root_ / "home").c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_DOCUMENTS_DIR");
        file_ = (root_ / "Acme 2025.db").string();
        ASSERT_TRUE(Company().Init(file_, false, true));
    }

    void TearDown() override
    {
        Company().Close();
        lw::ResetCurrentLogin();
        std::filesystem::remove_all(root_);
    }

    static CompanyDatabase1095& Company() { return DatabaseHolder1095::companyDatabase; }

    // Runs SQL straight on the file, beside the library's connection.
    void Exec(const std::string& sql) const { ExecOnFile(file_, sql); }

    std::filesystem::path root_;
    std::string file_;
};

// The names, or last names, of a list of records, in list order.
template <typename Record> std::vector<std::string> Names(const std::vector<Record>& records)
{
    std::vector<std::string> names;
    for (const Record& record : records) {
        names.push_back(record.getName());
    }
    return names;
}

template <typename Record> std::vector<std::string> LastNames(const std::vector<Record>& records)
{
    std::vector<std::string> names;
    for (const Record& record : records) {
        names.push_back(record.getLName());
    }
    return names;
}

} // namespace lw::test

#pragma once
// A new company database in the test's temporary folder, open and ready, with
// a few helpers to set up and inspect rows directly.

#include "database_test_support.h"
#include "library/database/company_database.h"

#include <string>

namespace lwtest {

class OpenCompanyFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ASSERT_TRUE(db.Init(pathFor("company.db"), false, true));
    }

    void TearDown() override
    {
        db.Close();
        TempFolderTest::TearDown();
    }

    // Runs a statement that sets up a case.
    void exec(const std::string& sql) { db.runStatement(sql); }

    // One column of the first row as text: "<null>" for NULL, "<none>" without a row.
    std::string scalar(const std::string& sql, const char* column)
    {
        CppSQLite3Query row = db.runQuery(sql);
        return row.atEnd() ? "<none>" : row.getTextColumn(column, "<null>");
    }

    CompanyDatabase1095 db;
};

} // namespace lwtest

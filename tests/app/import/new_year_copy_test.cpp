// Start New Year copies a Form 1094-C employer's employees as a whole. What it
// stores must be, row for row and byte for byte, what reading each employee
// into its record and adding that record to the new database stores: the
// reference below is built that way, from the record classes.
#include "app/import/new_year_fixture.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/lw_database.h"
#include "support/sql_exec.h"

#include <cstdio>
#include <sqlite3.h>

namespace lw {
namespace {

using lw::test::NewYearTest;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace fs = std::filesystem;

// Every stored column of employee n given a value of its own; the names of
// employees 1 and 2 differ only in letter case, so their order is a tie.
RecipientALEInfo Employee(int n)
{
    RecipientALEInfo employee;
    int i = 0;
    for (lw::store::Columns<RecipientALEInfo> columns :
         {ale::EmployeeMainColumns(), ale::EmployeeLineColumns(), ale::EmployeeCoveredColumns()}) {
        for (const auto& column : columns) {
            ++i;
            if (column.isText()) {
                column.setText(employee,
                               column.kind == lw::store::Kind::Scrambled
                                   ? std::to_string(123456700 + n)
                                   : std::string(column.name).substr(0, 4) + "é" + std::to_string(n));
            } else if (column.isFlag()) {
                column.setFlag(employee, (n + i) % 3 == 0);
            } else {
                column.setInt(employee, (n * 31 + i) % 700);
            }
        }
    }
    employee.setLName(n == 1 ? "Smith" : n == 2 ? "SMITH" : "Zed" + std::to_string(9 - n));
    employee.setName(n == 1 ? "ann" : n == 2 ? "Ann" : "Emp" + std::to_string(n));
    employee.setCompany_FK(0);
    return employee;
}

// Values only older editions or other programs leave behind, put straight
// into the file: Windows-1252 bytes, NULLs, blanks, a NUL inside a text,
// numbers in text columns and texts in number columns, lower-case scrambled
// digits, marks of printed, corrected and voided forms, a line row doubled
// (first under another employer's key) and a covered-individual row missing.
constexpr const char* kOddValues =
    "update recipient_C_1 set City = cast(x'43f474e92020' as text), State = 'Été  ', Country = '', "
    "  SelfCoverage = NULL, validated = NULL, printed = 1, corrected = NULL, void = 1, StartMonth = NULL, "
    "  EmployeeAge = '12abc', SSN = lower(SSN), Address = cast(x'41004243' as text), Zip = x'3132' "
    "  where pk = 0;"
    "update recipient_C_1 set Country = NULL, Mname = NULL, ALE_NOTUS = 2, completed = -1, SSN = NULL, "
    "  RecordID = 77 where pk = 1;"
    "update recipient_C_1 set Country = '  ', SelfCoverage = '1x', SSN = 'ZZ1', printed = NULL where pk = 2;"
    "update recipient_C_2 set Jan_Emp_Share = NULL, Feb_Emp_Share = 2.7, All_Off_Cov = NULL, "
    "  Mar_App = 'x  ' where Rec_C_1_FK = 0;"
    "update recipient_C_3 set Jan_Flag1 = NULL, Feb_Flag1 = 3, name1 = cast(x'52e96d79' as text), "
    "  SSN18 = NULL, BirthDate2 = ' ' where Rec_C_1_FK = 0;"
    "delete from recipient_C_2 where Rec_C_1_FK = 2;"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (50, 2, 7, 'other');"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (51, 2, 0, 'own');"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (52, 2, 0, 'later');"
    "delete from recipient_C_3 where Rec_C_1_FK = 1;";

// Every row of a table in rowid order, each value with its storage class and its bytes.
std::vector<std::string> StoredRows(const std::string& path, const char* table)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    const std::string sql = std::string("select rowid, * from ") + table + " order by rowid;";
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(query) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(query); ++i) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, i));
            row += std::to_string(sqlite3_column_type(query, i)) + ":" +
                   std::string(bytes == nullptr ? "" : bytes, std::size_t(sqlite3_column_bytes(query, i))) +
                   "|";
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

class NewYearCopyTest : public NewYearTest, public ::testing::WithParamInterface<int> {
protected:
    // A prior-year file of one 1094-C employer with a designated entity and
    // `count` employees holding every kind of value.
    std::string WritePrior(int count)
    {
        const std::string path =
            WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {}, {"Ale"}});
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        for (int n = 0; n < count; ++n) {
            EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(Employee(n)), 1);
        }
        createDatabaseFacade.dbclose();
        test::ExecOnFile(path, std::string("update companies_C_1 set IsDesign = 1, DesignName = 'Gov', "
                                           "printed = 1, corrected = 1, void = 1;") +
                                   kOddValues);
        return path;
    }

    // The new year's database as the records give it: the prior year read as
    // the program reads it, each employee added as a new year adds it.
    std::string WriteReference(const std::string& prior)
    {
        const std::string copy = (Home() / "reference prior.db").string();
        fs::copy_file(prior, copy);
        EXPECT_EQ(createDatabaseFacade.getinfopath1(copy), 1);
        EXPECT_EQ(recipientALEFacade.HasPlainEmployeeKeys(0), 1);
        CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
        std::vector<RecipientALEInfo> employees =
            recipientALEFacade.FillALERecipientListPrior({employer}, std::string(), 0, 0);
        createDatabaseFacade.dbclose();

        const std::string reference = (Home() / "reference.db").string();
        EXPECT_EQ(createDatabaseFacade.getinfopath1(reference), 1);
        employer.setPrinted(false);
        employer.setCorrected(false);
        employer.setVoided(false);
        if (employer.getCountry().empty()) {
            employer.setCountry("US");
        }
        if (employer.getDesignCountry().empty()) {
            employer.setDesignCountry("US");
        }
        EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        for (RecipientALEInfo& employee : employees) {
            employee.setCompany_FK(0);
            employee.setPrinted(false);
            employee.setCorrected(false);
            employee.setVoided(false);
            if (employee.getCountry().empty()) {
                employee.setCountry("US");
            }
            EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
        }
        createDatabaseFacade.dbclose();
        return reference;
    }

    void StartTheYear()
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then([&dialog](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, 0);
            run.Click(kStartNewYearButton);
        });
        AnswerBox(script, "Start New Year?", kBoxButton1);
        AnswerBox(script, "Successfully started new year.", kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
    }
};

// Six employees read their line and covered-individual rows in one pass per
// table; three read them employee by employee, which finds a doubled row in
// another order.
TEST_P(NewYearCopyTest, TheNewYearStoresWhatTheRecordsWouldStore)
{
    const std::string prior = WritePrior(GetParam());
    const std::string reference = WriteReference(prior);
    List(prior, "Acme", 2024);
    StartTheYear();

    const std::string started = (YearFolder() / "Ale 2025.db").string();
    for (const char* table : {"companies_C_1", "companies_C_2", "companies_C_3", "recipient_C_1",
                              "recipient_C_2", "recipient_C_3"}) {
        const std::vector<std::string> expected = StoredRows(reference, table);
        EXPECT_EQ(StoredRows(started, table), expected) << table;
        EXPECT_FALSE(expected.empty()) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(ByEmployeeCount, NewYearCopyTest, ::testing::Values(6, 3));

// Keys that are not plain whole numbers send the employees the way of the
// records, with the same result.
TEST_F(NewYearTest, OddEmployeeKeysAreReadOneByOne)
{
    const std::string path = WriteCompanyFile(PriorFolder() / "Odd 2024.db", {2024, "Odd", {}, {"Odd Co"}});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
    EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(Employee(4)), 1);
    EXPECT_EQ(recipientALEFacade.HasPlainEmployeeKeys(0), 1);
    createDatabaseFacade.dbclose();
    test::ExecOnFile(path, "update recipient_C_3 set Rec_C_1_FK = 'zero';");
    ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
    EXPECT_EQ(recipientALEFacade.HasPlainEmployeeKeys(0), 0);
    createDatabaseFacade.dbclose();
}

} // namespace
} // namespace lw

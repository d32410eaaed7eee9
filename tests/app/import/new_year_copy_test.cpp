// Start New Year copies a Form 1094-C employer's employees and a Form 1094-B
// filer's recipients as a whole. What it stores must be, row for row and byte
// for byte, what reading each record and adding it to the new database
// stores: the references below are built that way, from the record classes.
#include "app/import/new_year_fixture.h"
#include "library/database/company_database_ale_columns.h"
#include "library/database/company_database_gen_columns.h"
#include "library/database/lw_database.h"
#include "support/reshaped_tables.h"
#include "support/sql_exec.h"

#include <cstdio>
#include <sqlite3.h>

namespace lw {
namespace {

using lw::test::NewYearTest;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;
namespace fs = std::filesystem;

// Every stored column of the tables given a value of its own for record n;
// the names of records 1 and 2 differ only in letter case, so their order is
// a tie, and the others sort against their key order.
template <class R> R Filled(int n, std::initializer_list<lw::store::Columns<R>> tables)
{
    R record;
    int i = 0;
    for (lw::store::Columns<R> columns : tables) {
        for (const auto& column : columns) {
            ++i;
            if (column.isText()) {
                column.setText(record, column.kind == lw::store::Kind::Scrambled
                                           ? std::to_string(123456700 + n)
                                           : std::string(column.name).substr(0, 4) + "é" + std::to_string(n));
            } else if (column.isFlag()) {
                column.setFlag(record, (n + i) % 3 == 0);
            } else {
                column.setInt(record, (n * 31 + i) % 700);
            }
        }
    }
    record.setLName(n == 1 ? "Smith" : n == 2 ? "SMITH" : "Zed" + std::to_string(9 - n));
    record.setName(n == 1 ? "ann" : n == 2 ? "Ann" : "Emp" + std::to_string(n));
    record.setCompany_FK(0);
    return record;
}

RecipientALEInfo Employee(int n)
{
    return Filled<RecipientALEInfo>(
        n, {ale::EmployeeMainColumns(), ale::EmployeeLineColumns(), ale::EmployeeCoveredColumns()});
}

RecipientGENInfo Recipient(int n)
{
    return Filled<RecipientGENInfo>(
        n, {genstore::RecipientColumns(), genstore::CoveredColumns(), genstore::SponsorColumns()});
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

// The same kinds of values in the Form 1095-B tables. A recipient's covered
// individuals are read from its first row in stored order, whatever its key
// or filer: recipient 2 has two rows, the first under another filer and with
// the larger key. Rows linked to no recipient are not copied; recipient 1 has
// no sponsor row.
constexpr const char* kOddRecipientValues =
    "update recipient_B_1 set city = cast(x'43f474e92020' as text), state = 'Été  ', country = '', "
    "  self = NULL, validated = NULL, printed = 1, corrected = NULL, void = 1, Identity = '12abc', "
    "  taxID = lower(taxID), street = cast(x'41004243' as text), zip = x'3132', shop = 'as is  ' "
    "  where pk = 0;"
    "update recipient_B_1 set country = NULL, Mname = NULL, GEN_NOTUS = 2, completed = -1, taxID = NULL, "
    "  RecordID = 77 where pk = 1;"
    "update recipient_B_1 set country = '  ', self = '1x', taxID = 'ZZ1', printed = NULL where pk = 2;"
    "update recipient_B_2 set Jan_Flag1 = NULL, Feb_Flag1 = 3, name1 = cast(x'52e96d79' as text), "
    "  SSN18 = NULL, BirthDate2 = ' ', Mname3 = 'mid  ', company_FK = 9 where recipient_B_1_FK = 0;"
    "update recipient_B_3 set country = '', SponCheck = NULL, EIN = lower(EIN), name = 'Sponsor  ' "
    "  where recipient_B_1_FK = 0;"
    "delete from recipient_B_2 where recipient_B_1_FK = 2;"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (52, 2, 7, 'first');"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (50, 2, 0, 'later');"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (60, NULL, 0, 'none');"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (61, 99, 0, 'stray');"
    "delete from recipient_B_3 where recipient_B_1_FK = 1;";

// Covered individuals' numbers in the scrambled form whose plain text a write
// changes: a trailing blank, a NUL, a byte of no UTF-8 character.
std::string OddScrambledNumbers(const char* table, const char* link)
{
    const auto stored = [](const std::string& plain) { return "'" + lwDatabase::ScrambleText(plain) + "'"; };
    const std::string withNul{'1', '2', '\0', '3', '4'};
    return std::string("update ") + table + " set SSN2 = " + stored("12345678 ") +
           ", SSN3 = " + stored(withNul) + ", SSN4 = " + stored("9\xE9") + " where " + link + " = 0;";
}

// A prior year of one company with `count` records holding every kind of value.
struct CopyCase {
    bool recipients; // a Form 1094-B filer's recipients, else a 1094-C employer's employees
    int count;
};

class NewYearCopyTest : public NewYearTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    // A prior-year file of one 1094-C employer with a designated entity and its employees.
    std::string WriteEmployerPrior(int count)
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
                                   kOddValues + OddScrambledNumbers("recipient_C_3", "Rec_C_1_FK"));
        return path;
    }

    // A prior-year file of one 1094-B filer and its recipients.
    std::string WriteFilerPrior(int count)
    {
        const std::string path =
            WriteCompanyFile(PriorFolder() / "Acme 2024.db", {2024, "Acme", {"Gen"}, {}});
        EXPECT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        for (int n = 0; n < count; ++n) {
            EXPECT_EQ(recipientGENFacade.AddRecipientGENInfo(Recipient(n)), 1);
        }
        createDatabaseFacade.dbclose();
        test::ExecOnFile(path,
                         kOddRecipientValues + OddScrambledNumbers("recipient_B_2", "recipient_B_1_FK"));
        return path;
    }

    // Opens a copy of the prior year, as the program reads it, then the reference file.
    std::string OpenPriorCopy(const std::string& prior)
    {
        const std::string copy = (Home() / "reference prior.db").string();
        fs::copy_file(prior, copy);
        EXPECT_EQ(createDatabaseFacade.getinfopath1(copy), 1);
        return (Home() / "reference.db").string();
    }

    // The new year's database as the records give it: the prior year read as
    // the program reads it, each record added as a new year adds it.
    std::string WriteEmployerReference(const std::string& prior)
    {
        const std::string reference = OpenPriorCopy(prior);
        EXPECT_EQ(recipientALEFacade.HasPlainEmployeeKeys(0), 1);
        CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(0);
        std::vector<RecipientALEInfo> employees =
            recipientALEFacade.FillALERecipientListPrior({employer}, std::string(), 0, 0);
        createDatabaseFacade.dbclose();

        EXPECT_EQ(createDatabaseFacade.getinfopath1(reference), 1);
        AsOriginal(employer);
        UsWhenEmpty(employer, &CompanyALEInfo::getCountry, &CompanyALEInfo::setCountry);
        UsWhenEmpty(employer, &CompanyALEInfo::getDesignCountry, &CompanyALEInfo::setDesignCountry);
        EXPECT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
        for (RecipientALEInfo& employee : employees) {
            employee.setCompany_FK(0);
            AsOriginal(employee);
            UsWhenEmpty(employee, &RecipientALEInfo::getCountry, &RecipientALEInfo::setCountry);
            EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
        }
        createDatabaseFacade.dbclose();
        return reference;
    }

    std::string WriteFilerReference(const std::string& prior)
    {
        const std::string reference = OpenPriorCopy(prior);
        EXPECT_EQ(recipientGENFacade.HasPlainRecipientKeys(0), 1);
        CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(0);
        std::vector<RecipientGENInfo> recipients =
            recipientGENFacade.FillGENRecipientListimportprior({filer}, std::string(), 0, 0);
        createDatabaseFacade.dbclose();

        EXPECT_EQ(createDatabaseFacade.getinfopath1(reference), 1);
        UsWhenEmpty(filer, &CompanyGENInfo::getCountry, &CompanyGENInfo::setCountry);
        UsWhenEmpty(filer, &CompanyGENInfo::getIssuerCountry, &CompanyGENInfo::setIssuerCountry);
        EXPECT_EQ(companyGENFacade.AddCompanyInfo(filer), 0);
        for (RecipientGENInfo& recipient : recipients) {
            recipient.setCompany_FK(0);
            AsOriginal(recipient);
            UsWhenEmpty(recipient, &RecipientGENInfo::getCountry, &RecipientGENInfo::setCountry);
            UsWhenEmpty(recipient, &RecipientGENInfo::getSCountry, &RecipientGENInfo::setSCountry);
            EXPECT_EQ(recipientGENFacade.AddRecipientGENInfo(recipient), 1);
        }
        createDatabaseFacade.dbclose();
        return reference;
    }

    template <class R> static void AsOriginal(R& record)
    {
        record.setPrinted(false);
        record.setCorrected(false);
        record.setVoided(false);
    }

    template <class R, class Get, class Set> static void UsWhenEmpty(R& record, Get get, Set set)
    {
        if ((record.*get)().empty()) {
            (record.*set)("US");
        }
    }

    // Starts the year for every company of the prior year listed in the row.
    static void StartTheYear(int entryRow = 0)
    {
        ImportPriorYear dialog;
        ModalScript script;
        script.Then([&dialog, entryRow](ModalRun& run) {
            ClickRow(dialog, kPriorYearList, entryRow);
            run.Click(kStartNewYearButton);
        });
        AnswerBox(script, "Start New Year?", kBoxButton1);
        AnswerBox(script, "Successfully started new year.", kBoxButton1);
        EXPECT_EQ(dialog.DoModal(), kImportPriorYearDialog);
        EXPECT_TRUE(script.Problems().empty()) << script.Problems().front();
        EXPECT_TRUE(dialog.newYearStarted);
    }
};

// Employers of six employees read their line and covered-individual rows in
// one pass per table; of three, employee by employee, which finds a doubled
// row in another order. Filers read them in one pass over the whole table.
TEST_P(NewYearCopyTest, TheNewYearStoresWhatTheRecordsWouldStore)
{
    const CopyCase& copy = GetParam();
    const std::string prior = copy.recipients ? WriteFilerPrior(copy.count) : WriteEmployerPrior(copy.count);
    const std::string reference =
        copy.recipients ? WriteFilerReference(prior) : WriteEmployerReference(prior);
    List(prior, "Acme", 2024);
    StartTheYear();

    const std::string started = (YearFolder() / (copy.recipients ? "Gen 2025.db" : "Ale 2025.db")).string();
    const std::vector<const char*> tables =
        copy.recipients ? std::vector<const char*>{"companies_B", "Companies_B_Issuer", "recipient_B_1",
                                                   "recipient_B_2", "recipient_B_3"}
                        : std::vector<const char*>{"companies_C_1", "companies_C_2", "companies_C_3",
                                                   "recipient_C_1", "recipient_C_2", "recipient_C_3"};
    for (const char* table : tables) {
        const std::vector<std::string> expected = lw::test::TableRows(reference, table);
        EXPECT_EQ(lw::test::TableRows(started, table), expected) << table;
        EXPECT_FALSE(expected.empty()) << table;
    }
}

INSTANTIATE_TEST_SUITE_P(ByFamilyAndCount, NewYearCopyTest,
                         ::testing::Values(CopyCase{false, 6}, CopyCase{false, 3}, CopyCase{true, 5}),
                         [](const ::testing::TestParamInfo<CopyCase>& param) {
                             return std::string(param.param.recipients ? "Recipients" : "Employees") +
                                    std::to_string(param.param.count);
                         });

// The employer's list is sorted once per copy into a temporary table that
// goes with it: one connection copies again, two employers of one database
// each getting the prior year's employees, and nothing is left behind.
TEST_F(NewYearCopyTest, OneDatabaseCopiesTwiceAndKeepsNoListBehind)
{
    const std::string prior = WriteEmployerPrior(3);
    const std::string made = (YearFolder() / "Twice 2025.db").string();
    fs::create_directories(YearFolder());
    ASSERT_EQ(createDatabaseFacade.getinfopath1(made), 1);
    for (const char* name : {"First", "Second"}) {
        CompanyALEInfo employer;
        employer.setName(name);
        ASSERT_EQ(companyALEFacade.AddCompanyALEInfo(employer), 1);
    }
    ASSERT_EQ(createDatabaseFacade.AttachPriorYear(prior), 1);
    EXPECT_EQ(recipientALEFacade.CopyPriorYearEmployees(0, 0), 3);
    EXPECT_EQ(recipientALEFacade.CopyPriorYearEmployees(0, 1), 3);
    createDatabaseFacade.DetachPriorYear();
    EXPECT_EQ(recipientALEFacade.GetRecipientListCount(0), 3);
    EXPECT_EQ(recipientALEFacade.GetRecipientListCount(1), 3);
    EXPECT_EQ(DatabaseHolder1095::companyDatabase.runQuery("select count(*) as kept from sqlite_temp_master;")
                  .getIntColumn("kept", -1),
              0);
    createDatabaseFacade.dbclose();
    EXPECT_EQ(lw::test::TableRows(made, "recipient_C_1").size(), 6u);
}

// Keys that are not plain whole numbers send the records the way of the
// records, which read them as their own rules say.
TEST_F(NewYearTest, OddKeysAreReadOneByOne)
{
    const struct {
        bool recipients;
        const char* odd;
    } cases[] = {
        {false, "update recipient_C_3 set Rec_C_1_FK = 'zero';"},
        {true, "update recipient_B_3 set recipient_B_1_FK = 'zero';"},
        {true, "update recipient_B_2 set recipient_B_1_FK = 0.5;"},
        {true, "update recipient_B_1 set pk = NULL;"},
    };
    int file = 0;
    for (const auto& c : cases) {
        const std::string name = "Odd " + std::to_string(++file);
        const std::string path = WriteCompanyFile(
            PriorFolder() / (name + ".db"),
            {2024, name, c.recipients ? std::vector<std::string>{"Odd Co"} : std::vector<std::string>{},
             c.recipients ? std::vector<std::string>{} : std::vector<std::string>{"Odd Co"}});
        const auto plain = [&] {
            return c.recipients ? recipientGENFacade.HasPlainRecipientKeys(0)
                                : recipientALEFacade.HasPlainEmployeeKeys(0);
        };
        ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        EXPECT_EQ(c.recipients ? recipientGENFacade.AddRecipientGENInfo(Recipient(4))
                               : recipientALEFacade.AddRecipientALEInfo(Employee(4)),
                  1);
        EXPECT_EQ(plain(), 1) << c.odd;
        createDatabaseFacade.dbclose();
        test::ExecOnFile(path, c.odd);
        ASSERT_EQ(createDatabaseFacade.getinfopath1(path), 1);
        EXPECT_EQ(plain(), 0) << c.odd;
        createDatabaseFacade.dbclose();
    }
}

// A prior year whose tables another SQLite tool made again without rowids,
// a shape the file check accepts, starts through the program as the
// program's own file of the same year does.
TEST_F(NewYearCopyTest, APriorYearWithoutRowidsStartsAsTheProgramsOwnFile)
{
    const std::string own = WriteCompanyFile(PriorFolder() / "Own 2024.db", {2024, "Own", {}, {"Ale"}});
    ASSERT_EQ(createDatabaseFacade.getinfopath1(own), 1);
    for (const char* last : {"Young", "adams", "Adams", ""}) {
        RecipientALEInfo employee;
        employee.setName("Emma");
        employee.setLName(last);
        employee.setSSN("321-54-0001");
        employee.setCName1("Kid");
        employee.setCompany_FK(0);
        EXPECT_EQ(recipientALEFacade.AddRecipientALEInfo(employee), 1);
    }
    createDatabaseFacade.dbclose();
    const std::string shaped = (PriorFolder() / "Shaped 2024.db").string();
    std::filesystem::copy_file(own, shaped);
    test::ReshapeTables(shaped, {"recipient_C_1", "recipient_C_2", "recipient_C_3"}, {.withoutRowid = true});
    test::ExecOnFile(shaped, "update companies_C_1 set name = 'Elm'; update database set name = 'Shaped';");
    List(own, "Own", 2024);
    List(shaped, "Shaped", 2024);

    // The list shows the two by name.
    StartTheYear(0);
    StartTheYear(1);
    for (const char* table : {"recipient_C_1", "recipient_C_2", "recipient_C_3"}) {
        const std::vector<std::string> expected =
            test::TableRows((YearFolder() / "Ale 2025.db").string(), table);
        EXPECT_EQ(expected.size(), 4u) << table;
        EXPECT_EQ(test::TableRows((YearFolder() / "Elm 2025.db").string(), table), expected) << table;
    }
}

} // namespace
} // namespace lw

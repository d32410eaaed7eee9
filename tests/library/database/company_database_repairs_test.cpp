// The data repairs of stored states, countries and Form 1095-C codes, the
// reset of the corrected and void flags, and their run during migration.

#include "company_fixtures.h"
#include "database_test_support.h"
#include "support/company_db_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lwtest::Column;
using lwtest::Exec;
using lwtest::RawDb;
using lwtest::Scalar;

// Month prefixes in calendar order. CodeColumns joins them to the two column suffixes, so this
// order is the order of the 26 code columns.
const std::vector<std::string> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The 26 code columns of recipient_C_2: line 14 (all months, then each), then
// line 16 the same way.
std::vector<std::string> CodeColumns()
{
    std::vector<std::string> columns{"All_Off_Cov"};
    for (const std::string& m : kMonths) {
        columns.push_back(m + "_off_Cov");
    }
    columns.push_back("All_App");
    for (const std::string& m : kMonths) {
        columns.push_back(m + "_App");
    }
    return columns;
}

// The values of some columns of one row, joined by "|" (NULL as "<null>").
std::string Row(sqlite3* db, const std::string& table, const std::vector<std::string>& columns,
                const std::string& where)
{
    // Each column is wrapped in ifnull because SQLite's || yields NULL when any operand is NULL.
    // For columns {state, country} the query selects ifnull(state, '<null>') || '|' ||
    // ifnull(country, '<null>').
    std::string select;
    for (const std::string& c : columns) {
        select += (select.empty() ? "" : " || '|' || ") + std::string("ifnull(") + c + ", '<null>')";
    }
    return Scalar(db, "select " + select + " from " + table + " where " + where);
}

// Joins times copies of value with "|", matching Row's output. Repeat("None", 3) gives
// "None|None|None", Repeat("", 3) gives "||", and 0 gives an empty string.
std::string Repeat(const std::string& value, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += (i == 0 ? "" : "|") + value;
    }
    return out;
}

class RepairsTest : public lwtest::CompanyDbTest {
protected:
    // Each helper opens its own connection to the test's file for one statement, apart from db_,
    // so rows are written and read outside the object under test.
    void exec(const std::string& sql) const
    {
        RawDb file(dbPath());
        Exec(file, sql);
    }
    std::string scalar(const std::string& sql) const
    {
        RawDb file(dbPath());
        return Scalar(file, sql);
    }
};

// Each case is stored as the state of its own filer.
const struct {
    const char* stored; // nullptr: NULL
    // The state expected after StateName_GenCompany. A two-letter code, a full name or a name-code
    // pair, in any case, becomes the list's Name-XX form; empty and NULL become None. Anything
    // else stays as stored, even a listed value with only a trailing space added.
    const char* repaired;
} kStateCases[] = {
    {"al", "Alabama-AL"},
    {"AL", "Alabama-AL"},
    {"alabama", "Alabama-AL"},
    {"ALABAMA", "Alabama-AL"},
    {"alabama-al", "Alabama-AL"},
    {"Alabama-AL", "Alabama-AL"},
    {"dc", "District of Columbia-DC"},
    {"district of columbia", "District of Columbia-DC"},
    {"Guam", "Guam-GU"},
    {"gu", "Guam-GU"},
    {"Virginia", "Virginia-VA"},
    {"Virgin Islands", "Virgin Islands-VI"},
    {"wy", "Wyoming-WY"},
    {"", "None"},
    {nullptr, "None"},
    {"None", "None"},
    {"Ala", "Ala"},
    {"A L", "A L"},
    {"XX", "XX"},
    {"Alabama ", "Alabama "},
    {"AL ", "AL "},
    {"\xc3\xa9tat", "\xc3\xa9tat"},
};

TEST_F(RepairsTest, StatesTakeTheFormOfTheStateList)
{
    {
        RawDb file(dbPath());
        // Each case gets the key of its place in kStateCases, so the reading loop below finds it
        // by the same counter.
        int key = 0;
        for (const auto& c : kStateCases) {
            Exec(file, SqlFormat("insert into companies_B (pk, name, state) values (%i, 'F', %Q);", key++,
                                 c.stored));
        }
    }
    // Only the companies_B repair runs, since every case was stored as a filer.
    db_.StateName_GenCompany();
    RawDb file(dbPath());
    int key = 0;
    for (const auto& c : kStateCases) {
        EXPECT_EQ(Scalar(file, "select state from companies_B where pk = " + std::to_string(key++)),
                  c.repaired)
            << (c.stored ? c.stored : "NULL");
    }
}

TEST_F(RepairsTest, EveryFamilyRepairsItsStatesAndCountriesInTheRowsItOwns)
{
    // Second rows whose keys differ from their main rows' keys; an employer
    // without a designated entity keeps what its designated-entity columns hold.
    exec("insert into companies_B (pk, name, state, country) values (4, 'F', 'al', '');"
         "insert into Companies_B_Issuer (pk, Company_FK, Issuer_State, Issuer_country) values (9, 4, 'ak', "
         "'');"
         "insert into companies_C_1 (pk, name, IsDesign, state, country, DesignState, DesignCountry) "
         "  values (2, 'E', 0, 'ny', 'Mexico', 'nj', '');"
         "insert into recipient_B_1 (pk, company_FK, state, country) values (5, 4, 'tx', 'us');"
         "insert into recipient_B_3 (pk, recipient_B_1_FK, company_FK, state, country) "
         "  values (8, 5, 4, 'texas', 'USA');"
         "insert into recipient_C_1 (pk, Company_FK, State, Country) values (6, 2, 'ohio', '');"
         "insert into transmitter (pk, state) values (0, 'ca');"
         // A recipient of no listed filer is not visited.
         "insert into recipient_B_1 (pk, company_FK, state, country) values (7, 40, 'tx', '');");
    // All five state repairs and four country repairs run, each over the rows of its own tables.
    db_.StateName_GenCompany();
    db_.StateName_AleCompany();
    db_.StateName_GenRecipient();
    db_.StateName_AleRecipient();
    db_.StateName_Tranmitter();
    db_.countryName_GenCompany();
    db_.countryName_AleCompany();
    db_.countryName_GenRecipient();
    db_.countryName_AleRecipient();

    RawDb file(dbPath());
    const struct {
        const char* table;
        std::vector<std::string> columns;
        const char* where;
        const char* expected;
    } rows[] = {
        {"companies_B", {"state", "country"}, "pk = 4", "Alabama-AL|US"},
        {"Companies_B_Issuer", {"Issuer_State", "Issuer_country"}, "pk = 9", "Alaska-AK|US"},
        {"companies_C_1",
         {"state", "country", "DesignState", "DesignCountry"},
         "pk = 2",
         "New York-NY|Mexico|New Jersey-NJ|US"},
        {"recipient_B_1", {"state", "country"}, "pk = 5", "Texas-TX|us"},
        {"recipient_B_3", {"state", "country"}, "pk = 8", "Texas-TX|USA"},
        {"recipient_C_1", {"State", "Country"}, "pk = 6", "Ohio-OH|US"},
        {"transmitter", {"state"}, "pk = 0", "California-CA"},
        {"recipient_B_1", {"state", "country"}, "pk = 7", "tx|"},
    };
    // An empty country becomes US, while any other country, even 'us', stays as stored. Row 8 of
    // recipient_B_3 is repaired although its key differs from its main row's key 5. Row 7 of
    // recipient_B_1 belongs to filer 40, which does not exist, so it keeps 'tx' and its empty
    // country.
    for (const auto& r : rows) {
        EXPECT_EQ(Row(file, r.table, r.columns, r.where), r.expected) << r.table << " " << r.where;
    }
    // The repairs leave no transaction open behind them.
    EXPECT_EQ(db_.transactionDepth(), 0);
}

TEST_F(RepairsTest, ResetOfCorrectedAndVoidFlagsTouchesOnlyTablesHoldingOne)
{
    exec("insert into companies_B (pk, name, corrected, void) values (0, 'F', 1, 1);"
         "insert into companies_C_1 (pk, name, corrected, void) values (0, 'E', 1, 1), (1, 'E2', NULL, 1);"
         "insert into recipient_B_1 (pk, company_FK, void, corrected) values (0, 0, 2, NULL);"
         "insert into recipient_C_1 (pk, Company_FK, void, corrected) values (0, 0, 1, 3), (1, 0, NULL, 0),"
         "  (2, 0, 2, 0);");
    db_.VoidCorrectedCheckBox();
    RawDb file(dbPath());
    const auto flags = [&](const std::string& table, const std::string& column) {
        return Column(file, "select ifnull(" + column + ", 'null') from " + table + " order by pk");
    };
    // VoidCorrectedCheckBox sets corrected to 0 in companies_C_1 and void to 0 in recipient_C_1,
    // NULL included. It leaves the other flag of those tables, and both flags of companies_B and
    // recipient_B_1, as stored, even values such as 2 and 3.
    EXPECT_EQ(flags("companies_B", "corrected"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(flags("companies_B", "void"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(flags("companies_C_1", "corrected"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(flags("companies_C_1", "void"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(flags("recipient_B_1", "void"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(flags("recipient_B_1", "corrected"), (std::vector<std::string>{"null"}));
    EXPECT_EQ(flags("recipient_C_1", "void"), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(flags("recipient_C_1", "corrected"), (std::vector<std::string>{"3", "0", "0"}));
}

TEST_F(RepairsTest, RepairErrorsPassToTheCaller)
{
    // With the table dropped, the transmitter repair's SQL fails. The CppSQLite3Exception reaches
    // the caller, and the transaction depth is back to 0.
    exec("drop table transmitter;");
    EXPECT_THROW(db_.StateName_Tranmitter(), CppSQLite3Exception);
    EXPECT_EQ(db_.transactionDepth(), 0);
}

class CodeMigrationsTest : public RepairsTest {
protected:
    void SetUp() override
    {
        // The parent setup runs first. Row 3 of recipient_C_2 shares its key with employee 3 yet
        // belongs to employee 4, so a repair that matched rows by the wrong key would show.
        RepairsTest::SetUp();
        // Employee 3 of employer 0 owns the recipient_C_2 row with pk 10;
        // employee 4 of an employer without a name is not visited.
        exec("insert into companies_C_1 (pk, name) values (0, 'E'), (1, NULL);"
             "insert into recipient_C_1 (pk, Company_FK) values (3, 0), (4, 1);"
             "insert into recipient_C_2 (pk, Company_FK, Rec_C_1_FK) values (10, 0, 3), (3, 1, 4);");
    }
    // values must hold 26 entries in CodeColumns order. %Q quotes each one, so an empty string is
    // stored as '' and not as NULL.
    void setCodes(int row, const std::vector<std::string>& values) const
    {
        const auto columns = CodeColumns();
        std::string sql = "update recipient_C_2 set ";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            sql += (i == 0 ? "" : ", ") + columns[i] + " = " + SqlFormat("%Q", values[i].c_str());
        }
        exec(sql + " where pk = " + std::to_string(row));
    }
    // Gives the row's 26 codes joined by "|", with NULL shown as <null>.
    std::string codes(int row) const
    {
        RawDb file(dbPath());
        return Row(file, "recipient_C_2", CodeColumns(), "pk = " + std::to_string(row));
    }
};

TEST_F(CodeMigrationsTest, EmptyCodesBecomeNoneAndNoneBecomesEmptyAgain)
{
    setCodes(10, std::vector<std::string>(26, ""));
    setCodes(3, std::vector<std::string>(26, ""));
    // offercoverage_1095c fills every empty code with None, and a NULL code is filled like an
    // empty one. offercoverage_1095c_import_prior then turns each None back into an empty string.
    db_.offercoverage_1095c();
    EXPECT_EQ(codes(10), Repeat("None", 26));
    db_.offercoverage_1095c_import_prior();
    EXPECT_EQ(codes(10), Repeat("", 26));
    EXPECT_EQ(codes(3), Repeat("", 26)); // the other employer's row is not visited
    exec("update recipient_C_2 set Jan_off_Cov = NULL where pk = 10");
    db_.offercoverage_1095c();
    EXPECT_EQ(codes(10), Repeat("None", 26));
}

TEST_F(CodeMigrationsTest, OtherCodesStayAsStored)
{
    // Line 14: all months, Jan .. Dec; line 16 the same.
    const std::vector<std::string> stored{"1A", "1a", "1V", "2C", " 1A", "none", "None ", "NONE", "1H",
                                          "",   "1U", "1I", "1B", "2I",  "2A",   "2C",    "1A",   "2H",
                                          "",   "2B", "2D", "2E", "2F",  "2G",   "x",     "None"};
    // Joins codes with "|" as Row does, so whole rows compare as one string.
    const auto joined = [](std::vector<std::string> v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += (i == 0 ? "" : "|") + v[i];
        }
        return out;
    };
    auto afterFill = stored;
    afterFill[9] = afterFill[18] = "None";
    auto afterPrior = stored;
    afterPrior[25] = "";
    auto afterMonthly = stored;
    afterMonthly[9] = "1H"; // Sep line 14; the empty line 16 code (index 18) stays

    // Each migration starts again from the same stored codes, so the three results do not build on
    // each other.
    setCodes(10, stored);
    db_.offercoverage_1095c();
    EXPECT_EQ(codes(10), joined(afterFill));
    setCodes(10, stored);
    db_.offercoverage_1095c_import_prior();
    EXPECT_EQ(codes(10), joined(afterPrior));
    setCodes(10, stored);
    db_.offercoverage14Box_1095c_import_prior();
    EXPECT_EQ(codes(10), joined(afterMonthly));
}

TEST_F(CodeMigrationsTest, MonthlyOfferDefaultLeavesTheAllMonthsCodeAndLine16)
{
    setCodes(10, std::vector<std::string>(26, ""));
    db_.offercoverage14Box_1095c_import_prior();
    const std::string expected = "|" + Repeat("1H", 12) + "|" + Repeat("", 13);
    EXPECT_EQ(codes(10), expected);
}

// The values some columns of one row hold after a migration.
struct RowCheck {
    const char* table;
    std::vector<std::string> columns;
    const char* where;
    // The expected values, joined as Row returns them, with "|" between columns and <null> for
    // NULL.
    const char* expected;
};

class RepairsMigrationTest : public lwtest::TempFolderTest {
protected:
    // Writes a file of the version holding the rows and opens it, which
    // migrates it; gives its path.
    std::string migrated(int version, const std::string& rows)
    {
        const std::string path = pathFor("v" + std::to_string(version) + ".db");
        lwtest::WriteCompanyFixture(path, version);
        // The RawDb temporary is destroyed at the end of this statement, before Init opens the
        // same file and migrates it.
        Exec(RawDb(path), rows);
        CompanyDatabase1095 db;
        // ASSERT_ cannot be used in a function that returns a value, so a failed open is only
        // reported with lastErrorText and the row checks still follow.
        EXPECT_TRUE(db.Init(path, false, true)) << db.lastErrorText();
        db.Close();
        return path;
    }

    static void expectRows(const std::string& path, const std::vector<RowCheck>& checks)
    {
        RawDb file(path);
        // 19 is the version every migration in these tests ends at.
        EXPECT_EQ(Scalar(file, "select current_version from database"), "19");
        for (const RowCheck& r : checks) {
            EXPECT_EQ(Row(file, r.table, r.columns, r.where), r.expected) << r.table << " " << r.where;
        }
    }
};

TEST_F(RepairsMigrationTest, AVersion13FileIsRepairedOnItsWayToTheCurrentVersion)
{
    const std::string path = pathFor("v13.db");
    lwtest::WriteCompanyFixture(path, 13);
    {
        RawDb file(path);
        Exec(file,
             "insert into companies_B (pk, name, state, country) values (0, 'F', 'ny', '');"
             "insert into Companies_B_Issuer (pk, Company_FK, Issuer_State, Issuer_country) "
             "  values (0, 0, 'Florida', 'CA');"
             "insert into companies_C_1 (pk, name, IsDesign, state, country, DesignState, DesignCountry) "
             "  values (0, 'E', 1, 'tx', NULL, 'Utah-ut', '');"
             "insert into recipient_B_1 (pk, company_FK, state, country) values (0, 0, 'me', '');"
             "insert into recipient_B_3 (pk, recipient_B_1_FK, company_FK, state, country) "
             "  values (0, 0, 0, 'ma', '');"
             "insert into recipient_C_1 (pk, Company_FK, State, Country, void) values (0, 0, 'ri', '', 1);"
             "insert into recipient_C_2 (pk, Company_FK, Rec_C_1_FK, All_Off_Cov, Jan_off_Cov, Feb_off_Cov, "
             "  All_App, Jan_App) values (0, 0, 0, 'None', '', '1E', 'None', '2C');"
             "insert into transmitter (pk, state) values (0, 'Puerto Rico');");
    }
    {
        CompanyDatabase1095 db;
        ASSERT_TRUE(db.Init(path, false, true)) << db.lastErrorText();
        db.Close();
    }
    RawDb file(path);
    EXPECT_EQ(Scalar(file, "select current_version from database"), "19");
    const struct {
        const char* table;
        std::vector<std::string> columns;
        const char* expected;
    } rows[] = {
        {"companies_B", {"state", "country"}, "New York-NY|US"},
        {"Companies_B_Issuer", {"Issuer_State", "Issuer_country"}, "Florida-FL|CA"},
        {"companies_C_1", {"state", "country", "DesignState", "DesignCountry"}, "Texas-TX|US|Utah-UT|US"},
        {"recipient_B_1", {"state", "country"}, "Maine-ME|US"},
        {"recipient_B_3", {"state", "country"}, "Massachusetts-MA|US"},
        {"recipient_C_1", {"State", "Country", "void"}, "Rhode Island-RI|US|1"},
        {"recipient_C_2",
         {"All_Off_Cov", "Jan_off_Cov", "Feb_off_Cov", "Mar_off_Cov", "All_App", "Jan_App", "Feb_App"},
         "||1E|||2C|"},
        {"transmitter", {"state"}, "Puerto Rico-PR"},
    };
    // Coming from version 13, only an empty or NULL country becomes US, so 'CA' stays. A state in
    // any spelling or case takes the Name-XX form, so 'Utah-ut' becomes Utah-UT. Codes that were
    // None or unset end empty, while '1E' and '2C' stay, and recipient_C_1 keeps its void flag of
    // 1.
    for (const auto& r : rows) {
        EXPECT_EQ(Row(file, r.table, r.columns, "pk = 0"), r.expected) << r.table;
    }
}

// From version 1 every step runs on the same rows: the columns of later
// versions are filled in every row, the flags of step 10 are reset, and the
// repairs of steps 14 to 17 touch the rows of listed filers and employers only.
TEST_F(RepairsMigrationTest, AVersion1FileGetsEveryStepOnListedAndUnlistedRows)
{
    const std::string path = migrated(
        1, "insert into companies_B (pk, name, state, country, void, corrected) values "
           "  (0, 'F', 'ny', '', 1, 1), (1, NULL, 'ny', '', 0, 0);"
           "insert into Companies_B_Issuer (pk, Company_FK, Issuer_State, Issuer_country) "
           "  values (0, 0, 'fl', NULL), (1, 1, 'fl', '');"
           "insert into companies_C_1 (pk, name, state, country, DesignState, DesignCountry, "
           "  corrected, void) "
           "  values (0, 'E', 'tx', NULL, 'ut', '', 1, 1), (1, NULL, 'tx', '', NULL, '', 0, 0);"
           "insert into recipient_B_1 (pk, company_FK, state, country, void, corrected) "
           "  values (0, 0, 'me', '', 1, 1), (1, 1, 'me', '', 0, 0);"
           "insert into recipient_C_1 (pk, Company_FK, State, Country, void, corrected) "
           "  values (0, 0, 'ri', '', 1, 0), (1, 1, 'ri', NULL, 0, 1);"
           "insert into recipient_C_2 (pk, Company_FK, Rec_C_1_FK, All_Off_Cov, Jan_off_Cov, Feb_off_Cov, "
           "  All_App, Jan_App) values (0, 0, 0, 'None', '', '1E', 'None', '2C'), "
           "  (1, 1, 1, 'None', '', '1E', 'None', '2C');"
           "insert into recipient_C_3 (pk, Company_FK, Rec_C_1_FK, name1) values (0, 0, 0, 'Kid');"
           "insert into transmitter (pk, state) values (0, 'Puerto Rico');");
    // Row 0 of each table belongs to a listed filer or employer, row 1 to one
    // without a name.
    const struct {
        const char* table;
        std::vector<std::string> columns;
        // Expected values for the row owned by a listed filer or employer.
        const char* listed;
        const char* unlisted; // nullptr: the table has no second row
    } tables[] = {
        {"companies_B",
         {"state", "country", "void", "corrected", "contact1", "SubmissionID", "GENC_NOTUS"},
         "New York-NY|US|1|1||1|0",
         "ny||0|0||1|0"},
        {"Companies_B_Issuer", {"Issuer_State", "Issuer_country"}, "Florida-FL|US", "fl|"},
        {"companies_C_1",
         {"state", "country", "DesignState", "DesignCountry", "corrected", "void", "Aggr_ALE_No",
          "ALEC_NOTUS"},
         "Texas-TX|US|Utah-UT|US|0|1|-1|0",
         "tx||<null>||0|0|-1|0"},
        {"recipient_B_1",
         {"state", "country", "void", "corrected", "Lname", "Mname", "GEN_NOTUS"},
         "Maine-ME|US|0|0|||0",
         "me||0|0|||0"},
        {"recipient_C_1",
         {"State", "Country", "void", "corrected", "Lname", "RecordID", "Mname", "EmployeeAge", "ALE_NOTUS"},
         "Rhode Island-RI|US|0|0||1||-1|0",
         "ri|<null>|0|0||1||-1|0"},
        {"recipient_C_2",
         {"All_Off_Cov", "Jan_off_Cov", "Feb_off_Cov", "Mar_off_Cov", "All_App", "Jan_App", "AllZip",
          "DecZip"},
         "||1E|||2C||",
         "None||1E|<null>|None|2C||"},
        {"recipient_C_3", {"name1", "Lname1", "Mname18"}, "Kid||", nullptr},
        {"transmitter",
         {"state", "RecipitId", "OrgRecipitId", "ReSubmit", "EFILE_NOTUS"},
         "Puerto Rico-PR|||-1|0",
         nullptr},
    };
    // Listed rows get the state and country repairs and the code changes. Unlisted rows keep 'ny',
    // 'fl' or 'tx', an empty or NULL country, and in recipient_C_2 None and a NULL March code.
    // Both kinds get the same defaults in the later columns, such as -1 for Aggr_ALE_No and
    // EmployeeAge, and both end with corrected and void at 0 in recipient_B_1 and recipient_C_1.
    std::vector<RowCheck> checks;
    for (const auto& t : tables) {
        // Every table is checked at key 0, and at key 1 only where a second row exists.
        checks.push_back({t.table, t.columns, "pk = 0", t.listed});
        if (t.unlisted != nullptr) {
            checks.push_back({t.table, t.columns, "pk = 1", t.unlisted});
        }
    }
    expectRows(path, checks);
}

} // namespace

#include "company_fixtures.h"
#include "database_test_support.h"
#include "library/database/built_in_logins.h"
#include "library/database/company_database.h"
#include "library/database/current_login.h"
#include "library/database/message_hook.h"
#include "library/database/password_hash.h"
#include "support/as_ordinary_user.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>

namespace {

using lwtest::Column;
using lwtest::Exec;
using lwtest::RawDb;
using lwtest::Scalar;
using lwtest::SchemaSummary;
using lwtest::WriteCompanyFixture;

class CompanyDatabaseTest : public lwtest::TempFolderTest {
protected:
    // The schema of a file the library creates from nothing.
    std::string newFileSchema()
    {
        const std::string path = pathFor("reference.db");
        CompanyDatabase1095 db;
        EXPECT_TRUE(db.Init(path, false, true));
        db.Close();
        return SchemaSummary(path);
    }

    // Opens the file with migration and closes it again.
    bool migrate(const std::string& path)
    {
        CompanyDatabase1095 db;
        const bool ok = db.Init(path, false, true);
        EXPECT_EQ(db.IsReady(), ok);
        db.Close();
        return ok;
    }
};

TEST_F(CompanyDatabaseTest, NewFileGetsTheCurrentSchemaAndFirstRows)
{
    const std::string path = pathFor("new.db");
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(path, true, true));
    EXPECT_TRUE(db.IsReady());
    EXPECT_EQ(db.GetVersion(true), 19);
    EXPECT_EQ(db.GetInUseCount(), 1);
    EXPECT_EQ(db.GetYear(), 2025);
    EXPECT_EQ(db.GetName(), "");
    EXPECT_FALSE(db.IsBackup());
    db.Close();

    RawDb file(path);
    EXPECT_EQ(Scalar(file,
                     "select pk || ' ' || current_version || ' ' || in_use || ' ' || year || ' [' || name || "
                     "'] ' || isBackup || ' ' || typeof(Test_File) from database"),
              "0 19 1 2025 [] 0 null");

    const std::map<std::string, int> columnCounts{
        {"database", 7},        {"logins", 5},         {"companies_B", 22},   {"Companies_B_Issuer", 10},
        {"companies_C_1", 41},  {"companies_C_2", 80}, {"companies_C_3", 62}, {"recipient_B_1", 24},
        {"recipient_B_2", 327}, {"recipient_B_3", 11}, {"recipient_C_1", 23}, {"recipient_C_2", 55},
        {"recipient_C_3", 327}, {"transmitter", 24},   {"importFields", 3},   {"importFields1", 3},
        {"importFields2", 3},   {"importFields3", 3},  {"_1094BFormat", 7},   {"_1094CFormat", 7},
        {"_1094CFormat1", 7},   {"_1094CFormat2", 7},  {"_1095BFormat", 7},   {"_1095BFormat1", 7},
        {"_1095CFormat", 7},    {"_1095CFormat1", 7},
    };
    EXPECT_EQ(Column(file, "select count(*) from sqlite_master where type = 'table'"),
              std::vector<std::string>{"26"});
    for (const auto& [table, count] : columnCounts) {
        EXPECT_EQ(Scalar(file, "select count(*) from pragma_table_info('" + table + "')"),
                  std::to_string(count))
            << table;
    }
    EXPECT_EQ(
        Column(file, "select name from sqlite_master where type = 'index' and sql is not null order by name"),
        (std::vector<std::string>{"DIVFormatIndex", "DIVFormatIndex1", "INTFormatIndex", "INTFormatIndex1",
                                  "INTFormatIndex2", "MiscFormatIndex", "MiscFormatIndex1", "SFormatIndex",
                                  "loginsIndex", "recipientB2Index", "recipientB3Index", "recipientC2Index",
                                  "recipientC3Index"}));

    auto declared = [&](const std::string& table, const std::string& column) {
        return Scalar(file,
                      "select type from pragma_table_info('" + table + "') where name = '" + column + "'");
    };
    EXPECT_EQ(declared("companies_C_1", "DesignCountry"), "TEX");
    EXPECT_EQ(declared("recipient_B_2", "company_FK"), "INT INT");
    // The declared type keeps its lower case in the table's statement.
    EXPECT_NE(
        Scalar(file, "select instr(sql, ', file_size int,') from sqlite_master where name = 'transmitter'"),
        "0");
    EXPECT_EQ(declared("companies_B", "EIN"), "TEXT");
    EXPECT_EQ(declared("companies_B", "pk"), "INT");
    EXPECT_EQ(Column(file, "select name from pragma_table_info('recipient_C_2') where name like '%ff_Cov' "
                           "limit 3"),
              (std::vector<std::string>{"All_Off_Cov", "Jan_off_Cov", "Feb_off_Cov"}));
    EXPECT_EQ(Column(file, "select name from pragma_table_info('recipient_B_3')"),
              (std::vector<std::string>{"company_FK", "recipient_B_1_FK", "pk", "SponCheck", "name", "EIN",
                                        "address", "city", "state", "country", "zip"}));
    EXPECT_EQ(
        Column(file, "select name from pragma_table_info('transmitter') where cid >= 14"),
        (std::vector<std::string>{"contactName1", "RecipitId", "file_size", "DocSysFileNumber", "UUID",
                                  "ReSubmit", "ReSubmit1", "OrgRecipitId", "DocSysFilePath", "EFILE_NOTUS"}));

    // The two built-in logins, with their passwords stored as hashes.
    EXPECT_EQ(
        Column(file,
               "select pk || ' ' || name || ' ' || userType || ' ' || fontSize from logins order by pk"),
        (std::vector<std::string>{"0 qvt4826 1 14", "1 Default 1 14"}));
    const auto passwords = Column(file, "select password from logins order by pk");
    ASSERT_EQ(passwords.size(), 2u);
    EXPECT_TRUE(lw::VerifyPassword(passwords[0], "qvt4826"));
    EXPECT_TRUE(lw::VerifyPassword(passwords[1], "Pelican"));
    EXPECT_FALSE(lw::VerifyPassword(passwords[1], "pelican"));

    // The shipped settings give the service login's password only as its
    // hash, which the file takes as it is; "Default"'s is hashed once per
    // process, so a second new file stores the same hash.
    EXPECT_TRUE(lw::IsPasswordHash(lw::ServiceLogin().password));
    EXPECT_EQ(passwords[0], lw::ServiceLogin().password);
    const std::string second = pathFor("second.db");
    CompanyDatabase1095 other;
    ASSERT_TRUE(other.Init(second, true, true));
    other.Close();
    EXPECT_EQ(Column(RawDb(second), "select password from logins order by pk"), passwords);
}

TEST_F(CompanyDatabaseTest, EveryOlderVersionMigratesToTheSameSchema)
{
    const std::string expected = newFileSchema();
    for (int version : {1, 2, 4, 5, 6, 9, 10, 11, 13, 14, 16, 18, 19}) {
        const std::string path = pathFor("v" + std::to_string(version) + ".db");
        WriteCompanyFixture(path, version);
        ASSERT_TRUE(migrate(path)) << "version " << version;
        EXPECT_EQ(SchemaSummary(path), expected) << "version " << version;
        EXPECT_EQ(Scalar(RawDb(path), "select current_version from database"), "19");
    }
    // A file of the current version written without the lookup indexes gets
    // them at its next open, and nothing else changes.
    const std::string current = pathFor("current.db");
    WriteCompanyFixture(current, 19);
    const std::string withoutIndexes = SchemaSummary(current);
    EXPECT_NE(withoutIndexes, expected);
    ASSERT_TRUE(migrate(current));
    EXPECT_EQ(SchemaSummary(current), expected);
    EXPECT_EQ(Scalar(RawDb(current), "select current_version from database"), "19");
    for (const char* index :
         {"recipientB2Index", "recipientB3Index", "recipientC2Index", "recipientC3Index"}) {
        Exec(RawDb(current), std::string("drop index ") + index);
    }
    EXPECT_EQ(SchemaSummary(current), withoutIndexes);
}

// The child rows of one employee are found through the index, not by a scan.
TEST_F(CompanyDatabaseTest, ChildRowsOfOneEmployeeAreLookedUpByIndex)
{
    const std::string path = pathFor("plan.db");
    ASSERT_TRUE(migrate(path));
    RawDb file(path);
    const struct {
        const char* table;
        const char* link;
    } children[] = {{"recipient_B_2", "recipient_B_1_FK"},
                    {"recipient_B_3", "recipient_B_1_FK"},
                    {"recipient_C_2", "Rec_C_1_FK"},
                    {"recipient_C_3", "Rec_C_1_FK"}};
    for (const auto& child : children) {
        const std::string sql =
            std::string("explain query plan select * from ") + child.table + " where " + child.link + " = 7";
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(file.get(), sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        std::string plan;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3));
        }
        sqlite3_finalize(statement);
        EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << child.table << ": " << plan;
    }
}

TEST_F(CompanyDatabaseTest, StepsFromVersion1FillExistingRows)
{
    const std::string path = pathFor("v1.db");
    WriteCompanyFixture(path, 1);
    {
        RawDb file(path);
        Exec(file, "insert into companies_B (pk, name, EIN) values (0, 'Filer', 123456789)");
        Exec(file, "insert into companies_C_1 (pk, name) values (0, 'Employer')");
        Exec(file, "insert into companies_C_2 (Comp_C_1_FK, pk) values (0, 0)");
        Exec(file, "insert into recipient_B_1 (company_FK, pk) values (0, 0)");
        Exec(file, "insert into recipient_B_2 (company_FK, recipient_B_1_FK, pk) values (0, 0, 0)");
        Exec(file, "insert into recipient_C_1 (pk, Company_FK) values (0, 0)");
        Exec(file, "insert into recipient_C_2 (Company_FK, Rec_C_1_FK, pk) values (0, 0, 0)");
        Exec(file, "insert into transmitter (pk, name) values (0, 'Sender')");
    }
    ASSERT_TRUE(migrate(path));
    RawDb file(path);
    const struct {
        const char* query;
        const char* value;
    } checks[] = {
        {"select typeof(EIN) || ' ' || EIN from companies_B", "text 123456789"},
        {"select quote(contact1) || SubmissionID || Record_Id || Orig_SubmissionID || quote(contactmiddle) "
         "|| "
         "GENC_NOTUS from companies_B",
         "''111''0"},
        {"select quote(contact1) || SubmissionID || Record_Id || Orig_SubmissionID || Aggr_ALE_No || "
         "quote(DesignLContact) || ALEC_NOTUS from companies_C_1",
         "''111-1''0"},
        {"select All_months_Cover_No || ' ' || Dec_Flag_Cover_No from companies_C_2", "-1 -1"},
        {"select quote(Lname) || SubmissionID || RecordID || quote(Mname) || GEN_NOTUS from recipient_B_1",
         "''11''0"},
        {"select quote(Lname1) || quote(Lname18) || quote(Mname1) || quote(Mname18) from recipient_B_2",
         "''''''''"},
        {"select quote(Lname) || SubmissionID || RecordID || quote(Mname) || EmployeeAge || ' ' || ALE_NOTUS "
         "from recipient_C_1",
         "''11''-1 0"},
        {"select quote(AllZip) || quote(DecZip) from recipient_C_2", "''''"},
        {"select quote(contactName1) || quote(RecipitId) || file_size || quote(DocSysFileNumber) || "
         "quote(UUID) || "
         "ReSubmit || ReSubmit1 || quote(OrgRecipitId) || quote(DocSysFilePath) || EFILE_NOTUS from "
         "transmitter",
         "''''-1''''-1-1''''0"},
    };
    for (const auto& check : checks) {
        EXPECT_EQ(Scalar(file, check.query), check.value) << check.query;
    }
}

// A file at version 5 may come from an older edition whose step 4 added only
// some of the columns; each missing one is added, and the last receipt
// identifier becomes the original one.
TEST_F(CompanyDatabaseTest, Version5VariantsMigrate)
{
    const std::string receipt = "1095C-21-00012345"; // 17 characters
    const struct {
        const char* name;
        std::vector<std::string> extraColumns; // added to a version-4 schema
        bool transmitterRow;
    } variants[] = {
        {"complete",
         {"transmitter ReSubmit INT", "transmitter ReSubmit1 INT", "transmitter OrgRecipitId TEXT",
          "companies_B Orig_SubmissionID INT", "companies_C_1 Orig_SubmissionID INT"},
         true},
        {"resubmit only", {"transmitter ReSubmit INT"}, true},
        {"without original receipt",
         {"transmitter ReSubmit INT", "transmitter ReSubmit1 INT", "companies_B Orig_SubmissionID INT",
          "companies_C_1 Orig_SubmissionID INT"},
         true},
        {"no transmitter row", {"transmitter ReSubmit INT"}, false},
    };
    const std::string expected = newFileSchema();
    int serial = 0;
    for (const auto& variant : variants) {
        const std::string path = pathFor("v5-" + std::to_string(serial++) + ".db");
        WriteCompanyFixture(path, 4);
        {
            RawDb file(path);
            for (const std::string& column : variant.extraColumns) {
                const auto blank = column.find(' ');
                Exec(file,
                     "alter table " + column.substr(0, blank) + " add column " + column.substr(blank + 1));
            }
            Exec(file, "update database set current_version = 5");
            Exec(file, "insert into companies_B (pk, name) values (0, 'Filer')");
            if (variant.transmitterRow) {
                Exec(file, "insert into transmitter (pk, RecipitId) values (0, '" + receipt + "')");
            }
        }
        ASSERT_TRUE(migrate(path)) << variant.name;
        EXPECT_EQ(SchemaSummary(path), expected) << variant.name;
        RawDb file(path);
        if (variant.transmitterRow) {
            EXPECT_EQ(Scalar(file, "select OrgRecipitId from transmitter"), receipt) << variant.name;
        } else {
            EXPECT_EQ(Scalar(file, "select count(*) from transmitter"), "0") << variant.name;
        }
    }
    // Columns the step adds itself are filled like those of the step before.
    const std::string added = pathFor("v5-1.db");
    EXPECT_EQ(Scalar(RawDb(added), "select Orig_SubmissionID || ' ' || (select ReSubmit1 from transmitter) "
                                   "from companies_B"),
              "1 -1");
}

TEST_F(CompanyDatabaseTest, Version10ResetsVoidAndCorrectedOfTheFormTables)
{
    const std::string path = pathFor("v10.db");
    WriteCompanyFixture(path, 10);
    {
        RawDb file(path);
        Exec(file, "insert into companies_B (pk, void, corrected) values (0, 1, 1)");
        Exec(file, "insert into companies_C_1 (pk, void, corrected) values (0, 1, 1)");
        Exec(file, "insert into recipient_B_1 (company_FK, pk, void, corrected) values (0, 0, 1, 0)");
        Exec(file, "insert into recipient_C_1 (pk, void, corrected) values (0, 1, 0), (1, 0, 1), (2, 0, 0)");
    }
    ASSERT_TRUE(migrate(path));
    RawDb file(path);
    EXPECT_EQ(Scalar(file, "select void || corrected from companies_B"), "11");
    EXPECT_EQ(Scalar(file, "select void || corrected from companies_C_1"), "10");
    EXPECT_EQ(Scalar(file, "select void || corrected from recipient_B_1"), "00");
    EXPECT_EQ(Column(file, "select void || corrected from recipient_C_1 order by pk"),
              (std::vector<std::string>{"00", "00", "00"}));
}

TEST_F(CompanyDatabaseTest, LaterStepsFillTheirColumns)
{
    const struct {
        int version;
        const char* setup;
        const char* query;
        const char* value;
    } cases[] = {
        {4, "insert into transmitter (pk, RecipitId) values (0, '1095C-21-00012345')",
         "select ReSubmit || ' ' || ReSubmit1 || ' ' || OrgRecipitId from transmitter",
         "-1 -1 1095C-21-00012345"},
        {13,
         "insert into recipient_C_1 (pk) values (0); insert into recipient_C_2 (Company_FK, Rec_C_1_FK, pk) "
         "values (0, 0, 0)",
         "select EmployeeAge || quote(AllZip) || quote(JunZip) from recipient_C_1, recipient_C_2", "-1''''"},
        {16, "insert into companies_B (pk) values (0); insert into transmitter (pk) values (0)",
         "select GENC_NOTUS || EFILE_NOTUS || typeof(GENC_NOTUS) from companies_B, transmitter", "00integer"},
        {18, "", "select current_version || ' ' || typeof(Test_File) from database", "19 null"},
    };
    for (const auto& c : cases) {
        const std::string path = pathFor("v" + std::to_string(c.version) + ".db");
        WriteCompanyFixture(path, c.version);
        Exec(RawDb(path), c.setup);
        ASSERT_TRUE(migrate(path)) << c.version;
        EXPECT_EQ(Scalar(RawDb(path), c.query), c.value) << c.version;
    }
}

TEST_F(CompanyDatabaseTest, AFailedStepLeavesTheFileAtTheVersionBefore)
{
    // Step 2's second column already exists, so the step fails part-way.
    const std::string path = pathFor("v2.db");
    WriteCompanyFixture(path, 2);
    Exec(RawDb(path), "alter table companies_C_1 add column contact1 TEXT");
    const std::string before = SchemaSummary(path);

    CompanyDatabase1095 db;
    EXPECT_FALSE(db.Init(path, true, true));
    EXPECT_FALSE(db.IsReady());
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(
        db.lastErrorText().rfind("Unable to initialize the Company Database.\n\nLarchwell Error: 7. ", 0), 0u)
        << db.lastErrorText();
    EXPECT_EQ(SchemaSummary(path), before);
    EXPECT_EQ(Scalar(RawDb(path), "select current_version from database"), "2");
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file is either migrated whole or left with every byte as it was: a file
// whose tables are not those of the version it states is refused before the
// first step (a current file whose version reads lower would otherwise lose
// data to the early steps), and a step that fails undoes the steps before it.
TEST_F(CompanyDatabaseTest, RefusedOrFailedMigrationsLeaveTheFileAsItWas)
{
    const std::string rows = "insert into companies_B (pk, name, void, corrected) values (0, 'Filer', 1, 1);"
                             "insert into recipient_B_1 (company_FK, pk, void) values (0, 0, 1);";
    const struct {
        const char* name;
        int fixture;
        std::string setup;
        bool refused; // refused with a message before any step
    } cases[] = {
        {"current file reading version 1", 19, rows + "update database set current_version = 1", true},
        {"current file reading version 10", 19, rows + "update database set current_version = 10", true},
        {"current file reading version 18", 19, "update database set current_version = 18", true},
        {"version beyond 32 bits", 19, rows + "update database set current_version = 4294967297", true},
        {"version 10 without a table of its own", 10, "drop table importFields2", true},
        {"version 13 without a column of its own", 13,
         "alter table recipient_B_1 rename to old_b1;"
         "create table recipient_B_1 as select pk, company_FK from old_b1; drop table old_b1",
         true},
        // Step 9 cannot create its index under a name the file already uses.
        {"a later step fails", 1, rows + "create index MiscFormatIndex on logins (name)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> messages;
        lw::SetMessageHook([&](const std::string& caption, const std::string& text, lw::MessageKind) {
            messages.push_back(caption + "|" + text);
            return lw::kMessageOk;
        });
        const std::string path = pathFor(std::string(c.name) + ".db");
        WriteCompanyFixture(path, c.fixture);
        Exec(RawDb(path), c.setup);
        const std::string before = FileBytes(path);

        CompanyDatabase1095 db;
        EXPECT_FALSE(db.Init(path, true, true));
        lw::SetMessageHook({});
        EXPECT_FALSE(db.isOpen());
        EXPECT_NE(db.lastErrorText().find("Larchwell Error: 7. "), std::string::npos) << db.lastErrorText();
        EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
        if (c.refused) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].rfind("Database Error|The database states version ", 0), 0u) << messages[0];
            EXPECT_NE(messages[0].find("has not been changed."), std::string::npos) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

// Files of the older Windows edition hold Windows-1252 text; every record read
// from them holds UTF-8, so that what the program shows and writes is UTF-8.
TEST_F(CompanyDatabaseTest, OlderWindowsTextIsReadAsUtf8)
{
    const std::string path = pathFor("v4.db");
    WriteCompanyFixture(path, 4);
    Exec(RawDb(path),
         "insert into companies_B (pk, name) values (0, cast(X'4DFC6C6C6572' as text));"
         "insert into recipient_B_1 (company_FK, pk, city) values (0, 0, cast(X'4BF66C6E' as text));"
         "insert into recipient_C_1 (pk, Company_FK, name) values (0, 0, cast(X'4DFC6C6C6572' as text));"
         "insert into transmitter (pk, RecipitId) values (0, cast(X'312D8037' as text));");
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(path, false, true));
    EXPECT_EQ(db.getCompanyInfo(0).getName(), "M\u00fcller");
    EXPECT_EQ(db.getRecipientInfo(0).getCity(), "K\u00f6ln");
    EXPECT_EQ(db.getGENRecipients(0).at(0).getCity(), "K\u00f6ln");
    EXPECT_EQ(db.getALERecipientInfo(0).getName(), "M\u00fcller");
    EXPECT_EQ(db.getRecipitId(0), "1-\u20ac7");
    EXPECT_EQ(db.getEFileInfo(0).getRecipitId(), "1-\u20ac7");
}

// Without the shipped settings the built-in logins have no password: the
// user is told which setting is missing.
TEST_F(CompanyDatabaseTest, ANewFileWithoutTheShippedSettingsSaysWhichIsMissing)
{
    const std::string defaults = pathFor("defaults.ini");
    std::ofstream(defaults) << "[Secrets]\nScramblerKey=key\nServiceLoginName=service\n"
                               "DefaultLoginPassword=Pelican\n";
    setenv("LARCHWELL_DEFAULTS", defaults.c_str(), 1);
    std::vector<std::string> messages;
    lw::SetMessageHook([&](const std::string& caption, const std::string& text, lw::MessageKind) {
        messages.push_back(caption + "|" + text);
        return lw::kMessageOk;
    });
    CompanyDatabase1095 db;
    EXPECT_FALSE(db.Init(pathFor("new.db"), false, true));
    lw::SetMessageHook({});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Secrets/ServiceLoginPassword"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(defaults), std::string::npos) << messages[0];
}

TEST_F(CompanyDatabaseTest, NewerVersionWarnsOnceAndOpensUnchanged)
{
    std::vector<std::string> messages;
    lw::SetMessageHook([&](const std::string& caption, const std::string& text, lw::MessageKind kind) {
        messages.push_back(caption + "|" + text + "|" + std::to_string(static_cast<int>(kind)));
        return lw::kMessageOk;
    });
    const std::string path = pathFor("v20.db");
    WriteCompanyFixture(path, 19);
    Exec(RawDb(path), "update database set current_version = 20");
    const std::string before = SchemaSummary(path);

    CompanyDatabase1095 db;
    EXPECT_TRUE(db.Init(path, true, true));
    lw::SetMessageHook({});
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Database Warning|The database version does not match the code version.|" +
                            std::to_string(static_cast<int>(lw::MessageKind::Warning))}));
    EXPECT_EQ(db.GetVersion(true), 20);
    db.Close();
    EXPECT_EQ(SchemaSummary(path), before);
}

TEST_F(CompanyDatabaseTest, FilesThatAreNotCompanyDatabasesAreRefused)
{
    const std::string junk = pathFor("junk.db");
    std::ofstream(junk) << std::string(4096, 'x');
    const std::string foreign = pathFor("foreign.db");
    Exec(RawDb(foreign), "create table notes (body TEXT)");
    const std::string versionZero = pathFor("zero.db");
    WriteCompanyFixture(versionZero, 1);
    Exec(RawDb(versionZero), "update database set current_version = 0");
    const std::string noRow = pathFor("norow.db");
    WriteCompanyFixture(noRow, 19);
    Exec(RawDb(noRow), "delete from database");

    const struct {
        std::string path;
        const char* detailStart;
    } cases[] = {
        {junk, "Larchwell Error: 5. Unable to get table names."},
        {foreign, "Larchwell Error: 17. Unable to verify database schema."},
        {versionZero, "Larchwell Error: 18. Larchwell Error: 15. Invalid database version."},
        {noRow, "Larchwell Error: 18. Larchwell Error: 15. Invalid database version."},
    };
    for (const auto& c : cases) {
        const std::string before = SchemaSummary(c.path);
        CompanyDatabase1095 db;
        EXPECT_FALSE(db.Init(c.path, true, true)) << c.path;
        EXPECT_FALSE(db.IsReady());
        EXPECT_FALSE(db.isOpen());
        const std::string expected =
            std::string("Unable to initialize the Company Database.\n\n") + c.detailStart;
        EXPECT_EQ(db.lastErrorText().substr(0, expected.size()), expected);
        EXPECT_EQ(SchemaSummary(c.path), before) << c.path;
    }
}

TEST_F(CompanyDatabaseTest, DatabaseRowAccessors)
{
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(pathFor("row.db"), true, true));
    EXPECT_TRUE(db.SetName("Smith's Bakery"));
    EXPECT_EQ(db.GetName(), "Smith's Bakery");
    EXPECT_TRUE(db.SetYear(2024));
    EXPECT_EQ(db.GetYear(), 2024);
    EXPECT_TRUE(db.SetBackup(true));
    EXPECT_TRUE(db.IsBackup());
    db.SetInUse(-5);
    EXPECT_EQ(db.GetInUseCount(), 0);
    db.SetInUse(3);
    EXPECT_EQ(db.GetInUseCount(), 3);
    EXPECT_TRUE(db.SetID(7));
    EXPECT_EQ(db.GetID(), -1);
    EXPECT_EQ(db.lastErrorText().rfind("ERROR - Unable to get the database ID.\n\nSQLITE_ERROR[1]: ", 0), 0u);

    db.runStatement("update database set isBackup = 2, year = NULL, name = NULL, in_use = NULL;");
    EXPECT_FALSE(db.IsBackup());
    EXPECT_EQ(db.GetYear(), -1);
    EXPECT_EQ(db.GetName(), "");
    EXPECT_EQ(db.GetInUseCount(), 0);
    db.runStatement("delete from database;");
    EXPECT_EQ(db.GetVersion(true), -1);
    EXPECT_EQ(db.lastErrorText(), "ERROR - Version not found.\n\n");

    db.Close();
    EXPECT_FALSE(db.IsReady());
    // On a closed object every accessor gives its failure value.
    EXPECT_EQ(db.GetVersion(false), -1);
    EXPECT_EQ(db.GetInUseCount(), -1);
    EXPECT_FALSE(db.SetName("x"));
    EXPECT_EQ(db.GetName(), "");
    EXPECT_EQ(db.GetYear(), -1);
    EXPECT_FALSE(db.SetBackup(false));
    EXPECT_EQ(db.lastErrorText(),
              "Unable to set database as a backup.\n\nCPPSQLITE_ERROR[1000]: Database not open");
    db.Close();
    EXPECT_FALSE(db.IsReady());
}

TEST_F(CompanyDatabaseTest, OpeningAndClosingClearTheCurrentLogin)
{
    auto login = [] {
        setCurrentUserName("clerk");
        setCurrentPassword("secret");
        currentUserPK = 4;
        currentUserType = 1;
    };
    auto cleared = [] {
        return currentUserName.empty() && currentPassword.empty() && currentUserPK == 0 &&
               currentUserType == 0;
    };
    CompanyDatabase1095 db;
    login();
    ASSERT_TRUE(db.Init(pathFor("login.db"), true, true));
    EXPECT_TRUE(cleared());
    login();
    db.Close();
    EXPECT_TRUE(cleared());
    login();
    EXPECT_FALSE(db.Init(pathFor("missing-folder/x.db"), true, true));
    EXPECT_TRUE(cleared());
}

// A new file is prepared through a short-lived object while the user works in
// another database: only the object the login was made on may end it.
TEST_F(CompanyDatabaseTest, AnotherObjectLeavesTheLoginAlone)
{
    CompanyDatabase1095 db;
    ASSERT_TRUE(db.Init(pathFor("open.db"), true, true));
    setCurrentUserName("Default");
    setCurrentPassword("Pelican");
    ASSERT_TRUE(db.getLoginInfo());
    {
        CompanyDatabase1095 other;
        ASSERT_TRUE(other.Init(pathFor("new.db"), false, true));
        other.Close();
        EXPECT_FALSE(other.Init(pathFor("missing-folder/x.db"), false, true));
    }
    EXPECT_EQ(currentUserName, "Default");
    EXPECT_EQ(currentUserPK, 1);
    EXPECT_EQ(currentUserType, 1);
    db.Close();
    EXPECT_TRUE(currentUserName.empty());
    EXPECT_EQ(currentUserType, 0);
}

} // namespace

namespace {

// A read-only file, and a folder in which SQLite cannot create its journal,
// are found when the file opens: it opens for reading, and the file is
// left as it was.
TEST_F(CompanyDatabaseTest, AFileOrFolderThatCannotBeWrittenIsFoundAtTheOpen)
{
    namespace fs = std::filesystem;
    using Access = CompanyDatabase1095::WriteAccess;
    const fs::perms readAndPass = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    const struct {
        const char* folder;
        fs::perms folderMode;
        fs::perms fileMode;
        Access expected;
    } cases[] = {
        {"writable", fs::perms::all, fs::perms::all, Access::Writable},
        {"read-only file", fs::perms::all,
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, Access::ReadOnlyFile},
        {"read-only folder", readAndPass, fs::perms::all, Access::ReadOnlyFolder},
    };
    lw::test::AsOrdinaryUser::OpenToAll(folder_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path folder = folder_ / c.folder;
        fs::create_directories(folder);
        const std::string path = (folder / "company.db").string();
        {
            CompanyDatabase1095 maker;
            ASSERT_TRUE(maker.Init(path, false, true));
        }
        fs::permissions(path, c.fileMode);
        fs::permissions(folder, c.folderMode);
        const std::string before = FileBytes(path);
        CompanyDatabase1095 db;
        {
            lw::test::AsOrdinaryUser user;
            if (!user.ready()) {
                GTEST_SKIP() << "cannot open files as another user";
            }
            EXPECT_TRUE(db.Init(path, false, true));
            EXPECT_EQ(db.writeAccess(), c.expected);
            db.Close();
        }
        EXPECT_TRUE(FileBytes(path) == before) << "the file changed";
        fs::permissions(folder, fs::perms::all);
    }
}

} // namespace

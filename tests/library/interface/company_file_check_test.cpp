// Files from outside: a trigger or view stored in a company file never runs,
// whatever connection reads the file, and only files of our schema pass the
// file check or open.
#include "facade_fixture.h"
#include "library/database/message_hook.h"
#include "library/interface/company_file_check.h"
#include "support/hostile_company_files.h"
#include "support/sql_exec.h"
#include "support/unfinished_change.h"

#include <fstream>
#include <sqlite3.h>
#include <sstream>

namespace lw::test {
namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One number read straight from the file; -1 when the query fails.
int Count(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

class HostileFileTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        Company().Close();
        Exec(kHostileFileEmployee);
    }

    // A copy of the good file, made hostile.
    std::string Make(const HostileCompanyFile& hostile) const
    {
        const std::string path = (root_ / (std::string(hostile.name) + ".db")).string();
        std::filesystem::copy_file(file_, path);
        ExecOnFile(path, hostile.sql);
        return path;
    }

    // Nothing planted ran: no row in `planted`, the employee and the logins as they were.
    static void ExpectNothingRan(const std::string& path)
    {
        EXPECT_EQ(Count(path, "select count(*) from planted;"), 0);
        EXPECT_EQ(Count(path, "select count(*) from recipient_C_1;"), 1);
        EXPECT_EQ(Count(path, "select count(*) from logins where name = 'intruder';"), 0);
    }
};

TEST_F(HostileFileTest, TheFileCheckRefusesEachNamingWhatItFound)
{
    const CompanyFileCheck good = CheckCompanyFile(file_);
    EXPECT_EQ(good.problem, CompanyFileProblem::None);
    EXPECT_EQ(good.detail, "");
    EXPECT_EQ(good.logins, 2);
    for (const HostileCompanyFile& hostile : HostileCompanyFiles()) {
        SCOPED_TRACE(hostile.name);
        const std::string path = Make(hostile);
        const std::string before = Bytes(path);
        const CompanyFileCheck check = CheckCompanyFile(path);
        EXPECT_EQ(check.problem,
                  hostile.holdsCode ? CompanyFileProblem::HoldsCode : CompanyFileProblem::OtherSchema);
        EXPECT_EQ(check.detail, hostile.checkFinds);
        EXPECT_EQ(check.version, 19);
        EXPECT_TRUE(Bytes(path) == before) << "the file changed";
    }
}

TEST_F(HostileFileTest, AnOpenRunsNothingPlantedAndRefusesAnotherSchemaNamingFileAndReason)
{
    for (const HostileCompanyFile& hostile : HostileCompanyFiles()) {
        SCOPED_TRACE(hostile.name);
        const std::string path = Make(hostile);
        const std::string before = Bytes(path);
        std::vector<std::string> messages;
        SetMessageHook([&](const std::string& caption, const std::string& text, MessageKind) {
            messages.push_back(caption + "|" + text);
            return kMessageOk;
        });
        const bool opened = Company().Init(path, false, true);
        SetMessageHook({});
        if (*hostile.openFinds == '\0') {
            ASSERT_TRUE(opened);
            EXPECT_TRUE(messages.empty());
            // An edit of an employee, as the store makes it, wakes nothing either.
            ExecOnConnection(Company(), "update recipient_C_1 set name = 'Bea Baker';");
            Company().Close();
            ExpectNothingRan(path);
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_FALSE(Company().isOpen());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0],
                  "Database Error|The database states version 19, but its tables are not those of "
                  "that version: " +
                      std::string(hostile.openFinds) +
                      "\n\nThe database was not updated and has not been changed.\n\n\t" + path);
        EXPECT_TRUE(Bytes(path) == before) << "the file changed";
    }
}

// Another tool re-made a table of employees' forms with its key to the
// employee declared as text: the file is refused, naming the column.
TEST_F(HostileFileTest, AnEmployeeKeyDeclaredAsTextIsRefusedNamingIt)
{
    const struct {
        const char* table;
        const char* column;
    } keys[] = {{"recipient_B_2", "recipient_B_1_FK"},
                {"recipient_B_3", "recipient_B_1_FK"},
                {"recipient_C_2", "Rec_C_1_FK"},
                {"recipient_C_3", "Rec_C_1_FK"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.table);
        const std::string path = (root_ / (std::string(key.table) + ".db")).string();
        std::filesystem::copy_file(file_, path);
        ASSERT_TRUE(Company().Init(path, false, true));
        RedeclareColumns(Company(), key.table, {key.column}, "VARCHAR(12)");
        Company().Close();
        const std::string before = Bytes(path);
        const CompanyFileCheck check = CheckCompanyFile(path);
        EXPECT_EQ(check.problem, CompanyFileProblem::OtherSchema);
        EXPECT_EQ(check.detail, "the column " + std::string(key.column) + " of the table " + key.table +
                                    " is declared VARCHAR(12), not INT.");
        EXPECT_TRUE(Bytes(path) == before) << "the file changed";
    }
}

// Another tool re-made the row that states the version with every column
// TEXT, or with the version as DOUBLE: the version reads as text or as a
// fraction. The file check and an open both refuse the file, naming the
// table and column as they do for any other column of another type.
TEST_F(HostileFileTest, AVersionColumnOfAnotherTypeIsRefusedNamingIt)
{
    const struct {
        const char* name;
        std::vector<std::string> columns;
        const char* type;
    } cases[] = {
        {"every column TEXT", {"pk", "current_version", "in_use", "year", "isBackup", "Test_File"}, "TEXT"},
        {"the version as DOUBLE", {"current_version"}, "DOUBLE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (root_ / (std::string(c.type) + ".db")).string();
        std::filesystem::copy_file(file_, path);
        ASSERT_TRUE(Company().Init(path, false, true));
        RedeclareColumns(Company(), "database", c.columns, c.type);
        Company().Close();
        ASSERT_EQ(Count(path, "select current_version = 19 from database;"), 1);
        const std::string before = Bytes(path);
        const std::string named = "the column current_version of the table database is declared " +
                                  std::string(c.type) + ", not INT.";
        const CompanyFileCheck check = CheckCompanyFile(path);
        EXPECT_EQ(check.problem, CompanyFileProblem::OtherSchema);
        EXPECT_EQ(check.detail, named);
        EXPECT_EQ(check.version, 19);
        std::vector<std::string> messages;
        SetMessageHook([&](const std::string& caption, const std::string& text, MessageKind) {
            messages.push_back(caption + "|" + text);
            return kMessageOk;
        });
        EXPECT_FALSE(Company().Init(path, false, true));
        SetMessageHook({});
        EXPECT_EQ(messages, std::vector<std::string>{"Database Error|The database states version 19, but its "
                                                     "tables are not those of that version: " +
                                                     named +
                                                     "\n\nThe database was not updated and has not been "
                                                     "changed.\n\n\t" +
                                                     path});
        EXPECT_TRUE(Bytes(path) == before) << "the file changed";
    }
}

// The file alone is read as it stands, whatever its path holds that a URI
// would read otherwise: a log beside it, here another copy's that damages
// what SQLite reads, is passed over; a file damaged itself fails. Neither
// the file nor its log changes.
TEST_F(HostileFileTest, TheFileAloneIsCheckedWithoutItsLog)
{
    const std::string employees =
        "with recursive n(i) as (select 10 union all select i + 1 from n where i < 400) "
        "insert into recipient_C_1 (PK, Company_FK, name) select i, 0, hex(randomblob(200)) from n;";
    // The last path starts with "//", which a URI would take for a host.
    const std::string odd = "a?b#c%41 d&immutable=0.db";
    for (const std::string& path :
         {(root_ / "plain.db").string(), (root_ / odd).string(), "/" + (root_ / ("2 " + odd)).string()}) {
        SCOPED_TRACE(path);
        std::filesystem::copy_file(file_, path);
        LeaveLogOfAnotherCopy(path, employees,
                              "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                              "insert into recipient_B_1 (pk, company_FK, respo_name) "
                              "select i, 0, hex(randomblob(200)) from n;");
        const std::string bytes = Bytes(path);
        const std::string log = Bytes(path + "-wal");
        EXPECT_EQ(CheckCompanyFile(path).problem, CompanyFileProblem::Damaged);
        EXPECT_TRUE(FileAlonePassesIntegrityCheck(path));

        std::string damaged = bytes;
        damaged.replace(damaged.size() / 2 / 4096 * 4096, 4096, std::string(4096, '\x5a'));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_FALSE(FileAlonePassesIntegrityCheck(path));
        EXPECT_TRUE(Bytes(path) == damaged);
        EXPECT_TRUE(Bytes(path + "-wal") == log);
    }
    EXPECT_FALSE(FileAlonePassesIntegrityCheck((root_ / "missing.db").string()));
}

} // namespace
} // namespace lw::test

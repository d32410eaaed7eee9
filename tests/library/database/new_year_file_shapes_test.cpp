// A new year started from a prior-year file that another SQLite tool
// reshaped in a way the file check accepts (tables without rowids, a key
// that is the rowid, other declared types, another column order, rows
// numbered anew), and that the program then used for the rest of the year:
// the copy of its employees and recipients stores, row for row, what the
// copy from the program's own file stores.
#include "library/database/company_database.h"
#include "library/interface/company_file_check.h"
#include "support/company_db_fixture.h"
#include "support/reshaped_tables.h"
#include "support/sql_exec.h"

#include <cctype>
#include <filesystem>
#include <sqlite3.h>

namespace {

using lw::test::DeclaredColumn;
using lw::test::TableShape;

const std::vector<std::string> kEmployeeTables = {"recipient_C_1", "recipient_C_2", "recipient_C_3"};
const std::vector<std::string> kRecipientTables = {"recipient_B_1", "recipient_B_2", "recipient_B_3"};
const std::vector<std::string> kMainTables = {"recipient_C_1", "recipient_B_1"};
const std::vector<std::string> kChildTables = {"recipient_C_2", "recipient_C_3", "recipient_B_2",
                                               "recipient_B_3"};

std::vector<std::string> FormTables()
{
    std::vector<std::string> tables = kEmployeeTables;
    tables.insert(tables.end(), kRecipientTables.begin(), kRecipientTables.end());
    return tables;
}

std::string Upper(std::string text)
{
    for (char& ch : text) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return text;
}

// The key declared `type` (its PRIMARY KEY clause included).
std::function<std::string(const DeclaredColumn&)> KeyDeclared(std::string type)
{
    return [type](const DeclaredColumn& c) { return c.key ? c.name + " " + type : lw::test::AsDeclared(c); };
}

// Every other column of that affinity ("INT" or "TEXT") declared `type`.
std::function<std::string(const DeclaredColumn&)> Redeclared(std::string affinity, std::string type)
{
    return [affinity, type](const DeclaredColumn& c) {
        const bool matches =
            !c.key && (affinity == "TEXT" ? Upper(c.type) == "TEXT"
                                          : Upper(c.type).find(affinity) != std::string::npos);
        return matches ? c.name + " " + type : lw::test::AsDeclared(c);
    };
}

struct PriorYearShape {
    const char* name;
    TableShape shape;
    // The tables reshaped: every form table when none. A pointer, not a
    // copy: a copy that could throw after `shape` is made leads GCC 12 to
    // warn falsely that its function may be destroyed uninitialized.
    const std::vector<std::string>* tables = nullptr;
};

const std::vector<PriorYearShape>& Shapes()
{
    static const std::vector<PriorYearShape> shapes = {
        {"tables WITHOUT ROWID", {.withoutRowid = true}},
        {"tables WITHOUT ROWID, the key declared INTEGER",
         {.declare = KeyDeclared("INTEGER PRIMARY KEY"), .withoutRowid = true}},
        {"tables WITHOUT ROWID, the columns in another order",
         {.withoutRowid = true, .reversedColumns = true}},
        {"only the employee and recipient tables WITHOUT ROWID", {.withoutRowid = true}, &kMainTables},
        {"only the line, covered-individual and sponsor tables WITHOUT ROWID",
         {.withoutRowid = true},
         &kChildTables},
        {"the key declared INTEGER PRIMARY KEY",
         {.declare = KeyDeclared("INTEGER PRIMARY KEY"), .renumbered = true}},
        {"integer columns declared BIGINT", {.declare = Redeclared("INT", "BIGINT")}},
        {"text columns declared VARCHAR(30)", {.declare = Redeclared("TEXT", "VARCHAR(30)")}},
        {"columns in another order", {.reversedColumns = true}},
        {"rows numbered anew, as a dump read back numbers them", {.renumbered = true}},
    };
    return shapes;
}

RecipientALEInfo Employee(const std::string& last, const std::string& first, int n, int employer)
{
    RecipientALEInfo e;
    e.setLName(last);
    e.setName(first);
    e.setSSN("321-54-000" + std::to_string(n));
    e.setStreet("1 Elm St  ");
    e.setCity("Dayton");
    e.setCountry(n % 2 == 0 ? "" : "CA");
    e.setCompany_FK(employer);
    e.setPrinted(n % 3 == 0);
    e.setCorrected(n == 4);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setOffCov(period, period == 0 ? "1E" : "1A");
        e.setEmpShare(period, 9000 + n * 10 + period);
    }
    e.setCName(1, first + "son");
    e.setSSN(1, "400-00-000" + std::to_string(n));
    e.setCovered(0, 1, true);
    return e;
}

RecipientGENInfo Recipient(const std::string& last, const std::string& first, int n)
{
    RecipientGENInfo r;
    r.setLName(last);
    r.setName(first);
    r.setSSN("321-55-000" + std::to_string(n));
    r.setCountry(n % 2 == 0 ? "" : "MX");
    r.setSCountry(n == 1 ? "" : "US");
    r.setSName("Sponsor " + std::to_string(n) + "  ");
    r.setSEIN("12-345678" + std::to_string(n));
    r.setPrinted(n % 2 == 1);
    r.setCompany_FK(0);
    r.setCName(2, first + "ina");
    r.setSSN(2, "500-00-000" + std::to_string(n));
    r.setCovered(3, 2, true);
    return r;
}

// What only older editions or other programs leave: NULLs and numbers as
// text, a line row of an employee doubled (the first under another
// employer's key), covered-individual and sponsor rows missing, a covered
// row doubled and one linked to no recipient. A doubled row's keys rise in
// the order the rows were stored, as the program's own rows do.
constexpr const char* kOddRows =
    "update recipient_C_1 set Mname = NULL, StartMonth = '3', SelfCoverage = NULL where pk = 1;"
    "delete from recipient_C_2 where Rec_C_1_FK in (3, 5);"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (50, 3, 7, 'other');"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (51, 3, 0, 'own');"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (52, 5, 7, 'other');"
    "insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, All_Off_Cov) values (53, 5, 1, 'own');"
    "delete from recipient_C_3 where Rec_C_1_FK = 4;"
    "update recipient_B_1 set Mname = NULL, Identity = '12abc' where pk = 1;"
    "delete from recipient_B_2 where recipient_B_1_FK = 2;"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (50, 2, 7, 'first');"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (51, 2, 0, 'later');"
    "insert into recipient_B_2 (pk, recipient_B_1_FK, company_FK, name1) values (60, NULL, 0, 'none');"
    "delete from recipient_B_3 where recipient_B_1_FK = 3;";

// The first row in which two tables differ, as each has it; empty when they
// hold the same rows.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& rows)
{
    for (std::size_t i = 0; i < std::max(expected.size(), rows.size()); ++i) {
        const std::string a = i < expected.size() ? expected[i] : "(none)";
        const std::string b = i < rows.size() ? rows[i] : "(none)";
        if (a != b) {
            return "row " + std::to_string(i) + "\n  the program's file: " + a.substr(0, 600) +
                   "\n  this shape:         " + b.substr(0, 600);
        }
    }
    return {};
}

class NewYearFileShapesTest : public lwtest::CompanyDbTest {
protected:
    void SetUp() override
    {
        CompanyDbTest::SetUp();
        WritePriorYear();
        db_.Close();
        lw::test::ExecOnFile(dbPath(), kOddRows);
        WriteNewYear();
    }

    // Two employers, the first with six employees (its child rows read in
    // one pass) and the second with two (read one by one), keys taken in
    // turn; and a filer with five recipients. Names that differ only in
    // letter case tie in the list, and one employee has no name.
    void WritePriorYear()
    {
        AddCompanies(db_);
        const struct {
            const char* last;
            const char* first;
            int employer;
        } employees[] = {{"Stone", "ann", 0}, {"STONE", "Ann", 0}, {"Ulm", "Zed", 1},   {"Abbot", "Cy", 0},
                         {"", "", 0},         {"Ulm", "amy", 1},   {"stone", "ANN", 0}, {"Birch", "Dee", 0}};
        int n = 0;
        for (const auto& e : employees) {
            ASSERT_TRUE(db_.insertALERecipientInfo(Employee(e.last, e.first, n++, e.employer)));
        }
        n = 0;
        for (const auto& [last, first] : std::vector<std::pair<const char*, const char*>>{
                 {"Oak", "Bea"}, {"OAK", "bea"}, {"Ash", "Al"}, {"", ""}, {"oak", "BEA"}}) {
            ASSERT_TRUE(db_.insertGENRecipientInfo(Recipient(last, first, n++)));
        }
    }

    // The new year's database with its employers and filer, before the copy.
    void WriteNewYear()
    {
        CompanyDatabase1095 made;
        ASSERT_TRUE(made.Init(NewYearBase(), false, true));
        AddCompanies(made);
        made.Close();
    }

    // The two employers and the filer, each of both years under the same key.
    static void AddCompanies(CompanyDatabase1095& db)
    {
        for (const char* name : {"Acme", "Ulm"}) {
            CompanyALEInfo employer;
            employer.setName(name);
            ASSERT_TRUE(db.insertCompanyALEInfo(employer));
        }
        CompanyGENInfo filer;
        filer.setName("Birch");
        ASSERT_TRUE(db.insertCompanyInfo(filer));
    }

    std::string NewYearBase() const { return pathFor("new year.lwdb"); }

    // The program uses the prior year until its end: one employee and one
    // recipient added, one of each deleted.
    static void UseForTheYear(const std::string& prior)
    {
        CompanyDatabase1095 year;
        ASSERT_TRUE(year.Init(prior, false, true));
        ASSERT_TRUE(year.insertALERecipientInfo(Employee("Stone", "Ann", 8, 0)));
        ASSERT_TRUE(year.deleteALERecipient(year.getALERecipientInfo(7)));
        ASSERT_TRUE(year.insertGENRecipientInfo(Recipient("Oak", "Bea", 5)));
        ASSERT_TRUE(year.deleteGENRecipient(year.getGENRecipientInfo(4)));
        year.Close();
    }

    // Start New Year's library step from the prior year into a copy of the
    // new year's database, as the program runs it: the keys checked while
    // the prior year is the open file, then the employees of both employers
    // and the recipients copied from it attached. Gives the new file.
    std::string StartFrom(const std::string& prior, const std::string& name)
    {
        {
            CompanyDatabase1095 open;
            EXPECT_TRUE(open.Init(prior, false, true));
            EXPECT_TRUE(open.hasPlainEmployeeKeys(0));
            EXPECT_TRUE(open.hasPlainEmployeeKeys(1));
            EXPECT_TRUE(open.hasPlainRecipientKeys(0));
            open.Close();
        }
        const std::string started = pathFor(name + " 2025.lwdb");
        std::filesystem::copy_file(NewYearBase(), started);
        CompanyDatabase1095 made;
        EXPECT_TRUE(made.Init(started, false, true));
        EXPECT_TRUE(made.attachPriorYear(prior));
        EXPECT_EQ(made.copyPriorYearEmployees(0, 0), 6) << made.lastErrorReason();
        EXPECT_EQ(made.copyPriorYearEmployees(1, 1), 2) << made.lastErrorReason();
        EXPECT_EQ(made.copyPriorYearRecipients(0, 0), 5) << made.lastErrorReason();
        made.detachPriorYear();
        made.Close();
        return started;
    }
};

TEST_F(NewYearFileShapesTest, EveryShapeTheCheckAcceptsStartsTheYearAsTheProgramsOwnFile)
{
    const std::string own = pathFor("own 2024.lwdb");
    std::filesystem::copy_file(dbPath(), own);
    UseForTheYear(own);
    const std::string expected = StartFrom(own, "own");

    int i = 0;
    for (const PriorYearShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::string prior = pathFor("shape " + std::to_string(++i) + " 2024.lwdb");
        std::filesystem::copy_file(dbPath(), prior);
        lw::test::ReshapeTables(prior, shape.tables != nullptr ? *shape.tables : FormTables(), shape.shape);
        const lw::CompanyFileCheck check = lw::CheckCompanyFile(prior);
        ASSERT_EQ(check.problem, lw::CompanyFileProblem::None) << check.detail;
        UseForTheYear(prior);
        const std::string started = StartFrom(prior, "shape " + std::to_string(i));
        for (const std::string& table : FormTables()) {
            const std::vector<std::string> rows = lw::test::TableRows(expected, table);
            EXPECT_FALSE(rows.empty()) << table;
            EXPECT_EQ(FirstDifference(rows, lw::test::TableRows(started, table)), "") << table;
        }
    }
}

// A copy that fails because the prior year cannot give what it reads names
// the prior year's file, for either family; one that fails on the new file
// does not blame the prior year.
TEST_F(NewYearFileShapesTest, ACopyThatCannotReadThePriorYearNamesItsFile)
{
    const struct {
        const char* name;
        const char* priorYear; // run on the prior year
        const char* newYear;   // run on the new year's connection
        bool recipients;
        bool priorNamed;
        const char* why; // SQLite's reason, which the text keeps
    } cases[] = {
        {"an employee column gone", "alter table recipient_C_1 drop column Mname;", "", false, true, "Mname"},
        {"a covered-individual column gone", "alter table recipient_B_2 drop column Lname18;", "", true, true,
         "Lname18"},
        {"the new file refusing the employees", "",
         "create temp trigger refuse before insert on main.recipient_C_1 begin select raise(abort, "
         "'refused'); "
         "end;",
         false, false, "refused"},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string prior = pathFor("failing " + std::to_string(++i) + " 2024.lwdb");
        std::filesystem::copy_file(dbPath(), prior);
        if (*c.priorYear != 0) {
            lw::test::ExecOnFile(prior, c.priorYear);
        }
        const std::string started = pathFor("failing " + std::to_string(i) + " 2025.lwdb");
        std::filesystem::copy_file(NewYearBase(), started);
        CompanyDatabase1095 made;
        ASSERT_TRUE(made.Init(started, false, true));
        if (*c.newYear != 0) {
            lw::test::ExecOnConnection(made, c.newYear);
        }
        ASSERT_TRUE(made.attachPriorYear(prior));
        EXPECT_EQ(c.recipients ? made.copyPriorYearRecipients(0, 0) : made.copyPriorYearEmployees(0, 0), -1);
        const std::string reason = made.lastErrorReason();
        EXPECT_EQ(reason.find(std::filesystem::canonical(prior).string()) != std::string::npos, c.priorNamed)
            << reason;
        EXPECT_NE(reason.find(c.why), std::string::npos) << reason;
        made.detachPriorYear();
        made.Close();
        EXPECT_TRUE(lw::test::TableRows(started, c.recipients ? "recipient_B_1" : "recipient_C_1").empty());
    }
}

} // namespace

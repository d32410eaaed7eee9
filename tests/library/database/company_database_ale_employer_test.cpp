#include "ale_store_test_support.h"
#include "library/database/message_hook.h"

#include <algorithm>
#include <vector>

namespace {

using lwtest::ExpectColumnsBlank;
using lwtest::ExpectColumnsEqual;
using lwtest::FillColumns;
using EmployerStore = lwtest::AleStoreTest;

// An employer with every stored field given, a designated government entity included.
CompanyALEInfo FullEmployer(int seed)
{
    CompanyALEInfo employer;
    FillColumns(employer, lw::ale::EmployerMainColumns(), seed);
    FillColumns(employer, lw::ale::EmployerMonthlyColumns(), seed);
    FillColumns(employer, lw::ale::EmployerMemberColumns(), seed);
    employer.setIsDesign(true);
    return employer;
}

CompanyALEInfo NamedEmployer(const std::string& name)
{
    CompanyALEInfo employer;
    employer.setName(name);
    return employer;
}

void ExpectSameEmployer(CompanyALEInfo& expected, CompanyALEInfo& actual)
{
    ExpectColumnsEqual(expected, actual, lw::ale::EmployerMainColumns());
    ExpectColumnsEqual(expected, actual, lw::ale::EmployerMonthlyColumns());
    ExpectColumnsEqual(expected, actual, lw::ale::EmployerMemberColumns());
}

std::vector<std::string> Names(const std::vector<CompanyALEInfo>& employers)
{
    return lwtest::Texts(employers, [](CompanyALEInfo& employer) { return employer.getName(); });
}

TEST_F(EmployerStore, FullEmployerRoundTripsThroughInsertReadUpdateAndList)
{
    EXPECT_EQ(db.getCompanyALEPK(), -1);
    EXPECT_EQ(db.getCompanyALEPK_1(), -1);
    EXPECT_EQ(db.getCompanyALEPK_2(), -1);

    CompanyALEInfo entered = FullEmployer(1);
    entered.setPK(42); // a new employer gets the next key whatever the record says
    ASSERT_TRUE(db.insertCompanyALEInfo(entered));
    ASSERT_EQ(db.getCompanyALEPK(), 0);
    EXPECT_EQ(db.getCompanyALEPK_1(), 0);
    EXPECT_EQ(db.getCompanyALEPK_2(), 0);

    CompanyALEInfo expected = entered;
    expected.setSubmissionID(1);
    expected.setRecordID(1);
    expected.setOrgSubmissionID(1);
    CompanyALEInfo read = db.getCompanyALEInfo(0);
    EXPECT_EQ(read.getPK(), 0);
    EXPECT_EQ(read.getType(), 1);
    ExpectSameEmployer(expected, read);

    // Identifying numbers are stored scrambled, member names in clear.
    EXPECT_EQ(value("(select EIN from companies_C_1)"), lwDatabase::ScrambleText(entered.getEIN()));
    EXPECT_EQ(value("(select DesignEIN from companies_C_1)"),
              lwDatabase::ScrambleText(entered.getDesignEIN()));
    EXPECT_EQ(value("(select EIN30 from companies_C_3)"), lwDatabase::ScrambleText(entered.getEIN30()));
    EXPECT_EQ(value("(select name30 from companies_C_3)"), entered.getName30());

    // Every value changes and every flag flips; the first submission stays 1.
    CompanyALEInfo changed = FullEmployer(2);
    changed.setPK(0);
    changed.setOrgSubmissionID(9);
    ASSERT_TRUE(db.updateCompanyALEInfo(changed));
    read = db.getCompanyALEInfo(0);
    expected = changed;
    expected.setOrgSubmissionID(1);
    ExpectSameEmployer(expected, read);
    EXPECT_EQ(rows("companies_C_1"), 1);
    EXPECT_EQ(rows("companies_C_2"), 1);
    EXPECT_EQ(rows("companies_C_3"), 1);

    // The list carries the texts and both child rows, not the flags or numbers.
    std::vector<CompanyALEInfo> list = db.execCompanyALEListQuery("", 0, 0, 0);
    ASSERT_EQ(list.size(), 1u);
    CompanyALEInfo& listed = list[0];
    EXPECT_EQ(listed.getPK(), 0);
    EXPECT_EQ(listed.getType(), 1);
    EXPECT_EQ(listed.getMonthlyPK(), 0);
    EXPECT_EQ(listed.getAGGPK(), 0);
    EXPECT_EQ(listed.getNoOFAdd(), -1);
    EXPECT_FALSE(listed.getValidated() || listed.getPrinted() || listed.getCompleted() || listed.getVoided());
    EXPECT_EQ(listed.getDesignEIN(), changed.getDesignEIN());
    ExpectColumnsEqual(changed, listed, lw::ale::EmployerMonthlyColumns());
    ExpectColumnsEqual(changed, listed, lw::ale::EmployerMemberColumns());
    for (const auto& column : lw::ale::EmployerMainColumns()) {
        if (column.isText()) {
            EXPECT_EQ(column.getText(changed), column.getText(listed)) << column.name;
        }
    }
}

TEST_F(EmployerStore, UpdateStoresMissingChildRowsAndRefusesAnEmployerNotStored)
{
    ASSERT_TRUE(db.insertCompanyALEInfo(FullEmployer(1)));
    ASSERT_TRUE(db.insertCompanyALEInfo(FullEmployer(3)));
    db.runStatement("delete from companies_C_2 where Comp_C_1_FK = 0; "
                    "delete from companies_C_3 where Comp_C_1_FK = 0;");
    CompanyALEInfo changed = FullEmployer(2);
    changed.setPK(0);
    ASSERT_TRUE(db.updateCompanyALEInfo(changed));
    CompanyALEInfo read = db.getCompanyALEInfo(0);
    ExpectColumnsEqual(changed, read, lw::ale::EmployerMonthlyColumns());
    ExpectColumnsEqual(changed, read, lw::ale::EmployerMemberColumns());
    EXPECT_EQ(rows("companies_C_2"), 2);
    EXPECT_EQ(rows("companies_C_3"), 2);

    changed.setPK(7);
    EXPECT_FALSE(db.updateCompanyALEInfo(changed));
    EXPECT_EQ(rows("companies_C_1"), 2);
    EXPECT_EQ(rows("companies_C_2"), 2);
}

TEST_F(EmployerStore, MissingEmployerReadsWithoutKey)
{
    CompanyALEInfo read = db.getCompanyALEInfo(5);
    EXPECT_EQ(read.getPK(), -1);
    EXPECT_EQ(read.getType(), 1);
    EXPECT_EQ(read.getNoOFAdd(), -1);
    ExpectColumnsBlank(read, lw::ale::EmployerMonthlyColumns());
    ExpectColumnsBlank(read, lw::ale::EmployerMemberColumns());
    EXPECT_EQ(read.getName(), "");
}

TEST_F(EmployerStore, StoredFlagsReadSetOnlyAboveZero)
{
    CompanyALEInfo entered = NamedEmployer("Flags");
    entered.setDesignName("Entity");
    entered.setIsDesign(true);
    ASSERT_TRUE(db.insertCompanyALEInfo(entered));
    db.runStatement("update companies_C_1 set Is_ALE = 2, Aggr_ALE = -1, Aggr_ALE_No = NULL, validated = 0, "
                    "printed = 1, IsDesign = 0, no_of_add = NULL;");
    db.runStatement(
        "update companies_C_2 set All_months_Cover = 2, Jan_Flag_Cover_No = -1, Feb_Aggr_Group_Ind = "
        "NULL, Dec_Flag_Cover = 1;");

    CompanyALEInfo read = db.getCompanyALEInfo(0);
    EXPECT_TRUE(read.getIsMember());
    EXPECT_FALSE(read.getIsGroup());
    EXPECT_FALSE(read.getIsGroupNo());
    EXPECT_FALSE(read.getValidated());
    EXPECT_TRUE(read.getPrinted());
    EXPECT_FALSE(read.getIsDesign());
    EXPECT_EQ(read.getNoOFAdd(), -1);
    EXPECT_TRUE(read.getAllCover());
    EXPECT_FALSE(read.getJanCoverNo());
    EXPECT_FALSE(read.getFebAgg());
    EXPECT_TRUE(read.getDecCover());
    // Without the designated-entity flag its stored texts are not read; the list shows them.
    EXPECT_EQ(read.getDesignName(), "");
    EXPECT_EQ(db.execCompanyALEListQuery("", 0, 0, 0).at(0).getDesignName(), "Entity");
}

TEST_F(EmployerStore, StoredTextsLoseTrailingBlanks)
{
    const struct {
        const char* entered;
        const char* stored;
    } cases[] = {
        {"Acme  ", "Acme"}, {"Acme\t ", "Acme"}, {"Acme\t", "Acme\t"},
        {" Acme", " Acme"}, {" ", " "},          {"  ", ""},
    };
    for (const auto& c : cases) {
        CompanyALEInfo entered = NamedEmployer(c.entered);
        entered.setEIN("123456789 ");
        entered.setAllCount("12 ");
        entered.setAllSec("A "); // the relief indicator is kept as entered
        entered.setName5("Member  ");
        entered.setEIN5("987654321 ");
        ASSERT_TRUE(db.insertCompanyALEInfo(entered));
        EXPECT_EQ(entered.getName(), c.entered); // the caller's record is left alone
        CompanyALEInfo read = db.getCompanyALEInfo(db.getCompanyALEPK());
        EXPECT_EQ(read.getName(), c.stored) << '"' << c.entered << '"';
        EXPECT_EQ(read.getEIN(), "123456789");
        EXPECT_EQ(read.getAllCount(), "12");
        EXPECT_EQ(read.getAllSec(), "A ");
        EXPECT_EQ(read.getName5(), "Member");
        EXPECT_EQ(read.getEIN5(), "987654321");
    }
    CompanyALEInfo changed = db.getCompanyALEInfo(0);
    changed.setName("Beta   ");
    ASSERT_TRUE(db.updateCompanyALEInfo(changed));
    EXPECT_EQ(db.getCompanyALEInfo(0).getName(), "Beta");
}

TEST_F(EmployerStore, FailedChildRowLeavesNoEmployer)
{
    db.runStatement(
        "create temp trigger refuse before insert on companies_C_3 begin select raise(abort, 'no'); end;");
    EXPECT_FALSE(db.insertCompanyALEInfo(FullEmployer(1)));
    EXPECT_EQ(rows("companies_C_1"), 0);
    EXPECT_EQ(rows("companies_C_2"), 0);
    EXPECT_EQ(db.transactionDepth(), 0);

    db.runStatement("drop trigger refuse;");
    ASSERT_TRUE(db.insertCompanyALEInfo(NamedEmployer("Kept")));
    db.runStatement(
        "create temp trigger refuse before update on companies_C_3 begin select raise(abort, 'no'); end;");
    CompanyALEInfo changed = db.getCompanyALEInfo(0);
    changed.setName("Lost");
    changed.setAllCount("5");
    EXPECT_FALSE(db.updateCompanyALEInfo(changed));
    CompanyALEInfo read = db.getCompanyALEInfo(0);
    EXPECT_EQ(read.getName(), "Kept");
    EXPECT_EQ(read.getAllCount(), "");
    EXPECT_EQ(db.transactionDepth(), 0);
}

TEST_F(EmployerStore, DeleteRefusedWhileEmployeesRemain)
{
    std::vector<std::string> shown;
    lw::SetMessageHook([&](const std::string& caption, const std::string& text, lw::MessageKind) {
        shown.push_back(caption + "|" + text);
        return lw::kMessageOk;
    });
    ASSERT_TRUE(db.insertCompanyALEInfo(NamedEmployer("Empty")));
    ASSERT_TRUE(db.insertCompanyALEInfo(NamedEmployer("Staffed")));
    db.runStatement("insert into recipient_C_1 (pk, Company_FK, name, printed) values (0, 1, 'One', 1);");
    db.runStatement("insert into recipient_C_1 (pk, Company_FK, name, printed) values (1, 1, 'Two', 0);");
    CompanyALEInfo empty = db.getCompanyALEInfo(0);
    CompanyALEInfo staffed = db.getCompanyALEInfo(1);

    EXPECT_EQ(db.deleteALECompanyInfo1(empty), 0);
    EXPECT_EQ(db.deleteALECompanyInfo1(staffed), 1);
    EXPECT_EQ(db.getNumberofALEEmployee(1), 1);
    EXPECT_EQ(db.GetCompanyALEListCount(), 2);

    EXPECT_FALSE(db.deleteALECompanyInfo(staffed));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Employer Delete Error.|You cannot delete this employer since there are employee's still "
              "associated with it (You must delete all employee's from employer before deleting the "
              "employer.");
    EXPECT_EQ(rows("companies_C_1"), 2);
    EXPECT_EQ(db.transactionDepth(), 0);

    EXPECT_TRUE(db.deleteALECompanyInfo(empty));
    EXPECT_EQ(rows("companies_C_1"), 1);
    EXPECT_EQ(rows("companies_C_2"), 1);
    EXPECT_EQ(rows("companies_C_3"), 1);
    EXPECT_EQ(value("(select Comp_C_1_FK from companies_C_2)"), "1");

    // The store stays usable: the next save commits for another connection to see.
    ASSERT_TRUE(db.insertCompanyALEInfo(NamedEmployer("Next")));
    lwtest::RawDb other(pathFor("company.db"));
    EXPECT_EQ(lwtest::Scalar(other, "select name from companies_C_1 where pk = 2;"), "Next");

    // Without child rows, or without the employer at all, a delete simply goes ahead.
    db.runStatement("delete from recipient_C_1;");
    db.runStatement("delete from companies_C_2; delete from companies_C_3;");
    EXPECT_TRUE(db.deleteALECompanyInfo(staffed));
    EXPECT_TRUE(db.deleteALECompanyInfo(staffed));
    EXPECT_EQ(Names(db.execCompanyALEListQuery("", 0, 0, 0)), std::vector<std::string>{"Next"});
    EXPECT_EQ(shown.size(), 1u);
    lw::SetMessageHook({});
}

TEST_F(EmployerStore, ListFiltersByStatusOnStoredRows)
{
    const struct {
        const char* name;
        bool printed, completed, validated, voided, corrected;
    } employers[] = {
        {"Alpha", true, false, false, false, false},
        {"Bravo", false, true, true, false, false},
        {"Charlie", false, false, false, true, true},
        {"Delta", false, false, false, false, false},
    };
    for (const auto& e : employers) {
        CompanyALEInfo employer = NamedEmployer(e.name);
        employer.setPrinted(e.printed);
        employer.setCompleted(e.completed);
        employer.setValidated(e.validated);
        employer.setVoided(e.voided);
        employer.setCorrected(e.corrected);
        ASSERT_TRUE(db.insertCompanyALEInfo(employer));
    }
    using Names_ = std::vector<std::string>;
    const Names_ all = {"Alpha", "Bravo", "Charlie", "Delta"};
    const struct {
        int filter;
        Names_ names;
    } cases[] = {
        {0, all},          {1, {"Bravo", "Charlie", "Delta"}},
        {2, {"Alpha"}},    {3, {"Alpha", "Charlie", "Delta"}},
        {4, {"Bravo"}},    {5, {"Alpha", "Charlie", "Delta"}},
        {6, {"Bravo"}},    {7, {"Alpha", "Bravo", "Delta"}},
        {8, {"Charlie"}},  {9, {"Alpha", "Bravo", "Delta"}},
        {10, {"Charlie"}}, {11, all},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(db.execCompanyALEListQuery("", 0, 0, c.filter)), c.names) << "filter " << c.filter;
    }
}

TEST_F(EmployerStore, ListMatchesNamePatternInEitherOrder)
{
    for (const char* name : {"Green Farm", "FARMERS", "farmhouse", "Oak's Farm", "Dairy"}) {
        ASSERT_TRUE(db.insertCompanyALEInfo(NamedEmployer(name)));
    }
    db.runStatement("insert into companies_C_1 (pk, name) values (9, NULL);");
    const struct {
        const char* pattern;
        int direction;
        std::vector<std::string> names;
    } cases[] = {
        {"", 0, {"Dairy", "FARMERS", "farmhouse", "Green Farm", "Oak's Farm"}},
        {"", 1, {"Oak's Farm", "Green Farm", "farmhouse", "FARMERS", "Dairy"}},
        {"", 2, {"Dairy", "FARMERS", "farmhouse", "Green Farm", "Oak's Farm"}},
        {"farm", 0, {"FARMERS", "farmhouse", "Green Farm", "Oak's Farm"}},
        {"*Farm", 0, {"Green Farm", "Oak's Farm"}},
        {"*farm*", 1, {"Oak's Farm", "Green Farm", "farmhouse", "FARMERS"}},
        {"Oak's", 0, {"Oak's Farm"}},
        {"F*S", 0, {"FARMERS"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Names(db.execCompanyALEListQuery(c.pattern, c.direction, 7, 0)), c.names)
            << c.pattern << " " << c.direction;
    }
    // Each listed employer carries its own child rows.
    CompanyALEInfo dairy = db.getCompanyALEInfo(4);
    dairy.setJanCount("4");
    dairy.setName3("Sister");
    ASSERT_TRUE(db.updateCompanyALEInfo(dairy));
    for (auto& listed : db.execCompanyALEListQuery("", 1, 0, 0)) {
        EXPECT_EQ(listed.getJanCount(), listed.getPK() == 4 ? "4" : "") << listed.getName();
        EXPECT_EQ(listed.getName3(), listed.getPK() == 4 ? "Sister" : "") << listed.getName();
    }
}

} // namespace

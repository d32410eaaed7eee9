// The Form 1094-B filer store on real company database files.

#include "database_test_support.h"
#include "library/database/company_database_gen_columns.h"
#include "support/company_db_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace genstore = lw::genstore;

class FilerStoreTest : public lwtest::CompanyDbTest {
protected:
    static CompanyGENInfo Filer(const std::string& name)
    {
        CompanyGENInfo filer;
        filer.setName(name);
        filer.setTaxID1("12-3456789");
        filer.setIssuerName(name + " Issuer");
        filer.setIssuerEIN("98-7654321");
        return filer;
    }

    std::string raw(const std::string& sql) const
    {
        lwtest::RawDb raw(dbPath());
        return lwtest::Scalar(raw, sql);
    }

    std::vector<std::string> listedNames(const std::string& pattern, int direction)
    {
        std::vector<std::string> names;
        for (CompanyGENInfo filer : db_.execCompanyListQuery(pattern, direction, 0)) {
            names.push_back(filer.getName());
        }
        return names;
    }
};

TEST_F(FilerStoreTest, KeysStartAtZeroIgnoreTheRecordAndReuseADeletedTopKey)
{
    EXPECT_EQ(db_.getGENCompanyPK(), -1);
    EXPECT_EQ(db_.getIssuerPK(), -1);

    CompanyGENInfo first = Filer("First");
    first.setPK(42);
    first.setSubmissionID(7);
    first.setRecordID(8);
    first.setOrgSubmissionID(9);
    db_.insertCompanyInfo(first);
    EXPECT_EQ(db_.getGENCompanyPK(), 0);
    EXPECT_EQ(db_.getIssuerPK(), 0);
    EXPECT_EQ(raw("select SubmissionID || Record_Id || Orig_SubmissionID from companies_B where pk = 0"),
              "111");
    EXPECT_EQ(raw("select Company_FK from Companies_B_Issuer where pk = 0"), "0");

    db_.insertCompanyInfo(Filer("Second"));
    EXPECT_EQ(db_.getGENCompanyPK(), 1);
    EXPECT_EQ(db_.GetCompanyGENListCount(), 2);

    db_.deleteCompanyInfo(db_.getCompanyInfo(1));
    EXPECT_EQ(db_.getGENCompanyPK(), 0);
    EXPECT_EQ(raw("select count(*) from Companies_B_Issuer"), "1");
    db_.insertCompanyInfo(Filer("Third"));
    EXPECT_EQ(db_.getCompanyInfo(1).getName(), "Third");
    EXPECT_EQ(db_.getCompanyInfo(1).getIssuerName(), "Third Issuer");
}

TEST_F(FilerStoreTest, InsertTrimsWhatThePassTrimsAndScramblesTheNumbers)
{
    CompanyGENInfo filer;
    for (const auto* columns : {&genstore::FilerColumns(), &genstore::IssuerColumns()}) {
        for (const auto& column : *columns) {
            if (column.isText()) {
                column.setText(filer, std::string(column.name) + "'s value  ");
            }
        }
    }
    filer.setValidated(true);
    filer.setnot_US_gencheck(true);
    db_.insertCompanyInfo(filer);

    lwtest::RawDb file(dbPath());
    for (const auto& [table, columns] : {std::pair{"companies_B", &genstore::FilerColumns()},
                                         std::pair{"Companies_B_Issuer", &genstore::IssuerColumns()}}) {
        for (const auto& column : *columns) {
            if (!column.isText()) {
                continue;
            }
            std::string expected =
                std::string(column.name) + "'s value" + (column.has(genstore::kTrim) ? "" : "  ");
            if (column.kind == genstore::ColumnKind::Scrambled) {
                expected = lwDatabase::ScrambleText(expected);
            }
            EXPECT_EQ(lwtest::Scalar(file, std::string("select ") + column.name + " from " + table), expected)
                << column.name;
        }
    }
    // What the pass leaves alone keeps its spaces.
    EXPECT_EQ(lwtest::Scalar(file, "select contactmiddle from companies_B"), "contactmiddle's value  ");
    EXPECT_EQ(lwtest::Scalar(file, "select name from companies_B"), "name's value");

    CompanyGENInfo read = db_.getCompanyInfo(0);
    EXPECT_EQ(read.getTaxID1(), "EIN's value");
    EXPECT_EQ(read.getIssuerEIN(), "Issuer_SSN's value");
    EXPECT_EQ(read.getContactmiddle(), "contactmiddle's value  ");
    EXPECT_TRUE(read.getValidated());
    EXPECT_TRUE(read.getnot_US_gencheck());
    EXPECT_EQ(read.getPK(), 0);
    EXPECT_EQ(read.getIssuerPK(), 0);
    EXPECT_EQ(read.getType(), 0);
    EXPECT_EQ(read.getPhone(), "");
    EXPECT_EQ(read.getFilingMode(), CompanyGENInfo().getFilingMode());
}

TEST_F(FilerStoreTest, AMissingFilerReadsAsBlanks)
{
    CompanyGENInfo read = db_.getCompanyInfo(5);
    EXPECT_EQ(read.getName(), "");
    EXPECT_EQ(read.getIssuerName(), "");
    EXPECT_EQ(read.getPK(), -1);
    EXPECT_EQ(read.getIssuerPK(), -1);
    EXPECT_EQ(read.getSubmissionID(), -1);
    EXPECT_EQ(read.getRecordID(), -1);
    EXPECT_EQ(read.getOrgSubmissionID(), -1);
    EXPECT_FALSE(read.getValidated());
    EXPECT_EQ(read.getType(), 0);
}

TEST_F(FilerStoreTest, UpdateRewritesBothRowsAndRecreatesAMissingIssuerRow)
{
    db_.insertCompanyInfo(Filer("Before"));
    CompanyGENInfo filer = db_.getCompanyInfo(0);
    filer.setName("After  ");
    filer.setIssuerCity("Dayton");
    filer.setSubmissionID(12);
    db_.updateCompanyInfo(filer);
    CompanyGENInfo read = db_.getCompanyInfo(0);
    EXPECT_EQ(read.getName(), "After");
    EXPECT_EQ(read.getIssuerCity(), "Dayton");
    EXPECT_EQ(read.getSubmissionID(), 12);
    EXPECT_EQ(read.getOrgSubmissionID(), 1);

    db_.runStatement("delete from Companies_B_Issuer;");
    filer.setIssuerName("Kept Issuer  ");
    EXPECT_TRUE(db_.updateCompanyInfo(filer));
    read = db_.getCompanyInfo(0);
    EXPECT_EQ(read.getIssuerName(), "Kept Issuer");
    EXPECT_EQ(read.getIssuerEIN(), "98-7654321");
    EXPECT_EQ(read.getIssuerPK(), 0);

    // An update of a filer that is not stored creates nothing and says so.
    filer.setPK(9);
    EXPECT_FALSE(db_.updateCompanyInfo(filer));
    EXPECT_EQ(raw("select count(*) from companies_B"), "1");
    EXPECT_EQ(raw("select count(*) from Companies_B_Issuer"), "1");
}

TEST_F(FilerStoreTest, AFailedIssuerRowLeavesNoFiler)
{
    db_.runStatement("create temp trigger refuse before insert on Companies_B_Issuer begin "
                     "select raise(abort, 'refused'); end;");
    db_.insertCompanyInfo(Filer("Lonely"));
    EXPECT_EQ(raw("select count(*) from companies_B"), "0");
    EXPECT_EQ(db_.transactionDepth(), 0);

    // The failure left no transaction behind: the next write lands.
    db_.runStatement("drop trigger refuse;");
    db_.insertCompanyInfo(Filer("Second try"));
    EXPECT_EQ(raw("select count(*) from companies_B"), "1");
}

TEST_F(FilerStoreTest, ListPatternsAndDirections)
{
    for (const char* name : {"Smith", "smyth", "Smooth", "Goldsmith", "O'Neil", "Baker"}) {
        db_.insertCompanyInfo(Filer(name));
    }
    using Names = std::vector<std::string>;
    const struct {
        const char* pattern;
        Names ascending;
    } cases[] = {
        {"", {"Baker", "Goldsmith", "O'Neil", "Smith", "Smooth", "smyth"}},
        {"Sm*th", {"Smith", "Smooth", "smyth"}},
        {"*th", {"Goldsmith", "Smith", "Smooth", "smyth"}},
        {"sm", {"Smith", "Smooth", "smyth"}},
        {"O'N", {"O'Neil"}},
        {"x' or '1'='1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listedNames(c.pattern, 0), c.ascending) << c.pattern;
        EXPECT_EQ(listedNames(c.pattern, 2), c.ascending) << c.pattern;
        EXPECT_EQ(listedNames(c.pattern, 1), Names(c.ascending.rbegin(), c.ascending.rend())) << c.pattern;
    }

    // Listed filers carry their own issuer row and plain numbers.
    for (CompanyGENInfo filer : db_.execCompanyListQuery("", 0, 0)) {
        EXPECT_EQ(filer.getIssuerName(), filer.getName() + " Issuer");
        EXPECT_EQ(filer.getIssuerPK(), filer.getPK());
        EXPECT_EQ(filer.getTaxID1(), "12-3456789");
        EXPECT_EQ(filer.getType(), 0);
    }
}

TEST_F(FilerStoreTest, CompanyListFallsBackToForm1094CEmployers)
{
    std::vector<COMPANYLISTSTRUCT> list(3);
    EXPECT_EQ(db_.GetCompanyList(list), 0);
    EXPECT_TRUE(list.empty());

    db_.runStatement("insert into companies_C_1 (pk, name, EIN) values (0, 'Employer C', '" +
                     lwDatabase::ScrambleText("11-1111111") + "');");
    ASSERT_EQ(db_.GetCompanyList(list), 1);
    EXPECT_EQ(list[0].Name, "Employer C");
    EXPECT_EQ(list[0].EIN, "11-1111111");

    db_.insertCompanyInfo(Filer("Zeta"));
    db_.insertCompanyInfo(Filer("Alpha"));
    ASSERT_EQ(db_.GetCompanyList(list), 2);
    EXPECT_EQ(list[0].Name, "Zeta");
    EXPECT_EQ(list[1].Name, "Alpha");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list[i].PK, i);
        EXPECT_EQ(list[i].Index, i);
        EXPECT_EQ(list[i].Spare, 0);
        EXPECT_EQ(list[i].EIN, "12-3456789");
    }
}

TEST_F(FilerStoreTest, AFilerWithRecipientsIsNotDeleted)
{
    db_.insertCompanyInfo(Filer("Busy"));
    db_.insertCompanyInfo(Filer("Idle"));
    RecipientGENInfo recipient;
    recipient.setCompany_FK(0);
    db_.insertGENRecipientInfo(recipient);

    EXPECT_EQ(db_.deleteCompanyInfo1(db_.getCompanyInfo(0)), 1);
    db_.deleteCompanyInfo(db_.getCompanyInfo(0));
    EXPECT_EQ(db_.getCompanyInfo(0).getName(), "Busy");
    EXPECT_EQ(db_.getCompanyInfo(0).getIssuerName(), "Busy Issuer");

    EXPECT_EQ(db_.deleteCompanyInfo1(db_.getCompanyInfo(1)), 0);
    db_.deleteCompanyInfo(db_.getCompanyInfo(1));
    EXPECT_EQ(db_.GetCompanyGENListCount(), 1);
    EXPECT_EQ(raw("select count(*) from Companies_B_Issuer where Company_FK = 1"), "0");
}

} // namespace

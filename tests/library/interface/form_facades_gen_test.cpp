#include "library/interface/form_facades_gen.h"
#include "tests/library/interface/facade_fixture.h"

#include <algorithm>

namespace {

using lw::test::FacadeTest;
using lw::test::LastNames;
using lw::test::Names;

CompanyGENInfo Filer(const std::string& name, const std::string& ein)
{
    CompanyGENInfo filer;
    filer.setName(name);
    filer.setTaxID1(ein);
    filer.setCountry("US");
    return filer;
}

RecipientGENInfo Recipient(int filerKey, const std::string& first, const std::string& last)
{
    RecipientGENInfo recipient;
    recipient.setCompany_FK(filerKey);
    recipient.setName(first);
    recipient.setLName(last);
    recipient.setSSN("123-45-6789");
    recipient.setCountry("US");
    return recipient;
}

class GenFacadesTest : public FacadeTest {
protected:
    CompanyGENFrameClass filers;
    RecipientGENFrameClass recipients;
};

TEST_F(GenFacadesTest, EmptyDatabase)
{
    EXPECT_EQ(filers.GetCompanyPK(), -1);
    EXPECT_EQ(filers.GetCompanyListCount(), 0);
    EXPECT_EQ(filers.OnInitDialog().getName(), "");
    EXPECT_TRUE(filers.FillCompanyList("", 0).empty());
    EXPECT_EQ(recipients.getGENRecipientPK(), -1);
    EXPECT_EQ(recipients.OnInitDialog().getPK(), -1);
    // Navigation without a filer gives nothing rather than reading past the list.
    EXPECT_TRUE(recipients.nextGENRecipient({}, 0).empty());
}

TEST_F(GenFacadesTest, FilersAreAddedListedLoadedAndUpdated)
{
    EXPECT_EQ(filers.AddCompanyInfo(Filer("Acme", "12-3456789")), 0); // the new key
    EXPECT_EQ(filers.AddCompanyInfo(Filer("Beta", "98-7654321")), 1);
    EXPECT_EQ(filers.GetCompanyListCount(), 2);
    EXPECT_EQ(filers.GetCompanyPK(), 1);

    EXPECT_EQ(Names(filers.FillCompanyList("", 0)), (std::vector<std::string>{"Acme", "Beta"}));
    EXPECT_EQ(Names(filers.FillCompanyList("", 1)), (std::vector<std::string>{"Beta", "Acme"}));
    EXPECT_EQ(Names(filers.FillCompanyList("B*", 0)), (std::vector<std::string>{"Beta"}));

    // The first filer has key 0, which OnInitDialog loads.
    const CompanyGENInfo first = filers.OnInitDialog();
    EXPECT_EQ(first.getName(), "Acme");
    EXPECT_EQ(first.getTaxID1(), "12-3456789");
    CompanyGENInfo beta = filers.CompanytoViewInfo(1);
    EXPECT_EQ(beta.getName(), "Beta");

    beta.setName("Beta Health");
    EXPECT_EQ(filers.UpdateCompanyInfo(beta), 1);
    EXPECT_EQ(filers.CompanytoViewInfo(1).getName(), "Beta Health");

    std::vector<COMPANYLISTSTRUCT> inUse;
    EXPECT_EQ(filers.GetCompanyListCountInuse(inUse), 2);
    ASSERT_EQ(inUse.size(), 2u);
    EXPECT_EQ(inUse[1].Name, "Beta Health");

    // Copies of a facade keep their own current record.
    CompanyGENFrameClass copy = filers;
    filers.CompanytoViewInfo(0);
    EXPECT_EQ(copy.CompanytoViewInfo(1).getName(), "Beta Health");
}

TEST_F(GenFacadesTest, RecipientsAreAddedNavigatedUpdatedAndDeletedBeforeTheirFiler)
{
    ASSERT_EQ(filers.AddCompanyInfo(Filer("Acme", "12-3456789")), 0);
    ASSERT_EQ(filers.AddCompanyInfo(Filer("Beta", "98-7654321")), 1);
    for (const char* last : {"Cole", "Adams", "Baker"}) {
        EXPECT_EQ(recipients.AddRecipientGENInfo(Recipient(0, "Pat", last)), 1);
    }
    EXPECT_EQ(recipients.AddRecipientGENInfo(Recipient(1, "Lee", "Young")), 1);
    EXPECT_EQ(recipients.getGENRecipientPK(), 3);
    EXPECT_EQ(recipients.GetRecipientListCount(0), 3);
    EXPECT_EQ(recipients.getGENRecipients(0).size(), 3u);

    const std::vector<CompanyGENInfo> both = {filers.CompanytoViewInfo(0), filers.CompanytoViewInfo(1)};
    EXPECT_EQ(recipients.FillGENRecipientList(both, "", 0, 0).size(), 4u);
    EXPECT_EQ(recipients.FillGENRecipientListimportprior({both[1]}, "", 0, 0).size(), 1u);

    // Navigation follows the first filer only, in ascending order.
    const std::vector<RecipientGENInfo> steps = recipients.nextGENRecipient(both, 0);
    EXPECT_EQ(LastNames(steps), (std::vector<std::string>{"Adams", "Baker", "Cole"}));

    RecipientGENInfo adams = recipients.GetpreviousGENRecipient(7, steps.front().getPK());
    EXPECT_EQ(adams.getLName(), "Adams");
    EXPECT_EQ(recipients.OnInitDialog().getLName(), "Adams");
    EXPECT_EQ(recipients.GetnextGENRecipient(steps[1].getPK()).getLName(), "Baker");

    adams.setName("Morgan");
    EXPECT_EQ(recipients.UpdateRecipientGENInfo(adams), 1);
    EXPECT_EQ(recipients.GetRecipientInfoToView(adams.getPK()).getName(), "Morgan");

    // A filer with recipients stays, and the facade says so.
    const CompanyGENInfo acme = filers.CompanytoViewInfo(0);
    EXPECT_EQ(filers.DeleteCompanyInfo1(acme), 1);
    EXPECT_EQ(filers.DeleteCompanyInfo(acme), 0);
    EXPECT_EQ(filers.GetCompanyListCount(), 2);

    for (const RecipientGENInfo& recipient : recipients.getGENRecipients(0)) {
        EXPECT_EQ(recipients.DeleteRecipientInfo(recipient), 1);
    }
    EXPECT_EQ(filers.DeleteCompanyInfo1(acme), 0);
    EXPECT_EQ(filers.DeleteCompanyInfo(acme), 1);
    EXPECT_EQ(Names(filers.FillCompanyList("", 0)), (std::vector<std::string>{"Beta"}));
}

TEST_F(GenFacadesTest, ClosedDatabaseGivesFailureValues)
{
    ASSERT_EQ(filers.AddCompanyInfo(Filer("Acme", "12-3456789")), 0);
    const CompanyGENInfo acme = filers.OnInitDialog();
    Company().Close();

    EXPECT_EQ(filers.AddCompanyInfo(Filer("Beta", "98-7654321")), -1);
    EXPECT_EQ(filers.UpdateCompanyInfo(acme), 0);
    EXPECT_EQ(filers.DeleteCompanyInfo(acme), 0);
    EXPECT_EQ(filers.OnInitDialog().getName(), ""); // the empty record becomes current
    EXPECT_TRUE(filers.FillCompanyList("", 0).empty());
    EXPECT_EQ(recipients.AddRecipientGENInfo(Recipient(0, "Pat", "Adams")), 0);
    EXPECT_EQ(recipients.UpdateRecipientGENInfo(Recipient(0, "Pat", "Adams")), 0);
    EXPECT_TRUE(recipients.nextGENRecipient({acme}, 0).empty());
}

} // namespace

#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "library/interface/import_facades.h"
#include "tests/library/interface/facade_fixture.h"

#include <cstdlib>
#include <functional>
#include <sqlite3.h>

namespace {

using lw::test::FacadeTest;

class ImportFacadesTest : public FacadeTest {
protected:
    void TearDown() override
    {
        // Leave no level open for the next test.
        while (Company().transactionDepth() > 0 && imports.Committransaction() == 1) {
        }
        FacadeTest::TearDown();
    }

    ImportRecALEclass imports;
};

TEST_F(ImportFacadesTest, TransactionStaysOpenUntilEveryLevelIsCommitted)
{
    EXPECT_EQ(imports.Committransaction(), 1); // nothing open: nothing to do
    ASSERT_EQ(imports.Begintransaction(), 1);
    ASSERT_EQ(ImportCompGENclass().Begintransaction(), 1); // the classes share it
    EXPECT_EQ(Company().transactionDepth(), 2);

    // A store write nests inside the import's transaction.
    CompanyGENInfo filer;
    filer.setName("Acme");
    EXPECT_EQ(CompanyGENFrameClass().AddCompanyInfo(filer), 0);
    EXPECT_EQ(Company().transactionDepth(), 2);

    EXPECT_EQ(imports.Committransaction(), 1);
    EXPECT_EQ(Company().transactionDepth(), 1);
    EXPECT_EQ(imports.Committransaction(), 1);
    EXPECT_EQ(Company().transactionDepth(), 0);

    // Committed: another connection sees the filer.
    Company().Close();
    ASSERT_TRUE(Company().Init(file_, false, true));
    EXPECT_EQ(CompanyGENFrameClass().GetCompanyListCount(), 1);
}

TEST_F(ImportFacadesTest, ClosedDatabaseCannotBeginAnImport)
{
    Company().Close();
    EXPECT_EQ(imports.Begintransaction(), 0);
    EXPECT_EQ(imports.Committransaction(), 1);
}

TEST_F(ImportFacadesTest, ImportStillOpenWhenTheProgramEndsIsRolledBack)
{
    Company().Close();
    EXPECT_EXIT(
        {
            if (!Company().Init(file_, false, true) || imports.Begintransaction() != 1 ||
                imports.Begintransaction() != 1 || !Company().SetName("Imported")) {
                std::_Exit(2);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(Company().Init(file_, false, true));
    EXPECT_NE(Company().GetName(), "Imported");
}

// A command's transaction waits out another connection's reader as well as
// its writer, so that its commit never waits for one; once it has begun,
// another connection can neither read nor write the file until it ends.
TEST_F(ImportFacadesTest, TryBeginWaitsOutReadersAndWritersAndHoldsTheFileToTheCommit)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    const auto run = [other](const char* sql) { return sqlite3_exec(other, sql, nullptr, nullptr, nullptr); };
    const struct {
        const char* holds;
        const char* begin;
    } cases[] = {
        {"a reader", "begin; select count(*) from sqlite_master;"},
        {"a writer", "begin immediate;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds);
        ASSERT_EQ(run(c.begin), SQLITE_OK);
        EXPECT_EQ(imports.TryBegintransaction(50), ImportTransactionFacade::kBusy);
        EXPECT_EQ(Company().transactionDepth(), 0);
        ASSERT_EQ(run("rollback;"), SQLITE_OK);
    }

    ASSERT_EQ(imports.TryBegintransaction(50), 1);
    EXPECT_TRUE(Company().SetName("Stored"));
    sqlite3_busy_timeout(other, 0);
    EXPECT_EQ(run("select count(*) from sqlite_master;"), SQLITE_BUSY);
    EXPECT_EQ(imports.Committransaction(), 1);
    EXPECT_EQ(run("select count(*) from sqlite_master;"), SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(ImportFacadesTest, SavedColumnListsOfEachKind)
{
    ImportCompGENclass filers;
    ImportCompALEclass employers;
    ImportRecGENclass recipients;
    const struct {
        const char* kind;
        std::function<std::vector<int>(std::vector<int>)> save;
        std::function<std::vector<int>()> load;
    } kinds[] = {
        {"1094-B", [&](std::vector<int> l) { return filers.InsertcompImportList(l); },
         [&] {
             return filers.SelectimportComplist({4, 4, 4});
         }},
        {"1094-C", [&](std::vector<int> l) { return employers.InsertcompImportList(l); },
         [&] { return employers.SelectimportComplist(); }},
        {"1095-B", [&](std::vector<int> l) { return recipients.InsertcompImportList2(l); },
         [&] { return recipients.SelectimportComplist2(); }},
        {"1095-C", [&](std::vector<int> l) { return imports.InsertcompImportList3(l); },
         [&] { return imports.SelectimportComplist3(); }},
    };
    for (const auto& kind : kinds) {
        EXPECT_TRUE(kind.load().empty()) << kind.kind;
        EXPECT_EQ(kind.save({7, 2, 9}), (std::vector<int>{7, 2, 9})) << kind.kind;
        EXPECT_EQ(kind.load(), (std::vector<int>{7, 2, 9})) << kind.kind;
        kind.save({});
        EXPECT_TRUE(kind.load().empty()) << kind.kind;
    }
    // Each kind keeps its own list.
    filers.InsertcompImportList({1});
    imports.InsertcompImportList3({3, 1});
    EXPECT_EQ(filers.SelectimportComplist({}), (std::vector<int>{1}));
    EXPECT_TRUE(employers.SelectimportComplist().empty());
    EXPECT_EQ(imports.SelectimportComplist3(), (std::vector<int>{3, 1}));
}

TEST_F(ImportFacadesTest, ConflictsComeBackWithTheStoredKeysAndTheRestIsStored)
{
    CompanyALEFrameClass employerFacade;
    CompanyALEInfo employer;
    employer.setName("Zenith");
    employer.setEIN("12-3456789");
    ASSERT_EQ(employerFacade.AddCompanyALEInfo(employer), 1);
    employer.setName("Zenith West");
    ASSERT_EQ(employerFacade.AddCompanyALEInfo(employer), 1);

    // An EIN that two stored employers hold collides twice.
    CompanyALEInfo imported;
    imported.setName("Zenith Imported");
    imported.setEIN("12-3456789");
    const std::vector<CompanyALEInfo> employerConflicts =
        ImportCompALEclass().getCompanyconflicts({imported});
    ASSERT_EQ(employerConflicts.size(), 2u);
    EXPECT_EQ(employerConflicts[0].getPK() + employerConflicts[1].getPK(), 0 + 1);
    EXPECT_EQ(employerFacade.GetCompanyListCount(), 2);

    RecipientALEFrameClass employeeFacade;
    RecipientALEInfo stored;
    stored.setCompany_FK(0);
    stored.setLName("Adams");
    stored.setSSN("123-45-6789");
    ASSERT_EQ(employeeFacade.AddRecipientALEInfo(stored), 1);

    RecipientALEInfo same = stored;
    same.setLName("Adams-Imported");
    RecipientALEInfo noNumber;
    noNumber.setCompany_FK(0);
    noNumber.setLName("Baker");
    const std::vector<CompanyALEInfo> zenith = {employerFacade.GetCompanyInfoToView(0)};
    const std::vector<RecipientALEInfo> conflicts =
        imports.getRecipientALEConflicts(zenith, {same, noNumber});
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].getPK(), 0);
    EXPECT_EQ(conflicts[0].getLName(), "Adams-Imported");
    EXPECT_EQ(employeeFacade.GetRecipientListCount(0), 2); // Baker was stored

    // The other signature does the same.
    EXPECT_EQ(imports.getRecipientConflicts1({same}, 0, zenith).size(), 1u);
    EXPECT_EQ(employeeFacade.GetRecipientListCount(0), 2);

    // 1094-B filers and 1095-B recipients.
    CompanyGENInfo filer;
    filer.setName("Acme");
    filer.setTaxID1("98-7654321");
    ASSERT_EQ(CompanyGENFrameClass().AddCompanyInfo(filer), 0);
    EXPECT_EQ(ImportCompGENclass().getCompanyconflicts({filer}).size(), 1u);
    RecipientGENInfo recipient;
    recipient.setCompany_FK(0);
    recipient.setSSN("111-22-3333");
    const std::vector<CompanyGENInfo> acme = {CompanyGENFrameClass().CompanytoViewInfo(0)};
    EXPECT_TRUE(ImportRecGENclass().getRecipientConflicts(acme, {recipient}).empty()); // stored
    EXPECT_EQ(ImportRecGENclass().getRecipientConflicts1({recipient}, 0, acme).size(), 1u);
}

TEST_F(ImportFacadesTest, FailedMergeGivesAnEmptyResult)
{
    Company().Close();
    RecipientALEInfo employee;
    employee.setSSN("123-45-6789");
    EXPECT_TRUE(imports.getRecipientALEConflicts({}, {employee}).empty());
    EXPECT_TRUE(ImportCompGENclass().getCompanyconflicts({CompanyGENInfo()}).empty());
    EXPECT_TRUE(imports.SelectimportComplist3().empty());
    EXPECT_EQ(imports.InsertcompImportList3({1, 2}), (std::vector<int>{1, 2}));
}

TEST_F(ImportFacadesTest, OverwritesOfEachKind)
{
    CompanyGENInfo filer;
    filer.setName("Acme");
    ASSERT_EQ(CompanyGENFrameClass().AddCompanyInfo(filer), 0);
    filer = CompanyGENFrameClass().CompanytoViewInfo(0);
    filer.setCity("Springfield");
    EXPECT_EQ(ImportCompGENclass().updatecompanyinfo(filer), 1);
    EXPECT_EQ(CompanyGENFrameClass().CompanytoViewInfo(0).getCity(), "Springfield");

    CompanyALEInfo employer;
    employer.setName("Zenith");
    ASSERT_EQ(CompanyALEFrameClass().AddCompanyALEInfo(employer), 1);
    employer = CompanyALEFrameClass().GetCompanyInfoToView(0);
    employer.setCity("Shelbyville");
    EXPECT_EQ(ImportCompALEclass().updatecompanyinfo(employer), 1);
    EXPECT_EQ(CompanyALEFrameClass().GetCompanyInfoToView(0).getCity(), "Shelbyville");

    RecipientGENInfo recipient;
    recipient.setCompany_FK(0);
    recipient.setLName("Adams");
    ASSERT_EQ(RecipientGENFrameClass().AddRecipientGENInfo(recipient), 1);
    recipient = RecipientGENFrameClass().GetRecipientInfoToView(0);
    recipient.setLName("Baker");
    EXPECT_EQ(ImportRecGENclass().updateGENRecipientInfo(recipient), 1);
    EXPECT_EQ(RecipientGENFrameClass().GetRecipientInfoToView(0).getLName(), "Baker");

    RecipientALEInfo employee;
    employee.setCompany_FK(0);
    employee.setLName("Cole");
    ASSERT_EQ(RecipientALEFrameClass().AddRecipientALEInfo(employee), 1);
    employee = RecipientALEFrameClass().GetRecipientInfoToView(0);
    employee.setLName("Dunn");
    EXPECT_EQ(imports.updateALERecipientInfo(employee), 1);
    EXPECT_EQ(RecipientALEFrameClass().GetRecipientInfoToView(0).getLName(), "Dunn");

    Company().Close();
    EXPECT_EQ(ImportCompGENclass().updatecompanyinfo(filer), 0);
    EXPECT_EQ(imports.updateALERecipientInfo(employee), 0);
}

} // namespace

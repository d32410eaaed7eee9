/*
 * Tests the ALE employer and employee facades on a fresh company database. Employers get keys
 * counting from 0; they are listed in either name order or by pattern, and they are viewed and
 * updated. Employees are added under an employer, listed, stepped through and updated, and they
 * must be deleted before their employer can be. Temporary triggers refuse chosen deletes inside an
 * import transaction, and the e-file numbering of employers and employees is stored and read back.
 * After the database is closed, each call gives its failure value.
 */
#include "library/database/message_hook.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/import_facades.h"
#include "tests/library/interface/facade_fixture.h"

namespace {

using lw::test::ExecOnConnection;
using lw::test::FacadeTest;
using lw::test::LastNames;
using lw::test::Names;

CompanyALEInfo Employer(const std::string& name, const std::string& ein)
{
    CompanyALEInfo employer;
    employer.setName(name);
    employer.setEIN(ein);
    employer.setCountry("US");
    employer.setDesignCountry("US");
    return employer;
}

// Every employee built here has the same SSN and country, so the tests tell employees apart by
// last name and key.
RecipientALEInfo Employee(int employerKey, const std::string& first, const std::string& last)
{
    RecipientALEInfo employee;
    employee.setCompany_FK(employerKey);
    employee.setName(first);
    employee.setLName(last);
    employee.setSSN("123-45-6789");
    employee.setCountry("US");
    return employee;
}

class AleFacadesTest : public FacadeTest {
protected:
    // The hook is cleared before the fixture's teardown because a test's hook captures that test's
    // local vector by reference; a later message would otherwise write to a vector that no longer
    // exists.
    void TearDown() override
    {
        lw::SetMessageHook({});
        FacadeTest::TearDown();
    }

    CompanyALEFrameClass employers;
    RecipientALEFrameClass employees;
};

TEST_F(AleFacadesTest, EmptyDatabase)
{
    EXPECT_EQ(employers.GetCompanyPK(), -1);
    EXPECT_EQ(employers.GetCompanyListCount(), 0);
    // With no employers the key is -1, and key 4 reads as an empty record rather than an error.
    EXPECT_EQ(employers.OnInitDialog().getPK(), -1); // a fresh facade reads nothing
    EXPECT_EQ(employers.GetCompanyInfoToView(4).getName(), "");
    EXPECT_EQ(employees.getALERecipientPK(), -1);
    EXPECT_TRUE(employees.nextALERecipient({}, 0).empty());
}

TEST_F(AleFacadesTest, EmployersAreAddedListedLoadedAndUpdated)
{
    // The add returns 1 for success, and the new key is read separately: 0 for the first employer,
    // 1 for the second.
    EXPECT_EQ(employers.AddCompanyALEInfo(Employer("Zenith", "12-3456789")), 1);
    EXPECT_EQ(employers.GetCompanyPK(), 0);
    EXPECT_EQ(employers.AddCompanyALEInfo(Employer("Alpha", "98-7654321")), 1);
    EXPECT_EQ(employers.GetCompanyPK(), 1);
    EXPECT_EQ(employers.GetCompanyListCount(), 2);

    // The second argument picks the order: 0 gives Alpha then Zenith, 1 gives the reverse. The
    // first argument filters by name, so "*eni*" keeps only Zenith.
    EXPECT_EQ(Names(employers.FillCompanyList("", 0)), (std::vector<std::string>{"Alpha", "Zenith"}));
    EXPECT_EQ(Names(employers.FillCompanyList("", 1)), (std::vector<std::string>{"Zenith", "Alpha"}));
    EXPECT_EQ(Names(employers.FillCompanyList("*eni*", 0)), (std::vector<std::string>{"Zenith"}));

    CompanyALEInfo zenith = employers.GetCompanyInfoToView(0);
    EXPECT_EQ(zenith.getEIN(), "12-3456789");
    zenith.setCity("Springfield");
    EXPECT_EQ(employers.UpdateCompanyALEInfo(zenith), 1);
    EXPECT_EQ(employers.GetCompanyInfoToView(0).getCity(), "Springfield");

    // OnInitDialog hands back the last employer loaded without reading again.
    Exec("update companies_C_1 set city = 'Elsewhere' where pk = 0;");
    // Exec changed the city through a separate connection, so only GetCompanyInfoToView, which
    // reads the file again, sees Elsewhere.
    EXPECT_EQ(employers.OnInitDialog().getCity(), "Springfield");
    EXPECT_EQ(employers.GetCompanyInfoToView(0).getCity(), "Elsewhere");
}

TEST_F(AleFacadesTest, EmployeesAreAddedNavigatedUpdatedAndDeletedBeforeTheirEmployer)
{
    std::vector<std::string> shown;
    // The hook records each caption and answers OK, so a library message is counted without
    // waiting for a user.
    lw::SetMessageHook([&](const std::string& caption, const std::string&, lw::MessageKind) {
        shown.push_back(caption);
        return lw::kMessageOk;
    });

    ASSERT_EQ(employers.AddCompanyALEInfo(Employer("Zenith", "12-3456789")), 1);
    ASSERT_EQ(employers.AddCompanyALEInfo(Employer("Alpha", "98-7654321")), 1);
    for (const char* last : {"Cole", "Adams", "Baker"}) {
        EXPECT_EQ(employees.AddRecipientALEInfo(Employee(0, "Pat", last)), 1);
    }
    // Young is the fourth employee added, so the key checked next is 3. Cole, Adams and Baker
    // under Zenith took keys 0 to 2.
    EXPECT_EQ(employees.AddRecipientALEInfo(Employee(1, "Lee", "Young")), 1);
    EXPECT_EQ(employees.getALERecipientPK(), 3);
    EXPECT_EQ(employees.GetRecipientListCount(0), 3);
    EXPECT_EQ(employees.getALERecipients(0).size(), 3u);

    const std::vector<CompanyALEInfo> both = {employers.GetCompanyInfoToView(0),
                                              employers.GetCompanyInfoToView(1)};
    // The list covers the employers passed in: both employers give all four employees, while the
    // prior list given only Alpha gives its one.
    EXPECT_EQ(employees.FillALERecipientList(both, "", 0, 0).size(), 4u);
    EXPECT_EQ(employees.FillALERecipientListPrior({both[1]}, "", 0, 0).size(), 1u);

    // Navigation follows the first employer only, in ascending order.
    const std::vector<RecipientALEInfo> steps = employees.nextALERecipient(both, 0);
    ASSERT_EQ(LastNames(steps), (std::vector<std::string>{"Adams", "Baker", "Cole"}));

    // Adams comes first although it was added second, and viewing it makes it the record that
    // OnInitDialog hands back.
    RecipientALEInfo adams = employees.GetRecipientInfoToView(steps[0].getPK());
    EXPECT_EQ(employees.OnInitDialog().getLName(), "Adams");
    adams.setCity("Springfield");
    EXPECT_EQ(employees.UpdateRecipientALEInfo(adams), 1);
    EXPECT_EQ(employees.GetRecipientInfoToView(adams.getPK()).getCity(), "Springfield");

    // An employer with employees is refused, shown once by the library, and
    // the facade reports the refusal.
    const CompanyALEInfo zenith = employers.GetCompanyInfoToView(0);
    // DeleteCompanyInfo1 gives 1 while Zenith still has employees and 0 once they are gone, the
    // opposite of DeleteCompanyInfo's success value.
    EXPECT_EQ(employers.DeleteCompanyInfo1(zenith), 1);
    EXPECT_EQ(employers.DeleteCompanyInfo(zenith), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Employer Delete Error."}));
    EXPECT_EQ(employers.GetCompanyListCount(), 2);

    for (const RecipientALEInfo& employee : employees.getALERecipients(0)) {
        EXPECT_EQ(employees.DeleteRecipientInfo(employee), 1);
    }
    EXPECT_EQ(employers.DeleteCompanyInfo1(zenith), 0);
    EXPECT_EQ(employers.DeleteCompanyInfo(zenith), 1);
    EXPECT_EQ(Names(employers.FillCompanyList("", 0)), (std::vector<std::string>{"Alpha"}));
}

// Inside one transaction an employee the store refuses stays whole, the
// others go, and the file's counter of serials is raised for those deleted
// only; a refusal that loses the transaction says so.
TEST_F(AleFacadesTest, AnEmployeeDeletedApartStaysWholeWhenRefused)
{
    ASSERT_EQ(employers.AddCompanyALEInfo(Employer("Zenith", "12-3456789")), 1);
    for (const char* last : {"Adams", "Baker", "Cole", "Dunn"}) {
        ASSERT_EQ(employees.AddRecipientALEInfo(Employee(0, "Pat", last)), 1);
    }
    // A file whose counter stands below its serials, as other tools leave it.
    Exec("pragma user_version = 0;");
    // Reads column n of a query on the library's own connection, or -1 when there is no such
    // column.
    const auto number = [this](const std::string& sql) {
        return Company().runQuery(sql).getIntColumn("n", -1);
    };
    // Cole has key 2; his rows in recipient_C_2 are counted now so that the refused delete can be
    // shown to leave them in place.
    const int rowsOfCole = number("select count(*) as n from recipient_C_2 where Rec_C_1_FK = 2;");
    // Only Adams and Baker (keys 0 and 1) will be deleted, so the raised counter must equal
    // Baker's serial and not Cole's.
    const int serialOfBaker = number("select rowid as n from recipient_C_1 where PK = 1;");
    // raise(abort) undoes only the statement that deletes key 2 or 3, so that employee is refused
    // while the open transaction survives.
    ExecOnConnection(Company(),
                     "create temp trigger keep before delete on recipient_C_1 when old.PK in (2, 3) "
                     "begin select raise(abort, 'kept'); end;");
    ImportTransactionFacade transaction;
    ASSERT_EQ(transaction.Begintransaction(), 1);
    std::vector<int> refused;
    const std::vector<int> firstThree{0, 1, 2};
    // Of keys 0 to 2, only key 2 is refused and reported in refused; the call still gives 1
    // because the transaction is intact.
    EXPECT_EQ(employees.DeleteRecipientsApart(firstThree, refused), 1);
    EXPECT_EQ(refused, std::vector<int>{2});
    EXPECT_EQ(transaction.Committransaction(), 1);
    EXPECT_EQ(LastNames(employees.getALERecipients(0)), (std::vector<std::string>{"Cole", "Dunn"}));
    EXPECT_EQ(number("select count(*) as n from recipient_C_2 where Rec_C_1_FK = 2;"), rowsOfCole);
    EXPECT_EQ(number("select user_version as n from pragma_user_version;"), serialOfBaker);

    // raise(rollback) ends the whole transaction, so the delete of key 2 that came before key 3 is
    // undone as well, and the call gives -1.
    ExecOnConnection(Company(), "drop trigger keep; create temp trigger lose before delete on recipient_C_1 "
                                "when old.PK = 3 begin select raise(rollback, 'lost'); end;");
    ASSERT_EQ(transaction.Begintransaction(), 1);
    const std::vector<int> lastTwo{2, 3};
    EXPECT_EQ(employees.DeleteRecipientsApart(lastTwo, refused), -1);
    transaction.Rollbacktransaction();
    EXPECT_EQ(LastNames(employees.getALERecipients(0)), (std::vector<std::string>{"Cole", "Dunn"}));
}

TEST_F(AleFacadesTest, EFileNumberingOfEmployersAndEmployees)
{
    CompanyALEInfo employer;
    employer.setName("Zenith");
    ASSERT_EQ(CompanyALEFrameClass().AddCompanyALEInfo(employer), 1);
    RecipientALEInfo employee;
    employee.setCompany_FK(0);
    employee.setLName("Adams");
    ASSERT_EQ(RecipientALEFrameClass().AddRecipientALEInfo(employee), 1);

    EFileClass efile;
    // The _C_ setters number employers and employees; a false result for employer 7 shows that an
    // update reports whether a stored row matched.
    EXPECT_TRUE(efile.UpdateSubmissionID_C_1(0, 4));
    EXPECT_TRUE(efile.UpdateRecordId_C(0, 9));
    EXPECT_EQ(efile.gettheRecordID1(0), 9);
    EXPECT_TRUE(efile.UpdateOrgSubmissionID_C(0, 3));
    EXPECT_EQ(CompanyALEFrameClass().GetCompanyInfoToView(0).getOrgSubmissionID(), 3);
    EXPECT_FALSE(efile.UpdateOrgSubmissionID_C(7, 1)); // no such employer
    EXPECT_TRUE(efile.UpdateRec_RecordId_C(0, 0, 2));
    EXPECT_TRUE(efile.UpdateRec_SubmissionID_C_1(0, 0, 4));
    // Employer 0 and employee 0 read back record id 2 and submission id 4 as stored above.
    EXPECT_EQ(efile.getRec_RecordID1(0, 0), 2);
    EXPECT_EQ(efile.getRec_SubmissionID1(0, 0), 4);
    EXPECT_EQ(efile.getRec_RecordID1(0, 1), -1); // another employer's key
}

TEST_F(AleFacadesTest, ClosedDatabaseGivesFailureValues)
{
    ASSERT_EQ(employers.AddCompanyALEInfo(Employer("Zenith", "12-3456789")), 1);
    const CompanyALEInfo zenith = employers.GetCompanyInfoToView(0);
    // Zenith was loaded before the close, so the calls below get a real record and fail only
    // because the database is closed.
    Company().Close();

    // A failed add gives 0, the same value callers see from the other updates and deletes below.
    EXPECT_EQ(employers.AddCompanyALEInfo(Employer("Alpha", "98-7654321")), 0);
    EXPECT_EQ(employers.UpdateCompanyALEInfo(zenith), 0);
    EXPECT_EQ(employers.DeleteCompanyInfo(zenith), 0);
    EXPECT_EQ(employers.GetCompanyInfoToView(0).getName(), "");
    EXPECT_EQ(employers.GetCompanyListCount(), 0);
    EXPECT_EQ(employees.AddRecipientALEInfo(Employee(0, "Pat", "Adams")), 0);
    EXPECT_TRUE(employees.nextALERecipient({zenith}, 0).empty());
}

} // namespace

// Import conflicts of Form 1094-B filers and Form 1095-B recipients: which
// imported records come back as conflicts and which are stored.

#include "database_test_support.h"
#include "support/company_db_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

CompanyGENInfo Filer(const std::string& name, const std::string& ein)
{
    CompanyGENInfo filer;
    filer.setName(name);
    filer.setTaxID1(ein);
    return filer;
}

RecipientGENInfo Recipient(int filerKey, const std::string& name, const std::string& ssn)
{
    RecipientGENInfo record;
    record.setCompany_FK(filerKey);
    record.setName(name);
    record.setSSN(ssn);
    return record;
}

// "name:key" of each record, in order.
template <class Record> std::vector<std::string> NamesAndKeys(std::vector<Record> records)
{
    std::vector<std::string> out;
    for (Record& r : records) {
        out.push_back(r.getName() + ":" + std::to_string(r.getPK()));
    }
    return out;
}

class ImportConflictsTest : public lwtest::CompanyDbTest {
protected:
    void SetUp() override
    {
        lwtest::CompanyDbTest::SetUp();
        db_.insertCompanyInfo(Filer("First", "12-3456789"));  // key 0
        db_.insertCompanyInfo(Filer("Second", "98-7654321")); // key 1
        filers_ = db_.execCompanyListQuery("", 0, 0);
        ASSERT_EQ(filers_.size(), 2u);
    }

    std::vector<std::string> column(const std::string& sql) const
    {
        lwtest::RawDb file(dbPath());
        return lwtest::Column(file, sql);
    }
    void exec(const std::string& sql) const
    {
        lwtest::RawDb file(dbPath());
        lwtest::Exec(file, sql);
    }
    std::vector<std::string> recipientNames() const
    {
        return column("select respo_name from recipient_B_1 order by pk");
    }
    std::vector<CompanyGENInfo> onlyFirstFiler() const { return {filers_[0]}; }

    std::vector<CompanyGENInfo> filers_;
};

TEST_F(ImportConflictsTest, FilersMatchByTheDigitsOfTheirEIN)
{
    const std::vector<CompanyGENInfo> imported{Filer("Same digits", "123456789"), Filer("New", "11-1111111"),
                                               Filer("No EIN", ""), Filer("No digits", "n/a")};
    const auto conflicts = db_.getCompanyConflicts(imported, 0);
    EXPECT_EQ(NamesAndKeys(conflicts), (std::vector<std::string>{"Same digits:0"}));
    EXPECT_EQ(column("select name from companies_B order by pk"),
              (std::vector<std::string>{"First", "Second", "New", "No EIN", "No digits"}));
    EXPECT_EQ(db_.transactionDepth(), 0);
}

TEST_F(ImportConflictsTest, RecipientsMatchEveryStoredRecipientOfTheGivenFilersWithTheirDigits)
{
    db_.insertGENRecipientInfo(Recipient(0, "Stored A", "123-45-6789"));    // key 0
    db_.insertGENRecipientInfo(Recipient(0, "Stored B", "123456789"));      // key 1
    db_.insertGENRecipientInfo(Recipient(1, "Other filer", "555-55-5555")); // key 2
    db_.insertGENRecipientInfo(Recipient(0, "Stored empty", ""));           // key 3

    const std::vector<RecipientGENInfo> imported{
        Recipient(0, "Twice", "123 45 6789"),
        Recipient(0, "Elsewhere", "555555555"),
        Recipient(0, "New 1", "999-99-9999"),
        Recipient(0, "New 2", "999999999"),
        Recipient(0, "Empty", ""),
    };
    const auto conflicts = db_.getRecipientConflicts1(imported, 7, onlyFirstFiler());
    EXPECT_EQ(NamesAndKeys(conflicts), (std::vector<std::string>{"Twice:0", "Twice:1"}));
    // Imported records are not compared with each other, and a number stored
    // under another filer is no conflict.
    EXPECT_EQ(recipientNames(),
              (std::vector<std::string>{"Stored A", "Stored B", "Other filer", "Stored empty", "Elsewhere",
                                        "New 1", "New 2", "Empty"}));
    EXPECT_EQ(db_.transactionDepth(), 0);
}

TEST_F(ImportConflictsTest, ImportingTheSameBatchAgainStoresNothingTwice)
{
    const std::vector<RecipientGENInfo> imported{Recipient(0, "One", "111-11-1111"),
                                                 Recipient(0, "Two", "222-22-2222")};
    EXPECT_TRUE(db_.getRecipientConflicts(onlyFirstFiler(), imported, 0).empty());
    const auto again = db_.getRecipientConflicts(onlyFirstFiler(), imported, 0);
    EXPECT_EQ(NamesAndKeys(again), (std::vector<std::string>{"One:0", "Two:1"}));
    EXPECT_EQ(recipientNames(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(ImportConflictsTest, BatchesOfOneImportSeeWhatTheFileHoldsNow)
{
    db_.insertGENRecipientInfo(Recipient(0, "Stored", "123-45-6789")); // key 0
    {
        TransactionGuard import(db_);
        // A later batch finds the recipients of the earlier ones, with their keys.
        EXPECT_TRUE(
            db_.getRecipientConflicts1({Recipient(0, "One", "111-11-1111")}, 0, onlyFirstFiler()).empty());
        EXPECT_EQ(NamesAndKeys(db_.getRecipientConflicts1(
                      {Recipient(0, "One again", "111111111"), Recipient(0, "Stored again", "123456789")}, 0,
                      onlyFirstFiler())),
                  (std::vector<std::string>{"One again:1", "Stored again:0"}));
        // A write between the batches counts: the stored recipient has another SSN now.
        db_.runStatement("update recipient_B_1 set taxID = '" + lwDatabase::ScrambleText("999-99-9999") +
                         "' where pk = 0;");
        EXPECT_TRUE(
            db_.getRecipientConflicts1({Recipient(0, "Old number", "123-45-6789")}, 0, onlyFirstFiler())
                .empty());
        EXPECT_EQ(NamesAndKeys(
                      db_.getRecipientConflicts1({Recipient(0, "Nines", "999999999")}, 0, onlyFirstFiler())),
                  (std::vector<std::string>{"Nines:0"}));
    } // given up: rolled back
    EXPECT_EQ(recipientNames(), (std::vector<std::string>{"Stored"}));
    // The next import does not see what the one given up stored.
    {
        TransactionGuard import(db_);
        EXPECT_TRUE(
            db_.getRecipientConflicts1({Recipient(0, "One", "111-11-1111")}, 0, onlyFirstFiler()).empty());
        import.commit();
    }
    EXPECT_EQ(recipientNames(), (std::vector<std::string>{"Stored", "One"}));
}

TEST_F(ImportConflictsTest, UnreadableStoredRecordsFailTheCheckAndStoreNothing)
{
    db_.insertGENRecipientInfo(Recipient(0, "Stored", "123-45-6789"));
    exec("alter table recipient_B_1 rename column taxID to taxNumber;");
    EXPECT_THROW(db_.getRecipientConflicts1({Recipient(0, "Same", "123456789"), Recipient(0, "New", "1")}, 0,
                                            onlyFirstFiler()),
                 CppSQLite3Exception);
    EXPECT_EQ(recipientNames(), (std::vector<std::string>{"Stored"}));
    EXPECT_EQ(db_.transactionDepth(), 0);
}

TEST_F(ImportConflictsTest, AFailedInsertRollsTheWholeBatchBack)
{
    db_.runStatement("create temp trigger refuse before insert on companies_B when new.name = 'Bad' "
                     "begin select raise(abort, 'refused'); end;");
    const std::vector<CompanyGENInfo> imported{Filer("Good", "11-1111111"), Filer("Bad", "22-2222222"),
                                               Filer("Later", "33-3333333")};
    EXPECT_THROW(db_.getCompanyConflicts(imported, 0), CppSQLite3Exception);
    EXPECT_EQ(column("select name from companies_B order by pk"),
              (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(column("select count(*) from Companies_B_Issuer"), (std::vector<std::string>{"2"}));
    EXPECT_NE(db_.lastErrorText().find("Unable to insert company info. "), std::string::npos);
    EXPECT_EQ(db_.transactionDepth(), 0);
    // The object is usable afterwards.
    EXPECT_TRUE(db_.getCompanyConflicts({Filer("Good", "11-1111111")}, 0).empty());
    EXPECT_EQ(column("select count(*) from companies_B"), (std::vector<std::string>{"3"}));
}

} // namespace

namespace {

CompanyALEInfo Employer(const std::string& name, const std::string& ein)
{
    CompanyALEInfo employer;
    employer.setName(name);
    employer.setEIN(ein);
    return employer;
}

RecipientALEInfo Employee(int employerKey, const std::string& name, const std::string& ssn)
{
    RecipientALEInfo record;
    record.setCompany_FK(employerKey);
    record.setName(name);
    record.setSSN(ssn);
    return record;
}

class ImportALEConflictsTest : public ImportConflictsTest {
protected:
    void SetUp() override
    {
        ImportConflictsTest::SetUp();
        ASSERT_TRUE(db_.insertCompanyALEInfo(Employer("First", "12-3456789")));  // key 0
        ASSERT_TRUE(db_.insertCompanyALEInfo(Employer("Second", "98-7654321"))); // key 1
        employers_ = db_.execCompanyALEListQuery("", 0, 0, 0);
        ASSERT_EQ(employers_.size(), 2u);
    }
    std::vector<std::string> employeeNames() const
    {
        return column("select name from recipient_C_1 order by pk");
    }
    std::vector<CompanyALEInfo> onlyFirstEmployer() const { return {employers_[0]}; }

    std::vector<CompanyALEInfo> employers_;
};

TEST_F(ImportALEConflictsTest, EmployersMatchByTheDigitsOfTheirEIN)
{
    const auto conflicts =
        db_.getCompanyALEConflicts({Employer("Same digits", "987654321"), Employer("New", "11-1111111")}, 1);
    EXPECT_EQ(NamesAndKeys(conflicts), (std::vector<std::string>{"Same digits:1"}));
    EXPECT_EQ(column("select name from companies_C_1 order by pk"),
              (std::vector<std::string>{"First", "Second", "New"}));
    EXPECT_EQ(column("select count(*) from companies_C_2"), (std::vector<std::string>{"3"}));
}

TEST_F(ImportALEConflictsTest, EmployeesMatchEveryStoredEmployeeOfTheGivenEmployers)
{
    ASSERT_TRUE(db_.insertALERecipientInfo(Employee(0, "Stored A", "123-45-6789")));     // key 0
    ASSERT_TRUE(db_.insertALERecipientInfo(Employee(0, "Stored B", "123456789")));       // key 1
    ASSERT_TRUE(db_.insertALERecipientInfo(Employee(1, "Other employer", "555555555"))); // key 2

    const std::vector<RecipientALEInfo> imported{
        Employee(0, "Twice", "123456789"), Employee(0, "Elsewhere", "555-55-5555"),
        Employee(0, "New 1", "999-99-9999"), Employee(0, "New 2", "999999999")};
    const auto conflicts = db_.getRecipientConflicts1(imported, 0, onlyFirstEmployer());
    EXPECT_EQ(NamesAndKeys(conflicts), (std::vector<std::string>{"Twice:0", "Twice:1"}));
    EXPECT_EQ(employeeNames(), (std::vector<std::string>{"Stored A", "Stored B", "Other employer",
                                                         "Elsewhere", "New 1", "New 2"}));
    // Imported again, every record is a conflict and nothing is stored twice.
    const auto again =
        db_.getRecipientALEConflicts(onlyFirstEmployer(), {Employee(0, "Elsewhere", "555555555")}, 0);
    EXPECT_EQ(NamesAndKeys(again), (std::vector<std::string>{"Elsewhere:3"}));
    EXPECT_EQ(employeeNames().size(), 6u);
}

// An import updates the stored employees of its conflicts between its
// batches; the later batches see each update as it left the file.
TEST_F(ImportALEConflictsTest, BatchesSeeTheNumbersThatUpdatesLeave)
{
    ASSERT_TRUE(db_.insertALERecipientInfo(Employee(0, "Kept", "111-11-1111")));       // key 0
    ASSERT_TRUE(db_.insertALERecipientInfo(Employee(0, "Renumbered", "222-22-2222"))); // key 1
    const auto update = [this](int key, const std::string& name, const std::string& ssn) {
        RecipientALEInfo record = db_.getALERecipientInfo(key);
        record.setName(name);
        record.setSSN(ssn);
        ASSERT_TRUE(db_.updateALERecipientInfo(record));
    };
    const auto check = [this](std::vector<RecipientALEInfo> batch) {
        return NamesAndKeys(db_.getRecipientConflicts1(std::move(batch), 0, onlyFirstEmployer()));
    };
    {
        TransactionGuard import(db_);
        EXPECT_EQ(check({Employee(0, "Kept", "111111111")}), (std::vector<std::string>{"Kept:0"}));
        update(0, "Kept renamed", "111 11 1111");
        EXPECT_EQ(check({Employee(0, "Kept", "111-11-1111")}), (std::vector<std::string>{"Kept:0"}));
        update(1, "Renumbered", "444-44-4444");
        EXPECT_EQ(check({Employee(0, "Old number", "222222222"), Employee(0, "New number", "444444444")}),
                  (std::vector<std::string>{"New number:1"}));
        import.commit();
    }
    EXPECT_EQ(employeeNames(), (std::vector<std::string>{"Kept renamed", "Renumbered", "Old number"}));

    // The same holds for Form 1095-B recipients.
    db_.insertGENRecipientInfo(Recipient(0, "Recipient", "555-55-5555")); // key 0
    TransactionGuard import(db_);
    EXPECT_EQ(
        NamesAndKeys(db_.getRecipientConflicts1({Recipient(0, "Same", "555555555")}, 0, onlyFirstFiler())),
        (std::vector<std::string>{"Same:0"}));
    RecipientGENInfo renumbered = db_.getGENRecipientInfo(0);
    renumbered.setSSN("666-66-6666");
    ASSERT_TRUE(db_.updateGENRecipientInfo(renumbered));
    EXPECT_EQ(NamesAndKeys(db_.getRecipientConflicts1(
                  {Recipient(0, "Old number", "555555555"), Recipient(0, "New number", "666666666")}, 0,
                  onlyFirstFiler())),
              (std::vector<std::string>{"New number:0"}));
    // A recipient moved to another filer with its number is no longer the first filer's.
    RecipientGENInfo moved = db_.getGENRecipientInfo(0);
    moved.setCompany_FK(1);
    ASSERT_TRUE(db_.updateGENRecipientInfo(moved));
    EXPECT_TRUE(
        db_.getRecipientConflicts1({Recipient(0, "Moved", "666666666")}, 0, onlyFirstFiler()).empty());
}

TEST_F(ImportALEConflictsTest, AFailedEmployeeInsertRollsTheWholeBatchBack)
{
    db_.runStatement("create temp trigger refuse before insert on recipient_C_2 when new.Rec_C_1_FK = 1 "
                     "begin select raise(abort, 'refused'); end;");
    EXPECT_THROW(
        db_.getRecipientALEConflicts(onlyFirstEmployer(),
                                     {Employee(0, "Good", "111111111"), Employee(0, "Bad", "222222222")}, 0),
        CppSQLite3Exception);
    EXPECT_TRUE(employeeNames().empty());
    EXPECT_EQ(column("select count(*) from recipient_C_2"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(db_.transactionDepth(), 0);
}

} // namespace

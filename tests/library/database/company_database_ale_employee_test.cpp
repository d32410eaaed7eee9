#include "ale_store_test_support.h"
#include "database_test_support.h"
#include "platform/system/settings.h"
#include "support/sql_exec.h"

#include <vector>

namespace {

using lwtest::ExpectColumnsBlank;
using lwtest::ExpectColumnsEqual;
using lwtest::FillColumns;
using EmployeeStore = lwtest::AleStoreTest;

// An employee with every stored field given: all-months and monthly codes,
// amounts with -1 (blank) and 0, ZIP codes and 18 covered individuals.
RecipientALEInfo FullEmployee(int seed, int employerKey)
{
    RecipientALEInfo employee;
    FillColumns(employee, lw::ale::EmployeeMainColumns(), seed);
    FillColumns(employee, lw::ale::EmployeeLineColumns(), seed);
    FillColumns(employee, lw::ale::EmployeeCoveredColumns(), seed);
    employee.setCompany_FK(employerKey);
    employee.setAllEmpShare(-1);
    employee.setJanEmpShare(0);
    employee.setFebEmpShare(12345);
    employee.setAllzip("12345");
    employee.setDeczip("12345-6789");
    return employee;
}

RecipientALEInfo NamedEmployee(const std::string& last, const std::string& first, const std::string& middle,
                               int employerKey)
{
    RecipientALEInfo employee;
    employee.setLName(last);
    employee.setName(first);
    employee.setMName(middle);
    employee.setCompany_FK(employerKey);
    employee.setJanOffCov("1" + first); // a child-row value of the employee's own
    return employee;
}

void ExpectSameEmployee(RecipientALEInfo& expected, RecipientALEInfo& actual)
{
    ExpectColumnsEqual(expected, actual, lw::ale::EmployeeMainColumns());
    ExpectColumnsEqual(expected, actual, lw::ale::EmployeeLineColumns());
    ExpectColumnsEqual(expected, actual, lw::ale::EmployeeCoveredColumns());
    EXPECT_EQ(expected.getPK(), actual.getPK());
    EXPECT_EQ(expected.getCompany_FK(), actual.getCompany_FK());
}

// "Last First" of each employee, in list order.
std::vector<std::string> Names(const std::vector<RecipientALEInfo>& employees)
{
    return lwtest::Texts(
        employees, [](RecipientALEInfo& employee) { return employee.getLName() + " " + employee.getName(); });
}

TEST_F(EmployeeStore, FullEmployeeRoundTripsThroughInsertReadAndUpdate)
{
    EXPECT_EQ(db.getALERecipientPK(), -1);
    EXPECT_EQ(db.getALERecipientPK_1(), -1);
    EXPECT_EQ(db.getALERecipientPK_2(), -1);

    RecipientALEInfo entered = FullEmployee(1, 3);
    entered.setPK(42); // a new employee gets the next key whatever the record says
    ASSERT_TRUE(db.insertALERecipientInfo(entered));
    ASSERT_EQ(db.getALERecipientPK(), 0);
    EXPECT_EQ(db.getALERecipientPK_1(), 0);
    EXPECT_EQ(db.getALERecipientPK_2(), 0);

    RecipientALEInfo expected = entered;
    expected.setPK(0);
    expected.setRecordID(1);
    expected.setSubmissionID(1);
    RecipientALEInfo read = db.getALERecipientInfo(0);
    ExpectSameEmployee(expected, read);
    EXPECT_EQ(read.getAllEmpShare(), -1);
    EXPECT_EQ(read.getJanEmpShare(), 0);
    EXPECT_EQ(value("(select SSN from recipient_C_1)"), lwDatabase::ScrambleText(entered.getSSN()));
    EXPECT_EQ(value("(select SSN18 from recipient_C_3)"), lwDatabase::ScrambleText(entered.getSSN18()));
    EXPECT_EQ(value("(select Rec_C_1_FK || ',' || Company_FK from recipient_C_2)"), "0,3");

    // Every value changes and every flag flips, the completed mark included.
    RecipientALEInfo changed = FullEmployee(2, 3);
    changed.setPK(0);
    ASSERT_TRUE(db.updateALERecipientInfo(changed));
    read = db.getALERecipientInfo(0);
    ExpectSameEmployee(changed, read);

    // Saving what was read keeps the completed mark.
    read.setCompleted(true);
    ASSERT_TRUE(db.updateALERecipientInfo(read));
    RecipientALEInfo again = db.getALERecipientInfo(0);
    ASSERT_TRUE(db.updateALERecipientInfo(again));
    EXPECT_TRUE(db.getALERecipientInfo(0).getCompleted());

    // The employer of an employee is not changed by an update: the update
    // finds no employee 0 of employer 4 and says so.
    RecipientALEInfo moved = FullEmployee(3, 4);
    moved.setPK(0);
    EXPECT_FALSE(db.updateALERecipientInfo(moved));
    read = db.getALERecipientInfo(0);
    EXPECT_EQ(read.getCompany_FK(), 3);
    EXPECT_EQ(read.getName(), again.getName());
    EXPECT_EQ(read.getJanOffCov(), again.getJanOffCov());
    EXPECT_EQ(read.getCName18(), again.getCName18());
}

// The scrambler key is a setting: each write and read uses the key the
// settings hold at the time, however many numbers the store passes through.
TEST_F(EmployeeStore, IdentifyingNumbersFollowAChangedScramblerKey)
{
    RecipientALEInfo employee = NamedEmployee("Key", "Kay", "", 0);
    employee.setSSN("123");
    employee.setSSN18("123");
    ASSERT_TRUE(db.insertALERecipientInfo(employee));
    const std::string shipped = lwDatabase::ScrambleText("123");
    ASSERT_TRUE(lw::settings::SetValue("Secrets", "ScramblerKey", "A")); // 'A' & 0x78 = 0x40
    ASSERT_TRUE(db.insertALERecipientInfo(employee));
    EXPECT_EQ(value("(select group_concat(SSN) from recipient_C_1)"), shipped + ",717273");
    EXPECT_EQ(value("(select group_concat(SSN18) from recipient_C_3)"), shipped + ",717273");
    EXPECT_EQ(db.getALERecipientInfo(1).getSSN18(), "123");
    EXPECT_NE(db.getALERecipientInfo(0).getSSN(), "123");
}

// A text ends at its first NUL, as it would in a statement's text.
TEST_F(EmployeeStore, StoredTextsEndAtTheirFirstNul)
{
    RecipientALEInfo employee = NamedEmployee(std::string("Ann\0x", 5), "Nu", "", 0);
    employee.setSSN(std::string("12\0"
                                "3",
                                4));
    ASSERT_TRUE(db.insertALERecipientInfo(employee));
    EXPECT_EQ(value("(select Lname || '|' || SSN from recipient_C_1)"),
              "Ann|" + lwDatabase::ScrambleText("12"));
}

TEST_F(EmployeeStore, MissingEmployeeAndMissingChildRowsReadBlank)
{
    RecipientALEInfo missing = db.getALERecipientInfo(7);
    EXPECT_EQ(missing.getPK(), -1);
    EXPECT_EQ(missing.getCompany_FK(), -1);
    EXPECT_FALSE(missing.getValidated() || missing.getPrinted() || missing.getCorrected() ||
                 missing.getVoided() || missing.getSelfCoverage() || missing.getCompleted());

    ASSERT_TRUE(db.insertALERecipientInfo(FullEmployee(1, 0)));
    db.runStatement("delete from recipient_C_2; delete from recipient_C_3;");
    RecipientALEInfo childless = db.getALERecipientInfo(0);
    EXPECT_EQ(childless.getPK(), 0);
    ExpectColumnsBlank(childless, lw::ale::EmployeeLineColumns());
    ExpectColumnsBlank(childless, lw::ale::EmployeeCoveredColumns());
    EXPECT_EQ(childless.getFebSection(), "");

    // An update stores the child rows the employee lacks, so that its edit is kept.
    RecipientALEInfo edited = FullEmployee(2, 0);
    edited.setPK(0);
    ASSERT_TRUE(db.updateALERecipientInfo(edited));
    EXPECT_EQ(rows("recipient_C_2"), 1);
    EXPECT_EQ(rows("recipient_C_3"), 1);
    RecipientALEInfo read = db.getALERecipientInfo(0);
    ExpectSameEmployee(edited, read);

    // An employee that is not stored is not updated, and the call says so.
    edited.setPK(5);
    EXPECT_FALSE(db.updateALERecipientInfo(edited));
    edited.setPK(0);
    edited.setCompany_FK(9);
    EXPECT_FALSE(db.updateALERecipientInfo(edited));
    EXPECT_EQ(rows("recipient_C_1"), 1);
    EXPECT_EQ(rows("recipient_C_2"), 1);
}

// The form-data file reads its employees in the order of its list, one
// statement per table for the whole list: each key, in any order, repeated or
// not stored, reads as its own read gives it, the first of two child rows and
// a missing one included, and a key asked out of turn too.
TEST_F(EmployeeStore, AListReadGivesEachKeyWhatItsOwnReadGives)
{
    for (int n = 0; n < 70; ++n) {
        ASSERT_TRUE(db.insertALERecipientInfo(FullEmployee(n, n % 2)));
    }
    db.runStatement("insert into recipient_C_2 (pk, Rec_C_1_FK, Company_FK, Jan_off_Cov) values (900, 66, 0, "
                    "'1H');"
                    "delete from recipient_C_3 where Rec_C_1_FK = 65;"
                    "delete from recipient_C_1 where pk = 67;"
                    "insert into recipient_C_3 (pk, Rec_C_1_FK, Company_FK) values (901, 500, 0);");

    const std::vector<int> keys = lwtest::BatchReadKeys(70);
    std::vector<RecipientALEInfo> own;
    for (int key : keys) {
        own.push_back(db.getALERecipientInfo(key));
    }
    RecipientALEInfo full = FullEmployee(66, 0);
    EXPECT_EQ(own[3].getJanOffCov(), full.getJanOffCov());
    EXPECT_EQ(own[4].getPK(), -1);
    // A file whose keys another tool declared as text (stored as text) reads the same.
    const auto readsAsItsOwn = [&](const char* declared) {
        SCOPED_TRACE(declared);
        const auto read = db.readALERecipientsInListOrder(keys);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            SCOPED_TRACE("key " + std::to_string(keys[i]));
            RecipientALEInfo listed = read(keys[i]);
            ExpectSameEmployee(own[i], listed);
            EXPECT_EQ(own[i].getPK(), listed.getPK());
            if (i == 5) {
                RecipientALEInfo outOfTurn = read(keys[0]);
                ExpectSameEmployee(own[0], outOfTurn);
            }
        }
    };
    readsAsItsOwn("as made");
    lw::test::RedeclareColumns(db, "recipient_C_1", {"pk"}, "TEXT");
    lw::test::RedeclareColumns(db, "recipient_C_2", {"Rec_C_1_FK"}, "VARCHAR(10)");
    lw::test::RedeclareColumns(db, "recipient_C_3", {"Rec_C_1_FK"}, "TEXT");
    readsAsItsOwn("as text");
    EXPECT_EQ(db.readALERecipientsInListOrder({})(66).getPK(), 66);
}

// Print Employee Forms and E-File check thousands of employees through one
// record written over per key: each key gets the fields its command checks as
// its own read gives them, nothing of the employee before it, and every other
// field as a new record has it. A few keys are found through the key index,
// a list of most of the employees by stepping over the table; both read odd
// rows (NULLs, an empty SSN or one of one character, bytes that are not
// UTF-8, keys stored as text or a fraction, a key column another tool
// declared as text) as each key's own read does.
TEST_F(EmployeeStore, AChecksReadGivesEachKeyItsCheckedFieldsOnly)
{
    for (int n = 0; n < 70; ++n) {
        ASSERT_TRUE(db.insertALERecipientInfo(FullEmployee(n, n % 2)));
    }
    db.runStatement(
        "delete from recipient_C_1 where pk = 67;"
        "update recipient_C_1 set validated = 0, SSN = NULL, City = NULL where pk = 65;"
        "update recipient_C_1 set validated = NULL, corrected = 1, SSN = '', "
        "Lname = cast(X'4DFC6C6C6572' as text) where pk = 64;"
        "update recipient_C_1 set SSN = '4', corrected = NULL, name = NULL, State = 'None' where pk = 63;"
        "update recipient_C_1 set corrected = 2, Address = '', Mname = cast(X'C3A9' as text) where pk = 62;"
        "update recipient_C_1 set pk = 'sixty' where pk = 61;"
        "update recipient_C_1 set pk = 60.5 where pk = 60;");
    using R = RecipientALEInfo;
    using Fields = std::vector<lwtest::FieldText<R>>;
    const Fields marks = {&R::getName, &R::getMName, &R::getLName, lwtest::FlagText(&R::getValidated)};
    const Fields filing = {&R::getEIN, &R::getStreet, &R::getCity, &R::getState, &R::getZip};
    const Fields correction = {lwtest::FlagText(&R::getCorrected)};
    const Fields others = {&R::getCountry, &R::getJanOffCov, &R::getCName1};
    const auto sets = lwtest::CheckedSets<R>(marks, filing, correction, others);
    const std::vector<int> most = lwtest::BatchReadKeys(70);
    const std::vector<int> few = {64, 3, 500, 61, 3, 60, 63, 62, -1, 65};
    const auto readsAsItsOwn = [&](const char* declared) {
        for (const auto& set : sets) {
            for (const std::vector<int>* keys : {&most, &few}) {
                SCOPED_TRACE(std::string(declared) + ", fields " +
                             std::to_string(static_cast<int>(set.fields)) + ", keys " +
                             std::to_string(keys->size()));
                std::vector<R> checked;
                db.readALERecipientChecks(*keys, set.fields,
                                          [&](const R& record) { checked.push_back(record); });
                lwtest::ExpectCheckedFieldsOnly(
                    *keys, checked, [&](int key) { return db.getALERecipientInfo(key); }, set.read,
                    set.unread);
            }
        }
    };
    readsAsItsOwn("as made");
    lw::test::RedeclareColumns(db, "recipient_C_1", {"pk"}, "TEXT");
    // As text, "05" is not the key 5, and "3" is the key 3.
    db.runStatement("update recipient_C_1 set pk = '05' where pk = '5';");
    readsAsItsOwn("as text");
    EXPECT_EQ(db.getALERecipientInfo(5).getPK(), -1);
    EXPECT_EQ(db.getALERecipientInfo(3).getPK(), 3);
}

TEST_F(EmployeeStore, StoredFlagsReadAsStored)
{
    ASSERT_TRUE(db.insertALERecipientInfo(NamedEmployee("Flag", "Fay", "", 0)));
    db.runStatement("update recipient_C_1 set validated = 2, printed = 0, void = NULL, ALE_NOTUS = -1, "
                    "completed = 1, EmployeeAge = NULL;");
    db.runStatement(
        "update recipient_C_3 set All_months1 = 2, Jan_Flag1 = -1, Dec_Flag18 = NULL, Jun_Flag9 = 1;");
    db.runStatement("update recipient_C_2 set Mar_Emp_Share = NULL, Feb_App = NULL;");
    RecipientALEInfo read = db.getALERecipientInfo(0);
    EXPECT_TRUE(read.getValidated());
    EXPECT_FALSE(read.getPrinted());
    EXPECT_TRUE(read.getVoided()); // a status flag without a value reads as set
    EXPECT_FALSE(read.getaddress_alerec_notus());
    EXPECT_TRUE(read.getCompleted());
    EXPECT_EQ(read.getEmpage(), -1);
    EXPECT_TRUE(read.getAll1());
    EXPECT_FALSE(read.getJan1());
    EXPECT_FALSE(read.getDec18());
    EXPECT_TRUE(read.getJun9());
    EXPECT_EQ(read.getMarEmpShare(), -1);
    EXPECT_EQ(read.getFebSection(), "");
}

TEST_F(EmployeeStore, StoredTextsLoseTrailingBlanksAndFailedInsertsStoreNothing)
{
    RecipientALEInfo entered = NamedEmployee("Smith  ", " Al", "B\t", 0);
    entered.setSSN("123456789 ");
    entered.setJanOffCov("1A ");
    entered.setAllSection("2C\t ");
    entered.setDeczip("12345 ");
    entered.setCName1("Kid  ");
    entered.setSSN1("987654321 ");
    entered.setDOB2("2001-02-03 ");
    entered.setState(" ");
    entered.setCity("  ");
    ASSERT_TRUE(db.insertALERecipientInfo(entered));
    RecipientALEInfo read = db.getALERecipientInfo(0);
    EXPECT_EQ(read.getLName(), "Smith");
    EXPECT_EQ(read.getName(), " Al");
    EXPECT_EQ(read.getMName(), "B\t");
    EXPECT_EQ(read.getSSN(), "123456789");
    EXPECT_EQ(read.getJanOffCov(), "1A");
    EXPECT_EQ(read.getAllSection(), "2C");
    EXPECT_EQ(read.getDeczip(), "12345");
    EXPECT_EQ(read.getCName1(), "Kid");
    EXPECT_EQ(read.getSSN1(), "987654321");
    EXPECT_EQ(read.getDOB2(), "2001-02-03");
    EXPECT_EQ(read.getState(), " ");
    EXPECT_EQ(read.getCity(), "");
    EXPECT_EQ(value("(select SSN1 from recipient_C_3)"), lwDatabase::ScrambleText("987654321"));

    db.runStatement(
        "create temp trigger refuse before insert on recipient_C_3 begin select raise(abort, 'no'); end;");
    EXPECT_FALSE(db.insertALERecipientInfo(FullEmployee(1, 0)));
    EXPECT_EQ(rows("recipient_C_1"), 1);
    EXPECT_EQ(rows("recipient_C_2"), 1);
    EXPECT_EQ(db.transactionDepth(), 0);
}

class EmployeeLists : public EmployeeStore {
protected:
    void SetUp() override
    {
        EmployeeStore::SetUp();
        CompanyALEInfo employer;
        employer.setName("First");
        ASSERT_TRUE(db.insertCompanyALEInfo(employer));
        employer.setName("Second");
        ASSERT_TRUE(db.insertCompanyALEInfo(employer));
        first = db.getCompanyALEInfo(0);
        second = db.getCompanyALEInfo(1);
        for (const auto& [last, name, middle] : {std::tuple{"Smith", "John", "A"},
                                                 {"Smyth", "Jane", ""},
                                                 {"Smithson", "Al", ""},
                                                 {"Brown", "Zed", "Smith"},
                                                 {"brown", "amy", ""}}) {
            ASSERT_TRUE(db.insertALERecipientInfo(NamedEmployee(last, name, middle, 0)));
        }
        ASSERT_TRUE(db.insertALERecipientInfo(NamedEmployee("Smith", "Other", "", 1)));
    }

    CompanyALEInfo first;
    CompanyALEInfo second;
};

TEST_F(EmployeeLists, ListFiltersByNameAndStatusAndSorts)
{
    using Expected = std::vector<std::string>;
    const struct {
        const char* pattern;
        int direction;
        Expected names;
    } cases[] = {
        {"", 0, {"brown amy", "Brown Zed", "Smith John", "Smithson Al", "Smyth Jane"}},
        {"", 1, {"Smyth Jane", "Smithson Al", "Smith John", "Brown Zed", "brown amy"}},
        {"", 2, {"brown amy", "Brown Zed", "Smith John", "Smithson Al", "Smyth Jane"}},
        {"smith", 0, {"Brown Zed", "Smith John", "Smithson Al"}}, // the middle name matches too, once
        {"Sm*th", 0, {"Brown Zed", "Smith John", "Smyth Jane"}},
        {"*son", 0, {"Smithson Al"}},
        {"J", 0, {"Smith John", "Smyth Jane"}},
    };
    for (const auto& c : cases) {
        const auto listed = db.execRecipientALEListQuery({first}, c.pattern, c.direction, 0, 0);
        EXPECT_EQ(Names(listed), c.names) << c.pattern << " " << c.direction;
        for (auto employee : listed) {
            EXPECT_EQ(employee.getJanOffCov(), "1" + employee.getName());
        }
    }
    EXPECT_EQ(Names(db.execRecipientALEListQuery({first, second}, "Smith", 0, 0, 0)),
              (Expected{"Brown Zed", "Smith John", "Smithson Al", "Smith Other"}));
    EXPECT_TRUE(db.execRecipientALEListQuery({}, "", 0, 0, 0).empty());

    RecipientALEInfo jane = db.execRecipientALEListQuery({first}, "Smyth", 0, 0, 0).at(0);
    jane.setValidated(true);
    ASSERT_TRUE(db.updateALERecipientInfo(jane));
    EXPECT_EQ(Names(db.execRecipientALEListQuery({first}, "", 0, 0, 6)), Expected{"Smyth Jane"});
    EXPECT_EQ(Names(db.execRecipientALEListQueryPrior({first}, "", 1, 0, 5)),
              (Expected{"Smithson Al", "Smith John", "Brown Zed", "brown amy"}));
    EXPECT_EQ(db.execRecipientALEListQuery({first}, "", 0, 0, 11).size(), 5u);
}

TEST_F(EmployeeLists, FullListNavigationListAndCounts)
{
    // Table order, with the child rows of each employee.
    const auto all = db.getALERecipients(0);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Smith John", "Smyth Jane", "Smithson Al", "Brown Zed",
                                                    "brown amy"}));
    for (auto employee : all) {
        EXPECT_EQ(employee.getJanOffCov(), "1" + employee.getName());
    }
    auto single = db.getALERecipients(1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].getJanOffCov(), "1Other");

    // The navigation list reads recipient_C_1 only.
    const auto steps = db.getRecipientInfo2(0, 1, 2, 0);
    EXPECT_EQ(Names(steps), (std::vector<std::string>{"Smyth Jane", "Smithson Al", "Smith John", "Brown Zed",
                                                      "brown amy"}));
    for (auto employee : steps) {
        EXPECT_EQ(employee.getJanOffCov(), "");
        EXPECT_EQ(employee.getCompany_FK(), 0);
    }
    EXPECT_TRUE(db.getRecipientInfo2(9, 0, 0, 0).empty());

    EXPECT_EQ(db.GetRecipientALEListCount(0), 5);
    EXPECT_EQ(db.GetRecipientALEListCount(1), 1);
    EXPECT_EQ(db.GetRecipientALEListCount(9), 0);
}

TEST_F(EmployeeLists, DeleteRemovesAllRowsOrNone)
{
    RecipientALEInfo zed = db.getALERecipientInfo(3);
    ASSERT_EQ(zed.getName(), "Zed");
    EXPECT_TRUE(db.deleteALERecipient(zed));
    EXPECT_EQ(value("(select count(*) from recipient_C_1 where pk = 3)"), "0");
    EXPECT_EQ(value("(select count(*) from recipient_C_2 where Rec_C_1_FK = 3)"), "0");
    EXPECT_EQ(value("(select count(*) from recipient_C_3 where Rec_C_1_FK = 3)"), "0");
    EXPECT_EQ(rows("recipient_C_1"), 5);
    EXPECT_EQ(rows("recipient_C_3"), 5);

    EXPECT_TRUE(db.deleteALERecipient(zed)); // nothing left to delete
    EXPECT_EQ(rows("recipient_C_1"), 5);

    db.runStatement(
        "create temp trigger refuse before delete on recipient_C_1 begin select raise(abort, 'no'); end;");
    EXPECT_FALSE(db.deleteALERecipient(db.getALERecipientInfo(0)));
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(value("(select count(*) from recipient_C_3 where Rec_C_1_FK = 0)"), "1");
    EXPECT_EQ(value("(select count(*) from recipient_C_2 where Rec_C_1_FK = 0)"), "1");
}

TEST_F(EmployeeLists, FillersReadTheWrappersCursor)
{
    CppSQLite3Query main = db.runQuery("select * from recipient_C_1 where pk = 1;");
    CppSQLite3Query lines = db.runQuery("select * from recipient_C_2 where Rec_C_1_FK = 1;");
    CppSQLite3Query covered = db.runQuery("select * from recipient_C_3 where Rec_C_1_FK = 1;");
    RecipientALEInfo employee;
    EXPECT_TRUE(db.FillALERecipient(employee, main));
    EXPECT_TRUE(db.FillALERecipient_1(employee, lines));
    EXPECT_TRUE(db.FillALERecipient2(employee, covered));
    EXPECT_EQ(employee.getPK(), 1);
    EXPECT_EQ(employee.getLName(), "Smyth");
    EXPECT_EQ(employee.getJanOffCov(), "1Jane");

    CppSQLite3Query narrow = db.runQuery("select pk, name from recipient_C_1 where pk = 2;");
    RecipientALEInfo partial;
    EXPECT_FALSE(db.FillALERecipient(partial, narrow));
    EXPECT_EQ(partial.getName(), ""); // nothing is stored from a row that lacks a column
}

} // namespace

namespace {

TEST_F(EmployeeStore, ClosedDatabaseGivesFailureValuesAndReopensClean)
{
    ASSERT_TRUE(db.insertALERecipientInfo(NamedEmployee("Kept", "Kay", "", 0)));
    ASSERT_TRUE(db.insertCompanyALEInfo(CompanyALEInfo()));
    db.Close();

    EXPECT_FALSE(db.insertALERecipientInfo(NamedEmployee("Lost", "Lou", "", 0)));
    EXPECT_FALSE(db.updateCompanyALEInfo(CompanyALEInfo()));
    EXPECT_FALSE(db.deleteALERecipient(RecipientALEInfo()));
    EXPECT_EQ(db.getALERecipientPK(), 0);
    EXPECT_EQ(db.getCompanyALEPK(), 0);
    EXPECT_EQ(db.getALERecipientInfo(0).getPK(), -1);
    EXPECT_EQ(db.getCompanyALEInfo(0).getPK(), -1);
    EXPECT_TRUE(db.getALERecipients(0).empty());
    EXPECT_TRUE(db.execCompanyALEListQuery("", 0, 0, 0).empty());
    EXPECT_EQ(db.GetRecipientALEListCount(0), 0);
    EXPECT_EQ(db.transactionDepth(), 0);

    // The statements kept for the first connection are not used on the next one.
    ASSERT_TRUE(db.Init(pathFor("company.db"), false, true));
    EXPECT_EQ(db.getALERecipientInfo(0).getLName(), "Kept");
    ASSERT_TRUE(db.insertALERecipientInfo(NamedEmployee("Next", "Ned", "", 0)));
    EXPECT_EQ(db.getALERecipientPK(), 1);

    ASSERT_TRUE(db.Init(pathFor("other.db"), false, true));
    EXPECT_EQ(db.getALERecipientPK(), -1);
    EXPECT_EQ(db.getALERecipientInfo(0).getPK(), -1);
}

} // namespace

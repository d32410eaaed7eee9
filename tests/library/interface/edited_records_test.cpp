// Two programs editing one record of a shared company file: the library's own
// database object with the editor facades as one program, and a second
// database object on the same file, saving the way an editor's save does, as
// the other. A save that would undo the other's change is refused.
#include "library/database/company_database.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "tests/library/interface/facade_fixture.h"

#include <string>

namespace {

using lw::test::FacadeTest;

// The employee both employee kinds start from, under employer 0.
template <class Record> Record Person()
{
    Record record;
    record.setCompany_FK(0);
    record.setName("Ann");
    record.setLName("Adams");
    record.setCity("Dayton");
    record.setZip("45402");
    return record;
}

// What each kind of edited record needs: its facade's read and save, the
// other program's read, and a change that touches only a row hanging from it.
struct AleEmployee {
    using Record = RecipientALEInfo;
    using Facade = RecipientALEFrameClass;
    static constexpr EditedKind kKind = EditedKind::AleEmployee;
    static int Add(Facade& facade)
    {
        EXPECT_EQ(facade.AddRecipientALEInfo(Person<Record>()), 1);
        return facade.getALERecipientPK();
    }
    static Record Edit(Facade& facade, int key) { return facade.GetRecipientInfoToEdit(key); }
    static EditedSave Save(Facade& facade, const Record& record)
    {
        return facade.UpdateEditedRecipientALEInfo(record);
    }
    static Record Read(CompanyDatabase1095& db, int key) { return db.getALERecipientInfo(key); }
    static constexpr const char* kChildChange = "update recipient_C_3 set name1 = 'Kim' where Rec_C_1_FK = ";
    static constexpr const char* kOwnTable = "recipient_C_1";
    static constexpr const char* kBookkeeping = "printed = 1, RecordID = 41, SubmissionID = 7";
};

struct AleEmployer {
    using Record = CompanyALEInfo;
    using Facade = CompanyALEFrameClass;
    static constexpr EditedKind kKind = EditedKind::AleEmployer;
    static int Add(Facade& facade)
    {
        Record record;
        record.setName("Acme Manufacturing");
        record.setCity("Dayton");
        record.setZip("45402");
        EXPECT_EQ(facade.AddCompanyALEInfo(record), 1);
        return facade.GetCompanyPK();
    }
    static Record Edit(Facade& facade, int key) { return facade.GetCompanyInfoToEdit(key); }
    static EditedSave Save(Facade& facade, const Record& record)
    {
        return facade.UpdateEditedCompanyALEInfo(record);
    }
    static Record Read(CompanyDatabase1095& db, int key) { return db.getCompanyALEInfo(key); }
    static constexpr const char* kChildChange =
        "update companies_C_2 set All_Emp_Count = '99' where Comp_C_1_FK = ";
    static constexpr const char* kOwnTable = "companies_C_1";
    static constexpr const char* kBookkeeping =
        "printed = 1, Record_Id = 41, SubmissionID = 7, Orig_SubmissionID = 5";
};

struct GenRecipient {
    using Record = RecipientGENInfo;
    using Facade = RecipientGENFrameClass;
    static constexpr EditedKind kKind = EditedKind::GenRecipient;
    static int Add(Facade& facade)
    {
        EXPECT_EQ(facade.AddRecipientGENInfo(Person<Record>()), 1);
        return facade.getGENRecipientPK();
    }
    static Record Edit(Facade& facade, int key) { return facade.GetRecipientInfoToEdit(key); }
    static EditedSave Save(Facade& facade, const Record& record)
    {
        return facade.UpdateEditedRecipientGENInfo(record);
    }
    static Record Read(CompanyDatabase1095& db, int key) { return db.getGENRecipientInfo(key); }
    static constexpr const char* kChildChange =
        "update recipient_B_3 set city = 'Elsewhere' where recipient_B_1_FK = ";
    static constexpr const char* kOwnTable = "recipient_B_1";
    static constexpr const char* kBookkeeping = "printed = 1, RecordID = 41, SubmissionID = 7";
};

struct GenFiler {
    using Record = CompanyGENInfo;
    using Facade = CompanyGENFrameClass;
    static constexpr EditedKind kKind = EditedKind::GenFiler;
    static int Add(Facade& facade)
    {
        Record record;
        record.setName("Acme Health");
        record.setCity("Dayton");
        record.setZip("45402");
        return facade.AddCompanyInfo(record);
    }
    static Record Edit(Facade& facade, int key) { return facade.CompanytoEditInfo(key); }
    static EditedSave Save(Facade& facade, const Record& record)
    {
        return facade.UpdateEditedCompanyInfo(record);
    }
    static Record Read(CompanyDatabase1095& db, int key) { return db.getCompanyInfo(key); }
    static constexpr const char* kChildChange =
        "update Companies_B_Issuer set Issuer_city = 'Elsewhere' where Company_FK = ";
    static constexpr const char* kOwnTable = "companies_B";
    static constexpr const char* kBookkeeping =
        "printed = 1, Record_Id = 41, SubmissionID = 7, Orig_SubmissionID = 5";
};

template <class Kind> class EditedRecordsTest : public FacadeTest {
protected:
    using Record = typename Kind::Record;

    void SetUp() override
    {
        FacadeTest::SetUp();
        key_ = Kind::Add(facade_);
        ASSERT_GE(key_, 0);
        ASSERT_TRUE(other_.Init(file_, false, true));
    }
    void TearDown() override
    {
        other_.Close();
        FacadeTest::TearDown();
        Company().setBusyTimeout(CppSQLite3DB::kDefaultBusyTimeoutMs); // for the files opened later
    }

    // The other program's editor: reads the record, changes its city, saves.
    EditedSave OtherSavesCity(const std::string& city)
    {
        StoredRows rows = other_.readStoredRows(Kind::kKind, key_);
        Record record = Kind::Read(other_, key_);
        record.setCity(city);
        return other_.updateEdited(record, rows);
    }

    Record Stored() { return Kind::Read(Company(), key_); }

    typename Kind::Facade facade_;
    CompanyDatabase1095 other_;
    int key_ = -1;
};

using Kinds = ::testing::Types<AleEmployee, AleEmployer, GenRecipient, GenFiler>;
TYPED_TEST_SUITE(EditedRecordsTest, Kinds);

// A opens the record, B saves a new city, A saves a new ZIP code: A is told
// that another user changed the record, and B's city stays. Only a new read
// lets A save; its own saves after that go through one after the other.
TYPED_TEST(EditedRecordsTest, ASaveOverAnotherProgramsSaveIsRefused)
{
    using Kind = TypeParam;
    typename Kind::Record mine = Kind::Edit(this->facade_, this->key_);

    ASSERT_EQ(this->OtherSavesCity("Springfield"), EditedSave::Saved);

    mine.setZip("45999");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::ChangedByAnotherUser);
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::ChangedByAnotherUser);
    EXPECT_EQ(this->Stored().getCity(), "Springfield");
    EXPECT_EQ(this->Stored().getZip(), "45402");

    mine = Kind::Edit(this->facade_, this->key_);
    mine.setZip("45999");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    mine.setZip("45888 "); // stored trimmed: the save's own rewrite is no one else's change
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    mine.setZip("45777");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    EXPECT_EQ(this->Stored().getCity(), "Springfield");
    EXPECT_EQ(this->Stored().getZip(), "45777");

    // B opens the record, A saves again, then B's save is the one refused.
    StoredRows theirRows = this->other_.readStoredRows(Kind::kKind, this->key_);
    typename Kind::Record theirs = Kind::Read(this->other_, this->key_);
    mine.setZip("45666");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    theirs.setCity("Ogdenville");
    EXPECT_EQ(this->other_.updateEdited(theirs, theirRows), EditedSave::ChangedByAnotherUser);
    EXPECT_EQ(this->Stored().getCity(), "Springfield");
    EXPECT_EQ(this->Stored().getZip(), "45666");
}

// A change of a row that hangs from the record (covered individuals, the
// monthly table, the sponsor, the issuer) refuses the save as well.
TYPED_TEST(EditedRecordsTest, AChangeOfADependentRowIsSeen)
{
    using Kind = TypeParam;
    typename Kind::Record mine = Kind::Edit(this->facade_, this->key_);
    this->Exec(Kind::kChildChange + std::to_string(this->key_) + ";");
    mine.setZip("45999");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::ChangedByAnotherUser);
    EXPECT_EQ(this->Stored().getZip(), "45402");
}

// The printed mark and the e-file identifiers that a print job or an e-file
// of another program stores meanwhile are no change of the record: the save
// goes through and keeps them.
TYPED_TEST(EditedRecordsTest, APrintOrEFileMeanwhileIsNoChangeAndItsMarksStay)
{
    using Kind = TypeParam;
    typename Kind::Record mine = Kind::Edit(this->facade_, this->key_);
    this->Exec(std::string("update ") + Kind::kOwnTable + " set " + Kind::kBookkeeping +
               " where pk = " + std::to_string(this->key_) + ";");
    mine.setZip("45999");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    EXPECT_EQ(this->Stored().getZip(), "45999");
    EXPECT_EQ(this->Stored().getRecordID(), 41);
    EXPECT_EQ(this->Stored().getSubmissionID(), 7);
    // A later change of those marks is no change either.
    this->Exec(std::string("update ") + Kind::kOwnTable +
               " set SubmissionID = 8 where pk = " + std::to_string(this->key_) + ";");
    mine.setZip("45888");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::Saved);
    EXPECT_EQ(this->Stored().getSubmissionID(), 8);
}

// A save that cannot be compared is refused: the stored rows could not be
// read when the record was opened again (another program held the file
// longer than the busy wait) and another program then saved. A save of a
// record another program deleted says so.
TYPED_TEST(EditedRecordsTest, ASaveThatCannotBeComparedOrOfADeletedRecordIsRefused)
{
    using Kind = TypeParam;
    CompanyDatabase1095& company = this->Company();
    company.Close();
    company.setBusyTimeout(50);
    ASSERT_TRUE(company.Init(this->file_, false, true));
    typename Kind::Record mine = Kind::Edit(this->facade_, this->key_);

    this->other_.runStatement("begin exclusive;");
    Kind::Edit(this->facade_, this->key_); // the read finds the file locked
    this->other_.runStatement("rollback;");
    ASSERT_EQ(this->OtherSavesCity("Springfield"), EditedSave::Saved);
    mine.setZip("45999");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::NotCompared);
    EXPECT_EQ(this->Stored().getCity(), "Springfield");
    EXPECT_EQ(this->Stored().getZip(), "45402");

    mine = Kind::Edit(this->facade_, this->key_);
    this->Exec(std::string("delete from ") + Kind::kOwnTable + " where pk = " + std::to_string(this->key_) +
               ";");
    mine.setZip("45888");
    EXPECT_EQ(Kind::Save(this->facade_, mine), EditedSave::DeletedByAnotherUser);
    EXPECT_LT(this->Stored().getPK(), 0);
}

} // namespace

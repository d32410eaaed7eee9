#include "open_company_file_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lwtest::OpenCompanyFileTest;

class EFileTest : public OpenCompanyFileTest {
protected:
    static EFileInfo sample()
    {
        EFileInfo info;
        info.setTCC("BB123");
        info.setTIN("123456789");
        info.setName("Larch & Sons");
        info.setCompany("O'Neil Payroll");
        info.setAddress("1 Main St");
        info.setCity("Springfield");
        info.setState("IL");
        info.setZip("62701");
        info.setContact("Ann");
        info.setContact1("Lee");
        info.setPhone("5551234567");
        info.setEmail("ann@example.com");
        info.setRecipitId("1095C-25-00000001");
        info.setOrgRecipitId("ignored by the save");
        info.setTest(true);
        info.setCombinedFedState(false);
        info.setReSubmit(true);
        info.setReSubmit1(false);
        info.setstate_notus(true);
        info.setPK(7);
        return info;
    }
};

TEST_F(EFileTest, TransmitterRowIsCreatedWithKeyZeroAndThenUpdated)
{
    EXPECT_EQ(db.getEFileInfo(0).getPK(), -1);

    ASSERT_TRUE(db.updateEFileInfo(sample()));
    EXPECT_EQ(scalar("select count(*) as n from transmitter;", "n"), "1");

    EFileInfo read = db.getEFileInfo(0);
    EXPECT_EQ(read.getPK(), 0); // the record's own key is not used
    EXPECT_EQ(read.getTCC(), "BB123");
    EXPECT_EQ(read.getTIN(), "123456789"); // plain text, not scrambled
    EXPECT_EQ(scalar("select tin from transmitter;", "tin"), "123456789");
    EXPECT_EQ(read.getCompany(), "O'Neil Payroll");
    EXPECT_EQ(read.getContact1(), "Lee");
    EXPECT_EQ(read.getEmail(), "ann@example.com");
    EXPECT_EQ(read.getRecipitId(), "1095C-25-00000001");
    EXPECT_EQ(read.getOrgRecipitId(), "");
    EXPECT_TRUE(read.getTest());
    EXPECT_FALSE(read.getCombinedFedState());
    EXPECT_TRUE(read.getReSubmit());
    EXPECT_FALSE(read.getReSubmit1());
    EXPECT_TRUE(read.getstate_notus());

    // The values the writers keep survive a save of the dialog.
    ASSERT_TRUE(db.UpdateOrgRecipitId("1095C-24-00000009", 0));
    ASSERT_TRUE(db.UpdateFileName(0, "1094C_Request_BB123_20250101T120000000Z.xml"));
    ASSERT_TRUE(db.UpdateFilePath(0, "/home/u/Documents/efile"));
    ASSERT_TRUE(db.UpdateFile_Size(0, 5120));
    ASSERT_TRUE(db.UpdateUUID(0, "a1b2c3d4-0000-4000-8000-000000000000"));

    EFileInfo changed = sample();
    changed.setName("Larch Holdings");
    changed.setTest(false);
    ASSERT_TRUE(db.updateEFileInfo(changed));
    EXPECT_EQ(scalar("select count(*) as n from transmitter;", "n"), "1");
    read = db.getEFileInfo(0);
    EXPECT_EQ(read.getName(), "Larch Holdings");
    EXPECT_FALSE(read.getTest());
    EXPECT_EQ(read.getOrgRecipitId(), "1095C-24-00000009");
    EXPECT_EQ(db.getFileName(0), "1094C_Request_BB123_20250101T120000000Z.xml");
    EXPECT_EQ(db.getFilePath(0), "/home/u/Documents/efile");
    EXPECT_EQ(db.getFile_Size(0), 5120);
    EXPECT_EQ(db.getUUID(0), "a1b2c3d4-0000-4000-8000-000000000000");
    EXPECT_EQ(db.getRecipitId(0), "1095C-25-00000001");
}

TEST_F(EFileTest, SingleValuesBeforeTheRowExistsReportFailure)
{
    EXPECT_FALSE(db.UpdateFileName(0, "file.xml"));
    EXPECT_FALSE(db.UpdateFilePath(0, "/tmp"));
    EXPECT_FALSE(db.UpdateFile_Size(0, 10));
    EXPECT_FALSE(db.UpdateUUID(0, "u"));
    EXPECT_FALSE(db.UpdateOrgRecipitId("r", 0));
    EXPECT_EQ(scalar("select count(*) as n from transmitter;", "n"), "0");
    EXPECT_EQ(db.getFileName(0), "");
    EXPECT_EQ(db.getFile_Size(0), -1);
    EXPECT_EQ(db.getUUID(0), "");
}

TEST_F(EFileTest, StoredNumbersReadAsFlagsAndSizes)
{
    ASSERT_TRUE(db.updateEFileInfo(EFileInfo()));
    EXPECT_EQ(db.getFile_Size(0), -1); // never stored

    const struct {
        const char* stored;
        bool test;
    } cases[] = {{"2", true}, {"1", true}, {"0", false}, {"-1", false}, {"NULL", false}};
    for (const auto& c : cases) {
        exec(std::string("update transmitter set testFile = ") + c.stored + ";");
        EXPECT_EQ(db.getEFileInfo(0).getTest(), c.test) << c.stored;
    }
}

TEST_F(EFileTest, IdentifierSettersReportWhetherTheyWrote)
{
    exec("insert into companies_B (pk, name, Record_Id, SubmissionID) values (3, 'Filer', 1, 1);");
    exec("insert into recipient_B_1 (pk, company_FK, RecordID, SubmissionID) values (5, 3, 1, 1);");
    exec("insert into companies_C_1 (pk, name, Record_Id, SubmissionID) values (4, 'Employer', 1, 1);");
    exec("insert into recipient_C_1 (pk, Company_FK, RecordID, SubmissionID) values (6, 4, 1, 1);");

    EXPECT_TRUE(db.UpdateSubmissionID_B(3, 12));
    EXPECT_TRUE(db.UpdateRecordId_B(3, 40));
    EXPECT_EQ(db.gettheRecordID(3), 40);
    EXPECT_EQ(db.gettheRecordID(99), -1);
    EXPECT_TRUE(db.UpdateRec_RecordId_B(5, 3, 39));
    EXPECT_TRUE(db.UpdateRec_SubmissionID_B(5, 3, 12));
    EXPECT_FALSE(db.UpdateRec_RecordId_B(5, 4, 1)); // not this filer's recipient

    EXPECT_TRUE(db.UpdateSubmissionID_C_1(4, 2));
    EXPECT_TRUE(db.UpdateRecordId_C(4, 8));
    EXPECT_EQ(db.gettheRecordID1(4), 8);
    EXPECT_TRUE(db.UpdateRec_RecordId_C(6, 4, 7));
    EXPECT_TRUE(db.UpdateRec_SubmissionID_C_1(6, 4, 2));
    EXPECT_EQ(db.getRec_RecordID1(6, 4), 7);
    EXPECT_EQ(db.getRec_SubmissionID1(6, 4), 2);

    EXPECT_FALSE(db.UpdateRec_RecordId_C(6, 3, 99)); // wrong employer: nothing written
    EXPECT_EQ(db.getRec_RecordID1(6, 4), 7);
    EXPECT_EQ(db.getRec_RecordID1(6, 3), -1);
    EXPECT_FALSE(db.UpdateSubmissionID_C_1(77, 1));

    exec("update recipient_C_1 set SubmissionID = NULL;");
    EXPECT_EQ(db.getRec_SubmissionID1(6, 4), -1);

    db.Close();
    EXPECT_FALSE(db.UpdateRecordId_B(3, 1));
    EXPECT_EQ(db.gettheRecordID(3), -1);
}

// The form-data writers store every filed form's numbers through one statement
// that is bound again for each row.
TEST_F(EFileTest, FiledNumbersReachEveryRowOfTheirEmployerOnly)
{
    const struct {
        const char* table;
        const char* employerColumn;
        bool (CompanyDatabase1095::*store)(std::span<const lw::FiledForm>, int);
    } families[] = {{"recipient_B_1", "company_FK", &CompanyDatabase1095::UpdateRec_FiledNumbers_B},
                    {"recipient_C_1", "Company_FK", &CompanyDatabase1095::UpdateRec_FiledNumbers_C}};
    for (const auto& family : families) {
        SCOPED_TRACE(family.table);
        const std::string table = family.table;
        for (const char* row : {"(1, 4)", "(2, 4)", "(3, 4)", "(4, 5)"}) {
            exec("insert into " + table + " (pk, " + family.employerColumn + ") values " + row + ";");
        }
        const auto numbers = [&] {
            std::string all;
            for (int key = 1; key <= 4; ++key) {
                const std::string where = " from " + table + " where pk = " + std::to_string(key) + ";";
                all += scalar("select coalesce(RecordID, '-') as v" + where, "v") + "/" +
                       scalar("select coalesce(SubmissionID, '-') as v" + where, "v") + " ";
            }
            return all;
        };

        const std::vector<lw::FiledForm> filed = {{3, 4, 70}, {1, 4, 71}, {2, 4, 72}};
        EXPECT_TRUE((db.*family.store)(filed, 9));
        EXPECT_EQ(numbers(), "71/9 72/9 70/9 -/- ");
        EXPECT_TRUE((db.*family.store)({}, 10));

        // A form whose row is not under that employer stops the pass there.
        const std::vector<lw::FiledForm> stray = {{1, 4, 80}, {4, 4, 81}, {2, 4, 82}};
        EXPECT_FALSE((db.*family.store)(stray, 11));
        EXPECT_EQ(numbers(), "80/11 72/9 70/9 -/- ");
    }
}

TEST_F(EFileTest, StatusResetsClearOnlyTheWorkMarks)
{
    db.EFileCheckBoxes();
    EXPECT_EQ(scalar("select count(*) as n from transmitter;", "n"), "0");

    exec("insert into recipient_B_1 (pk, company_FK, validated, printed, completed, void, corrected) "
         "values (1, 0, 1, 1, 1, 1, 1);");
    exec("insert into recipient_C_1 (pk, Company_FK, validated, printed, completed, void, corrected, "
         "RecordID) "
         "values (1, 0, 1, 1, 1, 1, 1, 9);");
    EFileInfo info;
    info.setTest(true);
    info.setReSubmit(true);
    info.setReSubmit1(true);
    info.setCombinedFedState(true);
    ASSERT_TRUE(db.updateEFileInfo(info));

    db.purgeGENStatusFlags();
    db.purgeALEStatusFlags();
    db.EFileCheckBoxes();

    for (const char* table : {"recipient_B_1", "recipient_C_1"}) {
        const std::string from = std::string(" from ") + table + ";";
        EXPECT_EQ(scalar("select validated" + from, "validated"), "0") << table;
        EXPECT_EQ(scalar("select printed" + from, "printed"), "0") << table;
        EXPECT_EQ(scalar("select completed" + from, "completed"), "0") << table;
        EXPECT_EQ(scalar("select void" + from, "void"), "1") << table;
        EXPECT_EQ(scalar("select corrected" + from, "corrected"), "1") << table;
    }
    EXPECT_EQ(scalar("select RecordID from recipient_C_1;", "RecordID"), "9");
    EFileInfo read = db.getEFileInfo(0);
    EXPECT_FALSE(read.getTest());
    EXPECT_FALSE(read.getReSubmit());
    EXPECT_FALSE(read.getReSubmit1());
    EXPECT_TRUE(read.getCombinedFedState());
}

} // namespace

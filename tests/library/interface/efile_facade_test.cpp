/*
 * Tests the e-file facade on the fixture's fresh company database. The transmitter row at key 0 is
 * written, read back and rewritten, and its file bookkeeping columns are set one at a time and
 * compared. The submission and record numbers of a general-form filer and its recipient are stored
 * through the facade and read back through the general-form facades. Once the shared database is
 * closed, each write must give false and each read its failure value: -1 or an empty text.
 */
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_gen.h"
#include "tests/library/interface/facade_fixture.h"

namespace {

using lw::test::FacadeTest;

class EFileFacadeTest : public FacadeTest {
protected:
    EFileClass efile;
};

TEST_F(EFileFacadeTest, TransmitterRowIsWrittenAndReadBack)
{
    // On an empty file, key 0 reads as a record whose PK is -1, so -1 is how callers tell that
    // there is no row.
    EXPECT_EQ(efile.getEFileInfo(0).getPK(), -1); // no row yet: a default record

    EFileInfo row;
    row.setTCC("BB123");
    row.setTIN("12-3456789");
    row.setName("Jane Roe");
    row.setCompany("Acme");
    row.setTest(true);
    ASSERT_TRUE(efile.updateEFileInfo(row));

    const EFileInfo read = efile.getEFileInfo(0);
    EXPECT_EQ(read.getPK(), 0);
    EXPECT_EQ(read.getTCC(), "BB123");
    EXPECT_EQ(read.getTIN(), "12-3456789");
    EXPECT_EQ(read.getCompany(), "Acme");
    EXPECT_TRUE(read.getTest());

    // A second write updates the one row.
    row.setCompany("Acme Holdings");
    ASSERT_TRUE(efile.updateEFileInfo(row));
    EXPECT_EQ(efile.getEFileInfo(0).getCompany(), "Acme Holdings");

    // The facade keeps its last read; a copy of the facade keeps it too.
    EFileClass copy = efile;
    EXPECT_EQ(copy.getEFileInfo(5).getPK(), -1);
}

TEST_F(EFileFacadeTest, FileBookkeepingOfTheTransmitterRow)
{
    // A default record is written first so that the row at key 0 exists before any single column
    // of it is updated.
    ASSERT_TRUE(efile.updateEFileInfo(EFileInfo()));
    // Fresh columns: empty texts, size -1.
    EXPECT_EQ(efile.getFileName(0), "");
    EXPECT_EQ(efile.getFile_Size(0), -1);

    EXPECT_TRUE(efile.UpdateFileName(0, "1094C_Request_BB123_20250101T120000000Z.xml"));
    // The path holds a space and an apostrophe, and it is read back below character for character.
    EXPECT_TRUE(efile.UpdateFilePath(0, "/data/Acme's files/out.xml"));
    EXPECT_TRUE(efile.UpdateFile_Size(0, 40960));
    EXPECT_TRUE(efile.UpdateUUID(0, "8f14e45f-ceea-467a-9b36-4b4a6b9a7c21"));
    // This setter takes the value first and the key second, the reverse of the setters above; the
    // value comes back through getOrgRecipitId, while getRecipitId stays empty.
    EXPECT_TRUE(efile.UpdateOrgRecipitId("1095C-25-00012345", 0));

    EXPECT_EQ(efile.getFileName(0), "1094C_Request_BB123_20250101T120000000Z.xml");
    EXPECT_EQ(efile.getFilePath(0), "/data/Acme's files/out.xml");
    EXPECT_EQ(efile.getFile_Size(0), 40960);
    EXPECT_EQ(efile.getUUID(0), "8f14e45f-ceea-467a-9b36-4b4a6b9a7c21");
    EXPECT_EQ(efile.getEFileInfo(0).getOrgRecipitId(), "1095C-25-00012345");
    EXPECT_EQ(efile.getRecipitId(0), "");

    // A key without a row reads as missing.
    EXPECT_EQ(efile.getFileName(3), "");
    EXPECT_EQ(efile.getFile_Size(3), -1);
}

TEST_F(EFileFacadeTest, NumberingOfForm1094BFilersAndTheirRecipients)
{
    CompanyGENInfo filer;
    filer.setName("Acme");
    // AddCompanyInfo returns the new filer's key, 0 on the empty file, while AddRecipientGENInfo
    // returns 1 on success.
    ASSERT_EQ(CompanyGENFrameClass().AddCompanyInfo(filer), 0);
    RecipientGENInfo recipient;
    recipient.setCompany_FK(0);
    recipient.setLName("Adams");
    ASSERT_EQ(RecipientGENFrameClass().AddRecipientGENInfo(recipient), 1);

    EXPECT_TRUE(efile.UpdateSubmissionID_B(0, 7));
    EXPECT_TRUE(efile.UpdateRecordId_B(0, 12));
    // Key 5 has no filer, so the read gives -1 rather than a stored number.
    EXPECT_EQ(efile.gettheRecordID(0), 12);
    EXPECT_EQ(efile.gettheRecordID(5), -1);
    // With both the filer and the recipient at key 0, record id 3 and submission id 7 are stored
    // here and checked through the recipient facade's own view.
    EXPECT_TRUE(efile.UpdateRec_RecordId_B(0, 0, 3));
    EXPECT_TRUE(efile.UpdateRec_SubmissionID_B(0, 0, 7));
    const RecipientGENInfo stored = RecipientGENFrameClass().GetRecipientInfoToView(0);
    EXPECT_EQ(stored.getRecordID(), 3);
    EXPECT_EQ(stored.getSubmissionID(), 7);
}

TEST_F(EFileFacadeTest, ClosedDatabaseGivesFailureValues)
{
    Company().Close();
    EXPECT_FALSE(efile.updateEFileInfo(EFileInfo()));
    EXPECT_FALSE(efile.UpdateFileName(0, "x.xml"));
    EXPECT_FALSE(efile.UpdateSubmissionID_B(0, 2));
    EXPECT_EQ(efile.getEFileInfo(0).getPK(), -1);
    EXPECT_EQ(efile.getUUID(0), "");
    EXPECT_EQ(efile.gettheRecordID(0), -1);
    EXPECT_EQ(efile.getRec_RecordID1(0, 0), -1);
}

} // namespace

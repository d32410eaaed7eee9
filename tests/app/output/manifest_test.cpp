#include "app/common/digest.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_groups.h"
#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "platform/system/settings.h"
#include "support/air_settings.h"

#include <gtest/gtest.h>

namespace {

using lw::test::CountOf;
using lw::test::ElementText;
using lw::test::ReadFile;

constexpr const char* kFormDataB = "1094B_Request_DLX7K_20250301T140509123Z.xml";
constexpr const char* kFormDataC = "1094C_Request_DLX7K_20250301T140509123Z.xml";
constexpr const char* kUuid = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0";

class ManifestTest : public lw::test::AirDatabaseTest {
protected:
    // Writes a valid form-data file of the B family for the selected employees.
    void WriteFormDataB()
    {
        Box box;
        ASSERT_TRUE(Run(&TextReport::CreateMessageFileB, kFormDataB, &box)) << box.detail.toStdString();
    }
    // Stands in for a form-data file: the manifest only reads its bytes.
    void WriteStandIn(const char* name = kFormDataC, const std::string& bytes = "<form data/>\r\n")
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        Db().UpdateFileName(0, name);
        Db().UpdateFilePath(0, Path(name).string());
        Db().UpdateFile_Size(0, static_cast<int>(bytes.size()));
    }
    std::string Manifest(bool (TextReport::*operation)(), Box* box = nullptr)
    {
        const bool ok = Run(operation, "manifest.xml", box);
        return ok ? ReadFile(Path("manifest.xml")) : std::string();
    }
};

std::string ExpectedB(const std::string& checksum, std::size_t size)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                       "<p:ACAUIBusinessHeader xmlns:p=\"urn:us:gov:treasury:irs:msg:acauibusinessheader\" "
                       "xmlns:p1=\"urn:us:gov:treasury:irs:msg:acabusinessheader\" "
                       "xmlns=\"urn:us:gov:treasury:irs:ext:aca:air:ty25\" "
                       "xmlns:irs=\"urn:us:gov:treasury:irs:common\" "
                       "xmlns:p2=\"http://docs.oasis-open.org/wss/2004/01/"
                       "oasis-200401-wss-wssecurity-utility-1.0.xsd\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"urn:us:gov:treasury:irs:msg:acauibusinessheader "
                       "IRS-ACAUserInterfaceHeaderMessage.xsd\">\r\n"
                       "<p1:ACABusinessHeader p2:Id=\"idvalue0\">\r\n"
                       "<UniqueTransmissionId>0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0:SYS12:DLX7K::T</"
                       "UniqueTransmissionId>\r\n"
                       "<irs:Timestamp>2025-03-01T14:05:09Z</irs:Timestamp>\r\n"
                       "</p1:ACABusinessHeader>\r\n"
                       "<ACATransmitterManifestReqDtl p2:Id=\"idvalue1\">\r\n"
                       "<PaymentYr>2025</PaymentYr>\r\n"
                       "<PriorYearDataInd>0</PriorYearDataInd>\r\n"
                       "<irs:EIN>123456789</irs:EIN>\r\n"
                       "<TransmissionTypeCd>O</TransmissionTypeCd>\r\n"
                       "<TestFileCd>T</TestFileCd>\r\n"
                       "<TransmitterForeignEntityInd>0</TransmitterForeignEntityInd>\r\n"
                       "<TransmitterNameGrp>\r\n"
                       "<BusinessNameLine1Txt>Larch Payroll Services</BusinessNameLine1Txt>\r\n"
                       "</TransmitterNameGrp>\r\n"
                       "<CompanyInformationGrp>\r\n"
                       "<CompanyNm>Larch Payroll Services LLC</CompanyNm>\r\n"
                       "<MailingAddressGrp>\r\n"
                       "<USAddressGrp>\r\n"
                       "<AddressLine1Txt>400 Commerce Ave</AddressLine1Txt>\r\n"
                       "<irs:CityNm>Portland</irs:CityNm>\r\n"
                       "<USStateCd>OR</USStateCd>\r\n"
                       "<irs:USZIPCd>97204</irs:USZIPCd>\r\n"
                       "<irs:USZIPExtensionCd>1234</irs:USZIPExtensionCd>\r\n"
                       "</USAddressGrp>\r\n"
                       "</MailingAddressGrp>\r\n"
                       "<ContactNameGrp>\r\n"
                       "<PersonFirstNm>Jane</PersonFirstNm>\r\n"
                       "<PersonLastNm>Smith</PersonLastNm>\r\n"
                       "</ContactNameGrp>\r\n"
                       "<ContactPhoneNum>5035550100</ContactPhoneNum>\r\n"
                       "</CompanyInformationGrp>\r\n"
                       "<VendorInformationGrp>\r\n"
                       "<VendorCd>V</VendorCd>\r\n"
                       "<ContactNameGrp>\r\n"
                       "<PersonFirstNm>Quinn</PersonFirstNm>\r\n"
                       "<PersonLastNm>Tester</PersonLastNm>\r\n"
                       "</ContactNameGrp>\r\n"
                       "<ContactPhoneNum>5550100200</ContactPhoneNum>\r\n"
                       "</VendorInformationGrp>\r\n"
                       "<TotalPayeeRecordCnt>2</TotalPayeeRecordCnt>\r\n"
                       "<TotalPayerRecordCnt>1</TotalPayerRecordCnt>\r\n"
                       "<SoftwareId>25T0000001</SoftwareId>\r\n"
                       "<FormTypeCd>1094/1095B</FormTypeCd>\r\n"
                       "<irs:BinaryFormatCd>application/xml</irs:BinaryFormatCd>\r\n"
                       "<irs:ChecksumAugmentationNum>") +
           checksum +
           "</irs:ChecksumAugmentationNum>\r\n"
           "<AttachmentByteSizeNum>" +
           std::to_string(size) +
           "</AttachmentByteSizeNum>\r\n"
           "<DocumentSystemFileNm>1094B_Request_DLX7K_20250301T140509123Z.xml</DocumentSystemFileNm>\r\n"
           "</ACATransmitterManifestReqDtl>\r\n"
           "</p:ACAUIBusinessHeader>\r\n";
}

TEST_F(ManifestTest, GoldenBManifestDescribesItsFormDataFile)
{
    LW_REQUIRE_IRS_SCHEMAS();
    lw::air::SetTransmissionUuidForTests(kUuid);
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    AddEmployee(lw::test::SampleEmployee("Bo", "Park"));
    WriteFormDataB();
    Box box;
    const std::string manifest = Manifest(&TextReport::CreateManifestFileB, &box);
    EXPECT_EQ(box.heading, "1094-1095B Manifest File");
    EXPECT_EQ(box.detail, "1094-1095B Manifest File Created Successfully.");
    EXPECT_EQ(box.kind, 16);

    const std::string formData = ReadFile(Path(kFormDataB));
    const std::string checksum =
        lw::Sha256FileHex(QString::fromStdString(Path(kFormDataB).string())).toStdString();
    EXPECT_EQ(manifest, ExpectedB(checksum, formData.size()));
    EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), "IRS-ACAUserInterfaceHeaderMessage.xsd"),
              "");
    EXPECT_EQ(
        lw::test::ValidateAgainstSchema(Path(kFormDataB), "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd"),
        "");
    EXPECT_FALSE(lw::test::StartsWithByteOrderMark(Path("manifest.xml")));
    EXPECT_EQ(manifest.find("--"), std::string::npos);
    EXPECT_EQ(manifest.find('#'), std::string::npos);

    // What the manifest says of the form-data file, read from the file itself.
    EXPECT_EQ(ElementText(manifest, "irs:ChecksumAugmentationNum").size(), 64u);
    EXPECT_EQ(ElementText(manifest, "AttachmentByteSizeNum"), std::to_string(formData.size()));
    EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), kFormDataB);
    EXPECT_NE(formData.find("<p:Form109495BTransmittalUpstream "), std::string::npos);
    EXPECT_EQ(ElementText(manifest, "FormTypeCd"), "1094/1095B");
    EXPECT_EQ(ElementText(manifest, "TotalPayerRecordCnt"), "1");
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"),
              std::to_string(CountOf(formData, "<p1:Form1095BUpstreamDetail ")));
    EXPECT_EQ(ElementText(manifest, "PaymentYr"), ElementText(formData, "p1:TaxYr"));
    const std::string id = ElementText(manifest, "UniqueTransmissionId");
    EXPECT_EQ(id.size(), 51u);
    EXPECT_EQ(id.substr(43, 5), std::string(kFormDataB).substr(14, 5));
    EXPECT_EQ(Db().getUUID(0), kUuid);
}

TEST_F(ManifestTest, GoldenCManifestReversesTheRootAttributesAndLeavesOutTheForeignEntity)
{
    LW_REQUIRE_IRS_SCHEMAS();
    lw::air::SetTransmissionUuidForTests(kUuid);
    WriteStandIn();
    const std::string manifest = Manifest(&TextReport::CreateManifestFileC);
    EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), "IRS-ACAUserInterfaceHeaderMessage.xsd"),
              "");
    EXPECT_NE(
        manifest.find(
            "<p:ACAUIBusinessHeader xsi:schemaLocation=\"urn:us:gov:treasury:irs:msg:acauibusinessheader "
            "IRS-ACAUserInterfaceHeaderMessage.xsd\" xmlns:xsi="),
        std::string::npos);
    EXPECT_NE(manifest.find("xmlns:p=\"urn:us:gov:treasury:irs:msg:acauibusinessheader\">\r\n"),
              std::string::npos);
    EXPECT_EQ(manifest.find("TransmitterForeignEntityInd"), std::string::npos);
    EXPECT_EQ(ElementText(manifest, "SoftwareId"), lw::test::kTestSoftwareIdC);
    EXPECT_EQ(ElementText(manifest, "FormTypeCd"), "1094/1095C");
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"), "0");
    EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), kFormDataC);
    EXPECT_EQ(ElementText(manifest, "AttachmentByteSizeNum"), "14");
}

// No developer, phone or software ID ships: each [AIR] setting the manifest
// files that is not set, or not of its form, refuses the manifest with a
// gap naming the setting, its file and where its value comes from, and the
// check run before any file is written (TransmitterGaps) names the same,
// those of the family's own software ID only.
TEST_F(ManifestTest, AnAirSettingNotSetIsNamedWithWhereItComesFrom)
{
    // The shipped defaults, under the test's own settings, hold each key empty.
    for (const lw::air::AirSetting& setting : lw::air::kAirSettings) {
        ASSERT_TRUE(lw::settings::DeleteValue("AIR", setting.key));
        EXPECT_EQ(lw::settings::Value("AIR", setting.key, "unset"), "")
            << "a shipped value for " << setting.key;
    }
    EXPECT_EQ(lw::air::TransmitterGaps(lw::test::SampleTransmitter(), 'C').Gaps().size(), 4u);
    lw::test::SetTestAirSettings();
    const EFileInfo t = lw::test::SampleTransmitter();
    EXPECT_TRUE(lw::air::TransmitterGaps(t, 'B').Empty());
    const struct {
        const char* key;
        const char* value;
        char family;
        const char* said;
    } cases[] = {
        {"VendorFirstName", "", 'B', " is not set."},
        {"VendorLastName", "  ", 'C', " is not set."},
        {"VendorPhone", "555-01", 'B', " holds \"555-01\", which the IRS does not take."},
        {"SoftwareIdB", "", 'B', " is not set."},
        {"SoftwareIdC", "25a0019502", 'C', " holds \"25a0019502\", which the IRS does not take."},
    };
    WriteStandIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        lw::test::SetTestAirSettings();
        ASSERT_TRUE(lw::settings::SetValue("AIR", c.key, c.value));
        const std::string gap = "Settings: [AIR] " + std::string(c.key) + " in larchwell.ini" + c.said;
        const lw::irs::GapList before = lw::air::TransmitterGaps(t, c.family);
        ASSERT_EQ(before.Gaps().size(), 1u) << before.Text();
        EXPECT_EQ(before.Text().rfind(gap, 0), 0u) << before.Text();
        EXPECT_NE(before.Text().find(lw::air::kAirSettingsSection), std::string::npos);
        // The other family's software ID is no gap of this one's.
        const bool ownFamilyOnly = std::string(c.key).rfind("SoftwareId", 0) == 0;
        EXPECT_EQ(lw::air::TransmitterGaps(t, c.family == 'B' ? 'C' : 'B').Empty(), ownFamilyOnly);
        Box box;
        EXPECT_EQ(
            Manifest(c.family == 'B' ? &TextReport::CreateManifestFileB : &TextReport::CreateManifestFileC,
                     &box),
            "");
        EXPECT_NE(box.detail.indexOf(QString::fromStdString(gap)), -1) << box.detail.toStdString();
        EXPECT_FALSE(std::filesystem::exists(Path("manifest.xml")));
    }
}

TEST_F(ManifestTest, TransmissionTypeAndOriginalReceipt)
{
    struct Case {
        const char* name;
        bool employee;
        bool employeeCorrected;
        bool reSubmit;
        bool reSubmit1;
        const char* type;
        bool receipt;
    };
    const Case cases[] = {
        {"no employee", false, false, false, false, "O", false},
        {"no employee, replacement", false, false, true, false, "R", true},
        {"original", true, false, false, false, "O", false},
        {"corrected first employee", true, true, false, false, "C", false},
        {"replacement transmission", true, false, true, false, "R", true},
        {"replacement submission", true, false, false, true, "R", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        if (c.employee) {
            RecipientGENInfo e = lw::test::SampleEmployee("Ann", "Lee");
            e.setCorrected(c.employeeCorrected);
            e.setSubmissionID(3);
            e.setRecordID(9);
            AddEmployee(e);
        }
        WriteStandIn(kFormDataB);
        EFileInfo t = Db().getEFileInfo(0);
        t.setReSubmit(c.reSubmit);
        t.setReSubmit1(c.reSubmit1);
        ASSERT_TRUE(Db().updateEFileInfo(t));
        const std::string manifest = Manifest(&TextReport::CreateManifestFileB);
        EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), c.type);
        EXPECT_EQ(ElementText(manifest, "OriginalReceiptId"), c.receipt ? "1095B-25-00012345" : "");
        if (!lw::test::IrsSchemaDir().empty()) {
            EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"),
                                                      "IRS-ACAUserInterfaceHeaderMessage.xsd"),
                      "");
        }
    }
    // The codes were checked; without the schemas their check is skipped.
    LW_REQUIRE_IRS_SCHEMAS();
}

TEST_F(ManifestTest, OneKindOfRecordPerFileOrNoManifest)
{
    struct Case {
        const char* name;
        bool correctedFirst;
        bool correctedSecond;
        bool reSubmit;
        bool reSubmit1;
        const char* what;
    };
    const Case cases[] = {
        {"corrected first, original second", true, false, false, false,
         "File the corrected forms (Employee Lee, Ann) and the original forms (Employee Park, Bo) "
         "separately."},
        {"original first, corrected second", false, true, false, false,
         "File the corrected forms (Employee Park, Bo) and the original forms (Employee Lee, Ann) "
         "separately."},
        {"both replacement boxes", false, false, true, true, "never both"},
        {"replacement of corrected forms", true, true, true, false, "Clear the replacement box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        for (const auto& [first, corrected] :
             {std::pair{"Ann", c.correctedFirst}, std::pair{"Bo", c.correctedSecond}}) {
            RecipientGENInfo e =
                lw::test::SampleEmployee(first, first == std::string("Ann") ? "Lee" : "Park");
            e.setCorrected(corrected);
            AddEmployee(e);
        }
        WriteStandIn(kFormDataB);
        EFileInfo t = lw::test::SampleTransmitter();
        t.setReSubmit(c.reSubmit);
        t.setReSubmit1(c.reSubmit1);
        ASSERT_TRUE(Db().updateEFileInfo(t));
        Box box;
        EXPECT_EQ(Manifest(&TextReport::CreateManifestFileB, &box), "");
        EXPECT_FALSE(std::filesystem::exists(Path("manifest.xml")));
        EXPECT_NE(box.detail.indexOf(c.what), -1) << box.detail.toStdString();
    }
}

TEST_F(ManifestTest, CorrectedEmployerMakesACorrectionWithoutEmployees)
{
    CompanyALEInfo employer;
    employer.setName("Delta Mills");
    employer.setCorrected(true);
    ASSERT_TRUE(Db().insertCompanyALEInfo(employer));
    currentCompanyPK = Db().getCompanyALEPK();
    WriteStandIn();
    EXPECT_EQ(ElementText(Manifest(&TextReport::CreateManifestFileC), "TransmissionTypeCd"), "C");
}

TEST_F(ManifestTest, EveryRunHasItsOwnUuid)
{
    WriteStandIn();
    const std::string first = ElementText(Manifest(&TextReport::CreateManifestFileC), "UniqueTransmissionId");
    const std::string second =
        ElementText(Manifest(&TextReport::CreateManifestFileC), "UniqueTransmissionId");
    ASSERT_EQ(first.size(), 51u);
    ASSERT_EQ(second.size(), 51u);
    EXPECT_NE(first.substr(0, 36), second.substr(0, 36));
    EXPECT_EQ(Db().getUUID(0), second.substr(0, 36));
}

// A transmitter value is never cut to fit; the refused manifest leaves the
// chosen file and the stored transmission ID as they were.
TEST_F(ManifestTest, ATransmitterValueTooLongIsRefused)
{
    struct Case {
        const char* name;
        std::function<void(EFileInfo&)> spoil;
        const char* what;
    };
    const Case cases[] = {
        {"TIN of ten digits", [](EFileInfo& t) { t.setTIN("12-34567890"); },
         "Transmitter: TIN: \"12-34567890\" is not a valid identification number: it has 10 digits"},
        {"control code of six characters", [](EFileInfo& t) { t.setTCC("DLX7KB"); },
         "Transmitter: transmitter control code: \"DLX7KB\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EFileInfo t = lw::test::SampleTransmitter();
        c.spoil(t);
        ASSERT_TRUE(Db().updateEFileInfo(t));
        WriteStandIn();
        Db().UpdateUUID(0, kUuid);
        std::ofstream(Path("manifest.xml"), std::ios::binary) << "earlier manifest";
        Box box;
        EXPECT_FALSE(Run(&TextReport::CreateManifestFileC, "manifest.xml", &box));
        EXPECT_NE(box.detail.indexOf(c.what), -1) << box.detail.toStdString();
        EXPECT_EQ(ReadFile(Path("manifest.xml")), "earlier manifest");
        EXPECT_EQ(HiddenFiles(), 0);
        EXPECT_EQ(Db().getUUID(0), kUuid);
    }
}

TEST_F(ManifestTest, NoManifestWithoutTheFormDataFileItDescribes)
{
    struct Case {
        const char* name;
        std::function<void(ManifestTest&)> spoil;
    };
    const Case cases[] = {
        {"file removed", [](ManifestTest& t) { std::filesystem::remove(t.Path(kFormDataC)); }},
        {"transmission ID not stored", [](ManifestTest&) { Db().runStatement("delete from transmitter;"); }},
        {"size never stored", [](ManifestTest&) { Db().UpdateFile_Size(0, -1); }},
        {"file changed", [](ManifestTest& t) { std::ofstream(t.Path(kFormDataC), std::ios::app) << "x"; }},
        {"not an IRS file name",
         [](ManifestTest& t) {
             std::filesystem::copy_file(t.Path(kFormDataC), t.Path("mine.xml"));
             Db().UpdateFilePath(0, t.Path("mine.xml").string());
         }},
        {"empty company",
         [](ManifestTest&) {
             EFileInfo e = Db().getEFileInfo(0);
             e.setCompany("");
             Db().updateEFileInfo(e);
         }},
        {"empty city",
         [](ManifestTest&) {
             EFileInfo e = Db().getEFileInfo(0);
             e.setCity(" ");
             Db().updateEFileInfo(e);
         }},
        {"short ZIP",
         [](ManifestTest&) {
             EFileInfo e = Db().getEFileInfo(0);
             e.setZip("9720");
             Db().updateEFileInfo(e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Db().updateEFileInfo(lw::test::SampleTransmitter()));
        WriteStandIn();
        c.spoil(*this);
        Box box;
        EXPECT_FALSE(Run(&TextReport::CreateManifestFileC, "manifest.xml", &box));
        EXPECT_FALSE(std::filesystem::exists(Path("manifest.xml")));
        EXPECT_EQ(box.heading, "1094-1095C Manifest File");
        EXPECT_EQ(box.kind, 16);
        EXPECT_TRUE(box.detail.startsWith("The manifest was not created.")) << box.detail.toStdString();
        std::filesystem::remove(Path("mine.xml"));
    }
}

} // namespace

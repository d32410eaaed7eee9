#include "app/output/air_b_fixture.h"
#include "app/output/air_groups.h"
#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "support/temp_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using lw::air::AirAddress;
using lw::air::CoveredPerson;
using lw::irs::GapList;

// Writes through a TextReport on a real file and gives back what it holds.
class GroupWriter {
public:
    GroupWriter()
    {
        auto sink = std::make_unique<FileSink>();
        std::string error;
        path_ = (folder_ / "groups.xml").string();
        EXPECT_TRUE(sink->Open(path_, error)) << error;
        report_ = std::make_unique<TextReport>(std::move(sink), path_);
        report_->Begin();
    }
    TextReport& report() { return *report_; }
    std::string Text()
    {
        report_->End();
        std::ifstream in(path_, std::ios::binary);
        std::string text(std::istreambuf_iterator<char>(in), {});
        std::string lines;
        for (char ch : text) {
            if (ch != '\r') {
                lines.push_back(ch);
            }
        }
        return lines;
    }

private:
    lw::test::TempFolder folder_{"lw-air-groups"};
    std::string path_;
    std::unique_ptr<TextReport> report_;
};

TEST(AirGroups, UsAndForeignAddresses)
{
    GroupWriter w;
    GapList gaps;
    lw::air::WriteMailingAddress(
        w.report(), gaps, lw::air::kFormData,
        AirAddress{"12 Main St.", "Fort  Worth", "Texas-TX", "76102-1234", "", false}, "A");
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kManifest,
                               AirAddress{"1 Elm", "Austin", "TX", "73301", "", false}, "B");
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData,
                               AirAddress{"5 Rue Haute", "", "", "", "CA", true}, "C");
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData,
                               AirAddress{"9 King St", "Toronto", "Ontario", "M5H 2N2", "Canada", true}, "D");
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    EXPECT_EQ(
        w.Text(),
        "<p1:MailingAddressGrp>\n<p1:USAddressGrp>\n<p1:AddressLine1Txt>12 Main St</p1:AddressLine1Txt>\n"
        "<p2:CityNm>Fort Worth</p2:CityNm>\n<p1:USStateCd>TX</p1:USStateCd>\n"
        "<p2:USZIPCd>76102</p2:USZIPCd>\n</p1:USAddressGrp>\n</p1:MailingAddressGrp>\n"
        "<USAddressGrp>\n<AddressLine1Txt>1 Elm</AddressLine1Txt>\n<irs:CityNm>Austin</irs:CityNm>\n"
        "<USStateCd>TX</USStateCd>\n<irs:USZIPCd>73301</irs:USZIPCd>\n</USAddressGrp>\n"
        "<p1:ForeignAddressGrp>\n<p1:AddressLine1Txt>5 Rue Haute</p1:AddressLine1Txt>\n"
        "<p1:CountryCd>CA</p1:CountryCd>\n</p1:ForeignAddressGrp>\n"
        "<p1:ForeignAddressGrp>\n<p1:AddressLine1Txt>9 King St</p1:AddressLine1Txt>\n"
        "<p2:CityNm>Toronto</p2:CityNm>\n<p1:CountryNm>Canada</p1:CountryNm>\n"
        "<p1:ForeignProvinceNm>Ontario</p1:ForeignProvinceNm>\n"
        "<p1:ForeignPostalCd>M5H 2N2</p1:ForeignPostalCd>\n</p1:ForeignAddressGrp>\n");
}

TEST(AirGroups, AddressGapsNameWhoAndWhat)
{
    struct Case {
        const char* name;
        AirAddress address;
        const char* what;
    };
    const Case cases[] = {
        {"no street", {"", "Austin", "Texas-TX", "73301", "", false}, "street"},
        {"no city", {"1 Elm", "", "Texas-TX", "73301", "", false}, "city"},
        {"no state", {"1 Elm", "Austin", "None", "73301", "", false}, "state"},
        {"free-text state", {"1 Elm", "Austin", "Lone Star", "73301", "", false}, "state"},
        {"short ZIP", {"1 Elm", "Austin", "Texas-TX", "7330", "", false}, "ZIP code"},
        {"no country", {"1 Elm", "Paris", "", "75001", "", true}, "country"},
        {"unknown country code", {"1 Elm", "Paris", "", "75001", "QQ", true}, "country"},
    };
    for (const Case& c : cases) {
        GroupWriter w;
        GapList gaps;
        lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData, c.address, "Employee Doe");
        ASSERT_EQ(gaps.Gaps().size(), 1u) << c.name << "\n" << gaps.Text();
        EXPECT_EQ(gaps.Gaps()[0].who, "Employee Doe") << c.name;
        EXPECT_NE(gaps.Gaps()[0].what.find(c.what), std::string::npos)
            << c.name << ": " << gaps.Gaps()[0].what;
    }
}

TEST(AirGroups, CoveredIndividuals)
{
    CoveredPerson annual{"Mary", "Anne", "O'Neil", "123-45-6789", "1990-01-01", true, {}};
    CoveredPerson spring{"Tom", "", "Doe", "", "2001-02-28", false, {}};
    spring.months[2] = spring.months[3] = true;
    CoveredPerson none{"Al", "", "Bo", "", "", false, {}};
    GroupWriter w;
    GapList gaps;
    lw::air::WriteCoveredIndividual(w.report(), gaps, annual, "A");
    lw::air::WriteCoveredIndividual(w.report(), gaps, spring, "B");
    lw::air::WriteCoveredIndividual(w.report(), gaps, none, "C");
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    EXPECT_EQ(
        w.Text(),
        "<p1:CoveredIndividualGrp>\n<p1:CoveredIndividualName>\n<p1:PersonFirstNm>Mary</p1:PersonFirstNm>\n"
        "<p1:PersonMiddleNm>A</p1:PersonMiddleNm>\n<p1:PersonLastNm>ONeil</p1:PersonLastNm>\n"
        "</p1:CoveredIndividualName>\n<p2:TINRequestTypeCd>INDIVIDUAL_TIN</p2:TINRequestTypeCd>\n"
        "<p2:SSN>123456789</p2:SSN>\n<p1:CoveredIndividualAnnualInd>1</p1:CoveredIndividualAnnualInd>\n"
        "</p1:CoveredIndividualGrp>\n"
        "<p1:CoveredIndividualGrp>\n<p1:CoveredIndividualName>\n<p1:PersonFirstNm>Tom</p1:PersonFirstNm>\n"
        "<p1:PersonLastNm>Doe</p1:PersonLastNm>\n</p1:CoveredIndividualName>\n"
        "<p1:BirthDt>2001-02-28</p1:BirthDt>\n<p1:CoveredIndividualMonthlyIndGrp>\n"
        "<p1:MarchInd>1</p1:MarchInd>\n<p1:AprilInd>1</p1:AprilInd>\n"
        "</p1:CoveredIndividualMonthlyIndGrp>\n</p1:CoveredIndividualGrp>\n"
        "<p1:CoveredIndividualGrp>\n<p1:CoveredIndividualName>\n<p1:PersonFirstNm>Al</p1:PersonFirstNm>\n"
        "<p1:PersonLastNm>Bo</p1:PersonLastNm>\n</p1:CoveredIndividualName>\n</p1:CoveredIndividualGrp>\n");

    EXPECT_EQ(lw::air::PresenceOf(annual), lw::air::Presence::Present);
    EXPECT_EQ(lw::air::PresenceOf(CoveredPerson{"Mary", "", " ", "", "", false, {}}),
              lw::air::Presence::Incomplete);
    EXPECT_EQ(lw::air::PresenceOf(CoveredPerson{"", "", "-", "123456789", "", false, {}}),
              lw::air::Presence::Absent);

    GapList dateGaps;
    GroupWriter w2;
    lw::air::WriteCoveredIndividual(w2.report(), dateGaps,
                                    CoveredPerson{"Al", "", "Bo", "", "2025-02-30", true, {}}, "D");
    EXPECT_EQ(dateGaps.Gaps().size(), 1u) << dateGaps.Text();
}

TEST(AirGroups, Numbering)
{
    const auto n = lw::air::StartNumbering(5, 12);
    EXPECT_EQ(n.submission, 5);
    EXPECT_EQ(n.RecordAt(0), 12);
    EXPECT_EQ(n.RecordAt(2), 14);
    EXPECT_EQ(n.NextSubmission(), 6);
    EXPECT_EQ(n.NextRecord(3), 15);
    const auto unset = lw::air::StartNumbering(0, -1);
    EXPECT_EQ(unset.submission, 1);
    EXPECT_EQ(unset.firstRecord, 1);

    EXPECT_EQ(lw::air::OriginalUniqueSubmissionId(" 1095B-25-00000001 ", 5), "1095B-25-00000001|4");
    EXPECT_EQ(lw::air::OriginalUniqueSubmissionId("X12", 1), "X12|1");
    EXPECT_EQ(lw::air::CorrectedUniqueRecordId("X12 ", 4, 12), "X12|4|12");
}

TEST(AirGroups, TransmissionUuid)
{
    const std::string a = lw::air::NewTransmissionUuid();
    const std::string b = lw::air::NewTransmissionUuid();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef-"), std::string::npos);
    lw::air::SetTransmissionUuidForTests("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ(lw::air::NewTransmissionUuid(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    lw::air::SetTransmissionUuidForTests(std::nullopt);
}

// The document from records, before any database is involved.
TEST(FormDataBDocument, ValidatesWithEveryOptionalPart)
{
    LW_REQUIRE_IRS_SCHEMAS();
    lw::test::TempFolder folder("lw-form-b");
    lw::air::FormDataB input;
    input.transmitter = lw::test::SampleTransmitter();
    input.transmitter.setReSubmit1(true);
    input.filer = lw::test::SampleFiler();
    input.businessName = input.filer.getName();
    RecipientGENInfo corrected = lw::test::SampleEmployee("Ann", "Lee");
    corrected.setPK(0);
    corrected.setCorrected(true);
    corrected.setSubmissionID(4);
    corrected.setRecordID(12);
    corrected.setMName("Marie");
    RecipientGENInfo foreign = lw::test::SampleEmployee("Luc", "Roy");
    foreign.setPK(1);
    foreign.setrecnotinusstate(true);
    foreign.setCountry("Canada");
    foreign.setState("Quebec");
    foreign.setZip("H2X 1Y4");
    foreign.setSSN("");
    foreign.setDOB("1980-05-17");
    foreign.setSponCheck(true);
    foreign.setCName2("Eve");
    foreign.setCMName2("Anne");
    foreign.setCLName2("Roy");
    foreign.setDOB2("2010-03-01");
    foreign.setMar2(true);
    foreign.setApr2(true);
    input.employees = {{0, corrected}, {1, foreign}};
    input.numbers = lw::air::StartNumbering(5, 20);

    const auto path = folder / "1094B_Request_DLX7K_20250301T140509123Z.xml";
    auto report = lw::test::OpenReport(path);
    ASSERT_TRUE(report);
    GapList gaps;
    lw::air::WriteFormDataB(*report, gaps, input);
    report->End();
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    EXPECT_EQ(lw::test::ValidateAgainstSchema(path, "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd"), "");
    const std::string xml = lw::test::ReadFile(path);
    EXPECT_EQ(lw::test::ElementText(xml, "p1:OriginalUniqueSubmissionId"), "1095B-25-00012345|4");
    EXPECT_EQ(lw::test::ElementText(xml, "p1:CorrectedUniqueRecordId"), "1095B-25-00012345|4|12");
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:RecordId>20<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:RecordId>21<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:CountryNm>Canada</p1:CountryNm>"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:ForeignPostalCd>H2X 1Y4</p1:ForeignPostalCd>"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:PersonMiddleNm>A</p1:PersonMiddleNm>"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:USStateCd>TX</p1:USStateCd>"), 1);
    EXPECT_EQ(xml.find("--"), std::string::npos);
    EXPECT_EQ(xml.find('#'), std::string::npos);
    EXPECT_FALSE(lw::test::StartsWithByteOrderMark(path));
}

} // namespace

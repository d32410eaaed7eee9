/*
 * Tests the Forms 1094-B/1095-B writer at three levels. Single groups (addresses, covered
 * individuals, numbering, transmission UUIDs) are written through GroupWriter to a temporary file
 * and compared as text. A whole FormDataB document is built from in-memory records and validated
 * against the IRS schema. The full operation on a company database goes through
 * FormDataBTest::Write. Writers add who/what entries to a GapList rather than stopping. The
 * database tests check that any gap leaves no new file, keeps the earlier file and leaves the
 * counters alone.
 */
#include "app/output/air_b_fixture.h"
#include "app/output/air_groups.h"
#include "app/output/efile_judgement.h"
#include "app/output/text_report.h"
#include "app/output/xml_schema_check.h"
#include "support/sql_exec.h"
#include "support/temp_folder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <sqlite3.h>

namespace {

using lw::air::AirAddress;
using lw::air::CoveredPerson;
using lw::irs::GapList;
using lw::test::CountOf;
using lw::test::ElementText;

// Writes through a TextReport on a real file and gives back what it holds.
class GroupWriter {
public:
    // Opens a FileSink on groups.xml inside a fresh temporary folder and starts the report. EXPECT
    // is used rather than ASSERT because gtest's fatal assertions cannot be used in a constructor.
    // A failed open therefore lets the test go on, and it fails at its text comparison instead.
    GroupWriter()
    {
        auto sink = std::make_unique<FileSink>();
        std::string error;
        // The path is kept because Text rereads the same file after the report has written it.
        path_ = (folder_ / "groups.xml").string();
        EXPECT_TRUE(sink->Open(path_, error)) << error;
        report_ = std::make_unique<TextReport>(std::move(sink), path_);
        // Begin is called here, once, before any group is written, so each test only calls writers
        // and then Text.
        report_->Begin();
    }
    TextReport& report() { return *report_; }
    // Reads the whole file back in binary mode and keeps every character except '\r'. Expected
    // texts can then be written with '\n' alone. The database tests further down search the raw
    // file for "\r\n" line ends.
    std::string Text()
    {
        // Called before the file is opened for reading, so the read sees what the report has been
        // asked to keep.
        lw::test::KeepReport(*report_);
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
    // Declared before path_ and report_. It is therefore built first, since the constructor
    // derives path_ from it, and destroyed last, after report_ has let go of its file.
    lw::test::TempFolder folder_{"lw-air-groups"};
    std::string path_;
    std::unique_ptr<TextReport> report_;
};

TEST(AirGroups, UsAndForeignAddresses)
{
    GroupWriter w;
    GapList gaps;
    // The mailing-address form wraps the US group in MailingAddressGrp. The expected text traces
    // the cleanup: "12 Main St." loses its period, and "Fort  Worth" has its double space
    // collapsed. "Texas-TX" gives the code TX, and "76102-1234" is split into ZIP 76102 and
    // extension 1234.
    lw::air::WriteMailingAddress(
        w.report(), gaps, lw::air::kFormData,
        AirAddress{"12 Main St.", "Fort  Worth", "Texas-TX", "76102-1234", "", false}, "A");
    // With kManifest the same group is written without the p1: prefix, and city and ZIP take the
    // irs: prefix instead of p2:. The form-data and manifest schemas name these elements
    // differently.
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kManifest,
                               AirAddress{"1 Elm", "Austin", "TX", "73301", "", false}, "B");
    // A foreign address given as a two-letter code files CountryCd. Its empty city, province and
    // postal code are left out rather than reported, since gaps stays empty.
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData,
                               AirAddress{"5 Rue Haute", "", "", "", "CA", true}, "C");
    // A foreign address with a country name files CountryNm, and then province and postal code
    // after the city. This is the order the expected text below requires.
    lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData,
                               AirAddress{"9 King St", "Toronto", "Ontario", "M5H 2N2", "Canada", true}, "D");
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    EXPECT_EQ(
        w.Text(),
        "<p1:MailingAddressGrp>\n<p1:USAddressGrp>\n<p1:AddressLine1Txt>12 Main St</p1:AddressLine1Txt>\n"
        "<p2:CityNm>Fort Worth</p2:CityNm>\n<p1:USStateCd>TX</p1:USStateCd>\n"
        "<p2:USZIPCd>76102</p2:USZIPCd>\n<p2:USZIPExtensionCd>1234</p2:USZIPExtensionCd>\n"
        "</p1:USAddressGrp>\n</p1:MailingAddressGrp>\n"
        "<USAddressGrp>\n<AddressLine1Txt>1 Elm</AddressLine1Txt>\n<irs:CityNm>Austin</irs:CityNm>\n"
        "<USStateCd>TX</USStateCd>\n<irs:USZIPCd>73301</irs:USZIPCd>\n</USAddressGrp>\n"
        "<p1:ForeignAddressGrp>\n<p1:AddressLine1Txt>5 Rue Haute</p1:AddressLine1Txt>\n"
        "<p1:CountryCd>CA</p1:CountryCd>\n</p1:ForeignAddressGrp>\n"
        "<p1:ForeignAddressGrp>\n<p1:AddressLine1Txt>9 King St</p1:AddressLine1Txt>\n"
        "<p2:CityNm>Toronto</p2:CityNm>\n<p1:CountryNm>Canada</p1:CountryNm>\n"
        "<p1:ForeignProvinceNm>Ontario</p1:ForeignProvinceNm>\n"
        "<p1:ForeignPostalCd>M5H 2N2</p1:ForeignPostalCd>\n</p1:ForeignAddressGrp>\n");
}

// Each case spoils one field of an otherwise valid address. Exactly one gap must follow, carrying
// the label passed in as who and naming the field in what. This shows the writer reports a field
// by name rather than dropping the address.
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
        // "None", the list's entry for no state, is no state typed: told missing, never quoted.
        {"no state", {"1 Elm", "Austin", "None", "73301", "", false}, "state: the state is missing"},
        {"free-text state", {"1 Elm", "Austin", "Lone Star", "73301", "", false}, "state"},
        {"short ZIP", {"1 Elm", "Austin", "Texas-TX", "7330", "", false}, "ZIP code"},
        {"no country", {"1 Elm", "Paris", "", "75001", "", true}, "country"},
        {"unknown country code", {"1 Elm", "Paris", "", "75001", "QQ", true}, "country"},
    };
    // Each case gets its own writer and GapList, so a gap from one case cannot be counted in the
    // next.
    for (const Case& c : cases) {
        GroupWriter w;
        GapList gaps;
        lw::air::WriteAddressGroup(w.report(), gaps, lw::air::kFormData, c.address, "Employee Doe");
        // ASSERT rather than EXPECT, so Gaps()[0] below is never read from an empty list.
        ASSERT_EQ(gaps.Gaps().size(), 1u) << c.name << "\n" << gaps.Text();
        EXPECT_EQ(gaps.Gaps()[0].who, "Employee Doe") << c.name;
        EXPECT_NE(gaps.Gaps()[0].what.find(c.what), std::string::npos)
            << c.name << ": " << gaps.Gaps()[0].what;
    }
}

TEST(AirGroups, CoveredIndividuals)
{
    // Fields in order: first, middle and last name, SSN, birth date, the all-year flag, then the
    // month flags.
    CoveredPerson annual{"Mary", "Anne", "O'Neil", "123-45-6789", "1990-01-01", true, {}};
    CoveredPerson spring{"Tom", "", "Doe", "", "2001-02-28", false, {}};
    // Month flags index from January at 0, so indexes 2 and 3 are the March and April elements in
    // the expected text.
    spring.months[2] = spring.months[3] = true;
    CoveredPerson none{"Al", "", "Bo", "", "2020-05-06", false, {}};
    GroupWriter w;
    GapList gaps;
    lw::air::WriteCoveredIndividual(w.report(), gaps, annual, "A");
    lw::air::WriteCoveredIndividual(w.report(), gaps, spring, "B");
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    // The annual person shows the rules. "Anne" is filed as the initial A, and "O'Neil" loses its
    // apostrophe. The SSN loses its dashes and brings TINRequestTypeCd. The birth date is not
    // written when an SSN is. The second person has no SSN, so BirthDt is written, and the monthly
    // group replaces the annual flag.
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
        "</p1:CoveredIndividualMonthlyIndGrp>\n</p1:CoveredIndividualGrp>\n");

    // Neither all 12 months nor any month: never filed as covered for no month.
    GapList noMonth;
    GroupWriter wNone;
    // No all-year flag and no month flag is a gap under the given label, not a covered row with no
    // months.
    lw::air::WriteCoveredIndividual(wNone.report(), noMonth, none, "Employee Bo, Al (covered individual 3)");
    EXPECT_EQ(noMonth.Text(), "Employee Bo, Al (covered individual 3): no month of coverage: neither all 12 "
                              "months nor any month is checked\n");

    // Present needs a usable first and last name. A first name with a blank last name is
    // Incomplete, which is distinct from Absent, so the caller can report it rather than skip it.
    EXPECT_EQ(lw::air::PresenceOf(annual), lw::air::Presence::Present);
    EXPECT_EQ(lw::air::PresenceOf(CoveredPerson{"Mary", "", " ", "", "", false, {}}),
              lw::air::Presence::Incomplete);
    // A name the files cannot carry is not left out: its row is written, and its gap told.
    const CoveredPerson li{"Wei", "", "\xE6\x9D\x8E", "123-45-6789", "", true, {}};
    // A last name in a script the filing cannot carry still counts as Present. Presence looks only
    // at whether a name is there, and the character check happens when the row is written.
    EXPECT_EQ(lw::air::PresenceOf(li), lw::air::Presence::Present);
    GapList liGaps;
    GroupWriter w3;
    // The gap quotes the value with each character the filing cannot take shown as <U+XXXX>, so
    // the user can see which character to change.
    lw::air::WriteCoveredIndividual(w3.report(), liGaps, li, "L");
    EXPECT_EQ(liGaps.Text(),
              "L: last name: \"<U+674E>\" holds the character <U+674E>, which cannot be written "
              "on the IRS filing\n");
    // A row with an SSN holds a person, whose names must show.
    const CoveredPerson unnamed{"", "", "-", "123456789", "", false, {}};
    // A last name of only "-" counts as no name. The SSN still makes the row Incomplete, so it is
    // reported instead of being silently left out.
    EXPECT_EQ(lw::air::PresenceOf(unnamed), lw::air::Presence::Incomplete);
    EXPECT_EQ(lw::air::MissingNameText(unnamed),
              "needs both a first and a last name: the first name and the last "
              "name are missing, but the row holds an SSN");
    // Names made only of blank or invisible characters, with just a middle initial and a blank
    // birth date, count as Absent. A middle name alone does not make a person.
    EXPECT_EQ(lw::air::PresenceOf(CoveredPerson{"\xC2\xA0", "Q", "\xE2\x80\x8B", "", " ", false, {}}),
              lw::air::Presence::Absent);

    // A birth date must be real, in the 120 years up to the end of the tax
    // year, and one of SSN and birth date is needed.
    struct DateCase {
        const char* born;
        const char* what;
    };
    // Feb 30 is no real date, and 2026-01-01 falls after the end of tax year 2025. 1905-12-30 is
    // one day more than 120 years before 2025-12-31. An empty date with no SSN leaves no
    // identifier at all.
    for (const DateCase& c : {DateCase{"2025-02-30", "\"2025-02-30\" is not a valid date of birth"},
                              DateCase{"2026-01-01", "\"2026-01-01\" is not a valid date of birth"},
                              DateCase{"1905-12-30", "\"1905-12-30\" is not a valid date of birth"},
                              DateCase{"", "needs an SSN or a date of birth"}}) {
        GapList dateGaps;
        GroupWriter w2;
        lw::air::WriteCoveredIndividual(w2.report(), dateGaps,
                                        CoveredPerson{"Al", "", "Bo", "", c.born, true, {}}, "D");
        ASSERT_EQ(dateGaps.Gaps().size(), 1u) << dateGaps.Text();
        EXPECT_NE(dateGaps.Gaps()[0].what.find(c.what), std::string::npos) << dateGaps.Text();
    }
    // Both ends of the 120-year window are accepted, so the range is inclusive: 1905-12-31 and
    // 2025-12-31 give no gap.
    for (const char* born : {"1905-12-31", "2025-12-31"}) {
        GapList dateGaps;
        GroupWriter w2;
        lw::air::WriteCoveredIndividual(w2.report(), dateGaps,
                                        CoveredPerson{"Al", "", "Bo", "", born, true, {}}, "D");
        EXPECT_TRUE(dateGaps.Empty()) << born << ": " << dateGaps.Text();
    }
}

TEST(AirGroups, Numbering)
{
    // The file's numbers start at 1 whatever the counters; the counters count on.
    const auto n = lw::air::StartNumbering(5, 12);
    // StartNumbering(5, 12) numbers the file from 1. RecordAt(i) gives i + 1, so RecordAt(2) is 3.
    // NextSubmission gives 5 + 1 = 6, and NextRecord(3) gives 12 + 3 = 15. These are the counter
    // values to store once three records have been filed.
    EXPECT_EQ(n.submission, 1);
    EXPECT_EQ(n.RecordAt(0), 1);
    EXPECT_EQ(n.RecordAt(2), 3);
    EXPECT_EQ(n.NextSubmission(), 6);
    EXPECT_EQ(n.NextRecord(3), 15);
    // A zero or negative counter starts at 1.
    const auto unset = lw::air::StartNumbering(0, -1);
    EXPECT_EQ(unset.submissionCounter, 1);
    EXPECT_EQ(unset.recordCounter, 1);

    // Surrounding spaces are trimmed from the receipt before "|1" is appended. The submission
    // quoted is always 1, because every file numbers its submission from 1.
    EXPECT_EQ(lw::air::OriginalUniqueSubmissionId(" 1095B-25-00000001 "), "1095B-25-00000001|1");
    EXPECT_EQ(lw::air::UniqueSubmissionId("X12", 3), "X12|3");
    // The trailing space of the receipt is trimmed, and the submission and record numbers follow,
    // each after a '|'.
    EXPECT_EQ(lw::air::CorrectedUniqueRecordId("X12 ", 4, 12), "X12|4|12");
}

TEST(AirGroups, TransmissionUuid)
{
    const std::string a = lw::air::NewTransmissionUuid();
    const std::string b = lw::air::NewTransmissionUuid();
    // Two unpinned calls must give different values, each 36 characters of lowercase hex digits
    // and dashes.
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef-"), std::string::npos);
    // Pins the value the next call returns, so a test can predict it.
    lw::air::SetTransmissionUuidForTests("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    EXPECT_EQ(lw::air::NewTransmissionUuid(), "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // Clears the pin so later calls go back to generated values.
    lw::air::SetTransmissionUuidForTests(std::nullopt);
}

// The document from records, before any database is involved.
TEST(FormDataBDocument, ValidatesWithEveryOptionalPart)
{
    LW_REQUIRE_IRS_SCHEMAS();
    lw::test::TempFolder folder("lw-form-b");
    lw::air::FormDataB input;
    input.transmitter = lw::test::SampleTransmitter();
    input.filer = lw::test::SampleFiler();
    input.businessName = input.filer.getName();
    // A corrected record keeps its own earlier numbers, submission 4 and record 12. These reappear
    // in CorrectedUniqueRecordId after the receipt ID.
    RecipientGENInfo corrected = lw::test::SampleEmployee("Ann", "Lee");
    corrected.setPK(0);
    corrected.setCorrected(true);
    corrected.setSubmissionID(4);
    corrected.setRecordID(12);
    corrected.setMName("Marie");
    // A foreign recipient with no SSN, so the birth date must serve as identifier. Its second
    // covered individual is covered only in March and April, which exercises the monthly group
    // inside a full document.
    RecipientGENInfo foreign = lw::test::SampleEmployee("Luc", "Roy");
    foreign.setPK(1);
    foreign.setCorrected(true);
    foreign.setSubmissionID(4);
    foreign.setRecordID(13);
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
    input.keys = {0, 1};
    // Captures both records by reference and is asked once per key in keys. Key 0 gives the
    // corrected record and any other key the foreign one.
    input.readEmployee = [&](int key) { return key == 0 ? corrected : foreign; };
    // The counters start at 5 and 20, yet the file's record IDs below are 1 and 2. Only the stored
    // counters continue from these values.
    input.numbers = lw::air::StartNumbering(5, 20);

    const auto path = folder / "1094B_Request_DLX7K_20250301T140509123Z.xml";
    auto report = lw::test::OpenReport(path);
    ASSERT_TRUE(report);
    GapList gaps;
    lw::air::WriteFormDataB(*report, gaps, input);
    lw::test::KeepReport(*report);
    EXPECT_TRUE(gaps.Empty()) << gaps.Text();
    EXPECT_EQ(lw::test::ValidateAgainstSchema(path, "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd"), "");
    const std::string xml = lw::test::ReadFile(path);
    // Each corrected record quotes its own earlier submission and record, 4|12 and 4|13, after the
    // receipt, while the new file numbers them 1 and 2.
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:CorrectedUniqueRecordId>1095B-25-00012345|4|12<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:CorrectedUniqueRecordId>1095B-25-00012345|4|13<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:RecordId>1<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:RecordId>2<"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:CountryNm>Canada</p1:CountryNm>"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:ForeignPostalCd>H2X 1Y4</p1:ForeignPostalCd>"), 1);
    // Matches the second covered individual's middle name "Anne" filed as its initial.
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:PersonMiddleNm>A</p1:PersonMiddleNm>"), 1);
    EXPECT_EQ(lw::test::CountOf(xml, "<p1:USStateCd>TX</p1:USStateCd>"), 1);
    // Neither "--" nor '#' may appear anywhere in the written file, and it must not start with a
    // byte order mark.
    EXPECT_EQ(xml.find("--"), std::string::npos);
    EXPECT_EQ(xml.find('#'), std::string::npos);
    EXPECT_FALSE(lw::test::StartsWithByteOrderMark(path));
}

// --- the operation on a company database -------------------------------------------

constexpr const char* kFileName = "1094B_Request_DLX7K_20250301T140509123Z.xml";
constexpr const char* kSchemaB = "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd";

// Adds Write to the database fixture. Write runs CreateMessageFileB and checks every file it
// makes.
class FormDataBTest : public lw::test::AirDatabaseTest {
protected:
    // Runs the writer; on success checks the file against the schema and the
    // stored size against the file.
    std::string Write(Box* box = nullptr, const char* name = kFileName)
    {
        Box shown;
        const bool ok = Run(&TextReport::CreateMessageFileB, name, &shown);
        if (box != nullptr) {
            *box = shown;
        }
        if (!ok) {
            return {};
        }
        EXPECT_EQ(lw::test::ValidateAgainstSchema(Path(name), kSchemaB), "");
        const std::string xml = lw::test::ReadFile(Path(name));
        EXPECT_EQ(Db().getFile_Size(0), static_cast<int>(xml.size()));
        EXPECT_EQ(xml.find("--"), std::string::npos);
        EXPECT_EQ(xml.find('#'), std::string::npos);
        return xml;
    }
};

// An original, then a corrected form, then a replacement: each file numbered
// from 1, each manifest saying what its file holds.
TEST_F(FormDataBTest, OriginalCorrectionAndReplacementFollowTheIrsRules)
{
    LW_REQUIRE_IRS_SCHEMAS();
    // Runs CreateManifestFileB into manifest.xml, validates it against the manifest schema, and
    // returns its text. It is rerun after each form-data file so each manifest reflects the file
    // just written.
    const auto manifest = [this] {
        Box box;
        EXPECT_TRUE(Run(&TextReport::CreateManifestFileB, "manifest.xml", &box)) << box.detail.toStdString();
        EXPECT_EQ(
            lw::test::ValidateAgainstSchema(Path("manifest.xml"), "IRS-ACAUserInterfaceHeaderMessage.xsd"),
            "");
        return lw::test::ReadFile(Path("manifest.xml"));
    };
    const int lee = AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    const int park = AddEmployee(lw::test::SampleEmployee("Bo", "Park"));
    const std::string original = Write();
    ASSERT_FALSE(original.empty());
    // Two originals give CorrectedInd 0 on both forms, and the manifest says type O with a count
    // of 2.
    EXPECT_EQ(CountOf(original, "<p1:CorrectedInd>0<"), 2);
    std::string header = manifest();
    EXPECT_EQ(ElementText(header, "TransmissionTypeCd"), "O");
    EXPECT_EQ(ElementText(header, "TotalPayeeRecordCnt"), "2");

    // Park's form corrected alone: record 1 of a new file, quoting record 2
    // of the original.
    RecipientGENInfo e = Db().getRecipientInfo(park);
    e.setCorrected(true);
    Db().updateGENRecipientInfo(e);
    selectedRecipientKeys = {park};
    const std::string corrected = Write();
    ASSERT_FALSE(corrected.empty());
    EXPECT_EQ(ElementText(corrected, "p1:SubmissionId"), "1");
    EXPECT_EQ(ElementText(corrected, "p1:RecordId"), "1");
    EXPECT_EQ(ElementText(corrected, "p1:CorrectedUniqueRecordId"), "1095B-25-00012345|1|2");
    header = manifest();
    EXPECT_EQ(ElementText(header, "TransmissionTypeCd"), "C");
    EXPECT_EQ(ElementText(header, "TotalPayeeRecordCnt"), "1");

    // Lee's original sent again after a rejected transmission.
    selectedRecipientKeys = {lee};
    // With a new receipt ID and the resubmit flag, the manifest says type R and quotes that
    // receipt. The form data carries no OriginalUniqueSubmissionId, unlike the flag used in the
    // next test.
    EFileInfo t = Db().getEFileInfo(0);
    t.setRecipitId("1095B-25-00077777");
    t.setReSubmit(true);
    ASSERT_TRUE(Db().updateEFileInfo(t));
    const std::string replacement = Write();
    ASSERT_FALSE(replacement.empty());
    EXPECT_EQ(ElementText(replacement, "p1:RecordId"), "1");
    EXPECT_EQ(CountOf(replacement, "OriginalUniqueSubmissionId"), 0);
    header = manifest();
    EXPECT_EQ(ElementText(header, "TransmissionTypeCd"), "R");
    EXPECT_EQ(ElementText(header, "OriginalReceiptId"), "1095B-25-00077777");
}

TEST_F(FormDataBTest, EveryFileNumbersFromOne)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const int a = AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    AddEmployee(lw::test::SampleEmployee("Bo", "Park"));
    const int c = AddEmployee(lw::test::SampleEmployee("Cy", "Ng"));
    Box box;
    // Three employees fill one submission numbered 1 with records 1 to 3. The box reports success
    // with heading, text and kind 64, which the failure tests contrast with kind 16.
    const std::string first = Write(&box);
    EXPECT_EQ(box.heading, "1094-1095B Message File");
    EXPECT_EQ(box.detail, "1094-1095B Message File Created Successfully.");
    EXPECT_EQ(box.kind, 64);
    EXPECT_EQ(ElementText(first, "p1:SubmissionId"), "1");
    EXPECT_EQ(ElementText(first, "p1:Form1095BAttachedCnt"), "3");
    for (const char* record : {"<p1:RecordId>1<", "<p1:RecordId>2<", "<p1:RecordId>3<"}) {
        EXPECT_EQ(CountOf(first, record), 1) << record;
    }
    // A second filing of the same employees numbers from 1 again rather than continuing at 4.
    const std::string second = Write();
    EXPECT_EQ(ElementText(second, "p1:SubmissionId"), "1");
    for (const char* record : {"<p1:RecordId>1<", "<p1:RecordId>2<", "<p1:RecordId>3<"}) {
        EXPECT_EQ(CountOf(second, record), 1) << record;
    }
    // The counters count the filings; each recipient keeps the numbers of the
    // file that carried it last.
    EXPECT_EQ(Db().getCompanyInfo(0).getSubmissionID(), 3);
    EXPECT_EQ(Db().gettheRecordID(0), 7);
    EXPECT_EQ(Db().getRecipientInfo(a).getRecordID(), 1);
    EXPECT_EQ(Db().getRecipientInfo(a).getSubmissionID(), 1);
    EXPECT_EQ(Db().getRecipientInfo(c).getRecordID(), 3);
}

TEST_F(FormDataBTest, CorrectedRecordAndReplacedSubmissionQuoteTheReceipt)
{
    LW_REQUIRE_IRS_SCHEMAS();
    // The record claims submission 4 and record 12 while the company counter is set to 5. The
    // quoted ID must use the record's own 4|12, not the counter.
    RecipientGENInfo e = Db().getRecipientInfo(AddEmployee(lw::test::SampleEmployee("Ann", "Lee")));
    e.setCorrected(true);
    e.setSubmissionID(4);
    e.setRecordID(12);
    Db().updateGENRecipientInfo(e);
    CompanyGENInfo filer = Db().getCompanyInfo(0);
    filer.setSubmissionID(5);
    Db().updateCompanyInfo(filer);
    const std::string xml = Write();
    EXPECT_EQ(ElementText(xml, "p1:CorrectedInd"), "1");
    EXPECT_EQ(ElementText(xml, "p1:CorrectedUniqueRecordId"), "1095B-25-00012345|4|12");
    EXPECT_EQ(CountOf(xml, "OriginalUniqueSubmissionId"), 0);

    // A replaced submission of originals quotes the Form 1094-B of its file.
    e.setCorrected(false);
    Db().updateGENRecipientInfo(e);
    EFileInfo t = Db().getEFileInfo(0);
    t.setReSubmit1(true);
    ASSERT_TRUE(Db().updateEFileInfo(t));
    EXPECT_EQ(ElementText(Write(), "p1:OriginalUniqueSubmissionId"), "1095B-25-00012345|1");
}

TEST_F(FormDataBTest, TestFileNameOnlyInATestFileDatabase)
{
    LW_REQUIRE_IRS_SCHEMAS();
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // The test employer name alone changes nothing. It replaces the filer's business name only
    // once testFileDatabase is 1.
    testFileEmployerName = "Test Employer Inc";
    EXPECT_EQ(ElementText(Write(), "p1:BusinessNameLine1Txt"), "Acme Health Group");
    testFileDatabase = 1;
    EXPECT_EQ(ElementText(Write(), "p1:BusinessNameLine1Txt"), "Test Employer Inc");
}

TEST_F(FormDataBTest, AddressesSponsorsCoverageAndNames)
{
    LW_REQUIRE_IRS_SCHEMAS();
    // A foreign recipient given a country code and a province with periods, plus a sponsor with
    // street, city and ZIP empty and state "None". This sponsor is expected to keep its group but
    // file no address.
    RecipientGENInfo code = lw::test::SampleEmployee("Ann", "Lee");
    code.setrecnotinusstate(true);
    code.setCountry("CA");
    code.setState("B.C.");
    code.setZip("V6B 1A1");
    code.setSState("None");
    code.setSStreet("");
    code.setSCity("");
    code.setSZip("");
    code.setMName("Anne-Marie  Louise");
    // A foreign recipient given a country name. The first covered individual is covered in March
    // and April only, and the second, who has no SSN, all year.
    RecipientGENInfo name = lw::test::SampleEmployee("Luc", "Roy");
    name.setrecnotinusstate(true);
    name.setCountry("Canada");
    name.setCity("Montreal");
    name.setState("Quebec");
    name.setZip("H2X 1Y4");
    name.setAll1(false);
    name.setMar1(true);
    name.setApr1(true);
    name.setCName2("Eve");
    name.setCMName2("Anne");
    name.setCLName2("Roy");
    name.setSSN2("");
    name.setDOB2("2010-03-01");
    name.setAll2(true);
    // Double spaces and an apostrophe in the names, and an ampersand in the sponsor's name, test
    // the cleanup rules on a full file.
    RecipientGENInfo odd = lw::test::SampleEmployee("Mary  Jo", "O'Brien");
    odd.setSName("Smith & Sons  Co");
    odd.setSponCheck(false);
    // Self-insured, so its form has no sponsor group. The other three employees give 3.
    RecipientGENInfo self = lw::test::SampleEmployee("Kai", "Moe");
    self.setSelf(true);
    AddEmployee(code);
    AddEmployee(name);
    AddEmployee(odd);
    AddEmployee(self);
    CompanyGENInfo filer = Db().getCompanyInfo(0);
    filer.setName("Acme & Sons' Health");
    Db().updateCompanyInfo(filer);

    const std::string xml = Write();
    EXPECT_EQ(CountOf(xml, "<p1:CountryCd>CA</p1:CountryCd>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:ForeignProvinceNm>B.C.</p1:ForeignProvinceNm>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:ForeignPostalCd>V6B 1A1</p1:ForeignPostalCd>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:CountryNm>Canada</p1:CountryNm>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:ForeignPostalCd>H2X 1Y4</p1:ForeignPostalCd>"), 1);
    // The sponsor of no address has none; "Texas-TX" gives TX.
    EXPECT_EQ(CountOf(xml, "<p1:SponsoringEmployerInfoGrp>"), 3);
    EXPECT_EQ(CountOf(xml, "<p1:USStateCd>TX</p1:USStateCd>"), 2);
    EXPECT_EQ(CountOf(xml, "<p1:PersonMiddleNm>Anne-Marie Louise</p1:PersonMiddleNm>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:PersonMiddleNm>A</p1:PersonMiddleNm>"), 1);
    // Four annual indicators: three employees' first covered individual and the second covered
    // individual filed all year. The March-April person files the monthly group instead.
    EXPECT_EQ(CountOf(xml, "<p1:CoveredIndividualAnnualInd>1</p1:CoveredIndividualAnnualInd>"), 4);
    // The report writes CRLF line ends, so the raw file is searched with "\r\n".
    EXPECT_NE(xml.find("<p1:CoveredIndividualMonthlyIndGrp>\r\n<p1:MarchInd>1</p1:MarchInd>\r\n"
                       "<p1:AprilInd>1</p1:AprilInd>\r\n</p1:CoveredIndividualMonthlyIndGrp>"),
              std::string::npos);
    EXPECT_EQ(CountOf(xml, "<p1:BirthDt>2010-03-01</p1:BirthDt>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:PersonFirstNm>Mary Jo</p1:PersonFirstNm>"), 2);
    EXPECT_EQ(CountOf(xml, "<p1:PersonLastNm>OBrien</p1:PersonLastNm>"), 2);
    // Business names keep their ampersands and apostrophes, escaped.
    EXPECT_EQ(CountOf(xml, "<p1:BusinessNameLine1Txt>Smith &amp; Sons Co</p1:BusinessNameLine1Txt>"), 1);
    EXPECT_EQ(ElementText(xml, "p1:BusinessNameLine1Txt"), "Acme &amp; Sons&apos; Health");
}

// A province's apostrophe is left out, as a city's is, for the schema's
// province holds none; the contact's middle name is filed as the page prints
// it. The file validates.
TEST_F(FormDataBTest, ProvincesWithAnApostropheAndTheContactsMiddleName)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientGENInfo employee = lw::test::SampleEmployee("Ann", "Lee");
    employee.setrecnotinusstate(true);
    employee.setCountry("Canada");
    employee.setCity("St Johns");
    employee.setState("St. John's");
    employee.setZip("A1C 5M2");
    AddEmployee(employee);
    CompanyGENInfo filer = Db().getCompanyInfo(0);
    filer.setnot_US_gencheck(true);
    filer.setCountry("NZ");
    filer.setCity("Napier");
    // The right single quote in the province is dropped, as the plain apostrophe in "St. John's"
    // is. The period stays.
    filer.setState("Hawke\u2019s Bay");
    filer.setZip("4110");
    // The contact's middle name is filed whole, as "Quinn", not cut to an initial.
    filer.setContactmiddle("Quinn");
    Db().updateCompanyInfo(filer);

    const std::string xml = Write();
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(CountOf(xml, "<p1:ForeignProvinceNm>Hawkes Bay</p1:ForeignProvinceNm>"), 1);
    EXPECT_EQ(CountOf(xml, "<p1:ForeignProvinceNm>St. Johns</p1:ForeignProvinceNm>"), 1);
    EXPECT_NE(
        xml.find("<p1:ContactNameGrp>\r\n<p1:PersonFirstNm>Bob</p1:PersonFirstNm>\r\n"
                 "<p1:PersonMiddleNm>Quinn</p1:PersonMiddleNm>\r\n<p1:PersonLastNm>Hara</p1:PersonLastNm>"),
        std::string::npos)
        << xml;
}

// The filer's and the issuer's streets of 35 characters, as the editor takes
// them, are filed whole and the file validates.
TEST_F(FormDataBTest, StreetsOfThirtyFiveAreFiledWhole)
{
    LW_REQUIRE_IRS_SCHEMAS();
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    CompanyGENInfo filer = Db().getCompanyInfo(0);
    // Both streets are exactly 35 characters long, and each must appear unshortened.
    filer.setAddress("12345 North Industrial Parkway 9000");
    filer.setIssuerStreet("1 Mutual Plaza Tower B Floor 22 Ste");
    Db().updateCompanyInfo(filer);

    const std::string xml = Write();
    EXPECT_EQ(CountOf(xml, "<p1:AddressLine1Txt>12345 North Industrial Parkway 9000</p1:AddressLine1Txt>"),
              1);
    EXPECT_EQ(CountOf(xml, "<p1:AddressLine1Txt>1 Mutual Plaza Tower B Floor 22 Ste</p1:AddressLine1Txt>"),
              1);
}

// Every address of a Forms 1094-B/1095-B filing files its city in the one
// element that holds 22 characters, an address outside the US as well: a
// city of 22 is filed under "Created Successfully" and validates; 23, 25 and
// 50 are a gap naming who and the city, and no file is made.
TEST_F(FormDataBTest, CitiesAreHeldToTheFilingsLengthForEveryOwner)
{
    LW_REQUIRE_IRS_SCHEMAS();
    using Change = std::function<void(CompanyGENInfo&, RecipientGENInfo&, const std::string&)>;
    const struct Owner {
        const char* name;
        Change set;
        const char* who;
    } owners[] = {
        {"filer", [](CompanyGENInfo& f, RecipientGENInfo&, const std::string& c) { f.setCity(c); },
         "Employer Acme Health Group: city"},
        {"filer outside the US",
         [](CompanyGENInfo& f, RecipientGENInfo&, const std::string& c) {
             f.setnot_US_gencheck(true);
             f.setCountry("CA");
             f.setState("Quebec");
             f.setZip("J3B 1A1");
             f.setCity(c);
         },
         "Employer Acme Health Group: city"},
        {"issuer", [](CompanyGENInfo& f, RecipientGENInfo&, const std::string& c) { f.setIssuerCity(c); },
         "(issuer): city"},
        {"sponsor", [](CompanyGENInfo&, RecipientGENInfo& e, const std::string& c) { e.setSCity(c); },
         "Employee Lee, Ann (sponsoring employer): city"},
        {"responsible individual",
         [](CompanyGENInfo&, RecipientGENInfo& e, const std::string& c) { e.setCity(c); },
         "Employee Lee, Ann: city"},
        {"responsible individual outside the US",
         [](CompanyGENInfo&, RecipientGENInfo& e, const std::string& c) {
             e.setrecnotinusstate(true);
             e.setCountry("Canada");
             e.setState("Quebec");
             e.setZip("J3B 1A1");
             e.setCity(c);
         },
         "Employee Lee, Ann: city"},
    };
    // 22 characters is the limit, and 23, 25 and 50 are over it. "Saint-Jean-sur-Richelieu" counts
    // 24 characters, so it is also a gap.
    const std::string cities[] = {std::string(22, 'x'), std::string(23, 'x'), std::string(25, 'x'),
                                  std::string(50, 'x'), "Saint-Jean-sur-Richelieu"};
    const CompanyGENInfo saved = Db().getCompanyInfo(0);
    for (const Owner& owner : owners) {
        for (const std::string& city : cities) {
            SCOPED_TRACE(std::string(owner.name) + " in " + city);
            // AddEmployee selects what it adds, so the selection is cleared to leave only this
            // iteration's employee in the file.
            selectedRecipientKeys.clear();
            // Every case starts from the company row as first read, so one owner's change never
            // carries into the next case.
            CompanyGENInfo filer = saved;
            RecipientGENInfo employee = lw::test::SampleEmployee("Ann", "Lee");
            owner.set(filer, employee, city);
            Db().updateCompanyInfo(filer);
            AddEmployee(employee);
            // The file is removed first, so the exists check below reflects only this run.
            std::filesystem::remove(Path(kFileName));
            Box box;
            const std::string xml = Write(&box);
            // A city within the limit files once, under p2:CityNm, with the success message.
            // Anything longer gives no file and a message naming the owner and the limit.
            if (city.size() <= 22) {
                EXPECT_EQ(box.detail, "1094-1095B Message File Created Successfully.");
                EXPECT_EQ(CountOf(xml, "<p2:CityNm>" + city + "</p2:CityNm>"), 1);
                continue;
            }
            EXPECT_EQ(xml, "");
            EXPECT_FALSE(std::filesystem::exists(Path(kFileName)));
            EXPECT_EQ(box.detail.indexOf("Created Successfully"), -1);
            EXPECT_NE(box.detail.indexOf(QString::fromUtf8(owner.who)), -1) << box.detail.toStdString();
            EXPECT_NE(box.detail.indexOf("the IRS takes at most 22"), -1) << box.detail.toStdString();
        }
    }
    Db().updateCompanyInfo(saved);
}

// A sponsor given in part is filed whole or named: with an EIN or an address
// its name is required, one empty or of only punctuation is a gap and never
// the group left out; a sponsor of nothing at all has no group.
TEST_F(FormDataBTest, ASponsorGivenInPartIsFiledWholeOrNamed)
{
    LW_REQUIRE_IRS_SCHEMAS();
    using R = RecipientGENInfo&;
    // Empties the sponsor's whole address, with "None" as the state entry for no state.
    const auto noAddress = [](R e) {
        e.setSStreet("");
        e.setSCity("");
        e.setSState("None");
        e.setSZip("");
    };
    const std::string sponsor = "Employee Lee, Ann (sponsoring employer): ";
    const struct Case {
        const char* name;
        std::function<void(R)> change;
        std::string gap; // empty: filed
        int groups;      // sponsor groups filed when there is no gap
    } cases[] = {
        {"the whole sponsor", [](R) {}, "", 1},
        {"no name beside an EIN and an address", [](R e) { e.setSName(""); },
         sponsor + "name: the business name is missing", 0},
        {"a name of only punctuation", [](R e) { e.setSName("..."); },
         sponsor + "name: \"...\" holds no letter", 0},
        {"a name of blanks", [](R e) { e.setSName(" \u00A0"); },
         sponsor + "name: the business name is missing", 0},
        {"no name beside an EIN alone",
         [&](R e) {
             e.setSName("");
             noAddress(e);
         },
         sponsor + "name: the business name is missing", 0},
        {"no name beside an address alone",
         [](R e) {
             e.setSName("");
             e.setSEIN("");
         },
         sponsor + "name: the business name is missing", 0},
        {"no EIN", [](R e) { e.setSEIN(""); }, sponsor + "EIN: the identification number is missing", 0},
        {"no address", noAddress, "", 1},
        {"nothing at all",
         [&](R e) {
             e.setSName("");
             e.setSEIN("");
             noAddress(e);
         },
         "", 0},
    };
    // Each case files one fresh employee. A case with a gap text expects no file and that text in
    // the box. Otherwise it expects success and the given number of sponsor groups.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        RecipientGENInfo employee = lw::test::SampleEmployee("Ann", "Lee");
        c.change(employee);
        AddEmployee(employee);
        Box box;
        const std::string xml = Write(&box);
        if (!c.gap.empty()) {
            EXPECT_EQ(xml, "");
            EXPECT_NE(box.detail.indexOf(QString::fromStdString(c.gap)), -1) << box.detail.toStdString();
            continue;
        }
        EXPECT_EQ(box.detail, "1094-1095B Message File Created Successfully.");
        EXPECT_EQ(CountOf(xml, "<p1:SponsoringEmployerInfoGrp>"), c.groups);
    }
}

// The employee editor asks the writer's own rule of a sponsor given in part
// (lw::air::MissingSponsorLinesOf): the lines it finds missing are the lines
// the writer refuses as missing, for the employee's own lines and for the
// employer's information copied alike.
TEST(SponsorLines, TheLinesFoundMissingAreTheLinesTheWriterRefuses)
{
    using R = RecipientGENInfo&;
    using F = CompanyGENInfo&;
    const struct {
        const char* name;
        std::function<void(R, F)> change;
        std::set<std::string> missing;
    } cases[] = {
        {"whole", [](R, F) {}, {}},
        {"a blank line 11", [](R e, F) { e.setSEIN(""); }, {"EIN"}},
        {"line 10 of blanks", [](R e, F) { e.setSName(" \u00A0"); }, {"name"}},
        {"a street alone",
         [](R e, F) {
             e.setSName("");
             e.setSEIN("");
             e.setSCity("");
             e.setSState("None");
             e.setSZip("");
         },
         {"name", "EIN", "city", "state", "ZIP code"}},
        {"no state and no ZIP code",
         [](R e, F) {
             e.setSState("");
             e.setSZip("");
         },
         {"state", "ZIP code"}},
        {"self-insured with a line left",
         [](R e, F) {
             e.setSelf(true);
             e.setSEIN("");
         },
         {}},
        {"copied from an employer without EIN or city",
         [](R e, F f) {
             e.setSponCheck(true);
             f.setTaxID1("");
             f.setCity("");
         },
         {"EIN", "city"}},
        {"copied from an employer with no address",
         [](R e, F f) {
             e.setSponCheck(true);
             f.setAddress("");
             f.setCity("");
             f.setState("None");
             f.setZip("");
         },
         {}},
    };
    // "<line>: the ... is missing", as the writer says a required value is.
    static const std::regex missingGap("^(\\w[\\w ]*): the [^\"]* is missing$");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lw::air::FormDataB input;
        input.transmitter = lw::test::SampleTransmitter();
        input.filer = lw::test::SampleFiler();
        input.businessName = input.filer.getName();
        RecipientGENInfo employee = lw::test::SampleEmployee("Ann", "Lee");
        employee.setPK(0);
        // Applied before readEmployee is set, so a case that copies the employer's information
        // sees the changed filer when the writer and SponsorLinesOf read it.
        c.change(employee, input.filer);
        input.keys = {0};
        // Returns a copy of the changed employee for the single key 0.
        input.readEmployee = [&employee](int) { return employee; };
        GroupWriter writer;
        GapList gaps;
        lw::air::WriteFormDataB(writer.report(), gaps, input);
        std::set<std::string> refused;
        // Only sponsor gaps of the missing kind are collected, so these line names can be compared
        // with what the editor's rule reports.
        for (const lw::irs::Gap& gap : gaps.Gaps()) {
            std::smatch match;
            if (gap.who.find("(sponsoring employer)") != std::string::npos &&
                std::regex_match(gap.what, match, missingGap)) {
                refused.insert(match[1].str());
            }
        }
        EXPECT_EQ(refused, c.missing) << gaps.Text();
        // The editor's rule applied to the same filer and employee must find exactly the lines the
        // writer refused.
        const lw::air::MissingSponsorLines found =
            lw::air::MissingSponsorLinesOf(lw::air::SponsorLinesOf(input.filer, employee));
        std::set<std::string> asked;
        const std::pair<bool, const char*> lines[] = {{found.name, "name"},     {found.ein, "EIN"},
                                                      {found.street, "street"}, {found.city, "city"},
                                                      {found.state, "state"},   {found.zip, "ZIP code"}};
        for (const auto& [isMissing, line] : lines) {
            if (isMissing) {
                asked.insert(line);
            }
        }
        EXPECT_EQ(asked, refused);
    }
}

TEST_F(FormDataBTest, GapsLeaveNoFileAndTheCountersAlone)
{
    struct Case {
        const char* name;
        std::function<void(RecipientGENInfo&, CompanyGENInfo&, EFileInfo&)> spoil;
        std::string what;
    };
    using R = RecipientGENInfo&;
    using F = CompanyGENInfo&;
    using T = EFileInfo&;
    const Case cases[] = {
        {"no issuer name", [](R, F f, T) { f.setIssuerName(""); }, "issuer name"},
        {"no issuer EIN", [](R, F f, T) { f.setIssuerEIN(""); }, "issuer EIN"},
        {"filer ZIP of four digits", [](R, F f, T) { f.setZip("9730"); }, "ZIP code"},
        {"filer without contact", [](R, F f, T) { f.setContact1(""); }, "last name"},
        {"sponsor state as free text", [](R e, F, T) { e.setSState("Lone Star"); }, "state"},
        {"sponsor street without city", [](R e, F, T) { e.setSCity(""); }, "city"},
        {"no last name", [](R e, F, T) { e.setLName(""); }, "last name"},
        {"no origin of coverage", [](R e, F, T) { e.setPolicyOrigin(""); }, "origin of coverage"},
        {"no real birth date",
         [](R e, F, T) {
             e.setSSN("");
             e.setDOB("2025-02-29");
         },
         "date of birth"},
        {"no covered individual",
         [](R e, F, T) {
             e.setCName1("");
             e.setCLName1("");
         },
         "no covered individual"},
        {"covered individual with a first name only", [](R e, F, T) { e.setCLName1(""); },
         "first and a last name"},
        {"corrected without a receipt",
         [](R e, F, T t) {
             e.setCorrected(true);
             e.setSubmissionID(1);
             e.setRecordID(1);
             t.setRecipitId("");
         },
         "receipt ID"},
        {"replacement without a receipt",
         [](R, F, T t) {
             t.setReSubmit1(true);
             t.setRecipitId(" ");
         },
         "receipt ID"},
        {"responsible individual born after the tax year",
         [](R e, F, T) {
             e.setSSN("");
             e.setDOB("2026-03-01");
         },
         "\"2026-03-01\" is not a valid date of birth"},
        // A value that looks empty or padded names what it holds.
        {"responsible individual's date of birth behind a zero width space",
         [](R e, F, T) {
             e.setSSN("");
             e.setDOB("\xE2\x80\x8B"
                      "01/02/2010");
         },
         "date of birth: \"<U+200B>01/02/2010\" is not a valid date of birth"},
        {"covered individual's date of birth behind a no-break space and a word joiner",
         [](R e, F, T) {
             e.setSSN1("");
             e.setDOB1("\xC2\xA0\xE2\x81\xA0"
                       "2010-13-01");
         },
         "(covered individual 1): date of birth: \"<U+00A0><U+2060>2010-13-01\" is not a valid date of "
         "birth"},
        {"SSN without digits", [](R e, F, T) { e.setSSN("ABC-DE-FGHI"); },
         "\"ABC-DE-FGHI\" is not a valid identification number"},
        {"replacement of corrected forms",
         [](R e, F, T t) {
             e.setCorrected(true);
             e.setSubmissionID(1);
             e.setRecordID(1);
             t.setReSubmit(true);
         },
         "Clear the replacement box"},
        // No value is cut to fit: the gap names who, what and the value as stored.
        {"SSN of ten digits", [](R e, F, T) { e.setSSN("223-45-67890"); },
         "Employee Lee, Ann: SSN: \"223-45-67890\" is not a valid identification number: it has 10 digits, "
         "the IRS takes 9"},
        {"covered individual's SSN of ten digits", [](R e, F, T) { e.setSSN1("223-45-67890"); },
         "Employee Lee, Ann (covered individual 1): SSN: \"223-45-67890\""},
        {"filer EIN of ten digits", [](R, F f, T) { f.setTaxID1("98-76543210"); },
         "Employer Acme Health Group: EIN: \"98-76543210\""},
        {"last name of 21 letters", [](R e, F, T) { e.setLName("Abcdefghijklmnopqrstu"); },
         "last name: \"Abcdefghijklmnopqrstu\" is not a valid last name: it has 21 characters, the IRS "
         "takes at most 20"},
        {"middle name of 27 characters", [](R e, F, T) { e.setMName("Anne Marie Louise Catherine"); },
         "middle name: \"Anne Marie Louise Catherine\""},
        {"sponsor's ZIP code of ten digits", [](R e, F, T) { e.setSZip("73301-12345"); },
         "(sponsoring employer): ZIP code: \"73301-12345\""},
        {"issuer name of 76 characters", [](R, F f, T) { f.setIssuerName(std::string(76, 'A')); },
         "issuer name: \"" + std::string(76, 'A') + "\""},
        {"sponsor stated as a business without its EIN", [](R e, F, T) { e.setSEIN(""); },
         "Employee Lee, Ann (sponsoring employer): EIN: the identification number is missing"},
        // An optional group whose value the file cannot hold is named, not left out.
        {"sponsor named in another script", [](R e, F, T) { e.setSName("\u0410\u043B\u044C\u0444\u0430"); },
         "(sponsoring employer): name: \"<U+0410>"},
        {"sponsor's street in another script",
         [](R e, F, T) { e.setSStreet("\u0423\u043B\u0438\u0446\u0430"); },
         "(sponsoring employer): street: \"<U+0423>"},
        {"issuer's street in another script",
         [](R, F f, T) { f.setIssuerStreet("\u0423\u043B\u0438\u0446\u0430"); },
         "(issuer): street: \"<U+0423>"},
        // A business of no letter is missing; a "?" stands for a lost letter.
        {"issuer named only a dash", [](R, F f, T) { f.setIssuerName("\u2013"); },
         "issuer name: \"\u2013\" holds no letter: the business name is missing"},
        {"filer named only a dash", [](R, F f, T) { f.setName("-"); },
         "name: \"-\" holds no letter: the business name is missing"},
        {"filer's name stored with a lost letter", [](R, F f, T) { f.setName("Nguy?n Farms"); },
         "correct the employer's name with Update Employer"},
        {"issuer's city with a lost letter", [](R, F f, T) { f.setIssuerCity("Akr?n"); },
         "(issuer): city: \"Akr?n\" holds the character \"?\""},
        // An address that is given is filed whole: a street missing is named.
        {"issuer's street of punctuation beside its city, state and ZIP code",
         [](R, F f, T) { f.setIssuerStreet("..."); }, "(issuer): street: the street address is missing"},
        {"issuer's address without a street", [](R, F f, T) { f.setIssuerStreet(""); },
         "(issuer): street: the street address is missing"},
        {"sponsor's address without a street", [](R e, F, T) { e.setSStreet(" "); },
         "(sponsoring employer): street: the street address is missing"},
        {"filer's contact with a middle name of another script",
         [](R, F f, T) { f.setContactmiddle("\u0410nn"); },
         "(contact): middle name: \"<U+0410>nn\" holds the character <U+0410>"},
        {"a province that holds a comma",
         [](R e, F, T) {
             e.setrecnotinusstate(true);
             e.setCountry("NZ");
             e.setState("Hawke's Bay, NZ");
             e.setZip("4110");
         },
         "Employee Lee, Ann: province: \"Hawke's Bay, NZ\" is not a valid province"},
        {"filer's contact named with a private-use character", [](R, F f, T) { f.setContact("Bo\uE000b"); },
         "(contact): first name: \"Bo<U+E000>b\" holds the character <U+E000>"},
    };
    // For every spoiled input the writer must refuse with kind 16, keep the earlier file byte for
    // byte, and leave no hidden temporary file. The stored size, both counters and the employee's
    // record ID must stay as read before the run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        RecipientGENInfo e = lw::test::SampleEmployee("Ann", "Lee");
        // The company row is saved and put back at the end of each case, so a spoiled filer field
        // never reaches a later case.
        CompanyGENInfo f = Db().getCompanyInfo(0);
        CompanyGENInfo saved = f;
        // A fresh transmitter each time, so a cleared or blank receipt from one case does not
        // carry into another.
        EFileInfo t = lw::test::SampleTransmitter();
        c.spoil(e, f, t);
        const int key = AddEmployee(e);
        Db().updateCompanyInfo(f);
        ASSERT_TRUE(Db().updateEFileInfo(t));
        const int submission = Db().getCompanyInfo(0).getSubmissionID();
        const int record = Db().gettheRecordID(0);
        const int employeeRecord = Db().getRecipientInfo(key).getRecordID();
        const int size = Db().getFile_Size(0);
        // The file the user agreed to replace stays as it was.
        std::ofstream(Path(kFileName), std::ios::binary) << "earlier filing";
        Box box;
        // Write returns empty on failure, so this also confirms it skipped validation and the size
        // check.
        EXPECT_EQ(Write(&box), "");
        EXPECT_EQ(lw::test::ReadFile(Path(kFileName)), "earlier filing");
        EXPECT_EQ(HiddenFiles(), 0); // no temporary file is left
        EXPECT_EQ(box.kind, 16);
        EXPECT_EQ(box.heading, "1094-1095B Message File");
        EXPECT_NE(box.detail.indexOf(QString::fromStdString(c.what)), -1) << box.detail.toStdString();
        EXPECT_EQ(Db().getFile_Size(0), size);
        EXPECT_EQ(Db().getCompanyInfo(0).getSubmissionID(), submission);
        EXPECT_EQ(Db().gettheRecordID(0), record);
        EXPECT_EQ(Db().getRecipientInfo(key).getRecordID(), employeeRecord);
        Db().updateCompanyInfo(saved);
    }
}

TEST_F(FormDataBTest, NoEmployeeOrAMissingOneIsAGap)
{
    Box box;
    // With nothing selected the gap is "no employee is selected".
    EXPECT_EQ(Write(&box), "");
    EXPECT_NE(box.detail.indexOf("no employee is selected"), -1) << box.detail.toStdString();
    // Key 42 has no record, and the gap names it as "Employee 42". Neither case makes a file, and
    // the submission counter stays at its starting 1.
    selectedRecipientKeys = {42};
    EXPECT_EQ(Write(&box), "");
    EXPECT_NE(box.detail.indexOf("Employee 42"), -1) << box.detail.toStdString();
    EXPECT_FALSE(std::filesystem::exists(Path(kFileName)));
    EXPECT_EQ(Db().getCompanyInfo(0).getSubmissionID(), 1);
}

// The finished file takes the chosen file's place just before the numbering
// is committed; when the commit is refused (a rule the file checks only at
// the commit is broken) the earlier file comes back.
TEST_F(FormDataBTest, ARefusedCommitPutsTheEarlierFileBack)
{
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    std::ofstream(Path(kFileName), std::ios::binary) << "earlier filing";
    // A deferred foreign key, with a temporary trigger that inserts a child row with no parent on
    // each update of file_size. The violation is then raised only when the transaction commits,
    // after the new file is already in place.
    for (const char* sql :
         {"pragma foreign_keys = on;", "create temp table parent (id integer primary key);",
          "create temp table child (id references parent (id) deferrable initially deferred);",
          "create temp trigger fail_commit after update of file_size on main.transmitter "
          "begin insert into child values (1); end;"}) {
        lw::test::ExecOnConnection(Db(), sql);
    }
    Box box;
    EXPECT_EQ(Write(&box), "");

    // The commit fails, so the earlier file is back, no temporary file remains, and the counter is
    // still 1.
    EXPECT_NE(box.detail.indexOf("could not be stored"), -1) << box.detail.toStdString();
    EXPECT_EQ(lw::test::ReadFile(Path(kFileName)), "earlier filing");
    EXPECT_EQ(HiddenFiles(), 0);
    EXPECT_EQ(Db().getCompanyInfo(0).getSubmissionID(), 1);
}

TEST_F(FormDataBTest, AFailedStoreLeavesNoFile)
{
    AddEmployee(lw::test::SampleEmployee("Ann", "Lee"));
    // Without the transmitter row the file's size has nowhere to go.
    Db().runStatement("delete from transmitter;");
    // The record counter is read before the write, so the failed store is shown to leave it
    // unchanged.
    const int record = Db().gettheRecordID(0);
    Box box;
    EXPECT_EQ(Write(&box), "");
    EXPECT_FALSE(std::filesystem::exists(Path(kFileName)));
    EXPECT_NE(box.detail.indexOf("could not be stored"), -1) << box.detail.toStdString();
    EXPECT_EQ(Db().getCompanyInfo(0).getSubmissionID(), 1);
    EXPECT_EQ(Db().gettheRecordID(0), record);
}

} // namespace

// What E File's first window shows of the business names is what the file
// holds: each name it says is filed without its "?" is written so, every
// name written other than stored is among them, and a sponsor's name that no
// form files (self-insured, or the filer's own copied) is neither shown nor
// written. A name the filing cannot take is shown as refused, and then no
// file is kept.
TEST_F(FormDataBTest, EveryNameShownAsFiledIsTheNameTheFileHolds)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyGENInfo filer = Db().getCompanyInfo(0);
    filer.setName("Caf? Bistro");
    filer.setIssuerName("Why Not? Grill");
    Db().updateCompanyInfo(filer);
    RecipientGENInfo sponsored = lw::test::SampleEmployee("Ann", "Lee");
    sponsored.setSName("Got Junk?");
    RecipientGENInfo self = lw::test::SampleEmployee("Bo", "Kim");
    self.setSelf(true);
    self.setSName("Ph? Hoa");
    RecipientGENInfo copied = lw::test::SampleEmployee("Cy", "Moe");
    copied.setSponCheck(true);
    copied.setSName("Sam? Deli");
    const std::vector<int> keys = {AddEmployee(sponsored), AddEmployee(self), AddEmployee(copied)};
    // What the e-file's judgement finds of the employees' and the filer's
    // gaps (the transmitter's and the settings' aside).
    const auto shown = [&keys] {
        selectedRecipientKeys = keys;
        currentCompanyPK = 0;
        lw::air::Judgement judged = lw::air::JudgeEFileB();
        lw::irs::GapList ofRecords;
        for (const lw::irs::Gap& gap : judged.gaps.Gaps()) {
            if (gap.who.rfind("Employ", 0) == 0) {
                ofRecords.Add(gap.who, gap.what);
            }
        }
        judged.gaps = ofRecords;
        return judged;
    };
    const lw::air::Judgement names = shown();
    EXPECT_TRUE(names.gaps.Empty()) << names.gaps.Text();
    std::set<std::string> quoted;
    // Each filedAs line quotes the filed name between the quotes U+201C and U+201D, and the text
    // between them is collected.
    for (const QString& line : names.filedAs) {
        const qsizetype from = line.indexOf(QChar(0x201C)) + 1;
        quoted.insert(line.mid(from, line.indexOf(QChar(0x201D)) - from).toStdString());
    }
    // Only names that are filed lose their '?'. The self-insured sponsor's name and the one copied
    // from the filer are never filed, so they are not listed.
    EXPECT_EQ(quoted, (std::set<std::string>{"Caf Bistro", "Got Junk", "Why Not Grill"}));

    const std::string xml = Write();
    ASSERT_FALSE(xml.empty());
    const std::set<std::string> stored = {"Caf? Bistro", "Why Not? Grill", "Got Junk?"};
    std::set<std::string> writtenOtherwise;
    const std::string tag = "<p1:BusinessNameLine1Txt>";
    // Every business name in the file that differs from its stored value must be one the judgement
    // quoted, and the reverse.
    for (auto at = xml.find(tag); at != std::string::npos; at = xml.find(tag, at + 1)) {
        const auto from = at + tag.size();
        const std::string name = xml.substr(from, xml.find('<', from) - from);
        if (stored.count(name) == 0) {
            writtenOtherwise.insert(name);
        }
    }
    EXPECT_EQ(writtenOtherwise, quoted);
    EXPECT_EQ(xml.find("Ph Hoa"), std::string::npos);
    // Neither unfiled sponsor name appears anywhere in the file, not even in part.
    EXPECT_EQ(xml.find("Sam"), std::string::npos);

    // A sponsor's name the filing cannot take: refused before the file is
    // asked for, and no file is kept.
    RecipientGENInfo angel = Db().getRecipientInfo(keys[0]);
    // A '?' in first place makes the name refused. It is then the judgement's one gap, ending with
    // the Update Employee advice.
    angel.setSName("?ngel Roofing");
    Db().updateGENRecipientInfo(angel);
    const std::vector<QString> refused = lw::air::GapLines(shown().gaps);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0].startsWith(QStringLiteral("Employee Lee, Ann (sponsoring employer): name: ")))
        << refused[0].toStdString();
    EXPECT_TRUE(refused[0].contains(QStringLiteral("?ngel Roofing")));
    EXPECT_TRUE(
        refused[0].endsWith(QStringLiteral(" Correct it with Update Employee, the employee highlighted.")));
    Box box;
    // The same refusal stops the writer, whose box quotes the stored name.
    EXPECT_EQ(Write(&box, "refused.xml"), "");
    EXPECT_TRUE(box.detail.contains(QStringLiteral("?ngel Roofing"))) << box.detail.toStdString();
}

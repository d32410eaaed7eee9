#include "app/common/digest.h"
#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/output/air_b_fixture.h"
#include "app/output/form_data_c.h"
#include "app/output/xml_schema_check.h"
#include "app/shell/app_globals.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using lw::air::FormDataC;
using lw::irs::GapList;
using lw::test::CountOf;
using lw::test::ElementText;

constexpr const char* kSchemaC = "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd";

EFileInfo TransmitterC()
{
    EFileInfo t = lw::test::SampleTransmitter();
    t.setRecipitId("1094C-25-00054321");
    t.setTest(false);
    return t;
}

// An authoritative ALE member with every month answered and 30 other members.
CompanyALEInfo SampleEmployer()
{
    CompanyALEInfo e;
    e.setPK(0);
    e.setName("Cedar & Pine Works");
    e.setEIN("98-7654321");
    e.setStreet("1 Main St.");
    e.setCity("Salem");
    e.setState("Oregon-OR");
    e.setZip("97301-4400");
    e.setContact("Bob");
    e.setContact1("O'Hara");
    e.setContactPhone("(503) 555-0199");
    e.setIsMember(true);
    e.setNoOFAdd(250);
    e.setIsGroup(true);
    e.setQualify(true);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        e.setCover(period, true);
        e.setCount(period, "1,200");
        e.setTotal(period, "1500");
        e.setAgg(period, true);
    }
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member) {
        e.setName(member, "Member Company " + std::to_string(member));
        e.setEIN(member, "11-22333" + std::to_string(10 + member));
    }
    e.setSubmissionID(5);
    return e;
}

// An employee offered 1E for all 12 months with one covered individual:
// the employee.
RecipientALEInfo SampleEmployee(int key, const std::string& first, const std::string& last)
{
    RecipientALEInfo e;
    e.setPK(key);
    e.setCompany_FK(0);
    e.setName(first);
    e.setMName("Quinn");
    e.setLName(last);
    e.setSSN("123-45-6789");
    e.setStreet("22 Oak Lane");
    e.setCity("Eugene");
    e.setState("Oregon-OR");
    e.setZip("97401");
    e.setStartMonth(1);
    e.setAllOffCov("1E");
    e.setAllEmpShare(12345);
    e.setAllSection("2C");
    e.setSelfCoverage(true);
    e.setCName1(first);
    e.setCLName1(last);
    e.setSSN1("123-45-6789");
    e.setAll1(true);
    return e;
}

struct Written {
    std::string xml;
    GapList gaps;
    std::vector<lw::air::FiledForm> filed;
    std::string schemaErrors;
};

// Writes the document of an employer and its employees to a real file and
// validates it against the IRS schema when that is on this machine.
Written WriteDocument(const CompanyALEInfo& employer, const std::vector<RecipientALEInfo>& employees,
                      EFileInfo transmitter = TransmitterC(), lw::air::Numbering numbers = {5, 11})
{
    lw::test::TempFolder folder("lw-form-data-c");
    const auto path = folder / "1094C_Request.xml";
    std::map<int, RecipientALEInfo> byKey;
    FormDataC input;
    input.transmitter = std::move(transmitter);
    input.employer = employer;
    input.businessName = employer.getName();
    for (const RecipientALEInfo& e : employees) {
        byKey[e.getPK()] = e;
        input.keys.push_back(e.getPK());
    }
    input.readEmployee = [&](int key) {
        const auto found = byKey.find(key);
        return found == byKey.end() ? RecipientALEInfo() : found->second;
    };
    input.numbers = numbers;
    Written w;
    {
        auto report = lw::test::OpenReport(path);
        w.filed = lw::air::WriteFormDataC(*report, w.gaps, input);
        report->End();
        EXPECT_FALSE(report->WriteFailed());
    }
    w.xml = lw::test::ReadFile(path);
    if (!lw::test::IrsSchemaDir().empty()) {
        w.schemaErrors = lw::test::ValidateAgainstSchema(path, kSchemaC);
    }
    return w;
}

#define EXPECT_VALID(w)                                                                                      \
    do {                                                                                                     \
        EXPECT_TRUE((w).gaps.Empty()) << (w).gaps.Text();                                                    \
        EXPECT_EQ((w).schemaErrors, "") << (w).xml;                                                          \
    } while (false)

TEST(FormDataC, AuthoritativeEmployerWithAllMonthsAndThirtyMembers)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const Written w =
        WriteDocument(SampleEmployer(), {SampleEmployee(3, "Ann", "Lee"), SampleEmployee(4, "Raj", "Iyer")});
    EXPECT_VALID(w);
    EXPECT_EQ(w.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<p:Form109495CTransmittalUpstream "
                          "xsi:schemaLocation=",
                          0),
              0u);
    EXPECT_EQ(ElementText(w.xml, "p1:SubmissionId"), "5");
    EXPECT_EQ(ElementText(w.xml, "p1:BusinessNameLine1Txt"), "Cedar Pine Works");
    EXPECT_EQ(ElementText(w.xml, "p2:EmployerEIN"), "987654321");
    EXPECT_EQ(ElementText(w.xml, "p1:ContactPhoneNum"), "5035550199");
    EXPECT_EQ(ElementText(w.xml, "p1:Form1095CAttachedCnt"), "2");
    EXPECT_EQ(ElementText(w.xml, "p1:AuthoritativeTransmittalInd"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:TotalForm1095CALEMemberCnt"), "250");
    EXPECT_EQ(ElementText(w.xml, "p1:AggregatedGroupMemberCd"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:QualifyingOfferMethodInd"), "1");
    EXPECT_EQ(CountOf(w.xml, "<p1:NinetyEightPctOfferMethodInd>"), 0);
    EXPECT_EQ(CountOf(w.xml, "ALEMonthlyInfoGrp>\r\n"), 24);
    EXPECT_EQ(CountOf(w.xml, "<p1:ALEMemberFTECnt>1200</p1:ALEMemberFTECnt>"), 13);
    EXPECT_EQ(CountOf(w.xml, "<p1:MinEssentialCvrOffrCd>1</p1:MinEssentialCvrOffrCd>"), 13);
    EXPECT_EQ(CountOf(w.xml, "<p1:OtherALEMembersGrp>"), 30);
    EXPECT_EQ(CountOf(w.xml, "<p2:EIN>112233340</p2:EIN>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:ALEContactPhoneNum>5035550199</p1:ALEContactPhoneNum>"), 2);
    // The forms take the record identifiers from the employer's counter on.
    EXPECT_EQ(CountOf(w.xml, "<p1:RecordId>11</p1:RecordId>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:RecordId>12</p1:RecordId>"), 1);
    ASSERT_EQ(w.filed.size(), 2u);
    EXPECT_EQ(w.filed[1].employeeKey, 4);
    EXPECT_EQ(w.filed[1].record, 12);
    // All 12 months: the annual elements and nothing monthly.
    EXPECT_EQ(CountOf(w.xml, "<p1:AnnualOfferOfCoverageCd>1E</p1:AnnualOfferOfCoverageCd>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:AnnlEmployeeRequiredContriAmt>123.45</p1:AnnlEmployeeRequiredContriAmt>"),
              2);
    EXPECT_EQ(CountOf(w.xml, "<p1:AnnualSafeHarborCd>2C</p1:AnnualSafeHarborCd>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:Monthly"), 0);
    EXPECT_EQ(CountOf(w.xml, "<p1:StartMonthNumberCd>01</p1:StartMonthNumberCd>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:CoveredIndividualInd>1</p1:CoveredIndividualInd>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonMiddleNm>Q</p1:PersonMiddleNm>"), 2);
    EXPECT_EQ(CountOf(w.xml, "\r\n"), CountOf(w.xml, "\n"));
}

TEST(FormDataC, PartTwoAnswersOfAnEmployerThatIsNotAuthoritative)
{
    LW_REQUIRE_IRS_SCHEMAS();
    struct Case {
        const char* name;
        bool yes;
        bool no;
        const char* code;
    };
    for (const Case& c :
         {Case{"neither", false, false, "0"}, Case{"no", false, true, "2"}, Case{"both", true, true, "3"}}) {
        CompanyALEInfo employer = SampleEmployer();
        employer.setIsMember(false);
        employer.setIsGroup(c.yes);
        employer.setIsGroupNo(c.no);
        employer.setPercentage(true);
        const Written w = WriteDocument(employer, {SampleEmployee(1, "Ann", "Lee")});
        EXPECT_VALID(w);
        EXPECT_EQ(ElementText(w.xml, "p1:AuthoritativeTransmittalInd"), "0") << c.name;
        EXPECT_EQ(CountOf(w.xml, "TotalForm1095CALEMemberCnt"), 0) << c.name;
        EXPECT_EQ(CountOf(w.xml, "ALEMemberInformationGrp"), 0) << c.name;
        EXPECT_EQ(ElementText(w.xml, "p1:AggregatedGroupMemberCd"), c.code) << c.name;
        EXPECT_EQ(ElementText(w.xml, "p1:NinetyEightPctOfferMethodInd"), "1") << c.name;
        EXPECT_EQ(CountOf(w.xml, "<p1:OtherALEMembersGrp>"), c.yes ? 30 : 0) << c.name;
    }
}

TEST(FormDataC, AleMemberInformationKeepsOnlyAnsweredPeriods)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyALEInfo employer;
    employer = SampleEmployer();
    employer.setIsGroup(false);
    employer.setNoOFAdd(lw::kFieldBlank);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        employer.setCover(period, false);
        employer.setCount(period, "");
        employer.setTotal(period, "");
        employer.setAgg(period, false);
    }
    // January: the "no" answer alone makes no group. February: "no" and a
    // count. March: transition relief alone gives an empty group.
    employer.setJanCoverNo(true);
    employer.setFebCoverNo(true);
    employer.setFebCount("40");
    employer.setMarSec("A");
    Written w = WriteDocument(employer, {SampleEmployee(1, "Ann", "Lee")});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "TotalForm1095CALEMemberCnt"), 0);
    EXPECT_EQ(CountOf(w.xml, "JanALEMonthlyInfoGrp"), 0);
    EXPECT_NE(
        w.xml.find("<p1:FebALEMonthlyInfoGrp>\r\n<p1:MinEssentialCvrOffrCd>2</p1:MinEssentialCvrOffrCd>\r\n"
                   "<p1:ALEMemberFTECnt>40</p1:ALEMemberFTECnt>\r\n</p1:FebALEMonthlyInfoGrp>"),
        std::string::npos);
    EXPECT_NE(w.xml.find("<p1:MarALEMonthlyInfoGrp>\r\n</p1:MarALEMonthlyInfoGrp>"), std::string::npos);

    // Nothing answered at all: no group, not even an empty one.
    employer.setJanCoverNo(false);
    employer.setFebCoverNo(false);
    employer.setFebCount("");
    employer.setMarSec("");
    w = WriteDocument(employer, {SampleEmployee(1, "Ann", "Lee")});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "ALEMemberInformationGrp"), 0);
}

TEST(FormDataC, GovernmentEntityWithNameAndEinOnly)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyALEInfo employer = SampleEmployer();
    employer.setIsDesign(true);
    employer.setDesignName("County of Lane");
    employer.setDesignEIN("93-6002306");
    employer.setDesignCtPhone("541 682 4203");
    const Written w = WriteDocument(employer, {});
    EXPECT_VALID(w);
    EXPECT_NE(
        w.xml.find(
            "<p1:GovtEntityEmployerInfoGrp>\r\n<p1:BusinessName>\r\n<p1:BusinessNameLine1Txt>County of "
            "Lane</p1:BusinessNameLine1Txt>\r\n</p1:BusinessName>\r\n<p2:TINRequestTypeCd>BUSINESS_TIN</"
            "p2:TINRequestTypeCd>\r\n<p2:EmployerEIN>936002306</p2:EmployerEIN>\r\n<p1:ContactPhoneNum>"
            "5416824203</p1:ContactPhoneNum>\r\n</p1:GovtEntityEmployerInfoGrp>"),
        std::string::npos)
        << w.xml;

    // Without the designation box the entity is not written at all.
    employer.setIsDesign(false);
    EXPECT_EQ(CountOf(WriteDocument(employer, {}).xml, "GovtEntityEmployerInfoGrp"), 0);
}

TEST(FormDataC, CorrectedForm1094CAloneAndReplacementSubmission)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyALEInfo employer = SampleEmployer();
    employer.setCorrected(true);
    EFileInfo transmitter = TransmitterC();
    transmitter.setReSubmit1(true);
    transmitter.setRecipitId("  1094C-25-00054321 ");
    const Written w = WriteDocument(employer, {}, transmitter);
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedInd"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedUniqueSubmissionId"), "1094C-25-00054321|4");
    EXPECT_EQ(ElementText(w.xml, "p1:OriginalUniqueSubmissionId"), "1094C-25-00054321|4");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedSubmissionPayerTIN"), "987654321");
    EXPECT_NE(w.xml.find("<p1:CorrectedSubmissionPayerName>\r\n<p1:BusinessNameLine1Txt>Cedar Pine "
                         "Works</p1:BusinessNameLine1Txt>\r\n</p1:CorrectedSubmissionPayerName>"),
              std::string::npos);
    EXPECT_EQ(ElementText(w.xml, "p1:Form1095CAttachedCnt"), "0");
    EXPECT_EQ(CountOf(w.xml, "Form1095CUpstreamDetail"), 0);

    // The first submission refers to submission 1, never to 0.
    const Written first = WriteDocument(employer, {}, transmitter, {1, 1});
    EXPECT_EQ(ElementText(first.xml, "p1:CorrectedUniqueSubmissionId"), "1094C-25-00054321|1");
}

TEST(FormDataC, CorrectedEmployeeQuotesItsLastFiling)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo employee = SampleEmployee(7, "Ann", "Lee");
    employee.setCorrected(true);
    employee.setSubmissionID(4);
    employee.setRecordID(12);
    employee.setSSN("");
    employee.setCName1("");
    employee.setCLName1("");
    const Written w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedUniqueRecordId"), "1094C-25-00054321|4|12");
    EXPECT_NE(
        w.xml.find("<p1:CorrectedRecRecipientPrsnName>\r\n<p1:PersonFirstNm>Ann</p1:PersonFirstNm>\r\n"
                   "<p1:PersonMiddleNm>Quinn</p1:PersonMiddleNm>\r\n<p1:PersonLastNm>Lee</p1:PersonLastNm>"),
        std::string::npos);
    // An employee without SSN: no TIN anywhere, and no covered individual indicator.
    EXPECT_EQ(CountOf(w.xml, "CorrectedRecRecipientTIN"), 0);
    EXPECT_EQ(CountOf(w.xml, "INDIVIDUAL_TIN"), 0);
    EXPECT_EQ(CountOf(w.xml, "CoveredIndividualInd"), 0);
}

TEST(FormDataC, AnnualOfferWithMonthlyAmountsSafeHarborsAndZipCodes)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo employee = SampleEmployee(1, "Ann", "Lee");
    employee.setAllOffCov("1L");
    employee.setAllEmpShare(lw::kFieldBlank);
    employee.setAllSection("");
    employee.setEmpage(45);
    for (int month = 1; month <= 12; ++month) {
        employee.setEmpShare(month, month <= 6 ? 5 : 10000);
        employee.setzip(month, month == 3 ? "97401-1234" : "");
        employee.setSection(month, month == 12 ? "2A" : "");
    }
    Written w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualOfferOfCoverageCd"), "1L");
    EXPECT_EQ(ElementText(w.xml, "p1:AgeNum"), "45");
    EXPECT_EQ(CountOf(w.xml, "<p1:AnnlEmployeeRequiredContriAmt>"), 0);
    EXPECT_EQ(ElementText(w.xml, "p1:JanuaryAmt"), "0.05");
    EXPECT_EQ(ElementText(w.xml, "p1:DecemberAmt"), "100.00");
    EXPECT_EQ(ElementText(w.xml, "p1:DecSafeHarborCd"), "2A");
    EXPECT_EQ(ElementText(w.xml, "p1:MarICHRAZipCd"), "97401");
    EXPECT_EQ(CountOf(w.xml, "ICHRAZipCd>"), 2);

    // The values for all 12 months win over the monthly ones.
    employee.setAllEmpShare(2500);
    employee.setAllSection("2B");
    employee.setAllzip("97302");
    w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:AnnlEmployeeRequiredContriAmt"), "25.00");
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualSafeHarborCd"), "2B");
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualICHRAZipCd"), "97302");
    EXPECT_EQ(CountOf(w.xml, "<p1:Monthly"), 0);
}

TEST(FormDataC, MonthlyOfferSkipsTheValuesOfNoneMonths)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo employee = SampleEmployee(1, "Ann", "Lee");
    employee.setAllOffCov("None");
    employee.setAllEmpShare(lw::kFieldBlank);
    employee.setAllSection("");
    for (int month = 1; month <= 12; ++month) {
        employee.setOffCov(month, month <= 6 ? "1E" : "1H");
        employee.setEmpShare(month, month <= 6 ? 0 : lw::kFieldBlank);
    }
    Written w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "OfferCd>1E</p1:"), 6);
    EXPECT_EQ(CountOf(w.xml, "OfferCd>1H</p1:"), 6);
    EXPECT_EQ(CountOf(w.xml, "Amt>0.00</p1:"), 6);
    EXPECT_EQ(CountOf(w.xml, "MonthlySafeHarborGrp"), 0);
    EXPECT_EQ(CountOf(w.xml, "MonthlyICHRAZipCdGrp"), 0);

    // A "None" month keeps neither its safe harbor nor its ZIP code; the
    // groups stay while another month has a value.
    employee.setAugOffCov("None");
    employee.setAugSection("2F");
    employee.setAugzip("97401");
    employee.setSepSection("2F");
    employee.setSepzip("97402");
    w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "<p1:AugOfferCd>"), 0);
    EXPECT_EQ(CountOf(w.xml, "AugSafeHarborCd"), 0);
    EXPECT_EQ(CountOf(w.xml, "AugICHRAZipCd"), 0);
    EXPECT_EQ(ElementText(w.xml, "p1:SepSafeHarborCd"), "2F");
    EXPECT_EQ(ElementText(w.xml, "p1:SepICHRAZipCd"), "97402");

    // Without any amount the amount group is left out.
    for (int month = 1; month <= 12; ++month) {
        employee.setEmpShare(month, lw::kFieldBlank);
    }
    w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "MonthlyEmployeeRequiredContriGrp"), 0);
}

TEST(FormDataC, StartMonthAgeAndCoveredIndividuals)
{
    LW_REQUIRE_IRS_SCHEMAS();
    struct Case {
        int month;
        const char* text;
    };
    for (const Case& c : {Case{0, "00"}, Case{3, "03"}, Case{12, "12"}}) {
        RecipientALEInfo employee = SampleEmployee(1, "Ann", "Lee");
        employee.setStartMonth(c.month);
        employee.setEmpage(0);
        const Written w = WriteDocument(SampleEmployer(), {employee});
        EXPECT_VALID(w);
        EXPECT_EQ(ElementText(w.xml, "p1:StartMonthNumberCd"), c.text);
        EXPECT_EQ(CountOf(w.xml, "AgeNum"), 0);
    }

    // Self-insured, no covered individual 1 but 2 and 13; the record's rows
    // 14 to 18 have no place on the form.
    RecipientALEInfo employee = SampleEmployee(1, "Ann", "Lee");
    employee.setCName1("");
    employee.setCLName1("");
    employee.setSSN1("");
    for (int slot = 2; slot <= 18; ++slot) {
        if (slot == 2 || slot >= 13) {
            employee.setCName(slot, "Kid");
            employee.setCLName(slot, "Lee" + std::string(1, static_cast<char>('a' + slot)));
            employee.setDOB(slot, "2015-06-0" + std::to_string(slot % 9 + 1));
            employee.setCovered(4, slot, true);
        }
    }
    const Written w = WriteDocument(SampleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "CoveredIndividualInd"), 0);
    EXPECT_EQ(CountOf(w.xml, "<p1:CoveredIndividualGrp>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonLastNm>Leen</p1:PersonLastNm>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonLastNm>Leeo</p1:PersonLastNm>"), 0);
    EXPECT_EQ(CountOf(w.xml, "<p1:AprilInd>1</p1:AprilInd>"), 2);
}

TEST(FormDataC, GapsNameWhoAndWhat)
{
    using Change = std::function<void(EFileInfo&, CompanyALEInfo&, RecipientALEInfo&)>;
    struct Case {
        const char* name;
        Change change;
        const char* who;
        const char* what;
    };
    const Case cases[] = {
        {"other member without EIN", [](auto&, auto& c, auto&) { c.setEIN7(""); }, "other ALE member 7",
         "EIN"},
        {"government entity without EIN",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("County of Lane");
         },
         "designated government entity", "EIN"},
        {"government contact without last name",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("County of Lane");
             c.setDesignEIN("93-6002306");
             c.setDesignCtName("Pat");
         },
         "designated government entity) (contact)", "last name"},
        {"replacement without receipt id",
         [](auto& t, auto&, auto&) {
             t.setReSubmit1(true);
             t.setRecipitId(" ");
         },
         "Transmitter", "receipt ID"},
        {"corrected employer without receipt id",
         [](auto& t, auto& c, auto&) {
             c.setCorrected(true);
             t.setRecipitId("");
         },
         "Transmitter", "receipt ID"},
        {"blank start month", [](auto&, auto&, auto& e) { e.setStartMonth(lw::kFieldBlank); }, "Employee Lee",
         "plan start month"},
        {"start month 13", [](auto&, auto&, auto& e) { e.setStartMonth(13); }, "Employee Lee",
         "plan start month"},
        {"age 121", [](auto&, auto&, auto& e) { e.setEmpage(121); }, "Employee Lee", "age"},
        {"invalid age", [](auto&, auto&, auto& e) { e.setEmpage(lw::kFieldInvalid); }, "Employee Lee", "age"},
        {"no offer code", [](auto&, auto&, auto& e) { e.setAllOffCov("None"); }, "Employee Lee",
         "offer of coverage"},
        {"reserved offer code", [](auto&, auto&, auto& e) { e.setAllOffCov("1I"); }, "line 14", "offer"},
        {"invalid amount", [](auto&, auto&, auto& e) { e.setAllEmpShare(lw::kFieldInvalid); }, "line 15",
         "contribution"},
        {"bad safe harbor", [](auto&, auto&, auto& e) { e.setAllSection("2K"); }, "line 16", "safe harbor"},
        {"short HRA ZIP", [](auto&, auto&, auto& e) { e.setMayzip("974"); }, "line 17", "ZIP"},
        {"covered individual without last name", [](auto&, auto&, auto& e) { e.setCName3("Kid"); },
         "covered individual 3", "last name"},
        {"SSN of 8 digits", [](auto&, auto&, auto& e) { e.setSSN("123-45-678"); }, "Employee Lee", "SSN"},
        {"employer phone too short", [](auto&, auto& c, auto&) { c.setContactPhone("555-0199"); }, "Employer",
         "telephone"},
        {"corrected employee never filed", [](auto&, auto&, auto& e) { e.setCorrected(true); },
         "Employee Lee", "never e-filed"},
    };
    for (const Case& c : cases) {
        EFileInfo transmitter = TransmitterC();
        CompanyALEInfo employer = SampleEmployer();
        RecipientALEInfo employee = SampleEmployee(1, "Ann", "Lee");
        c.change(transmitter, employer, employee);
        const Written w = WriteDocument(employer, {employee}, transmitter);
        ASSERT_FALSE(w.gaps.Empty()) << c.name;
        const std::string text = w.gaps.Text();
        EXPECT_NE(text.find(c.who), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.what), std::string::npos) << c.name << ": " << text;
    }

    // A selected key without a stored employee.
    const Written missing = WriteDocument(SampleEmployer(), {RecipientALEInfo()});
    EXPECT_NE(missing.gaps.Text().find("no employee is stored"), std::string::npos);
}

// --- from a real company database -------------------------------------------------

// The shared e-file database with the transmitter row of a C filing and one
// ALE member as the current employer.
class FormDataCFile : public lw::test::AirDatabaseTest {
public:
    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        ASSERT_TRUE(Db().updateEFileInfo(TransmitterC()));
        ASSERT_TRUE(Db().insertCompanyALEInfo(SampleEmployer()));
        employerKey_ = Db().getCompanyALEPK();
        currentCompanyPK = employerKey_;
        currentFormFamily = 1;
    }

    int AddAleEmployee(RecipientALEInfo employee)
    {
        employee.setCompany_FK(employerKey_);
        EXPECT_TRUE(Db().insertALERecipientInfo(employee));
        const int key = Db().getALERecipientPK();
        selectedRecipientKeys.push_back(key);
        return key;
    }

    struct Filing {
        bool kept = false;
        std::string xml;
        std::string heading;
        std::string detail;
        int kind = 0;
        bool fileExists = false;
    };

    // Runs report kind 6 on a new file as the factory does and presses OK in
    // the box it ends with; a kept file must pass the schema and its size be
    // the one stored.
    Filing CreateFile()
    {
        const std::string name = FileName(++runs_);
        Box box;
        Filing filing;
        filing.kept = Run(&TextReport::CreateMessageFileC, name, &box);
        filing.heading = box.heading.toStdString();
        filing.detail = box.detail.toStdString();
        filing.kind = box.kind;
        filing.fileExists = std::filesystem::exists(Path(name));
        if (filing.fileExists) {
            filing.xml = lw::test::ReadFile(Path(name));
            EXPECT_EQ(lw::test::ValidateAgainstSchema(Path(name), kSchemaC), "") << filing.xml;
            EXPECT_EQ(Db().getFile_Size(0), static_cast<int>(std::filesystem::file_size(Path(name))));
        }
        return filing;
    }

    // The name the factory gives the form-data file of run n.
    static std::string FileName(int run)
    {
        const std::string ms = std::to_string(100 + run);
        return "1094C_Request_DLX7K_20250301T140509" + ms + "Z.xml";
    }

    // The counters a run may change.
    struct Counters {
        int submission = 0;
        int record = 0;
        int fileSize = 0;
        std::vector<std::pair<int, int>> employees; // submission, record
        bool operator==(const Counters&) const = default;
    };
    Counters Read()
    {
        Counters c;
        c.submission = Db().getCompanyALEInfo(employerKey_).getSubmissionID();
        c.record = Db().gettheRecordID1(employerKey_);
        c.fileSize = Db().getFile_Size(0);
        for (int key : selectedRecipientKeys) {
            c.employees.emplace_back(Db().getRec_SubmissionID1(key, employerKey_),
                                     Db().getRec_RecordID1(key, employerKey_));
        }
        return c;
    }

    int employerKey_ = -1;
    int runs_ = 0;
};

TEST_F(FormDataCFile, CountersRunOnAcrossTwoFilings)
{
    LW_REQUIRE_IRS_SCHEMAS();
    for (const char* last : {"Lee", "Iyer", "Ortiz"}) {
        AddAleEmployee(SampleEmployee(0, "Ann", last));
    }
    const Counters before = Read();
    EXPECT_EQ(before.submission, 1);
    EXPECT_EQ(before.record, 1);

    Filing first = CreateFile();
    ASSERT_TRUE(first.kept) << first.detail;
    EXPECT_EQ(first.heading, "1094-1095C Message File");
    EXPECT_EQ(first.detail, "1094-1095C Message File Created Successfully.");
    EXPECT_EQ(first.kind, 16);
    EXPECT_EQ(ElementText(first.xml, "p1:SubmissionId"), "1");
    EXPECT_EQ(CountOf(first.xml, "<p1:RecordId>3</p1:RecordId>"), 1);

    Filing second = CreateFile();
    ASSERT_TRUE(second.kept) << second.detail;
    EXPECT_EQ(ElementText(second.xml, "p1:SubmissionId"), "2");
    EXPECT_EQ(CountOf(second.xml, "<p1:RecordId>4</p1:RecordId>"), 1);
    EXPECT_EQ(CountOf(second.xml, "<p1:RecordId>6</p1:RecordId>"), 1);
    const Counters after = Read();
    EXPECT_EQ(after.submission, 3);
    EXPECT_EQ(after.record, 7);
    EXPECT_EQ(after.employees, (std::vector<std::pair<int, int>>{{2, 4}, {2, 5}, {2, 6}}));

    // The manifest written next describes this file.
    Box box;
    ASSERT_TRUE(Run(&TextReport::CreateManifestFileC, "manifest.xml", &box)) << box.detail.toStdString();
    const std::string manifest = lw::test::ReadFile(Path("manifest.xml"));
    EXPECT_EQ(lw::test::ValidateAgainstSchema(Path("manifest.xml"), "IRS-ACAUserInterfaceHeaderMessage.xsd"),
              "");
    EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), FileName(2));
    EXPECT_EQ(ElementText(manifest, "AttachmentByteSizeNum"), std::to_string(second.xml.size()));
    EXPECT_EQ(ElementText(manifest, "irs:ChecksumAugmentationNum"),
              lw::Sha256FileHex(QString::fromStdString(Path(FileName(2)).string())).toStdString());
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"),
              ElementText(second.xml, "p1:Form1095CAttachedCnt"));
    EXPECT_EQ(ElementText(manifest, "TotalPayerRecordCnt"), "1");
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "O");

    // The employee filed as submission 2, record 5 is corrected next time.
    RecipientALEInfo corrected = Db().getALERecipientInfo(selectedRecipientKeys[1]);
    corrected.setCorrected(true);
    ASSERT_TRUE(Db().updateALERecipientInfo(corrected));
    Filing third = CreateFile();
    ASSERT_TRUE(third.kept) << third.detail;
    EXPECT_EQ(ElementText(third.xml, "p1:CorrectedUniqueRecordId"), "1094C-25-00054321|2|5");
}

TEST_F(FormDataCFile, TestFileCarriesTheTypedEmployerName)
{
    LW_REQUIRE_IRS_SCHEMAS();
    AddAleEmployee(SampleEmployee(0, "Ann", "Lee"));
    EFileInfo transmitter = TransmitterC();
    transmitter.setTest(true);
    ASSERT_TRUE(Db().updateEFileInfo(transmitter));
    testFileEmployerName = "Larch Test Employer";

    // Outside a test-file database the employer keeps its own name.
    Filing run = CreateFile();
    ASSERT_TRUE(run.kept) << run.detail;
    EXPECT_EQ(ElementText(run.xml, "p1:BusinessNameLine1Txt"), "Cedar Pine Works");

    testFileDatabase = 1;
    run = CreateFile();
    testFileDatabase = 0;
    ASSERT_TRUE(run.kept) << run.detail;
    EXPECT_EQ(ElementText(run.xml, "p1:BusinessNameLine1Txt"), "Larch Test Employer");
}

TEST_F(FormDataCFile, GapsLeaveNoFileAndNoCounterChanged)
{
    using Change = std::function<void(FormDataCFile&)>;
    struct Case {
        const char* name;
        Change change;
        const char* text;
    };
    const Case cases[] = {
        {"employee without offer code",
         [](FormDataCFile& f) {
             RecipientALEInfo e = SampleEmployee(0, "Ann", "Lee");
             e.setAllOffCov("");
             f.AddAleEmployee(e);
         },
         "Employee Lee, Ann: line 14"},
        {"other member without EIN",
         [](FormDataCFile& f) {
             CompanyALEInfo c = Db().getCompanyALEInfo(f.employerKey_);
             c.setEIN30("");
             ASSERT_TRUE(Db().updateCompanyALEInfo(c));
         },
         "other ALE member 30): EIN"},
        {"key without employee", [](FormDataCFile&) { selectedRecipientKeys.push_back(4711); },
         "Employee 4711: no employee"},
        {"no employer", [](FormDataCFile&) { currentCompanyPK = 99; }, "no employer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        currentCompanyPK = employerKey_;
        AddAleEmployee(SampleEmployee(0, "Raj", "Iyer"));
        c.change(*this);
        const Counters before = Read();
        const Filing run = CreateFile();
        EXPECT_FALSE(run.kept);
        EXPECT_FALSE(run.fileExists);
        EXPECT_EQ(run.kind, 16);
        EXPECT_EQ(run.heading, "1094-1095C Message File");
        EXPECT_NE(run.detail.find(c.text), std::string::npos) << run.detail;
        EXPECT_TRUE(Read() == before);
    }
}

TEST_F(FormDataCFile, FailedStoreRemovesTheFileAndSaysSo)
{
    AddAleEmployee(SampleEmployee(0, "Ann", "Lee"));
    const Counters before = Read();
    // Without a transmitter row the file size has nowhere to go.
    Db().runStatement("delete from transmitter;");
    const Filing run = CreateFile();
    EXPECT_FALSE(run.kept);
    EXPECT_FALSE(run.fileExists);
    EXPECT_NE(run.detail.find("could not be stored"), std::string::npos) << run.detail;
    Counters after = Read();
    after.fileSize = before.fileSize;
    EXPECT_TRUE(after == before);
}

} // namespace

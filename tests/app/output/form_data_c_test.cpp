#include "app/common/digest.h"
#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_c_samples.h"
#include "app/output/form_data_c.h"
#include "app/output/xml_schema_check.h"
#include "app/state/app_globals.h"
#include "library/interface/database_holder.h"
#include "platform/ui/modal_script.h"
#include "platform/ui/progress_window.h"
#include "support/held_by_child.h"
#include "support/temp_folder.h"

#include <QPushButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace {

using lw::air::FormDataC;
using lw::irs::GapList;
using lw::test::CountOf;
using lw::test::ElementText;
using lw::test::SampleAleEmployee;
using lw::test::SampleAleEmployer;
using lw::test::TransmitterC;

constexpr const char* kSchemaC = "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd";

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
        w.filed = lw::air::WriteFormDataC(*report, w.gaps, input).forms;
        lw::test::KeepReport(*report);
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
    const Written w = WriteDocument(
        SampleAleEmployer(), {SampleAleEmployee(3, "Ann", "Lee"), SampleAleEmployee(4, "Raj", "Iyer")});
    EXPECT_VALID(w);
    EXPECT_EQ(w.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<p:Form109495CTransmittalUpstream "
                          "xsi:schemaLocation=",
                          0),
              0u);
    // Whatever the employer's counters, the file is submission 1.
    EXPECT_EQ(ElementText(w.xml, "p1:SubmissionId"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:BusinessNameLine1Txt"), "Cedar &amp; Pine Works");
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
    // The forms are records 1 and 2 of the file, whatever the employer's counters.
    EXPECT_EQ(CountOf(w.xml, "<p1:RecordId>1</p1:RecordId>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:RecordId>2</p1:RecordId>"), 1);
    ASSERT_EQ(w.filed.size(), 2u);
    EXPECT_EQ(w.filed[1].employeeKey, 4);
    EXPECT_EQ(w.filed[1].record, 2);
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
        CompanyALEInfo employer = SampleAleEmployer();
        employer.setIsMember(false);
        employer.setIsGroup(c.yes);
        employer.setIsGroupNo(c.no);
        employer.setPercentage(true);
        const Written w = WriteDocument(employer, {SampleAleEmployee(1, "Ann", "Lee")});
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
    employer = SampleAleEmployer();
    employer.setIsGroup(false);
    employer.setNoOFAdd(lw::kFieldBlank);
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        employer.setCover(period, false);
        employer.setCount(period, "");
        employer.setTotal(period, "");
        employer.setAgg(period, false);
    }
    // January: the "no" answer alone makes no group. February: "no" and a
    // count. March: transition relief alone has no element, so no group.
    employer.setJanCoverNo(true);
    employer.setFebCoverNo(true);
    employer.setFebCount("40");
    employer.setMarSec("A");
    Written w = WriteDocument(employer, {SampleAleEmployee(1, "Ann", "Lee")});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "TotalForm1095CALEMemberCnt"), 0);
    EXPECT_EQ(CountOf(w.xml, "JanALEMonthlyInfoGrp"), 0);
    EXPECT_NE(
        w.xml.find("<p1:FebALEMonthlyInfoGrp>\r\n<p1:MinEssentialCvrOffrCd>2</p1:MinEssentialCvrOffrCd>\r\n"
                   "<p1:ALEMemberFTECnt>40</p1:ALEMemberFTECnt>\r\n</p1:FebALEMonthlyInfoGrp>"),
        std::string::npos);
    EXPECT_EQ(CountOf(w.xml, "MarALEMonthlyInfoGrp"), 0);

    // Nothing answered at all: no group, not even an empty one.
    employer.setJanCoverNo(false);
    employer.setFebCoverNo(false);
    employer.setFebCount("");
    employer.setMarSec("");
    w = WriteDocument(employer, {SampleAleEmployee(1, "Ann", "Lee")});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "ALEMemberInformationGrp"), 0);
}

TEST(FormDataC, GovernmentEntityWithNameAndEinOnly)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyALEInfo employer = SampleAleEmployer();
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
    // The authoritative transmittal was filed as submission 1 of its file.
    CompanyALEInfo employer = SampleAleEmployer();
    employer.setCorrected(true);
    employer.setOrgSubmissionID(1);
    EFileInfo transmitter = TransmitterC();
    transmitter.setRecipitId("  1094C-25-00054321 ");
    Written w = WriteDocument(employer, {}, transmitter);
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:SubmissionId"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedInd"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedUniqueSubmissionId"), "1094C-25-00054321|1");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedSubmissionPayerTIN"), "987654321");
    EXPECT_NE(w.xml.find("<p1:CorrectedSubmissionPayerName>\r\n<p1:BusinessNameLine1Txt>Cedar &amp; Pine "
                         "Works</p1:BusinessNameLine1Txt>\r\n</p1:CorrectedSubmissionPayerName>"),
              std::string::npos);
    EXPECT_EQ(ElementText(w.xml, "p1:Form1095CAttachedCnt"), "0");
    EXPECT_EQ(CountOf(w.xml, "Form1095CUpstreamDetail"), 0);
    // Complete and authoritative: Parts II to IV are all there.
    EXPECT_EQ(ElementText(w.xml, "p1:AuthoritativeTransmittalInd"), "1");
    EXPECT_EQ(ElementText(w.xml, "p1:TotalForm1095CALEMemberCnt"), "250");
    EXPECT_EQ(CountOf(w.xml, "<p1:ALEMemberInformationGrp>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:OtherALEMembersGrp>"), 30);
    EXPECT_EQ(CountOf(w.xml, "OriginalUniqueSubmissionId"), 0);

    // A replaced submission was the Form 1094-C of its file: submission 1.
    transmitter.setReSubmit1(true);
    w = WriteDocument(SampleAleEmployer(), {SampleAleEmployee(1, "Ann", "Lee")}, transmitter);
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:OriginalUniqueSubmissionId"), "1094C-25-00054321|1");
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedInd"), "0");
}

TEST(FormDataC, CorrectedEmployeeQuotesItsLastFiling)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo employee = SampleAleEmployee(7, "Ann", "Lee");
    employee.setCorrected(true);
    employee.setSubmissionID(4);
    employee.setRecordID(12);
    employee.setSSN("");
    // No covered individual: a row with an SSN or a month holds a person.
    employee.setCName1("");
    employee.setCLName1("");
    employee.setSSN1("");
    employee.setAll1(false);
    const Written w = WriteDocument(SampleAleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedUniqueRecordId"), "1094C-25-00054321|4|12");
    // The Form 1094-C that carries it is neither corrected nor authoritative
    // and ends there, whatever the employer's own answers say.
    EXPECT_EQ(ElementText(w.xml, "p1:CorrectedInd"), "0");
    EXPECT_EQ(ElementText(w.xml, "p1:AuthoritativeTransmittalInd"), "0");
    for (const char* part :
         {"TotalForm1095CALEMemberCnt", "AggregatedGroupMemberCd", "QualifyingOfferMethodInd",
          "ALEMemberInformationGrp", "OtherALEMembersGrp", "CorrectedSubmissionInfoGrp"}) {
        EXPECT_EQ(CountOf(w.xml, part), 0) << part;
    }
    EXPECT_NE(w.xml.find("<p1:AuthoritativeTransmittalInd>0</p1:AuthoritativeTransmittalInd>\r\n"
                         "<p1:Form1095CUpstreamDetail "),
              std::string::npos);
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
    RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
    employee.setAllOffCov("1L");
    employee.setAllEmpShare(lw::kFieldBlank);
    employee.setAllSection("");
    employee.setEmpage(45);
    for (int month = 1; month <= 12; ++month) {
        employee.setEmpShare(month, month <= 6 ? 5 : 10000);
        employee.setzip(month, month == 3 ? "97401-1234" : "97402");
        employee.setSection(month, month == 12 ? "2A" : "");
    }
    Written w = WriteDocument(SampleAleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualOfferOfCoverageCd"), "1L");
    EXPECT_EQ(ElementText(w.xml, "p1:AgeNum"), "45");
    EXPECT_EQ(CountOf(w.xml, "<p1:AnnlEmployeeRequiredContriAmt>"), 0);
    EXPECT_EQ(ElementText(w.xml, "p1:JanuaryAmt"), "0.05");
    EXPECT_EQ(ElementText(w.xml, "p1:DecemberAmt"), "100.00");
    EXPECT_EQ(ElementText(w.xml, "p1:DecSafeHarborCd"), "2A");
    EXPECT_EQ(ElementText(w.xml, "p1:MarICHRAZipCd"), "97401");
    EXPECT_EQ(CountOf(w.xml, "ICHRAZipCd>97402<"), 11);

    // The values for all 12 months win over the monthly ones.
    employee.setAllEmpShare(2500);
    employee.setAllSection("2B");
    employee.setAllzip("97302");
    w = WriteDocument(SampleAleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:AnnlEmployeeRequiredContriAmt"), "25.00");
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualSafeHarborCd"), "2B");
    EXPECT_EQ(ElementText(w.xml, "p1:AnnualICHRAZipCd"), "97302");
    EXPECT_EQ(CountOf(w.xml, "<p1:Monthly"), 0);
}

TEST(FormDataC, MonthlyOfferSkipsTheValuesOfNoneMonths)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
    employee.setAllOffCov("None");
    employee.setAllEmpShare(lw::kFieldBlank);
    employee.setAllSection("");
    for (int month = 1; month <= 12; ++month) {
        employee.setOffCov(month, month <= 6 ? "1E" : "1H");
        employee.setEmpShare(month, month <= 6 ? 0 : lw::kFieldBlank);
    }
    Written w = WriteDocument(SampleAleEmployer(), {employee});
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
    w = WriteDocument(SampleAleEmployer(), {employee});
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
    w = WriteDocument(SampleAleEmployer(), {employee});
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
        RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
        employee.setStartMonth(c.month);
        employee.setEmpage(0);
        const Written w = WriteDocument(SampleAleEmployer(), {employee});
        EXPECT_VALID(w);
        EXPECT_EQ(ElementText(w.xml, "p1:StartMonthNumberCd"), c.text);
        EXPECT_EQ(CountOf(w.xml, "AgeNum"), 0);
    }

    // Self-insured, no covered individual 1 but 2 and 13 to 18: every row
    // the record holds is filed.
    RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
    employee.setCName1("");
    employee.setCLName1("");
    employee.setSSN1("");
    employee.setAll1(false);
    for (int slot = 2; slot <= 18; ++slot) {
        if (slot == 2 || slot >= 13) {
            employee.setCName(slot, "Kid");
            employee.setCLName(slot, "Lee" + std::string(1, static_cast<char>('a' + slot)));
            employee.setDOB(slot, "2015-06-0" + std::to_string(slot % 9 + 1));
            employee.setCovered(4, slot, true);
        }
    }
    const Written w = WriteDocument(SampleAleEmployer(), {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(CountOf(w.xml, "CoveredIndividualInd"), 0);
    EXPECT_EQ(CountOf(w.xml, "<p1:CoveredIndividualGrp>"), 7);
    for (const char* last : {"Leec", "Leen", "Leeo", "Lees"}) {
        EXPECT_EQ(CountOf(w.xml, "<p1:PersonLastNm>" + std::string(last) + "</p1:PersonLastNm>"), 1) << last;
    }
    EXPECT_EQ(CountOf(w.xml, "<p1:AprilInd>1</p1:AprilInd>"), 7);
}

// One fault of a filing: what it changes in the transmitter, the employer or
// the employee, and the gap it must give (who it concerns and what).
struct FaultCase {
    const char* name;
    std::function<void(EFileInfo&, CompanyALEInfo&, RecipientALEInfo&)> change;
    const char* who;
    const char* what;
};

TEST(FormDataC, GapsNameWhoAndWhat)
{
    const FaultCase cases[] = {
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
         "plan start month: \"13\" is not a month"},
        {"age 121", [](auto&, auto&, auto& e) { e.setEmpage(121); }, "Employee Lee", "age: \"121\""},
        {"invalid age", [](auto&, auto&, auto& e) { e.setEmpage(lw::kFieldInvalid); }, "Employee Lee",
         "age: the stored value is not a number"},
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
        // No value is cut to fit: the gap quotes the value as stored.
        {"SSN of ten digits", [](auto&, auto&, auto& e) { e.setSSN("223-45-67890"); },
         "Employee Lee, Ann: SSN",
         "\"223-45-67890\" is not a valid identification number: it has 10 digits, the IRS takes 9"},
        {"employer EIN of ten digits", [](auto&, auto& c, auto&) { c.setEIN("98-76543210"); }, "Employer",
         "EIN: \"98-76543210\""},
        {"other member's name of 76 characters",
         [](auto&, auto& c, auto&) { c.setName7(std::string(70, 'B') + " Mills"); }, "other ALE member 7",
         "it has 76 characters, the IRS takes at most 75"},
        {"city of 23 letters", [](auto&, auto&, auto& e) { e.setCity("Abcdefghijklmnopqrstuvw"); },
         "Employee Lee", "city: \"Abcdefghijklmnopqrstuvw\""},
        // The government entity's groups are written whenever something was
        // stored, so that what the file cannot hold is named, never dropped.
        {"government entity named in another script",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("\u0410\u043B\u044C\u0444\u0430");
             c.setDesignEIN("93-6002306");
         },
         "(designated government entity): name",
         "\"<U+0410><U+043B><U+044C><U+0444><U+0430>\" holds the character <U+0410>"},
        {"government entity's street of emoji",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("County of Lane");
             c.setDesignEIN("93-6002306");
             c.setDesignStreet("\U0001F600\U0001F600");
         },
         "(designated government entity): street", "<U+1F600>"},
        {"government contact's first name in another script",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("County of Lane");
             c.setDesignEIN("93-6002306");
             c.setDesignCtName("\u0410\u043B\u044C\u0444\u0430");
             c.setDesignCtLName("Lee");
         },
         "(designated government entity) (contact): first name", "<U+0410>"},
        {"government entity named only a dash",
         [](auto&, auto& c, auto&) {
             c.setIsDesign(true);
             c.setDesignName("\u2013");
             c.setDesignEIN("93-6002306");
         },
         "(designated government entity): name", "holds no letter: the business name is missing"},
        {"other member named only a dash", [](auto&, auto& c, auto&) { c.setName7("-"); },
         "other ALE member 7", "the business name is missing"},
        {"employer named only a dash", [](auto&, auto& c, auto&) { c.setName("\u2013"); }, "Employer \u2013",
         "correct the employer's name with Update Employer"},
        {"employer's name in another script", [](auto&, auto& c, auto&) { c.setName("Juniper W\u043Erks"); },
         "Employer Juniper W<U+043E>rks: name", "holds the character <U+043E>"},
        {"last name with a lost letter", [](auto&, auto&, auto& e) { e.setLName("Nguy?n"); },
         "Employee Nguy?n, Ann: last name", "holds the character \"?\""},
        {"city with a lost letter", [](auto&, auto&, auto& e) { e.setCity("Akr?n"); },
         "Employee Lee, Ann: city", "\"Akr?n\" holds the character \"?\""},
        {"last name with a private-use character", [](auto&, auto&, auto& e) { e.setLName("Le\uE000e"); },
         "last name", "holds the character <U+E000>"},
        // The initial quotes what was typed, never a digit made of it.
        {"middle name \u00BDee", [](auto&, auto&, auto& e) { e.setMName("\u00BDee"); }, "middle name",
         "\"<U+00BD>\" holds the character <U+00BD>"},
        {"middle name \u00B2", [](auto&, auto&, auto& e) { e.setMName("\u00B2"); }, "middle name",
         "\"\u00B2\" is not a valid middle name"},
        {"middle name \u2460", [](auto&, auto&, auto& e) { e.setMName("\u2460"); }, "middle name",
         "\"\u2460\" is not a valid middle name"},
        {"middle name \u00BC", [](auto&, auto&, auto& e) { e.setMName("\u00BC"); }, "middle name",
         "<U+00BC>"},
        {"covered individual 14 with an SSN of ten digits",
         [](auto&, auto&, auto& e) {
             e.setCName(14, "Kid");
             e.setCLName(14, "Lee");
             e.setSSN(14, "223-45-67890");
         },
         "covered individual 14", "\"223-45-67890\""},
    };
    for (const FaultCase& c : cases) {
        EFileInfo transmitter = TransmitterC();
        CompanyALEInfo employer = SampleAleEmployer();
        RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
        c.change(transmitter, employer, employee);
        const Written w = WriteDocument(employer, {employee}, transmitter);
        ASSERT_FALSE(w.gaps.Empty()) << c.name;
        const std::string text = w.gaps.Text();
        EXPECT_NE(text.find(c.who), std::string::npos) << c.name << ": " << text;
        EXPECT_NE(text.find(c.what), std::string::npos) << c.name << ": " << text;
    }

    // A selected key without a stored employee.
    const Written missing = WriteDocument(SampleAleEmployer(), {RecipientALEInfo()});
    EXPECT_NE(missing.gaps.Text().find("no employee is stored"), std::string::npos);

    // Corrected and original forms in one file, in either order: the gap
    // names both groups.
    RecipientALEInfo corrected = SampleAleEmployee(2, "Raj", "Iyer");
    corrected.setCorrected(true);
    corrected.setSubmissionID(1);
    corrected.setRecordID(2);
    for (const auto& order : {std::vector{corrected, SampleAleEmployee(1, "Ann", "Lee")},
                              std::vector{SampleAleEmployee(1, "Ann", "Lee"), corrected}}) {
        const Written mixed = WriteDocument(SampleAleEmployer(), order);
        EXPECT_NE(
            mixed.gaps.Text().find("File the corrected forms (Employee Iyer, Raj) and the original forms "
                                   "(Employee Lee, Ann) separately."),
            std::string::npos)
            << mixed.gaps.Text();
    }
}

TEST(FormDataC, LettersOutsideAToZAreWrittenPlain)
{
    LW_REQUIRE_IRS_SCHEMAS();
    CompanyALEInfo employer = SampleAleEmployer();
    employer.setName("Müller & Søn Bäckerei");
    employer.setCity("Cañon City");
    RecipientALEInfo employee = SampleAleEmployee(1, "José", "Núñez");
    employee.setMName("Ángel");
    employee.setStreet("12 Rue Françoise-Žižek");
    employee.setCity("San José");
    employee.setCName1("José");
    employee.setCLName1("Núñez");
    employee.setCName2("Zoë");
    employee.setCLName2("Straße");
    employee.setCMName2("\u00A8ee"); // a diaeresis typed on its own is no initial
    employee.setDOB2("2015-04-01");
    employee.setAll2(true);
    const Written w = WriteDocument(employer, {employee});
    EXPECT_VALID(w);
    EXPECT_EQ(ElementText(w.xml, "p1:BusinessNameLine1Txt"), "Muller &amp; Son Backerei");
    EXPECT_EQ(ElementText(w.xml, "p2:CityNm"), "Canon City");
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonFirstNm>Jose</p1:PersonFirstNm>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonLastNm>Nunez</p1:PersonLastNm>"), 2);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonMiddleNm>A</p1:PersonMiddleNm>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:AddressLine1Txt>12 Rue Francoise-Zizek</p1:AddressLine1Txt>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p2:CityNm>San Jose</p2:CityNm>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonFirstNm>Zoe</p1:PersonFirstNm>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonLastNm>Strasse</p1:PersonLastNm>"), 1);
    EXPECT_EQ(CountOf(w.xml, "<p1:PersonMiddleNm>e</p1:PersonMiddleNm>"), 1);
}

// A province leaves out its apostrophe, as a city does, for the schema's
// province holds none; a character it cannot hold beyond that is a gap
// naming the cell. Whatever is written validates.
TEST(FormDataC, ForeignProvincesAreFiledAsTheSchemaTakesThem)
{
    LW_REQUIRE_IRS_SCHEMAS();
    struct Case {
        const char* province;
        const char* filed; // empty: a gap
    };
    const Case cases[] = {
        {"Hawke's Bay", "Hawkes Bay"},
        {"Val-d'Oise", "Val-dOise"},
        {"St. John's", "St. Johns"},
        {"Hawke\u2019s Bay", "Hawkes Bay"},
        {"B.C.", "B.C."},
        {"N.S.", "N.S."},
        {"Qu\u00e9bec", "Quebec"},
        {"Hawke's Bay, NZ", ""},
        {"Zone #2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.province);
        CompanyALEInfo employer = SampleAleEmployer();
        employer.setalecomp_notus_check(true);
        employer.setState(c.province);
        employer.setCountry("NZ");
        employer.setZip("4110");
        RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
        employee.setaddress_alerec_notus(true);
        employee.setState(c.province);
        employee.setCountry("Canada");
        employee.setZip("A1C 5M2");
        const Written w = WriteDocument(employer, {employee});
        if (*c.filed == '\0') {
            ASSERT_EQ(w.gaps.Gaps().size(), 2u) << w.gaps.Text();
            EXPECT_NE(w.gaps.Gaps()[0].what.find("province: \""), std::string::npos) << w.gaps.Text();
            EXPECT_NE(w.gaps.Gaps()[1].who.find("Employee Lee"), std::string::npos) << w.gaps.Text();
            continue;
        }
        EXPECT_VALID(w);
        EXPECT_EQ(CountOf(w.xml, "<p1:ForeignProvinceNm>" + std::string(c.filed) + "</p1:ForeignProvinceNm>"),
                  2)
            << w.xml;
    }
}

// A city of `length` letters in words, as a long place name is typed.
std::string CityOf(std::size_t length)
{
    std::string city;
    while (city.size() < length) {
        city += city.size() % 8 == 7 ? 'a' : (city.size() % 8 == 0 ? 'B' : 'r');
    }
    return city;
}

// Every address of a Form 1094-C filing files its city in the one element
// that holds 22 characters, an address outside the US as well: 22 are filed
// and validate; 23, 25 and 50 are a gap naming who and the city, and no
// file is left to send.
TEST(FormDataC, CitiesAreHeldToTheFilingsLengthForEveryOwner)
{
    LW_REQUIRE_IRS_SCHEMAS();
    using Change = std::function<void(CompanyALEInfo&, RecipientALEInfo&, const std::string&)>;
    const struct Owner {
        const char* name;
        Change set;
        const char* who;
    } owners[] = {
        {"employer", [](CompanyALEInfo& e, RecipientALEInfo&, const std::string& c) { e.setCity(c); },
         "Employer Cedar & Pine Works: city"},
        {"employer outside the US",
         [](CompanyALEInfo& e, RecipientALEInfo&, const std::string& c) {
             e.setalecomp_notus_check(true);
             e.setState("Quebec");
             e.setCountry("CA");
             e.setZip("J3B 1A1");
             e.setCity(c);
         },
         "Employer Cedar & Pine Works: city"},
        {"designated government entity",
         [](CompanyALEInfo& e, RecipientALEInfo&, const std::string& c) {
             e.setIsDesign(true);
             e.setDesignName("County of Lane");
             e.setDesignEIN("93-6002306");
             e.setDesignStreet("125 E 8th Ave");
             e.setDesignState("Oregon-OR");
             e.setDesignZip("97401");
             e.setDesignCity(c);
         },
         "(designated government entity): city"},
        {"employee", [](CompanyALEInfo&, RecipientALEInfo& r, const std::string& c) { r.setCity(c); },
         "Employee Lee, Ann: city"},
        {"employee outside the US",
         [](CompanyALEInfo&, RecipientALEInfo& r, const std::string& c) {
             r.setaddress_alerec_notus(true);
             r.setState("Quebec");
             r.setCountry("Canada");
             r.setZip("J3B 1A1");
             r.setCity(c);
         },
         "Employee Lee, Ann: city"},
    };
    std::vector<std::string> cities;
    for (const std::size_t length : {22u, 23u, 25u, 50u}) {
        cities.push_back(CityOf(length));
    }
    cities.push_back("Saint-Jean-sur-Richelieu");
    for (const Owner& owner : owners) {
        for (const std::string& city : cities) {
            SCOPED_TRACE(std::string(owner.name) + " in " + city);
            CompanyALEInfo employer = SampleAleEmployer();
            RecipientALEInfo employee = SampleAleEmployee(1, "Ann", "Lee");
            owner.set(employer, employee, city);
            const Written w = WriteDocument(employer, {employee});
            if (city.size() <= 22) {
                EXPECT_VALID(w);
                EXPECT_EQ(CountOf(w.xml, "<p2:CityNm>" + city + "</p2:CityNm>"), 1);
                continue;
            }
            ASSERT_EQ(w.gaps.Gaps().size(), 1u) << w.gaps.Text();
            EXPECT_NE(w.gaps.Text().find(owner.who), std::string::npos) << w.gaps.Text();
            EXPECT_NE(w.gaps.Text().find("the IRS takes at most 22"), std::string::npos) << w.gaps.Text();
        }
    }
}

// The government entity and the other group members are filed whole, or the
// part they need that is missing is a gap: never a group or part of one left
// out while the page prints it.
TEST(FormDataC, EveryGroupIsFiledWholeOrNamed)
{
    LW_REQUIRE_IRS_SCHEMAS();
    const auto entity = [] { return lw::test::SampleAleEmployerWithEntity(); };
    struct Case {
        const char* name;
        std::function<void(CompanyALEInfo&)> change;
        std::string gap; // empty: filed whole
    };
    const std::string dge = "Employer Cedar & Pine Works (designated government entity)";
    const Case cases[] = {
        {"the whole entity", [](CompanyALEInfo&) {}, ""},
        {"an entity without a name", [](CompanyALEInfo& e) { e.setDesignName(""); },
         dge + ": name: the business name is missing"},
        {"an entity named \u2026", [](CompanyALEInfo& e) { e.setDesignName("\u2026"); },
         dge + ": name: \"\u2026\" holds no letter"},
        {"an entity named ,", [](CompanyALEInfo& e) { e.setDesignName(","); },
         dge + ": name: \",\" holds no letter"},
        {"an entity named @", [](CompanyALEInfo& e) { e.setDesignName("@"); },
         dge + ": name: \"@\" holds no letter"},
        {"an entity of an EIN only",
         [](CompanyALEInfo& e) {
             e = SampleAleEmployer();
             e.setIsDesign(true);
             e.setDesignEIN("93-6002306");
         },
         dge + ": name: the business name is missing"},
        {"an entity without a street", [](CompanyALEInfo& e) { e.setDesignStreet(""); },
         dge + ": street: the street address is missing"},
        {"an entity's street of punctuation", [](CompanyALEInfo& e) { e.setDesignStreet("..."); },
         dge + ": street: the street address is missing"},
        {"an entity's address of a ZIP code only",
         [](CompanyALEInfo& e) {
             e.setDesignStreet("");
             e.setDesignCity("");
             e.setDesignState("None");
         },
         dge + ": street: the street address is missing"},
        {"an entity without an address",
         [](CompanyALEInfo& e) {
             e.setDesignStreet("");
             e.setDesignCity("");
             e.setDesignState("None");
             e.setDesignZip("");
         },
         ""},
        {"an entity's contact without a first name", [](CompanyALEInfo& e) { e.setDesignCtName(""); },
         dge + " (contact): first name: the first name is missing"},
        {"an entity's contact named .", [](CompanyALEInfo& e) { e.setDesignCtName("."); },
         dge + " (contact): first name: the first name is missing"},
        {"an entity's contact without a last name", [](CompanyALEInfo& e) { e.setDesignCtLName("-"); },
         dge + " (contact): last name: the last name is missing"},
        {"a member of an EIN without a name", [](CompanyALEInfo& e) { e.setName(3, ""); },
         "Employer Cedar & Pine Works (other ALE member 3): name: the business name is missing"},
        {"a member of a name without an EIN", [](CompanyALEInfo& e) { e.setEIN(4, ""); },
         "Employer Cedar & Pine Works (other ALE member 4): EIN: the identification number is missing"},
        {"a member of neither",
         [](CompanyALEInfo& e) {
             e.setName(5, " ");
             e.setEIN(5, "");
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompanyALEInfo employer = entity();
        c.change(employer);
        const Written w = WriteDocument(employer, {SampleAleEmployee(1, "Ann", "Lee")});
        if (c.gap.empty()) {
            EXPECT_VALID(w);
            continue;
        }
        // The first gap names the part; an address of a ZIP code only names
        // its city and state too.
        EXPECT_EQ(w.gaps.Text().rfind(c.gap, 0), 0u) << w.gaps.Text();
    }
    // Whole, the entity carries every part the page prints.
    const Written whole = WriteDocument(entity(), {});
    EXPECT_EQ(CountOf(whole.xml, "<p2:EmployerEIN>936002306</p2:EmployerEIN>"), 1);
    EXPECT_EQ(CountOf(whole.xml, "<p1:AddressLine1Txt>125 E 8th Ave</p1:AddressLine1Txt>"), 1);
    EXPECT_EQ(CountOf(whole.xml, "<p1:PersonFirstNm>Pat</p1:PersonFirstNm>"), 1);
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
        ASSERT_TRUE(Db().insertCompanyALEInfo(SampleAleEmployer()));
        employerKey_ = Db().getCompanyALEPK();
        currentCompanyPK = employerKey_;
        formFamily = 1;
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

    // Runs the manifest of the form-data file written last; it must pass the
    // schema.
    std::string CreateManifest()
    {
        Box box;
        EXPECT_TRUE(Run(&TextReport::CreateManifestFileC, "manifest.xml", &box)) << box.detail.toStdString();
        EXPECT_EQ(
            lw::test::ValidateAgainstSchema(Path("manifest.xml"), "IRS-ACAUserInterfaceHeaderMessage.xsd"),
            "");
        return lw::test::ReadFile(Path("manifest.xml"));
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
        int authoritativeSubmission = 0;
        std::vector<std::pair<int, int>> employees; // submission, record
        bool operator==(const Counters&) const = default;
    };
    Counters Read()
    {
        Counters c;
        c.submission = Db().getCompanyALEInfo(employerKey_).getSubmissionID();
        c.record = Db().gettheRecordID1(employerKey_);
        c.fileSize = Db().getFile_Size(0);
        c.authoritativeSubmission = Db().getCompanyALEInfo(employerKey_).getOrgSubmissionID();
        for (int key : selectedRecipientKeys) {
            c.employees.emplace_back(Db().getRec_SubmissionID1(key, employerKey_),
                                     Db().getRec_RecordID1(key, employerKey_));
        }
        return c;
    }

    int employerKey_ = -1;
    int runs_ = 0;
};

TEST_F(FormDataCFile, OriginalCorrectionsAndReplacementsFollowTheIrsRules)
{
    LW_REQUIRE_IRS_SCHEMAS();
    std::vector<int> keys;
    for (const char* last : {"Lee", "Iyer", "Ortiz"}) {
        keys.push_back(AddAleEmployee(SampleAleEmployee(0, "Ann", last)));
    }
    const Counters before = Read();
    EXPECT_EQ(before.submission, 1);
    EXPECT_EQ(before.record, 1);

    // 1. The original: submission 1, records 1 to 3, the authoritative transmittal.
    const Filing original = CreateFile();
    ASSERT_TRUE(original.kept) << original.detail;
    EXPECT_EQ(original.heading, "1094-1095C Message File");
    EXPECT_EQ(original.detail, "1094-1095C Message File Created Successfully.");
    EXPECT_EQ(original.kind, 16);
    EXPECT_EQ(ElementText(original.xml, "p1:SubmissionId"), "1");
    for (int record = 1; record <= 3; ++record) {
        EXPECT_EQ(CountOf(original.xml, "<p1:RecordId>" + std::to_string(record) + "</p1:RecordId>"), 1);
    }
    EXPECT_EQ(CountOf(original.xml, "<p1:CorrectedInd>0</p1:CorrectedInd>"), 4);
    EXPECT_EQ(ElementText(original.xml, "p1:AuthoritativeTransmittalInd"), "1");
    std::string manifest = CreateManifest();
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "O");
    EXPECT_EQ(CountOf(manifest, "OriginalReceiptId"), 0);
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"), "3");
    EXPECT_EQ(ElementText(manifest, "DocumentSystemFileNm"), FileName(runs_));
    EXPECT_EQ(ElementText(manifest, "AttachmentByteSizeNum"), std::to_string(original.xml.size()));
    EXPECT_EQ(ElementText(manifest, "irs:ChecksumAugmentationNum"),
              lw::Sha256FileHex(QString::fromStdString(Path(FileName(runs_)).string())).toStdString());
    // The counters count what was filed; each form keeps its own numbers and
    // the employer the submission of its authoritative transmittal.
    Counters after = Read();
    EXPECT_EQ(after.submission, 2);
    EXPECT_EQ(after.record, 4);
    EXPECT_EQ(after.authoritativeSubmission, 1);
    EXPECT_EQ(after.employees, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 3}}));

    // 2. Iyer and Ortiz corrected, in a file of their own: again submission 1
    // and records 1 and 2, each quoting the record the original carried it as.
    selectedRecipientKeys = {keys[1], keys[2]};
    for (int key : selectedRecipientKeys) {
        RecipientALEInfo e = Db().getALERecipientInfo(key);
        e.setCorrected(true);
        ASSERT_TRUE(Db().updateALERecipientInfo(e));
    }
    const Filing corrected = CreateFile();
    ASSERT_TRUE(corrected.kept) << corrected.detail;
    EXPECT_EQ(ElementText(corrected.xml, "p1:SubmissionId"), "1");
    EXPECT_EQ(CountOf(corrected.xml, "<p1:RecordId>1</p1:RecordId>"), 1);
    EXPECT_EQ(CountOf(corrected.xml, "<p1:RecordId>2</p1:RecordId>"), 1);
    EXPECT_EQ(CountOf(corrected.xml, "<p1:CorrectedUniqueRecordId>1094C-25-00054321|1|2</"), 1);
    EXPECT_EQ(CountOf(corrected.xml, "<p1:CorrectedUniqueRecordId>1094C-25-00054321|1|3</"), 1);
    EXPECT_EQ(CountOf(corrected.xml, "<p1:CorrectedInd>1</p1:CorrectedInd>"), 2);
    EXPECT_NE(corrected.xml.find("<p1:CorrectedInd>0</p1:CorrectedInd>\r\n<p1:EmployerInformationGrp>"),
              std::string::npos);
    EXPECT_NE(corrected.xml.find("<p1:AuthoritativeTransmittalInd>0</p1:AuthoritativeTransmittalInd>\r\n"
                                 "<p1:Form1095CUpstreamDetail "),
              std::string::npos);
    manifest = CreateManifest();
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "C");
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"), "2");
    after = Read();
    EXPECT_EQ(after.authoritativeSubmission, 1);
    EXPECT_EQ(after.employees, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}}));

    // 3. The corrected Form 1094-C, alone and complete, quoting the
    // authoritative transmittal.
    selectedRecipientKeys.clear();
    CompanyALEInfo employer = Db().getCompanyALEInfo(employerKey_);
    employer.setCorrected(true);
    ASSERT_TRUE(Db().updateCompanyALEInfo(employer));
    const Filing corrected1094 = CreateFile();
    ASSERT_TRUE(corrected1094.kept) << corrected1094.detail;
    EXPECT_EQ(ElementText(corrected1094.xml, "p1:CorrectedInd"), "1");
    EXPECT_EQ(ElementText(corrected1094.xml, "p1:CorrectedUniqueSubmissionId"), "1094C-25-00054321|1");
    EXPECT_EQ(ElementText(corrected1094.xml, "p1:Form1095CAttachedCnt"), "0");
    EXPECT_EQ(ElementText(corrected1094.xml, "p1:AuthoritativeTransmittalInd"), "1");
    EXPECT_EQ(CountOf(corrected1094.xml, "<p1:ALEMemberInformationGrp>"), 1);
    EXPECT_EQ(CountOf(corrected1094.xml, "Form1095CUpstreamDetail"), 0);
    manifest = CreateManifest();
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "C");
    EXPECT_EQ(ElementText(manifest, "TotalPayeeRecordCnt"), "0");
    employer.setCorrected(false);
    ASSERT_TRUE(Db().updateCompanyALEInfo(employer));

    // 4. A rejected transmission of Lee's original form, sent again: the
    // manifest names the rejected transmission, the file no submission.
    selectedRecipientKeys = {keys[0]};
    EFileInfo transmitter = TransmitterC();
    transmitter.setRecipitId("1094C-25-00099999");
    transmitter.setReSubmit(true);
    ASSERT_TRUE(Db().updateEFileInfo(transmitter));
    const Filing replacement = CreateFile();
    ASSERT_TRUE(replacement.kept) << replacement.detail;
    EXPECT_EQ(CountOf(replacement.xml, "OriginalUniqueSubmissionId"), 0);
    EXPECT_EQ(ElementText(replacement.xml, "p1:SubmissionId"), "1");
    EXPECT_EQ(ElementText(replacement.xml, "p1:RecordId"), "1");
    manifest = CreateManifest();
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "R");
    EXPECT_EQ(ElementText(manifest, "OriginalReceiptId"), "1094C-25-00099999");

    // A rejected submission is named in the file instead, never in both.
    transmitter.setReSubmit(false);
    transmitter.setReSubmit1(true);
    ASSERT_TRUE(Db().updateEFileInfo(transmitter));
    const Filing resubmission = CreateFile();
    ASSERT_TRUE(resubmission.kept) << resubmission.detail;
    EXPECT_EQ(ElementText(resubmission.xml, "p1:OriginalUniqueSubmissionId"), "1094C-25-00099999|1");
    manifest = CreateManifest();
    EXPECT_EQ(ElementText(manifest, "TransmissionTypeCd"), "R");
    EXPECT_EQ(CountOf(manifest, "OriginalReceiptId"), 0);
}

TEST_F(FormDataCFile, TestFileCarriesTheTypedEmployerName)
{
    LW_REQUIRE_IRS_SCHEMAS();
    AddAleEmployee(SampleAleEmployee(0, "Ann", "Lee"));
    EFileInfo transmitter = TransmitterC();
    transmitter.setTest(true);
    ASSERT_TRUE(Db().updateEFileInfo(transmitter));
    testFileEmployerName = "Larch Test Employer";

    // Outside a test-file database the employer keeps its own name.
    Filing run = CreateFile();
    ASSERT_TRUE(run.kept) << run.detail;
    EXPECT_EQ(ElementText(run.xml, "p1:BusinessNameLine1Txt"), "Cedar &amp; Pine Works");

    testFileDatabase = 1;
    run = CreateFile();
    testFileDatabase = 0;
    ASSERT_TRUE(run.kept) << run.detail;
    EXPECT_EQ(ElementText(run.xml, "p1:BusinessNameLine1Txt"), "Larch Test Employer");
}

// A hyphenated city, a ZIP+4 and names with a tab or a line break in them
// reach the IRS as their schema types take them, in a file that validates.
TEST_F(FormDataCFile, AddressesAndNamesAsTheIrsTakesThem)
{
    LW_REQUIRE_IRS_SCHEMAS();
    RecipientALEInfo e = SampleAleEmployee(0, "Ann\tMarie", "Lee");
    e.setCity("Winston-Salem");
    e.setState("North Carolina-NC");
    e.setZip("27101-4321");
    e.setCName2("Jo\r\nBeth");
    e.setCLName2("Lee");
    e.setDOB2("2015-04-01");
    e.setAll2(true);
    AddAleEmployee(e);
    const Filing run = CreateFile();
    ASSERT_TRUE(run.kept) << run.detail;
    EXPECT_EQ(CountOf(run.xml, "<p2:CityNm>Winston Salem</p2:CityNm>"), 1);
    EXPECT_EQ(CountOf(run.xml, "<p2:USZIPCd>27101</p2:USZIPCd>\r\n"
                               "<p2:USZIPExtensionCd>4321</p2:USZIPExtensionCd>"),
              1);
    // The employee and covered individual 1, who is the employee.
    EXPECT_EQ(CountOf(run.xml, "<p1:PersonFirstNm>Ann Marie</p1:PersonFirstNm>"), 2);
    EXPECT_EQ(CountOf(run.xml, "<p1:PersonFirstNm>Jo Beth</p1:PersonFirstNm>"), 1);
}

// Employees are read ahead in batches; the file still carries every selected
// employee once, in the order of the list, numbered in that order, across
// the batches' edges, and an employee the list names twice is filed twice.
TEST_F(FormDataCFile, ManyEmployeesAreFiledInListOrder)
{
    LW_REQUIRE_IRS_SCHEMAS();
    std::vector<int> keys;
    for (int n = 0; n < 140; ++n) {
        keys.push_back(AddAleEmployee(SampleAleEmployee(
            0, "Ann", "Lee" + std::string(1, char('a' + n % 26)) + std::string(1, char('a' + n / 26)))));
    }
    std::reverse(keys.begin(), keys.end());
    keys.insert(keys.begin() + 70, keys[5]);
    selectedRecipientKeys = keys;
    const Filing run = CreateFile();
    ASSERT_TRUE(run.kept) << run.detail;

    std::vector<std::string> filed;
    const std::size_t forms = run.xml.find("<p1:Form1095CUpstreamDetail");
    for (std::size_t at = run.xml.find("<p1:PersonLastNm>", forms); at != std::string::npos;
         at = run.xml.find("<p1:PersonLastNm>", at + 1)) {
        const std::size_t from = at + std::string_view("<p1:PersonLastNm>").size();
        filed.push_back(run.xml.substr(from, run.xml.find('<', from) - from));
    }
    std::vector<std::string> expected;
    for (int key : keys) {
        // The employee's own name, then the same as covered individual 1.
        const std::string last = Db().getALERecipientInfo(key).getLName();
        expected.insert(expected.end(), {last, last});
    }
    EXPECT_EQ(filed, expected);
    EXPECT_EQ(CountOf(run.xml, "<p1:RecordId>141</p1:RecordId>"), 1);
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
             RecipientALEInfo e = SampleAleEmployee(0, "Ann", "Lee");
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
        {"covered individual without months",
         [](FormDataCFile& f) {
             RecipientALEInfo e = SampleAleEmployee(0, "Ann", "Lee");
             e.setAll1(false);
             f.AddAleEmployee(e);
         },
         "Employee Lee, Ann (covered individual 1): no month of coverage"},
        {"key without employee", [](FormDataCFile&) { selectedRecipientKeys.push_back(4711); },
         "Employee 4711: no employee"},
        {"no employer", [](FormDataCFile&) { currentCompanyPK = 99; }, "no employer"},
        {"corrected and original forms",
         [](FormDataCFile& f) {
             RecipientALEInfo e = SampleAleEmployee(0, "Ann", "Lee");
             e.setCorrected(true);
             e.setSubmissionID(1);
             e.setRecordID(1);
             f.AddAleEmployee(e);
         },
         "File the corrected forms (Employee Lee, Ann) and the original forms (Employee Iyer, Raj) "
         "separately."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        currentCompanyPK = employerKey_;
        ASSERT_TRUE(Db().updateEFileInfo(TransmitterC()));
        AddAleEmployee(SampleAleEmployee(0, "Raj", "Iyer"));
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

// Each fault of a filing, from a small company database through one run of
// report kind 6: the file is withheld with the gap named and no counter
// changes.
TEST_F(FormDataCFile, EachFaultWithholdsTheFileAndNamesItsGap)
{
    const FaultCase cases[] = {
        {"receipt id not of the IRS form",
         [](auto& t, auto&, auto& e) {
             t.setRecipitId("RCPT-12345");
             e.setCorrected(true);
             e.setSubmissionID(1);
             e.setRecordID(3);
         },
         "Employee Lee", "\"RCPT-12345\" is not a valid receipt ID"},
        {"line 15 with offer code 1H", [](auto&, auto&, auto& e) { e.setAllOffCov("1H"); }, "line 15",
         "offer code 1H, which takes none"},
        {"line 15 in a month without code",
         [](auto&, auto&, auto& e) {
             e.setAllOffCov("");
             e.setJanOffCov("1E");
             e.setFebEmpShare(500);
         },
         "line 15, Feb", "without an offer code"},
        {"line 15 of 3500.00", [](auto&, auto&, auto& e) { e.setAllEmpShare(350000); }, "line 15",
         "not below 3500.00"},
        {"1L without ZIP code",
         [](auto&, auto&, auto& e) {
             e.setAllOffCov("1L");
             e.setEmpage(40);
         },
         "line 17, all 12 months", "offer code 1L needs the ZIP code"},
        {"1T in May without ZIP code",
         [](auto&, auto&, auto& e) {
             e.setAllOffCov("");
             e.setAllEmpShare(lw::kFieldBlank);
             for (int month = 1; month <= 12; ++month) {
                 e.setOffCov(month, "1T");
                 e.setzip(month, month == 5 ? "" : "97401");
             }
             e.setEmpage(40);
         },
         "line 17, May", "offer code 1T needs the ZIP code"},
        {"1Q without age",
         [](auto&, auto&, auto& e) {
             e.setAllOffCov("1Q");
             e.setAllzip("97401");
         },
         "Employee Lee, Ann", "offer code 1Q needs the employee's age"},
        {"birth date after the tax year",
         [](auto&, auto&, auto& e) {
             e.setSSN1("");
             e.setDOB1("2026-01-01");
         },
         "covered individual 1", "\"2026-01-01\" is not a valid date of birth"},
        {"birth date 121 years before",
         [](auto&, auto&, auto& e) {
             e.setSSN1("");
             e.setDOB1("1904-12-31");
         },
         "covered individual 1", "date of birth"},
        {"covered individual without SSN or birth date", [](auto&, auto&, auto& e) { e.setSSN1(""); },
         "covered individual 1", "needs an SSN or a date of birth"},
        {"SSN without digits", [](auto&, auto&, auto& e) { e.setSSN("ABC-DE-FGHI"); }, "Employee Lee",
         "SSN: \"ABC-DE-FGHI\" is not a valid identification number"},
        {"covered SSN without digits", [](auto&, auto&, auto& e) { e.setSSN1("n/a"); },
         "covered individual 1", "\"n/a\" is not a valid"},
        {"state quoted as stored", [](auto&, auto&, auto& e) { e.setState("Oregano"); }, "Employee Lee",
         "state: \"Oregano\" is not a valid state"},
        // Line 20 kept as typed through Continue Anyway ("15x3").
        {"line 20 stored as not a number",
         [](auto&, auto& c, auto&) {
             c.setIsMember(true);
             c.setNoOFAdd(lw::kFieldInvalid);
         },
         "Employer", "line 20, total number of Forms 1095-C: the stored value is not a number"},
        {"corrected Form 1094-C of an employer that is not authoritative",
         [](auto&, auto& c, auto& e) {
             c.setCorrected(true);
             c.setIsMember(false);
             c.setOrgSubmissionID(1);
             e.setPK(-1); // no employee: the Form 1094-C goes alone
         },
         "Employer", "only the authoritative transmittal can be corrected"},
        {"corrected Form 1094-C never filed",
         [](auto&, auto& c, auto& e) {
             c.setCorrected(true);
             e.setPK(-1);
         },
         "Employer", "never e-filed before"},
        {"corrected Form 1094-C with a Form 1095-C",
         [](auto&, auto& c, auto&) {
             c.setCorrected(true);
             c.setOrgSubmissionID(1);
         },
         "This file",
         "filed alone, without Forms 1095-C. File these Forms 1095-C in a file of their own: "
         "Employee Lee, Ann."},
        {"both replacement boxes",
         [](auto& t, auto&, auto&) {
             t.setReSubmit(true);
             t.setReSubmit1(true);
         },
         "This file", "never both"},
        {"replacement of corrected forms",
         [](auto& t, auto&, auto& e) {
             t.setReSubmit(true);
             e.setCorrected(true);
             e.setSubmissionID(1);
             e.setRecordID(3);
         },
         "This file", "Clear the replacement box"},
    };
    const CompanyALEInfo saved = Db().getCompanyALEInfo(employerKey_);
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        selectedRecipientKeys.clear();
        EFileInfo transmitter = TransmitterC();
        CompanyALEInfo employer = saved;
        RecipientALEInfo employee = SampleAleEmployee(0, "Ann", "Lee");
        c.change(transmitter, employer, employee);
        ASSERT_TRUE(Db().updateEFileInfo(transmitter));
        ASSERT_TRUE(Db().updateCompanyALEInfo(employer));
        if (employee.getPK() >= 0) {
            AddAleEmployee(employee);
        }
        const Counters before = Read();
        const Filing run = CreateFile();
        EXPECT_FALSE(run.kept);
        EXPECT_FALSE(run.fileExists);
        EXPECT_NE(run.detail.find(c.who), std::string::npos) << run.detail;
        EXPECT_NE(run.detail.find(c.what), std::string::npos) << run.detail;
        EXPECT_TRUE(Read() == before);
        ASSERT_TRUE(Db().updateCompanyALEInfo(saved));
    }
}

TEST_F(FormDataCFile, FailedStoreRemovesTheFileAndSaysSo)
{
    AddAleEmployee(SampleAleEmployee(0, "Ann", "Lee"));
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

// While another program writes to the file the run waits in the program's
// one wait window; its Cancel writes no file and stores nothing, and says so.
TEST_F(FormDataCFile, ACancelledWaitForAnotherProgramsWriteWritesNothing)
{
    AddAleEmployee(SampleAleEmployee(0, "Ann", "Lee"));
    const Counters before = Read();
    const std::string name = "waited.xml";
    Db().UpdateFileName(0, name);
    Db().UpdateFilePath(0, Path(name).string());
    auto db = std::make_shared<sqlite3*>(nullptr);
    const std::string company = Path("company.lwdb").string();
    lw::test::HeldByChild other(
        [db, company] {
            return sqlite3_open(company.c_str(), db.get()) == SQLITE_OK &&
                   sqlite3_exec(*db, "begin immediate;", nullptr, nullptr, nullptr) == SQLITE_OK;
        },
        [db] { sqlite3_close(*db); });
    ASSERT_TRUE(other.Held());
    const int showDelay = lw::ui::ProgressWindow::ShowDelay();
    lw::ui::ProgressWindow::SetShowDelay(0);
    QString waited;
    lw::ui::ProgressWindow::SetObserver([&](lw::ui::ProgressWindow& window) {
        waited = window.Window()->windowTitle();
        window.CancelButton()->click();
    });
    QString detail;
    lw::ui::testing::ModalScript script;
    script.Then([&](lw::ui::testing::ModalRun& run) {
        detail = lw::messageDetail;
        run.End(lw::ui::IDOK);
    });
    auto report = lw::test::OpenReport(Path(name));
    ASSERT_TRUE(report);
    report->Begin();
    EXPECT_FALSE(report->CreateMessageFileC());
    report->End();
    lw::ui::ProgressWindow::SetObserver(nullptr);
    lw::ui::ProgressWindow::SetShowDelay(showDelay);
    other.LetGo();
    EXPECT_EQ(waited, "Creating the E-File");
    EXPECT_EQ(detail.toStdString(),
              "The form-data file was not created.\n\nCancelled while another program was "
              "using this company's file. No file was written and nothing of the e-file was stored.");
    EXPECT_FALSE(std::filesystem::exists(Path(name)));
    Counters after = Read();
    EXPECT_TRUE(after == before);
}

} // namespace

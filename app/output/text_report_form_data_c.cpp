// The form-data file of an e-filing of Forms 1094-C and 1095-C: the document
// frame and the ALE member's Form 1094-C. The Forms 1095-C are written by
// text_report_form_data_c_employee.cpp.

#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/output/efile_judgement.h"
#include "app/output/form_data_c.h"
#include "app/state/app_globals.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"

#include <array>

namespace lw::air {
namespace {

using lw::irs::GapList;
using lw::irs::ValueType;

constexpr std::string_view kRoot =
    "<p:Form109495CTransmittalUpstream"
    " xsi:schemaLocation=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage "
    "IRS-Form1094-1095CTransmitterUpstreamMessage.xsd\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:p3=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\""
    " xmlns:p2=\"urn:us:gov:treasury:irs:common\""
    " xmlns:p1=\"urn:us:gov:treasury:irs:ext:aca:air:ty25\""
    " xmlns:p=\"urn:us:gov:treasury:irs:msg:form1094-1095Ctransmitterupstreammessage\">";

// The yearly detail and the twelve monthly groups of the ALE member
// information, in period order (0 is all 12 months).
constexpr std::array<std::string_view, 13> kAleGroups = {
    "YearlyALEMemberDetail", "JanALEMonthlyInfoGrp",  "FebALEMonthlyInfoGrp", "MarALEMonthlyInfoGrp",
    "AprALEMonthlyInfoGrp",  "MayALEMonthlyInfoGrp",  "JunALEMonthlyInfoGrp", "JulALEMonthlyInfoGrp",
    "AugALEMonthlyInfoGrp",  "SeptALEMonthlyInfoGrp", "OctALEMonthlyInfoGrp", "NovALEMonthlyInfoGrp",
    "DecALEMonthlyInfoGrp"};

void WriteBusinessName(TextReport& out, std::string_view group, const std::string& name)
{
    out.writeLine(Tag("p1:", group));
    out.writeElement("<p1:BusinessNameLine1Txt>", name);
    out.writeLine(EndTag("p1:", group));
}

// A yes and a no answer as one code: 1 yes, 2 no, 3 both, 0 neither.
int CodeFromFlags(bool yes, bool no)
{
    return (yes ? 1 : 0) + (no ? 2 : 0);
}

// The receipt id of an earlier transmission that this file quotes.
std::optional<std::string> TakeReceipt(GapList& gaps, const FormDataC& input, const std::string& what)
{
    return gaps.Take(ValueType::ReceiptId, input.transmitter.getRecipitId(), true, "Transmitter",
                     "receipt ID of " + what);
}

// A corrected Form 1094-C quotes the authoritative transmittal it corrects:
// only that one can be corrected, and only once it was e-filed.
void WriteCorrectedSubmission(TextReport& out, GapList& gaps, const FormDataC& input, const std::string& who)
{
    const CompanyALEInfo& employer = input.employer;
    out.writeLine("<p1:CorrectedSubmissionInfoGrp>");
    const auto receipt = TakeReceipt(gaps, input, "the corrected authoritative transmittal");
    if (!employer.getIsMember()) {
        gaps.Add(who, "marked corrected, but only the authoritative transmittal can be corrected (check "
                      "\"Authoritative Transmittal\" or clear \"Corrected\")");
    } else if (input.numbers.submissionCounter <= 1 || employer.getOrgSubmissionID() < 1) {
        gaps.Add(who, "marked corrected but its Form 1094-C was never e-filed before");
    } else if (receipt) {
        out.writeElement("<p1:CorrectedUniqueSubmissionId>",
                         UniqueSubmissionId(*receipt, employer.getOrgSubmissionID()));
    }
    if (const auto name =
            TakeFiltered(gaps, ValueType::BusinessNameLine1, employer.getName(), true, who, "name")) {
        WriteBusinessName(out, "CorrectedSubmissionPayerName", *name);
    }
    WriteFiltered(out, gaps, "<p1:CorrectedSubmissionPayerTIN>", ValueType::Ein, employer.getEIN(), true, who,
                  "EIN");
    out.writeLine("</p1:CorrectedSubmissionInfoGrp>");
}

void WriteEmployerInformation(TextReport& out, GapList& gaps, const FormDataC& input,
                              const std::optional<std::string>& phone, const std::string& who)
{
    const CompanyALEInfo& employer = input.employer;
    out.writeLine("<p1:EmployerInformationGrp>");
    if (const auto name = TakeEmployerName(gaps, input.businessName, employer.getName(), who)) {
        WriteBusinessName(out, "BusinessName", *name);
    }
    out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
    WriteFiltered(out, gaps, "<p2:EmployerEIN>", ValueType::Ein, employer.getEIN(), true, who, "EIN");
    WriteMailingAddress(out, gaps, kFormData,
                        AirAddress{employer.getStreet(), employer.getCity(), employer.getState(),
                                   employer.getZip(), employer.getCountry(),
                                   employer.getalecomp_notus_check()},
                        who);
    WritePersonName(out, gaps, kFormData, "ContactNameGrp", employer.getContact(), {}, employer.getContact1(),
                    who + " (contact)");
    if (phone) {
        out.writeElement("<p1:ContactPhoneNum>", *phone);
    }
    out.writeLine("</p1:EmployerInformationGrp>");
}

// The designated government entity, when one is named.
// Line 20 stays off the form while it is not given (0 or blank). A count
// stored as not valid (through Continue Anyway) is a gap, never left out
// without a word.
void WriteMemberFormCount(TextReport& out, GapList& gaps, int count, const std::string& who)
{
    if (count == 0 || count == lw::kFieldBlank) {
        return;
    }
    if (count < 0) {
        gaps.Add(who, "line 20, total number of Forms 1095-C: " + QuotedStoredNumber(count) +
                          (count == lw::kFieldInvalid ? "" : " is not a count"));
        return;
    }
    out.writeElement("<p1:TotalForm1095CALEMemberCnt>", count);
}

void WriteGovernmentEntity(TextReport& out, GapList& gaps, const CompanyALEInfo& employer,
                           const std::string& who)
{
    const AirAddress address{employer.getDesignStreet(),
                             employer.getDesignCity(),
                             employer.getDesignState(),
                             employer.getDesignZip(),
                             {},
                             false};
    const bool contact = HoldsAnything(ValueType::PersonFirstName, employer.getDesignCtName()) ||
                         HoldsAnything(ValueType::PersonLastName, employer.getDesignCtLName());
    // The page prints whatever of the entity is given: once anything is, the
    // group is written whole and a part it needs that is missing (a name of
    // only punctuation among them) is a gap, never the group left out.
    if (!employer.getIsDesign() ||
        (lw::IsAllBlank(employer.getDesignName()) &&
         !HoldsAnything(ValueType::Ein, employer.getDesignEIN()) && !AddressGiven(address) && !contact &&
         !HoldsAnything(ValueType::Phone, employer.getDesignCtPhone()))) {
        return;
    }
    const std::string entity = who + " (designated government entity)";
    out.writeLine("<p1:GovtEntityEmployerInfoGrp>");
    if (const auto name = TakeFiltered(gaps, ValueType::BusinessNameLine1, employer.getDesignName(), true,
                                       entity, "name")) {
        WriteBusinessName(out, "BusinessName", *name);
    }
    out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
    WriteFiltered(out, gaps, "<p2:EmployerEIN>", ValueType::Ein, employer.getDesignEIN(), true, entity,
                  "EIN");
    if (AddressGiven(address)) {
        WriteMailingAddress(out, gaps, kFormData, address, entity);
    }
    if (contact) {
        WritePersonName(out, gaps, kFormData, "ContactNameGrp", employer.getDesignCtName(), {},
                        employer.getDesignCtLName(), entity + " (contact)");
    }
    WriteFiltered(out, gaps, "<p1:ContactPhoneNum>", ValueType::Phone, employer.getDesignCtPhone(), false,
                  entity, "contact telephone number");
    out.writeLine("</p1:GovtEntityEmployerInfoGrp>");
}

// One period of Part III: written only when one of its answers has an
// element. The "no" answer alone does not make a group worth writing, and the
// transition relief text has no element at all, so a period that holds only
// it writes nothing rather than an empty group.
bool HasAleAnswers(const CompanyALEInfo& employer, int period)
{
    // A count typed but not a number still makes the group, whose writing
    // then names the fault.
    return employer.getAgg(period) || employer.getCover(period) ||
           !KeepAlnumBlank(employer.getCount(period)).empty() ||
           !KeepAlnumBlank(employer.getTotal(period)).empty();
}

void WriteAlePeriod(TextReport& out, GapList& gaps, const CompanyALEInfo& employer, int period,
                    const std::string& who)
{
    const std::string_view group = kAleGroups[static_cast<std::size_t>(period)];
    const std::string label = who + " (" + std::string(group) + ")";
    out.writeLine(Tag("p1:", group));
    if (employer.getCover(period) || employer.getCoverNo(period)) {
        out.writeElement("<p1:MinEssentialCvrOffrCd>",
                         CodeFromFlags(employer.getCover(period), employer.getCoverNo(period)));
    }
    WriteFiltered(out, gaps, "<p1:ALEMemberFTECnt>", ValueType::Count, employer.getCount(period), false,
                  label, "full-time employee count");
    WriteFiltered(out, gaps, "<p1:TotalEmployeeCnt>", ValueType::Count, employer.getTotal(period), false,
                  label, "total employee count");
    if (employer.getAgg(period)) {
        out.writeElement("<p1:AggregatedGroupInd>", "1");
    }
    out.writeLine(EndTag("p1:", group));
}

void WriteAleMemberInformation(TextReport& out, GapList& gaps, const CompanyALEInfo& employer,
                               const std::string& who)
{
    std::array<bool, kAleGroups.size()> written{};
    bool any = false;
    for (std::size_t period = 0; period < kAleGroups.size(); ++period) {
        written[period] = HasAleAnswers(employer, static_cast<int>(period));
        any = any || written[period];
    }
    if (!any) {
        return;
    }
    out.writeLine("<p1:ALEMemberInformationGrp>");
    for (std::size_t period = 0; period < kAleGroups.size(); ++period) {
        if (written[period]) {
            WriteAlePeriod(out, gaps, employer, static_cast<int>(period), who);
        }
    }
    out.writeLine("</p1:ALEMemberInformationGrp>");
}

void WriteOtherMembers(TextReport& out, GapList& gaps, const CompanyALEInfo& employer, const std::string& who)
{
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member) {
        // A member with a name or an EIN is filed with both, or the one
        // missing is a gap: never skipped.
        if (lw::IsAllBlank(employer.getName(member)) &&
            !HoldsAnything(ValueType::Ein, employer.getEIN(member))) {
            continue;
        }
        const std::string label = who + " (other ALE member " + std::to_string(member) + ")";
        out.writeLine("<p1:OtherALEMembersGrp>");
        if (const auto name = TakeFiltered(gaps, ValueType::BusinessNameLine1, employer.getName(member), true,
                                           label, "name")) {
            WriteBusinessName(out, "BusinessName", *name);
        }
        out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
        WriteFiltered(out, gaps, "<p2:EIN>", ValueType::Ein, employer.getEIN(member), true, label, "EIN");
        out.writeLine("</p1:OtherALEMembersGrp>");
    }
}

} // namespace

FiledFile WriteFormDataC(TextReport& out, GapList& gaps, const FormDataC& input)
{
    const EFileInfo& t = input.transmitter;
    const CompanyALEInfo& employer = input.employer;
    const std::string who = "Employer " + lw::ShownText(employer.getName());
    // Every Form 1095-C repeats the employer's telephone: take it once, so
    // that a fault in it is told once.
    const auto phone = TakeFiltered(gaps, ValueType::Phone, employer.getContactPhone(), false, who,
                                    "contact telephone number");

    // A file holds one kind of form. The first employee tells which; another
    // kind among the others withholds the file (checked at the end).
    std::optional<RecipientALEInfo> first;
    if (!input.keys.empty()) {
        first = input.readEmployee(input.keys.front());
    }
    const bool correctedForms = first && first->getPK() >= 0 && first->getCorrected();
    // The Form 1094-C that carries corrected Forms 1095-C is neither corrected
    // nor authoritative, and holds nothing after that answer.
    const bool authoritative = employer.getIsMember() && !correctedForms;

    FiledFile file;
    file.authoritative = authoritative;
    out.writeLine(kXmlDeclaration);
    out.writeLine(kRoot);
    out.writeLine("<p1:Form1094CUpstreamDetail  recordType=\"\" lineNum=\"0\">");
    out.writeElement("<p1:SubmissionId>", input.numbers.submission);
    if (t.getReSubmit1()) {
        if (const auto receipt = TakeReceipt(gaps, input, "the replaced submission")) {
            out.writeElement("<p1:OriginalUniqueSubmissionId>", OriginalUniqueSubmissionId(*receipt));
        }
    }
    out.writeElement("<p1:TaxYr>", "2025");
    out.writeElement("<p1:CorrectedInd>", employer.getcorrected() && !correctedForms ? "1" : "0");
    if (employer.getcorrected() && !correctedForms) {
        WriteCorrectedSubmission(out, gaps, input, who);
    }
    WriteEmployerInformation(out, gaps, input, phone, who);
    WriteGovernmentEntity(out, gaps, employer, who);
    out.writeElement("<p1:Form1095CAttachedCnt>", static_cast<int>(input.keys.size()));
    out.writeElement("<p1:AuthoritativeTransmittalInd>", authoritative ? "1" : "0");
    if (!correctedForms) {
        if (authoritative) {
            WriteMemberFormCount(out, gaps, employer.getNoOFAdd(), who);
        }
        out.writeElement("<p1:AggregatedGroupMemberCd>",
                         CodeFromFlags(employer.getIsGroup(), employer.getIsGroupNo()));
        if (employer.getQualify()) {
            out.writeElement("<p1:QualifyingOfferMethodInd>", "1");
        }
        if (employer.getPercentage()) {
            out.writeElement("<p1:NinetyEightPctOfferMethodInd>", "1");
        }
        if (authoritative) {
            WriteAleMemberInformation(out, gaps, employer, who);
        }
        if (employer.getIsGroup()) {
            WriteOtherMembers(out, gaps, employer, who);
        }
    }

    FileKinds kinds;
    kinds.form1094Corrected = employer.getcorrected();
    kinds.replaceTransmission = t.getReSubmit();
    kinds.replaceSubmission = t.getReSubmit1();
    file.forms.reserve(input.keys.size());
    const Form1095CContext context{t.getRecipitId(), phone};
    for (std::size_t index = 0; index < input.keys.size(); ++index) {
        if (input.step && !input.step(index)) {
            break;
        }
        const int key = input.keys[index];
        const RecipientALEInfo employee = index == 0 ? *first : input.readEmployee(key);
        if (employee.getPK() < 0) {
            gaps.Add("Employee " + std::to_string(key), std::string(kNoEmployeeStored));
            continue;
        }
        const int record = input.numbers.RecordAt(static_cast<int>(file.forms.size()));
        WriteForm1095C(out, gaps, employee, record, context);
        file.forms.push_back(FiledForm{employee.getPK(), employee.getCompany_FK(), record});
        kinds.forms.emplace_back(EmployeeLabel(employee), employee.getCorrected());
    }
    out.writeLine("</p1:Form1094CUpstreamDetail>");
    out.writeLine("</p:Form109495CTransmittalUpstream>");
    if (const TransmissionType type = TransmissionTypeOf(kinds); !type.refusal.empty()) {
        gaps.Add("This file", type.refusal);
    }
    return file;
}

} // namespace lw::air

// --- the run of report kind 6 ----------------------------------------------------

namespace {

constexpr const char* kHeading = "1094-1095C Message File";

// Gives an employee read for the writer the identifiers of its last filing,
// which a corrected form quotes.
void AddLastFiling(EFileClass& efile, RecipientALEInfo& employee)
{
    if (employee.getPK() >= 0 && employee.getCorrected()) {
        employee.setSubmissionID(efile.getRec_SubmissionID1(employee.getPK(), employee.getCompany_FK()));
        employee.setRecordID(efile.getRec_RecordID1(employee.getPK(), employee.getCompany_FK()));
    }
}

// Stores what the file leaves behind, all or nothing: the employer's
// counters, the submission identifier of an authoritative transmittal, each
// employee's identifiers and the file's size in the transmitter row.
bool StoreNumbering(EFileClass& efile, int employerKey, const lw::air::Numbering& numbers,
                    const lw::air::FiledFile& file, std::uint32_t size)
{
    const std::vector<lw::air::FiledForm>& filed = file.forms;
    return lw::air::StoreInOneTransaction([&] {
        return efile.UpdateSubmissionID_C_1(employerKey, numbers.NextSubmission()) &&
               efile.UpdateRecordId_C(employerKey, numbers.NextRecord(static_cast<int>(filed.size()))) &&
               (!file.authoritative || efile.UpdateOrgSubmissionID_C(employerKey, numbers.submission)) &&
               efile.UpdateFile_Size(0, static_cast<int>(size)) &&
               efile.UpdateRec_FiledNumbers_C(filed, numbers.submission);
    });
}

} // namespace

namespace lw::air {

FormDataC FormDataInputC(EFileClass& efile)
{
    FormDataC input;
    input.transmitter = efile.getEFileInfo(0);
    input.employer = CompanyALEFrameClass().GetCompanyInfoToView(currentCompanyPK);
    input.businessName = input.transmitter.getTest() && testFileDatabase != 0
                             ? testFileEmployerName.toStdString()
                             : input.employer.getName();
    input.keys = selectedRecipientKeys;
    input.numbers = StartNumbering(input.employer.getSubmissionID(), efile.gettheRecordID1(currentCompanyPK));
    return input;
}

std::function<RecipientALEInfo(int key)> FormDataReaderC(EFileClass& efile, const std::vector<int>& keys)
{
    return [&efile, read = RecipientALEFrameClass().RecipientsInListOrder(keys)](int key) {
        RecipientALEInfo employee = read(key);
        AddLastFiling(efile, employee);
        return employee;
    };
}

FormDataRun RunFormDataC(TextReport& out, LongWork* shared)
{
    // The whole run reads one state of the file and stores its numbering in it.
    RunTransaction transaction;
    if (!transaction.Refusal().empty()) {
        return {false, "The form-data file was not created.\n\n" + transaction.Refusal()};
    }
    EFileClass efile;
    FormDataC input = FormDataInputC(efile);
    std::optional<LongWork> own;
    LongWork& work = FormDataWork(shared, own, input.keys.size());

    GapList gaps;
    FiledFile filed;
    if (input.employer.getPK() < 0) {
        gaps.Add("Employer", "no employer is selected");
    } else if (!FilePrepared(out, InputsOf(input), filed.forms, filed.authoritative, work)) {
        // Else the file judged before the Save As is filed as it was written
        // then, the company file holding what was judged.
        input.readEmployee = FormDataReaderC(efile, input.keys);
        input.step = [&work](std::size_t written) { return work.Step(written); };
        filed = WriteFormDataC(out, gaps, input);
        // The reader's statements end before the numbering is stored.
        input.readEmployee = nullptr;
    }
    return FinishFormDataRun(
        out, gaps, transaction, work,
        [&](std::uint32_t size) {
            return StoreNumbering(efile, currentCompanyPK, input.numbers, filed, size);
        },
        "1094-1095C Message File Created Successfully.");
}

} // namespace lw::air

bool TextReport::CreateMessageFileC()
{
    const lw::air::FormDataRun run = lw::air::RunFormDataC(*this);
    if (!run.kept) {
        return lw::air::FailRun(*this, kHeading, run.detail);
    }
    lw::air::ShowRunBox(kHeading, run.detail, lw::kMessageError, true);
    return true;
}

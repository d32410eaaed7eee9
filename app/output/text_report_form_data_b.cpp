// The form-data file of an e-filing of Forms 1094-B and 1095-B: the filer's
// Form 1094-B and one Form 1095-B for each selected employee.

#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/efile_judgement.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_gen.h"

#include <filesystem>

namespace lw::air {
namespace {

using lw::irs::GapList;
using lw::irs::ValueType;

// The root start tag declares the p, p1 and p2 namespace prefixes that the element tags below use,
// and it is written as one line.
constexpr std::string_view kRoot =
    "<p:Form109495BTransmittalUpstream"
    " xmlns:p=\"urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage\" "
    " xmlns:p1=\"urn:us:gov:treasury:irs:ext:aca:air:ty25\""
    " xmlns:p2=\"urn:us:gov:treasury:irs:common\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"urn:us:gov:treasury:irs:msg:form1094-1095Btransmitterupstreammessage "
    "IRS-Form1094-1095BTransmitterUpstreamMessage.xsd\">";
// The number of covered-individual slots of an employee, given to both WriteCoveredIndividuals and
// HoldsCoveredIndividual, so that the writing and the emptiness check look at the same slots.
constexpr int kSlots = lw::records::kSlotCount;

// Callers pass only a name that TakeFiltered has accepted, so the group always holds exactly one
// name line.
void WriteBusinessName(TextReport& out, const std::string& name)
{
    out.writeLine("<p1:BusinessName>");
    out.writeElement("<p1:BusinessNameLine1Txt>", name);
    out.writeLine("</p1:BusinessName>");
}

// The filer's issuer block, the same on every Form 1095-B: name and EIN are
// required, telephone and address written when set.
void WriteIssuer(TextReport& out, GapList& gaps, const CompanyGENInfo& filer, const std::string& who)
{
    // The group's start and end tags are written in all cases. An issuer name that TakeFiltered
    // rejects is left out of the group and reported through gaps.
    out.writeLine("<p1:IssuerInfoGrp>");
    if (const auto name = TakeFiltered(gaps, ValueType::BusinessNameLine1, filer.getIssuerName(), true, who,
                                       "issuer name")) {
        WriteBusinessName(out, *name);
    }
    out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
    WriteFiltered(out, gaps, "<p2:EIN>", ValueType::Ein, filer.getIssuerEIN(), true, who, "issuer EIN");
    WriteFiltered(out, gaps, "<p1:ContactPhoneNum>", ValueType::Phone, filer.getIssuerCtPhone(), false, who,
                  "issuer telephone number");
    // The issuer address is given an empty country and false for the outside-US flag, unlike the
    // filer and employee addresses, which take both from their records.
    const AirAddress address{filer.getIssuerStreet(),
                             filer.getIssuerCity(),
                             filer.getIssuerState(),
                             filer.getIssuerZip(),
                             {},
                             false};
    // The address is optional. When AddressGiven finds any part of it, the whole address is
    // written and checked under the label "(issuer)".
    if (AddressGiven(address)) {
        WriteMailingAddress(out, gaps, kFormData, address, who + " (issuer)");
    }
    out.writeLine("</p1:IssuerInfoGrp>");
}

// Part II of the form: the employer that sponsors the coverage, unless the
// coverage is self-insured; the filer itself when the employee says so.
void WriteSponsor(TextReport& out, GapList& gaps, const CompanyGENInfo& filer,
                  const RecipientGENInfo& employee, const std::string& who)
{
    // SponsorLinesOf picks the lines of the sponsor that the group is written from, and
    // SponsorFiled decides whether the group is written at all.
    const SponsorLines lines = SponsorLinesOf(filer, employee);
    // The group is filed whole or not at all: once any of it is given (a
    // name of only punctuation among it), the name and the EIN it needs are
    // required, and one missing is a gap, never the group left out.
    if (!SponsorFiled(lines)) {
        return;
    }
    const std::string sponsor = who + " (sponsoring employer)";
    out.writeLine("<p1:SponsoringEmployerInfoGrp>");
    if (const auto value =
            TakeFiltered(gaps, ValueType::BusinessNameLine1, lines.name, true, sponsor, "name")) {
        WriteBusinessName(out, *value);
    }
    // The group states a business identification number: the EIN that it
    // names is required.
    WriteFiltered(out, gaps, "<p2:EIN>", ValueType::Ein, lines.ein, true, sponsor, "EIN");
    out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
    if (AddressGiven(lines.address)) {
        WriteMailingAddress(out, gaps, kFormData, lines.address, sponsor);
    }
    out.writeLine("</p1:SponsoringEmployerInfoGrp>");
}

void WriteResponsibleIndividual(TextReport& out, GapList& gaps, const RecipientGENInfo& e,
                                const std::string& who)
{
    out.writeLine("<p1:ResponsibleIndividualGrp>");
    WritePersonName(out, gaps, kFormData, "ResponsibleIndividualName", e.getName(), e.getMName(),
                    e.getLName(), who);
    // The date of birth is asked for only when TakeFiltered yields no SSN, whether the SSN is
    // blank or rejected. At most one of TIN and BirthDt is therefore written.
    if (const auto tin = TakeFiltered(gaps, ValueType::Tin, e.getSSN(), false, who, "SSN")) {
        out.writeElement("<p2:TINRequestTypeCd>", "INDIVIDUAL_TIN");
        out.writeElement("<p1:TIN>", *tin);
    } else if (const auto born = gaps.Take(ValueType::BirthDate, e.getDOB(), false, who, "date of birth")) {
        out.writeElement("<p1:BirthDt>", *born);
    }
    // The responsible individual's address is written in every case, whereas the issuer and
    // sponsor addresses are written only when something of them is given.
    WriteMailingAddress(out, gaps, kFormData,
                        AirAddress{e.getStreet(), e.getCity(), e.getState(), e.getZip(), e.getCountry(),
                                   e.getsetrecnotinusstate()},
                        who);
    WriteFiltered(out, gaps, "<p1:HealthCoverageOriginCd>", ValueType::OriginCode, e.getPolicyOrigin(), true,
                  who, "origin of coverage");
    out.writeLine("</p1:ResponsibleIndividualGrp>");
}

} // namespace

// The document is written in one pass: the declaration, the root, the Form 1094-B detail, one Form
// 1095-B detail for each key in list order, and then the closing tags. A missing or invalid value
// becomes an entry in gaps instead of stopping the writing. The result lists each written form
// with the record number of its index.
std::vector<FiledForm> WriteFormDataB(TextReport& out, GapList& gaps, const FormDataB& input)
{
    const EFileInfo& t = input.transmitter;
    const CompanyGENInfo& filer = input.filer;
    const std::string who = "Employer " + lw::ShownText(filer.getName());
    const int count = static_cast<int>(input.keys.size());
    // With no key selected, the gap is recorded but the frame is still written, with an attached
    // count of 0.
    if (count == 0) {
        gaps.Add(who, "no employee is selected");
    }
    out.writeLine(kXmlDeclaration);
    out.writeLine(kRoot);
    out.writeLine("<p1:Form1094BUpstreamDetail  lineNum=\"0\" recordType=\"\">");
    out.writeElement("<p1:SubmissionId>", input.numbers.submission);
    // A replaced submission needs the receipt ID. When that ID is missing or invalid, the
    // OriginalUniqueSubmissionId element is left out and gaps holds the reason.
    if (t.getReSubmit1()) {
        if (const auto receipt = gaps.Take(ValueType::ReceiptId, t.getRecipitId(), true, "Transmitter",
                                           "receipt ID of the replaced submission")) {
            out.writeElement("<p1:OriginalUniqueSubmissionId>", OriginalUniqueSubmissionId(*receipt));
        }
    }
    out.writeElement("<p1:TaxYr>", "2025");
    // input.businessName is the test employer name in a test run against the test database, and
    // the filer's own name otherwise.
    if (const auto name = TakeEmployerName(gaps, input.businessName, filer.getName(), who)) {
        WriteBusinessName(out, *name);
    }
    out.writeElement("<p2:TINRequestTypeCd>", "BUSINESS_TIN");
    WriteFiltered(out, gaps, "<p2:EmployerEIN>", ValueType::Ein, filer.getTaxID1(), true, who, "EIN");
    WritePersonName(out, gaps, kFormData, "ContactNameGrp", filer.getContact(), filer.getContactmiddle(),
                    filer.getContact1(), who + " (contact)");
    WriteFiltered(out, gaps, "<p1:ContactPhoneNum>", ValueType::Phone, filer.getContactPhone(), false, who,
                  "contact telephone number");
    WriteMailingAddress(out, gaps, kFormData,
                        AirAddress{filer.getAddress(), filer.getCity(), filer.getState(), filer.getZip(),
                                   filer.getCountry(), filer.getnot_US_gencheck()},
                        who);
    out.writeElement("<p1:Form1095BAttachedCnt>", count);

    // The issuer block is the filer's: its gaps are told once, not once per form.
    GapList repeatedGaps;
    bool issuerChecked = false;
    FileKinds kinds;
    kinds.replaceTransmission = t.getReSubmit();
    kinds.replaceSubmission = t.getReSubmit1();
    std::vector<FiledForm> filed;
    filed.reserve(input.keys.size());
    // When step answers false, the loop ends early. The closing tags below are still written, so
    // the file is well formed and holds the forms written so far.
    for (int index = 0; index < count; ++index) {
        if (input.step && !input.step(static_cast<std::size_t>(index))) {
            break;
        }
        const int key = input.keys[static_cast<std::size_t>(index)];
        const RecipientGENInfo employee = input.readEmployee(key);
        // A negative PK means no employee is stored under the key. A gap names the key, and no
        // form or FiledForm entry is made for it.
        if (employee.getPK() < 0) {
            gaps.Add("Employee " + std::to_string(key), std::string(kNoEmployeeStored));
            continue;
        }
        filed.push_back(FiledForm{employee.getPK(), employee.getCompany_FK(), input.numbers.RecordAt(index)});
        const std::string person = EmployeeLabel(employee);
        // The corrected flag of each form is collected so that TransmissionTypeOf can judge the
        // mix of form kinds once all forms are written.
        kinds.forms.emplace_back(person, employee.getCorrected());
        out.writeLine("<p1:Form1095BUpstreamDetail lineNum=\"0\" recordType=\"\">");
        out.writeElement("<p1:RecordId>", input.numbers.RecordAt(index));
        out.writeElement("<p1:CorrectedInd>", employee.getCorrected() ? "1" : "0");
        if (employee.getCorrected()) {
            // A corrected form quotes the receipt ID of the transmitter row together with the
            // employee's earlier identifiers.
            WriteCorrectedRecipient(out, gaps, t.getRecipitId(), employee, person);
        }
        out.writeElement("<p1:TaxYr>", "2025");
        WriteResponsibleIndividual(out, gaps, employee, person);
        WriteSponsor(out, gaps, filer, employee, person);
        // The issuer block is written on every form, but only the first call checks it against the
        // real gap list.
        WriteIssuer(out, issuerChecked ? repeatedGaps : gaps, filer, who);
        issuerChecked = true;
        WriteCoveredIndividuals(out, gaps, employee, kSlots, person);
        // The covered individuals are written first, and a form that holds none of them in any of
        // the kSlots slots is then reported as a gap.
        if (!HoldsCoveredIndividual(employee, kSlots)) {
            gaps.Add(person, std::string(kNoCoveredIndividual));
        }
        out.writeLine("</p1:Form1095BUpstreamDetail>");
    }
    out.writeLine("</p1:Form1094BUpstreamDetail>");
    out.writeLine("</p:Form109495BTransmittalUpstream>");
    // A non-empty refusal from TransmissionTypeOf is recorded as a gap of the whole file.
    if (const TransmissionType type = TransmissionTypeOf(kinds); !type.refusal.empty()) {
        gaps.Add("This file", type.refusal);
    }
    return filed;
}

} // namespace lw::air

// --- the file device's operation -------------------------------------------------

namespace {

using lw::irs::GapList;

// The heading of the message boxes that this operation shows.
constexpr const char* kHeading = "1094-1095B Message File";

// Stores the numbering of the written file and its size, all or nothing.
bool StoreNumbering(const lw::air::FormDataB& input, const std::vector<lw::air::FiledForm>& filed,
                    std::uint32_t size)
{
    EFileClass efile;
    // The updates run in order and stop at the first that fails, and StoreInOneTransaction keeps
    // them all or none. They store the next submission ID, each filed form's numbers under the
    // current submission, the record counter advanced by the number of selected keys, and the file
    // size in transmitter row 0.
    return lw::air::StoreInOneTransaction([&] {
        const int count = static_cast<int>(input.keys.size());
        return efile.UpdateSubmissionID_B(currentCompanyPK, input.numbers.NextSubmission()) &&
               efile.UpdateRec_FiledNumbers_B(filed, input.numbers.submission) &&
               efile.UpdateRecordId_B(currentCompanyPK, input.numbers.NextRecord(count)) &&
               efile.UpdateFile_Size(0, static_cast<int>(size));
    });
}

} // namespace

namespace lw::air {

// The inputs are transmitter row 0, the current company's record, numbering that starts from its
// stored submission ID and record ID, and the selected recipient keys in selection order. A test
// transmitter with a nonzero testFileDatabase files under testFileEmployerName.
FormDataB FormDataInputB(EFileClass& efile)
{
    FormDataB input;
    input.transmitter = efile.getEFileInfo(0);
    input.filer = CompanyGENFrameClass().CompanytoViewInfo(currentCompanyPK);
    input.numbers = StartNumbering(input.filer.getSubmissionID(), efile.gettheRecordID(currentCompanyPK));
    input.businessName = input.transmitter.getTest() && testFileDatabase != 0
                             ? testFileEmployerName.toStdString()
                             : input.filer.getName();
    input.keys = selectedRecipientKeys;
    return input;
}

// The order is: open the run transaction, gather the inputs, then either reuse a file already
// prepared or write a new one. FinishFormDataRun then finishes the run, storing the numbering
// through the size callback.
FormDataRun RunFormDataB(TextReport& out, LongWork* shared)
{
    // The whole run reads one state of the file and stores its numbering in it.
    RunTransaction transaction;
    // A transaction that cannot be opened ends the run before anything is read or written.
    if (!transaction.Refusal().empty()) {
        return {false, "The form-data file was not created.\n\n" + transaction.Refusal()};
    }
    EFileClass efile;
    FormDataB input = FormDataInputB(efile);
    std::optional<LongWork> own;
    LongWork& work = FormDataWork(shared, own, input.keys.size());
    GapList gaps;
    std::vector<FiledForm> filed;
    bool authoritative = false;
    // The file judged before the Save As, when the company file still holds
    // what was judged, is filed as it was written then.
    if (!FilePrepared(out, InputsOf(input), filed, authoritative, work)) {
        // The employee reader and the progress step are set only when the file has to be written
        // anew. The step answering false stops the writing loop.
        input.readEmployee = RecipientGENFrameClass().RecipientsInListOrder(input.keys);
        input.step = [&work](std::size_t written) { return work.Step(written); };
        filed = WriteFormDataB(out, gaps, input);
        // The reader's statements end before the numbering is stored.
        input.readEmployee = nullptr;
    }
    // The size callback receives the written file's size and stores the numbering together with
    // it.
    return FinishFormDataRun(
        out, gaps, transaction, work, [&](std::uint32_t size) { return StoreNumbering(input, filed, size); },
        "1094-1095B Message File Created Successfully.");
}

} // namespace lw::air

bool TextReport::CreateMessageFileB()
{
    const lw::air::FormDataRun run = lw::air::RunFormDataB(*this);
    // A run that was not kept is reported through FailRun. A kept run shows an information box and
    // answers true.
    if (!run.kept) {
        return lw::air::FailRun(*this, kHeading, run.detail);
    }
    lw::air::ShowRunBox(kHeading, run.detail, lw::kMessageInformation, true);
    return true;
}

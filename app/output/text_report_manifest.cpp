// The manifests of the IRS AIR e-file: what the form-data file written just
// before holds, who sends it and which software made it.

#include "app/common/digest.h"
#include "app/common/message_box.h"
#include "app/output/air_groups.h"
#include "app/output/text_report.h"
#include "app/state/app_globals.h"
#include "library/interface/efile_facade.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/system/settings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

namespace lw::air {
namespace {

using lw::irs::GapList;
using lw::irs::ValueType;

// The namespaces of the manifest's root, in the order the B manifest writes
// them; the C manifest writes them in reverse.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kRootAttributes = {{
    {"xmlns:p", "urn:us:gov:treasury:irs:msg:acauibusinessheader"},
    {"xmlns:p1", "urn:us:gov:treasury:irs:msg:acabusinessheader"},
    {"xmlns", "urn:us:gov:treasury:irs:ext:aca:air:ty25"},
    {"xmlns:irs", "urn:us:gov:treasury:irs:common"},
    {"xmlns:p2", "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"},
    {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xsi:schemaLocation",
     "urn:us:gov:treasury:irs:msg:acauibusinessheader IRS-ACAUserInterfaceHeaderMessage.xsd"},
}};

std::string RootStartTag(char family)
{
    std::string line = "<p:ACAUIBusinessHeader";
    auto add = [&line](const std::pair<std::string_view, std::string_view>& attribute) {
        line += ' ';
        line += attribute.first;
        line += "=\"";
        line += attribute.second;
        line += '"';
    };
    if (family == 'B') {
        std::for_each(kRootAttributes.begin(), kRootAttributes.end(), add);
    } else {
        std::for_each(kRootAttributes.rbegin(), kRootAttributes.rend(), add);
    }
    return line + ">";
}

// Filters a transmitter text and takes it as a required value.
std::optional<std::string> Required(GapList& gaps, ValueType type, std::string_view stored,
                                    const std::string& what)
{
    return TakeFiltered(gaps, type, stored, true, "Transmitter", what);
}

// A setting of [AIR]: what the manifest files of it, taken by its value's
// rule, or a gap that names the setting, its file and where its value comes
// from. No value is shipped: whoever installs the program sets the IRS's.
std::optional<std::string> TakeAirSetting(GapList& gaps, const AirSetting& setting)
{
    const std::string stored = lw::settings::Value("AIR", setting.key, "");
    GapList own;
    std::optional<std::string> value;
    switch (setting.type) {
    case ValueType::SoftwareId: {
        // "25", a capital letter and seven digits, as the IRS assigns it.
        static const std::regex pattern("25[A-Z][0-9]{7}");
        if (std::regex_match(stored, pattern)) {
            value = stored;
        }
        break;
    }
    case ValueType::Phone:
        value = own.Take(setting.type, stored, true, "", setting.key);
        break;
    default:
        value = own.TakeFiltered(setting.type, stored, true, "", setting.key);
        break;
    }
    if (value && own.Empty()) {
        return value;
    }
    const std::string said = lw::IsAllBlank(stored)
                                 ? std::string(" is not set.")
                                 : " holds \"" + lw::ShownText(stored) + "\", which the IRS does not take.";
    gaps.Add(std::string(kAirSettingsWho), AirSettingName(setting.key) + said + " It holds " +
                                               setting.source + "; " + std::string(kAirSettingsSection) +
                                               ".");
    return std::nullopt;
}

// The form-data file's name must be the IRS's: "1094B_Request_" or
// "1094C_Request_" of this family, the TCC, the UTC time stamp and "Z.xml".
// Gives the TCC of the name, or nothing when the name is not of that form.
std::optional<std::string> TccOfFileName(const std::string& name, char family)
{
    static const std::regex pattern(
        "1094([BC])_Request_([B-DF-HJ-NP-TV-Z]{2}[B-DF-HJ-NP-TV-Z0-9]{3})_[1-9][0-9]{3}(0[1-9]|1[0-2])"
        "(0[1-9]|[1-2][0-9]|3[0-1])T([0-1][0-9]|2[0-3])[0-5][0-9][0-5][0-9][0-9]{3}Z\\.xml");
    std::smatch match;
    if (!std::regex_match(name, match, pattern) || match[1].str()[0] != family) {
        return std::nullopt;
    }
    return match[2].str();
}

} // namespace

std::string FormDataNameFault(const std::string& name, char family, const std::optional<std::string>& tcc)
{
    const std::optional<std::string> fileTcc = TccOfFileName(name, family);
    if (!fileTcc) {
        return "\"" + name + "\" is not the name of a 1094" + std::string(1, family) + " form-data file";
    }
    if (tcc && *fileTcc != *tcc) {
        return "\"" + name + "\" was written for another transmitter control code";
    }
    return {};
}

std::string UtcTimestamp(lw::Clock::time_point moment)
{
    const std::tm tm = lw::UtcParts(moment).tm;
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

const std::array<AirSetting, 5> kAirSettings = {{
    {"VendorFirstName", ValueType::PersonFirstName,
     "the first name of the contact person registered with the IRS for the software"},
    {"VendorLastName", ValueType::PersonLastName,
     "the last name of the contact person registered with the IRS for the software"},
    {"VendorPhone", ValueType::Phone, "the phone number of that contact person, as registered with the IRS"},
    {"SoftwareIdB", ValueType::SoftwareId,
     "the software ID for Forms 1094-B and 1095-B, which the IRS assigns once the software passes its "
     "communication test"},
    {"SoftwareIdC", ValueType::SoftwareId,
     "the software ID for Forms 1094-C and 1095-C, which the IRS assigns once the software passes its "
     "communication test"},
}};

std::string AirSettingName(std::string_view key)
{
    return "[AIR] " + std::string(key) + " in larchwell.ini";
}

void WriteManifest(TextReport& out, GapList& gaps, const ManifestFacts& facts)
{
    const EFileInfo& t = facts.transmitter;
    const std::optional<std::string> tcc =
        Required(gaps, ValueType::Tcc, t.getTCC(), "transmitter control code");
    if (const std::string fault = FormDataNameFault(facts.fileName, facts.family, tcc); !fault.empty()) {
        gaps.Add(kFormDataFileWho, fault);
    }

    out.writeLine(kXmlDeclaration);
    out.writeLine(RootStartTag(facts.family));
    out.writeLine("<p1:ACABusinessHeader p2:Id=\"idvalue0\">");
    out.writeElement("<UniqueTransmissionId>", facts.uuid + ":SYS12:" + tcc.value_or("") + "::T");
    out.writeElement("<irs:Timestamp>", facts.timestamp);
    out.writeLine("</p1:ACABusinessHeader>");

    out.writeLine("<ACATransmitterManifestReqDtl p2:Id=\"idvalue1\">");
    out.writeElement("<PaymentYr>", "2025");
    out.writeElement("<PriorYearDataInd>", "0");
    WriteFiltered(out, gaps, "<irs:EIN>", ValueType::Ein, t.getTIN(), true, "Transmitter", "TIN");
    out.writeElement("<TransmissionTypeCd>", facts.transmissionType);
    out.writeElement("<TestFileCd>", t.getTest() ? "T" : "P");
    // Only a replacement names the transmission it replaces.
    if (t.getReSubmit() && facts.transmissionType == "R") {
        if (const auto receipt = gaps.Take(ValueType::ReceiptId, t.getRecipitId(), true, "Transmitter",
                                           "receipt ID of the original transmission")) {
            out.writeElement("<OriginalReceiptId>", *receipt);
        }
    }
    if (facts.family == 'B') {
        out.writeElement("<TransmitterForeignEntityInd>", "0");
    }
    out.writeLine("<TransmitterNameGrp>");
    WriteFiltered(out, gaps, "<BusinessNameLine1Txt>", ValueType::BusinessNameLine1, t.getName(), true,
                  "Transmitter", "name");
    out.writeLine("</TransmitterNameGrp>");

    out.writeLine("<CompanyInformationGrp>");
    WriteFiltered(out, gaps, "<CompanyNm>", ValueType::BusinessNameLine1, t.getCompany(), true, "Transmitter",
                  "company");
    WriteMailingAddress(out, gaps, kManifest,
                        AirAddress{t.getAddress(), t.getCity(), t.getState(), t.getZip(), {}, false},
                        "Transmitter");
    WritePersonName(out, gaps, kManifest, "ContactNameGrp", t.getContact(), {}, t.getContact1(),
                    "Transmitter contact");
    WriteFiltered(out, gaps, "<ContactPhoneNum>", ValueType::Phone, t.getPhone(), true, "Transmitter",
                  "telephone number");
    out.writeLine("</CompanyInformationGrp>");

    out.writeLine("<VendorInformationGrp>");
    out.writeElement("<VendorCd>", "V");
    const auto first = TakeAirSetting(gaps, kAirSettings[0]);
    const auto last = TakeAirSetting(gaps, kAirSettings[1]);
    out.writeLine("<ContactNameGrp>");
    if (first) {
        out.writeElement("<PersonFirstNm>", *first);
    }
    if (last) {
        out.writeElement("<PersonLastNm>", *last);
    }
    out.writeLine("</ContactNameGrp>");
    if (const auto phone = TakeAirSetting(gaps, kAirSettings[2])) {
        out.writeElement("<ContactPhoneNum>", *phone);
    }
    out.writeLine("</VendorInformationGrp>");

    out.writeElement("<TotalPayeeRecordCnt>", facts.payeeCount);
    out.writeElement("<TotalPayerRecordCnt>", 1);
    if (const auto softwareId = TakeAirSetting(gaps, kAirSettings[facts.family == 'B' ? 3 : 4])) {
        out.writeElement("<SoftwareId>", *softwareId);
    }
    out.writeElement("<FormTypeCd>", facts.family == 'B' ? "1094/1095B" : "1094/1095C");
    out.writeElement("<irs:BinaryFormatCd>", "application/xml");
    out.writeElement("<irs:ChecksumAugmentationNum>", facts.checksum);
    out.writeElement("<AttachmentByteSizeNum>", std::to_string(facts.fileSize));
    out.writeElement("<DocumentSystemFileNm>", facts.fileName);
    out.writeLine("</ACATransmitterManifestReqDtl>");
    out.writeLine("</p:ACAUIBusinessHeader>");
}

namespace {

// Takes what a writer writes and keeps nothing.
class DiscardSink : public TextSink {
public:
    bool Write(std::string_view) override { return true; }
    std::int64_t Size() override { return 0; }
    bool Rewind() override { return true; }
    int LastByte() override { return -1; }
    bool DropLastByte() override { return true; }
    bool Close() override { return true; }
};

} // namespace

lw::irs::GapList TransmitterGaps(const EFileInfo& transmitter, char family)
{
    ManifestFacts facts;
    facts.family = family;
    facts.transmitter = transmitter;
    facts.transmissionType = transmitter.getReSubmit() && !transmitter.getRecipitId().empty() ? "R" : "O";
    TextReport scratch(std::make_unique<DiscardSink>(), {});
    GapList all;
    WriteManifest(scratch, all, facts);
    // The form-data file, not written yet, is no gap of the transmitter's.
    GapList gaps;
    for (const lw::irs::Gap& gap : all.Gaps()) {
        if (gap.who.rfind("Transmitter", 0) == 0 || gap.who == kAirSettingsWho) {
            gaps.Add(gap.who, gap.what);
        }
    }
    return gaps;
}

lw::irs::GapList ManifestGaps(const EFileInfo& transmitter, char family, const std::string& transmissionType,
                              int payees)
{
    ManifestFacts facts;
    facts.family = family;
    facts.transmitter = transmitter;
    facts.transmissionType = transmissionType;
    facts.payeeCount = payees;
    TextReport scratch(std::make_unique<DiscardSink>(), {});
    GapList all;
    WriteManifest(scratch, all, facts);
    // The form-data file's name is asked in its Save As, which refuses one
    // the manifest would.
    GapList gaps;
    for (const lw::irs::Gap& gap : all.Gaps()) {
        if (gap.who != kFormDataFileWho) {
            gaps.Add(gap.who, gap.what);
        }
    }
    return gaps;
}

} // namespace lw::air

// --- the file device's operations ----------------------------------------------

namespace {

using lw::irs::GapList;

bool Fail(TextReport& report, const std::string& heading, const std::string& why)
{
    return lw::air::FailRun(report, heading, "The manifest was not created.\n\n" + why);
}

// The form-data file the transmitter row names, read whole: its checksum,
// size and name, or the reason it cannot be described.
std::optional<std::string> DescribeFormData(lw::air::ManifestFacts& facts)
{
    EFileClass efile;
    const std::string path = efile.getFilePath(0);
    const int storedSize = efile.getFile_Size(0);
    if (path.empty()) {
        return "No form-data file has been written yet.";
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return "The form-data file " + path + " cannot be read.";
    }
    if (storedSize < 0 || static_cast<std::uintmax_t>(storedSize) != size) {
        return "The form-data file " + path + " has changed since it was written.";
    }
    facts.checksum = lw::Sha256FileHex(QString::fromStdString(path)).toStdString();
    if (facts.checksum.empty()) {
        return "The form-data file " + path + " cannot be read.";
    }
    facts.fileSize = static_cast<std::int64_t>(size);
    facts.fileName = std::filesystem::path(path).filename().string();
    return std::nullopt;
}

// Writes the manifest with the transmission's identifier stored in the
// transaction open; the reason when it was not written. Reading each form's
// kind takes a while for many forms: `work` counts them, and its Cancel stops
// the run until the manifest takes its name. The form-data file is the one
// given, else the one the transmitter row names, read whole. The manifest is
// not kept here.
std::string WriteManifestFile(TextReport& report, char family, lw::LongWork& work,
                              const lw::air::WrittenFormData* formData)
{
    const std::size_t forms = selectedRecipientKeys.size();
    lw::air::ManifestFacts facts;
    facts.family = family;
    EFileClass efile;
    facts.transmitter = efile.getEFileInfo(0);

    // The type describes every record of the file, as the form-data writer
    // checked them: one kind only.
    lw::air::FileKinds kinds;
    kinds.replaceTransmission = facts.transmitter.getReSubmit();
    kinds.replaceSubmission = facts.transmitter.getReSubmit1();
    kinds.form1094Corrected =
        family == 'C' && CompanyALEFrameClass().GetCompanyInfoToView(currentCompanyPK).getcorrected();
    // One statement reads the name and the correction mark of every form,
    // where reading each employee whole took a third of the e-file's time.
    kinds.forms.reserve(forms);
    bool stopped = false;
    const auto take = [&](const auto& employee) {
        stopped = stopped || !work.Step(kinds.forms.size());
        kinds.forms.emplace_back(lw::air::EmployeeLabel(employee), employee.getCorrected());
    };
    if (family == 'B') {
        RecipientGENFrameClass().RecipientChecksInListOrder(
            selectedRecipientKeys, CheckedFields::Filing,
            [&take](const RecipientGENInfo& recipient) { take(recipient); });
    } else {
        RecipientALEFrameClass().RecipientChecksInListOrder(
            selectedRecipientKeys, CheckedFields::Filing,
            [&take](const RecipientALEInfo& employee) { take(employee); });
    }
    if (stopped) {
        return lw::air::kEFileCancelled;
    }
    const lw::air::TransmissionType type = lw::air::TransmissionTypeOf(kinds);
    if (!type.refusal.empty()) {
        return type.refusal;
    }
    facts.transmissionType = type.code;

    const std::string uuid = lw::air::NewTransmissionUuid();
    efile.UpdateUUID(0, uuid);
    facts.uuid = efile.getUUID(0);
    if (facts.uuid != uuid) {
        return "The transmission ID could not be stored in the company database.";
    }
    facts.payeeCount = static_cast<int>(forms);
    facts.timestamp = lw::air::UtcTimestamp(lw::Now());
    if (formData != nullptr) {
        facts.checksum = formData->checksum;
        facts.fileSize = formData->size;
        facts.fileName = std::filesystem::path(formData->path).filename().string();
    } else if (const auto why = DescribeFormData(facts)) {
        return *why;
    }

    GapList gaps;
    lw::air::WriteManifest(report, gaps, facts);
    report.End();
    if (!gaps.Empty()) {
        return gaps.Text();
    }
    if (report.WriteFailed()) {
        return report.NotWrittenText();
    }
    if (work.Cancelled()) {
        return lw::air::kEFileCancelled;
    }
    return {};
}

bool CreateManifest(TextReport& report, char family)
{
    const std::string heading = family == 'B' ? "1094-1095B Manifest File" : "1094-1095C Manifest File";
    std::string why;
    {
        // The transmission UUID is stored only with a manifest that is kept.
        lw::air::RunTransaction transaction;
        why = transaction.Refusal();
        if (why.empty()) {
            lw::LongWork work(QString::fromUtf8(lw::air::kEFileWorkCaption),
                              QStringLiteral("Writing the manifest"), QStringLiteral("%1 of %2 forms read"),
                              selectedRecipientKeys.size());
            why = WriteManifestFile(report, family, work, nullptr);
            std::string reason;
            if (why.empty()) {
                work.CannotStop();
                if (!report.Keep(reason)) {
                    why = report.NotWrittenText(reason);
                } else if (!transaction.Commit()) {
                    why = "The transmission ID could not be stored in the company database.";
                }
            }
        }
    } // rolled back here unless committed: no box waits while the file is held
    if (!why.empty()) {
        return Fail(report, heading, why);
    }
    lw::air::ShowRunBox(heading, heading + " Created Successfully.", lw::kMessageError, true);
    return true;
}

} // namespace

namespace lw::air {

std::string WriteEFileManifest(TextReport& out, char family, LongWork& work, const WrittenFormData& formData)
{
    return WriteManifestFile(out, family, work, &formData);
}

} // namespace lw::air

bool TextReport::CreateManifestFileB()
{
    return CreateManifest(*this, 'B');
}

bool TextReport::CreateManifestFileC()
{
    return CreateManifest(*this, 'C');
}

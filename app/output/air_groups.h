#pragma once
// Pieces that every IRS AIR writer shares: the mailing address group, the
// person name group, the covered individual group, the e-file numbering and
// the transmission UUID.
//
// The group writers write through a TextReport and put every value through
// the IRS value rules (lw::irs::GapList::Take): a value that is not of its
// type becomes a gap of the file, an empty optional value is left out. A
// writer that ends with gaps removes its file, so a group may stop half
// written once it has found a gap.
//
// Usage, for the form-data files (prefixes "p1:" and "p2:"):
//
//     lw::air::AirAddress home{street, city, state, zip, country, notInUs};
//     lw::air::WriteMailingAddress(report, gaps, lw::air::kFormData, home, who);
//
//     for (int slot = 1; slot <= 18; ++slot) {
//         const auto person = lw::air::CoveredPersonOf(record, slot);
//         switch (lw::air::PresenceOf(person)) { ... }
//         lw::air::WriteCoveredIndividual(report, gaps, person, who);
//     }
//
//     const lw::air::Numbering numbers = lw::air::StartNumbering(storedSubmission, storedRecord);
//     numbers.RecordAt(i);                                // 1, 2, 3... in every file
//     numbers.NextSubmission(); numbers.NextRecord(count); // the employer's counters

#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/output/text_report.h"
#include "app/state/long_work.h"
#include "library/records/company_gen_info.h"
#include "library/records/efile_info.h"
#include "library/records/recipient_gen_info.h"
#include "platform/system/clock.h"

class EFileClass;
class ImportTransactionFacade;

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw::air {

// The namespace prefixes of a file: the AIR extension elements and the IRS
// common elements.
struct Prefixes {
    std::string_view ext;
    std::string_view common;
};
inline constexpr Prefixes kFormData{"p1:", "p2:"};
inline constexpr Prefixes kManifest{"", "irs:"};

// "<" prefix name ">".
std::string Tag(std::string_view prefix, std::string_view name);
// "</" prefix name ">".
std::string EndTag(std::string_view prefix, std::string_view name);

// Filters a stored text for its type (plain letters, digits, blanks and the
// punctuation the type allows) and takes it by its value rule; a gap quotes
// the text as stored.
std::optional<std::string> TakeFiltered(lw::irs::GapList& gaps, lw::irs::ValueType type,
                                        std::string_view stored, bool required, const lw::irs::GapWho& who,
                                        std::string_view what);

// Takes the business name a Form 1094 files for its employer: `filed`, the
// employer's own name `stored` or the test file's. The employer's own name
// can be corrected only while the filing cannot take it, so a gap of it
// also says how to mend it.
std::optional<std::string> TakeEmployerName(lw::irs::GapList& gaps, std::string_view filed,
                                            std::string_view stored, const std::string& who);

// Filters a stored text for its type, takes it by its value rule and writes
// `tag` with it when it has a value; an empty required value or one not of its
// type is a gap. Answers whether it was written.
bool WriteFiltered(TextReport& out, lw::irs::GapList& gaps, std::string_view tag, lw::irs::ValueType type,
                   std::string_view stored, bool required, const lw::irs::GapWho& who, std::string_view what);

// Whether an optional value is there to be written: something the filing
// writes of it, or what the filing cannot hold (a character of
// lw::irs::UnfiledCharacters, the "?" of a lost letter in a name or a place),
// which the gaps then name rather than leaving its group out without a word.
bool HoldsAnything(lw::irs::ValueType type, std::string_view value);

// An address as the records store it. For an address outside the United
// States the state is the province and the ZIP code the postal code.
struct AirAddress {
    std::string street;
    std::string city;
    std::string state;
    std::string zip;
    std::string country;
    bool foreign = false;
};

// Whether a US address holds any part the page prints: a street, a city, a
// state of the list or a ZIP code. An optional address that holds one is
// written whole, every part it needs required, so that a part missing is a
// gap rather than the address left out.
bool AddressGiven(const AirAddress& address);

// The text that stands for a stored US state: the code of the state it names
// by the one reading of a state (lw::FiledStateCode: "Texas-TX" and "N.Y."
// give "TX" and "NY"), nothing for blanks or "None", else the stored text
// without the blanks padding it, which the value rules refuse as a state of
// no list: never filed other than the state box shows it.
std::string StateCodeText(std::string_view stored);

// Lines 10 to 15 of a Form 1095-B as the filing reads them: none for
// self-insured coverage; the filer's own name, EIN and address when the
// employee copies the employer's information; else the employee's own lines.
struct SponsorLines {
    bool selfInsured = false;
    bool copied = false;
    std::string name;
    std::string ein;
    AirAddress address;
};
SponsorLines SponsorLinesOf(const CompanyGENInfo& filer, const RecipientGENInfo& employee);

// Whether the filing writes a sponsoring employer for the lines: never for
// self-insured coverage, always for the employer's information copied, and
// for lines typed once any of them is given (a name of only punctuation
// among them). A group written is written whole: its name and EIN are
// required, and so is every part of its address once any part is given.
bool SponsorFiled(const SponsorLines& lines);

// The lines a written sponsoring employer needs and does not hold, each as
// the filing finds it missing; none for a sponsor the filing does not write.
// A line that holds something the filing refuses is not missing: its own
// rule names it.
struct MissingSponsorLines {
    bool name = false;
    bool ein = false;
    bool street = false;
    bool city = false;
    bool state = false;
    bool zip = false;
};
MissingSponsorLines MissingSponsorLinesOf(const SponsorLines& lines);

// Writes the US address group (street, city, state code and ZIP5, all four
// required) or, for a foreign address, the foreign group (street and country
// required; city, province and postal code when set). Country: a two-letter
// text is a country code, a longer one a country name.
void WriteAddressGroup(TextReport& out, lw::irs::GapList& gaps, Prefixes ns, const AirAddress& address,
                       const std::string& who);
// The same inside "<MailingAddressGrp>".
void WriteMailingAddress(TextReport& out, lw::irs::GapList& gaps, Prefixes ns, const AirAddress& address,
                         const std::string& who);

// Writes `<group>` with first, middle and last name. The first and the last
// name are required, the middle name is written when set; each is filtered
// and then taken by the value rules. Callers cut the middle name first where
// its form wants it shorter.
void WritePersonName(TextReport& out, lw::irs::GapList& gaps, Prefixes ns, std::string_view group,
                     std::string_view first, std::string_view middle, std::string_view last,
                     const std::string& who);

// One covered individual of a Form 1095-B or 1095-C.
struct CoveredPerson {
    std::string first;
    std::string middle;
    std::string last;
    std::string ssn;
    std::string birthDate;
    bool allYear = false;
    std::array<bool, 12> months{};
};

// Covered individual `slot` (1 to 18) of a recipient record of either family.
template <typename Record> CoveredPerson CoveredPersonOf(const Record& record, int slot)
{
    CoveredPerson person;
    person.first = record.getCName(slot);
    person.middle = record.getCMName(slot);
    person.last = record.getCLName(slot);
    person.ssn = record.getSSN(slot);
    person.birthDate = record.getDOB(slot);
    person.allYear = record.getCovered(0, slot);
    for (int month = 1; month <= 12; ++month) {
        person.months[static_cast<std::size_t>(month - 1)] = record.getCovered(month, slot);
    }
    return person;
}

// Whether a row holds a covered individual: both names set (Present);
// nothing at all, no name, SSN, date of birth or month (Absent); or a person
// without both names (Incomplete, a gap): one name, or an SSN, a date of
// birth or a month of coverage under names that show nothing.
enum class Presence { Absent, Present, Incomplete };
Presence PresenceOf(const CoveredPerson& person);

// The gap of an Incomplete person: which name is missing, and for a person
// without any name what the row holds.
std::string MissingNameText(const CoveredPerson& person);

// Writes "<p1:CoveredIndividualGrp>": the name with the middle name cut to
// one letter; the SSN with its request type, else the date of birth (never
// both, and one of them is needed); the annual indicator for all 12 months,
// else the monthly group with the months set; a person covered for no month is
// a gap.
void WriteCoveredIndividual(TextReport& out, lw::irs::GapList& gaps, const CoveredPerson& person,
                            const std::string& who);

// The e-file numbering of one form-data file. In every file the Form 1094 is
// submission 1 and its Forms 1095 are records 1, 2, 3...: a record is known
// across filings by the receipt id of the transmission that carried it
// together with these numbers, so they never run on from file to file. The
// employer's counters only count what was filed: submissions by one per
// file, records by the forms written.
struct Numbering {
    int submissionCounter = 1; // the employer's counters before the file
    int recordCounter = 1;

    static constexpr int submission = 1;
    static int RecordAt(int index) { return index + 1; }
    // The employer's counters after a file of `count` forms.
    int NextSubmission() const { return submissionCounter + 1; }
    int NextRecord(int count) const { return recordCounter + count; }
};
// From the employer's stored counters; a counter below 1 (never set) counts as 1.
Numbering StartNumbering(int storedSubmission, int storedRecord);

// The reference to a submission: the trimmed receipt id, "|" and its
// submission identifier.
std::string UniqueSubmissionId(std::string_view receiptId, int submission);
// The reference to a replaced submission: the Form 1094 of the rejected file,
// which like every file's was submission 1.
std::string OriginalUniqueSubmissionId(std::string_view receiptId);
// The reference to a corrected record: receipt id "|" submission "|" record.
std::string CorrectedUniqueRecordId(std::string_view receiptId, int submission, int record);

// --- the kind of a transmission ---------------------------------------------------

// What decides the kind of one file: each Form 1095 (who it is, whether it is
// a corrected form), whether the Form 1094-C itself is a corrected one, and
// the replacement boxes of the transmitter row.
struct FileKinds {
    std::vector<std::pair<std::string, bool>> forms;
    bool form1094Corrected = false;
    bool replaceTransmission = false;
    bool replaceSubmission = false;
};

// The manifest's transmission type of a file, which holds one kind of record
// only: "C" when its records are corrections, "R" when it replaces rejected
// original forms, else "O". `refusal` says why the records cannot go in one
// file and which to file separately; the type is then empty.
struct TransmissionType {
    std::string code;
    std::string refusal;
};
TransmissionType TransmissionTypeOf(const FileKinds& kinds);

// --- pieces of every Form 1095 ------------------------------------------------------

// The XML declaration every AIR file starts with.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// "Employee <last>, <first>": who a gap of a form concerns, each character
// of the names that shows nothing named by its code (lw::ShownText), so that
// a name of a filler or a tab is not told as a bare blank.
template <typename Record> std::string EmployeeLabel(const Record& employee)
{
    std::string label = "Employee " + lw::ShownText(employee.getLName());
    if (!employee.getName().empty()) {
        label += ", " + lw::ShownText(employee.getName());
    }
    return label;
}

// Writes "<p1:CorrectedRecordRecipientGrp>" of a corrected form: the earlier
// filing it corrects (the receipt id and the identifiers the employee was last
// filed under, both needed), the name and, when set, the SSN.
template <typename Record>
void WriteCorrectedRecipient(TextReport& out, lw::irs::GapList& gaps, std::string_view receiptId,
                             const Record& e, const std::string& who)
{
    out.writeLine("<p1:CorrectedRecordRecipientGrp>");
    const auto receipt =
        gaps.Take(lw::irs::ValueType::ReceiptId, receiptId, true, who, "receipt ID of the corrected filing");
    if (e.getSubmissionID() < 1 || e.getRecordID() < 1) {
        gaps.Add(who, "marked corrected but never e-filed before");
    } else if (receipt) {
        out.writeElement("<p1:CorrectedUniqueRecordId>",
                         CorrectedUniqueRecordId(*receipt, e.getSubmissionID(), e.getRecordID()));
    }
    WritePersonName(out, gaps, kFormData, "CorrectedRecRecipientPrsnName", e.getName(), e.getMName(),
                    e.getLName(), who);
    WriteFiltered(out, gaps, "<p1:CorrectedRecRecipientTIN>", lw::irs::ValueType::Tin, e.getSSN(), false, who,
                  "SSN");
    out.writeLine("</p1:CorrectedRecordRecipientGrp>");
}

// Writes covered individuals 1 to `slotCount` of a form: each row with both names;
// a row with a person but not both names is a gap.
template <typename Record>
void WriteCoveredIndividuals(TextReport& out, lw::irs::GapList& gaps, const Record& e, int slotCount,
                             const std::string& who)
{
    for (int slot = 1; slot <= slotCount; ++slot) {
        const CoveredPerson person = CoveredPersonOf(e, slot);
        const Presence presence = PresenceOf(person);
        if (presence == Presence::Absent) {
            // Most slots are empty: no label is made for them.
            continue;
        }
        const std::string covered = who + " (covered individual " + std::to_string(slot) + ")";
        if (presence == Presence::Incomplete) {
            gaps.Add(covered, MissingNameText(person));
        } else {
            WriteCoveredIndividual(out, gaps, person, covered);
        }
    }
}

// The gap of a highlighted key no employee is stored under.
inline constexpr std::string_view kNoEmployeeStored = "no employee is stored under this key";
// Whether a form lists a covered individual the filing writes: a row with
// both names. A Form 1095-B lists at least one; the form-data writer and
// the employee editor ask this alike.
template <typename Record> bool HoldsCoveredIndividual(const Record& e, int slotCount)
{
    for (int slot = 1; slot <= slotCount; ++slot) {
        if (PresenceOf(CoveredPersonOf(e, slot)) == Presence::Present) {
            return true;
        }
    }
    return false;
}
// The gap of a Form 1095-B without one.
inline constexpr std::string_view kNoCoveredIndividual = "no covered individual";

// A new random UUID in lower-case 8-4-4-4-12 form.
std::string NewTransmissionUuid();
// Tests pin the UUIDs that NewTransmissionUuid gives; std::nullopt releases them.
void SetTransmissionUuidForTests(std::optional<std::string> uuid);

// --- the end of a run ---------------------------------------------------------------

// Runs the writes that a file leaves behind in the company database in one
// transaction: committed when `writes` answers true, rolled back when it
// answers false or the database refuses. Answers whether all was stored.
bool StoreInOneTransaction(const std::function<bool()>& writes);

// Shows the run's one box: caption "Larchwell Message", the heading and the
// detail, of the kind; `tick` shows the tick mark instead of the kind's icon.
void ShowRunBox(const std::string& heading, const std::string& detail, int kind, bool tick);
// Ends a failed run: closes the file and gives it up, so that the chosen path
// stays as it was, then shows the detail in an error box. Answers false.
bool FailRun(TextReport& report, const std::string& heading, const std::string& detail);

// --- the manifest ---------------------------------------------------------------

// A moment as the manifest's UTC time stamp, "YYYY-MM-DDThh:mm:ssZ".
std::string UtcTimestamp(lw::Clock::time_point moment);

// What a manifest says besides the transmitter row: the UUID as stored, the
// transmission type, the number of Forms 1095, and the form-data file it
// describes, read whole just before.
struct ManifestFacts {
    char family = 'B'; // 'B' or 'C'
    EFileInfo transmitter;
    std::string uuid;
    std::string transmissionType;
    int payeeCount = 0;
    std::string timestamp;
    std::string checksum; // SHA-256 of the form-data file, lower-case hex
    std::int64_t fileSize = 0;
    std::string fileName; // the form-data file's own name, without folder
};

// The form-data file an e-file has just written, as its manifest describes
// it: the file is not in place yet, so it is not read back.
struct WrittenFormData {
    std::string path; // the chosen path
    std::int64_t size = 0;
    std::string checksum;
};

// Writes the manifest of Create E-File Now inside its transaction, counting
// the forms it reads in `work`, and stores the transmission's identifier;
// the manifest is neither kept nor committed here. Gives why it was not
// written, empty when it was.
std::string WriteEFileManifest(TextReport& out, char family, LongWork& work, const WrittenFormData& formData);

// The settings of section [AIR] that every manifest files: the software
// developer's contact person and phone, and the software ID of each form
// family. None ships with the program: whoever installs it sets the values
// the IRS registered, and a manifest without one is refused with a gap that
// names the setting (AirSettingName) and where its value comes from.
struct AirSetting {
    const char* key;
    lw::irs::ValueType type;
    const char* source; // where the value comes from
};
// First name, last name, phone, software ID B, software ID C.
extern const std::array<AirSetting, 5> kAirSettings;
// "[AIR] <key> in larchwell.ini".
std::string AirSettingName(std::string_view key);
// Who the gap of such a setting concerns, and where the E-File Requirements
// tell whoever installs the program where each setting comes from.
inline constexpr std::string_view kAirSettingsWho = "Settings";
inline constexpr std::string_view kAirSettingsSection =
    "see \"Settings for whoever installs the program\" in the 1095 E-File Requirements on the Help menu";

// Writes the whole manifest document. Vendor contact and software id come
// from the settings (kAirSettings).
void WriteManifest(TextReport& out, lw::irs::GapList& gaps, const ManifestFacts& facts);

// Who a gap of the form-data file's name concerns.
inline constexpr const char* kFormDataFileWho = "Form-data file";
// Why a manifest cannot name the form-data file `name` of the family ('B'
// or 'C'): the IRS takes "1094B_Request_" or "1094C_Request_" of its family,
// the transmitter control code (`tcc`, when known), the UTC time stamp and
// "Z.xml" only. Empty when it can.
std::string FormDataNameFault(const std::string& name, char family, const std::optional<std::string>& tcc);

// The gaps a manifest of the family ('B' or 'C') would find before any file
// is written: each transmitter value that is missing or that the IRS would
// not take, and each [AIR] setting it files that is not set or not of its
// form. The receipt id counts when the row replaces a transmission and
// names one.
lw::irs::GapList TransmitterGaps(const EFileInfo& transmitter, char family);

// --- the form-data file of Forms 1094-B/1095-B ------------------------------------

// What one written form leaves in the database (library/records/efile_info.h).
using FiledForm = lw::FiledForm;

struct FormDataB {
    EFileInfo transmitter;
    CompanyGENInfo filer;
    std::string businessName; // the filer's name, or the test file's
    std::vector<int> keys;    // the selected employees, in list order
    // The employee of a key, read while its form is written, so that a file of
    // many thousand forms holds one employee at a time; a key without a
    // stored employee gives a record whose key is below 0.
    std::function<RecipientGENInfo(int key)> readEmployee;
    Numbering numbers;
    // Told the forms written so far before each next one; false stops the
    // writing, and the run then gives the file up.
    std::function<bool(std::size_t written)> step;
};

// Writes the whole form-data document, numbering the forms from `numbers`;
// gives the forms written, in file order.
std::vector<FiledForm> WriteFormDataB(TextReport& out, lw::irs::GapList& gaps, const FormDataB& input);

// What became of a run of a form-data report kind, for the box that ends it.
struct FormDataRun {
    bool kept = false;  // the file is complete and its numbering stored
    std::string detail; // the text of the box
    std::int64_t size = 0;
};

// Writes the form-data file of the current filer (currentCompanyPK) and the
// selected employees (selectedRecipientKeys) to the device's open file,
// closes it and stores the numbering the forms leave behind in one
// transaction, together with the file's path, name and size. Nothing is
// stored for a file with gaps, one that could not be written whole, or when
// the store fails; the caller then gives the file up.
// Inside Create E-File Now (a transaction joined, the e-file's wait window
// given as `work`) the run leaves the file unkept and the numbering
// uncommitted: the e-file keeps both files and commits once its manifest is
// written too.
FormDataRun RunFormDataB(TextReport& out, LongWork* work = nullptr);
// What a form-data run of Forms 1094-B/1095-B reads before its forms: the
// transmitter row, the filer (currentCompanyPK) and its counters, the name
// it files and the highlighted keys; the run sets the reader of the forms.
FormDataB FormDataInputB(EFileClass& efile);

// One transaction on the company database around a writer's run: every read
// of the run sees one state of the file and the file's lock is taken once,
// not once per statement. What the run stores inside it lasts only once
// Commit() succeeded; otherwise it is all rolled back. While another program
// holds the file the lock is waited for in the program's one wait window,
// whose Cancel, like a wait that runs out, leaves the run nothing to do:
// Refusal() then says why, for the run to stop with.
//
// Made while another is open, it joins that one instead: Create E-File Now
// holds one around the transmitter row and both of its files, so that its
// form-data file's numbering is stored only together with the manifest.
// A joined Commit() leaves the commit to the transaction joined;
// CommitAll() commits that one, for the run that completes the e-file.
class RunTransaction {
public:
    RunTransaction();
    RunTransaction(const RunTransaction&) = delete;
    RunTransaction& operator=(const RunTransaction&) = delete;
    ~RunTransaction();

    const std::string& Refusal() const { return refusal_; }
    bool Commit();
    bool CommitAll();
    bool Joined() const { return joined_; }
    // Whether this one holds the file: taken, not yet committed.
    bool Held() const { return transaction_ != nullptr; }

private:
    static RunTransaction*& Outermost();

    std::unique_ptr<ImportTransactionFacade> transaction_;
    std::string refusal_;
    bool joined_ = false;
};

// How long an e-file waits for another program that holds the company file
// before it says so and stores nothing (tests).
void SetEFileLockWait(int milliseconds);

// The caption of an e-file's wait windows, and what a Cancel in them leaves.
inline constexpr const char* kEFileWorkCaption = "Creating the E-File";
inline constexpr const char* kEFileCancelled =
    "Cancelled. No file was written and nothing of the e-file was stored.";

// The wait window of a form-data run, counting the forms written of `forms`.
LongWork FormDataWork(std::size_t forms);
// The window a run counts in: `shared` when the e-file gives its own, else a
// new form-data window made in `own`.
LongWork& FormDataWork(LongWork* shared, std::optional<LongWork>& own, std::size_t forms);

// Ends a form-data run once its document is written: takes the file's size,
// closes the device and gives the run's verdict. The file is kept only when
// it has no gaps, was written whole, the run's wait window was not cancelled,
// `store` stored the numbering its forms leave behind (with the file's size)
// and the run's transaction committed; it replaces the chosen file just
// before the commit, and the chosen file comes back should the commit fail.
// From the store on, the window's Cancel is greyed. In a joined transaction
// (Create E-File Now) the run ends with the numbering stored: the file is not
// kept and nothing is committed, and Cancel stays live for the manifest.
FormDataRun FinishFormDataRun(TextReport& out, const lw::irs::GapList& gaps, RunTransaction& transaction,
                              LongWork& work, const std::function<bool(std::uint32_t size)>& store,
                              const std::string& success);

} // namespace lw::air

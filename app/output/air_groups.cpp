/*
 * Writes the XML groups that the IRS AIR files share (addresses, person names, covered
 * individuals), putting each stored value through a lw::irs::GapList, which either returns the
 * value to write or records a gap. Alongside the writers it builds submission and record
 * identifiers, chooses a file's transmission type or the refusal that stops it, and makes
 * transmission UUIDs. A writer's run opens a RunTransaction before it writes and calls
 * FinishFormDataRun once the document is written; that call decides whether the file is kept, its
 * numbering stored and the transaction committed. Three pieces of process-wide state are shared:
 * the outermost RunTransaction pointer, which later RunTransactions join; the e-file lock wait;
 * and a UUID that tests can pin.
 */
#include "app/output/air_groups.h"

#include "app/common/blank_characters.h"
#include "app/common/builtin_lists.h"
#include "app/common/message_box.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/state/held_file_wait.h"
#include "app/state/write_lock_wait.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/database_holder.h"
#include "library/interface/efile_facade.h"

#include <QString>
#include <algorithm>
#include <filesystem>
#include <uuid/uuid.h>

namespace lw::air {
namespace {

using lw::irs::GapList;
using lw::irs::ValueType;

// Calendar order, index 0 for January, matching CoveredPerson::months, where CoveredPersonOf
// stores month m at index m - 1.
constexpr std::array<std::string_view, 12> kMonthTags = {
    "<p1:JanuaryInd>",   "<p1:FebruaryInd>", "<p1:MarchInd>",    "<p1:AprilInd>",
    "<p1:MayInd>",       "<p1:JuneInd>",     "<p1:JulyInd>",     "<p1:AugustInd>",
    "<p1:SeptemberInd>", "<p1:OctoberInd>",  "<p1:NovemberInd>", "<p1:DecemberInd>"};

// Only spaces and tabs are trimmed; an empty or all-blank text gives "". Example: "  AB12 \t" has
// first = 2 and last = 5, so substr(2, 4) gives "AB12".
std::string TrimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Who a refusal concerns: the first names of the list and how many more.
std::string NameList(const std::vector<std::string>& first, const std::vector<std::string>& then)
{
    // With 13 names the text lists the first 10, joined by ", ", and then adds " and 3 more".
    constexpr std::size_t kShown = 10;
    // The `first` list leads, so TransmissionTypeOf can name the original forms ahead of the
    // corrected ones.
    std::vector<std::string> all = first;
    all.insert(all.end(), then.begin(), then.end());
    std::string text;
    for (std::size_t i = 0; i < all.size() && i < kShown; ++i) {
        text += (i == 0 ? "" : ", ") + all[i];
    }
    if (all.size() > kShown) {
        text += " and " + std::to_string(all.size() - kShown) + " more";
    }
    return text;
}

// FinishFormDataRun shows this both when the store fails and when the commit fails.
constexpr const char* kNotStored =
    "The submission and record numbers could not be stored in the company database.";

// A function-local static: one per process, empty until SetTransmissionUuidForTests fills it.
std::optional<std::string>& PinnedUuid()
{
    static std::optional<std::string> uuid;
    return uuid;
}

} // namespace

// Example: prefix "p1:" and name "USAddressGrp" give "<p1:USAddressGrp>"; an empty prefix, as in
// kManifest.ext, gives the bare name.
std::string Tag(std::string_view prefix, std::string_view name)
{
    return "<" + std::string(prefix) + std::string(name) + ">";
}

std::string EndTag(std::string_view prefix, std::string_view name)
{
    return "</" + std::string(prefix) + std::string(name) + ">";
}

std::optional<std::string> TakeFiltered(GapList& gaps, ValueType type, std::string_view stored, bool required,
                                        const lw::irs::GapWho& who, std::string_view what)
{
    return gaps.TakeFiltered(type, stored, required, who, what);
}

std::optional<std::string> TakeEmployerName(GapList& gaps, std::string_view filed, std::string_view stored,
                                            const std::string& who)
{
    // The gap count taken before the call tells a refused name apart from a name that was taken.
    // The mending hint is added only when this call added a gap and the name filed is the
    // employer's stored one, so a differing test-file name gets no hint.
    const std::size_t before = gaps.Gaps().size();
    auto name = TakeFiltered(gaps, ValueType::BusinessNameLine1, filed, true, who, "name");
    if (!name && gaps.Gaps().size() != before && filed == stored) {
        gaps.Add(who, "correct the employer's name with Update Employer: the employer editor lets you change "
                      "a name the IRS filing cannot take, and the employees stay with the employer");
    }
    return name;
}

bool WriteFiltered(TextReport& out, GapList& gaps, std::string_view tag, ValueType type,
                   std::string_view stored, bool required, const lw::irs::GapWho& who, std::string_view what)
{
    // Callers use the answer; the ZIP writer, for one, writes the ZIP extension only after the
    // ZIP5 was written.
    const auto value = TakeFiltered(gaps, type, stored, required, who, what);
    if (value) {
        out.writeElement(tag, *value);
    }
    return value.has_value();
}

// A value made only of characters that filtering drops, with no unfiled character and no lost
// letter, counts as empty, so an optional group built from it is left out.
bool HoldsAnything(ValueType type, std::string_view value)
{
    return !lw::irs::Filtered(type, value).empty() || !lw::irs::UnfiledCharacter(value).empty() ||
           (lw::irs::IsNameOrPlace(type) && lw::irs::HoldsLostLetter(value));
}

std::string StateCodeText(std::string_view stored)
{
    // Blanks and the no-state entry give "", which the callers treat as a missing state.
    const std::string_view padded = lw::WithoutPaddingAround(stored);
    if (padded.empty() || padded == lw::kNoStateEntry) {
        return {};
    }
    // When FiledStateCode finds no code, the padding-stripped text is returned as it stands, and
    // the value rules then refuse it as a state.
    const std::string_view code = lw::FiledStateCode(stored);
    return std::string(code.empty() ? padded : code);
}

bool AddressGiven(const AirAddress& address)
{
    // The country and the foreign flag play no part here, and the state counts only through
    // StateCodeText, so blanks or "None" alone do not make an address given.
    return HoldsAnything(ValueType::Street, address.street) || HoldsAnything(ValueType::City, address.city) ||
           !StateCodeText(address.state).empty() || HoldsAnything(ValueType::Zip5, address.zip);
}

SponsorLines SponsorLinesOf(const CompanyGENInfo& filer, const RecipientGENInfo& employee)
{
    SponsorLines lines;
    lines.selfInsured = employee.getSelf();
    lines.copied = employee.getSponCheck();
    // A copied sponsor is built from the filer's fields with an empty country and foreign false,
    // so it is always written as a US address group.
    if (lines.copied) {
        lines.name = filer.getName();
        lines.ein = filer.getTaxID1();
        lines.address =
            AirAddress{filer.getAddress(), filer.getCity(), filer.getState(), filer.getZip(), {}, false};
    } else {
        lines.name = employee.getSName();
        lines.ein = employee.getSEIN();
        lines.address = AirAddress{
            employee.getSStreet(), employee.getSCity(), employee.getSState(), employee.getSZip(), {}, false};
    }
    return lines;
}

bool SponsorFiled(const SponsorLines& lines)
{
    // Self-insured takes precedence: a row that is both self-insured and copied files no sponsor.
    if (lines.selfInsured) {
        return false;
    }
    // The name needs only one character that is not blank (IsAllBlank), so a name of only
    // punctuation makes a typed sponsor filed.
    return lines.copied || !lw::IsAllBlank(lines.name) || HoldsAnything(ValueType::Ein, lines.ein) ||
           AddressGiven(lines.address);
}

MissingSponsorLines MissingSponsorLinesOf(const SponsorLines& lines)
{
    MissingSponsorLines missing;
    // A sponsor that is not filed answers with every flag false.
    if (!SponsorFiled(lines)) {
        return missing;
    }
    // What the writer takes as required and finds empty once filtered.
    missing.name = lw::IsAllBlank(lines.name);
    missing.ein = !HoldsAnything(ValueType::Ein, lines.ein);
    // Address parts are judged only once some part is given, matching WriteAddressGroup, which
    // requires all four US parts once the group is written.
    if (AddressGiven(lines.address)) {
        missing.street = !HoldsAnything(ValueType::Street, lines.address.street);
        missing.city = !HoldsAnything(ValueType::City, lines.address.city);
        missing.state = StateCodeText(lines.address.state).empty();
        missing.zip = !HoldsAnything(ValueType::Zip5, lines.address.zip);
    }
    return missing;
}

void WriteAddressGroup(TextReport& out, GapList& gaps, Prefixes ns, const AirAddress& address,
                       const std::string& who)
{
    if (!address.foreign) {
        out.writeLine(Tag(ns.ext, "USAddressGrp"));
        WriteFiltered(out, gaps, Tag(ns.ext, "AddressLine1Txt"), ValueType::Street, address.street, true, who,
                      "street");
        WriteFiltered(out, gaps, Tag(ns.common, "CityNm"), ValueType::City, address.city, true, who, "city");
        // "None", the state list's entry for no state, is no state typed: it
        // is told missing, never quoted.
        const std::string code = StateCodeText(address.state);
        // The code is what is taken. The stored state is passed along only when a code was found,
        // so a refusal can show what was typed, while blanks or "None" are reported as missing.
        if (const auto state =
                gaps.Take(ValueType::StateCode, code, true, who, "state",
                          code.empty() ? std::nullopt : std::optional<std::string_view>(address.state))) {
            out.writeElement(Tag(ns.ext, "USStateCd"), *state);
        }
        // The extension comes from the same stored ZIP text and is written only after the
        // five-digit code was taken.
        if (WriteFiltered(out, gaps, Tag(ns.common, "USZIPCd"), ValueType::Zip5, address.zip, true, who,
                          "ZIP code")) {
            const std::string extension = lw::irs::ZipExtension(address.zip);
            if (!extension.empty()) {
                out.writeElement(Tag(ns.common, "USZIPExtensionCd"), extension);
            }
        }
        out.writeLine(EndTag(ns.ext, "USAddressGrp"));
        // The return keeps a US address out of the foreign group below.
        return;
    }
    out.writeLine(Tag(ns.ext, "ForeignAddressGrp"));
    WriteFiltered(out, gaps, Tag(ns.ext, "AddressLine1Txt"), ValueType::Street, address.street, true, who,
                  "street");
    WriteFiltered(out, gaps, Tag(ns.common, "CityNm"), ValueType::ForeignCity, address.city, false, who,
                  "city");
    // The choice rests on the filtered length. "MX" is written as CountryCd; "Mexico" filters to
    // six characters and is written as CountryNm. In the foreign group the city, province and
    // postal code are optional, while the street and the country are required.
    if (lw::irs::Filtered(ValueType::CountryName, address.country).size() == 2) {
        WriteFiltered(out, gaps, Tag(ns.ext, "CountryCd"), ValueType::CountryCode, address.country, true, who,
                      "country");
    } else {
        WriteFiltered(out, gaps, Tag(ns.ext, "CountryNm"), ValueType::CountryName, address.country, true, who,
                      "country");
    }
    // The province keeps the stored punctuation its type allows; one it does
    // not is a gap.
    if (const auto province = gaps.Take(ValueType::ForeignProvince, lw::irs::ProvinceText(address.state),
                                        false, who, "province", address.state)) {
        out.writeElement(Tag(ns.ext, "ForeignProvinceNm"), *province);
    }
    // The postal code goes to Take unfiltered, unlike the street and city, so any character
    // outside its value rule becomes a gap.
    if (const auto postal = gaps.Take(ValueType::ForeignPostalCode, address.zip, false, who, "postal code")) {
        out.writeElement(Tag(ns.ext, "ForeignPostalCd"), *postal);
    }
    out.writeLine(EndTag(ns.ext, "ForeignAddressGrp"));
}

void WriteMailingAddress(TextReport& out, GapList& gaps, Prefixes ns, const AirAddress& address,
                         const std::string& who)
{
    // The same address group, wrapped; used where the form asks for a mailing address.
    out.writeLine(Tag(ns.ext, "MailingAddressGrp"));
    WriteAddressGroup(out, gaps, ns, address, who);
    out.writeLine(EndTag(ns.ext, "MailingAddressGrp"));
}

void WritePersonName(TextReport& out, GapList& gaps, Prefixes ns, std::string_view group,
                     std::string_view first, std::string_view middle, std::string_view last,
                     const std::string& who)
{
    // A missing first or last name only adds a gap. The group is still closed, so the document
    // stays well formed up to the point where the run gives it up.
    out.writeLine(Tag(ns.ext, group));
    WriteFiltered(out, gaps, Tag(ns.ext, "PersonFirstNm"), ValueType::PersonFirstName, first, true, who,
                  "first name");
    WriteFiltered(out, gaps, Tag(ns.ext, "PersonMiddleNm"), ValueType::PersonMiddleName, middle, false, who,
                  "middle name");
    WriteFiltered(out, gaps, Tag(ns.ext, "PersonLastNm"), ValueType::PersonLastName, last, true, who,
                  "last name");
    out.writeLine(EndTag(ns.ext, group));
}

namespace {

// What a row holds besides its names, each part of it named.
std::vector<std::string> RowDataOf(const CoveredPerson& person)
{
    // The parts are listed in the order the gap text names them: SSN, date of birth, months.
    std::vector<std::string> data;
    if (!lw::IsAllBlank(person.ssn)) {
        data.emplace_back("an SSN");
    }
    if (!lw::IsAllBlank(person.birthDate)) {
        data.emplace_back("a date of birth");
    }
    // The all-year flag or any single month counts as coverage.
    if (person.allYear || std::any_of(person.months.begin(), person.months.end(), [](bool m) { return m; })) {
        data.emplace_back("months of coverage");
    }
    return data;
}

// Whether a row's name is there: a letter or digit of any script, or a
// character the files cannot carry (an emoji), still counts, so that its gap
// is told rather than the person left out; one of only dashes or other
// punctuation is none, as an employee's is.
bool HasName(std::string_view name)
{
    // Unlike IsAllBlank, a name of only dashes counts as no name here.
    return lw::irs::HasLetterOrDigit(name) || !lw::irs::UnfiledCharacter(name).empty();
}

} // namespace

Presence PresenceOf(const CoveredPerson& person)
{
    const bool first = HasName(person.first);
    const bool last = HasName(person.last);
    // Examples: "Ann" and "Lee" give Present; "Ann" with a blank last name gives Incomplete; "-"
    // and "-" with nothing else give Absent, but the same names with an SSN give Incomplete.
    if (first && last) {
        return Presence::Present;
    }
    if (first || last) {
        return Presence::Incomplete;
    }
    // Names that show nothing do not make a row empty that holds a person.
    return RowDataOf(person).empty() ? Presence::Absent : Presence::Incomplete;
}

std::string MissingNameText(const CoveredPerson& person)
{
    const bool first = HasName(person.first);
    const bool last = HasName(person.last);
    std::string text = "needs both a first and a last name: the ";
    if (first || last) {
        // Example: a first name set and the last blank gives "needs both a first and a last name:
        // the last name is missing".
        return text + (first ? "last" : "first") + " name is missing";
    }
    text += "first name and the last name are missing, but the row holds ";
    const std::vector<std::string> data = RowDataOf(person);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Three parts give "an SSN, a date of birth and months of coverage"; two give "an SSN and
        // months of coverage".
        text += (i == 0 ? "" : (i + 1 == data.size() ? " and " : ", ")) + data[i];
    }
    return text;
}

void WriteCoveredIndividual(TextReport& out, GapList& gaps, const CoveredPerson& person,
                            const std::string& who)
{
    out.writeLine("<p1:CoveredIndividualGrp>");
    // MiddleInitial cuts the middle name before it reaches WritePersonName.
    WritePersonName(out, gaps, kFormData, "CoveredIndividualName", person.first, MiddleInitial(person.middle),
                    person.last, who);
    // The count taken before the identifiers separates a refused SSN or date of birth, which has
    // already added its own gap, from both being absent. Only the second case adds the "needs an
    // SSN or a date of birth" gap.
    const std::size_t before = gaps.Gaps().size();
    if (const auto ssn = TakeFiltered(gaps, ValueType::Tin, person.ssn, false, who, "SSN")) {
        out.writeElement("<p2:TINRequestTypeCd>", "INDIVIDUAL_TIN");
        out.writeElement("<p2:SSN>", *ssn);
    } else if (const auto born =
                   gaps.Take(ValueType::BirthDate, person.birthDate, false, who, "date of birth")) {
        out.writeElement("<p1:BirthDt>", *born);
    } else if (gaps.Gaps().size() == before) {
        gaps.Add(who, "needs an SSN or a date of birth");
    }
    // All-year takes precedence: the single months are not written when it is set.
    if (person.allYear) {
        out.writeElement("<p1:CoveredIndividualAnnualInd>", "1");
    } else if (std::any_of(person.months.begin(), person.months.end(), [](bool m) { return m; })) {
        out.writeLine("<p1:CoveredIndividualMonthlyIndGrp>");
        for (std::size_t month = 0; month < kMonthTags.size(); ++month) {
            if (person.months[month]) {
                out.writeElement(kMonthTags[month], "1");
            }
        }
        out.writeLine("</p1:CoveredIndividualMonthlyIndGrp>");
    } else {
        // Filed without months, the person would stand on the form as covered
        // for no month at all.
        gaps.Add(who, "no month of coverage: neither all 12 months nor any month is checked");
    }
    out.writeLine("</p1:CoveredIndividualGrp>");
}

Numbering StartNumbering(int storedSubmission, int storedRecord)
{
    // Example: stored counters 0 and 5 give submission counter 1 and record counter 5.
    return Numbering{std::max(storedSubmission, 1), std::max(storedRecord, 1)};
}

std::string UniqueSubmissionId(std::string_view receiptId, int submission)
{
    // Example: receipt id "ABC  " with submission 1 gives "ABC|1"; CorrectedUniqueRecordId("ABC",
    // 1, 7) gives "ABC|1|7".
    return TrimBlanks(receiptId) + "|" + std::to_string(submission);
}

std::string OriginalUniqueSubmissionId(std::string_view receiptId)
{
    // Numbering::submission is the constant 1, the number every file gives its Form 1094.
    return UniqueSubmissionId(receiptId, Numbering::submission);
}

std::string CorrectedUniqueRecordId(std::string_view receiptId, int submission, int record)
{
    return UniqueSubmissionId(receiptId, submission) + "|" + std::to_string(record);
}

TransmissionType TransmissionTypeOf(const FileKinds& kinds)
{
    std::vector<std::string> corrected;
    std::vector<std::string> original;
    // Each form's label goes into one of two lists by its corrected flag, so the refusals can name
    // both groups.
    for (const auto& [who, isCorrected] : kinds.forms) {
        (isCorrected ? corrected : original).push_back(who);
    }
    const bool correction = kinds.form1094Corrected || !corrected.empty();
    TransmissionType type;
    // The checks run in order and the first match decides. A corrected Form 1094-C that comes with
    // forms gets the second refusal, even when those forms mix corrected and original ones.
    if (kinds.replaceTransmission && kinds.replaceSubmission) {
        type.refusal =
            "\"This is a Replacement Transmission\" and \"This is a Replacement Submission\" are "
            "both checked. A file replaces either a rejected transmission or a rejected submission, "
            "never both: clear one of them in the e-file dialog.";
    } else if (kinds.form1094Corrected && !kinds.forms.empty()) {
        type.refusal =
            "The corrected Form 1094-C is filed alone, without Forms 1095-C. File these Forms 1095-C "
            "in a file of their own: " +
            NameList(original, corrected) + ".";
    } else if (!corrected.empty() && !original.empty()) {
        type.refusal =
            "Corrected and original forms cannot be filed in one file. File the corrected forms (" +
            NameList(corrected, {}) + ") and the original forms (" + NameList(original, {}) + ") separately.";
    } else if (correction && (kinds.replaceTransmission || kinds.replaceSubmission)) {
        type.refusal =
            "A replacement resends rejected original forms; corrected forms are filed as a "
            "correction. Clear the replacement box in the e-file dialog to file the corrected forms.";
    } else {
        // Reached only without a refusal. Corrected forms with no replacement box give "C", no
        // corrected forms with either box give "R", and neither gives "O".
        type.code = correction ? "C" : (kinds.replaceTransmission || kinds.replaceSubmission ? "R" : "O");
    }
    return type;
}

void ShowRunBox(const std::string& heading, const std::string& detail, int kind, bool tick)
{
    // The text and the tick flag are set on the shared message box before DoModal shows it. The
    // tick flag is not reset here, so every call sets it.
    lw::SetMessageBoxText("Larchwell Message", QString::fromStdString(heading),
                          QString::fromStdString(detail), kind, 0);
    lw::messageTickIcon = tick;
    lw::messageBox.DoModal();
}

bool StoreInOneTransaction(const std::function<bool()>& writes)
{
    try {
        // Returning without commit() leaves the guard to roll back. A CppSQLite3Exception thrown
        // by `writes` or by the commit becomes false; any other exception propagates.
        TransactionGuard guard(DatabaseHolder1095::companyDatabase);
        if (!writes()) {
            return false; // the guard rolls everything back
        }
        guard.commit();
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

namespace {
// File-static; read each time a RunTransaction starts its own transaction, so SetEFileLockWait
// affects only runs that start afterwards.
int efileLockWait = CppSQLite3DB::kDefaultBusyTimeoutMs;
} // namespace

void SetEFileLockWait(int milliseconds)
{
    efileLockWait = milliseconds;
}

RunTransaction*& RunTransaction::Outermost()
{
    // One pointer per process. Only a RunTransaction that took the lock registers here; any made
    // while it is set joins it.
    static RunTransaction* outermost = nullptr;
    return outermost;
}

RunTransaction::RunTransaction()
{
    // A joined RunTransaction holds no transaction of its own and no refusal.
    if (Outermost() != nullptr) {
        joined_ = true;
        return;
    }
    auto transaction = std::make_unique<ImportTransactionFacade>();
    switch (TakeWriteLock(*transaction, QStringLiteral("Creating the E-File"), efileLockWait,
                          QStringLiteral("The e-file is written once the other program has finished with the "
                                         "file. Cancel writes nothing."))) {
    case WriteLock::Taken:
        transaction_ = std::move(transaction);
        // The pointer is set only once the lock was taken, so a Busy, Cancelled or Failed run
        // never becomes the transaction that later ones join.
        Outermost() = this;
        break;
    case WriteLock::Busy:
        // The refusal names the cause in the e-file's one box.
        FileHeldSaid();
        refusal_ =
            std::string(kFileHeldText) +
            " No file was written and nothing of the e-file was stored. Create the file again when that "
            "program has finished.";
        break;
    case WriteLock::Cancelled:
        FileHeldSaid();
        refusal_ = "Cancelled while another program was using this company's file. No file was written and "
                   "nothing of the e-file was stored.";
        break;
    case WriteLock::Failed:
        break; // No open file: the run's reads fail on their own and say so.
    }
}

RunTransaction::~RunTransaction()
{
    // Clearing the pointer lets the next run open its own transaction. The rollback reaches only a
    // transaction that Commit has not reset.
    if (Outermost() == this) {
        Outermost() = nullptr;
    }
    if (transaction_) {
        transaction_->Rollbacktransaction();
    }
}

bool RunTransaction::Commit()
{
    // A joined run leaves the commit to the outermost one.
    if (joined_ || !transaction_) {
        return true;
    }
    // The pointer is cleared before the commit is tried, so even after a failed commit no later
    // RunTransaction joins this one.
    Outermost() = nullptr;
    // Committransaction reports success as 1.
    const bool committed = transaction_->Committransaction() == 1;
    // The reset keeps the destructor from rolling back what was committed, or from trying again
    // after a failed commit.
    transaction_.reset();
    return committed;
}

bool RunTransaction::CommitAll()
{
    if (!joined_) {
        return Commit();
    }
    // The transaction joined is gone once it has committed.
    return Outermost() == nullptr || Outermost()->Commit();
}

namespace {

// The manifest names and measures the form-data file as it was kept.
bool StoreFormDataFile(const std::string& path)
{
    // Both updates must succeed. The name is the last part of the path: "/tmp/out/Form.xml" gives
    // "Form.xml".
    EFileClass efile;
    return efile.UpdateFilePath(0, path) &&
           efile.UpdateFileName(0, std::filesystem::path(path).filename().string());
}

} // namespace

namespace {
// The form-data run's lines in its wait window.
constexpr const char* kFormDataLine = "Writing the form-data file";
// %1 and %2 are QString::arg placeholders, filled with the forms written so far and the total.
constexpr const char* kFormDataAmount = "%1 of %2 forms written";
} // namespace

LongWork FormDataWork(std::size_t forms)
{
    return LongWork(QString::fromUtf8(kEFileWorkCaption), QString::fromUtf8(kFormDataLine),
                    QString::fromUtf8(kFormDataAmount), forms);
}

LongWork& FormDataWork(LongWork* shared, std::optional<LongWork>& own, std::size_t forms)
{
    // The e-file's shared window takes precedence. Otherwise the window is built in the caller's
    // `own`, which must outlive the reference returned.
    if (shared != nullptr) {
        return *shared;
    }
    return own.emplace(QString::fromUtf8(kEFileWorkCaption), QString::fromUtf8(kFormDataLine),
                       QString::fromUtf8(kFormDataAmount), forms);
}

FormDataRun FinishFormDataRun(TextReport& out, const lw::irs::GapList& gaps, RunTransaction& transaction,
                              LongWork& work, const std::function<bool(std::uint32_t size)>& store,
                              const std::string& success)
{
    // The size is read before End() closes the device.
    const std::uint32_t size = out.fileSize();
    out.End();
    FormDataRun run;
    std::string reason;
    // A Cancel stops the run until the file takes its name; after that it
    // could only leave a file without its numbering.
    const bool cancelled = work.Cancelled();
    // Only a run with its own transaction greys Cancel; in a joined run Cancel stays live for the
    // manifest.
    if (!transaction.Joined()) {
        work.CannotStop();
    }
    // The checks run in order, so a cancelled run reports the Cancel even when it also has gaps.
    if (cancelled) {
        run.detail = kEFileCancelled;
    } else if (!gaps.Empty()) {
        run.detail = gaps.Text();
    } else if (out.WriteFailed()) {
        run.detail = out.NotWrittenText();
    } else if (!store(size) || !StoreFormDataFile(out.Path())) {
        run.detail = kNotStored;
    } else if (transaction.Joined()) {
        // The e-file keeps the file and commits with its manifest.
        run.kept = true;
        run.detail = success;
        // Only the joined branch reports the size, for the manifest that follows.
        run.size = size;
        return run;
    } else if (!out.Keep(reason)) {
        run.detail = out.NotWrittenText(reason);
    } else if (!transaction.Commit()) {
        // After a failed commit the file is discarded.
        out.Discard();
        run.detail = kNotStored;
    } else {
        run.kept = true;
        run.detail = success;
        return run;
    }
    // Every failure branch falls through to here and gets the same heading.
    run.detail = "The form-data file was not created.\n\n" + run.detail;
    return run;
}

bool FailRun(TextReport& report, const std::string& heading, const std::string& detail)
{
    // The file is ended before it is discarded, and the box comes last. The constant false lets
    // callers return this call directly.
    report.End();
    report.Discard();
    ShowRunBox(heading, detail, lw::kMessageError, false);
    return false;
}

std::string NewTransmissionUuid()
{
    // While a UUID is pinned, every call returns that same text.
    if (PinnedUuid()) {
        return *PinnedUuid();
    }
    uuid_t uuid;
    uuid_generate_random(uuid);
    // 36 characters of the 8-4-4-4-12 form plus the terminating NUL.
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

void SetTransmissionUuidForTests(std::optional<std::string> uuid)
{
    // Passing std::nullopt returns NewTransmissionUuid to random UUIDs.
    PinnedUuid() = std::move(uuid);
}

} // namespace lw::air

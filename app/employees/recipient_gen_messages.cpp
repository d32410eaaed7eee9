#include "app/employees/recipient_gen_messages.h"

#include "app/common/blank_characters.h"
#include "app/employees/covered_individual_messages.h"
#include "app/employees/employee_field_rules.h"
#include "app/employers/employer_field_rules.h"

#include <array>

namespace lw {

namespace {

// The responsible individual, in the order of the form: the date of birth's
// text depends on the SSN, and the country comes before the ZIP code.
constexpr int kDateOfBirthByte = 3;
// Messages go out in this table's order, not byte order, so middle name (67) is listed before last
// name (1) and SSN (2).
constexpr std::array<ByteMessage, 3> kBeforeDateOfBirth = {{
    {67, "Employee's Middle Name: Must be between 1 and 22 characters."},
    {1, "Employee's Last Name: Must be between 1 and 22 characters."},
    {2, "Employee's SSN: Must be of form XXX-XX-XXXX or XXXXXXXXX and if DOB is blank then SSN is must."},
}};
// The date-of-birth format text has a right single quotation mark.
constexpr const char* kDateOfBirthFormat =
    "Employee\u2019s Date of Birth: Invalid format. Format must be (YYYY-MM-DD).";
// Given when the date-of-birth byte failed but the record has an SSN, whatever the date's text is.
constexpr const char* kDateOfBirthNotNeeded = "Employee's DOB is not required if SSN is given.";
// The state has two bytes, 6 and 101, each with its own text.
constexpr std::array<ByteMessage, 7> kAfterDateOfBirth = {{
    {4, "Employee's Address: Must be between 1 and 35 characters."},
    {5, "Employee's City: Must be between 1 and 22 characters."},
    {6, "Employee's State - Please select a State or Province."},
    {101, "Employee's State - Must be between 1 and 25 characters."},
    {8, "Employee's Country: Must be between 1 and 15 characters and it should not have any numerics."},
    {7, "Employee's ZIP: Must be of form XXXXX or XXXXX-XXXX."},
    {9, "Employee's 'Origin of the policy' must be any value from 'A' to 'G' or 'a' to 'g'."},
}};
// The sponsor (Part II), checked where the filing judges it.
constexpr std::array<ByteMessage, 2> kSponsor = {{
    {kGenSponsorNameByte, kGenSponsorNameMessage},
    {kGenSponsorCityByte, "Employer's City (line 13): Must be between 1 and 22 characters."},
}};

// The rest of the sponsor's address and its EIN, by the employer editors'
// rules.
struct SponsorField {
    // Index into the validity bytes.
    int byte;
    const char* text;
    // The rule RuleNote explains when the field's text is not blank.
    EmployerFieldRule rule;
};
// Name and city stay in kSponsor, where TypedBusinessNameNote and FiledCityNote explain them;
// these four are explained by RuleNote.
constexpr std::array<SponsorField, 4> kSponsorFields = {{
    {kGenSponsorEinByte, "Employer's EIN (line 11): Must be of form XX-XXXXXXX or XXXXXXXXX.",
     EmployerFieldRule::EIN},
    {kGenSponsorStreetByte, "Employer's Address (line 12): Must be between 1 and 35 characters.",
     EmployerFieldRule::Street},
    {kGenSponsorStateByte,
     "Employer's State (line 14): Must be a state of the list, such as MN or Minnesota.",
     EmployerFieldRule::TypedState},
    {kGenSponsorZipByte, "Employer's ZIP (line 15): Must be of form XXXXX or XXXXX-XXXX.",
     EmployerFieldRule::UsZip},
}};

// Why a sponsor line left blank failed: the filing writes a sponsor whole.
QString SponsorMissingNote(const RecipientGENInfo& record, int byte)
{
    // Picks the sponsor text for the byte; any byte not named falls to the ZIP code, so byte 74
    // reads getSZip().
    const std::string& text = byte == kGenSponsorNameByte     ? record.getSName()
                              : byte == kGenSponsorEinByte    ? record.getSEIN()
                              : byte == kGenSponsorStreetByte ? record.getSStreet()
                              : byte == kGenSponsorCityByte   ? record.getSCity()
                              : byte == kGenSponsorStateByte  ? record.getSState()
                                                              : record.getSZip();
    // A field with text failed for its content, so no missing note: the caller then uses the
    // field's own rule note.
    if (!IsAllBlank(text)) {
        return {};
    }
    // With getSponCheck() set, every blank sponsor line is blamed on the employer's own record.
    if (record.getSponCheck()) {
        return QStringLiteral("Missing from the employer's own information, which Copy Employer Information "
                              "files. Enter it in the employer's editor.");
    }
    // Name and EIN get their own text; the four address lines share the all-or-none text.
    if (byte == kGenSponsorNameByte || byte == kGenSponsorEinByte) {
        return QStringLiteral("Missing. An employer on lines 10 to 15 is filed with its name and EIN.");
    }
    return QStringLiteral("Missing. The employer's street, city, state and ZIP code (lines 12 to 15) are "
                          "filed together: enter each of them or none.");
}

// The first-name message of line 37 has no final full stop.
constexpr CoveredMessageRule kGenCoveredRule = {
    18, kGenFirstCoveredLine, kGenCoveredNameBase, kGenCoveredLastNameBase, kGenCoveredMonthsBase, 37};

} // namespace

std::vector<QString> GenEmployeeMessages(const std::vector<unsigned char>& validity,
                                         const RecipientGENInfo& record)
{
    std::vector<QString> messages;
    // The lambda gives each failed byte its note: a person-name note for middle (67) and last name
    // (1), none for the SSN.
    AddByteMessages(messages, validity, kBeforeDateOfBirth, [&record](int byte) {
        if (byte == 67) {
            return FiledPersonNameNote(QString::fromStdString(record.getMName()));
        }
        return byte == 1 ? FiledPersonNameNote(QString::fromStdString(record.getLName())) : QString();
    });
    // The date of birth is handled apart because its text depends on the SSN. SSN present gives
    // the not-needed text. Otherwise a range reason from BirthDateRangeReason, if any, is used,
    // else the format text.
    if (validity.at(kDateOfBirthByte) == 0) {
        const QString range = BirthDateRangeReason(QString::fromStdString(record.getDOB()));
        if (!record.getSSN().empty()) {
            messages.push_back(QString::fromUtf8(kDateOfBirthNotNeeded));
        } else if (!range.isEmpty()) {
            messages.push_back(QStringLiteral("Employee's Date of Birth: ") + range);
        } else {
            messages.push_back(QString::fromUtf8(kDateOfBirthFormat));
        }
    }
    AddByteMessages(messages, validity, kAfterDateOfBirth, [&record](int byte) {
        // Byte and record go to PlaceNote with the bytes 4, 5, 101 and 8.
        return PlaceNote(byte, {4, 5, 101, 8}, record);
    });
    // In kSponsor a byte other than the name is the city, so it falls to FiledCityNote.
    AddByteMessages(messages, validity, kSponsor, [&record](int byte) {
        if (QString missing = SponsorMissingNote(record, byte); !missing.isEmpty()) {
            return missing;
        }
        if (byte == kGenSponsorNameByte) {
            return TypedBusinessNameNote(QString::fromStdString(record.getSName()));
        }
        return FiledCityNote(QString::fromStdString(record.getSCity()));
    });
    // Each failed sponsor field gives one line, its text joined with a missing note or, failing
    // that, its rule's note on the stored text.
    for (const SponsorField& field : kSponsorFields) {
        if (validity.at(static_cast<std::size_t>(field.byte)) == 0) {
            const std::string& text = field.byte == kGenSponsorEinByte      ? record.getSEIN()
                                      : field.byte == kGenSponsorStreetByte ? record.getSStreet()
                                      : field.byte == kGenSponsorStateByte  ? record.getSState()
                                                                            : record.getSZip();
            QString note = SponsorMissingNote(record, field.byte);
            if (note.isEmpty()) {
                note = RuleNote(field.rule, QString::fromStdString(text));
            }
            messages.push_back(FailedFieldLine(QString::fromUtf8(field.text), note));
        }
    }
    // A list of the record's own bytes alone has no such byte.
    if (validity.size() > kGenCoveredIndividualByte && validity[kGenCoveredIndividualByte] == 0) {
        messages.push_back(QString::fromUtf8(kGenNoCoveredIndividualMessage));
    }
    // Each accessor reads individual k's text from the record, so the covered messages can judge
    // names and dates of birth.
    AddCoveredIndividualMessages(
        messages, validity, kGenCoveredRule,
        {[&record](int k) { return record.getSSN(k); }, [&record](int k) { return record.getCName(k); },
         [&record](int k) { return record.getCLName(k); }, [&record](int k) { return record.getDOB(k); },
         [&record](int k) { return record.getCMName(k); }});
    return messages;
}

} // namespace lw

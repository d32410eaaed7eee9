/*
 * Converts the employer selected in the main window, with all its employees, between the ALE
 * records and the General records. The tables pair each field's getter and setter on both record
 * types. ToGeneral, ToAle and CopyCoveredIndividuals walk those tables, and on the way to ALE,
 * ForAle cuts first and last names to the filed length and shortens middle names to an initial.
 * RunConversion takes the file's write lock, runs the conversion under a wait window, then commits
 * or rolls back and shows one outcome box. Each question dialog's Yes calls RunConversion, and the
 * General-to-ALE path also collects the names it cut for its success box.
 */
#include "app/employers/employer_conversion.h"

#include "app/common/blank_characters.h"
#include "app/common/error_dialog.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/long_work.h"
#include "app/state/write_lock_wait.h"
#include "library/database/sqlite_wrapper.h"
#include "library/interface/employer_conversion.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace lw {

using ui::ControlKind;
using ui::DialogTemplate;
namespace style = ui::style;

// clang-format off
const std::vector<EmployerTextPair> kEmployerTextPairs = {
    {"Name", "Name", &CompanyALEInfo::getName, &CompanyALEInfo::setName, &CompanyGENInfo::getName, &CompanyGENInfo::setName},
    {"EIN", "TaxID1", &CompanyALEInfo::getEIN, &CompanyALEInfo::setEIN, &CompanyGENInfo::getTaxID1, &CompanyGENInfo::setTaxID1},
    {"Street", "Address", &CompanyALEInfo::getStreet, &CompanyALEInfo::setStreet, &CompanyGENInfo::getAddress, &CompanyGENInfo::setAddress},
    {"City", "City", &CompanyALEInfo::getCity, &CompanyALEInfo::setCity, &CompanyGENInfo::getCity, &CompanyGENInfo::setCity},
    {"State", "State", &CompanyALEInfo::getState, &CompanyALEInfo::setState, &CompanyGENInfo::getState, &CompanyGENInfo::setState},
    {"Zip", "Zip", &CompanyALEInfo::getZip, &CompanyALEInfo::setZip, &CompanyGENInfo::getZip, &CompanyGENInfo::setZip},
    {"Country", "Country", &CompanyALEInfo::getCountry, &CompanyALEInfo::setCountry, &CompanyGENInfo::getCountry, &CompanyGENInfo::setCountry},
    {"Contact", "Contact", &CompanyALEInfo::getContact, &CompanyALEInfo::setContact, &CompanyGENInfo::getContact, &CompanyGENInfo::setContact},
    {"Contact1", "Contact1", &CompanyALEInfo::getContact1, &CompanyALEInfo::setContact1, &CompanyGENInfo::getContact1, &CompanyGENInfo::setContact1},
    {"ContactPhone", "ContactPhone", &CompanyALEInfo::getContactPhone, &CompanyALEInfo::setContactPhone, &CompanyGENInfo::getContactPhone, &CompanyGENInfo::setContactPhone},
};

// The not-in-US flag is not a string, so ToAle copies it as it is and never passes it through
// ForAle.
const std::vector<EmployerFlagPair> kEmployerFlagPairs = {
    {"alecomp_notus_check", "not_US_gencheck", &CompanyALEInfo::getalecomp_notus_check, &CompanyALEInfo::setalecomp_notus_check,
     &CompanyGENInfo::getnot_US_gencheck, &CompanyGENInfo::setnot_US_gencheck},
};

// On the way to ALE, Name and LName keep only as much as the filing takes, and MName becomes its
// initial; on the way to General, every text is copied unchanged.
const std::vector<EmployeeTextPair> kEmployeeTextPairs = {
    {"Name", "Name", &RecipientALEInfo::getName, &RecipientALEInfo::setName, &RecipientGENInfo::getName, &RecipientGENInfo::setName, ToAleRule::FiledName},
    {"MName", "MName", &RecipientALEInfo::getMName, &RecipientALEInfo::setMName, &RecipientGENInfo::getMName, &RecipientGENInfo::setMName, ToAleRule::FirstCharacter},
    {"LName", "LName", &RecipientALEInfo::getLName, &RecipientALEInfo::setLName, &RecipientGENInfo::getLName, &RecipientGENInfo::setLName, ToAleRule::FiledName},
    {"SSN", "SSN", &RecipientALEInfo::getSSN, &RecipientALEInfo::setSSN, &RecipientGENInfo::getSSN, &RecipientGENInfo::setSSN},
    {"Street", "Street", &RecipientALEInfo::getStreet, &RecipientALEInfo::setStreet, &RecipientGENInfo::getStreet, &RecipientGENInfo::setStreet},
    {"City", "City", &RecipientALEInfo::getCity, &RecipientALEInfo::setCity, &RecipientGENInfo::getCity, &RecipientGENInfo::setCity},
    {"State", "State", &RecipientALEInfo::getState, &RecipientALEInfo::setState, &RecipientGENInfo::getState, &RecipientGENInfo::setState},
    {"Zip", "Zip", &RecipientALEInfo::getZip, &RecipientALEInfo::setZip, &RecipientGENInfo::getZip, &RecipientGENInfo::setZip},
    {"Country", "Country", &RecipientALEInfo::getCountry, &RecipientALEInfo::setCountry, &RecipientGENInfo::getCountry, &RecipientGENInfo::setCountry},
};

const std::vector<EmployeeFlagPair> kEmployeeFlagPairs = {
    {"address_alerec_notus", "recnotinusstate", &RecipientALEInfo::getaddress_alerec_notus, &RecipientALEInfo::setaddress_alerec_notus,
     &RecipientGENInfo::getsetrecnotinusstate, &RecipientGENInfo::setrecnotinusstate},
};

// Fields of each covered individual, read and written per slot; CopyCoveredIndividuals copies them
// for every slot, in whichever direction the conversion goes.
const std::vector<EmployeeSlotPair> kEmployeeSlotPairs = {
    {"CName", &RecipientALEInfo::getCName, &RecipientALEInfo::setCName, &RecipientGENInfo::getCName, &RecipientGENInfo::setCName},
    {"CMName", &RecipientALEInfo::getCMName, &RecipientALEInfo::setCMName, &RecipientGENInfo::getCMName, &RecipientGENInfo::setCMName},
    {"CLName", &RecipientALEInfo::getCLName, &RecipientALEInfo::setCLName, &RecipientGENInfo::getCLName, &RecipientGENInfo::setCLName},
    {"SSN", &RecipientALEInfo::getSSN, &RecipientALEInfo::setSSN, &RecipientGENInfo::getSSN, &RecipientGENInfo::setSSN},
    {"DOB", &RecipientALEInfo::getDOB, &RecipientALEInfo::setDOB, &RecipientGENInfo::getDOB, &RecipientGENInfo::setDOB},
};
// clang-format on

namespace {

// The first characters of a UTF-8 text, counted as the program's texts
// count them (UTF-16 units: a character beyond the first 65,536 counts two).
// A text that is short enough, or whose cut falls between two characters, is
// measured and cut in its own bytes; only a cut inside a character of two
// units goes through QString, which cuts it as it always did.
std::string FirstCharacters(const std::string& text, int count)
{
    // Counts UTF-16 units, not bytes. Example with count 1 and "Ab": 'A' brings units to 1, then
    // 'b' would make 2, units equals count, and the result is the first byte, "A".
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // A byte of the form 10xxxxxx continues the character before it, so it adds no unit.
        if ((byte & 0xC0) == 0x80) {
            continue; // within a character
        }
        // A lead byte of 0xF0 or more starts a four-byte character, which is two UTF-16 units;
        // every other lead byte is one.
        const std::size_t width = byte >= 0xF0 ? 2 : 1;
        if (units + width > static_cast<std::size_t>(count)) {
            // Exactly full, so the cut falls between two characters and the bytes before this one
            // are the answer.
            if (units == static_cast<std::size_t>(count)) {
                return text.substr(0, at);
            }
            // Only one unit is left for a two-unit character, so the cut is handed to
            // QString::left.
            const QString whole = QString::fromStdString(text);
            return whole.size() <= count ? text : whole.left(count).toStdString();
        }
        units += width;
    }
    return text;
}

// The longest start of a person's name, cut between two characters, of
// which the filing writes at most its length: "Stra\u00DFenmeister-Kleinz"
// (22 as filed) keeps "Stra\u00DFenmeister-Klei", 20 as filed.
std::string LongestFiledStart(const std::string& text)
{
    // Drops one whole character from the end per round, so the first start that passes is the
    // longest. If no start passes, the result is empty.
    for (std::size_t end = text.size(); end > 0;) {
        do {
            --end;
        } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
        std::string start = text.substr(0, end);
        if (IsFiledPersonNameLength(start)) {
            return start;
        }
    }
    return {};
}

std::string ForAle(const std::string& text, ToAleRule rule)
{
    switch (rule) {
    case ToAleRule::FiledName:
        // Counted as filed, so that "O'Brien" counts six and is never cut
        // for a letter the filing leaves out, and a cut name is one whose
        // length the filing takes.
        return IsFiledPersonNameLength(text) ? text : LongestFiledStart(text);
    case ToAleRule::FirstCharacter:
        // The initial of the name as written: blanks before it are no
        // letter (" Ann" gives "A").
        return FirstCharacters(std::string(WithoutBlanksAround(text)), 1);
    case ToAleRule::Keep:
        break;
    }
    return text;
}

// Copies each pair's ALE value straight into the General record, with no cutting.
template <class Ale, class Gen, class Pairs> void ToGeneral(const Ale& from, Gen& to, const Pairs& pairs)
{
    for (const auto& pair : pairs) {
        (to.*pair.genSet)((from.*pair.aleGet)());
    }
}

template <class Ale, class Gen, class Pairs> void ToAle(const Gen& from, Ale& to, const Pairs& pairs)
{
    for (const auto& pair : pairs) {
        // Only string fields go through ForAle with the pair's rule. Any other getter result, such
        // as a flag, is set as it is read.
        if constexpr (std::is_same_v<decltype((from.*pair.genGet)()), std::string>) {
            (to.*pair.aleSet)(ForAle((from.*pair.genGet)(), pair.toAle));
        } else {
            (to.*pair.aleSet)((from.*pair.genGet)());
        }
    }
}

template <class From, class To> void CopyCoveredIndividuals(const From& from, To& to)
{
    // Slots are counted from 1 and periods from 0. For each slot, the slot's fields are copied
    // first, then its covered flag for every period.
    for (int slot = 1; slot <= records::kSlotCount; ++slot) {
        for (const EmployeeSlotPair& pair : kEmployeeSlotPairs) {
            // The direction follows the source type: from an ALE recipient the General setters are
            // used, otherwise the ALE ones.
            if constexpr (std::is_same_v<From, RecipientALEInfo>) {
                (to.*pair.genSet)(slot, (from.*pair.aleGet)(slot));
            } else {
                (to.*pair.aleSet)(slot, (from.*pair.genGet)(slot));
            }
        }
        for (int period = 0; period < records::kPeriodCount; ++period) {
            to.setCovered(period, slot, from.getCovered(period, slot));
        }
    }
}

// Question and success boxes share one layout: the logo, one line of text under
// it and their buttons.
DialogTemplate QuestionTemplate(int id, const char* text)
{
    // Yes is IDOK and the default button, so Enter answers Yes; No is IDCANCEL.
    return {id,
            "Confirmation",
            286,
            86,
            {
                {ui::kNoId, ControlKind::Icon, "271", 12, 6, 120, 22},
                {ui::kNoId, ControlKind::Static, text, 12, 34, 262, 12},
                {ui::IDOK, ControlKind::PushButton, "Yes", 86, 60, 50, 14, style::kDefault},
                {ui::IDCANCEL, ControlKind::PushButton, "No", 150, 60, 50, 14},
            }};
}

constexpr int kCutNamesNote = 100;
constexpr int kCutNamesList = 101;

// The success box; one of a conversion that cut names is larger: the names
// follow its line, in a box of their own that scrolls when there are many.
DialogTemplate DoneTemplate(int id, const char* text, bool listsCutNames = false)
{
    // A box that lists names grows from 286×86 to 360×214. The list edit then spans y 72 to 182,
    // above the OK button at y 188.
    const int width = listsCutNames ? 360 : 286;
    const int height = listsCutNames ? 214 : 86;
    DialogTemplate box{id,
                       "Confirmation",
                       width,
                       height,
                       {
                           {ui::kNoId, ControlKind::Icon, "271", 12, 6, 120, 22},
                           {ui::kNoId, ControlKind::Static, text, 12, 34, width - 24, 12},
                       }};
    if (listsCutNames) {
        box.controls.push_back({kCutNamesNote, ControlKind::Static, "", 12, 50, width - 24, 20});
        box.controls.push_back({kCutNamesList, ControlKind::Edit, "", 12, 72, width - 24, 110,
                                style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder});
    }
    // The OK button is centred: (286−50)/2 = 118 in the small box, (360−50)/2 = 155 in the large
    // one.
    box.controls.push_back(
        {ui::IDOK, ControlKind::PushButton, "OK", (width - 50) / 2, height - 26, 50, 14, style::kDefault});
    return box;
}

constexpr const char* kGeneralToAleDoneText = "General to ALE conversion Successfully Completed";

// Gives "Last, First", the form used on both sides of a cut-name line.
QString PersonName(const std::string& last, const std::string& first)
{
    return QString::fromStdString(last) + QStringLiteral(", ") + QString::fromStdString(first);
}

void ShowConversionOutcome(const char* caption, const QString& text)
{
    // The outcome goes through the program's shared errorDialog: its message is set first, then it
    // is shown modally.
    setMessage(nullptr, QString::fromUtf8(caption), text, 0);
    errorDialog.DoModal();
}

void ShowConversionOutcome(const char* caption, const char* text)
{
    ShowConversionOutcome(caption, QString::fromUtf8(text));
}

// How long the write lock is waited for; it starts at the database's default busy timeout, and
// SetConversionLockWait replaces it.
int lockWait = CppSQLite3DB::kDefaultBusyTimeoutMs;

// Whether the employer read is the selected one, which the conversion moves.
template <class Employer> bool IsSelected(const Employer& employer)
{
    // A negative currentCompanyPK means nothing is selected. A record read under the lock that
    // does not carry the selected PK makes the conversion return 0, which rolls back.
    return currentCompanyPK >= 0 && employer.getPK() == currentCompanyPK;
}

constexpr const char* kConvertingCaption = "Converting the Employer";

// Reads and converts the employer under the file's write lock, taken through
// the program's one wait for another program's write, then shows the success
// box, or says that nothing was converted. The conversion's wait window
// counts the employees moved of those `count` finds under the lock; a Cancel
// there or in the lock's wait rolls everything back, and from the commit on
// Cancel is greyed.
template <class Count, class Convert, class ShowDone>
void RunConversion(const QString& line, Count count, Convert convert, ShowDone showDone)
{
    ImportTransactionFacade transaction;
    // Every result other than Taken shows its own box and returns, so nothing below runs without
    // the lock.
    switch (TakeWriteLock(transaction, QString::fromUtf8(kConvertingCaption), lockWait)) {
    case WriteLock::Taken:
        break;
    case WriteLock::Cancelled:
        // Cancelled while it waited for another program: the box says so.
        FileHeldSaid();
        ShowConversionOutcome(kConversionCancelledCaption, ConversionHeldText());
        return;
    // Still held by another program after the wait: this is reported as a failure, with the same
    // held-file text as a cancel.
    case WriteLock::Busy:
        FileHeldSaid();
        ShowConversionOutcome(kConversionFailedCaption, ConversionHeldText());
        return;
    default:
        ShowConversionOutcome(kConversionFailedCaption, kConversionFailedText);
        return;
    }
    bool committed = false;
    bool cancelled = false;
    {
        using Stage = EmployerConversionClass::Stage;
        // The total comes from `count`, run here after the lock is taken; a negative count is
        // shown as 0.
        LongWork work(QString::fromUtf8(kConvertingCaption), QStringLiteral("Reading the employees"),
                      QStringLiteral("%1 of %2 employees read"),
                      static_cast<std::uint64_t>(std::max(count(), 0)));
        bool reading = true;
        // The step callback swaps the window's texts once, at the first Converting stage, from
        // reading to converting. Its return value comes from work.Step and is passed back to the
        // conversion.
        const int converted = convert([&](Stage stage, std::size_t done) {
            if (stage == Stage::Converting && reading) {
                reading = false;
                work.Window().SetTexts(line, QStringLiteral("%1 of %2 employees converted"));
            }
            return work.Step(done);
        });
        // Commits only when the conversion returned exactly 1 and no Cancel came. CannotStop comes
        // before the commit, so a Cancel cannot arrive during it.
        if (converted == 1 && !work.Cancelled()) {
            work.CannotStop();
            committed = transaction.Committransaction() == 1;
        } else {
            transaction.Rollbacktransaction();
        }
        // A cancelled run counts as cancelled only when nothing was committed. A failed commit
        // without a Cancel falls through to the failure box.
        cancelled = !committed && work.Cancelled();
    }
    // The LongWork block has ended by here, so the wait window object is destroyed before any
    // outcome box is shown.
    if (cancelled) {
        ShowConversionOutcome(kConversionCancelledCaption, kConversionCancelledText);
    } else if (!committed) {
        ShowConversionOutcome(kConversionFailedCaption, kConversionFailedText);
    } else {
        showDone();
    }
}

} // namespace

QString ConversionHeldText()
{
    // The held-file text is prefixed with blank lines and spaces, then followed by a sentence
    // saying nothing was converted.
    return QStringLiteral("\n\n\n            ") + QString::fromUtf8(kFileHeldText) +
           QStringLiteral(" Nothing was converted.");
}

void SetConversionLockWait(int milliseconds)
{
    lockWait = milliseconds;
}

CompanyGENInfo GeneralEmployerFrom(const CompanyALEInfo& employer)
{
    // The employer's text fields and its not-in-US flag are copied as they are; nothing is cut on
    // this side.
    CompanyGENInfo filer;
    ToGeneral(employer, filer, kEmployerTextPairs);
    ToGeneral(employer, filer, kEmployerFlagPairs);
    return filer;
}

CompanyALEInfo AleEmployerFrom(const CompanyGENInfo& filer)
{
    CompanyALEInfo employer;
    // Text fields pass through ForAle with their pair's rule; the flag is copied unchanged.
    ToAle(filer, employer, kEmployerTextPairs);
    ToAle(filer, employer, kEmployerFlagPairs);
    return employer;
}

RecipientGENInfo GeneralEmployeeFrom(const RecipientALEInfo& employee)
{
    RecipientGENInfo recipient;
    ToGeneral(employee, recipient, kEmployeeTextPairs);
    ToGeneral(employee, recipient, kEmployeeFlagPairs);
    // Covered individuals come after the recipient's own fields and flag.
    CopyCoveredIndividuals(employee, recipient);
    return recipient;
}

std::optional<QString> NameCutForAle(const RecipientGENInfo& recipient)
{
    // Only FiledName fields count as cut; a middle name reduced to its initial never makes a line.
    const bool cut = std::any_of(kEmployeeTextPairs.begin(), kEmployeeTextPairs.end(), [&](const auto& pair) {
        const std::string& text = (recipient.*pair.genGet)();
        return pair.toAle == ToAleRule::FiledName && ForAle(text, pair.toAle) != text;
    });
    if (!cut) {
        return std::nullopt;
    }
    return PersonName(recipient.getLName(), recipient.getName()) + QStringLiteral("  is now  ") +
           PersonName(ForAle(recipient.getLName(), ToAleRule::FiledName),
                      ForAle(recipient.getName(), ToAleRule::FiledName));
}

RecipientALEInfo AleEmployeeFrom(const RecipientGENInfo& recipient)
{
    RecipientALEInfo employee;
    ToAle(recipient, employee, kEmployeeTextPairs);
    ToAle(recipient, employee, kEmployeeFlagPairs);
    CopyCoveredIndividuals(recipient, employee);
    // Empage is set to 0 on every converted employee rather than taken from the General record.
    employee.setEmpage(0);
    return employee;
}

// --- the question dialogs and their success boxes ----------------------------------

ConvertALEtoGeneral::ConvertALEtoGeneral()
    : Dialog(QuestionTemplate(kConvertAleToGeneralDialog,
                              "Are you sure you want to convert  ALE to General Employer."))
{
    InstallProgramIcons();
    // Only Yes is bound here; No uses the dialog's own handling of IDCANCEL.
    OnCommand(ui::IDOK, [this] { OnYes(); });
}

void ConvertALEtoGeneral::OnYes()
{
    // The question box is ended first, so it has closed before the lock wait and the wait window
    // appear.
    EndDialog(kConvertAleToGeneralDialog);
    RunConversion(
        QStringLiteral("Converting the ALE employer and its employees to General"),
        [] { return recipientALEFacade.GetRecipientListCount(currentCompanyPK); },
        [](const EmployerConversionClass::Step& step) {
            // The employer is read again inside the conversion, under the lock, so a change made
            // before the lock was taken is seen.
            const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(currentCompanyPK);
            if (!IsSelected(employer)) {
                return 0;
            }
            return EmployerConversionClass().ConvertALEtoGeneral(
                employer.getPK(), GeneralEmployerFrom(employer), GeneralEmployeeFrom, step);
        },
        [] {
            ALEtoGeneralConfirmation done;
            done.DoModal();
        });
}

ConvertGeneraltoALE::ConvertGeneraltoALE()
    : Dialog(QuestionTemplate(kConvertGeneralToAleDialog,
                              "Are you sure you want to convert General to ALE Employer."))
{
    InstallProgramIcons();
    OnCommand(ui::IDOK, [this] { OnYes(); });
}

void ConvertGeneraltoALE::OnYes()
{
    // The question box is ended first, just as in the ALE-to-General path.
    EndDialog(kConvertGeneralToAleDialog);
    // The names the conversion cut are those of the employees it read
    // under the lock.
    std::vector<QString> cutNames;
    RunConversion(
        QStringLiteral("Converting the General employer and its employees to ALE"),
        [] { return recipientGENFacade.GetRecipientListCount(currentCompanyPK); },
        [&cutNames](const EmployerConversionClass::Step& step) {
            const CompanyGENInfo filer = companyGENFacade.CompanytoViewInfo(currentCompanyPK);
            if (!IsSelected(filer)) {
                return 0;
            }
            return EmployerConversionClass().ConvertGeneraltoALE(
                filer.getPK(), AleEmployerFrom(filer),
                [&cutNames](const RecipientGENInfo& recipient) {
                    // This runs for each employee the conversion reads. Names are gathered even
                    // when the run later rolls back, but the success box, and so the list, is
                    // shown only after a commit.
                    if (std::optional<QString> line = NameCutForAle(recipient)) {
                        cutNames.push_back(std::move(*line));
                    }
                    return AleEmployeeFrom(recipient);
                },
                step);
        },
        [&cutNames] {
            // The names are moved into the box, so cutNames is empty afterwards.
            GeneraltoALEConfirmation done(std::move(cutNames));
            done.DoModal();
        });
}

ALEtoGeneralConfirmation::ALEtoGeneralConfirmation()
    : Dialog(
          DoneTemplate(kAleToGeneralDoneDialog, " ALE to General Employer conversion Successfully Completed"))
{
    InstallProgramIcons();
}

GeneraltoALEConfirmation::GeneraltoALEConfirmation(std::vector<QString> cutNames)
    : Dialog(DoneTemplate(kGeneralToAleDoneDialog, kGeneralToAleDoneText, !cutNames.empty())),
      cutNames_(std::move(cutNames))
{
    InstallProgramIcons();
}

bool GeneraltoALEConfirmation::OnInitDialog()
{
    // Without cut names, the box was laid out without the note and the list, so there is nothing
    // to fill.
    if (cutNames_.empty()) {
        return true;
    }
    const qsizetype count = static_cast<qsizetype>(cutNames_.size());
    // The singular and plural forms are chosen by count. With 3 names the note reads "The names of
    // 3 employees were longer than the … characters … and were cut:".
    const QString names = count == 1 ? QStringLiteral("The name of 1 employee was")
                                     : QStringLiteral("The names of %1 employees were").arg(count);
    SetText(kCutNamesNote, names + QStringLiteral(" longer than the %1 characters Form 1095-C takes for a "
                                                  "first or last name, and %2 cut:")
                                       .arg(kFiledPersonNameLength)
                                       .arg(count == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    QString lines;
    for (const QString& line : cutNames_) {
        // The lines are joined with "\n" and have no trailing newline.
        lines += (lines.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    SetText(kCutNamesList, lines);
    return true;
}

} // namespace lw

/*
 * Runs the dialog where the clerk enters the transmitter's details for an electronic filing,
 * checks them, stores them as row 0 of the company database and then writes the filing. The form
 * is laid out from tables: kTexts ties each text box to its label, typing limit and EFileInfo
 * getter and setter, and kTransmitterChecks ties each checked control to its messages and value
 * kind, in the same order as checkPassed and checkedEmpty. loadFromEFileInfo copies editedInfo
 * into the boxes and saveToEFileInfo copies the boxes back. createEFile validates, saves, checks
 * for held files, missing values and receipt ids, stores the row in a transaction, and only then
 * writes the files.
 */
#include "app/output/efile_dialog.h"

#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/common/typing_limits.h"
#include "app/common/validators.h"
#include "app/employers/employer_field_rules.h"
#include "app/output/air_groups.h"
#include "app/output/efile_judgement.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/output_device.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "app/state/state_box.h"

#include <QKeyEvent>
#include <algorithm>
#include <set>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;
using namespace efile;

namespace {

// The transmitter's details are a single row, read and written at index 0.
constexpr int kTransmitterRow = 0;
constexpr const char* kRowNotStored =
    "The transmitter's details could not be stored in the company database. Nothing was written or stored.";

// The texts of the dialog: control, label, typing limit and the transmitter
// field it shows. The state box and the receipt id are handled on their own.
struct TransmitterText {
    int id;
    const char* label;
    int limit;
    // Member-function pointers, called as (editedInfo.*get)(), so one entry in kTexts gives a box
    // its load, save, typing limit and font with no other code.
    std::string (EFileInfo::*get)() const;
    void (EFileInfo::*set)(std::string);
};

// This order only drives the load, save and limit loops; the form's top-to-bottom order comes from
// kRowOrder. The state drop-down and the receipt id are left out because they are filled and read
// by other calls.
const TransmitterText kTexts[] = {
    {kTcc, "Transmitter Control Code", 5, &EFileInfo::getTCC, &EFileInfo::setTCC},
    {kTin, "Transmitter TIN", 10, &EFileInfo::getTIN, &EFileInfo::setTIN},
    {kName, "Transmitter Name", kFiledBusinessNameLength, &EFileInfo::getName, &EFileInfo::setName},
    {kCompany, "Transmitter Company", kFiledBusinessNameLength, &EFileInfo::getCompany,
     &EFileInfo::setCompany},
    {kAddress, "Transmitter Mailing Address", kFiledStreetLength, &EFileInfo::getAddress,
     &EFileInfo::setAddress},
    {kCity, "Transmitter City", kFiledCityLength, &EFileInfo::getCity, &EFileInfo::setCity},
    {kZip, "Transmitter Zip", 10, &EFileInfo::getZip, &EFileInfo::setZip},
    {kContactFirst, "Contact Person First Name", kFiledPersonNameLength, &EFileInfo::getContact,
     &EFileInfo::setContact},
    {kContactLast, "Contact Person Last Name", kFiledPersonNameLength, &EFileInfo::getContact1,
     &EFileInfo::setContact1},
    {kPhone, "Contact Person Phone Number", 16, &EFileInfo::getPhone, &EFileInfo::setPhone},
    {kEmail, "Contact Person Email Address", 50, &EFileInfo::getEmail, &EFileInfo::setEmail},
};
constexpr const char* kStateLabel = "Transmitter State";
constexpr const char* kReceiptLabel = "Original Receipt ID (only for Corrected/Replacement Transmission)";
// Applied with LimitText rather than LimitBox, so the receipt id has no value kind and is counted
// as typed.
constexpr int kReceiptLimit = 21;

// Rows of the form, top to bottom.
constexpr int kRowOrder[] = {kTcc, kTin,          kName,        kCompany, kAddress, kCity,     kState,
                             kZip, kContactFirst, kContactLast, kPhone,   kEmail,   kReceiptId};

constexpr int kLabelX = 10;
constexpr int kLabelWidth = 138;
constexpr int kFieldX = 152;
constexpr int kFieldWidth = 206;
constexpr int kTop = 10;
constexpr int kRowStep = 16;
constexpr int kFieldHeight = 12;
// 152 + 206 + 10 = 368, a 10-unit margin right of the fields, matching kLabelX on the left.
constexpr int kDialogWidth = kFieldX + kFieldWidth + 10;

// Returns an empty string for an id in no table, giving a blank label rather than failing.
const char* LabelOf(int id)
{
    if (id == kState) {
        return kStateLabel;
    }
    if (id == kReceiptId) {
        return kReceiptLabel;
    }
    for (const TransmitterText& text : kTexts) {
        if (text.id == id) {
            return text.label;
        }
    }
    return "";
}

// The height starts at 0 and is set at the end from the last row. Traced: twelve 16-unit rows and
// the 24-unit receipt row take y from 10 to 226, then 230 for the first check box, 269 after three
// boxes, 279 for the buttons, and a height of 279 + 14 + 8 = 301.
DialogTemplate BuildTemplate()
{
    DialogTemplate t{kEFileDialogId, kEFileCaption, kDialogWidth, 0, {}};
    int y = kTop;
    for (const int id : kRowOrder) {
        const bool receipt = id == kReceiptId;
        // The receipt id's label runs over two lines.
        t.controls.push_back(
            {lw::ui::kNoId, ControlKind::Static, LabelOf(id), kLabelX, y + 2, kLabelWidth, receipt ? 18 : 8});
        if (id == kState) {
            t.controls.push_back(
                {id, ControlKind::DropDownList, "", kFieldX, y, kFieldWidth, 150, style::kVScroll});
        } else {
            // The receipt box is moved down 3 units to sit beside its two-line label.
            t.controls.push_back({id, ControlKind::Edit, "", kFieldX, y + (receipt ? 3 : 0), kFieldWidth,
                                  kFieldHeight, style::kBorder});
        }
        y += receipt ? kRowStep + 8 : kRowStep;
    }
    y += 4;
    const struct {
        int id;
        const char* text;
    } boxes[] = {
        {kReplacementTransmission, "This is a Replacement Transmission"},
        {kReplacementSubmission, "This is a Replacement Submission"},
        {kTestFile, "This is a Test File"},
    };
    for (const auto& box : boxes) {
        t.controls.push_back({box.id, ControlKind::CheckBox, box.text, kFieldX, y, kFieldWidth, 10});
        y += 13;
    }
    y += 10;
    t.controls.push_back(
        {kCreateEFile, ControlKind::PushButton, "Create E-File Now", kFieldX, y, 80, 14, style::kDefault});
    t.controls.push_back({kHowToEFile, ControlKind::PushButton, "How to E-File", kFieldX + 86, y, 62, 14});
    // Right-aligned: 152 + 206 - 42 = 316, so the button ends at 358, the right edge of the
    // fields.
    t.controls.push_back(
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", kFieldX + kFieldWidth - 42, y, 42, 14});
    t.height = y + 14 + 8;
    return t;
}

const DialogTemplate& EFileTemplate()
{
    // Built on the first call and shared by every EFile after that.
    static const DialogTemplate t = BuildTemplate();
    return t;
}

// True for exactly five letters or digits.
bool IsFiveLettersOrDigits(const QString& text)
{
    // Only ASCII letters and digits count: "AB12C" passes, while "AB12" and any accented letter
    // fail.
    return text.size() == 5 && std::all_of(text.begin(), text.end(), [](QChar c) {
               const char16_t u = c.unicode();
               return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
           });
}

// The kind of value a box holds, as its check names it: the names, the
// street and the city are counted as the filing writes them, and never cut.
ValueKind KindOf(int control)
{
    // Gives LimitBox the kind of value to count; controls with no check get ValueKind::Other.
    for (const TransmitterCheck& check : kTransmitterChecks) {
        if (check.control == control) {
            return check.kind;
        }
    }
    return ValueKind::Other;
}

// Whether each check passes for the text of its control as typed.
bool Passes(int control, const QString& text)
{
    // Checks the box text as typed, before saveToEFileInfo trims trailing spaces, so "AB12C " with
    // a trailing space fails the five-character rule.
    switch (control) {
    case kTcc:
        return IsFiveLettersOrDigits(text);
    case kTin:
        return IsValidEIN(text);
    case kState:
        // The "None" entry counts as no choice, the same as MissingTransmitterValues treats it.
        return !text.isEmpty() && text != QLatin1String("None");
    case kZip:
        return IsValidZip(text);
    case kPhone:
        return IsValidPhone(text);
    case kEmail:
        // An empty address passes, since only the length is checked; its check has no missing
        // text.
        return text.size() <= 50;
    case kName:
    case kCompany:
        // Business names, judged as a business's name is in every box the
        // clerk can change: 75 characters as filed.
        return !text.isEmpty() && TypedBusinessNameNote(text).isEmpty();
    // The manifest files the street, the city and the contact's names in
    // the elements every address and person has: held to their length as
    // filed.
    case kAddress:
        return IsFiledStreet(text);
    case kCity:
        return IsFiledCity(text);
    case kContactFirst:
    case kContactLast:
        return IsFiledPersonName(text);
    default:
        return IsLengthInRange(text, 1, 40);
    }
}

// The true reason a box that holds text failed, when it is its length as
// filed or the filing's refusal of a street, a city or a contact's name;
// else nothing.
QString FiledLengthNote(int control, const QString& text)
{
    // Empty for every other control, so their error line carries only the check's message.
    switch (control) {
    case kAddress:
        return FiledStreetNote(text);
    case kCity:
        return FiledCityNote(text);
    case kContactFirst:
    case kContactLast:
        return FiledPersonNameNote(text);
    default:
        return QString();
    }
}

// Uses the shared messageBox and blocks until the clerk closes it.
void ShowMessage(const char* heading, const QString& detail)
{
    SetMessageBoxText(QString::fromUtf8(kEFileCaption), QString::fromUtf8(heading), detail,
                      kMessageInformation, 0);
    messageBox.DoModal();
}

// Qt's toStdString encodes as UTF-8, the same encoding fromStdString reads back in
// loadFromEFileInfo.
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

// clang-format off
const std::array<TransmitterCheck, kTransmitterCheckCount> kTransmitterChecks = {{
    {kTcc, "Transmitter Control Code: Must be 5 alpha/numeric characters.",
     "The code is missing: it must be 5 letters or digits.", ValueKind::Other},
    {kTin, "Transmitter's TIN: Must be 9 digits.", "The TIN is missing: it must be 9 digits.",
     ValueKind::Ein},
    {kName, "Transmitter Name: Must be between 1 and 40 characters",
     "The name is missing: it must have 1 to 75 characters.", ValueKind::BusinessName},
    {kCompany, "Transmitter Company: Must be between 1 and 40 characters.",
     "The company is missing: it must have 1 to 75 characters.", ValueKind::BusinessName},
    {kAddress, "Transmitter's Mailing Address: Must be between 1 and 40 characters.",
     "The address is missing: it must have 1 to 35 characters.", ValueKind::Street},
    {kCity, "Transmitter's City: Must be between 1 and 40 characters.",
     "The city is missing: it must have 1 to 22 characters.", ValueKind::City},
    {kState, "Transmitter's State - Please select a State or Province.", nullptr, ValueKind::State},
    {kZip, "Transmitter's Zip: Must be of form XXXXX or XXXXX-XXXX.",
     "The ZIP code is missing: it must be of form XXXXX or XXXXX-XXXX.", ValueKind::Zip},
    {kContactFirst, "Contact First Name: Must be between 1 and 40 characters.",
     "The first name is missing: it must have 1 to 20 characters.", ValueKind::PersonName},
    {kContactLast, "Contact Last Name: Must be between 1 and 40 characters.",
     "The last name is missing: it must have 1 to 20 characters.", ValueKind::PersonName},
    {kPhone, "Contact's Phone Number: Must be of form XXX-XXX-XXXX or XXX-XXX-XXXX ext. XXXXX.",
     "The phone number is missing: it must be of form XXX-XXX-XXXX or XXX-XXX-XXXX ext. XXXXX.",
     ValueKind::Other},
    {kEmail, "Contact's E-mail Address: Must be 50 characters or less.", nullptr, ValueKind::Other},
}};
// clang-format on

EFile::EFile(lw::ui::Dialog* owner) : Dialog(EFileTemplate(), owner)
{
    InstallProgramIcons();
    OnCommand(kCreateEFile, [this] { createEFile(); });
    OnCommand(kHowToEFile, [this] { OnHowToEFile(); });
    OnCommand(kReplacementTransmission, [this] { OnReplacementTransmission(); });
    OnCommand(kReplacementSubmission, [this] { OnReplacementSubmission(); });
    // The editors' menu and the keys of the main window's table: only Close,
    // Close All and the main-window item act here; the rest do nothing rather
    // than reach the main window.
    std::set<int> inert;
    // Every command of the editors' menu and of the main window's keys gets an empty handler
    // below.
    for (const lw::ui::MenuItem& popup : EditorMenu()) {
        for (const lw::ui::MenuItem& item : popup.items) {
            inert.insert(item.command);
        }
    }
    for (const lw::ui::Accelerator& key : MainAccelerators()) {
        inert.insert(key.command);
    }
    // Command 0 is not given a handler.
    inert.erase(0);
    for (const int command : inert) {
        OnCommand(command, [] {});
    }
    // Bound after the empty handlers, which may have taken these same ids.
    OnCommand(command::kWindowClose, [this] { OnClose(); });
    OnCommand(command::kWindowCloseAll, [this] { OnClose(); });
    OnCommand(command::kWindowMain, [this] { OnBringMainWindowToTop(); });
}

bool EFile::OnInitDialog()
{
    LoadAccelerators(MainAccelerators());
    SetMenu(EditorMenu());
    SetProgramWindowIcon(*this);
    const QFont typed = lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
    for (const TransmitterText& text : kTexts) {
        // The value kind lets names, street and city be counted as the filing writes them while
        // typing.
        LimitBox(*this, text.id, KindOf(text.id), text.limit);
        SetControlFont(text.id, typed);
    }
    LimitText(kReceiptId, kReceiptLimit);
    SetControlFont(kReceiptId, typed);
    FillStateBox(*this, kState);
    SetControlFont(kState, typed);
    // Cleared first; loadFromEFileInfo then sets the boxes from the stored row.
    SetCheck(kTestFile, 0);
    SetCheck(kReplacementTransmission, 0);
    SetCheck(kReplacementSubmission, 0);

    {
        // A transmitter read from a file another program holds is no row to
        // show or to store again: the dialog does not open, and says why.
        const lw::HeldFileWatch held(QString::fromUtf8(kEFileCaption));
        // Two copies: editedInfo follows the form, and storedInfo stays as read so
        // StoreTransmitterRow can tell whether the replacement flag was already stored.
        editedInfo = efileFacade.getEFileInfo(kTransmitterRow);
        storedInfo = efileFacade.getEFileInfo(kTransmitterRow);
        if (held.Held()) {
            ShowMessage(kEFileNotCreatedHeading, lw::HeldFileMessage());
            // The dialog closes at once and reports failure, so nothing read from the held file is
            // shown or stored.
            EndDialog(kEFileDialogId);
            return false;
        }
    }
    // Load then save, so editedInfo holds the values as the boxes show them, with trailing spaces
    // trimmed.
    loadFromEFileInfo();
    saveToEFileInfo();
    validationShown = false;
    // All checks count as passed, so no box is marked until the first validation.
    checkPassed.fill(true);
    ShowFieldColors();
    // With a test database set, the filing is always a test file whatever the stored row says, and
    // the clerk cannot clear the box.
    if (testFileDatabase != 0) {
        SetCheck(kTestFile, 1);
        Enable(kTestFile, false);
    }
    return true;
}

void EFile::OnClose()
{
    EndDialog(kEFileDialogId);
}

bool EFile::PreTranslateKey(QKeyEvent& key)
{
    // Return or Enter anywhere in the dialog runs createEFile and is consumed, not passed to the
    // default button or box.
    if (key.type() == QEvent::KeyPress && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
        createEFile();
        return true;
    }
    return Dialog::PreTranslateKey(key);
}

void EFile::loadFromEFileInfo()
{
    for (const TransmitterText& text : kTexts) {
        SetText(text.id, QString::fromStdString((editedInfo.*text.get)()));
    }
    SetText(kReceiptId, QString::fromStdString(editedInfo.getRecipitId()));
    ShowStoredState(*this, kState, QString::fromStdString(editedInfo.getState()));
    SetCheck(kTestFile, editedInfo.getTest() ? 1 : 0);
    SetCheck(kReplacementTransmission, editedInfo.getReSubmit() ? 1 : 0);
    SetCheck(kReplacementSubmission, editedInfo.getReSubmit1() ? 1 : 0);
}

void EFile::saveToEFileInfo()
{
    for (const TransmitterText& text : kTexts) {
        QString typed = GetText(text.id);
        (editedInfo.*text.set)(Utf8(TrimTrailingSpaces(typed)));
    }
    QString state = StateBoxValue(*this, kState);
    editedInfo.setState(Utf8(TrimTrailingSpaces(state)));
    // Stored as typed, without the trailing-space trim the other texts get.
    editedInfo.setRecipitId(Utf8(GetText(kReceiptId)));
    editedInfo.setTest(GetCheck(kTestFile) != 0);
    editedInfo.setReSubmit(GetCheck(kReplacementTransmission) != 0);
    editedInfo.setReSubmit1(GetCheck(kReplacementSubmission) != 0);
}

bool EFile::validateTransmitterInfo()
{
    // Index i is shared with checkPassed and checkedEmpty, so those arrays must keep the order and
    // count of kTransmitterChecks.
    for (std::size_t i = 0; i < kTransmitterChecks.size(); ++i) {
        const int control = kTransmitterChecks[i].control;
        const QString text = GetText(control);
        checkPassed[i] = Passes(control, text);
        checkedEmpty[i] = text.isEmpty();
    }
    // From now on failed boxes stay marked until the next validation.
    validationShown = true;
    ShowFieldColors();
    return std::all_of(checkPassed.begin(), checkPassed.end(), [](bool passed) { return passed; });
}

std::vector<QString> EFile::transmitterErrorList() const
{
    std::vector<QString> messages;
    for (std::size_t i = 0; i < kTransmitterChecks.size(); ++i) {
        if (!checkPassed[i]) {
            const TransmitterCheck& check = kTransmitterChecks[i];
            // The missing text is used only for an empty box whose check has one; the state and
            // email checks have none. For an empty city the line is the check's message with "The
            // city is missing: it must have 1 to 22 characters."
            const bool missing = checkedEmpty[i] && check.missing != nullptr;
            const bool businessName = check.kind == ValueKind::BusinessName;
            messages.push_back(FailedFieldLine(QString::fromUtf8(check.message),
                                               missing ? QString::fromUtf8(check.missing)
                                               : businessName
                                                   ? TypedBusinessNameNote(GetText(check.control))
                                                   : FiledLengthNote(check.control, GetText(check.control))));
        }
    }
    return messages;
}

void EFile::ShowFieldColors()
{
    for (std::size_t i = 0; i < kTransmitterChecks.size(); ++i) {
        // Marks a box only once a validation has run and its check failed; passing boxes are
        // unmarked.
        PaintFieldText(*this, kTransmitterChecks[i].control, validationShown && !checkPassed[i]);
    }
}

void EFile::FocusFirstFailedField()
{
    // kTransmitterChecks runs in the same order as the form's rows, so the first failed check is
    // the topmost failed box.
    for (std::size_t i = 0; i < kTransmitterChecks.size(); ++i) {
        if (!checkPassed[i]) {
            SetFocus(kTransmitterChecks[i].control);
            return;
        }
    }
}

bool EFile::AnySelectedEmployeeCorrected() const
{
    // One statement reads the correction marks of every highlighted employee,
    // where reading each one whole took 1.3 s for 20,000.
    bool corrected = false;
    // Family 0 reads the GEN recipients and any other family the ALE recipients; once one is
    // corrected the flag stays true.
    if (formFamily == 0) {
        recipientGENFacade.RecipientChecksInListOrder(
            selectedRecipientKeys, CheckedFields::Correction,
            [&corrected](const RecipientGENInfo& r) { corrected = corrected || r.getCorrected(); });
    } else {
        recipientALEFacade.RecipientChecksInListOrder(
            selectedRecipientKeys, CheckedFields::Correction,
            [&corrected](const RecipientALEInfo& e) { corrected = corrected || e.getCorrected(); });
    }
    if (corrected) {
        return true;
    }
    // A corrected Form 1094-C quotes the transmittal it corrects as well.
    return formFamily == 1 && companyALEFacade.GetCompanyInfoToView(currentCompanyPK).getcorrected();
}

// The values the files need that are empty, or that the IRS would not take,
// one line each; empty when there are none.
QString EFile::MissingTransmitterValues() const
{
    const EFileInfo& t = editedInfo;
    // Company, email and receipt id are not among the values required here.
    const std::string required[] = {t.getAddress(),  t.getCity(),  t.getName(),  t.getContact(),
                                    t.getContact1(), t.getPhone(), t.getState(), t.getTCC(),
                                    t.getTIN(),      t.getZip()};
    const bool anyEmpty = std::any_of(std::begin(required), std::end(required),
                                      [](const std::string& value) { return value.empty(); }) ||
                          t.getState() == "None";
    // The family picks the form letter the gaps are judged against: 'B' for family 0, else 'C'.
    const lw::irs::GapList gaps = lw::air::TransmitterGaps(t, formFamily == 0 ? 'B' : 'C');
    if (!anyEmpty && gaps.Empty()) {
        return {};
    }
    return QString::fromUtf8(kMissingDetail) + QStringLiteral("\n\n") +
           QString::fromStdString(gaps.Text()).trimmed();
}

void EFile::createEFile()
{
    // On failure the error list is shown; a result of 1 goes on with the failing values, any other
    // result returns to the form.
    if (!validateTransmitterInfo()) {
        validationMessages = transmitterErrorList();
        FormErrorDialog errorList;
        errorList.DoModal();
        if (errorList.GetResult() != 1) {
            // Back where the list began, to mend the first failed box.
            FocusFirstFailedField();
            return;
        }
    }
    // Save then load, so the boxes show the trimmed values that will be stored.
    saveToEFileInfo();
    loadFromEFileInfo();
    bool corrected = false;
    {
        const lw::HeldFileWatch held(QString::fromUtf8(kEFileCaption));
        corrected = AnySelectedEmployeeCorrected();
        // The correction result is read inside the watch; if a file was held it is not used.
        if (held.Held()) {
            // The dialog stays with what was typed.
            ShowMessage(kEFileNotCreatedHeading, lw::HeldFileMessage());
            return;
        }
    }

    if (const QString missing = MissingTransmitterValues(); !missing.isEmpty()) {
        ShowMessage(kMissingHeading, missing);
        return;
    }
    // Each failed check below shows its message and returns with the dialog still open and the row
    // unstored.
    const bool noReceipt = editedInfo.getRecipitId().empty();
    if (corrected && noReceipt) {
        ShowMessage(kReceiptMissingHeading, QString::fromUtf8(kReceiptForCorrected));
        return;
    }
    if ((editedInfo.getReSubmit() || editedInfo.getReSubmit1()) && noReceipt) {
        ShowMessage(kReceiptMissingHeading, QString::fromUtf8(kReceiptForReplacement));
        return;
    }

    // The row is stored before any file is written; if storing fails the dialog stays open and no
    // file is written.
    if (!StoreTransmitterRow()) {
        return;
    }
    // The test-file dialog opens only for a test filing when a test database is set.
    if (editedInfo.getTest() && testFileDatabase != 0) {
        TransmitterTestFile testFile(this);
        testFile.DoModal();
    }
    // True for family 0, the GEN forms.
    createEFileFiles(formFamily == 0);
    EndDialog(kEFileDialogId);
}

bool EFile::StoreTransmitterRow()
{
    std::string refusal;
    bool stored = false;
    {
        // The program's lock on the company file first, waited for in the
        // wait window while another program holds it.
        lw::air::RunTransaction transaction;
        refusal = transaction.Refusal();
        // What E File judged holds on over the row's own store.
        const bool judged = refusal.empty() && lw::air::JudgementHolds();
        // The row first: before its first store there is no row for the
        // original receipt id to go into.
        stored = refusal.empty() && efileFacade.updateEFileInfo(editedInfo) &&
                 (!editedInfo.getReSubmit() || storedInfo.getReSubmit() ||
                  efileFacade.UpdateOrgRecipitId(editedInfo.getRecipitId(), kTransmitterRow));
        // Reports whether E File's judgement held and the row was stored, before the commit.
        lw::air::JudgementHoldsAfterOwnWrites(judged && stored);
        // Commits only a fully stored row; a failed commit also counts as not stored.
        stored = stored && transaction.Commit();
    } // rolled back here unless committed: the box waits with the file free
    // A refused lock is reported in place of the store failure, since nothing was tried.
    if (!refusal.empty()) {
        ShowMessage(kEFileNotCreatedHeading, QString::fromStdString(refusal));
    } else if (!stored) {
        ShowMessage(kEFileNotCreatedHeading, QString::fromUtf8(kRowNotStored));
    }
    return stored;
}

void EFile::OnReplacementTransmission()
{
    // The two replacement boxes exclude each other: checking one clears and disables the other,
    // and clearing it enables the other again.
    const bool checked = GetCheck(kReplacementTransmission) != 0;
    if (checked) {
        SetCheck(kReplacementSubmission, 0);
    }
    Enable(kReplacementSubmission, !checked);
}

void EFile::OnReplacementSubmission()
{
    // Mirror of OnReplacementTransmission with the two boxes swapped.
    const bool checked = GetCheck(kReplacementSubmission) != 0;
    if (checked) {
        SetCheck(kReplacementTransmission, 0);
    }
    Enable(kReplacementTransmission, !checked);
}

void EFile::OnHowToEFile()
{
    HowtoEFile howTo(this);
    howTo.DoModal();
}

// The main window is the owner at the root of the dialog's owners.
void EFile::OnBringMainWindowToTop()
{
    lw::ui::Dialog* root = this;
    while (root->Owner() != nullptr) {
        root = root->Owner();
    }
    // With no owner the root is this dialog itself, and nothing is raised.
    if (root != this && root->Window() != nullptr) {
        root->Window()->raise();
        root->Window()->activateWindow();
    }
}

} // namespace lw

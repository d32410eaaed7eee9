#include "app/employers/company_gen_frame.h"

#include "app/common/editor_page.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/common/validators.h"
#include "app/employers/employer_editing.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/menus.h"
#include "app/state/state_box.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;
namespace window_style = lw::ui::window_style;
using R = EmployerFieldRule;
using G = CompanyGENInfo;

const std::array<GenField, 20> kGenFields = {{
    {kGenName, "1.Employer's Name *", &G::getName, &G::setName, kFiledBusinessNameLength, 0, R::FixedName,
     false},
    {kGenEIN, "2.Employer identification number (EIN) *", &G::getTaxID1, &G::setTaxID1, 11, 1, R::EIN, false},
    {kGenContactFirst, "3a.First Name of person to contact *", &G::getContact, &G::setContact,
     kFiledPersonNameLength, 2, R::Person, false},
    // The middle name is filed whole when given: it is checked as the other
    // names are.
    {kGenContactMiddle, "3b.Middle Name of person to contact", &G::getContactmiddle, &G::setContactmiddle,
     kFiledPersonNameLength, 19, R::Person, false, GenNeed::WhenGiven},
    {kGenContactLast, "3c.Last Name of person to contact *", &G::getContact1, &G::setContact1,
     kFiledPersonNameLength, 3, R::Person, false},
    {kGenPhone, "4.Contact telephone number *", &G::getContactPhone, &G::setContactPhone, 12, 10, R::Phone,
     false},
    {kGenStreet, "5.Street address (including room or suite no.) *", &G::getAddress, &G::setAddress,
     kFiledStreetLength, 4, R::Street, false},
    {kGenCity, "6.City or town *", &G::getCity, &G::setCity, kFiledCityLength, 5, R::City, false},
    {kGenStateList, "7.State or province *", &G::getState, &G::setState, 0, 6, R::StateList, false},
    {kGenProvince, nullptr, &G::getState, &G::setState, 25, 7, R::Province, false},
    {kGenCountry, "8a.Country *", &G::getCountry, &G::setCountry, 15, 8, R::Country, false},
    {kGenZip, "8b.ZIP or foreign postal code *", &G::getZip, &G::setZip, 10, 9, R::Zip, false},
    // The issuer prints on every Form 1095-B and is filed: name and EIN are
    // required, the rest is checked when given, and an address that is given
    // (a street) needs its city, state and ZIP code.
    {kGenIssuerName, "Name", &G::getIssuerName, &G::setIssuerName, kFiledBusinessNameLength, 11, R::Name,
     true},
    {kGenIssuerEIN, "Employer identification number (EIN)", &G::getIssuerEIN, &G::setIssuerEIN, 11, 12,
     R::EIN, true},
    {kGenIssuerPhone, "Contact telephone number", &G::getIssuerCtPhone, &G::setIssuerCtPhone, 12, 13,
     R::Phone, true, GenNeed::WhenGiven},
    {kGenIssuerStreet, "Street address (including room or suite no.)", &G::getIssuerStreet,
     &G::setIssuerStreet, kFiledStreetLength, 14, R::Street, true, GenNeed::WhenGiven},
    {kGenIssuerCity, "City or town", &G::getIssuerCity, &G::setIssuerCity, kFiledCityLength, 15, R::City,
     true, GenNeed::WithStreet},
    {kGenIssuerState, "State or province", &G::getIssuerState, &G::setIssuerState, 0, 16, R::StateList, true,
     GenNeed::WithStreet},
    {kGenIssuerCountry, "Country", &G::getIssuerCountry, &G::setIssuerCountry, 15, 17, R::Country, true,
     GenNeed::WhenGiven},
    // Filed as a US address whatever the filer's own address is.
    {kGenIssuerZip, "ZIP or foreign postal code", &G::getIssuerZip, &G::setIssuerZip, 10, 18, R::UsZip, true,
     GenNeed::WithStreet},
}};

const std::array<GenMessage, kGenEmployerValidityBytes> kGenMessages = {{
    {0, "Employer's Name: Must be between 1 and 30 characters."},
    {1, "Employer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX."},
    {2, "Contact Person First Name: Numerics and Special characters are not allowed."},
    {19, "Contact Person Middle Name: Numerics and Special characters are not allowed."},
    {3, "Contact Person Last Name: Numerics and Special characters are not allowed."},
    {10, "Contact's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX."},
    {4, "Employer's Street address must be valid."},
    {5, "Employer's City: Must be between 1 and 22 characters."},
    {6, "Employer's State - Please select a State or Province."},
    {7, "Employee's State - Must be between 1 and 25 characters."},
    {8, "Employer's Country: Must be between 1 and 15 characters and it should not have any numerics."},
    {9, "Employer's ZIP: Must be of form XXXXX or XXXXX-XXXX."},
    {11, "Issuer's Name: Must be between 1 and 30 characters."},
    {12, "Issuer's EIN: Must be of form XX-XXXXXXX or XXXXXXXXX."},
    {13, "Issuer's Phone: Must be of form XXXXXXXXXX or XXX-XXX-XXXX."},
    {14, "Issuer's Street address must be valid."},
    {15, "Issuer's City: Must be between 1 and 22 characters without numerics."},
    {16, "Issuer's State - Please select a State."},
    {17, "Issuer's Country: Must be between 1 and 15 characters of letters, spaces and hyphens."},
    {18, "Issuer's ZIP: Must be of form XXXXX or XXXXX-XXXX."},
}};

namespace {

bool IsStateList(const GenField& field)
{
    return field.rule == R::StateList;
}

constexpr EmployerStateBoxes kStateBoxes{kGenStateList, kGenProvince};

lw::ui::DialogTemplate BuildFrameTemplate()
{
    std::vector<ControlTemplate> controls = {
        {kNoId, ControlKind::Icon, "271", 6, 4, 20, 20},
        {kNoId, ControlKind::GroupBox, "", 150, 3, 170, 28},
        {kNoId, ControlKind::Static, "Form 1094-B", 156, 13, 50, 10},
        {kNoId, ControlKind::Static, "2025", 208, 13, 24, 10},
        {kNoId, ControlKind::Static, "OMB No. 1545-2252", 236, 13, 80, 10},
    };
    // The issuer's block stands under the filer's, each box beside its
    // label, so that both fit a screen 1024 pixels wide.
    controls.push_back({kGenFieldArea, ControlKind::Pane, "", 4, 34, 552, 374});
    const auto box = [&controls](const GenField& field, int x, int y) {
        AddEmployerFieldBox(controls, field.id, field.limit, field.id == kGenProvince, x, y);
    };
    constexpr int kLabelX = 10;
    constexpr int kBoxX = 188;
    constexpr int kRow = 17;
    int y = 42;
    for (const GenField& field : kGenFields) {
        if (field.issuer) {
            continue;
        }
        if (field.label != nullptr) {
            controls.push_back({kNoId, ControlKind::Static, field.label, kLabelX, y + 2, 176, 10});
        }
        box(field, kBoxX, y);
        if (field.id == kGenProvince) {
            controls.push_back(
                {kGenNotInUS, ControlKind::CheckBox, "Address not in US Territory", 278, y + 2, 100, 10});
        }
        y += kRow;
    }
    const int issuerTop = y + 2;
    y = issuerTop + 14;
    for (const GenField& field : kGenFields) {
        if (!field.issuer) {
            continue;
        }
        controls.push_back({kNoId, ControlKind::Static, field.label, kLabelX + 4, y + 2, 170, 10});
        box(field, kBoxX, y);
        y += kRow;
    }
    controls.push_back({kNoId, ControlKind::GroupBox, "Issuer or Other Coverage Provider", 6, issuerTop, 376,
                        y - issuerTop + 2});
    controls.push_back(
        {kGenAddEmployer, ControlKind::PushButton, "Add Employer", 326, 11, 72, 15, style::kDefault});
    controls.push_back({kGenUpdateEmployer, ControlKind::PushButton, "Update Employer", 404, 11, 72, 15});
    controls.push_back({lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 482, 11, 72, 15});
    return {139, kGenEmployerCaption, 560,
            410, std::move(controls), window_style::kSysMenu | window_style::kSizing | window_style::kMinMax};
}

const std::vector<int>& FrameButtons()
{
    static const std::vector<int> buttons = {kGenAddEmployer, kGenUpdateEmployer, lw::ui::IDCANCEL};
    return buttons;
}

const lw::ui::DialogTemplate& FrameTemplate()
{
    static const lw::ui::DialogTemplate dialog = BuildFrameTemplate();
    return dialog;
}

QString FromRecord(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    TrimTrailingSpaces(shown);
    return shown;
}

std::string ToRecord(QString text)
{
    TrimTrailingSpaces(text);
    return text.toStdString();
}

} // namespace

GenValidity CheckGenEmployer(const std::map<int, QString>& texts, bool notInUS)
{
    GenValidity bytes;
    bytes.fill(1);
    const auto textOf = [&texts](int id) {
        const auto found = texts.find(id);
        return found == texts.end() ? QString() : found->second;
    };
    for (const GenField& field : kGenFields) {
        if (field.validity < 0) {
            continue;
        }
        if ((field.id == kGenStateList && notInUS) || (field.id == kGenProvince && !notInUS)) {
            continue;
        }
        const QString text = textOf(field.id);
        const bool given = !text.isEmpty() && !(IsStateList(field) && text == QStringLiteral("None"));
        if ((field.need == GenNeed::WhenGiven && !given) ||
            (field.need == GenNeed::WithStreet && !given && textOf(kGenIssuerStreet).isEmpty())) {
            continue;
        }
        bytes[static_cast<std::size_t>(field.validity)] = PassesRule(field.rule, text, notInUS) ? 1 : 0;
    }
    return bytes;
}

std::vector<QString> GenEmployerErrorList(const GenValidity& validity,
                                          const std::function<QString(int byte)>& noteOf)
{
    std::vector<QString> messages;
    for (const GenMessage& message : kGenMessages) {
        if (validity[static_cast<std::size_t>(message.validity)] == 0) {
            messages.push_back(FailedFieldLine(QString::fromUtf8(message.text),
                                               noteOf ? noteOf(message.validity) : QString()));
        }
    }
    return messages;
}

CompanyGENFrame::CompanyGENFrame(lw::ui::Dialog* owner) : Dialog(FrameTemplate(), owner)
{
    InstallProgramIcons();
    fieldValidity_.fill(1);
    OnCommand(kGenAddEmployer, [this] { OnAddEmployer(); });
    OnCommand(kGenUpdateEmployer, [this] { OnUpdateEmployer(); });
    OnCommand(lw::ui::IDCANCEL, [this] { OnCancelButton(*this); });
    OnCommand(kGenNotInUS, [this] { OnNotInUS(); });
    for (const GenField& field : kGenFields) {
        if (IsStateList(field)) {
            OnSelChange(field.id, [this] { OnFieldChange(); });
        } else {
            OnChange(field.id, [this] { OnFieldChange(); });
        }
    }
}

bool CompanyGENFrame::OnInitDialog()
{
    FillStateBox(*this, kGenStateList);
    FillStateBox(*this, kGenIssuerState);
    SetText(kGenCountry, QStringLiteral("US"));
    SetText(kGenIssuerCountry, QStringLiteral("US"));
    Enable(kGenUpdateEmployer, false);
    Enable(kGenAddEmployer, false);
    SetDefaultButton(kGenUpdateEmployer);
    {
        // An employer read from a file another program holds is no employer
        // to show: the editor does not open, and says why.
        const QString caption = QString::fromUtf8(kGenEmployerCaption);
        if (!ReadUnlessHeld(
                record_, [] { return companyGENFacade.CompanytoEditInfo(currentCompanyPK); }, caption)) {
            SayFileHeld(caption, QString::fromUtf8(kEmployerNotOpenedText));
            EndDialog(ui::IDCANCEL);
            return false;
        }
    }
    LoadFromRecord();
    if (employerRedMarking != 0 || !record_.getTaxID1().empty()) {
        ValidateFields();
    }
    genEmployerModified = 0;

    LoadAccelerators(MainAccelerators());
    SetMenu(EditorMenu());
    SetProgramWindowIcon(*this);
    FitEditorToScreen(*this, kGenFieldArea, FrameButtons(), {});
    const QFont font = lw::ui::MakeFont(QStringLiteral("Courier New"), 8);
    for (const GenField& field : kGenFields) {
        SetControlFont(field.id, font);
        if (!IsStateList(field)) {
            LimitToRule(*this, field.id, field.rule, field.limit);
        }
    }
    // The name is given when the database and its employer are made; only
    // one the filing cannot hold is corrected here.
    nameAsRead_ = record_.getName();
    OpenNameToCorrect(*this, kGenName, QString::fromStdString(nameAsRead_));
    Enable(kGenUpdateEmployer, false);
    Enable(kGenAddEmployer, GetText(kGenName).isEmpty());
    ShowStartOfTexts(*this);
    return true;
}

void CompanyGENFrame::OnSize(QSize client)
{
    FollowEditorSize(*this, kGenFieldArea, FrameButtons(), {}, client);
}

void CompanyGENFrame::LoadFromRecord()
{
    // Stored texts are shown whole: a typing limit binds typing only, and the
    // checks flag a text that is too long.
    const bool notInUS = record_.getnot_US_gencheck();
    SetCheck(kGenNotInUS, notInUS ? 1 : 0);
    for (const GenField& field : kGenFields) {
        const QString text = FromRecord((record_.*field.get)());
        if (field.id == kGenStateList || field.id == kGenProvince) {
            continue;
        }
        if (IsStateList(field)) {
            ShowStoredState(*this, field.id, text);
        } else {
            SetText(field.id, text);
        }
    }
    ShowEmployerState(*this, kStateBoxes, notInUS, FromRecord(record_.getState()));
}

void CompanyGENFrame::SaveToRecord()
{
    const bool notInUS = GetCheck(kGenNotInUS) != 0;
    for (const GenField& field : kGenFields) {
        if (field.id == kGenStateList || field.id == kGenProvince) {
            continue;
        }
        const QString text = IsStateList(field) ? StateBoxValue(*this, field.id) : GetText(field.id);
        (record_.*field.set)(ToRecord(text));
    }
    record_.setState(ToRecord(EmployerStateToStore(*this, kStateBoxes, notInUS)));
    record_.setnot_US_gencheck(notInUS);
    EnableEmployerStateBoxes(*this, kStateBoxes, notInUS);
}

bool CompanyGENFrame::ValidateFields()
{
    std::map<int, QString> texts;
    for (const GenField& field : kGenFields) {
        texts[field.id] = GetText(field.id);
    }
    fieldValidity_ = CheckGenEmployer(texts, GetCheck(kGenNotInUS) != 0);
    PaintValidity();
    const bool valid = std::all_of(fieldValidity_.begin(), fieldValidity_.end(),
                                   [](unsigned char byte) { return byte != 0; });
    // A name kept as the filing writes it, without a "?" ending a word, is
    // listed, but is no error of the filer's.
    record_.setValidated(std::all_of(kGenFields.begin(), kGenFields.end(), [&](const GenField& field) {
        return field.validity < 0 || fieldValidity_[static_cast<std::size_t>(field.validity)] != 0 ||
               OnlyFiledAs(field.rule, texts[field.id]);
    }));
    return valid;
}

void CompanyGENFrame::PaintValidity()
{
    for (const GenField& field : kGenFields) {
        PaintFieldText(*this, field.id,
                       field.validity >= 0 && employerRedMarking != 0 &&
                           fieldValidity_[static_cast<std::size_t>(field.validity)] == 0);
    }
}

std::vector<QString> CompanyGENFrame::BuildErrorList() const
{
    return GenEmployerErrorList(fieldValidity_, [this](int byte) {
        const auto field = std::find_if(kGenFields.begin(), kGenFields.end(),
                                        [byte](const GenField& f) { return f.validity == byte; });
        return field == kGenFields.end() ? QString() : RuleNote(field->rule, GetText(field->id));
    });
}

bool CompanyGENFrame::ConfirmErrors()
{
    // Only a missing name stops a save; a name too long for the form (which an
    // import can store) is listed like any other failed field.
    const bool nameMissing = fieldValidity_[0] == 0 && GetText(kGenName).isEmpty();
    const ErrorAnswer answer =
        ConfirmEmployerErrors(nameMissing, BuildErrorList(), record_.getValidated(), genEmployerErrorList);
    PaintValidity();
    switch (answer) {
    case ErrorAnswer::GoOn:
        return true;
    case ErrorAnswer::Cancelled:
        // Update stays usable: the changes are still there to save.
        return false;
    case ErrorAnswer::NameMissing:
        return false;
    }
    return false;
}

void CompanyGENFrame::OnUpdateEmployer()
{
    if (!ValidateFields() && !ConfirmErrors()) {
        return;
    }
    SaveToRecord();
    if (!SaveEmployer([this] { return companyGENFacade.UpdateEditedCompanyInfo(record_); }, record_.getName(),
                      kGenEmployerCaption)) {
        return;
    }
    CatalogueCorrectedName(nameAsRead_, record_.getName());
    employerRedMarking = 1;
    Finish();
}

void CompanyGENFrame::OnAddEmployer()
{
    // Enabled only for a filer stored without a name: the name check stops
    // it until the clerk types one in the name box, which such a filer opens.
    SetFocus(kGenAddEmployer);
    OnUpdateEmployer();
}

void CompanyGENFrame::OnFieldChange()
{
    Enable(kGenUpdateEmployer, true);
    genEmployerModified = 1;
}

void CompanyGENFrame::OnNotInUS()
{
    EmployerNotInUSClicked(*this, kStateBoxes, GetCheck(kGenNotInUS) != 0);
    OnFieldChange();
}

bool CompanyGENFrame::PreTranslateKey(QKeyEvent& key)
{
    if (IsEnterKey(key)) {
        if (genEmployerModified != 0) {
            OnUpdateEmployer();
        }
        return true;
    }
    // The table's commands have no handler in this editor: its keys do nothing.
    return IsAcceleratorKey(key, MainAccelerators());
}

void CompanyGENFrame::Finish()
{
    EndDialog(kGenEmployerEditorResult);
}

void CompanyGENFrame::CloseEditor(bool markFirst)
{
    if (markFirst) {
        employerRedMarking = 1;
        PaintValidity();
    }
    const auto close = [this] {
        employerRedMarking = 1;
        Finish();
    };
    if (genEmployerModified == 0) {
        close();
        return;
    }
    AskSaveBeforeClosing(
        kGenEmployerCaption, [this] { OnUpdateEmployer(); }, close);
}

void CompanyGENFrame::OnCancel()
{
    CloseEditor(true);
}

void CompanyGENFrame::OnClose()
{
    CloseEditor(false);
}

} // namespace lw

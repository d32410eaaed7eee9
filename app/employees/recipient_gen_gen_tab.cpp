#include "app/employees/recipient_gen_gen_tab.h"

#include "app/common/name_characters.h"
#include "app/common/typing_limits.h"
#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_field_rules.h"
#include "app/employees/employee_globals.h"
#include "app/state/app_globals.h"
#include "app/state/state_box.h"

#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

using R = RecipientGENInfo;

const std::array<GenTextField, 17> kGenTextFields = {{
    {kGenFirstName, "1a. First Name of responsible individual *", kFiledPersonNameLength, &R::getName,
     &R::setName, false, ValueKind::PersonName},
    {kGenMiddleName, "1b. Middle Name of responsible individual", kFiledPersonNameLength, &R::getMName,
     &R::setMName, false, ValueKind::PersonName},
    {kGenLastName, "1c. Last Name of responsible individual *", kFiledPersonNameLength, &R::getLName,
     &R::setLName, false, ValueKind::PersonName},
    {kGenSSN, "2.Social security number * (SSN or other TIN)", 11, &R::getSSN, &R::setSSN, false,
     ValueKind::Other},
    {kGenDateOfBirth, "3. Date of birth(YYYY-MM-DD)               (If SSN or other TIN is not available)", 10,
     &R::getDOB, &R::setDOB, false, ValueKind::Other},
    {kGenStreet, "4. Street address (including apartment no.) *", kGenStreetLength, &R::getStreet,
     &R::setStreet, false, ValueKind::Street},
    {kGenCity, "5. City or town *", kFiledCityLength, &R::getCity, &R::setCity, false, ValueKind::City},
    {kGenCountry, "7a.Country *", 15, &R::getCountry, &R::setCountry, false, ValueKind::Other},
    {kGenZip, "7b. ZIP or foreign postal code *", 10, &R::getZip, &R::setZip, false, ValueKind::Zip},
    {kGenOrigin, "8. Enter letter identifying Origin of the Health Coverage..\n      (A - G or a-g)  *", 1,
     &R::getPolicyOrigin, &R::setPolicyOrigin, false, ValueKind::Other},
    {kGenEmployerName, "10. Employer Name", kFiledBusinessNameLength, &R::getSName, &R::setSName, true,
     ValueKind::BusinessName},
    {kGenEmployerEIN, "11. Employer identification number (EIN)", 11, &R::getSEIN, &R::setSEIN, true,
     ValueKind::Ein},
    // Line 12 takes 35 characters, as line 4 and the employer's own street do
    // and as the filing takes them, not the 30 of the paper form's box: a
    // converted Form 1094-C employer's street is filed whole.
    {kGenEmployerStreet, "12. Street address (including room or suite no.)", kGenStreetLength, &R::getSStreet,
     &R::setSStreet, true, ValueKind::Street},
    {kGenEmployerCity, "13. City or town", kFiledCityLength, &R::getSCity, &R::setSCity, true,
     ValueKind::City},
    {kGenEmployerState, "14. State or province", 35, &R::getSState, &R::setSState, true, ValueKind::State},
    {kGenEmployerCountry, "15a. Country", 15, &R::getSCountry, &R::setSCountry, true, ValueKind::Other},
    {kGenEmployerZip, "15b. ZIP or foreign postal code", 10, &R::getSZip, &R::setSZip, true, ValueKind::Zip},
}};

const std::array<GenEmployerCopy, 7> kGenEmployerCopies = {{
    {kGenEmployerName, &CompanyGENInfo::getName},
    {kGenEmployerEIN, &CompanyGENInfo::getTaxID1},
    {kGenEmployerStreet, &CompanyGENInfo::getAddress},
    {kGenEmployerCity, &CompanyGENInfo::getCity},
    {kGenEmployerState, &CompanyGENInfo::getState},
    {kGenEmployerZip, &CompanyGENInfo::getZip},
    {kGenEmployerCountry, &CompanyGENInfo::getCountry},
}};

// The issuer limits serve both LimitText and EmployerBoxWidth. The state list's limit of 0 is
// never applied, because OnInitDialog fills that list instead of limiting it.
const std::array<GenIssuerBox, 8> kGenIssuerBoxes = {{
    {1119, "16. Name", 30, &CompanyGENInfo::getIssuerName},
    {1120, "17. Employer identification number (EIN)", 11, &CompanyGENInfo::getIssuerEIN},
    {1699, "18. Contact telephone number", 12, &CompanyGENInfo::getIssuerCtPhone},
    {1704, "19. Street address (including room or suite no.)", 30, &CompanyGENInfo::getIssuerStreet},
    {1706, "20. City or town", 25, &CompanyGENInfo::getIssuerCity},
    {kGenIssuerStateList, "21. State or province", 0, &CompanyGENInfo::getIssuerState},
    {1132, "22a. Country", 15, &CompanyGENInfo::getIssuerCountry},
    {1705, "22b. ZIP or foreign postal code", 10, &CompanyGENInfo::getIssuerZip},
}};

namespace {

// Part II: the boxes that the self-insured box clears and locks.
constexpr std::array<int, 7> kEmployerBoxes = {kGenEmployerName,   kGenEmployerEIN,   kGenEmployerStreet,
                                               kGenEmployerCity,   kGenEmployerState, kGenEmployerZip,
                                               kGenEmployerCountry};

// Converts the record's std::string as UTF-8, as QString::fromStdString does.
QString FromRecord(const std::string& text)
{
    return QString::fromStdString(text);
}

// Returns the UTF-8 bytes of the text; the text is not trimmed or cut.
std::string ToRecord(const QString& text)
{
    return text.toStdString();
}

// --- layout, in dialog units -------------------------------------------------------
constexpr int kRowHeight = 14;
constexpr int kLeftLabelX = 10;
constexpr int kLeftBoxX = 192;
// The two right-hand group boxes start here, and the constructor wraps the second column at this x
// on a narrow screen.
constexpr int kRightColumnX = 366;
constexpr int kRightLabelX = 372;
constexpr int kRightBoxX = 552;
constexpr int kStateListWidth = 140;

// Box width for a text limit: room for the characters in the edit font.
int BoxWidth(int limit)
{
    // Four units per character plus 12, capped at 160. A limit of 11 gives 56, a limit of 35 gives
    // 152, and a limit of 40 would give 172, which is capped to 160.
    return std::min(limit * 4 + 12, 160);
}

// The boxes of the employer's and the issuer's names, streets and cities show
// what the employer's record holds, which an import or a converted Form 1094-C
// employer may make longer than the form's box: each is as wide as the
// longest street the filing takes.
int EmployerBoxWidth(int limit)
{
    // A limit below the city length keeps its own width, so an EIN of 11 stays 56 wide. Any limit
    // at or above the city length is widened to the street length.
    return BoxWidth(limit >= kFiledCityLength ? kGenStreetLength : limit);
}

ControlTemplate Edit(int id, int x, int y, int width, unsigned extra = 0)
{
    // Each edit is one row high; the horizontal scroll lets text longer than the box stay whole
    // and scroll. The extra style adds centring, disabling or read-only.
    return {id, ControlKind::Edit, "", x, y, width, kRowHeight, style::kBorder | style::kHScroll | extra};
}

// The template lists the controls in tab order, each label before its box.
lw::ui::DialogTemplate BuildGeneralTemplate()
{
    // The three group boxes and the not-in-US checkbox are placed first. The checkbox sits at y
    // 14, so the first row starts below it.
    std::vector<ControlTemplate> controls = {
        {kNoId, ControlKind::GroupBox, "Responsible Individual", 4, 2, 358, 330},
        {kNoId, ControlKind::GroupBox, "Information about Certain Employer-Sponsored Coverage", kRightColumnX,
         2, 360, 152},
        {kNoId, ControlKind::GroupBox, "Issuer or Other Coverage Provider", kRightColumnX, 158, 360, 174},
        {kGenNotInUS, ControlKind::CheckBox, "Address not in US Territory", kLeftLabelX, 14, 140, 10},
    };
    int y = 28;
    for (const GenTextField& field : kGenTextFields) {
        if (field.employer) {
            continue;
        }
        if (field.id == kGenCountry) {
            controls.push_back(
                {kNoId, ControlKind::Static, "6. State or province *", kLeftLabelX, y + 2, 178, 10});
            controls.push_back({kGenStateList, ControlKind::DropDownList, "", kLeftBoxX, y, kStateListWidth,
                                120, style::kVScroll});
            y += 18;
            controls.push_back(Edit(kGenProvince, kLeftBoxX, y, BoxWidth(25)));
            y += 18;
        }
        // The date of birth's label takes two lines, the origin's three.
        const int lines = field.id == kGenOrigin ? 3 : field.id == kGenDateOfBirth ? 2 : 1;
        // Labels are 9 units per line plus 1, so the three-line origin label is 28 high.
        controls.push_back({kNoId, ControlKind::Static, field.label, kLeftLabelX, y + 2, 178, 9 * lines + 1});
        controls.push_back(Edit(field.id, kLeftBoxX, y, BoxWidth(field.limit),
                                field.id == kGenOrigin ? style::kCenter : 0u));
        // Rows with longer labels push the next row down: the origin row advances 18 + 18 = 36.
        y += 18 + 9 * (lines - 1);
    }
    controls.push_back({kGenSelfInsured, ControlKind::CheckBox,
                        "Employer self-insured group health plan coverage", kLeftLabelX, y + 2, 220, 10});
    y += 18;
    controls.push_back({kNoId, ControlKind::Static, "9. Reserved", kLeftLabelX, y + 2, 178, 10});
    controls.push_back(Edit(kGenReserved, kLeftBoxX, y, BoxWidth(13), style::kDisabled));

    controls.push_back(
        {kGenCopyEmployer, ControlKind::CheckBox, "Copy Employer Information", kRightLabelX, 14, 140, 10});
    // The right column restarts at 28 with 17 units per row. Its seven employer rows end at 28 + 6
    // × 17 = 130, inside the group box that runs to 154.
    y = 28;
    for (const GenTextField& field : kGenTextFields) {
        if (!field.employer) {
            continue;
        }
        controls.push_back({kNoId, ControlKind::Static, field.label, kRightLabelX, y + 2, 178, 10});
        controls.push_back(Edit(field.id, kRightBoxX, y, EmployerBoxWidth(field.limit)));
        y += 17;
    }
    // The issuer rows start at 172 and advance 19 each; the eighth sits at 172 + 7 × 19 = 305,
    // inside the box that ends at 332.
    y = 172;
    for (const GenIssuerBox& box : kGenIssuerBoxes) {
        controls.push_back({kNoId, ControlKind::Static, box.label, kRightLabelX, y + 2, 178, 10});
        if (box.id == kGenIssuerStateList) {
            controls.push_back({box.id, ControlKind::DropDownList, "", kRightBoxX, y, kStateListWidth, 120,
                                style::kVScroll});
        } else {
            controls.push_back(Edit(box.id, kRightBoxX, y, EmployerBoxWidth(box.limit), style::kReadOnly));
        }
        y += 19;
    }
    return {159, "", 730, 335, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& GeneralTemplate()
{
    // A function-local static is built on first use and shared by every page made afterwards.
    static const lw::ui::DialogTemplate page = BuildGeneralTemplate();
    return page;
}

} // namespace

RecipientGENGenTab::RecipientGENGenTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(GeneralTemplate(), frame)
{
    // On a narrow screen the employer's and the issuer's blocks stand under
    // the responsible individual's, each box beside its label.
    WrapSecondColumnAt(kRightColumnX);
    // Every flag starts valid, so no box shows as invalid before the first check runs.
    validFlags.fill(1);
    OnCommand(kGenSelfInsured, [this] { OnEmployerSelfInsured(); });
    OnCommand(kGenCopyEmployer, [this] { OnCopyEmployerInformation(); });
    OnCommand(kGenNotInUS, [this] { OnAddressNotInUS(); });
    // A selection change marks the employee modified; MarkChangesOf below covers only the text
    // boxes.
    OnSelChange(kGenStateList, [this] { MarkEmployeeModified(); });
    std::vector<int> marked = {kGenProvince};
    for (const GenTextField& field : kGenTextFields) {
        marked.push_back(field.id);
    }
    MarkChangesOf(marked);
}

bool RecipientGENGenTab::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    const QFont font = EditFont();
    for (const GenTextField& field : kGenTextFields) {
        // LimitBox applies each box's kind and limit; for names and cities the limit is counted as
        // the filing writes them.
        LimitBox(*this, field.id, field.kind, field.limit);
        SetControlFont(field.id, font);
    }
    FillStateBox(*this, kGenStateList);
    SetControlFont(kGenStateList, font);
    // Both countries default to US; a later load or employer block overwrites them.
    SetText(kGenCountry, QStringLiteral("US"));
    SetText(kGenEmployerCountry, QStringLiteral("US"));
    LimitText(kGenReserved, 13);
    SetControlFont(kGenReserved, font);
    for (const GenIssuerBox& box : kGenIssuerBoxes) {
        if (box.id == kGenIssuerStateList) {
            FillStateBox(*this, box.id);
        } else {
            LimitText(box.id, box.limit);
        }
        SetControlFont(box.id, font);
    }
    LimitText(kGenProvince, 25);
    SetControlFont(kGenProvince, font);
    // The state list and province box are enabled to match whatever the not-in-US box holds at
    // this point.
    ApplyNotInUS(GetCheck(kGenNotInUS) != 0);
    ShowIssuerBlock();
    return true;
}

// --- the employer and issuer blocks ------------------------------------------------

void RecipientGENGenTab::ShowIssuerBlock()
{
    // The company record is fetched again each time, so the issuer reflects the employer as it is
    // stored now. CopyEmployerInformation reuses the same member.
    recipientEmployerGEN = companyGENFacade.CompanytoViewInfo(currentCompanyPK);
    // The issuer state list is disabled, like the read-only issuer edits: Part III is shown, never
    // typed.
    Enable(kGenIssuerStateList, false);
    for (const GenIssuerBox& box : kGenIssuerBoxes) {
        const QString text = FromRecord((recipientEmployerGEN.*box.get)());
        if (box.id != kGenIssuerStateList) {
            SetText(box.id, text); // whole: the filing writes the issuer as the employer holds it
            continue;
        }
        // The state the e-file files for the issuer, by the one reading of a state.
        ShowStoredState(*this, box.id, text);
    }
    ShowStartOfTexts();
}

void RecipientGENGenTab::ShowEmployerBlock(int key)
{
    RecipientGENInfo stored;
    // In new-employee mode `stored` stays default-constructed.
    if (newEmployeeMode == 0) {
        stored = recipientGENFacade.GetRecipientInfoToView(key);
    }
    // The boxes show the lines kept with the recipient, whole; the record
    // then takes them as stored.
    for (const GenTextField& field : kGenTextFields) {
        if (field.employer) {
            // The box first shows the current record's value, and only then is that field replaced
            // by the stored one. In new-employee mode, the field therefore takes the default
            // value.
            SetText(field.id, FromRecord((currentGENEmployee.*field.get)()));
            (currentGENEmployee.*field.set)((stored.*field.get)());
        }
    }
    ShowStartOfTexts();
}

void RecipientGENGenTab::CopyEmployerInformation()
{
    // The copy comes from the company record as fetched now, not from an earlier ShowIssuerBlock.
    recipientEmployerGEN = companyGENFacade.CompanytoViewInfo(currentCompanyPK);
    for (const GenEmployerCopy& copy : kGenEmployerCopies) {
        SetText(copy.id, FromRecord((recipientEmployerGEN.*copy.get)()));
    }
    ShowStartOfTexts();
}

void RecipientGENGenTab::EnableEmployerBlock(bool enabled)
{
    // The copy checkbox is locked along with the boxes, so a self-insured employee cannot copy
    // into Part II.
    Enable(kGenCopyEmployer, enabled);
    for (const int id : kEmployerBoxes) {
        Enable(id, enabled);
    }
}

void RecipientGENGenTab::ClearEmployerBlock()
{
    for (const int id : kEmployerBoxes) {
        // The country goes back to US, as OnInitDialog sets it. SetSelfInsuredState instead
        // empties it.
        SetText(id, id == kGenEmployerCountry ? QStringLiteral("US") : QString());
    }
}

void RecipientGENGenTab::SetSelfInsuredState(bool selfInsured)
{
    // The Part II boxes are emptied, country included, and the checkboxes are left as they are.
    if (selfInsured) {
        for (const int id : kEmployerBoxes) {
            SetText(id, QString());
        }
    }
    EnableEmployerBlock(!selfInsured);
}

void RecipientGENGenTab::OnEmployerSelfInsured()
{
    // Checking self-insured unchecks the copy box, resets Part II and locks it.
    if (GetCheck(kGenSelfInsured) != 0) {
        SetCheck(kGenCopyEmployer, 0);
        ClearEmployerBlock();
        EnableEmployerBlock(false);
    } else {
        EnableEmployerBlock(true);
        // The block is copied again only when the copy box is still checked. The checked branch
        // above clears that box, so this happens only when it was set another way.
        if (GetCheck(kGenCopyEmployer) != 0) {
            CopyEmployerInformation();
        }
    }
    MarkEmployeeModified();
    ShowSponsorChecks();
}

void RecipientGENGenTab::OnCopyEmployerInformation()
{
    if (GetCheck(kGenCopyEmployer) != 0) {
        CopyEmployerInformation();
    } else {
        // The record's sponsor-copy flag drops at once, before any save.
        currentGENEmployee.setSponCheck(false);
        ClearEmployerBlock();
    }
    MarkEmployeeModified();
    ShowSponsorChecks();
}

void RecipientGENGenTab::ShowSponsorChecks()
{
    // A stored employee shows at once what the employer's information
    // copied lacks; the record and its validity wait for the next check.
    if (employeeEditMode != 1) {
        // In any other edit mode the flags and colours are left untouched.
        return;
    }
    const GenGeneralFlags now = CheckGenGeneral(ReadTexts());
    for (const GenFlagPlace& place : kGenGenFlagPlaces) {
        if (place.control == kGenEmployerName || place.control == kGenEmployerEIN ||
            place.control == kGenEmployerStreet || place.control == kGenEmployerCity ||
            place.control == kGenEmployerState || place.control == kGenEmployerZip) {
            validFlags[static_cast<std::size_t>(place.flag)] = now[static_cast<std::size_t>(place.flag)];
        }
    }
    ShowValidity();
}

void RecipientGENGenTab::ApplyNotInUS(bool notInUS)
{
    // Exactly one of the state list and the province box is enabled at a time.
    Enable(kGenStateList, !notInUS);
    Enable(kGenProvince, notInUS);
}

void RecipientGENGenTab::OnAddressNotInUS()
{
    if (GetCheck(kGenNotInUS) != 0) {
        ShowStoredState(*this, kGenStateList, QString()); // "None", nothing kept
        ApplyNotInUS(true);
    } else {
        // Unchecking empties the province text. The state list keeps the None entry chosen when
        // the box was checked.
        Enable(kGenStateList, true);
        SetText(kGenProvince, QString());
        Enable(kGenProvince, false);
    }
    MarkEmployeeModified();
}

// --- checks and data transfer ----------------------------------------------------------

void RecipientGENGenTab::ShowValidity()
{
    for (const GenFlagPlace& place : kGenGenFlagPlaces) {
        // Flags with control -1 still travel to the validity bytes but colour nothing.
        if (place.control >= 0) {
            ColourField(place.control, validFlags[static_cast<std::size_t>(place.flag)] != 0);
        }
    }
}

GenGeneralTexts RecipientGENGenTab::ReadTexts() const
{
    GenGeneralTexts texts;
    texts.notInUS = GetCheck(kGenNotInUS) != 0;
    texts.selfInsured = GetCheck(kGenSelfInsured) != 0;
    texts.sponsorCopied = GetCheck(kGenCopyEmployer) != 0;
    texts.firstName = GetText(kGenFirstName);
    texts.middleName = GetText(kGenMiddleName);
    texts.lastName = GetText(kGenLastName);
    texts.ssn = GetText(kGenSSN);
    texts.dateOfBirth = GetText(kGenDateOfBirth);
    texts.street = GetText(kGenStreet);
    texts.city = GetText(kGenCity);
    // The check judges the entry shown; a stored text that names no entry
    // shows "None" and fails, though a save keeps it.
    texts.state = GetText(texts.notInUS ? kGenProvince : kGenStateList);
    texts.country = GetText(kGenCountry);
    texts.zip = GetText(kGenZip);
    texts.origin = GetText(kGenOrigin);
    texts.sponsorName = GetText(kGenEmployerName);
    texts.sponsorEIN = GetText(kGenEmployerEIN);
    texts.sponsorStreet = GetText(kGenEmployerStreet);
    texts.sponsorCity = GetText(kGenEmployerCity);
    texts.sponsorState = GetText(kGenEmployerState);
    texts.sponsorZip = GetText(kGenEmployerZip);
    return texts;
}

void RecipientGENGenTab::CopyToRecord(RecipientGENInfo& record)
{
    // Every entry is written, Part II included, so the record takes Part II as it shows now.
    for (const GenTextField& field : kGenTextFields) {
        // A date typed YYYY/MM/DD, as the Instructions page asks, is kept as YYYY-MM-DD.
        const QString text = GetText(field.id);
        (record.*field.set)(ToRecord(field.id == kGenDateOfBirth ? DashedDate(text) : text));
    }
    const bool notInUS = GetCheck(kGenNotInUS) != 0;
    // The state comes from the province text outside the US, or otherwise from the entry chosen in
    // the list.
    record.setState(ToRecord(notInUS ? GetText(kGenProvince) : StateBoxValue(*this, kGenStateList)));
    record.setSelf(GetCheck(kGenSelfInsured) != 0);
    record.setSponCheck(GetCheck(kGenCopyEmployer) != 0);
}

bool RecipientGENGenTab::ValidateFields()
{
    const GenGeneralTexts texts = ReadTexts();
    // The not-in-US flag is stored before the texts, from the same reading the checks judge.
    currentGENEmployee.setrecnotinusstate(texts.notInUS);
    CopyToRecord(currentGENEmployee);
    validFlags = CheckGenGeneral(texts);
    std::vector<unsigned char>& validity = Frame().State().fieldValidity;
    // Each flag goes to the frame's shared validity byte listed for it; for example, flag 12 goes
    // to byte 67.
    for (const GenFlagPlace& place : kGenGenFlagPlaces) {
        validity[static_cast<std::size_t>(place.byte)] = validFlags[static_cast<std::size_t>(place.flag)];
    }
    // The result is always true; failing checks show only through the flags and colours.
    return true;
}

void RecipientGENGenTab::SaveToRecord()
{
    // Whole and as typed: nothing is cut or trimmed.
    CopyToRecord(currentGENEmployee);
    // The control enabling is set again from the check state, so it matches what was saved.
    ApplyNotInUS(GetCheck(kGenNotInUS) != 0);
}

void RecipientGENGenTab::LoadFromRecord()
{
    const RecipientGENInfo& record = currentGENEmployee;
    // Stored texts show whole, so that a save never shortens them.
    for (const GenTextField& field : kGenTextFields) {
        if (!field.employer) {
            SetText(field.id, FromRecord((record.*field.get)()));
        }
    }
    const bool notInUS = record.getsetrecnotinusstate();
    SetCheck(kGenNotInUS, notInUS ? 1 : 0);
    const QString state = FromRecord(record.getState());
    // Outside the US the stored state is province text and the list shows None. Otherwise the
    // province box is emptied and the list shows the stored state.
    if (notInUS) {
        SetText(kGenProvince, state);
        ShowStoredState(*this, kGenStateList, QString());
    } else {
        SetText(kGenProvince, QString());
        ShowStoredState(*this, kGenStateList, state);
    }
    ApplyNotInUS(notInUS);
    // The checks are set from the record; locking Part II for a self-insured record is left to
    // SetSelfInsuredState.
    SetCheck(kGenSelfInsured, record.getSelf() ? 1 : 0);
    SetCheck(kGenCopyEmployer, record.getSponCheck() ? 1 : 0);
    ShowStartOfTexts();
}

} // namespace lw

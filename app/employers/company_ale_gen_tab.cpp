#include "app/employers/company_ale_gen_tab.h"

#include "app/common/error_dialog.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/common/validators.h"
#include "app/employers/company_ale_frame.h"
#include "app/employers/company_ale_monthly_tab.h"
#include "app/employers/employer_field_rules.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"
#include "app/state/state_box.h"

#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;
using R = EmployerFieldRule;
using I = CompanyALEInfo;

const std::array<AleGenField, 21> kAleGenFields = {{
    {kAleName, "1. Name of ALE Member (Employer) *", kFiledBusinessNameLength, &I::getName, &I::setName, 0,
     R::FixedName, false},
    {kAleEIN, "2. Employer identification number (EIN) *", 11, &I::getEIN, &I::setEIN, 1, R::EIN, false},
    {kAleStreet, "3. Street address (including room or suite no.) *", kFiledStreetLength, &I::getStreet,
     &I::setStreet, 2, R::Street, false},
    {kAleCity, "4. City or town *", kFiledCityLength, &I::getCity, &I::setCity, 3, R::City, false},
    {kAleStateList, "5. State or province *", 0, &I::getState, &I::setState, 4, R::StateList, false},
    {kAleProvince, nullptr, 25, &I::getState, &I::setState, 28, R::Province, false},
    {kAleCountry, "6a. Country *", 15, &I::getCountry, &I::setCountry, 6, R::Country, false},
    {kAleZip, "6b. ZIP or foreign postal code *", 10, &I::getZip, &I::setZip, 5, R::Zip, false},
    {kAleContactFirst, "7a. First Name of person to contact *", kFiledPersonNameLength, &I::getContact,
     &I::setContact, 7, R::Person, false},
    {kAleContactLast, "7b. Last Name of person to contact *", kFiledPersonNameLength, &I::getContact1,
     &I::setContact1, 8, R::Person, false},
    {kAleContactPhone, "8. Contact telephone number *", 12, &I::getContactPhone, &I::setContactPhone, 9,
     R::Phone, false},
    {kAleEntityName, "9. Name of Designated Government Entity (only if applicable)", kFiledBusinessNameLength,
     &I::getDesignName, &I::setDesignName, 10, R::Name, true},
    {kAleEntityEIN, "10. Employer identification number (EIN)", 11, &I::getDesignEIN, &I::setDesignEIN, 11,
     R::EIN, true},
    {kAleEntityStreet, "11. Street address (including room or suite no.)", kFiledStreetLength,
     &I::getDesignStreet, &I::setDesignStreet, 12, R::Street, true},
    {kAleEntityCity, "12. City or town", kFiledCityLength, &I::getDesignCity, &I::setDesignCity, 13, R::City,
     true},
    {kAleEntityState, "13. State or province", 0, &I::getDesignState, &I::setDesignState, 14, R::StateList,
     true},
    {kAleEntityCountry, "14a. Country", 15, &I::getDesignCountry, &I::setDesignCountry, 16, R::Country, true},
    {kAleEntityZip, "14b. ZIP or foreign postal code", 10, &I::getDesignZip, &I::setDesignZip, 15, R::UsZip,
     true},
    {kAleEntityFirst, "15a. First Name of person to contact", kFiledPersonNameLength, &I::getDesignCtName,
     &I::setDesignCtName, 19, R::Person, true},
    {kAleEntityLast, "15b. Last Name of person to contact", kFiledPersonNameLength, &I::getDesignCtLName,
     &I::setDesignCtLName, 27, R::Person, true},
    {kAleEntityPhone, "16. Contact telephone number", 12, &I::getDesignCtPhone, &I::setDesignCtPhone, 20,
     R::Phone, true},
}};

int AleGenValidityIndex(int position)
{
    return position == 27 ? 127 : position == 28 ? 128 : position;
}

namespace {

QString FromRecord(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToRecord(const QString& text)
{
    return text.toStdString();
}

bool IsStateList(const AleGenField& field)
{
    return field.rule == R::StateList;
}

// --- the template ------------------------------------------------------------------

constexpr EmployerStateBoxes kStateBoxes{kAleStateList, kAleProvince};

// The page's right edge, in dialog units: its frames end where their boxes
// do (the entity's street, as wide as the employer's, the widest), so that
// the page fits a 1366-pixel screen beside its vertical scroll bar.
constexpr int kFramesRight = 732;
// Where the entity's block starts beside the employer's, and its boxes
// beside their labels; where Part II starts under both, and where line 22
// starts beside lines 19 to 21.
constexpr int kEntityX = 392;
constexpr int kEntityBoxX = 556;
constexpr int kPartIIY = 218;
constexpr int kLine22X = 400;

lw::ui::DialogTemplate BuildGeneralTemplate()
{
    std::vector<ControlTemplate> controls;
    const auto box = [&controls](const AleGenField& field, int x, int y) {
        AddEmployerFieldBox(controls, field.id, field.limit, field.id == kAleProvince, x, y,
                            field.id == kAleName ? style::kDisabled : 0u);
    };
    // The employer, left; the province box shares the state's row below it.
    controls.push_back(
        {kNoId, ControlKind::GroupBox, "Applicable Large Employer Member (ALE Member)", 6, 4, 380, 196});
    int y = 18;
    for (const AleGenField& field : kAleGenFields) {
        if (field.entity) {
            continue;
        }
        if (field.label != nullptr) {
            controls.push_back({kNoId, ControlKind::Static, field.label, 12, y + 2, 176, 10});
        }
        box(field, 190, y);
        if (field.id == kAleProvince) {
            controls.push_back(
                {kAleNotInUS, ControlKind::CheckBox, "Address not in US Territory", 280, y + 2, 100, 10});
        }
        y += 16;
    }
    // The entity, right.
    controls.push_back(
        {kNoId, ControlKind::GroupBox, "Designated Government", kEntityX, 4, kFramesRight - kEntityX, 212});
    controls.push_back({kAleEntityBox, ControlKind::CheckBox, "Designated Government Entity, check if yes",
                        398, 16, 200, 10});
    y = 30;
    for (const AleGenField& field : kAleGenFields) {
        if (!field.entity) {
            continue;
        }
        controls.push_back({kNoId, ControlKind::Static, field.label, 398, y, kEntityBoxX - 402, 17});
        box(field, kEntityBoxX, y + 1);
        y += 18;
    }
    // Part II.
    controls.push_back(
        {kNoId, ControlKind::GroupBox, "ALE Member Information", 6, kPartIIY, kFramesRight - 6, 116});
    controls.push_back({kAleLine19, ControlKind::CheckBox,
                        "19. Authoritative Transmittal for ALE Member, check if yes", 12, 232, 300, 10});
    controls.push_back({kNoId, ControlKind::Static,
                        "20. Total number of Forms 1095-C filed by and/or on behalf of ALE Member", 24, 252,
                        290, 10});
    controls.push_back(
        {kAleLine20, ControlKind::Edit, "", 318, 250, 40, 14, style::kBorder | style::kHScroll});
    controls.push_back({kAleLine21, ControlKind::CheckBox,
                        "21. Is ALE Member a member of an Aggregated ALE Group?, check If yes", 12, 272, 300,
                        10});
    controls.push_back({kAleLine21No, ControlKind::CheckBox, "If No", 318, 272, 40, 10});
    controls.push_back({kNoId, ControlKind::GroupBox,
                        "22. Certifications of Eligibility(select all that apply):", kLine22X, 228,
                        kFramesRight - 8 - kLine22X, 56});
    controls.push_back(
        {kAleLine22A, ControlKind::CheckBox, "A. Qualifying Offer Method ", 408, 244, 150, 10});
    controls.push_back(
        {kAleLine22B, ControlKind::CheckBox, "B. Reserved", 408, 262, 150, 10, style::kDisabled});
    controls.push_back(
        {kAleLine22C, ControlKind::CheckBox, "C. Reserved", 570, 244, 130, 10, style::kDisabled});
    controls.push_back({kAleLine22D, ControlKind::CheckBox, "D. 98% Offer Method", 570, 262, 130, 10});
    return {204, "", kFramesRight + 6, 338, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& GeneralTemplate()
{
    static const lw::ui::DialogTemplate page = BuildGeneralTemplate();
    return page;
}

const lw::ui::DialogTemplate& EntityQuestionTemplate()
{
    static const lw::ui::DialogTemplate dialog = {
        232,
        kAleQuestionCaption,
        275,
        135,
        {
            {kNoId, ControlKind::Icon, "271", 12, 12, 20, 20},
            {kEntityQuestionText, ControlKind::Static, kEntityQuestion, 44, 40, 220, 20},
            {lw::ui::IDOK, ControlKind::PushButton, "Yes", 74, 100, 60, 16, style::kDefault},
            {lw::ui::IDCANCEL, ControlKind::PushButton, "No", 142, 100, 60, 16},
        },
    };
    return dialog;
}

} // namespace

DesignatedGovtValidation::DesignatedGovtValidation() : Dialog(EntityQuestionTemplate())
{
    InstallProgramIcons();
}

AleGenValidity CheckAleEmployerGeneral(const AleGenTexts& texts)
{
    AleGenValidity bytes;
    bytes.fill(1);
    for (const AleGenField& field : kAleGenFields) {
        if (field.entity && !texts.entity) {
            continue;
        }
        if ((field.id == kAleStateList && texts.notInUS) || (field.id == kAleProvince && !texts.notInUS)) {
            continue;
        }
        const auto found = texts.text.find(field.id);
        const QString text = found == texts.text.end() ? QString() : found->second;
        bytes[static_cast<std::size_t>(field.position)] = PassesRule(field.rule, text, texts.notInUS) ? 1 : 0;
    }
    // A count with letters in it is no count: it is listed, never read as its leading digits.
    if (texts.line19 && !IsCountText(texts.line20)) {
        bytes[kAleLine20Byte] = 0;
    }
    return bytes;
}

// --- the page --------------------------------------------------------------------------

CompanyALEGenTab::CompanyALEGenTab(CompanyALEFrame& frame) : CompanyALEPage(GeneralTemplate(), frame)
{
    // On a narrow screen the entity's block stands under the employer's, and
    // line 22 under lines 19 to 21: every box beside its label.
    WrapSecondColumnAt(kEntityX);
    WrapSecondColumnAt(kLine22X, kPartIIY);
    pageValidity_.fill(1);
    OnCommand(kAleLine19, [this] { OnLine19(); });
    OnCommand(kAleLine21, [this] { OnLine21(); });
    OnCommand(kAleEntityBox, [this] { OnDesignatedEntity(); });
    OnCommand(kAleNotInUS, [this] { OnNotInUS(); });
    std::vector<int> marked = {kAleLine20};
    for (const AleGenField& field : kAleGenFields) {
        if (IsStateList(field)) {
            OnSelChange(field.id, [this] { MarkEmployerModified(); });
        } else {
            marked.push_back(field.id);
        }
    }
    MarkChangesOf(marked);
    for (const int id : {kAleLine21No, kAleLine22A, kAleLine22D}) {
        OnCommand(id, [this] { MarkEmployerModified(); });
    }
}

bool CompanyALEGenTab::OnInitDialog()
{
    CompanyALEPage::OnInitDialog();
    const QFont font = EditFont();
    for (const AleGenField& field : kAleGenFields) {
        SetControlFont(field.id, font);
        if (IsStateList(field)) {
            FillStateBox(*this, field.id);
        } else {
            LimitToRule(*this, field.id, field.rule, field.limit);
        }
    }
    SetControlFont(kAleLine20, font);
    LimitText(kAleLine20, 5);
    SetText(kAleCountry, QStringLiteral("US"));
    SetText(kAleEntityCountry, QStringLiteral("US"));
    EnableEmployerStateBoxes(*this, kStateBoxes, GetCheck(kAleNotInUS) != 0);
    return true;
}

void CompanyALEGenTab::EnableEntity(bool enabled)
{
    for (const AleGenField& field : kAleGenFields) {
        if (field.entity) {
            Enable(field.id, enabled);
        }
    }
}

void CompanyALEGenTab::EnableLine19Fields(bool enabled)
{
    for (const int id : {kAleLine20, kAleLine22A, kAleLine22D}) {
        Enable(id, enabled);
    }
}

void CompanyALEGenTab::EnableDependentFields()
{
    EnableEntity(currentALEEmployer.getIsDesign());
    EnableLine19Fields(currentALEEmployer.getIsMember());
}

void CompanyALEGenTab::LoadFromRecord()
{
    // Stored texts are shown whole: a typing limit binds typing only, and the
    // checks flag a text that is too long.
    const CompanyALEInfo& record = currentALEEmployer;
    const bool notInUS = record.getalecomp_notus_check();
    SetCheck(kAleNotInUS, notInUS ? 1 : 0);
    const bool entity = record.getIsDesign();
    SetCheck(kAleEntityBox, entity ? 1 : 0);
    for (const AleGenField& field : kAleGenFields) {
        if (field.entity && !entity) {
            continue; // the entity fields keep what they show
        }
        const QString text = FromRecord((record.*field.get)());
        if (field.id == kAleStateList || field.id == kAleProvince) {
            continue;
        }
        if (IsStateList(field)) {
            ShowStoredState(*this, field.id, text);
        } else {
            SetText(field.id, text);
        }
    }
    ShowEmployerState(*this, kStateBoxes, notInUS, FromRecord(record.getState()));
    if (entity) {
        EnableEntity(true);
    }
    SetCheck(kAleLine19, record.getIsMember() ? 1 : 0);
    aleLine19State = record.getIsMember() ? 1 : 0;
    SetCheck(kAleLine21, record.getIsGroup() ? 1 : 0);
    aleLine21State = record.getIsGroup() ? 1 : 0;
    SetCheck(kAleLine21No, record.getIsGroupNo() ? 1 : 0);
    SetCheck(kAleLine22A, record.getQualify() ? 1 : 0);
    SetCheck(kAleLine22D, record.getPercentage() ? 1 : 0);
    if (record.getIsMember()) {
        SetText(kAleLine20, FormatIntField(record.getNoOFAdd()));
        EnableLine19Fields(true);
    }
    ShowStartOfTexts();
}

void CompanyALEGenTab::SaveToRecord()
{
    CompanyALEInfo& record = currentALEEmployer;
    const bool notInUS = GetCheck(kAleNotInUS) != 0;
    for (const AleGenField& field : kAleGenFields) {
        if (field.id == kAleStateList || field.id == kAleProvince) {
            continue;
        }
        const QString text = IsStateList(field) ? StateBoxValue(*this, field.id) : GetText(field.id);
        (record.*field.set)(ToRecord(text));
    }
    record.setState(ToRecord(EmployerStateToStore(*this, kStateBoxes, notInUS)));
    EnableEmployerStateBoxes(*this, kStateBoxes, notInUS);
    record.setIsDesign(GetCheck(kAleEntityBox) != 0);
    aleLine19State = GetCheck(kAleLine19) != 0 ? 1 : 0;
    record.setIsMember(aleLine19State == 1);
    aleLine21State = GetCheck(kAleLine21) != 0 ? 1 : 0;
    record.setIsGroup(aleLine21State == 1);
    record.setIsGroupNo(GetCheck(kAleLine21No) != 0);
    record.setQualify(GetCheck(kAleLine22A) != 0);
    record.setPercentage(GetCheck(kAleLine22D) != 0);
    record.setalecomp_notus_check(notInUS);
    // An empty line 20 is 0; a text that is not a count is kept as the invalid
    // code (shown "INVALID"), never as its leading digits.
    const int count = ParseNonNegativeInt(GetText(kAleLine20));
    record.setNoOFAdd(count == kFieldBlank ? 0 : count);
}

AleGenTexts CompanyALEGenTab::ReadTexts() const
{
    AleGenTexts texts;
    for (const AleGenField& field : kAleGenFields) {
        texts.text[field.id] = GetText(field.id);
    }
    texts.notInUS = GetCheck(kAleNotInUS) != 0;
    texts.entity = GetCheck(kAleEntityBox) != 0;
    texts.line19 = GetCheck(kAleLine19) != 0;
    texts.line20 = GetText(kAleLine20);
    return texts;
}

bool CompanyALEGenTab::ValidateFields()
{
    const AleGenTexts texts = ReadTexts();
    currentALEEmployer.setIsDesign(texts.entity);
    aleLine21State = GetCheck(kAleLine21) != 0 ? 1 : 0;
    currentALEEmployer.setIsGroup(aleLine21State == 1);
    pageValidity_ = CheckAleEmployerGeneral(texts);
    for (int position = 0; position < kAleGenBytes; ++position) {
        fieldValidity[static_cast<std::size_t>(AleGenValidityIndex(position))] =
            pageValidity_[static_cast<std::size_t>(position)];
    }
    return true;
}

void CompanyALEGenTab::PaintValidity()
{
    for (const AleGenField& field : kAleGenFields) {
        PaintCheck(field.id, pageValidity_[static_cast<std::size_t>(field.position)] != 0);
    }
    PaintCheck(kAleLine20, pageValidity_[kAleLine20Byte] != 0);
}

// --- the boxes ---------------------------------------------------------------------------

bool CompanyALEGenTab::EntityEmpty() const
{
    for (const AleGenField& field : kAleGenFields) {
        if (!field.entity) {
            continue;
        }
        const QString text = GetText(field.id);
        if (IsStateList(field) ? text != QStringLiteral("None") : !text.isEmpty()) {
            return false;
        }
    }
    return true;
}

void CompanyALEGenTab::OnDesignatedEntity()
{
    MarkEmployerModified();
    if (GetCheck(kAleEntityBox) != 0) {
        EnableEntity(true);
        return;
    }
    if (EntityEmpty()) {
        EnableEntity(false);
        return;
    }
    DesignatedGovtValidation question;
    if (question.DoModal() == lw::ui::IDOK) {
        for (const AleGenField& field : kAleGenFields) {
            if (field.entity && !IsStateList(field)) {
                SetText(field.id, QString());
            }
        }
        ShowStoredState(*this, kAleEntityState, QString());
        EnableEntity(false);
    } else {
        SetCheck(kAleEntityBox, 1);
    }
}

void CompanyALEGenTab::DropLine19()
{
    aleLine19State = 0;
    EnableLine19Fields(false);
    SetText(kAleLine20, QString());
    SetCheck(kAleLine22A, 0);
    SetCheck(kAleLine22D, 0);
}

void CompanyALEGenTab::OnLine19()
{
    MarkEmployerModified();
    aleLine19State = GetCheck(kAleLine19) != 0 ? 1 : 0;
    if (aleLine19State == 1) {
        EnableLine19Fields(true);
        currentALEEmployer.setIsMember(true);
        return;
    }
    // Counts typed on the monthly page live only in its boxes until a save, so
    // the page itself says whether anything would be given up.
    bool monthlyData = Frame().MonthlyPage().HoldsMonthlyData();
    for (int period = 0; period < lw::records::kPeriodCount; ++period) {
        monthlyData = monthlyData || currentALEEmployer.getCover(period);
    }
    if (!monthlyData) {
        DropLine19();
    } else {
        setMessage(nullptr, QString::fromUtf8(kAleQuestionCaption), QString::fromUtf8(kLine19Question), 1);
        if (errorDialog.DoModal() == 1) {
            DropLine19();
        } else {
            aleLine19State = 1;
            EnableLine19Fields(true);
            SetCheck(kAleLine19, 1);
        }
    }
    currentALEEmployer.setIsMember(aleLine19State == 1);
}

void CompanyALEGenTab::OnLine21()
{
    MarkEmployerModified();
    aleLine21State = GetCheck(kAleLine21) != 0 ? 1 : 0;
    if (aleLine21State == 1) {
        currentALEEmployer.setIsGroup(true);
        return;
    }
    bool anyMember = false;
    for (int member = 1; member <= lw::records::kGroupMemberCount; ++member) {
        anyMember = anyMember || !currentALEEmployer.getName(member).empty() ||
                    !currentALEEmployer.getEIN(member).empty();
    }
    if (anyMember) {
        setMessage(nullptr, QString::fromUtf8(kAleQuestionCaption), QString::fromUtf8(kLine21Question), 1);
        if (errorDialog.DoModal() != 1) {
            aleLine21State = 1;
            SetCheck(kAleLine21, 1);
        }
    }
    currentALEEmployer.setIsGroup(aleLine21State == 1);
}

void CompanyALEGenTab::OnNotInUS()
{
    EmployerNotInUSClicked(*this, kStateBoxes, GetCheck(kAleNotInUS) != 0);
    MarkEmployerModified();
}

} // namespace lw

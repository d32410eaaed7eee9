#include "app/employees/recipient_ale_gen_tab.h"

#include "app/common/name_characters.h"
#include "app/common/typing_limits.h"
#include "app/common/validators.h"
#include "app/employees/employee_editor_frame.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_gen_checks.h"
#include "app/state/app_globals.h"
#include "app/state/state_box.h"
#include "library/interface/form_facades_ale.h"

#include <vector>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::ControlTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

const std::array<AleTextField, 8> kAleTextFields = {{
    {kAleFirstName, "1a. First Name of employee *", kFiledPersonNameLength, &RecipientALEInfo::getName,
     &RecipientALEInfo::setName, ValueKind::PersonName},
    {kAleMiddleInitial, "1b. Middle Name of employee (Initial)", 1, &RecipientALEInfo::getMName,
     &RecipientALEInfo::setMName, ValueKind::MiddleInitial},
    {kAleLastName, "1c. Last Name of employee *", kFiledPersonNameLength, &RecipientALEInfo::getLName,
     &RecipientALEInfo::setLName, ValueKind::PersonName},
    {kAleSSN, "2. Social security number (SSN) *", 11, &RecipientALEInfo::getSSN, &RecipientALEInfo::setSSN,
     ValueKind::Other},
    {kAleStreet, "3. Street address (including apartment no.) *", kAleStreetLength,
     &RecipientALEInfo::getStreet, &RecipientALEInfo::setStreet, ValueKind::Street},
    {kAleCity, "4. City or town *", kFiledCityLength, &RecipientALEInfo::getCity, &RecipientALEInfo::setCity,
     ValueKind::City},
    {kAleCountry, "6a. Country *", 15, &RecipientALEInfo::getCountry, &RecipientALEInfo::setCountry,
     ValueKind::Other},
    {kAleZip, "6b. ZIP or foreign postal code *", 10, &RecipientALEInfo::getZip, &RecipientALEInfo::setZip,
     ValueKind::Zip},
}};

const std::array<AleEmployerBox, 8> kAleEmployerBoxes = {{
    {1835, "7. Name of employer", &CompanyALEInfo::getName},
    {1836, "8. Employer identification number (EIN)", &CompanyALEInfo::getEIN},
    {1837, "9. Street address (including room or suite no.)", &CompanyALEInfo::getStreet},
    {1838, "10. Contact telephone number", &CompanyALEInfo::getContactPhone},
    {1839, "11. City or town", &CompanyALEInfo::getCity},
    {1840, "12. State or province", &CompanyALEInfo::getState},
    {1841, "13a. Country *", &CompanyALEInfo::getCountry},
    {1842, "13b. ZIP or foreign postal code", &CompanyALEInfo::getZip},
}};

namespace {

// A whole-number box as the record keeps it: an empty box is 0, a number its
// value, and anything else the invalid code, never the digits it starts with.
int StoredWholeNumber(const QString& text)
{
    const int value = ParseNonNegativeInt(text);
    return value == kFieldBlank ? 0 : value;
}

QString FromRecord(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string ToRecord(const QString& text)
{
    return text.toStdString();
}

QString Trimmed(QString text)
{
    TrimTrailingSpaces(text);
    return text;
}

// Places of the page, in dialog units. Parts I and the employer's block stand
// at the page's left edge, and lines 14 to 17 are as narrow as their codes, so
// that the page fits a 1366-pixel screen without scrolling sideways.
constexpr int kLeft = 116; // how far left of the form's own places the upper part stands
constexpr int kPartIx = 273 - kLeft;
// The not-in-US box stands under the frame's title, Part I's lines under it.
constexpr int kNotInUSY = 15;
constexpr std::array<int, 8> kPartIy = {27, 42, 57, 72, 87, 102, 147, 162}; // kAleTextFields order
constexpr int kStateY = 117;
constexpr std::array<int, 8> kPartIWidth = {143, 13, 143, 57, 169, 145, 122, 52};
constexpr std::array<int, 8> kEmployerY = {19, 36, 54, 72, 89, 107, 125, 142};
constexpr std::array<int, 8> kEmployerWidth = {147, 58, 146, 61, 110, 154, 75, 53};
constexpr int kFirstColumnX = 96;
constexpr int kColumnStep = 49;
constexpr int kRowLabelWidth = 88;
constexpr std::array<int, kOfferLines> kRowY = {250, 274, 298, 321};
constexpr std::array<int, kOfferLines> kCellWidth = {23, 40, 23, 46};
constexpr int kOfferGroupWidth = kFirstColumnX + (kOfferColumns - 1) * kColumnStep + kCellWidth[kLine17] + 4;
constexpr int kMonthsTop = 235;
constexpr int kMonthsWidth = (kOfferColumns - 1) * kColumnStep - 1;
constexpr int kMonthsHeight = 102;
// Where the employer's block starts, and where the boxes under both blocks do.
constexpr int kEmployerColumnX = 470 - kLeft;
constexpr int kLowerBandY = 183;
constexpr std::array<const char*, kOfferLines> kRowLabels = {
    "14. Offer of Coverage (enter  required code) *", "15. Employee Required    Contribution",
    "16. Section 4980H Safe Harbor and       Other Relief (enter code, if applicable)", "17. ZIP Code"};
constexpr std::array<const char*, kOfferColumns> kColumnLabels = {
    "All 12 Months", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The template lists the controls in tab order, each label before its box.
lw::ui::DialogTemplate BuildGeneralTemplate()
{
    std::vector<ControlTemplate> controls = {
        {kNoId, ControlKind::GroupBox, "Employee General Information", 122 - kLeft, 3, 324, 177},
        {kNoId, ControlKind::GroupBox, "Employer Details", kEmployerColumnX, 5, 313, 156},
        {kNoId, ControlKind::GroupBox, "Employee offer and Coverage", 0, 231, kOfferGroupWidth, 110},
        {kNoId, ControlKind::GroupBox, "", 336 - kLeft, kLowerBandY, 200, 23},
        {kNoId, ControlKind::GroupBox, "", 336 - kLeft, 205, 200, 24},
        {kAleNotInUS, ControlKind::CheckBox, "Address not in US Territory", kPartIx, kNotInUSY, 103, 10},
    };
    const auto edit = [](int id, int x, int y, int width, unsigned extra = 0) {
        return ControlTemplate{
            id, ControlKind::Edit, "", x, y, width, 14, style::kBorder | style::kHScroll | extra};
    };
    for (std::size_t i = 0; i < kAleTextFields.size(); ++i) {
        const AleTextField& field = kAleTextFields[i];
        if (field.id == kAleCountry) {
            controls.push_back(
                {kNoId, ControlKind::Static, "5. State or province *", 128 - kLeft, kStateY + 2, 143, 10});
            controls.push_back(
                {kAleStateList, ControlKind::DropDownList, "", kPartIx, kStateY, 160, 80, style::kVScroll});
            controls.push_back(edit(kAleProvince, kPartIx, kStateY + 15, 162));
        }
        controls.push_back({kNoId, ControlKind::Static, field.label, 126 - kLeft, kPartIy[i] + 2, 145, 10});
        controls.push_back(edit(field.id, kPartIx, kPartIy[i], kPartIWidth[i],
                                field.id == kAleMiddleInitial ? style::kCenter : 0u));
    }
    controls.push_back({kNoId, ControlKind::Static,
                        "Plan Start Month(Enter 2-digit number(00-12)):", 342 - kLeft, 191, 154, 10});
    controls.push_back(edit(kAlePlanStartMonth, 498 - kLeft, 189, 17));
    controls.push_back(
        {kNoId, ControlKind::Static, "Employee's Age on January 1", 342 - kLeft, 213, 154, 10});
    controls.push_back(edit(kAleAge, 498 - kLeft, 211, 24));
    for (int line = 0; line < kOfferLines; ++line) {
        controls.push_back({kNoId, ControlKind::Static, kRowLabels[static_cast<std::size_t>(line)], 6,
                            kRowY[static_cast<std::size_t>(line)] - (line == kLine16 ? 4 : 0), kRowLabelWidth,
                            line == kLine16 ? 24 : 18});
    }
    for (int column = 0; column < kOfferColumns; ++column) {
        const int x = kFirstColumnX + column * kColumnStep;
        if (column == 1) {
            // The months, in a pane of their own: on a narrow screen they
            // scroll sideways while the row labels and All 12 Months stay.
            controls.push_back(
                {kNoId, ControlKind::Pane, "", x - 1, kMonthsTop, kMonthsWidth, kMonthsHeight});
        }
        controls.push_back({kNoId, ControlKind::Static, kColumnLabels[static_cast<std::size_t>(column)], x,
                            237, column == 0 ? 48 : 30, 9});
        for (int line = 0; line < kOfferLines; ++line) {
            controls.push_back(edit(OfferBox(line, column), x, kRowY[static_cast<std::size_t>(line)],
                                    kCellWidth[static_cast<std::size_t>(line)]));
        }
    }
    for (std::size_t i = 0; i < kAleEmployerBoxes.size(); ++i) {
        controls.push_back({kNoId, ControlKind::Static, kAleEmployerBoxes[i].label, 476 - kLeft,
                            kEmployerY[i] + 2, 147, 10});
        controls.push_back(
            edit(kAleEmployerBoxes[i].id, 625 - kLeft, kEmployerY[i], kEmployerWidth[i], style::kReadOnly));
    }
    return {220, "", kOfferGroupWidth + 4, 344, std::move(controls), lw::ui::window_style::kNoCaption};
}

const lw::ui::DialogTemplate& GeneralTemplate()
{
    static const lw::ui::DialogTemplate page = BuildGeneralTemplate();
    return page;
}

} // namespace

QString OfferCellText(const RecipientALEInfo& record, int line, int column)
{
    switch (line) {
    case kLine14:
        return Trimmed(FromRecord(record.getOffCov(column)));
    case kLine15:
        return FormatCents(record.getEmpShare(column));
    case kLine16:
        return Trimmed(FromRecord(record.getSection(column)));
    default:
        return Trimmed(FromRecord(record.getzip(column)));
    }
}

void StoreOfferCell(RecipientALEInfo& record, int line, int column, QString text)
{
    switch (line) {
    case kLine14:
        record.setOffCov(column, ToRecord(Trimmed(text)));
        break;
    case kLine15:
        record.setEmpShare(column, ParseAmountCents(text));
        break;
    case kLine16:
        record.setSection(column, ToRecord(Trimmed(text)));
        break;
    default:
        record.setzip(column, ToRecord(Trimmed(text)));
        break;
    }
}

int AleGenFlagControl(int flag)
{
    static const std::array<int, 11> single = {kAleFirstName,     kAleLastName,       kAleSSN, kAleStreet,
                                               kAleCity,          kAleStateList,      kAleZip, kAleCountry,
                                               kAleMiddleInitial, kAlePlanStartMonth, kAleAge};
    if (flag < 11) {
        return single[static_cast<std::size_t>(flag)];
    }
    if (flag < 50) {
        // Lines 14 to 16 one after the other: 13, 13 and 13 flags.
        return OfferBox((flag - 11) / kOfferColumns, (flag - 11) % kOfferColumns);
    }
    if (flag < 63) {
        return OfferBox(kLine17, flag - 50);
    }
    return kAleProvince;
}

int AleGenFlagByte(int flag)
{
    if (flag < 48) {
        return flag;
    }
    return flag < 63 ? 108 + (flag - 48) : 141;
}

RecipientALEGenTab::RecipientALEGenTab(EmployeeEditorFrame& frame)
    : EmployeeEditorPage(GeneralTemplate(), frame)
{
    // On a narrow screen the employer's block stands under the employee's,
    // and the boxes below both follow it down.
    WrapSecondColumnAt(kEmployerColumnX);
    WrapSecondColumnAt(0, kLowerBandY);
    validFlags.fill(1);
    OnCommand(kAleNotInUS, [this] { OnAddressNotInUS(); });
    OnSelChange(kAleStateList, [this] { OnStatePicked(); });
    OnChange(OfferBox(kLine14, 0), [this] { OnLine14AllMonthsChange(); });
    for (int column = 1; column < kOfferColumns; ++column) {
        OnChange(OfferBox(kLine14, column), [this] { OnLine14MonthChange(); });
    }
    std::vector<int> marked = {kAleProvince, kAlePlanStartMonth, kAleAge};
    for (const AleTextField& field : kAleTextFields) {
        marked.push_back(field.id);
    }
    for (int line = kLine15; line < kOfferLines; ++line) {
        for (int column = 0; column < kOfferColumns; ++column) {
            marked.push_back(OfferBox(line, column));
        }
    }
    MarkChangesOf(marked);
}

bool RecipientALEGenTab::OnInitDialog()
{
    EmployeeEditorPage::OnInitDialog();
    const QFont font = EditFont();
    for (const AleTextField& field : kAleTextFields) {
        LimitBox(*this, field.id, field.kind, field.limit);
        SetControlFont(field.id, font);
    }
    FillStateBox(*this, kAleStateList);
    SetControlFont(kAleStateList, font);
    SetText(kAleCountry, QStringLiteral("US"));
    for (const AleEmployerBox& box : kAleEmployerBoxes) {
        SetControlFont(box.id, font);
    }
    LimitText(kAleProvince, 25);
    SetControlFont(kAleProvince, font);
    ApplyNotInUS(GetCheck(kAleNotInUS) != 0);
    LimitText(kAlePlanStartMonth, 2);
    SetControlFont(kAlePlanStartMonth, font);
    SetText(kAlePlanStartMonth, QStringLiteral("00"));
    LimitText(kAleAge, 3);
    SetControlFont(kAleAge, font);
    SetText(kAleAge, QString());
    for (int line = 0; line < kOfferLines; ++line) {
        for (int column = 0; column < kOfferColumns; ++column) {
            LimitText(OfferBox(line, column), kAleOfferLimits[static_cast<std::size_t>(line)]);
            SetControlFont(OfferBox(line, column), font);
        }
    }
    return true;
}

void RecipientALEGenTab::ShowEmployerBlock()
{
    const CompanyALEInfo employer = companyALEFacade.GetCompanyInfoToView(currentCompanyPK);
    // The boxes only show the employer: every stored character, whatever
    // the employer editor or an import let it hold.
    for (const AleEmployerBox& box : kAleEmployerBoxes) {
        SetText(box.id, Trimmed(FromRecord((employer.*box.get)())));
    }
    ShowStartOfTexts();
}

void RecipientALEGenTab::ClearOfferLines()
{
    for (int line = 0; line < kOfferLines; ++line) {
        for (int column = 0; column < kOfferColumns; ++column) {
            SetText(OfferBox(line, column), QString());
        }
    }
}

void RecipientALEGenTab::ApplyNotInUS(bool notInUS)
{
    Enable(kAleStateList, !notInUS);
    Enable(kAleProvince, notInUS);
}

void RecipientALEGenTab::OnAddressNotInUS()
{
    if (GetCheck(kAleNotInUS) != 0) {
        ShowStoredState(*this, kAleStateList, QString()); // "None", nothing kept
        ApplyNotInUS(true);
    } else {
        Enable(kAleStateList, true);
        SetText(kAleProvince, QString());
        Enable(kAleProvince, false);
    }
    MarkEmployeeModified();
}

void RecipientALEGenTab::OnStatePicked()
{
    MarkEmployeeModified();
}

void RecipientALEGenTab::OnLine14AllMonthsChange()
{
    MarkEmployeeModified();
    const bool coded = !GetText(OfferBox(kLine14, 0)).isEmpty();
    if (coded) {
        for (int column = 1; column < kOfferColumns; ++column) {
            for (int line = kLine14; line <= kLine16; ++line) {
                SetText(OfferBox(line, column), QString());
            }
        }
        for (int column = 1; column < kOfferColumns; ++column) {
            SetText(OfferBox(kLine17, column), QString());
        }
    }
    for (int line = 0; line < kOfferLines; ++line) {
        for (int column = 1; column < kOfferColumns; ++column) {
            Enable(OfferBox(line, column), !coded);
        }
    }
}

void RecipientALEGenTab::OnLine14MonthChange()
{
    MarkEmployeeModified();
    bool anyMonth = false;
    for (int column = 1; column < kOfferColumns; ++column) {
        anyMonth = anyMonth || !GetText(OfferBox(kLine14, column)).isEmpty();
    }
    for (int line = 0; line < kOfferLines; ++line) {
        if (anyMonth) {
            SetText(OfferBox(line, 0), QString());
        }
        Enable(OfferBox(line, 0), !anyMonth);
    }
}

void RecipientALEGenTab::ShowValidity()
{
    for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
        ColourField(AleGenFlagControl(flag), validFlags[static_cast<std::size_t>(flag)] != 0);
    }
}

AleGeneralTexts RecipientALEGenTab::ReadTexts() const
{
    AleGeneralTexts texts;
    texts.notInUS = GetCheck(kAleNotInUS) != 0;
    texts.firstName = GetText(kAleFirstName);
    texts.middleInitial = GetText(kAleMiddleInitial);
    texts.lastName = GetText(kAleLastName);
    texts.ssn = GetText(kAleSSN);
    texts.street = GetText(kAleStreet);
    texts.city = GetText(kAleCity);
    texts.stateEntry = GetText(kAleStateList);
    texts.province = GetText(kAleProvince);
    texts.country = GetText(kAleCountry);
    texts.zip = GetText(kAleZip);
    texts.planStartMonth = GetText(kAlePlanStartMonth);
    texts.age = GetText(kAleAge);
    for (int line = 0; line < kOfferLines; ++line) {
        for (int column = 0; column < kOfferColumns; ++column) {
            texts.offers[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] =
                GetText(OfferBox(line, column));
        }
    }
    return texts;
}

bool RecipientALEGenTab::ValidateFields()
{
    const AleGeneralTexts texts = ReadTexts();
    // The record takes the page as typed; a save trims it later.
    RecipientALEInfo& record = currentALEEmployee;
    record.setName(ToRecord(texts.firstName));
    record.setMName(ToRecord(texts.middleInitial));
    record.setLName(ToRecord(texts.lastName));
    record.setSSN(ToRecord(texts.ssn));
    record.setStreet(ToRecord(texts.street));
    record.setCity(ToRecord(texts.city));
    record.setState(ToRecord(texts.notInUS ? texts.province : StateToStore(false)));
    record.setCountry(ToRecord(texts.country));
    record.setZip(ToRecord(texts.zip));
    record.setaddress_alerec_notus(texts.notInUS);
    record.setStartMonth(StoredWholeNumber(texts.planStartMonth));
    record.setEmpage(StoredWholeNumber(texts.age));
    for (int column = 0; column < kOfferColumns; ++column) {
        const auto cell = [&](int line) {
            return texts.offers[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
        };
        record.setOffCov(column, ToRecord(cell(kLine14)));
        record.setEmpShare(column, ParseAmountCents(cell(kLine15)));
        record.setSection(column, ToRecord(cell(kLine16)));
    }
    for (int column = 0; column < kOfferColumns; ++column) {
        record.setzip(column, ToRecord(texts.offers[kLine17][static_cast<std::size_t>(column)]));
    }
    validFlags = CheckAleGeneral(texts);
    std::vector<unsigned char>& validity = Frame().State().fieldValidity;
    for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
        validity[static_cast<std::size_t>(AleGenFlagByte(flag))] = validFlags[static_cast<std::size_t>(flag)];
    }
    return true;
}

QString RecipientALEGenTab::StateToStore(bool trimmed) const
{
    return trimmed ? Trimmed(StateBoxValue(*this, kAleStateList)) : StateBoxValue(*this, kAleStateList);
}

void RecipientALEGenTab::SaveToRecord()
{
    RecipientALEInfo& record = currentALEEmployee;
    std::array<QString, kAleTextFields.size()> texts;
    for (std::size_t i = 0; i < kAleTextFields.size(); ++i) {
        texts[i] = Trimmed(GetText(kAleTextFields[i].id));
    }
    QString state;
    if (GetCheck(kAleNotInUS) == 0) {
        state = StateToStore(true);
        ApplyNotInUS(false);
    } else {
        state = GetText(kAleProvince);
        ApplyNotInUS(true);
    }
    for (std::size_t i = 0; i < kAleTextFields.size(); ++i) {
        if (kAleTextFields[i].id == kAleCountry) {
            record.setState(ToRecord(state));
        }
        (record.*kAleTextFields[i].set)(ToRecord(texts[i]));
    }
    record.setStartMonth(StoredWholeNumber(GetText(kAlePlanStartMonth)));
    record.setEmpage(StoredWholeNumber(GetText(kAleAge)));
    for (int column = 0; column < kOfferColumns; ++column) {
        for (int line = kLine14; line <= kLine16; ++line) {
            StoreOfferCell(record, line, column, GetText(OfferBox(line, column)));
        }
    }
    for (int column = 0; column < kOfferColumns; ++column) {
        StoreOfferCell(record, kLine17, column, GetText(OfferBox(kLine17, column)));
    }
}

void RecipientALEGenTab::LoadFromRecord()
{
    const RecipientALEInfo& record = currentALEEmployee;
    for (const AleTextField& field : kAleTextFields) {
        if (field.kind == ValueKind::MiddleInitial) {
            // The initial as filed, also of a whole middle name stored before.
            SetText(field.id, Trimmed(FromRecord(ShownMiddleInitial((record.*field.get)()))));
        } else if (field.id != kAleCountry && field.id != kAleZip) {
            SetText(field.id, Trimmed(FromRecord((record.*field.get)())));
        }
    }
    const bool notInUS = record.getaddress_alerec_notus();
    SetCheck(kAleNotInUS, notInUS ? 1 : 0);
    const QString state = FromRecord(record.getState());
    if (notInUS) {
        SetText(kAleProvince, state);
        ShowStoredState(*this, kAleStateList, QString());
    } else {
        SetText(kAleProvince, QString());
        ShowStoredState(*this, kAleStateList, state);
    }
    ApplyNotInUS(notInUS);
    SetText(kAleZip, Trimmed(FromRecord(record.getZip())));
    SetText(kAleCountry, Trimmed(FromRecord(record.getCountry())));
    const int month = record.getStartMonth();
    SetText(kAlePlanStartMonth, month == kFieldInvalid ? QString::fromUtf8(kInvalidFieldText)
                                : month < 0            ? QString()
                                : month < 10           ? QStringLiteral("0%1").arg(month)
                                                       : QString::number(month));
    // An age of 0 is what an empty box stores: it shows empty.
    const int age = record.getEmpage();
    SetText(kAleAge, age == kFieldInvalid ? QString::fromUtf8(kInvalidFieldText)
                     : age <= 0           ? QString()
                                          : QString::number(age));

    bool anyMonthCode = false;
    for (int column = 1; column < kOfferColumns; ++column) {
        anyMonthCode = anyMonthCode || !OfferCellText(record, kLine14, column).isEmpty();
    }
    const bool allCode = !OfferCellText(record, kLine14, 0).isEmpty();
    if (!allCode && !anyMonthCode) {
        for (int line = 0; line < kOfferLines; ++line) {
            for (int column = 0; column < kOfferColumns; ++column) {
                Enable(OfferBox(line, column), true);
            }
        }
        ClearOfferLines();
    } else if (allCode) {
        for (int line = 0; line < kOfferLines; ++line) {
            for (int column = 1; column < kOfferColumns; ++column) {
                Enable(OfferBox(line, column), false);
            }
        }
        ClearOfferLines();
        for (int line = 0; line < kOfferLines; ++line) {
            Enable(OfferBox(line, 0), true);
        }
        for (int line = 0; line < kOfferLines; ++line) {
            SetText(OfferBox(line, 0), OfferCellText(record, line, 0));
        }
    } else {
        for (int line = 0; line < kOfferLines; ++line) {
            Enable(OfferBox(line, 0), false);
        }
        for (int line = kLine16; line <= kLine17; ++line) {
            for (int column = 1; column < kOfferColumns; ++column) {
                SetText(OfferBox(line, column), OfferCellText(record, line, column));
            }
        }
        SetText(OfferBox(kLine14, 0), OfferCellText(record, kLine14, 0));
        SetText(OfferBox(kLine15, 0), OfferCellText(record, kLine15, 0));
        for (int column = 1; column < kOfferColumns; ++column) {
            SetText(OfferBox(kLine14, column), OfferCellText(record, kLine14, column));
            SetText(OfferBox(kLine15, column), OfferCellText(record, kLine15, column));
        }
    }
    ShowStartOfTexts();
}

} // namespace lw

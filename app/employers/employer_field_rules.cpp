#include "app/employers/employer_field_rules.h"

#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"

#include <QList>
#include <algorithm>

namespace lw {

namespace {

// The most characters a field of the rule takes; 0 for a rule without a
// length of its own.
int RuleMaxLength(EmployerFieldRule rule)
{
    using R = EmployerFieldRule;
    switch (rule) {
    case R::Province:
        return 25;
    case R::Country:
        return 15;
    default:
        return 0;
    }
}

QString CharacterNote(EmployerFieldRule rule, const QString& text)
{
    using R = EmployerFieldRule;
    switch (rule) {
    case R::Name:
        // The field's own message speaks of the box's old length: an empty
        // name is told with the filing's.
        return text.isEmpty() ? QStringLiteral("The name is missing: it must have 1 to %1 characters.")
                                    .arg(kFiledBusinessNameLength)
                              : TypedBusinessNameNote(text);
    case R::FixedName:
        if (QString note = FiledBusinessNameNote(text); !note.isEmpty()) {
            // The list is a window of its own: it says where the name is corrected.
            return note +
                   QStringLiteral(" Close this list and correct the name in the editor's name box (field 1), "
                                  "which opens for an employer's name the IRS filing cannot take; the "
                                  "employees stay with the employer.");
        }
        // A "?" ending a word is filed without it: the box is open for the
        // letter it may stand for, and the name can be kept as filed.
        if (QString filedAs = BusinessNameFiledAsNote(text); !filedAs.isEmpty()) {
            return filedAs + QStringLiteral(" Close this list and type the name as it is to be filed in the "
                                            "editor's name box (field 1), or keep it with Continue Anyway.");
        }
        return QString();
    case R::Person:
        // The length a person's name may have is the filing's, counted on
        // what it files: the note tells it with the rest.
        return text.isEmpty() ? EmptyNameNote(text) : FiledPersonNameNote(text);
    case R::Street:
        // A street's length is the filing's, counted on what it files.
        return FiledStreetNote(text);
    case R::City:
        // A city's length is the filing's, counted on what it files.
        return FiledCityNote(text);
    case R::Province:
        return ProvinceCharacterNote(text);
    case R::TypedState:
        if (!FiledStateEntry(text.toStdString()).isEmpty()) {
            return QString();
        }
        return QStringLiteral("\u201C%1\u201D names no state of the list: type a state's code or its name, "
                              "such as MN or Minnesota.")
            .arg(QString::fromStdString(ShownText(text.toStdString())));
    case R::Country:
        return CountryCharacterNote(text);
    default:
        return QString();
    }
}

} // namespace

ValueKind KindOf(EmployerFieldRule rule)
{
    using R = EmployerFieldRule;
    switch (rule) {
    case R::Name:
    case R::FixedName:
        return ValueKind::BusinessName;
    case R::Person:
        return ValueKind::PersonName;
    case R::Street:
        return ValueKind::Street;
    case R::City:
        return ValueKind::City;
    case R::StateList:
    case R::TypedState:
        return ValueKind::State;
    case R::Province:
        return ValueKind::Province;
    case R::EIN:
        return ValueKind::Ein;
    case R::Zip:
    case R::UsZip:
        return ValueKind::Zip;
    case R::Country:
    case R::Phone:
        return ValueKind::Other;
    }
    // Every rule names its kind above, no default, so that a new rule does
    // not compile until it does.
    return ValueKind::Other;
}

bool PassesRule(EmployerFieldRule rule, const QString& text, bool notInUS)
{
    using R = EmployerFieldRule;
    switch (rule) {
    case R::Name:
    case R::FixedName:
        // Every business name is judged by the filing alone (75 characters
        // as filed), whichever door stored it; a "?" the filing leaves out
        // is shown with the name as it will be filed.
        return !text.isEmpty() && TypedBusinessNameNote(text).isEmpty();
    case R::EIN:
        return IsValidEIN(text);
    case R::Street:
        return IsFiledStreet(text);
    case R::City:
        return IsFiledCity(text);
    case R::StateList:
        return !text.isEmpty() && text != QStringLiteral("None");
    case R::TypedState:
        return !FiledStateEntry(text.toStdString()).isEmpty();
    case R::Province:
        return IsProvinceText(text);
    case R::Country:
        return IsCountryText(text);
    case R::Zip:
        return IsValidZip(text) || (notInUS && IsForeignPostalCode(text));
    case R::UsZip:
        return IsValidZip(text);
    case R::Person:
        return IsFiledPersonName(text);
    case R::Phone:
        return IsValidPhone(text);
    }
    return false;
}

QString RuleNote(EmployerFieldRule rule, const QString& text)
{
    const QString character = CharacterNote(rule, text);
    const int most = RuleMaxLength(rule);
    // Characters, not UTF-16 units: a letter outside the first plane is one.
    const qsizetype length = text.toUcs4().size();
    if (most == 0 || length <= most) {
        return character;
    }
    const QString tooLong = QStringLiteral("Must be at most %1 characters; it has %2.").arg(most).arg(length);
    return character.isEmpty() ? tooLong : tooLong + QLatin1Char(' ') + character;
}

bool NameToCorrect(const QString& stored)
{
    return TrimSpaces(stored).isEmpty() || !TypedBusinessNameNote(stored).isEmpty();
}

bool OnlyFiledAs(EmployerFieldRule rule, const QString& text)
{
    using R = EmployerFieldRule;
    return (rule == R::FixedName || rule == R::Name) && OnlyFiledWithoutQuestionMark(text);
}

QString FailedFieldLine(const QString& message, const QString& note)
{
    if (note.isEmpty()) {
        return message;
    }
    for (const QString& separator : {QStringLiteral(": "), QStringLiteral(" - ")}) {
        if (const qsizetype at = message.indexOf(separator); at > 0) {
            return message.left(at).trimmed() + QStringLiteral(": ") + note;
        }
    }
    // "Employer's Street address must be valid." names its field before " must ".
    if (const qsizetype at = message.indexOf(QStringLiteral(" must ")); at > 0) {
        return message.left(at) + QStringLiteral(": ") + note;
    }
    return message + QStringLiteral(": ") + note;
}

} // namespace lw

#include "app/common/editor_page.h"
#include "app/common/typing_limits.h"
#include "app/state/state_box.h"
#include "platform/ui/dialog.h"

namespace lw {

void AddEmployerFieldBox(std::vector<lw::ui::ControlTemplate>& controls, int id, int limit, bool province,
                         int x, int y, unsigned extraStyle)
{
    namespace style = lw::ui::style;
    if (limit == 0) {
        controls.push_back({id, lw::ui::ControlKind::DropDownList, "", x, y, 120, 120, style::kVScroll});
        return;
    }
    int width = 56;
    switch (limit) {
    case kFiledStreetLength:
        width = 170;
        break;
    case kFiledBusinessNameLength:
    case 30:
    case kFiledPersonNameLength:
        width = 150;
        break;
    case 25:
    case kFiledCityLength:
        width = province ? 86 : 120;
        break;
    case 15:
        width = 80;
        break;
    case 12:
        width = 64;
        break;
    default:
        break;
    }
    controls.push_back(
        {id, lw::ui::ControlKind::Edit, "", x, y, width, 14, style::kBorder | style::kHScroll | extraStyle});
}

void ShowEmployerState(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS, const QString& stored)
{
    ShowStoredState(dialog, boxes.list, notInUS ? QString() : stored);
    dialog.SetText(boxes.province, notInUS ? stored : QString());
    EnableEmployerStateBoxes(dialog, boxes, notInUS);
}

QString EmployerStateToStore(const lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS)
{
    return notInUS ? dialog.GetText(boxes.province) : StateBoxValue(dialog, boxes.list);
}

void LimitToRule(lw::ui::Dialog& dialog, int box, EmployerFieldRule rule, int limit)
{
    LimitBox(dialog, box, KindOf(rule), limit);
}

void OpenNameToCorrect(lw::ui::Dialog& dialog, int box, const QString& stored)
{
    const bool open = NameToCorrect(stored);
    dialog.Enable(box, open);
    if (open) {
        LimitToFiledBusinessName(dialog, box, stored);
        // Opened to be corrected, the box shows as a failed one does, and
        // says why, before any check has run.
        QString why = FiledBusinessNameNote(stored);
        if (why.isEmpty()) {
            why = BusinessNameFiledAsNote(stored);
        }
        PaintFieldText(dialog, box, true,
                       why.isEmpty() ? QStringLiteral("The employer's name is missing: type it here.")
                                     : why + QStringLiteral(" Correct the name here."));
    }
}

void EnableEmployerStateBoxes(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS)
{
    dialog.Enable(boxes.list, !notInUS);
    dialog.Enable(boxes.province, notInUS);
}

void EmployerNotInUSClicked(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS)
{
    if (notInUS) {
        ShowStoredState(dialog, boxes.list, QString());
    } else {
        dialog.SetText(boxes.province, QString());
    }
    EnableEmployerStateBoxes(dialog, boxes, notInUS);
}

} // namespace lw

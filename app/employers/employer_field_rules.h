#pragma once
// The rules the two employer editors check their fields by, one per kind of
// field, so that both editors judge a field of one kind alike.

#include "app/common/value_kind.h"

#include <QString>

namespace lw {

enum class EmployerFieldRule {
    Name,       // a business's name in a box the clerk can change: judged by the filing alone
                // (TypedBusinessNameNote), 75 characters as filed, as FixedName is
    FixedName,  // the employer's own name, whose box is shut unless the filing cannot take it as
                // stored: judged by the filing alone (TypedBusinessNameNote), 75 characters as filed
    EIN,        // IsValidEIN
    Street,     // IsFiledStreet: the filing's street, 35 characters as filed
    City,       // IsFiledCity: the filing's city, 22 characters as filed, no digit
    StateList,  // the list shows neither "None" nor nothing
    TypedState, // a state typed for an address in the US names one of the list (FiledStateEntry)
    Province,   // IsProvinceText: what the filing's province takes, letters outside A-Z as it writes them
    Country,    // 1 to 15 characters, IsLettersText, letters outside A-Z as the filing writes them
    Zip,        // US form; a foreign postal code too while the address is outside the US
    UsZip,      // US form only
    Person,     // IsFiledPersonName: the filing's verdict, 20 characters as filed
    Phone,      // IsValidPhone
};

// The kind of value a rule judges (lw::ValueKind): Other for a country and a
// telephone number, whose checks are their fields' own. A state list judges a
// state: it shows the state a stored text names by the one reading of a
// state, and "None" for any other.
ValueKind KindOf(EmployerFieldRule rule);
bool PassesRule(EmployerFieldRule rule, const QString& text, bool notInUS);
// The true reason a field of the rule failed, when it is known: for a text
// longer than the rule takes, the most it takes and how long it is; for a
// name left empty, that it is missing; for a name, a street or a place, the
// character the filing cannot write (NameCharacterNote, PlaceCharacterNote,
// FiledBusinessNameNote) or that a name holds no letter, for a business's
// name the name as it will be filed without a "?" (TypedBusinessNameNote),
// and for the employer's own name where to mend it; else nothing.
QString RuleNote(EmployerFieldRule rule, const QString& text);
// The error list's line for a failed field: when `note` gives the true reason
// it failed, the field's name (its message's words before ": ", " - " or " must ")
// with that reason in place of the general message, which would mislead
// ("Numerics and Special characters" for a name left empty); else `message`.
QString FailedFieldLine(const QString& message, const QString& note);

// Whether the employer's own name as stored is none, one the IRS filing
// cannot hold (FiledBusinessNameNote) or one it files without a "?" ending a
// word (BusinessNameFiledAsNote, "Caf? Bistro" for a lost letter),
// whatever version stored it: the one name the employer editors let the
// clerk correct. Any other stored name stays as it was given.
bool NameToCorrect(const QString& stored);

// Whether a field failed its rule only because the filing leaves out a "?"
// ending a word of a business's name (BusinessNameFiledAsNote): the list
// shows the name as it will be filed, and keeping it with Continue Anyway is
// no error, so that the employer stays validated.
bool OnlyFiledAs(EmployerFieldRule rule, const QString& text);

} // namespace lw

#include "platform/ui/dialog_template.h"

#include <vector>

namespace lw::ui {
class Dialog;
}

namespace lw {

// --- the boxes of an employer's fields -----------------------------------------------

// Adds the box of a field to a template: a state list (`limit` 0) or an edit
// as wide as its typing limit. The state or province typed for an address
// outside the US is narrower: the "Address not in US Territory" box stands
// beside it.
void AddEmployerFieldBox(std::vector<lw::ui::ControlTemplate>& controls, int id, int limit, bool province,
                         int x, int y, unsigned extraStyle = 0);

// The state of an address: a list of the state entries while the address is
// in the US, a typed state or province while it is outside.
struct EmployerStateBoxes {
    int list;
    int province;
};

// Shows a stored state in the two boxes.
void ShowEmployerState(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS, const QString& stored);
// The state a save stores from the two boxes.
QString EmployerStateToStore(const lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS);
// The typing limit of an employer's field of the rule: a name, a street or a city as
// above, any other box `limit` characters as typed.
void LimitToRule(lw::ui::Dialog& dialog, int box, EmployerFieldRule rule, int limit);
// Opens the employer's own name box when the stored name is one to correct
// (NameToCorrect), else keeps it shut; an open box takes the correction
// (LimitToFiledBusinessName).
void OpenNameToCorrect(lw::ui::Dialog& dialog, int box, const QString& stored);

// Enables the box the address takes, disables the other.
void EnableEmployerStateBoxes(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS);
// What a click of "Address not in US Territory" does to the boxes: checked, the
// list shows "None"; cleared, the typed state is emptied.
void EmployerNotInUSClicked(lw::ui::Dialog& dialog, EmployerStateBoxes boxes, bool notInUS);

} // namespace lw

#pragma once
// The editors' doors for the table of doors (value_doors_test.cpp), asked
// in files of their own: the employer and employee editors' headers name
// their controls alike. Each door comes from its editor's own field table,
// with the kind of value the table names for it, and is asked as the clerk
// meets it: the value pasted into the box (whose typing limit may cut it),
// then the editor's own check of the page.

#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/value_kind.h"
#include "app/employers/employer_conversion.h"
#include "app/output/air_groups.h"
#include "app/state/state_box.h"
#include "library/records/company_gen_info.h"
#include "platform/ui/dialog.h"

#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lw::test {

// A value of the table and the kind of value it is.
struct DoorValue {
    lw::ValueKind kind;
    std::string text;
};

// What one door made of one value: taken whole and passed, or not. A door
// that carries a value on rather than judging it (a conversion) answers
// whether the value is filed as the source filed it.
struct DoorVerdict {
    std::string door;
    lw::ValueKind kind;
    std::string value;
    bool taken;
    bool carries = false;
    // What an import stored of the value, where the table of the record's
    // fields of a kind finds it: filed as the value is, or refused as it is.
    std::optional<std::string> stored = std::nullopt;
};

// Whether the filing writes `to` as it writes `from`, a value of the kind.
using FiledSame = std::function<bool(lw::ValueKind kind, const std::string& from, const std::string& to)>;

// Pastes the value over the box's text, as the clerk would, and answers
// whether the box holds it whole (its typing limit did not cut it).
bool PastedWhole(lw::ui::Dialog& page, int box, const QString& value);

// Sets the filer's field that `get` reads, by the 1094-B editor's table.
void SetFilerField(CompanyGENInfo& filer, std::string (CompanyGENInfo::*get)() const,
                   const std::string& value);

// Whether the filing writes `to` as it writes `from`, a value of the kind:
// a box that keeps less of a value than was given (a typing limit cut it)
// files another, and one that trims the blanks around a state files the
// same.
inline bool FiledSameAs(lw::ValueKind kind, const std::string& from, const std::string& to)
{
    switch (kind) {
    case lw::ValueKind::PersonName:
        return lw::FiledPersonName(from) == lw::FiledPersonName(to);
    case lw::ValueKind::MiddleInitial:
        return lw::MiddleInitial(from) == lw::MiddleInitial(to);
    case lw::ValueKind::City:
        return lw::FiledCity(from) == lw::FiledCity(to);
    case lw::ValueKind::State:
        return lw::air::StateCodeText(from) == lw::air::StateCodeText(to);
    case lw::ValueKind::Ein:
        return lw::irs::Filtered(lw::irs::ValueType::Ein, from) ==
               lw::irs::Filtered(lw::irs::ValueType::Ein, to);
    case lw::ValueKind::Zip:
        return lw::irs::Filtered(lw::irs::ValueType::Zip5, from) ==
                   lw::irs::Filtered(lw::irs::ValueType::Zip5, to) &&
               lw::irs::ZipExtension(from) == lw::irs::ZipExtension(to);
    case lw::ValueKind::Other:
    case lw::ValueKind::BusinessName:
    case lw::ValueKind::Street:
    case lw::ValueKind::Province:
        break;
    }
    return from == to;
}

// Shows the value in the box as the clerk meets it: pasted into an edit
// (PastedWhole), or stored and shown in a state list (ShowStoredState); what
// the box then holds, for a list the text a save stores.
inline QString HeldAfterGiving(lw::ui::Dialog& page, int box, const QString& value)
{
    if (page.ControlAs<QComboBox>(box) != nullptr) {
        page.Enable(box, true);
        lw::ShowStoredState(page, box, value);
        return lw::StateBoxValue(page, box);
    }
    PastedWhole(page, box, value);
    return page.GetText(box);
}

// Asks each value of the kind at one box: pasted (a state list shows it as
// stored), kept as the filing would file it, then `passes` judges the page
// with the box's text; the box's text is put back after.
template <class Passes>
void AskBox(std::vector<DoorVerdict>& out, const std::vector<DoorValue>& values, lw::ui::Dialog& page,
            const std::string& door, lw::ValueKind kind, int box, Passes passes)
{
    if (kind == lw::ValueKind::Other) {
        return;
    }
    const bool list = page.ControlAs<QComboBox>(box) != nullptr;
    const QString before = list ? lw::StateBoxValue(page, box) : page.GetText(box);
    const bool enabled = page.IsEnabled(box);
    for (const DoorValue& value : values) {
        if (value.kind == kind) {
            const QString held = HeldAfterGiving(page, box, QString::fromStdString(value.text));
            out.push_back(
                {door, kind, value.text, FiledSameAs(kind, value.text, held.toStdString()) && passes(held)});
        }
    }
    if (list) {
        lw::ShowStoredState(page, box, before);
    } else {
        page.SetText(box, before);
    }
    page.Enable(box, enabled);
}

// The boxes of both employer editors (their field tables, and the group
// members' table), each value of its kind pasted and the page checked, on
// the stored employers of the keys.
std::vector<DoorVerdict> AskEmployerEditors(const std::vector<DoorValue>& values, int genKey, int aleKey);
// The boxes of both employee editors (their field tables and the covered
// individuals' rows) on a new employee of the employers of the keys.
std::vector<DoorVerdict> AskEmployeeEditors(const std::vector<DoorValue>& values, int genKey, int aleKey);
// Convert General to ALE and back, field by field of the conversion's
// tables, each value of the kind its target editor's table names.
std::vector<DoorVerdict> AskEmployerConversions(const std::vector<DoorValue>& values, const FiledSame& same);
std::vector<DoorVerdict> AskEmployeeConversions(const std::vector<DoorValue>& values, const FiledSame& same);
// The kind of value of a covered individual's field: the names' and the
// middle initial's.
lw::ValueKind CoveredKind(const EmployeeSlotPair& pair);

// A field of a record that the program's tables name a kind of value for,
// read and written directly: the door is what carries the record.
template <class Record> struct CarriedField {
    std::string door;
    lw::ValueKind kind;
    std::function<std::string(const Record&)> get;
    std::function<void(Record&, std::string)> set;
};
template <class Record> using CarriedFields = std::vector<CarriedField<Record>>;

template <class Record, class Get, class Set>
CarriedField<Record> Carried(std::string door, lw::ValueKind kind, Get get, Set set)
{
    return {std::move(door), kind, [get](const Record& r) { return std::invoke(get, r); },
            [set](Record& r, std::string v) { std::invoke(set, r, std::move(v)); }};
}

// The employers' fields of a kind: each editor's table (an employer's own
// state is the list's, only its province is typed) and the group's members.
CarriedFields<CompanyGENInfo> FilerCarriedFields();
CarriedFields<CompanyALEInfo> AleEmployerCarriedFields();
// The employees' fields of a kind: the editor's table, the first and the
// last covered individual's boxes and the employee's own state; `abroad`,
// only the state's field as a province, of an address outside the US.
CarriedFields<RecipientGENInfo> GenEmployeeCarriedFields(bool abroad);
CarriedFields<RecipientALEInfo> AleEmployeeCarriedFields(bool abroad);
// Start New Year on a prior-year database of the test's own, in a year's
// folders of its own, each value of its kind in every employer's and
// employee's field the editors' tables name it for, read back from the new
// year's databases. Closes the open company database.
std::vector<DoorVerdict> AskStartNewYear(const std::vector<DoorValue>& values, const FiledSame& same);

} // namespace lw::test

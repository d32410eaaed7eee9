/*
 * Asks the table's values at the two employer editors and the employer conversions, and builds the
 * employer records' carried fields. PastedWhole is the paste step that HeldAfterGiving uses for
 * edits in both editor families. AskEmployerEditors opens each editor modally with a ModalScript
 * that asks the boxes in the open dialog and then ends it; each box's pass test re-runs the page's
 * check and reads the box's validity slot, also accepting text OnlyFiledAs accepts for the field's
 * rule. SetFilerField, the conversions and the carried-field builders all go by the 1094-B and
 * 1094-C field tables.
 */
#include "app/employers/company_ale_agg_tab.h"
#include "app/employers/company_ale_frame.h"
#include "app/employers/company_ale_gen_tab.h"
#include "app/employers/company_ale_tables.h"
#include "app/employers/company_gen_frame.h"
#include "app/employers/employer_conversion.h"
#include "app/employers/employer_field_rules.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_script.h"
#include "value_doors.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace lw::test {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

bool PastedWhole(lw::ui::Dialog& page, int box, const QString& value)
{
    // The box is enabled and focused because the paste goes to the focused control; a line edit's
    // text is all selected so the paste replaces it rather than adding to it.
    page.Enable(box, true);
    page.SetFocus(box);
    if (auto* line = page.ControlAs<QLineEdit>(box)) {
        line->selectAll();
    }
    // The value goes through the clipboard, as a clerk's paste would, so the box's typing limit
    // applies; an empty value is cleared with SetText instead of pasted.
    QApplication::clipboard()->setText(value);
    if (value.isEmpty()) {
        page.SetText(box, QString());
    } else {
        lw::ui::Dialog::EditFocused(lw::ui::EditAction::Paste);
    }
    // True only when the box holds exactly the value: a box that keeps at most 2 characters, given
    // ABC, holds AB and answers false.
    return page.GetText(box) == value;
}

std::vector<DoorVerdict> AskEmployerEditors(const std::vector<DoorValue>& values, int genKey, int aleKey)
{
    std::vector<DoorVerdict> out;
    employerRedMarking = 0;
    // The Form 1094-B editor: its field table's boxes, checked as Update checks them.
    currentCompanyPK = genKey;
    {
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<CompanyGENFrame&>(*run.Target());
            // Each 1094-B field is asked with the not-in-US check set only for the province rule,
            // and cleared for every other field; an entry with no label is the province's.
            for (const GenField& field : kGenFields) {
                // A province is judged while the address is outside the US.
                frame.SetCheck(kGenNotInUS, field.rule == EmployerFieldRule::Province ? 1 : 0);
                const std::string door =
                    std::string("1094-B editor: ") + (field.label ? field.label : "province");
                // The pass test re-runs the frame's check and reads this field's FieldValidity
                // slot, or passes text OnlyFiledAs accepts for the rule; it judges the text the
                // box holds, not the value given.
                AskBox(out, values, frame, door, KindOf(field.rule), field.id, [&](const QString& text) {
                    frame.ValidateFields();
                    return frame.FieldValidity()[static_cast<std::size_t>(field.validity)] == 1 ||
                           OnlyFiledAs(field.rule, text);
                });
            }
            frame.EndDialog(kGenEmployerEditorResult);
        });
        CompanyGENFrame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
    // The Form 1094-C editor: the General page's table, and the members of
    // the aggregated group.
    currentCompanyPK = aleKey;
    {
        ModalScript script;
        script.Then([&](ModalRun& run) {
            auto& frame = static_cast<CompanyALEFrame&>(*run.Target());
            // Tab 1 holds the General page whose table is asked; tab 3, selected below, holds the
            // aggregated group's members.
            run.Select(kAleEmployerTabs, 1);
            CompanyALEGenTab& general = frame.GeneralPage();
            for (const AleGenField& field : kAleGenFields) {
                general.SetCheck(kAleNotInUS, field.rule == EmployerFieldRule::Province ? 1 : 0);
                const std::string door =
                    std::string("1094-C editor: ") + (field.label ? field.label : "province");
                AskBox(out, values, general, door, KindOf(field.rule), field.id, [&](const QString& text) {
                    general.ValidateFields();
                    return general.PageValidity()[static_cast<std::size_t>(field.position)] == 1 ||
                           OnlyFiledAs(field.rule, text);
                });
            }
            run.Select(kAleEmployerTabs, 3);
            CompanyALEAggTab& group = frame.AggregatedPage();
            for (int line = 0; line < kAleGroupLines; ++line) {
                const AleGroupLine& row = kAleGroupTable[static_cast<std::size_t>(line)];
                AskBox(out, values, group, "1094-C editor: member " + std::to_string(line + 1),
                       lw::ValueKind::BusinessName, row.name, [&](const QString& text) {
                           group.ValidateFields();
                           return group.PageValidity()[static_cast<std::size_t>(2 * line)] == 1 ||
                                  OnlyFiledAs(EmployerFieldRule::Name, text);
                       });
                // A member's EIN, beside the member's name.
                group.SetText(row.name, QStringLiteral("Acme Roofing"));
                // The EIN is asked with a name in the member's name box, so it is judged beside a
                // name.
                AskBox(out, values, group, "1094-C editor: member EIN " + std::to_string(line + 1),
                       lw::ValueKind::Ein, row.ein, [&](const QString&) {
                           group.ValidateFields();
                           return group.PageValidity()[static_cast<std::size_t>(2 * line + 1)] == 1;
                       });
                // The name is cleared after each line, so the next line's name is asked from an
                // empty row.
                group.SetText(row.name, QString());
            }
            frame.EndDialog(kAleEmployerEditorResult);
        });
        CompanyALEFrame frame;
        frame.DoModal();
        EXPECT_TRUE(script.Problems().empty());
    }
    return out;
}

// Writes through the setter of the first 1094-B table entry whose getter is `get`; a getter no
// entry has fails the test and leaves the record unchanged.
void SetFilerField(CompanyGENInfo& filer, std::string (CompanyGENInfo::*get)() const,
                   const std::string& value)
{
    for (const GenField& field : kGenFields) {
        if (field.get == get) {
            (filer.*field.set)(value);
            return;
        }
    }
    ADD_FAILURE() << "no field of the 1094-B editor reads it";
}

// Each direction's kind is that of the table entry whose getter matches and whose rule has a kind;
// with several such entries the last wins.
std::vector<DoorVerdict> AskEmployerConversions(const std::vector<DoorValue>& values, const FiledSame& same)
{
    std::vector<DoorVerdict> out;
    for (const EmployerTextPair& pair : kEmployerTextPairs) {
        // The kind each side's editor table names for the field.
        lw::ValueKind toAle = lw::ValueKind::Other;
        for (const AleGenField& field : kAleGenFields) {
            if (field.get == pair.aleGet && KindOf(field.rule) != lw::ValueKind::Other) {
                toAle = KindOf(field.rule);
            }
        }
        lw::ValueKind toGen = lw::ValueKind::Other;
        for (const GenField& field : kGenFields) {
            if (field.get == pair.genGet && KindOf(field.rule) != lw::ValueKind::Other) {
                toGen = KindOf(field.rule);
            }
        }
        // Each value is set into a fresh record on one side, converted, and read back on the
        // other, giving a carried verdict that `same` judges.
        for (const DoorValue& value : values) {
            if (value.kind == toAle) {
                CompanyGENInfo from;
                (from.*pair.genSet)(value.text);
                const std::string to = (AleEmployerFrom(from).*pair.aleGet)();
                out.push_back({std::string("Convert General to ALE: employer ") + pair.aleName, value.kind,
                               value.text, same(value.kind, value.text, to), true});
            }
            if (value.kind == toGen) {
                CompanyALEInfo from;
                (from.*pair.aleSet)(value.text);
                const std::string to = (GeneralEmployerFrom(from).*pair.genGet)();
                out.push_back({std::string("Convert ALE to General: employer ") + pair.genName, value.kind,
                               value.text, same(value.kind, value.text, to), true});
            }
        }
    }
    return out;
}

namespace {

// The fields of an employer editor's table that name a kind.
template <class Record, class Table>
CarriedFields<Record> TableFields(const std::string& form, const Table& table)
{
    // Only entries whose rule has a kind are carried, and an unlabelled entry is carried as the
    // province.
    CarriedFields<Record> fields;
    for (const auto& field : table) {
        if (KindOf(field.rule) != lw::ValueKind::Other) {
            fields.push_back(Carried<Record>(form + " employer: " + (field.label ? field.label : "province"),
                                             KindOf(field.rule), field.get, field.set));
        }
    }
    return fields;
}

} // namespace

CarriedFields<CompanyGENInfo> FilerCarriedFields()
{
    return TableFields<CompanyGENInfo>("1094-B", kGenFields);
}

CarriedFields<CompanyALEInfo> AleEmployerCarriedFields()
{
    // Besides the General table, each aggregated-group member from 1 to kAleGroupLines is carried
    // by name and by EIN, numbered from 1 as the editor's doors number them (line + 1).
    CarriedFields<CompanyALEInfo> fields = TableFields<CompanyALEInfo>("1094-C", kAleGenFields);
    for (int member = 1; member <= kAleGroupLines; ++member) {
        fields.push_back({"1094-C employer: member " + std::to_string(member), lw::ValueKind::BusinessName,
                          [member](const CompanyALEInfo& r) { return r.getName(member); },
                          [member](CompanyALEInfo& r, std::string v) { r.setName(member, std::move(v)); }});
        fields.push_back({"1094-C employer: member EIN " + std::to_string(member), lw::ValueKind::Ein,
                          [member](const CompanyALEInfo& r) { return r.getEIN(member); },
                          [member](CompanyALEInfo& r, std::string v) { r.setEIN(member, std::move(v)); }});
    }
    return fields;
}

} // namespace lw::test

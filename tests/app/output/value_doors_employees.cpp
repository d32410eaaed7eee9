/*
 * Asks the table's values at every door the two employee editors have, and builds the employee
 * records' carried fields. AskEmployeeEditors opens each editor modally through OnNewEmployee,
 * whose script runs the asking inside the open dialog and then ends it. Inside, each table box
 * goes through AskBox with a pass test that reads the page's validity flags. The state list and
 * the province follow, then Copy Employer Information in the 1095-B editor, then the first covered
 * row through AskCoveredRow. The conversions set a field on bare records of one side, convert them
 * and read the field on the other, so their verdicts carry a value rather than judge it. The
 * editor asks rely on globals (current company key, selected employers, new-employee settings) set
 * before each editor opens.
 */
#include "app/common/name_characters.h"
#include "app/employees/covered_individual_rows.h"
#include "app/employees/employee_globals.h"
#include "app/employees/recipient_ale_cov_tab.h"
#include "app/employees/recipient_ale_frame.h"
#include "app/employees/recipient_ale_gen_tab.h"
#include "app/employees/recipient_gen_cov_tab.h"
#include "app/employees/recipient_gen_frame.h"
#include "app/employees/recipient_gen_gen_checks.h"
#include "app/employees/recipient_gen_gen_tab.h"
#include "app/employers/employer_conversion.h"
#include "app/state/app_globals.h"
#include "library/interface/form_facades_ale.h"
#include "library/interface/form_facades_gen.h"
#include "platform/ui/modal_script.h"
#include "value_doors.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace lw::test {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

namespace {

// A covered individual's boxes of the first row, each asked with the other
// name given: the row's own flags after the page's check. A flag the rows do
// not have (a box with no check) takes every value.
template <class Page>
void AskCoveredRow(std::vector<DoorVerdict>& out, const std::vector<DoorValue>& values, Page& page,
                   const CoveredRowIds& row, const std::string& editor)
{
    // Both names are given first, so each name box is judged with the other one present. AskBox
    // puts each box's text back, so after the first-name ask the row again holds Ann and Doe for
    // the last name and the middle initial.
    page.SetText(row.firstName, QStringLiteral("Ann"));
    page.SetText(row.lastName, QStringLiteral("Doe"));
    // Re-runs the page's check and reads row 1's flags. An index past the end answers true, so a
    // box the rows keep no flag for takes every value: with six flags, index 5 reads the last one
    // and index 6 would pass. Positions 0, 3 and 5 are the ones read for the first name, last name
    // and middle initial.
    const auto flag = [&page](std::size_t index) {
        page.ValidateFields();
        const auto flags = page.Rows().Flags(1);
        return index >= flags.size() || flags[index] == 1;
    };
    AskBox(out, values, page, editor + ": covered individual's first name", lw::ValueKind::PersonName,
           row.firstName, [&](const QString&) { return flag(0); });
    AskBox(out, values, page, editor + ": covered individual's last name", lw::ValueKind::PersonName,
           row.lastName, [&](const QString&) { return flag(3); });
    AskBox(out, values, page, editor + ": covered individual's middle initial", lw::ValueKind::MiddleInitial,
           row.middleInitial, [&](const QString&) { return flag(5); });
}

// Opens a family's editor on a new employee of the employer, as New
// Employee does, and runs `ask` in it.
template <class Frame> void OnNewEmployee(int result, const std::function<void(Frame&, ModalRun&)>& ask)
{
    // These globals are set before the frame is built and DoModal runs, so the editor opens in the
    // new-employee state the script asks in.
    newEmployeeMode = 1;
    employeeEditMode = 0;
    employeeSaved = 0;
    savedEmployeeKey = -1;
    statusFilter = 0;
    ModalScript script;
    // The script's step runs once the modal dialog is up. It asks inside the open frame, then ends
    // the dialog with `result`, which lets DoModal below return.
    script.Then([&](ModalRun& run) {
        auto& frame = static_cast<Frame&>(*run.Target());
        ask(frame, run);
        frame.EndDialog(result);
    });
    Frame frame;
    frame.DoModal();
    // Any problem the script recorded fails the test here, after the dialog has closed.
    EXPECT_TRUE(script.Problems().empty());
}

} // namespace

std::vector<DoorVerdict> AskEmployeeEditors(const std::vector<DoorValue>& values, int genKey, int aleKey)
{
    std::vector<DoorVerdict> out;
    // The Form 1095-B editor: its table's boxes, each flag the check gives the
    // box (a box with none has no check), then the covered individuals.
    currentCompanyPK = genKey;
    // The editor's employer comes from these globals: the current company key, and a selection
    // holding that company's stored record, both set before the editor opens.
    selectedGENEmployers = {CompanyGENFrameClass().CompanytoViewInfo(genKey)};
    genEmployeeEditor.NewEmployeeCompanyKey = genKey;
    OnNewEmployee<RecipientGENFrame>(kGenEditorResult, [&](RecipientGENFrame& frame, ModalRun& run) {
        RecipientGENGenTab& page = frame.GeneralPage();
        // Each box of the field table is asked with a test that re-runs the page's check and finds
        // the box's flag in kGenGenFlagPlaces; the first place naming the box decides. A box with
        // no place passes any value, and a business name also passes when
        // OnlyFiledWithoutQuestionMark holds for what the box now holds.
        for (const GenTextField& field : kGenTextFields) {
            AskBox(out, values, page, std::string("1095-B editor: ") + field.label, field.kind, field.id,
                   [&](const QString&) {
                       page.ValidateFields();
                       for (const GenFlagPlace& place : kGenGenFlagPlaces) {
                           if (place.control == field.id) {
                               // A sponsor's name kept as it will be filed leaves
                               // the employee valid.
                               return page.validFlags[static_cast<std::size_t>(place.flag)] == 1 ||
                                      (field.kind == lw::ValueKind::BusinessName &&
                                       OnlyFiledWithoutQuestionMark(page.GetText(field.id)));
                           }
                       }
                       return true;
                   });
        }
        // The state list, which shares the state's field outside the table,
        // then the province, judged while the address is outside the US.
        const auto flagOf = [&page](int control) {
            return [&page, control](const QString&) {
                page.ValidateFields();
                for (const GenFlagPlace& place : kGenGenFlagPlaces) {
                    if (place.control == control) {
                        return page.validFlags[static_cast<std::size_t>(place.flag)] == 1;
                    }
                }
                return true;
            };
        };
        AskBox(out, values, page, "1095-B editor: state", lw::ValueKind::State, kGenStateList,
               flagOf(kGenStateList));
        // The province is only judged while the address is marked outside the US, so the check is
        // set for its ask and cleared afterward, and later asks see a US address again.
        page.SetCheck(kGenNotInUS, 1);
        AskBox(out, values, page, "1095-B editor: province", lw::ValueKind::Province, kGenProvince,
               flagOf(kGenProvince));
        page.SetCheck(kGenNotInUS, 0);
        // Copy Employer Information: the employer's value of the kind the
        // sponsor's box names, copied into the box and checked there.
        const CompanyGENInfo stored = CompanyGENFrameClass().CompanytoViewInfo(genKey);
        for (const GenEmployerCopy& copy : kGenEmployerCopies) {
            // Only copy entries whose box is in the field table with a kind other than Other are
            // asked; that box's kind chooses which values go into the employer's field.
            const auto box = std::find_if(kGenTextFields.begin(), kGenTextFields.end(),
                                          [&copy](const GenTextField& field) { return field.id == copy.id; });
            if (box == kGenTextFields.end() || box->kind == lw::ValueKind::Other) {
                continue;
            }
            for (const DoorValue& value : values) {
                if (value.kind != box->kind) {
                    continue;
                }
                // Each value starts from the stored employer, so only the field `copy.get` reads
                // differs, and the record is saved before the click copies from it.
                CompanyGENInfo filer = stored;
                SetFilerField(filer, copy.get, value.text);
                CompanyGENFrameClass().UpdateCompanyInfo(filer);
                // The button is enabled and unchecked before every click, so each value's click
                // starts from the same state.
                page.Enable(kGenCopyEmployer, true);
                page.SetCheck(kGenCopyEmployer, 0);
                EXPECT_TRUE(lw::ui::testing::Click(page, kGenCopyEmployer));
                // whole compares the box's text with the value as filed: a box that kept less than
                // the employer held files another value.
                const bool whole = FiledSameAs(value.kind, value.text, page.GetText(copy.id).toStdString());
                page.ValidateFields();
                bool passes = true;
                // Unlike the typed boxes' test, when more than one flag place names the box the
                // last one decides here; with none, the value passes.
                for (const GenFlagPlace& place : kGenGenFlagPlaces) {
                    if (place.control == copy.id) {
                        passes = page.validFlags[static_cast<std::size_t>(place.flag)] == 1 ||
                                 (box->kind == lw::ValueKind::BusinessName &&
                                  OnlyFiledWithoutQuestionMark(page.GetText(copy.id)));
                    }
                }
                out.push_back({std::string("Copy Employer Information: ") + box->label, value.kind,
                               value.text, whole && passes});
            }
        }
        // Puts the employer back as it was stored and clears the copy check before the covered tab
        // is selected and its first row asked.
        CompanyGENFrameClass().UpdateCompanyInfo(stored);
        page.SetCheck(kGenCopyEmployer, 0);
        run.Select(kGenTabs, 2);
        AskCoveredRow(out, values, frame.CoveredPage(), kGenCoveredRowIds[0], "1095-B editor");
    });
    // The Form 1095-C editor alike.
    currentCompanyPK = aleKey;
    // The 1095-C editor takes its employer the same way, from the ALE selection and key.
    selectedALEEmployers = {CompanyALEFrameClass().GetCompanyInfoToView(aleKey)};
    aleEmployeeEditor.NewEmployeeCompanyKey = aleKey;
    OnNewEmployee<RecipientALEFrame>(kAleEditorResult, [&](RecipientALEFrame& frame, ModalRun& run) {
        RecipientALEGenTab& page = frame.GeneralPage();
        for (const AleTextField& field : kAleTextFields) {
            AskBox(out, values, page, std::string("1095-C editor: ") + field.label, field.kind, field.id,
                   [&](const QString&) {
                       page.ValidateFields();
                       // Flags are found by number: AleGenFlagControl maps each of the
                       // kAleGenFlagCount flags to its control, and the first flag whose control
                       // is the box decides; a box no flag maps to passes any value. There is no
                       // business-name exception here.
                       for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
                           if (AleGenFlagControl(flag) == field.id) {
                               return page.validFlags[static_cast<std::size_t>(flag)] == 1;
                           }
                       }
                       return true;
                   });
        }
        const auto flagOf = [&page](int control) {
            return [&page, control](const QString&) {
                page.ValidateFields();
                for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
                    if (AleGenFlagControl(flag) == control) {
                        return page.validFlags[static_cast<std::size_t>(flag)] == 1;
                    }
                }
                return true;
            };
        };
        AskBox(out, values, page, "1095-C editor: state", lw::ValueKind::State, kAleStateList,
               flagOf(kAleStateList));
        page.SetCheck(kAleNotInUS, 1);
        AskBox(out, values, page, "1095-C editor: province", lw::ValueKind::Province, kAleProvince,
               flagOf(kAleProvince));
        page.SetCheck(kAleNotInUS, 0);
        // No Copy Employer Information is asked in this editor; only the covered tab's first row
        // follows.
        run.Select(kAleTabs, 2);
        AskCoveredRow(out, values, frame.CoveredPage(), kAleCoveredRowIds[0], "1095-C editor");
    });
    return out;
}

std::vector<DoorVerdict> AskEmployeeConversions(const std::vector<DoorValue>& values, const FiledSame& same)
{
    std::vector<DoorVerdict> out;
    // For each field pair, each direction's kind is that of the editor table entry whose getter is
    // the pair's. If several entries match the last wins, and if none does the kind stays Other
    // and that direction is not asked.
    for (const EmployeeTextPair& pair : kEmployeeTextPairs) {
        // The kind each side's editor table names for the field.
        lw::ValueKind toAle = lw::ValueKind::Other;
        for (const AleTextField& field : kAleTextFields) {
            toAle = field.get == pair.aleGet ? lw::ValueKind(field.kind) : toAle;
        }
        lw::ValueKind toGen = lw::ValueKind::Other;
        for (const GenTextField& field : kGenTextFields) {
            toGen = field.get == pair.genGet ? lw::ValueKind(field.kind) : toGen;
        }
        for (const DoorValue& value : values) {
            // A fresh General record gets only this field, is converted, and the ALE field is read
            // back. The verdict carries the value, and taken is whether `same` finds the converted
            // text filed as the source.
            if (value.kind == toAle && toAle != lw::ValueKind::Other) {
                RecipientGENInfo from;
                (from.*pair.genSet)(value.text);
                const std::string to = (AleEmployeeFrom(from).*pair.aleGet)();
                out.push_back({std::string("Convert General to ALE: employee ") + pair.aleName, value.kind,
                               value.text, same(value.kind, value.text, to), true});
            }
            // The reverse direction: an ALE record with only this field set, converted to General
            // and read back through the General getter.
            if (value.kind == toGen && toGen != lw::ValueKind::Other) {
                RecipientALEInfo from;
                (from.*pair.aleSet)(value.text);
                const std::string to = (GeneralEmployeeFrom(from).*pair.genGet)();
                out.push_back({std::string("Convert ALE to General: employee ") + pair.genName, value.kind,
                               value.text, same(value.kind, value.text, to), true});
            }
        }
    }
    // The covered individuals' rows: their boxes' kinds are the rows' own.
    for (const EmployeeSlotPair& pair : kEmployeeSlotPairs) {
        // Covered fields take their kind from CoveredKind, and each value of that kind is set into
        // slot 1 only and converted in both directions.
        const lw::ValueKind kind = CoveredKind(pair);
        for (const DoorValue& value : values) {
            if (value.kind != kind || kind == lw::ValueKind::Other) {
                continue;
            }
            RecipientGENInfo gen;
            (gen.*pair.genSet)(1, value.text);
            out.push_back({std::string("Convert General to ALE: covered ") + pair.name, kind, value.text,
                           same(kind, value.text, (AleEmployeeFrom(gen).*pair.aleGet)(1)), true});
            RecipientALEInfo ale;
            (ale.*pair.aleSet)(1, value.text);
            out.push_back({std::string("Convert ALE to General: covered ") + pair.name, kind, value.text,
                           same(kind, value.text, (GeneralEmployeeFrom(ale).*pair.genGet)(1)), true});
        }
    }
    return out;
}

lw::ValueKind CoveredKind(const EmployeeSlotPair& pair)
{
    // Only the pair's ALE getter decides: getCMName gives MiddleInitial, getCName or getCLName
    // gives PersonName, and any other pair is Other, which every caller skips.
    return pair.aleGet == &RecipientALEInfo::getCMName ? lw::ValueKind::MiddleInitial
           : pair.aleGet == &RecipientALEInfo::getCName || pair.aleGet == &RecipientALEInfo::getCLName
               ? lw::ValueKind::PersonName
               : lw::ValueKind::Other;
}

namespace {

// The fields of an employee editor's table that name a kind, the first and
// the last covered individual's, and the employee's own state; `abroad`,
// only the state as a province.
template <class Record, class Table, class SlotGet, class SlotSet>
CarriedFields<Record> EmployeeFields(const std::string& form, const Table& table, SlotGet slotGet,
                                     SlotSet slotSet, bool abroad)
{
    CarriedFields<Record> fields;
    // Abroad, the record's state field is the only one carried, under the Province kind and door;
    // the table, covered and state fields are left out.
    if (abroad) {
        fields.push_back(Carried<Record>(form + " employee: province", lw::ValueKind::Province,
                                         &Record::getState, &Record::setState));
        return fields;
    }
    // Table entries of kind Other are skipped.
    for (const auto& field : table) {
        if (field.kind != lw::ValueKind::Other) {
            fields.push_back(
                Carried<Record>(form + " employee: " + field.label, field.kind, field.get, field.set));
        }
    }
    // Each covered pair with a kind is carried at slot 1 and at kSlotCount, the first and last
    // slot. `pair.*slotGet` picks this family's member pointer out of the pair, and each lambda
    // captures it with its slot.
    for (const EmployeeSlotPair& pair : kEmployeeSlotPairs) {
        const lw::ValueKind kind = CoveredKind(pair);
        for (const int slot : {1, lw::records::kSlotCount}) {
            if (kind != lw::ValueKind::Other) {
                fields.push_back({form + " employee: covered " + std::to_string(slot) + " " + pair.name, kind,
                                  [get = pair.*slotGet, slot](const Record& r) { return (r.*get)(slot); },
                                  [set = pair.*slotSet, slot](Record& r, std::string v) {
                                      (r.*set)(slot, std::move(v));
                                  }});
            }
        }
    }
    // The employee's own state comes last, under the State kind, through the same getState and
    // setState the abroad case carries as a province.
    fields.push_back(Carried<Record>(form + " employee: state", lw::ValueKind::State, &Record::getState,
                                     &Record::setState));
    return fields;
}

} // namespace

CarriedFields<RecipientGENInfo> GenEmployeeCarriedFields(bool abroad)
{
    // The 1095-B family: its text table and the pairs' General-side slot accessors.
    return EmployeeFields<RecipientGENInfo>("1095-B", kGenTextFields, &EmployeeSlotPair::genGet,
                                            &EmployeeSlotPair::genSet, abroad);
}

CarriedFields<RecipientALEInfo> AleEmployeeCarriedFields(bool abroad)
{
    // The 1095-C family: its text table and the pairs' ALE-side slot accessors.
    return EmployeeFields<RecipientALEInfo>("1095-C", kAleTextFields, &EmployeeSlotPair::aleGet,
                                            &EmployeeSlotPair::aleSet, abroad);
}

} // namespace lw::test

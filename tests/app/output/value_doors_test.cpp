// Every door a value enters by gives it the filing's own verdict: a person's
// name, a middle initial, a street, a city, a state, a province, a business's
// name, an EIN and a ZIP code are each judged by one rule, the filing's, and
// what an import stores of a value files as the value does. The doors come from the
// program's own tables: each editor's field table (the kind of value it names
// for a box, the box's typing limit and the page's own check), each import's
// field table, the E-File dialog's checks, and the conversions' tables;
// Start New Year carries every field the editors' tables name a kind for; New
// Employer and the Test File dialog have one box each. A door added to a
// table, or a rule changed at one, is held to the filing's verdict with no
// line of this test changed.
#include "app/common/error_dialog.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/import/employee_import_dialogs.h"
#include "app/import/employer_import.h"
#include "app/output/air_b_fixture.h"
#include "app/output/air_groups.h"
#include "app/output/efile_dialog.h"
#include "app/output/efile_small_dialogs.h"
#include "app/output/text_report.h"
#include "app/shell/new_company_frame.h"
#include "app/state/app_globals.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"
#include "value_doors.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <type_traits>

namespace lw::test {
namespace {

using lw::irs::GapList;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

using lw::ValueKind;

const char* KindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::PersonName:
        return "person's name";
    case ValueKind::MiddleInitial:
        return "middle initial";
    case ValueKind::Street:
        return "street";
    case ValueKind::City:
        return "city";
    case ValueKind::State:
        return "state";
    case ValueKind::Province:
        return "province";
    case ValueKind::BusinessName:
        return "business name";
    case ValueKind::Ein:
        return "EIN";
    case ValueKind::Zip:
        return "ZIP code";
    case ValueKind::Other:
        break;
    }
    return "";
}

// A business name of `length` characters: what insurers' and employers'
// names run to, past the 30 characters of a paper box.
std::string BusinessNameOf(std::size_t length)
{
    std::string name = "Northern Plains Mutual Health Insurance Company of the Dakotas and Minnesota Inc";
    name.resize(length);
    if (name.back() == ' ') {
        name.back() = 'x';
    }
    return name;
}

// The values of the issue's bad input, and a few beside them.
std::vector<DoorValue> Values()
{
    std::vector<DoorValue> values = {
        {ValueKind::PersonName, "O'Brien"},
        {ValueKind::PersonName, "Mary-Jane O'Neil"},
        {ValueKind::PersonName, "J."},
        {ValueKind::PersonName, "St. John"},
        {ValueKind::PersonName, "J3"},
        {ValueKind::PersonName, "O'Abcdefghijklmnopqrs"},    // 21 typed, 20 filed
        {ValueKind::PersonName, "Abcdefghijklmnopqrstu"},    // 21
        {ValueKind::PersonName, "Gro\u00DFmannsdorferstra"}, // 20 typed, 21 filed
        {ValueKind::PersonName, "Stra\u00DFenmeister-Kleinz"},
        {ValueKind::PersonName, "N/A"},
        {ValueKind::PersonName, "<none>"},
        {ValueKind::PersonName, "ann@x.com"},
        {ValueKind::PersonName, "Ki_d"},
        {ValueKind::PersonName, "#Ann"},
        {ValueKind::PersonName, " Ann"},
        {ValueKind::PersonName, "Van  Dyke"},
        {ValueKind::PersonName, "Ann|Lee"},
        {ValueKind::MiddleInitial, "J"},
        {ValueKind::MiddleInitial, "J."},
        {ValueKind::MiddleInitial, "3"},
        {ValueKind::MiddleInitial, "3rd"},
        {ValueKind::MiddleInitial, "St. John"},
        {ValueKind::MiddleInitial, ""},
        {ValueKind::MiddleInitial, " Ann"},
        {ValueKind::MiddleInitial, "O'Brien"},
        {ValueKind::MiddleInitial, "#"},
        {ValueKind::Street, "12 Main St Apt 4"},
        {ValueKind::Street, "4400 Northwest Industrial Parkway"}, // 33
        {ValueKind::Street, "1 Rue de l'\u00C9glise"},
        {ValueKind::Street, "PO Box 5, Suite #2"},
        {ValueKind::Street, "1200 North Commerce Parkway Suite 40"}, // 36
        {ValueKind::Street, "1200 North Commerce Parkway Suite 4"},  // 35
        {ValueKind::City, "Gro\u00DFenkneten Ahlhornx"},             // 21 typed, 22 filed
        {ValueKind::City, "Gro\u00DFenkneten Ahlhornxx"},            // 22 typed, 23 filed
        {ValueKind::City, "\u00C6r\u00F8sk\u00F8bing Havneby Ea"},   // 21 typed, 22 filed
        {ValueKind::City, "\u00C6r\u00F8sk\u00F8bing Havneby Eas"},  // 22 typed, 23 filed
        {ValueKind::City, "Saint John's Harbourxx"},                 // 22 typed, 21 filed
        {ValueKind::City, "Saint John's Harbourxxx"},                // 23 typed, 22 filed
        {ValueKind::City, "Saint John's Harbourxxxx"},               // 24 typed, 23 filed
        {ValueKind::City, "Montre\u0301al Saint Laurent"},           // 23 typed with the accent, 22 filed
        {ValueKind::City, "Montre\u0301al Saint Laurentx"},          // 24 typed, 23 filed
        {ValueKind::City, "Winston Salem Forsyth x"},                // 23
        {ValueKind::City, "Winston Salem Forsythx"},                 // 22
        {ValueKind::City, "Dayton 2"},
        {ValueKind::State, "\u202EMN"},
        {ValueKind::State, "\u200FMN"},
        {ValueKind::State, "\u00ADMN"},
        {ValueKind::State, "M\u00ADN"},
        {ValueKind::State, " MN "},
        {ValueKind::State, " mn "},
        {ValueKind::State, "\tMinnesota\u00A0"},
        {ValueKind::State, "\u200BMN"},
        {ValueKind::State, "MN"},
        {ValueKind::State, "Minnesota"},
        {ValueKind::State, "Oregano"},
        {ValueKind::State, "XX"},
        // An APO or FPO address's, and the forms an earlier import stored.
        {ValueKind::State, "AE"},
        {ValueKind::State, "AP"},
        {ValueKind::State, "N.Y."},
        {ValueKind::State, "MN."},
        {ValueKind::State, "mn"},
        {ValueKind::State, "N-Y"},
        {ValueKind::State, "(NY)"},
        {ValueKind::Ein, "12-3456789"},
        {ValueKind::Ein, "123456789"},
        {ValueKind::Ein, "123456789 "},
        {ValueKind::Ein, "12-345678"},
        {ValueKind::Ein, "123-456789"},
        {ValueKind::Ein, "12 3456789"},
        {ValueKind::Zip, "97401"},
        {ValueKind::Zip, "97401-1234"},
        {ValueKind::Zip, "9740"},
        {ValueKind::Zip, "ABCDE"},
        {ValueKind::Zip, "J3B 1A1"},
        {ValueKind::Zip, "97401-"},
        {ValueKind::Zip, "974011234"},
        {ValueKind::Street, "12 Main St Suite (rear)"},
        {ValueKind::Street, "12 Main St @ Oak"},
        {ValueKind::Province, "B.C."},
        {ValueKind::Province, "Hawke's Bay"},
        {ValueKind::Province, "Qu\u00E9bec"},
        {ValueKind::Province, "Ontario, North"},
        {ValueKind::Province, "-Ontario"},
        {ValueKind::Province, "Newfoundland Labra"}, // 18
        {ValueKind::Province, "\u202EMN"},
        {ValueKind::Province, "\u00ADMN"},
        {ValueKind::Province, "Oregano"},
        {ValueKind::Province, "XX"},
        {ValueKind::Province, " mn "},
        {ValueKind::Province, "#1"},
        {ValueKind::Province, "Saint-Jean-sur-Richelieu"}, // 24
        {ValueKind::BusinessName, "Acme Roofing"},
        {ValueKind::BusinessName, "Got Junk?"},
        {ValueKind::BusinessName, "Why Not? Grill"},
        {ValueKind::BusinessName, "Caf? Bistro"},
        {ValueKind::BusinessName, "?ngel Roofing"},
    };
    for (const std::size_t length : {30u, 31u, 36u, 40u, 75u, 76u}) {
        values.push_back({ValueKind::BusinessName, BusinessNameOf(length)});
        values.push_back({ValueKind::BusinessName, "?" + BusinessNameOf(length - 1)});
        values.push_back({ValueKind::BusinessName, "\u0410" + BusinessNameOf(length - 1)});
    }
    // 76 typed, 75 as filed: the "!" is left out.
    values.push_back({ValueKind::BusinessName, BusinessNameOf(75) + "!"});
    return values;
}

// The filing's verdict, by the form-data writer's own groups: whether it
// writes the value without a gap.
class Filing {
public:
    Filing()
    {
        auto sink = std::make_unique<FileSink>();
        std::string error;
        const std::string path = (folder_ / "groups.xml").string();
        EXPECT_TRUE(sink->Open(path, error)) << error;
        report_ = std::make_unique<TextReport>(std::move(sink), path);
        report_->Begin();
    }

    bool Takes(ValueKind kind, const std::string& value)
    {
        GapList gaps;
        using lw::air::AirAddress;
        switch (kind) {
        case ValueKind::PersonName:
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", value, "",
                                     "Doe", "first");
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann", "",
                                     value, "last");
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann",
                                     value, "Doe", "middle");
            break;
        case ValueKind::MiddleInitial:
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann",
                                     lw::MiddleInitial(value), "Doe", "middle initial");
            break;
        case ValueKind::Street:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{value, "Minneapolis", "Minnesota-MN", "55401", "US", false},
                                       "us");
            break;
        case ValueKind::City:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", value, "Minnesota-MN", "55401", "US", false},
                                       "us");
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", value, "", "", "GM", true}, "foreign");
            break;
        case ValueKind::State:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", "Minneapolis", value, "55401", "US", false},
                                       "us");
            break;
        case ValueKind::Province:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", "Victoria", value, "V8W 1N4", "CA", true},
                                       "foreign");
            break;
        case ValueKind::BusinessName:
            lw::air::TakeEmployerName(gaps, value, value, "employer");
            break;
        case ValueKind::Ein:
            lw::air::TakeFiltered(gaps, lw::irs::ValueType::Ein, value, true, "employer", "EIN");
            break;
        case ValueKind::Zip:
            lw::air::WriteAddressGroup(
                *report_, gaps, lw::air::kFormData,
                AirAddress{"1 Main St", "Minneapolis", "Minnesota-MN", value, "US", false}, "us");
            break;
        case ValueKind::Other:
            break;
        }
        gaps_ = gaps.Text();
        return gaps.Empty();
    }
    const std::string& Gaps() const { return gaps_; }

private:
    TempFolder folder_{"lw-value-doors"};
    std::unique_ptr<TextReport> report_;
    std::string gaps_;
};

// ---- the doors' own checks ------------------------------------------------------------

// What an import's cell made of a value: its verdict (the field's own check,
// and for the state and the ZIP code of the line's address the reader's step
// after the items), and what it stored, where a field of the record's table
// of kinds holds it.
struct ImportVerdict {
    bool taken;
    std::optional<std::string> stored;
};

template <class Record>
ImportVerdict ImportTakes(const lw::import::FieldTable<Record>& fields,
                          const lw::import::ImportRules<Record>& rules, const CarriedFields<Record>& carried,
                          std::size_t field, const std::string& value,
                          std::type_identity_t<void (Record::*)(bool)> abroad)
{
    // A cell listed with the name as it will be filed is taken as filed.
    const auto& cell = fields[field];
    Record record;
    if (abroad != nullptr) {
        (record.*abroad)(true);
    }
    const Record blank = record;
    bool taken = cell.store(record, value, {}) || (cell.itemNote != nullptr && !cell.itemNote(value).empty());
    // The line's own state and ZIP code are judged after the items, by its address.
    if (static_cast<int>(field) == rules.stateField || static_cast<int>(field) == rules.zipField) {
        const std::vector<int> columns = {static_cast<int>(field)};
        const std::vector<std::string> items = {value};
        taken = taken && lw::import::AfterItems(record, lw::import::LineItems(columns, items), rules).empty();
    }
    // The field of the kind that the cell changed holds what was stored.
    std::optional<std::string> stored;
    for (const CarriedField<Record>& held : carried) {
        if (held.kind == cell.kind && held.get(record) != held.get(blank)) {
            stored = held.get(record);
        }
    }
    return {taken, stored};
}

// Every cell of an import's field table that names a kind of value. The
// state cell of the line's own address holds a province when the address is
// outside the US (`abroad` marks the record so, as the line's column of that
// does); an employer import's other state cells are US addresses (the
// issuer's, the entity's).
template <class Record>
void AskImport(std::vector<DoorVerdict>& out, const std::vector<DoorValue>& values, const std::string& import,
               const lw::import::FieldTable<Record>& fields, const lw::import::ImportRules<Record>& rules,
               const CarriedFields<Record>& carried, std::type_identity_t<void (Record::*)(bool)> abroad)
{
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const ValueKind kind = fields[field].kind;
        for (const DoorValue& value : values) {
            const bool province = abroad != nullptr && static_cast<int>(field) == rules.stateField &&
                                  value.kind == ValueKind::Province;
            if ((kind == value.kind && kind != ValueKind::Other) || province) {
                const ImportVerdict verdict =
                    ImportTakes(fields, rules, carried, field, value.text, province ? abroad : nullptr);
                out.push_back({import + ": cell " + std::to_string(field + 1) + " " + fields[field].caption,
                               value.kind, value.text, verdict.taken, false,
                               province ? std::nullopt : verdict.stored});
            }
        }
    }
}

bool NewEmployerTakes(int family, const std::string& value)
{
    NewCompanyFrame frame;
    bool taken = false;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Select(new_company::kFormType, family);
        run.Type(new_company::kName, QString::fromStdString(value));
        // Taken whole: a name cut as it is typed is not the one given.
        taken = frame.IsEnabled(new_company::kOk) && frame.GetText(new_company::kName).toStdString() == value;
        run.Click(new_company::kCancel);
    });
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    return taken;
}

// The E-File dialog's check of one box, on the stored transmitter row.
bool EFileTakes(ValueKind kind, int control, const std::string& value)
{
    bool taken = false;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& dialog = static_cast<lw::EFile&>(*run.Target());
        const bool whole = FiledSameAs(
            kind, value, HeldAfterGiving(dialog, control, QString::fromStdString(value)).toStdString());
        dialog.validateTransmitterInfo();
        for (std::size_t i = 0; i < kTransmitterChecks.size(); ++i) {
            if (kTransmitterChecks[i].control == control) {
                taken = dialog.checkPassed[i];
            }
        }
        // A name listed as it will be filed is kept with Continue Anyway.
        for (const QString& line : dialog.transmitterErrorList()) {
            taken = taken || line.contains(QStringLiteral("Will be filed as"));
        }
        taken = taken && whole;
        run.Click(lw::ui::IDCANCEL);
    });
    lw::EFile dialog;
    dialog.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    return taken;
}

// The Test File dialog: OK takes the name typed and closes.
bool TestFileTakes(const std::string& value)
{
    testFileEmployerName.clear();
    efileEmployerName.clear();
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Type(lw::kTestFileEmployerName, QString::fromStdString(value));
        if (run.Target()->IsEnabled(lw::kTestFileOk)) {
            run.Click(lw::kTestFileOk);
        } else {
            run.Click(lw::ui::IDCANCEL);
        }
    });
    // A name listed as it will be filed is kept with Continue Anyway; a
    // refusal's box is closed; a name taken shows neither.
    script.ThenIfShown([](ModalRun& run) {
        if (run.IsVisible(lw::kContinueAnyway)) {
            run.Click(lw::kContinueAnyway);
        } else {
            run.End(lw::ui::IDCANCEL);
        }
    });
    lw::TransmitterTestFile dialog;
    const int result = dialog.DoModal();
    return result == lw::kTransmitterTestFileId && testFileEmployerName == QString::fromStdString(value);
}

// ---- the doors ------------------------------------------------------------------------

// Doors still at odds with the filing, left to be mended by name: each must
// still disagree, so that a door mended comes off this list, and any other
// disagreement fails the test. Every door agrees now.
const std::set<std::string> kLeftOpen = {};

class ValueDoorsTest : public AirDatabaseTest {
protected:
    // A Form 1094-B filer and a Form 1094-C employer with a government
    // entity and an aggregated group, whose every box is open.
    void SetUp() override
    {
        AirDatabaseTest::SetUp();
        CompanyALEInfo employer;
        employer.setName("Acme Manufacturing");
        employer.setIsDesign(true);
        employer.setIsGroup(true);
        employer.setIsMember(true);
        Db().insertCompanyALEInfo(employer);
        aleKey_ = Db().getCompanyALEPK();
    }

    std::vector<DoorVerdict> AskEveryDoor(const std::vector<DoorValue>& values)
    {
        std::vector<DoorVerdict> out = AskEmployerEditors(values, 0, aleKey_);
        for (DoorVerdict& verdict : AskEmployeeEditors(values, 0, aleKey_)) {
            out.push_back(std::move(verdict));
        }
        for (auto* conversions : {&AskEmployerConversions, &AskEmployeeConversions}) {
            for (DoorVerdict& verdict : conversions(values, FiledSameAs)) {
                out.push_back(std::move(verdict));
            }
        }
        AskImport(out, values, "1095-C employee import", lw::import::AleEmployeeFields(),
                  lw::import::AleEmployeeRules(), AleEmployeeCarriedFields(false),
                  &RecipientALEInfo::setaddress_alerec_notus);
        AskImport(out, values, "1095-B employee import", lw::import::GenEmployeeFields(),
                  lw::import::GenEmployeeRules(), GenEmployeeCarriedFields(false),
                  &RecipientGENInfo::setrecnotinusstate);
        AskImport(out, values, "1094-C employer import", lw::import::AleEmployerFields(),
                  lw::import::AleEmployerRules(), AleEmployerCarriedFields(),
                  &CompanyALEInfo::setalecomp_notus_check);
        AskImport(out, values, "1094-B employer import", lw::import::GenEmployerFields(),
                  lw::import::GenEmployerRules(), FilerCarriedFields(), &CompanyGENInfo::setnot_US_gencheck);
        for (const DoorValue& value : values) {
            if (value.kind == ValueKind::BusinessName) {
                for (const int family : {0, 1}) {
                    out.push_back({"New Employer " + std::to_string(family), value.kind, value.text,
                                   NewEmployerTakes(family, value.text)});
                }
                out.push_back({"Test File dialog", value.kind, value.text, TestFileTakes(value.text)});
            }
            // The E-File dialog's boxes that name a kind, its state list among them.
            for (const TransmitterCheck& check : kTransmitterChecks) {
                if (check.kind == value.kind && value.kind != ValueKind::Other) {
                    out.push_back({"E-File dialog: " + std::string(check.message), value.kind, value.text,
                                   EFileTakes(value.kind, check.control, value.text)});
                }
            }
        }
        // Last, as it starts the year in folders of its own and closes the
        // company database: Start New Year, with the values the filing
        // takes, as it is held only to file those as before.
        Filing filing;
        std::vector<DoorValue> filed;
        std::copy_if(values.begin(), values.end(), std::back_inserter(filed),
                     [&filing](const DoorValue& value) { return filing.Takes(value.kind, value.text); });
        for (DoorVerdict& verdict : AskStartNewYear(filed, FiledSameAs)) {
            out.push_back(std::move(verdict));
        }
        return out;
    }

    int aleKey_ = -1;
};

TEST_F(ValueDoorsTest, EveryDoorGivesTheFilingsVerdict)
{
    Filing filing;
    const std::vector<DoorValue> values = Values();
    std::map<std::pair<ValueKind, std::string>, std::pair<bool, std::string>> verdicts;
    for (const DoorValue& value : values) {
        const bool filed = filing.Takes(value.kind, value.text);
        verdicts[{value.kind, value.text}] = {filed, filing.Gaps()};
    }
    std::set<ValueKind> kindsAsked;
    std::map<std::string, std::string> disagreements; // door and value, then why
    for (const DoorVerdict& door : AskEveryDoor(values)) {
        kindsAsked.insert(door.kind);
        const auto& [filed, gaps] = verdicts.at({door.kind, door.value});
        // A door that carries a value on must file what the filing takes as
        // its source filed it; one the filing refuses is judged where it lands.
        if (door.carries && !filed) {
            continue;
        }
        if (door.taken != filed) {
            disagreements[door.door + ": \"" + door.value + "\""] =
                std::string(" (") + KindName(door.kind) + "), " +
                (door.carries ? "not filed as before"
                 : door.taken ? "taken"
                              : "refused") +
                "; the filing: " + (gaps.empty() ? "taken" : gaps);
        }
        // What an import stored is filed as the value is, or refused as the
        // value is: never filed other than the import was given it.
        if (door.stored && (filing.Takes(door.kind, *door.stored) != filed ||
                            (filed && !FiledSameAs(door.kind, door.value, *door.stored)))) {
            disagreements[door.door + ": \"" + door.value + "\" stored"] =
                std::string(" (") + KindName(door.kind) + "), stored as \"" + *door.stored +
                "\", which the filing does not file as the value; the filing: " +
                (gaps.empty() ? "taken" : gaps);
        }
    }
    for (const DoorValue& value : values) {
        EXPECT_EQ(kindsAsked.count(value.kind), 1u) << KindName(value.kind);
    }
    std::string listed;
    std::set<std::string> found;
    for (const auto& [door, why] : disagreements) {
        found.insert(door);
        if (kLeftOpen.count(door) == 0) {
            listed += "\n  " + door + why;
        }
    }
    for (const std::string& door : kLeftOpen) {
        if (found.count(door) == 0) {
            listed += "\n  mended, to be taken off the doors left open: " + door;
        }
    }
    EXPECT_EQ(found, kLeftOpen) << listed;
}

} // namespace
} // namespace lw::test

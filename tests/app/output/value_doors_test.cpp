// Every door a value enters by gives it the filing's own verdict: a person's
// name, a middle name filed whole, a city, a state and a business's name are
// each judged by one rule, the filing's, at New Employer, in both employer
// editors, both employee editors, the four imports and the E-File and Test
// File dialogs. The doors are listed in one table, so that a door added
// later is held to the same verdicts by adding its row.
#include "app/common/error_dialog.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/employees/covered_individual_rows.h"
#include "app/employees/recipient_ale_gen_checks.h"
#include "app/employees/recipient_gen_gen_checks.h"
#include "app/employees/recipient_gen_gen_tab.h"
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

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace lw::test {
namespace {

using lw::irs::GapList;
using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

// The kinds of value, each with one rule.
enum class Kind { Person, Middle, Initial, City, State, Province, Street, Business };

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Person:
        return "person's name";
    case Kind::Middle:
        return "middle name";
    case Kind::Initial:
        return "middle initial";
    case Kind::City:
        return "city";
    case Kind::State:
        return "state";
    case Kind::Province:
        return "province";
    case Kind::Street:
        return "street";
    case Kind::Business:
        return "business name";
    }
    return "";
}

// The values of the issue's bad input, and a few beside them.
struct Value {
    Kind kind;
    const char* text;
};

const Value kValues[] = {
    {Kind::Person, "O'Brien"},
    {Kind::Person, "Mary-Jane O'Neil"},
    {Kind::Person, "J."},
    {Kind::Person, "St. John"},
    {Kind::Person, "J3"},
    {Kind::Person, "O'Abcdefghijklmnopqrs"},    // 21 typed, 20 filed
    {Kind::Person, "Abcdefghijklmnopqrstu"},    // 21
    {Kind::Person, "Gro\u00DFmannsdorferstra"}, // 20 typed, 21 filed
    {Kind::Person, "N/A"},
    {Kind::Person, "<none>"},
    {Kind::Person, "ann@x.com"},
    {Kind::Person, "Ann|Lee"},
    {Kind::Person, "#Ann"},
    {Kind::Person, "Ki_d"},
    {Kind::Person, " Ann"},
    {Kind::Person, "Van  Dyke"},
    {Kind::Person, "Stra\u00DFenmeister-Kleinz"}, // 21 typed, 22 filed
    {Kind::Middle, "J."},
    {Kind::Middle, "St. John"},
    {Kind::Middle, "O'Brien"},
    {Kind::Middle, "Mary-Jane O'Neil"},
    {Kind::Middle, "J3"},
    {Kind::Middle, "N/A"},
    {Kind::Middle, "Ki_d"},
    {Kind::Initial, "J"},
    {Kind::Initial, "J."},
    {Kind::Initial, "3"},
    {Kind::Initial, "3rd"},
    {Kind::Initial, "St. John"},
    {Kind::Initial, "O'Brien"},
    {Kind::Initial, "#"},
    {Kind::Initial, ""},
    {Kind::City, "Gro\u00DFenkneten Ahlhornx"},            // 21 typed, 22 filed
    {Kind::City, "Gro\u00DFenkneten Ahlhornxx"},           // 22 typed, 23 filed
    {Kind::City, "\u00C6r\u00F8sk\u00F8bing Havneby Ea"},  // 21 typed, 22 filed
    {Kind::City, "\u00C6r\u00F8sk\u00F8bing Havneby Eas"}, // 22 typed, 23 filed
    {Kind::City, "Saint John's Harbourxx"},                // 22 typed, 21 filed
    {Kind::City, "Saint John's Harbourxxx"},               // 23 typed, 22 filed
    {Kind::City, "Saint John's Harbourxxxx"},              // 24 typed, 23 filed
    {Kind::City, "Montre\u0301al Saint Laurent"},          // 23 typed with the accent, 22 filed
    {Kind::City, "Montre\u0301al Saint Laurentx"},         // 24 typed, 23 filed
    {Kind::City, "Winston Salem Forsyth x"},               // 23
    {Kind::City, "Winston Salem Forsythx"},                // 22
    {Kind::State, "\u202EMN"},
    {Kind::State, "\u200FMN"},
    {Kind::State, "\u00ADMN"},
    {Kind::State, "M\u00ADN"},
    {Kind::State, " MN "},
    {Kind::State, "\tMinnesota\u00A0"},
    {Kind::State, "\u200BMN"},
    {Kind::State, "MN"},
    {Kind::State, "Oregano"},
    {Kind::State, "XX"},
    {Kind::State, " mn "},
    {Kind::State, "Minnesota"},
    {Kind::Province, "\u202EMN"},
    {Kind::Province, "\u00ADMN"},
    {Kind::Province, "Oregano"},
    {Kind::Province, "XX"},
    {Kind::Province, " mn "},
    {Kind::Province, "Minnesota"},
    {Kind::Province, "B.C."},
    {Kind::Province, "Hawke's Bay"},
    {Kind::Province, "#1"},
    {Kind::Province, "Saint-Jean-sur-Richelieu"}, // 24
    {Kind::Street, "1 Main St"},
    {Kind::Street, "4400 Northwest Industrial Parkway"},   // 33
    {Kind::Street, "4400 Northwest Industrial Parkway Ea"}, // 36
    {Kind::Business, "Acme Roofing"},
    {Kind::Business, "Got Junk?"},
    {Kind::Business, "Why Not? Grill"},
    {Kind::Business, "Caf? Bistro"},
    {Kind::Business, "?ngel Roofing"},
};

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

    bool Takes(Kind kind, const std::string& value)
    {
        GapList gaps;
        using lw::air::AirAddress;
        switch (kind) {
        case Kind::Person:
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", value, "",
                                     "Doe", "first");
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann", "",
                                     value, "last");
            break;
        case Kind::Middle:
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann",
                                     value, "Doe", "middle");
            break;
        case Kind::Initial:
            lw::air::WritePersonName(*report_, gaps, lw::air::kFormData, "OtherCompletePersonName", "Ann",
                                     lw::MiddleInitial(value), "Doe", "middle");
            break;
        case Kind::Province:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", "Toronto", value, "M5V 1A1", "CA", true},
                                       "foreign");
            break;
        case Kind::Street:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{value, "Minneapolis", "MN", "55401", "US", false}, "us");
            break;
        case Kind::City:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", value, "Minnesota-MN", "55401", "US", false},
                                       "us");
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", value, "", "", "GM", true}, "foreign");
            break;
        case Kind::State:
            lw::air::WriteAddressGroup(*report_, gaps, lw::air::kFormData,
                                       AirAddress{"1 Main St", "Minneapolis", value, "55401", "US", false},
                                       "us");
            break;
        case Kind::Business:
            lw::air::TakeEmployerName(gaps, value, value, "employer");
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

bool AleEmployeeTakes(int control, const std::string& value)
{
    AleGeneralTexts texts;
    texts.firstName = QStringLiteral("Ann");
    texts.lastName = QStringLiteral("Doe");
    texts.city = QStringLiteral("Minneapolis");
    texts.notInUS = control == kAleProvince;
    QString* box = control == kAleFirstName       ? &texts.firstName
                   : control == kAleLastName      ? &texts.lastName
                   : control == kAleMiddleInitial ? &texts.middleInitial
                   : control == kAleProvince      ? &texts.province
                                                  : &texts.city;
    *box = QString::fromStdString(value);
    const AleGeneralFlags flags = CheckAleGeneral(texts);
    for (int flag = 0; flag < kAleGenFlagCount; ++flag) {
        if (AleGenFlagControl(flag) == control) {
            return flags[static_cast<std::size_t>(flag)] == 1;
        }
    }
    ADD_FAILURE() << "no 1095-C flag of " << control;
    return false;
}

bool GenEmployeeTakes(int control, const std::string& value)
{
    GenGeneralTexts texts;
    texts.firstName = QStringLiteral("Ann");
    texts.lastName = QStringLiteral("Doe");
    texts.city = QStringLiteral("Minneapolis");
    switch (control) {
    case kGenFirstName:
        texts.firstName = QString::fromStdString(value);
        break;
    case kGenMiddleName:
        texts.middleName = QString::fromStdString(value);
        break;
    case kGenLastName:
        texts.lastName = QString::fromStdString(value);
        break;
    case kGenEmployerName:
        texts.sponsorName = QString::fromStdString(value);
        break;
    case kGenEmployerCity:
        texts.sponsorCity = QString::fromStdString(value);
        break;
    case kGenEmployerStreet:
        texts.sponsorStreet = QString::fromStdString(value);
        break;
    case kGenEmployerState:
        texts.sponsorState = QString::fromStdString(value);
        break;
    case kGenProvince:
        texts.notInUS = true;
        texts.state = QString::fromStdString(value);
        break;
    default:
        texts.city = QString::fromStdString(value);
        break;
    }
    const GenGeneralFlags flags = CheckGenGeneral(texts);
    for (const GenFlagPlace& place : kGenGenFlagPlaces) {
        if (place.control == control) {
            // A sponsor's name listed only as it will be filed is kept with
            // Continue Anyway, and the employee stays valid.
            return flags[static_cast<std::size_t>(place.flag)] == 1 ||
                   (control == kGenEmployerName && OnlyFiledWithoutQuestionMark(texts.sponsorName));
        }
    }
    ADD_FAILURE() << "no 1095-B flag of " << control;
    return false;
}

bool CoveredTakes(bool last, const std::string& value)
{
    CoveredTexts texts;
    texts.firstName = last ? QStringLiteral("Ann") : QString::fromStdString(value);
    texts.lastName = last ? QString::fromStdString(value) : QStringLiteral("Doe");
    const CoveredCheck check = CheckCoveredIndividual(texts);
    return last ? check.lastName : check.firstName;
}

bool CoveredInitialTakes(const std::string& value)
{
    CoveredTexts texts{QStringLiteral("Ann"), QStringLiteral("Doe"), QStringLiteral("123-45-6789"), {}};
    texts.middleInitial = QString::fromStdString(value);
    return CheckCoveredIndividual(texts).middleInitial;
}

// An import's cell: the field's own check, and for the state of the line's
// address the reader's step after the items.
template <class Record>
bool ImportTakes(const lw::import::FieldTable<Record>& fields, const lw::import::ImportRules<Record>& rules,
                 const std::string& caption, int nth, const std::string& value,
                 const std::function<void(Record&)>& prepare = {})
{
    int field = -1;
    for (std::size_t i = 0, seen = 0; i < fields.size(); ++i) {
        if (fields[i].caption == caption && seen++ == static_cast<std::size_t>(nth)) {
            field = static_cast<int>(i);
            break;
        }
    }
    if (field < 0) {
        ADD_FAILURE() << "no import field " << caption;
        return false;
    }
    // A cell listed with the name as it will be filed is taken as filed.
    const auto& cell = fields[static_cast<std::size_t>(field)];
    Record record;
    if (prepare) {
        prepare(record); // an address outside the US
    }
    bool taken = cell.store(record, value, {}) || (cell.itemNote != nullptr && !cell.itemNote(value).empty());
    // The employer's own state is judged after the items, by its address.
    if (field == rules.stateField) {
        const std::vector<int> columns = {field};
        const std::vector<std::string> items = {value};
        taken = taken && lw::import::AfterItems(record, lw::import::LineItems(columns, items), rules).empty();
    }
    return taken;
}

bool NewEmployerTakes(int family, const std::string& value)
{
    NewCompanyFrame frame;
    bool taken = false;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        run.Select(new_company::kFormType, family);
        run.Type(new_company::kName, QString::fromStdString(value));
        taken = frame.IsEnabled(new_company::kOk);
        run.Click(new_company::kCancel);
    });
    frame.DoModal();
    EXPECT_TRUE(script.Problems().empty());
    return taken;
}

// The E-File dialog's check of one box, on the stored transmitter row.
bool EFileTakes(int control, const std::string& value)
{
    bool taken = false;
    ModalScript script;
    script.Then([&](ModalRun& run) {
        auto& dialog = static_cast<lw::EFile&>(*run.Target());
        dialog.SetText(control, QString::fromStdString(value));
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
    // refusal's box is closed.
    script.Then([](ModalRun& run) {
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

// One box or cell of a door: the kind of value it takes and its check.
struct Cell {
    Kind kind;
    std::string name;
    std::function<bool(const std::string&)> takes;
};

std::vector<Cell> Doors()
{
    using B = EmployerBox;
    const auto aleEmployees = lw::import::AleEmployeeFields();
    const auto genEmployees = lw::import::GenEmployeeFields();
    const auto aleEmployers = lw::import::AleEmployerFields();
    const auto genEmployers = lw::import::GenEmployerFields();
    const auto aleEmployeeRules = lw::import::AleEmployeeRules();
    const auto genEmployeeRules = lw::import::GenEmployeeRules();
    const auto aleEmployerRules = lw::import::AleEmployerRules();
    const auto genEmployerRules = lw::import::GenEmployerRules();
    std::vector<Cell> cells;
    const auto editor = [&](Kind kind, std::string name, B box) {
        cells.push_back(
            {kind, std::move(name), [box](const std::string& v) { return EmployerEditorTakes(box, v); }});
    };
    const auto aleEmployee = [&](Kind kind, const std::string& caption, int nth = 0) {
        const bool foreign = kind == Kind::Province;
        cells.push_back({kind, "1095-C employee import: " + caption, [=](const std::string& v) {
                             return ImportTakes<RecipientALEInfo>(
                                 aleEmployees, aleEmployeeRules, caption, nth, v,
                                 [foreign](RecipientALEInfo& r) { r.setaddress_alerec_notus(foreign); });
                         }});
    };
    const auto genEmployee = [&](Kind kind, const std::string& caption, int nth = 0) {
        const bool foreign = kind == Kind::Province;
        cells.push_back({kind, "1095-B employee import: " + caption, [=](const std::string& v) {
                             return ImportTakes<RecipientGENInfo>(
                                 genEmployees, genEmployeeRules, caption, nth, v,
                                 [foreign](RecipientGENInfo& r) { r.setrecnotinusstate(foreign); });
                         }});
    };
    const auto aleEmployer = [&](Kind kind, const std::string& caption, int nth = 0) {
        cells.push_back({kind, "1094-C employer import: " + caption + " " + std::to_string(nth + 1),
                         [=](const std::string& v) {
                             return ImportTakes(aleEmployers, aleEmployerRules, caption, nth, v);
                         }});
    };
    const auto genEmployer = [&](Kind kind, const std::string& caption, int nth = 0) {
        cells.push_back({kind, "1094-B employer import: " + caption + " " + std::to_string(nth + 1),
                         [=](const std::string& v) {
                             return ImportTakes(genEmployers, genEmployerRules, caption, nth, v);
                         }});
    };

    // New Employer, both families.
    for (const int family : {0, 1}) {
        cells.push_back({Kind::Business, "New Employer " + std::to_string(family),
                         [family](const std::string& v) { return NewEmployerTakes(family, v); }});
    }
    // The Form 1094-C employer editor.
    editor(Kind::Business, "1094-C editor: employer's name", B::AleName);
    editor(Kind::Business, "1094-C editor: entity's name", B::AleEntityName);
    editor(Kind::Person, "1094-C editor: contact's first name", B::AleContactFirst);
    editor(Kind::Person, "1094-C editor: contact's last name", B::AleContactLast);
    editor(Kind::Person, "1094-C editor: entity contact's first name", B::AleEntityFirst);
    editor(Kind::Person, "1094-C editor: entity contact's last name", B::AleEntityLast);
    editor(Kind::City, "1094-C editor: city", B::AleCity);
    editor(Kind::City, "1094-C editor: entity's city", B::AleEntityCity);
    // The Form 1094-B employer editor.
    editor(Kind::Business, "1094-B editor: employer's name", B::GenName);
    editor(Kind::Business, "1094-B editor: issuer's name", B::GenIssuerName);
    editor(Kind::Person, "1094-B editor: contact's first name", B::GenContactFirst);
    editor(Kind::Middle, "1094-B editor: contact's middle name", B::GenContactMiddle);
    editor(Kind::Person, "1094-B editor: contact's last name", B::GenContactLast);
    editor(Kind::City, "1094-B editor: city", B::GenCity);
    editor(Kind::City, "1094-B editor: issuer's city", B::GenIssuerCity);
    // The Form 1095-C employee editor.
    for (const int control : {kAleFirstName, kAleLastName}) {
        cells.push_back({Kind::Person, "1095-C editor: name " + std::to_string(control),
                         [control](const std::string& v) { return AleEmployeeTakes(control, v); }});
    }
    cells.push_back({Kind::City, "1095-C editor: city",
                     [](const std::string& v) { return AleEmployeeTakes(kAleCity, v); }});
    cells.push_back({Kind::Initial, "1095-C editor: middle initial (1b)",
                     [](const std::string& v) { return AleEmployeeTakes(kAleMiddleInitial, v); }});
    cells.push_back({Kind::Province, "1095-C editor: province",
                     [](const std::string& v) { return AleEmployeeTakes(kAleProvince, v); }});
    // The Form 1095-B employee editor.
    for (const int control : {kGenFirstName, kGenLastName}) {
        cells.push_back({Kind::Person, "1095-B editor: name " + std::to_string(control),
                         [control](const std::string& v) { return GenEmployeeTakes(control, v); }});
    }
    cells.push_back({Kind::Middle, "1095-B editor: middle name",
                     [](const std::string& v) { return GenEmployeeTakes(kGenMiddleName, v); }});
    cells.push_back({Kind::City, "1095-B editor: city",
                     [](const std::string& v) { return GenEmployeeTakes(kGenCity, v); }});
    cells.push_back({Kind::Province, "1095-B editor: province",
                     [](const std::string& v) { return GenEmployeeTakes(kGenProvince, v); }});
    // Both employee editors' covered individuals.
    for (const bool last : {false, true}) {
        cells.push_back({Kind::Person,
                         std::string("covered individual's ") + (last ? "last" : "first") + " name",
                         [last](const std::string& v) { return CoveredTakes(last, v); }});
    }
    cells.push_back({Kind::Initial, "covered individual's middle initial", CoveredInitialTakes});
    // The 1095-B sponsor's name and city (lines 10 and 12).
    cells.push_back({Kind::Business, "1095-B editor: sponsor's name",
                     [](const std::string& v) { return GenEmployeeTakes(kGenEmployerName, v); }});
    cells.push_back({Kind::City, "1095-B editor: sponsor's city",
                     [](const std::string& v) { return GenEmployeeTakes(kGenEmployerCity, v); }});
    cells.push_back({Kind::Street, "1095-B editor: sponsor's street",
                     [](const std::string& v) { return GenEmployeeTakes(kGenEmployerStreet, v); }});
    cells.push_back({Kind::State, "1095-B editor: sponsor's state",
                     [](const std::string& v) { return GenEmployeeTakes(kGenEmployerState, v); }});
    // The employee imports.
    for (const char* caption : {"First Name of employee", "Last Name of employee",
                                "First Name of Covered Individual1", "Last Name of Covered Individual1"}) {
        aleEmployee(Kind::Person, caption);
    }
    aleEmployee(Kind::City, "City or town");
    aleEmployee(Kind::Initial, "Middle Name of employee (Initial)");
    aleEmployee(Kind::Initial, "Middle Name of Covered Individual1");
    aleEmployee(Kind::State, "State or province");
    aleEmployee(Kind::Province, "State or province");
    for (const char* caption : {"First Name of responsible individual", "Last Name of responsible individual",
                                "First Name of CoveredIndividual1", "Last Name of CoveredIndividual1"}) {
        genEmployee(Kind::Person, caption);
    }
    genEmployee(Kind::Middle, "Middle Name of responsible individual");
    genEmployee(Kind::City, "City or town");
    genEmployee(Kind::Initial, "Middle Name of CoveredIndividual1");
    genEmployee(Kind::State, "State or province");
    genEmployee(Kind::Province, "State or province");
    // The employer imports.
    aleEmployer(Kind::Business, aleEmployers[0].caption);
    aleEmployer(Kind::Business, aleEmployers[10].caption);
    aleEmployer(Kind::Business, aleEmployers[90].caption);
    for (const int nth : {0, 1}) {
        aleEmployer(Kind::Person, "First Name of person to contact", nth);
        aleEmployer(Kind::Person, "Last Name of person to contact", nth);
        aleEmployer(Kind::City, "City or town", nth);
        aleEmployer(Kind::State, "State or province", nth);
    }
    genEmployer(Kind::Business, genEmployers[0].caption);
    genEmployer(Kind::Business, genEmployers[10].caption);
    genEmployer(Kind::Person, "First Name of person to contact");
    genEmployer(Kind::Middle, "Middle Name of person to contact");
    genEmployer(Kind::Person, "Last Name of person to contact");
    for (const int nth : {0, 1}) {
        genEmployer(Kind::City, "City or town", nth);
        genEmployer(Kind::State, "State or province", nth);
    }
    // The E-File dialog's transmitter, and the Test File dialog's name.
    for (const int control : {efile::kName, efile::kCompany}) {
        cells.push_back({Kind::Business, "E-File dialog: box " + std::to_string(control),
                         [control](const std::string& v) { return EFileTakes(control, v); }});
    }
    for (const int control : {efile::kContactFirst, efile::kContactLast}) {
        cells.push_back({Kind::Person, "E-File dialog: box " + std::to_string(control),
                         [control](const std::string& v) { return EFileTakes(control, v); }});
    }
    cells.push_back({Kind::City, "E-File dialog: city",
                     [](const std::string& v) { return EFileTakes(efile::kCity, v); }});
    cells.push_back({Kind::Business, "Test File dialog: employer's name", TestFileTakes});
    return cells;
}

class ValueDoorsTest : public AirDatabaseTest {};

TEST_F(ValueDoorsTest, EveryDoorGivesTheFilingsVerdict)
{
    Filing filing;
    const std::vector<Cell> doors = Doors();
    for (const Value& value : kValues) {
        const bool filed = filing.Takes(value.kind, value.text);
        const std::string gaps = filing.Gaps();
        int asked = 0;
        for (const Cell& cell : doors) {
            if (cell.kind != value.kind) {
                continue;
            }
            ++asked;
            const bool taken = cell.takes(value.text);
            EXPECT_EQ(taken, filed) << cell.name << ": \"" << value.text << "\" (" << KindName(value.kind)
                                    << "); the filing: " << (gaps.empty() ? "taken" : gaps);
        }
        EXPECT_GT(asked, 0) << value.text;
    }
}

} // namespace
} // namespace lw::test

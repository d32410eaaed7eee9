#include "app/import/employee_import_dialogs.h"

#include "app/common/blank_characters.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/employees/employee_field_rules.h"
#include "app/import/employee_import.h"
#include "app/state/app_globals.h"
#include "library/records/record_fields.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace lw::import {

namespace {

using Ale = RecipientALEInfo;
using Gen = RecipientGENInfo;

std::string Upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The characters of a UTF-8 text, each counted once as the length checks
// count them.
int Characters(std::string_view text)
{
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// One rule for every name of a record, the employee's and the covered
// individuals': a name is judged without the blanks around it, so that an
// item of only blanks is as empty as none (asked about or listed, never
// taken for a person), and a name is never refused for a character beside
// it that shows nothing.
int NameLength(std::string_view item)
{
    return Characters(lw::WithoutBlanksAround(item));
}

// A first or last name holds a character, none of them one the editors
// refuse, and is one the filing takes (lw::IsFiledPersonName, the rule every
// door asks: "O'Brien" and "J." are taken, "J3" is not, counted on what is
// filed). A plain ASCII name, most of every file, holds nothing hidden and
// nothing the file cannot hold, so the filing's one pass over its bytes is
// the whole verdict.
bool IsImportedName(std::string_view item)
{
    if (const std::optional<bool> plain = lw::PlainPersonNameVerdict(item)) {
        return *plain;
    }
    return NameLength(item) >= 1 && !HoldsRefusedCharacter(item) && lw::IsFiledPersonName(item);
}

// A first or last name: stored as read, judged by IsImportedName.
template <class Record, class Setter> ImportField<Record> NameField(std::string caption, Setter setter)
{
    return {lw::ValueKind::PersonName, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return IsImportedName(item);
            }};
}

// A city or country, which the filing requires of an address: stored as
// read. An empty item is taken, as it always was (the editors ask for it
// before the forms are filed), but one of only blanks is listed, as a name of
// only blanks is: it looks filled to a program and empty to a person. So is
// one with a character the editors refuse.
template <class Record, class Setter>
ImportField<Record> PlaceField(lw::ValueKind kind, std::string caption, Setter setter)
{
    return {kind, std::move(caption), [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return item.empty() || (!lw::IsAllBlank(item) && !HoldsRefusedCharacter(item));
            }};
}

// A middle name: stored without the blanks around it, so that one of only
// blanks is stored as none; none at all is fine. One of which only the
// initial is filed is judged by the filing's rule of an initial
// (lw::IsFiledMiddleInitial: "J." and "St. John" give "J" and "S", "3rd"
// gives no letter) and stored as that initial (lw::MiddleInitial), so that
// the box, the paper form and the e-file show the one letter filed; one
// filed whole is judged as a first or last name is (IsImportedName), in
// either kind of file.
template <class Record, class Setter>
ImportField<Record> MiddleNameField(std::string caption, Setter setter, bool initialOnly)
{
    return {initialOnly ? lw::ValueKind::MiddleInitial : lw::ValueKind::PersonName, std::move(caption),
            [setter, initialOnly](Record& record, const std::string& item, const ItemContext&) {
                const std::string_view middle = lw::WithoutBlanksAround(item);
                if (!initialOnly) {
                    std::invoke(setter, record, std::string(middle));
                    return middle.empty() || IsImportedName(middle);
                }
                std::invoke(setter, record, lw::MiddleInitial(middle));
                return lw::IsFiledMiddleInitial(middle) && !HoldsRefusedCharacter(middle);
            }};
}

// What the error list says once about a date of birth that failed: the form
// and the range the e-file takes, as the editors check it.
const char* BirthDateNote()
{
    static const std::string note = "a date of birth is written YYYY-MM-DD, such as 2010-01-02, from " +
                                    std::string(lw::irs::kEarliestBirthDate) + " to " +
                                    std::string(lw::irs::kLatestBirthDate);
    return note.c_str();
}

// A date of birth, stored without the blanks around it, as the filing would
// trim it: an item of only blanks is stored as none, which is fine (an SSN
// may stand in its place); any other text must be a date the e-file takes,
// checked once on its bytes, or the record is listed with the text found, as
// a spreadsheet's "01/02/2010" would be refused only when the forms are
// filed.
template <class Record, class Setter> ImportField<Record> BirthDateField(std::string caption, Setter setter)
{
    return {lw::ValueKind::Other, std::move(caption),
            [setter](Record& record, const std::string& item, const ItemContext&) {
                const std::string_view date = lw::WithoutBlanksAround(item);
                std::invoke(setter, record, std::string(date));
                return date.empty() || lw::IsFiledBirthDate(date);
            },
            BirthDateNote(), true};
}

// The covered individuals' rows, the same in both tables: names, SSN, date of
// birth, all 12 months and each month.
template <class Record> void AddCoveredIndividual(FieldTable<Record>& fields, const char* individual, int k)
{
    const std::string first = std::string("First Name of ") + individual;
    const std::string middle = std::string("Middle Name of ") + individual;
    const std::string last = std::string("Last Name of ") + individual;
    fields.push_back(NameField<Record>(Numbered(first.c_str(), k),
                                       [k](Record& r, std::string v) { r.setCName(k, std::move(v)); }));
    fields.push_back(MiddleNameField<Record>(
        Numbered(middle.c_str(), k), [k](Record& r, std::string v) { r.setCMName(k, std::move(v)); }, true));
    fields.push_back(NameField<Record>(Numbered(last.c_str(), k),
                                       [k](Record& r, std::string v) { r.setCLName(k, std::move(v)); }));
    fields.push_back(TextField<Record>(
        lw::ValueKind::Other, Numbered("SSN", k),
        [k](Record& r, std::string v) { r.setSSN(k, std::move(v)); }, CheckWith(lw::IsHyphenatedTIN)));
    fields.push_back(BirthDateField<Record>(Numbered("DOB", k),
                                            [k](Record& r, std::string v) { r.setDOB(k, std::move(v)); }));
    fields.push_back(
        FlagField<Record>(Numbered("Covered All 12M", k), [k](Record& r, bool v) { r.setCovered(0, k, v); }));
    for (int month = 1; month < lw::records::kPeriodCount; ++month) {
        fields.push_back(FlagField<Record>(Upper(lw::records::kPeriodNames[month]) + std::to_string(k),
                                           [k, month](Record& r, bool v) { r.setCovered(month, k, v); }));
    }
}

// Import from Payroll's first-name item: the text before the first blank is
// the first name, and what follows the blank goes to the middle name, whole
// or only its first character; an item without a blank gives no middle name
// (so a chosen conflict's stored one goes too, as its first name does).
template <class Record> auto PayrollSplit(bool initialOnly)
{
    return [initialOnly](Record& record, const std::string& item, std::vector<int>& failed) {
        const std::size_t blank = item.find(' ');
        const std::string first = item.substr(0, blank);
        record.setName(first);
        if (!IsImportedName(first)) {
            failed.push_back(0);
        }
        if (blank == std::string::npos) {
            record.setMName(std::string());
            return;
        }
        const std::string rest = item.substr(blank + 1);
        record.setMName(initialOnly ? lw::MiddleInitial(rest) : rest);
        // Only the initial of a 1095-C middle name is filed, as the filing
        // takes it ("3rd" gives no letter); a 1095-B one is filed whole.
        const bool fits = initialOnly ? !lw::IsAllBlank(rest) && lw::IsFiledMiddleInitial(rest)
                                      : !rest.empty() && lw::IsFiledPersonName(rest);
        if (!fits || HoldsRefusedCharacter(rest)) {
            failed.push_back(1);
        }
    };
}

QString LineText(const char* before, int line, const char* after)
{
    return QString::fromUtf8(before) + QString::number(line) + QString::fromUtf8(after);
}

} // namespace

FieldTable<RecipientALEInfo> AleEmployeeFields()
{
    FieldTable<Ale> fields = {
        NameField<Ale>("First Name of employee", &Ale::setName),
        // The initial is the cell's first letter, what the filing takes of
        // it; the cell is checked as every middle initial is.
        ImportField<Ale>{lw::ValueKind::MiddleInitial, "Middle Name of employee (Initial)",
                         [](Ale& r, const std::string& item, const ItemContext&) {
                             r.setMName(lw::MiddleInitial(item));
                             return lw::IsFiledMiddleInitial(std::string_view(item)) &&
                                    !HoldsRefusedCharacter(item);
                         }},
        NameField<Ale>("Last Name of employee", &Ale::setLName),
        StreetField<Ale>("Street address (including apartment no.)", &Ale::setStreet),
        CityField(PlaceField<Ale>(lw::ValueKind::City, "City or town", &Ale::setCity)),
        StateField<Ale>("State or province", &Ale::setState),
        ZipField<Ale>("ZIP or foreign postal code", &Ale::setZip),
        // The form's SSN, nine digits with or without its hyphens.
        TextField<Ale>(
            lw::ValueKind::Other, "Social security number (SSN)",
            [](Ale& r, std::string v) { r.setSSN(std::move(v)); }, CheckWith(lw::IsValidSSN)),
        NumberField<Ale>("Plan Start Month(Enter 2-digit number):", &Ale::setStartMonth, kPlanStartMonthRule),
        NumberField<Ale>("Employee Age", &Ale::setEmpage, kAgeRule),
        TextField<Ale>(lw::ValueKind::Other, "Offer of Coverage ALL 12M",
                       [](Ale& r, std::string v) { r.setOffCov(0, std::move(v)); }),
        AmountField<Ale>("Employee Required Contribution 12M", [](Ale& r, int v) { r.setEmpShare(0, v); }),
        TextField<Ale>(lw::ValueKind::Other, "Section 4980H Safe Harbor and Other Relief ALL12M",
                       [](Ale& r, std::string v) { r.setSection(0, std::move(v)); }),
        // Line 17's ZIP codes are of addresses in the US.
        ZipField<Ale>(
            "ALLZIP", [](Ale& r, std::string v) { r.setzip(0, std::move(v)); }, true),
    };
    for (int month = 1; month < lw::records::kPeriodCount; ++month) {
        const std::string name = lw::records::kPeriodNames[month];
        fields.push_back(
            TextField<Ale>(lw::ValueKind::Other, "Offer of Coverage " + name,
                           [month](Ale& r, std::string v) { r.setOffCov(month, std::move(v)); }));
        fields.push_back(AmountField<Ale>("Employee Required Contribution " + name,
                                          [month](Ale& r, int v) { r.setEmpShare(month, v); }));
        fields.push_back(
            TextField<Ale>(lw::ValueKind::Other, "Section 4980H Safe Harbor and Other Relief " + name,
                           [month](Ale& r, std::string v) { r.setSection(month, std::move(v)); }));
        fields.push_back(ZipField<Ale>(
            Upper(name) + "ZIP", [month](Ale& r, std::string v) { r.setzip(month, std::move(v)); }, true));
    }
    fields.push_back(FlagField<Ale>("Is Employee Provided Self Insured Coverage", &Ale::setSelfCoverage));
    for (int k = 1; k <= kAleCoveredImportable; ++k) {
        AddCoveredIndividual(fields, "Covered Individual", k);
    }
    fields.push_back(PlaceField<Ale>(lw::ValueKind::Other, "6a.Country", &Ale::setCountry));
    fields.push_back(FlagField<Ale>("Address not in U.S. - Checkbox", &Ale::setaddress_alerec_notus));
    return fields;
}

FieldTable<RecipientGENInfo> GenEmployeeFields()
{
    FieldTable<Gen> fields = {
        NameField<Gen>("First Name of responsible individual", &Gen::setName),
        MiddleNameField<Gen>("Middle Name of responsible individual", &Gen::setMName, false),
        NameField<Gen>("Last Name of responsible individual", &Gen::setLName),
        StreetField<Gen>("Street address (including apartment no.)", &Gen::setStreet),
        CityField(PlaceField<Gen>(lw::ValueKind::City, "City or town", &Gen::setCity)),
        StateField<Gen>("State or province", &Gen::setState),
        ZipField<Gen>("ZIP or foreign postal code", &Gen::setZip),
        TextField<Gen>(
            lw::ValueKind::Other, "Social security number(SSN or other TIN)",
            [](Gen& r, std::string v) { r.setSSN(std::move(v)); }, CheckWith(lw::IsHyphenatedSSN)),
        BirthDateField<Gen>("Date of birth(If SSN or other TIN is not available)",
                            [](Gen& r, std::string v) { r.setDOB(std::move(v)); }),
        TextField<Gen>(lw::ValueKind::Other, "Enter letter identifying Origin of the Health Coverage..",
                       &Gen::setPolicyOrigin),
        FlagField<Gen>("Employer self-insured group health plan coverage", &Gen::setSelf),
    };
    for (int k = 1; k <= lw::records::kSlotCount; ++k) {
        AddCoveredIndividual(fields, "CoveredIndividual", k);
    }
    fields.push_back(PlaceField<Gen>(lw::ValueKind::Other, "7a.Country", &Gen::setCountry));
    fields.push_back(FlagField<Gen>("Address not in U.S. - Checkbox", &Gen::setrecnotinusstate));
    return fields;
}

ImportRules<RecipientALEInfo> AleEmployeeRules()
{
    ImportRules<RecipientALEInfo> rules = EmployeeRules<RecipientALEInfo>(5, 3, 6);
    // The flag's field is the table's last.
    static const int notInUSField = static_cast<int>(AleEmployeeFields().size()) - 1;
    rules.notInUSField = notInUSField;
    rules.notInUS = [](const RecipientALEInfo& r) { return r.getaddress_alerec_notus(); };
    rules.payrollSplit = PayrollSplit<RecipientALEInfo>(true);
    return rules;
}

ImportRules<RecipientGENInfo> GenEmployeeRules()
{
    ImportRules<RecipientGENInfo> rules = EmployeeRules<RecipientGENInfo>(5, 3, 6);
    static const int notInUSField = static_cast<int>(GenEmployeeFields().size()) - 1;
    rules.notInUSField = notInUSField;
    rules.notInUS = [](const RecipientGENInfo& r) { return r.getsetrecnotinusstate(); };
    rules.payrollSplit = PayrollSplit<RecipientGENInfo>(false);
    rules.afterItems = [employeeCountry = rules.afterItems](RecipientGENInfo& record, const LineItems& line) {
        // No column feeds the sponsor's country; every recipient gets "US".
        if (record.getSCountry().empty()) {
            record.setSCountry("US");
        }
        return employeeCountry(record, line);
    };
    return rules;
}

} // namespace lw::import

namespace lw {

using namespace lw::import;

bool ImportALEEmployee::payrollMode = false;
bool ImportGeneralEmployee::payrollMode = false;

namespace {

TableImportDialog<RecipientALEInfo>::Setup AleSetup()
{
    TableImportDialog<RecipientALEInfo>::Setup setup;
    setup.ids = kAleEmployeeIds;
    setup.fields = AleEmployeeFields();
    setup.rules = AleEmployeeRules();
    setup.payrollPreset = {0, 2, 3, 4, 5, 6, 7};
    setup.payrollMode = &ImportALEEmployee::payrollMode;
    setup.requiredText =
        QStringLiteral("'First Name of employee' is a required field. Please add 'First Name of "
                       "employee' to the list of selected fields any position.");
    setup.skipQuestion = [](int line, bool) {
        return LineText("\n\t\t    Unable to import Employee information on line ", line,
                        ".\n\t\t    Does not have an entry for the required field 'First Name of employee'."
                        "\n\t\t    Must skip this Employee. Do you want to cancel import instead?");
    };
    setup.loadColumns = [] { return importRecALEFacade.SelectimportComplist3(); };
    setup.saveColumns = [](const std::vector<int>& list) { importRecALEFacade.InsertcompImportList3(list); };
    setup.makeEnd = [](const std::vector<int>& columns, const ImportRules<RecipientALEInfo>& rules,
                       const ReadOptions& options) {
        return std::make_unique<EmployeeImportEnd<RecipientALEInfo>>(
            AleEmployeeStore(QStringLiteral(
                "\n\t\tAll imported Employees will be marked as 'NOT Validated'. \n\t\tUntil you review the "
                "Employee's data using the 'Update Employee' button. \n\t\tSome Employees may still need "
                "more information before filing.")),
            columns, rules, options);
    };
    return setup;
}

TableImportDialog<RecipientGENInfo>::Setup GenSetup()
{
    TableImportDialog<RecipientGENInfo>::Setup setup;
    setup.ids = kGenEmployeeIds;
    setup.fields = GenEmployeeFields();
    setup.rules = GenEmployeeRules();
    setup.payrollPreset = {0, 2, 3, 4, 5, 6, 7};
    setup.payrollMode = &ImportGeneralEmployee::payrollMode;
    setup.requiredText = QStringLiteral("'Employee's FirstName' is a required field. Please add 'Employee's "
                                        "FirstName' to the list of selected fields any position.");
    setup.skipQuestion = [](int line, bool) {
        return LineText("\n\t\tUnable to import General Employee information on line ", line,
                        ".\n\t\tDoes not have an entry for the required field 'Employee's FirstName'."
                        "\n\t\tMust skip this Employee. Do you want to cancel import instead?");
    };
    setup.loadColumns = [] { return importRecGENFacade.SelectimportComplist2(); };
    setup.saveColumns = [](const std::vector<int>& list) { importRecGENFacade.InsertcompImportList2(list); };
    setup.makeEnd = [](const std::vector<int>& columns, const ImportRules<RecipientGENInfo>& rules,
                       const ReadOptions& options) {
        return std::make_unique<EmployeeImportEnd<RecipientGENInfo>>(
            GenEmployeeStore(QStringLiteral(
                "\n\t      All imported Employees will be marked as 'NOT Validated'. \n\t      Until you "
                "review the Employee's data using the 'Update Employee' button. \n\t      Some employees "
                "may still need more information before filing.")),
            columns, rules, options);
    };
    return setup;
}

} // namespace

ImportALEEmployee::ImportALEEmployee(lw::ui::Dialog* owner) : TableImportDialog(AleSetup(), owner) {}

ImportGeneralEmployee::ImportGeneralEmployee(lw::ui::Dialog* owner) : TableImportDialog(GenSetup(), owner) {}

} // namespace lw

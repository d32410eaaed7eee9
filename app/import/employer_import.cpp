#include "app/import/employer_import.h"

#include "app/common/blank_characters.h"
#include "app/common/error_dialog.h"
#include "app/common/irs_value_rules.h"
#include "app/common/name_characters.h"
#include "app/common/program_icons.h"
#include "app/import/new_database_name.h"
#include "app/state/app_globals.h"
#include "app/state/company_search.h"
#include "library/interface/larchwell_dir.h"
#include "library/records/record_fields.h"
#include "platform/ui/progress_window.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace lw::import {

namespace {

using Ale = CompanyALEInfo;
using Gen = CompanyGENInfo;

constexpr int kImportYear = 2025;

constexpr const char* kNoEmployerText = "\n\n\n\t\t\t\t   No Employer was found in the file.";
constexpr const char* kCreateFailedText =
    "\n\n\n\t\t\t\t   Unable to create the database for the imported Employer.";

// A business name's length is the filing's, counted as it writes the name
// (lw::TypedBusinessNameNote): as the editors and New Employer take it, a
// cell needs only to give one.
ItemCheck NameGiven()
{
    return [](const QString& text, const ItemContext&) { return !text.isEmpty(); };
}

// A city or country of the employer, its designated government entity or
// issuer: stored as read, listed with its code when it holds a character the
// editors refuse (HoldsRefusedCharacter), as an employee's is.
template <class Record, class Setter>
ImportField<Record> PlaceTextField(lw::ValueKind kind, std::string caption, Setter setter)
{
    return {kind, std::move(caption), [setter](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                return !HoldsRefusedCharacter(item);
            }};
}

// A contact's name, filed whole: none at all when `required` is not set,
// and an item of only blanks (spaces, no-break, zero-width, ideographic) is
// the empty item it is to the filing; any other is judged as a person's
// name is at every door (lw::IsFiledPersonName), so that "O'Brien" and "J."
// are taken, and one the editors refuse for a character is listed as a
// place is.
template <class Record, class Setter>
ImportField<Record> NameTextField(std::string caption, Setter setter, bool required = true)
{
    return {lw::ValueKind::PersonName, std::move(caption),
            [setter, required](Record& record, const std::string& item, const ItemContext&) {
                std::invoke(setter, record, item);
                if (lw::IsAllBlank(item)) {
                    return !required;
                }
                return !HoldsRefusedCharacter(item) && lw::IsFiledPersonName(lw::WithoutBlanksAround(item));
            }};
}

// What the list says of a business name the filing takes without a "?"
// ending a word: the name as it will be filed.
std::string FiledAsNote(const std::string& item)
{
    const std::string filed = lw::irs::FiledWithoutQuestionMark(item);
    return filed.empty() ? std::string() : "will be filed as \"" + filed + "\"";
}

// A business's name (the employer's, its government entity's, its issuer's,
// a group member's): listed with its text when the filing cannot hold it, by
// the one rule New Employer, the editors and the e-file ask
// (lw::FiledBusinessNameNote), and with the name as it will be filed when
// the filing leaves out a "?" of it; `check` asks that one is given.
template <class Record, class Setter>
ImportField<Record> BusinessNameField(std::string caption, Setter setter, ItemCheck check = {})
{
    return {
        lw::ValueKind::BusinessName,
        std::move(caption),
        [setter, check](Record& record, const std::string& item, const ItemContext& context) {
            std::invoke(setter, record, item);
            const ItemText text(item);
            // A cell of only blanks is no name: the filing's rule says it
            // is missing, whichever column it stands in.
            return !lw::HasHiddenCharacterInside(item) && lw::TypedBusinessNameNote(text.Text()).isEmpty() &&
                   (!check || check(text.Text(), context));
        },
        "a business name holds a letter or digit, no character the IRS filing cannot hold and no two "
        "dashes in a row; a \"?\" that does not end a word stands for a lost letter, and one that does is "
        "left out",
        true,
        FiledAsNote};
}

std::string PeriodCaption(int period)
{
    return period == 0 ? std::string("All 12 Months") : std::string(lw::records::kPeriodNames[period]);
}

// Nothing is open after an employer import: the clerk is told where the new
// company went and how to open it. The lines start at the margin, so that a
// long path wraps under itself.
QString NewDatabaseText(const std::string& employerName, const NewDatabaseName& made)
{
    return QStringLiteral(
               "\n\n'%1' is in a new company database, '%2', which is not open. Its file is:\n%3\nTo "
               "work with it, choose 'Open Database' on the 'File' menu and select '%2'.")
        .arg(QString::fromStdString(lw::ShownText(employerName)), QString::fromStdString(made.name),
             QString::fromStdString(made.path));
}

// The records after the first, which an employer import does not store: how
// many, and their lines as runs of consecutive lines, so that a file of
// thousands of employers is named in a few words.
class LeftRecords {
public:
    void Add(int line)
    {
        ++count_;
        if (!runs_.empty() && runs_.back().second + 1 == line) {
            runs_.back().second = line;
        } else {
            runs_.emplace_back(line, line);
        }
    }

    // Says that only the record of `firstLine` was imported and which were
    // not; empty when the file held no other.
    QString Text(int firstLine) const
    {
        if (count_ == 0) {
            return {};
        }
        constexpr std::size_t kShown = 10;
        QString lines;
        for (std::size_t i = 0; i < runs_.size() && i < kShown; ++i) {
            const bool last = i + 1 == runs_.size();
            lines += i == 0 ? QString() : last ? QStringLiteral(" and ") : QStringLiteral(", ");
            lines += QString::number(runs_[i].first);
            if (runs_[i].second != runs_[i].first) {
                lines += QLatin1Char('-') + QString::number(runs_[i].second);
            }
        }
        if (runs_.size() > kShown) {
            lines += QStringLiteral(" and more");
        }
        const QString left = count_ == 1
                                 ? QStringLiteral("The employer on line %1 was not imported.").arg(lines)
                                 : QStringLiteral("The other %1 employers, on lines %2, were not imported.")
                                       .arg(count_)
                                       .arg(lines);
        return QStringLiteral(
                   "\n\nOnly the file's first employer, on line %1, was imported: an employer import makes "
                   "one employer. ")
                   .arg(firstLine) +
               left;
    }

private:
    int count_ = 0;
    std::vector<std::pair<int, int>> runs_;
};

// What differs between the two families at the end of an import.
template <class Record> struct EmployerFamily {
    lw::FormErrorDialog* errorList;
    int heading;
    QString completeText;
    // Stores the record in the current company database; false when it failed.
    std::function<bool(Record)> store;
    // Saves the column list in the current company database.
    std::function<void(const std::vector<int>&)> saveColumns;
};

// The completion of an employer import that read its whole file: the error
// list, the duplicate search, then a new database with the first employer.
// The column list goes with the user's database before it is closed, and
// with the new one. False when it stopped and the dialog stays open.
template <class Record>
bool FinishEmployerImport(const Record* first, const QString& leftText, const ReadSummary& summary,
                          const std::vector<int>& columns, const EmployerFamily<Record>& family,
                          const DuplicateSearch& search)
{
    if (first == nullptr) {
        ShowImportMessage(QStringLiteral("Import Failed"), QString::fromUtf8(kNoEmployerText));
        return false;
    }
    if (!ListProblems(summary.problems, *family.errorList, lw::FormErrorEmployersHeading[family.heading])) {
        return false;
    }
    Record employer = *first;
    employer.setValidated(false);
    employer.setName(lw::TrimSpaces(QString::fromStdString(employer.getName())).toStdString());
    // The name cannot be changed once stored, and names the new database:
    // one the filing cannot write as typed is mended in the file first.
    if (const QString note = lw::FiledBusinessNameNote(QString::fromStdString(employer.getName()));
        !note.isEmpty()) {
        ShowImportMessage(
            QStringLiteral("Import Failed"),
            QStringLiteral("\n\nThe employer's name '%1' cannot be filed as it stands: %2\n\nAn "
                           "employer's name cannot be changed once it is stored. Correct it in the "
                           "file and import it again.")
                .arg(QString::fromStdString(lw::ShownText(employer.getName())), note));
        return false;
    }
    std::string existing;
    bool duplicate = false;
    {
        lw::ui::WaitCursor wait;
        duplicate = search && search(employer.getName(), existing);
    }
    if (duplicate) {
        ShowImportMessage(
            QStringLiteral("Duplicate Company Warning"),
            QStringLiteral("A company with the same Name is already created in the following "
                           "database:\n\n   ") +
                QString::fromStdString(existing) +
                QStringLiteral("\n\nTo avoid duplication issues. we recommend not importing a new "
                               "company with this name"));
        return true;
    }
    bool stored = false;
    std::string failure;
    NewDatabaseName made;
    {
        lw::ui::WaitCursor wait;
        if (createDatabaseFacade.isreadycom() == 1) {
            family.saveColumns(columns);
        }
        // A file or entry that is there already belongs to another company:
        // the new database takes the next free name and claims its file
        // before it opens it, and is catalogued only once it holds the
        // employer.
        const std::vector<DatabaseInfo> catalogue = createDatabaseFacade.SelectdatabaseList({});
        FileClaim claim = FileClaim::Failed;
        const NameSearch found = FirstUsableDatabaseName(
            larchwellDir(std::string(), kImportYear).GetDir(), CompanyDatabaseName(employer.getName()),
            [&](const NewDatabaseName& c, std::error_code& error) {
                const NameUse use = DatabaseNameUse(c, catalogue, error);
                if (use != NameUse::Usable) {
                    return use;
                }
                claim = ClaimNewFile(c.path);
                if (claim == FileClaim::Failed) {
                    error = std::error_code(errno, std::generic_category());
                    return NameUse::Failed;
                }
                return claim == FileClaim::Claimed ? NameUse::Usable : NameUse::Taken;
            });
        failure = found.failure;
        made = found.name;
        stored =
            found.found && claim == FileClaim::Claimed && createDatabaseFacade.getinfopath1(made.path) == 1;
        if (stored) {
            createDatabaseFacade.Setname(made.name);
            employer.setPK(0);
            stored = family.store(employer);
            if (stored) {
                family.saveColumns(columns);
            }
            createDatabaseFacade.dbclose();
        }
        stored = stored && createDatabaseFacade.InsertDatabaseInfo(
                               DatabaseInfo(made.name, made.path, kImportYear, false, "", "", 0)) == 1;
        if (!stored && found.found && claim == FileClaim::Claimed) {
            std::error_code ignored;
            std::filesystem::remove(made.path, ignored);
        }
    }
    if (!stored) {
        QString text = QString::fromUtf8(kCreateFailedText);
        if (!failure.empty()) {
            text += QStringLiteral("\n\n") + QString::fromStdString(failure);
        }
        ShowImportMessage(QStringLiteral("Import Failed"), text);
        return false;
    }
    newCompanyFlag = 0;
    ShowImportMessage(QStringLiteral("Import Complete"),
                      family.completeText + leftText + NewDatabaseText(employer.getName(), made));
    return true;
}

// The designated government entity's fields of the Form 1094-C table, its
// country included.
constexpr int kDesignatedFields[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 151};
constexpr int kDesignatedFlagField = 9;

// The store keeps the designated entity only for an employer that names one.
// A line that gives the entity's fields without saying no in field 9 names
// one; a line that says no loses them, and the error list says so.
std::string KeepDesignatedEntity(CompanyALEInfo& record, const LineItems& line)
{
    const bool given =
        std::any_of(std::begin(kDesignatedFields), std::end(kDesignatedFields), [&](int field) {
            const std::string* item = line.Item(field);
            return item != nullptr && item->find_first_not_of(' ') != std::string::npos;
        });
    if (!given || record.getIsDesign()) {
        return {};
    }
    const std::string* flag = line.Item(kDesignatedFlagField);
    if (flag == nullptr || flag->find_first_not_of(' ') == std::string::npos) {
        record.setIsDesign(true);
        return {};
    }
    const CompanyALEInfo blank;
    record.setDesignName(blank.getDesignName());
    record.setDesignEIN(blank.getDesignEIN());
    record.setDesignStreet(blank.getDesignStreet());
    record.setDesignCity(blank.getDesignCity());
    record.setDesignState(blank.getDesignState());
    record.setDesignZip(blank.getDesignZip());
    record.setDesignCountry(blank.getDesignCountry());
    record.setDesignCtName(blank.getDesignCtName());
    record.setDesignCtLName(blank.getDesignCtLName());
    record.setDesignCtPhone(blank.getDesignCtPhone());
    return "the Designated Government Entity's fields are not kept, because 'Designated Government "
           "Entity, check if yes' is not yes";
}

// The field of the employer's own state, which the state list names while
// its address is in the US.
constexpr int kEmployerStateField = 4;

template <class Record> ImportRules<Record> EmployerRules()
{
    ImportRules<Record> rules;
    rules.stateField = kEmployerStateField;
    rules.zipField = kEmployerStateField + 1;
    rules.streetField = 2;
    rules.numberField = 1;
    // A name of only blanks is as good as none: it is asked about, and no
    // company database of a blank name is made.
    rules.name = [](const Record& record) { return NonBlank(record.getName()); };
    rules.setState = [](Record& record, std::string state) { record.setState(std::move(state)); };
    return rules;
}

// Keeps the first employer of the file; the other records are only checked,
// and their lines kept for the completion to name.
template <class Record> class FirstRecordSink : public RecordSink<Record> {
public:
    Record& Slot() override
    {
        scratch_ = Record();
        return scratch_;
    }
    bool Keep(int line, const std::string&, const std::string&) override
    {
        if (!first_) {
            first_ = scratch_;
            firstLine_ = line;
        } else {
            left_.Add(line);
        }
        return true;
    }
    const Record* First() const { return first_ ? &*first_ : nullptr; }
    int FirstLine() const { return firstLine_; }
    const LeftRecords& Left() const { return left_; }

private:
    Record scratch_;
    std::optional<Record> first_;
    int firstLine_ = 0;
    LeftRecords left_;
};

template <class Record> class EmployerImportEnd : public ImportEnd<Record> {
public:
    EmployerImportEnd(EmployerFamily<Record> family, DuplicateSearch search, std::vector<int> columns)
        : family_(std::move(family)), search_(std::move(search)), columns_(std::move(columns))
    {
    }
    RecordSink<Record>& Sink() override { return sink_; }
    bool Finish(const ReadSummary& summary) override
    {
        return FinishEmployerImport(sink_.First(), sink_.Left().Text(sink_.FirstLine()), summary, columns_,
                                    family_, search_);
    }

private:
    EmployerFamily<Record> family_;
    DuplicateSearch search_;
    std::vector<int> columns_;
    FirstRecordSink<Record> sink_;
};

template <class Record> auto EmployerEnd(const EmployerFamily<Record>& family, const DuplicateSearch& search)
{
    return [family, search](const std::vector<int>& columns, const ImportRules<Record>&, const ReadOptions&) {
        return std::make_unique<EmployerImportEnd<Record>>(family, search, columns);
    };
}

QString LineText(const char* before, int line, const char* after)
{
    return QString::fromUtf8(before) + QString::number(line) + QString::fromUtf8(after);
}

} // namespace

DuplicateSearch CatalogueDuplicateSearch()
{
    return [](const std::string& name, std::string& databaseName) {
        return FindCompanyAcrossDatabases(name, databaseName);
    };
}

FieldTable<CompanyALEInfo> AleEmployerFields()
{
    FieldTable<Ale> fields = {
        BusinessNameField<Ale>(
            "Name of ALE Member (Employer)", [](Ale& r, std::string v) { r.setName(std::move(v)); },
            NameGiven()),
        EinField<Ale>("Employer identification number (EIN)",
                      [](Ale& r, std::string v) { r.setEIN(std::move(v)); }),
        StreetField<Ale>("Street address (including room or suite no.)", &Ale::setStreet),
        CityField(PlaceTextField<Ale>(lw::ValueKind::City, "City or town", &Ale::setCity)),
        StateField<Ale>("State or province", &Ale::setState),
        ZipField<Ale>("ZIP or foreign postal code", &Ale::setZip),
        PhoneField<Ale>("Contact telephone number", &Ale::setContactPhone),
        NameTextField<Ale>("First Name of person to contact", &Ale::setContact),
        NameTextField<Ale>("Last Name of person to contact", &Ale::setContact1),
        FlagField<Ale>("Designated Government Entity, check if yes", &Ale::setIsDesign),
        BusinessNameField<Ale>("Name of Designated Government Entity(only if applicable)",
                               &Ale::setDesignName, NameGiven()),
        EinField<Ale>("Employer identification number (EIN)", &Ale::setDesignEIN),
        StreetField<Ale>("Street address (including room or suite no.)", &Ale::setDesignStreet),
        CityField(PlaceTextField<Ale>(lw::ValueKind::City, "City or town", &Ale::setDesignCity)),
        StateField<Ale>("State or province", &Ale::setDesignState, true),
        ZipField<Ale>("ZIP or foreign postal code", &Ale::setDesignZip, true),
        NameTextField<Ale>("First Name of person to contact", &Ale::setDesignCtName),
        NameTextField<Ale>("Last Name of person to contact", &Ale::setDesignCtLName),
        PhoneField<Ale>("Contact telephone number", &Ale::setDesignCtPhone),
        FlagField<Ale>("Authoritative Transmittal for ALE Member, check if yes", &Ale::setIsMember),
        NumberField<Ale>("Total number of Forms 1095-C filed by and/or on behalf of ALE Member",
                         &Ale::setNoOFAdd, kCountRule),
        FlagField<Ale>("Is ALE Member a member of an Aggregated ALE Group?, check If yes", &Ale::setIsGroup),
        FlagField<Ale>("If No", &Ale::setIsGroupNo),
        FlagField<Ale>("Qualifying Offer Method", &Ale::setQualify),
        FlagField<Ale>("98% Offer Method", &Ale::setPercentage),
    };
    for (int p = 0; p < lw::records::kPeriodCount; ++p) {
        const std::string period = PeriodCaption(p);
        fields.push_back(FlagField<Ale>("Essential Coverage Offer " + period + " If Yes",
                                        [p](Ale& r, bool v) { r.setCover(p, v); }));
        fields.push_back(FlagField<Ale>("Essential Coverage Offer " + period + " If No",
                                        [p](Ale& r, bool v) { r.setCoverNo(p, v); }));
        fields.push_back(CountTextField<Ale>("Full Time Employee Count " + period,
                                             [p](Ale& r, std::string v) { r.setCount(p, std::move(v)); }));
        fields.push_back(CountTextField<Ale>("Total Employee Count " + period,
                                             [p](Ale& r, std::string v) { r.setTotal(p, std::move(v)); }));
        fields.push_back(
            FlagField<Ale>("Aggregated Group " + period, [p](Ale& r, bool v) { r.setAgg(p, v); }));
    }
    for (int n = 1; n <= lw::records::kGroupMemberCount; ++n) {
        fields.push_back(BusinessNameField<Ale>(
            Numbered("Name", n), [n](Ale& r, std::string v) { r.setName(n, std::move(v)); }, NameGiven()));
        fields.push_back(
            EinField<Ale>(Numbered("EIN", n), [n](Ale& r, std::string v) { r.setEIN(n, std::move(v)); }));
    }
    fields.push_back(PlaceTextField<Ale>(lw::ValueKind::Other, "6a.Country", &Ale::setCountry));
    fields.push_back(PlaceTextField<Ale>(lw::ValueKind::Other, "14a.Country", &Ale::setDesignCountry));
    fields.push_back(FlagField<Ale>("Address not in U.S. - Checkbox", &Ale::setalecomp_notus_check));
    return fields;
}

FieldTable<CompanyGENInfo> GenEmployerFields()
{
    return {
        BusinessNameField<Gen>("Employer's Name ", &Gen::setName, NameGiven()),
        EinField<Gen>("Employer identification number(EIN)", &Gen::setTaxID1),
        StreetField<Gen>("Street address (including room or suite no.)", &Gen::setAddress),
        CityField(PlaceTextField<Gen>(lw::ValueKind::City, "City or town", &Gen::setCity)),
        StateField<Gen>("State or province", &Gen::setState),
        ZipField<Gen>("ZIP or foreign postal code", &Gen::setZip),
        PhoneField<Gen>("Contact telephone number", &Gen::setContactPhone),
        NameTextField<Gen>("First Name of person to contact", &Gen::setContact),
        NameTextField<Gen>("Middle Name of person to contact", &Gen::setContactmiddle, false),
        NameTextField<Gen>("Last Name of person to contact", &Gen::setContact1),
        BusinessNameField<Gen>("Name", &Gen::setIssuerName),
        EinField<Gen>("Employer identification number (EIN)", &Gen::setIssuerEIN),
        PhoneField<Gen>("Contact telephone number", &Gen::setIssuerCtPhone),
        StreetField<Gen>("Street address (including room or suite no.)", &Gen::setIssuerStreet),
        CityField(PlaceTextField<Gen>(lw::ValueKind::City, "City or town", &Gen::setIssuerCity)),
        StateField<Gen>("State or province", &Gen::setIssuerState, true),
        ZipField<Gen>("ZIP or foreign postal code", &Gen::setIssuerZip, true),
        PlaceTextField<Gen>(lw::ValueKind::Other, "8a.Country", &Gen::setCountry),
        PlaceTextField<Gen>(lw::ValueKind::Other, "Country", &Gen::setIssuerCountry),
        FlagField<Gen>("Address not in U.S. - Checkbox", &Gen::setnot_US_gencheck),
    };
}

ImportRules<CompanyALEInfo> AleEmployerRules()
{
    ImportRules<CompanyALEInfo> rules = EmployerRules<CompanyALEInfo>();
    rules.afterItems = [](CompanyALEInfo& record, const LineItems& line) {
        std::string problem = KeepDesignatedEntity(record, line);
        if (record.getCountry().empty()) {
            record.setCountry("US");
        }
        if (record.getDesignCountry().empty()) {
            record.setDesignCountry("US");
        }
        record.setType(1);
        return problem;
    };
    rules.street = [](const CompanyALEInfo& record) { return record.getStreet(); };
    rules.notInUS = [](const CompanyALEInfo& record) { return record.getalecomp_notus_check(); };
    return rules;
}

ImportRules<CompanyGENInfo> GenEmployerRules()
{
    ImportRules<CompanyGENInfo> rules = EmployerRules<CompanyGENInfo>();
    rules.afterItems = [](CompanyGENInfo& record, const LineItems&) {
        if (record.getCountry().empty()) {
            record.setCountry("US");
        }
        if (record.getIssuerCountry().empty()) {
            record.setIssuerCountry("US");
        }
        return std::string();
    };
    rules.street = [](const CompanyGENInfo& record) { return record.getAddress(); };
    rules.notInUS = [](const CompanyGENInfo& record) { return record.getnot_US_gencheck(); };
    return rules;
}

} // namespace lw::import

namespace lw {

using namespace lw::import;

namespace {

using lw::ui::ControlKind;
namespace style = lw::ui::style;

// What the two employer dialogs set up alike.
template <class Record>
void CommonEmployerSetup(typename TableImportDialog<Record>::Setup& setup, const ImportDialogIds& ids,
                         int hiddenPayrollEntry)
{
    setup.ids = ids;
    setup.payrollPreset = {0, 1, 2, 3, 4, 5, 6};
    setup.hiddenPayrollEntries = {hiddenPayrollEntry};
    setup.enablesAddOnSelection = true;
}

TableImportDialog<CompanyALEInfo>::Setup AleEmployerSetup(DuplicateSearch search)
{
    TableImportDialog<CompanyALEInfo>::Setup setup;
    CommonEmployerSetup<CompanyALEInfo>(setup, kAleEmployerIds, 1);
    setup.fields = AleEmployerFields();
    setup.rules = AleEmployerRules();
    setup.requiredText =
        QStringLiteral("'Name of ALE Member's(Employer)' is a required field. Please add 'Name of "
                       "ALE Member(Employer)' to the list of selected fields any position.");
    setup.skipQuestion = [](int line, bool) {
        return LineText(
            "\n\t    Unable to import Employer information on line ", line,
            ".\n\t    Does not have an entry for the required field 'Name of ALE Member's(Employer)'."
            "\n\t    Must skip this Company. Do you want to cancel import instead?");
    };
    setup.loadColumns = [] { return importCompALEFacade.SelectimportComplist(); };
    setup.saveColumns = [](const std::vector<int>& list) { importCompALEFacade.InsertcompImportList(list); };
    EmployerFamily<CompanyALEInfo> family{
        &aleEmployerImportErrorList, 1,
        QStringLiteral(
            "\n\t\tImported ALE Employer will be marked as 'NOT Validated'. \n\t\tUntil you review the "
            "Employer's data using the 'Update Employer' button. \n\t\tSome employers may still need "
            "more information before filing."),
        [](CompanyALEInfo record) { return companyALEFacade.AddCompanyALEInfo(std::move(record)) == 1; },
        setup.saveColumns};
    setup.makeEnd = EmployerEnd(family, search);
    return setup;
}

TableImportDialog<CompanyGENInfo>::Setup GenEmployerSetup(DuplicateSearch search)
{
    TableImportDialog<CompanyGENInfo>::Setup setup;
    CommonEmployerSetup<CompanyGENInfo>(setup, kGenEmployerIds, 16);
    setup.fields = GenEmployerFields();
    setup.rules = GenEmployerRules();
    setup.requiredText =
        QStringLiteral("'Employer's Name' is a required field. Please add 'Employer's Name' to the "
                       "list of selected fields any position.");
    setup.skipQuestion = [](int line, bool csv) {
        return csv ? LineText("\n\t\tUnable to import General Employer information on line ", line,
                              ".\n\t\tDoes not have an entry for the required field 'Employer's Name'."
                              "\n\t\tMust skip this Employer. Do you want to cancel import instead?")
                   : LineText("\n\t\t    Unable to import General Employer information on line ", line,
                              ".\n\t\t    Does not have an entry for the required field 'Employer's Name'."
                              "\n\t\t    Must skip this Employer. Do you want to cancel import instead?");
    };
    setup.loadColumns = [] { return importCompGENFacade.SelectimportComplist({}); };
    setup.saveColumns = [](const std::vector<int>& list) { importCompGENFacade.InsertcompImportList(list); };
    EmployerFamily<CompanyGENInfo> family{
        &genEmployerImportErrorList, 0,
        QStringLiteral(
            "\n\t\tImported General Employer will be marked as 'NOT Validated'. \n\t\tUntil you review "
            "the Employer's data using the 'Update Employer' button. \n\t\tSome employers may still "
            "need more information before filing."),
        [](CompanyGENInfo record) { return companyGENFacade.AddCompanyInfo(std::move(record)) >= 0; },
        setup.saveColumns};
    setup.makeEnd = EmployerEnd(family, search);
    return setup;
}

const lw::ui::DialogTemplate kChooserTemplate = {
    kEmployerChooser,
    kImportCaption,
    214,
    96,
    {
        {lw::ui::kNoId, ControlKind::Icon, "271", 7, 4, 21, 20},
        {lw::ui::kNoId, ControlKind::Static, "Please select the type of Employer to create", 7, 30, 200, 10},
        {kChooseGeneral, ControlKind::RadioButton, "General(1094-B)", 20, 45, 90, 10, style::kGroup},
        {kChooseAle, ControlKind::RadioButton, "ALE(1094-C)", 120, 45, 80, 10},
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 95, 72, 52, 15, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 155, 72, 52, 15},
    },
};

} // namespace

ImportALEEmployer::ImportALEEmployer(lw::ui::Dialog* owner, DuplicateSearch search)
    : TableImportDialog(AleEmployerSetup(std::move(search)), owner)
{
}

ImportGeneralEmployer::ImportGeneralEmployer(lw::ui::Dialog* owner, DuplicateSearch search)
    : TableImportDialog(GenEmployerSetup(std::move(search)), owner)
{
}

ImportEmployer::ImportEmployer(lw::ui::Dialog* owner, DuplicateSearch search)
    : Dialog(kChooserTemplate, owner), search_(std::move(search))
{
    InstallProgramIcons();
}

bool ImportEmployer::OnInitDialog()
{
    SetFocus(kChooseGeneral);
    SetCheck(kChooseGeneral, 1);
    SetProgramWindowIcon(*this);
    return false;
}

void ImportEmployer::OnOK()
{
    // The chooser ends first; the family's dialog runs before its modal run returns.
    if (GetCheck(kChooseAle) != 0) {
        EndDialog(kEmployerChooser);
        ImportALEEmployer(Owner(), search_).DoModal();
    } else if (GetCheck(kChooseGeneral) != 0) {
        EndDialog(kEmployerChooser);
        ImportGeneralEmployer(Owner(), search_).DoModal();
    }
}

} // namespace lw

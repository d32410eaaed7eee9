// Start New Year as a door of the table of doors: a prior-year database whose
// employers and employees hold the values in every field the editors' tables
// name a kind for, started into the new year on real files, and each field
// read back from the new year's databases.
#include "app/common/message_box.h"
#include "app/import/import_prior_year.h"
#include "app/import/start_new_year.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "library/interface/database_holder.h"
#include "library/interface/import_facades.h"
#include "platform/ui/modal_script.h"
#include "support/temp_folder.h"
#include "value_doors.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>

namespace lw::test {

using lw::ui::testing::ModalRun;
using lw::ui::testing::ModalScript;

namespace {

namespace fs = std::filesystem;

// The values of one kind, in the table's order.
std::vector<std::string> OfKind(const std::vector<DoorValue>& values, lw::ValueKind kind)
{
    std::vector<std::string> texts;
    for (const DoorValue& value : values) {
        if (value.kind == kind) {
            texts.push_back(value.text);
        }
    }
    return texts;
}

// Record `index` of a kind of record: each field holds the index-th value of
// its kind. Nullopt once no field has a value left.
template <class Record>
std::optional<Record> Filled(Record record, const CarriedFields<Record>& fields,
                             const std::vector<DoorValue>& values, std::size_t index)
{
    bool any = false;
    for (const CarriedField<Record>& field : fields) {
        const std::vector<std::string> texts = OfKind(values, field.kind);
        if (index < texts.size()) {
            field.set(record, texts[index]);
            any = true;
        }
    }
    return any ? std::optional<Record>(std::move(record)) : std::nullopt;
}

// What each field of record `index` carried: filed in the new year as the
// prior year files it.
template <class Record>
void Compare(std::vector<DoorVerdict>& out, const Record& prior, const Record& carried,
             const CarriedFields<Record>& fields, const std::vector<DoorValue>& values, std::size_t index,
             const FiledSame& same)
{
    for (const CarriedField<Record>& field : fields) {
        const std::vector<std::string> texts = OfKind(values, field.kind);
        if (index < texts.size()) {
            out.push_back({"Start New Year: " + field.door, field.kind, texts[index],
                           same(field.kind, field.get(prior), field.get(carried)), true});
        }
    }
}

// Which record of the prior year a record is: a mark of its place in an EIN
// or an SSN, which the new year carries as they are.
std::string EinMark(std::size_t index)
{
    return "12-3456" + std::to_string(100 + index);
}

std::string SsnMark(std::size_t index)
{
    return "123-45-6" + std::to_string(100 + index);
}

// HOME and the folders the year's databases go to, in a folder of the
// test's own; the company and application databases closed and the
// environment put back after.
class YearFolders {
public:
    YearFolders()
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR"}) {
            const char* value = std::getenv(name);
            saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        fs::create_directories(Home() / "Documents");
        setenv("HOME", Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Home() / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Home() / ".local/share").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }
    ~YearFolders()
    {
        DatabaseHolder1095::companyDatabase.Close();
        DatabaseHolder1095::appDatabase.close();
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    YearFolders(const YearFolders&) = delete;
    YearFolders& operator=(const YearFolders&) = delete;

    fs::path Home() const { return folder_.path() / "home"; }
    fs::path PriorFolder() const { return Home() / "Documents/Larchwell/1095/2024"; }

private:
    TempFolder folder_{"lw-value-doors-year"};
    std::map<std::string, std::optional<std::string>> saved_;
};

// The records of one form family, and how the program reads and stores them.
struct GeneralFamily {
    using Employer = CompanyGENInfo;
    using Employee = RecipientGENInfo;
    static CarriedFields<Employer> EmployerFields() { return FilerCarriedFields(); }
    static CarriedFields<Employee> EmployeeFields(bool abroad) { return GenEmployeeCarriedFields(abroad); }
    // The employer of the place, its address abroad for its province.
    static void Place(Employer& employer, std::size_t index)
    {
        employer.setTaxID1(EinMark(index));
        employer.setnot_US_gencheck(true);
    }
    static std::string PlaceMark(const Employer& employer) { return employer.getTaxID1(); }
    static void SetAbroad(Employee& employee, bool abroad) { employee.setrecnotinusstate(abroad); }
    static bool Store(Employer& employer) { return companyGENFacade.AddCompanyInfo(employer) >= 0; }
    static bool Store(Employee& employee) { return recipientGENFacade.AddRecipientGENInfo(employee) == 1; }
    static bool Holds() { return companyGENFacade.GetCompanyListCount() > 0; }
    static Employer Read(int key) { return companyGENFacade.CompanytoViewInfo(key); }
    static std::vector<Employee> Employees(const Employer& employer)
    {
        return recipientGENFacade.FillGENRecipientListimportprior({employer}, "", 0, 0);
    }
};

struct AleFamily {
    using Employer = CompanyALEInfo;
    using Employee = RecipientALEInfo;
    static CarriedFields<Employer> EmployerFields() { return AleEmployerCarriedFields(); }
    static CarriedFields<Employee> EmployeeFields(bool abroad) { return AleEmployeeCarriedFields(abroad); }
    static void Place(Employer& employer, std::size_t index)
    {
        employer.setEIN(EinMark(index));
        employer.setalecomp_notus_check(true);
    }
    static std::string PlaceMark(const Employer& employer) { return employer.getEIN(); }
    static void SetAbroad(Employee& employee, bool abroad) { employee.setaddress_alerec_notus(abroad); }
    static bool Store(Employer& employer) { return companyALEFacade.AddCompanyALEInfo(employer) == 1; }
    static bool Store(Employee& employee) { return recipientALEFacade.AddRecipientALEInfo(employee) == 1; }
    static bool Holds() { return companyALEFacade.GetCompanyListCount() > 0; }
    static Employer Read(int key) { return companyALEFacade.GetCompanyInfoToView(key); }
    static std::vector<Employee> Employees(const Employer& employer)
    {
        return recipientALEFacade.FillALERecipientListPrior({employer}, "", 0, 0);
    }
};

// A family's prior year: its employers, each at its place, and the
// employees of the first, by their SSNs, each with its place and whether
// its address is abroad; as stored.
template <class Family> struct PriorYear {
    std::vector<typename Family::Employer> employers;
    struct Placed {
        std::size_t index;
        bool abroad;
        typename Family::Employee employee;
    };
    std::map<std::string, Placed> employees;
};

// Stores the prior year of a family in the open database: employer `index`
// holds the index-th value of each kind, the first employer every employee,
// those of an address abroad beside the others. Gives it as stored.
template <class Family> PriorYear<Family> StorePriorYear(const std::vector<DoorValue>& values)
{
    PriorYear<Family> prior;
    // In one transaction: the fixture, not the door, and faster so.
    ImportTransactionFacade transaction;
    EXPECT_EQ(transaction.Begintransaction(), 1);
    const auto employerFields = Family::EmployerFields();
    std::size_t employers = 0;
    for (std::optional<typename Family::Employer> employer;
         (employer = Filled(typename Family::Employer(), employerFields, values, employers)); ++employers) {
        Family::Place(*employer, employers);
        EXPECT_TRUE(Family::Store(*employer));
    }
    std::size_t ssn = 0;
    for (const bool abroad : {false, true}) {
        const auto fields = Family::EmployeeFields(abroad);
        for (std::size_t index = 0;; ++index, ++ssn) {
            typename Family::Employee employee;
            employee.setCompany_FK(0);
            employee.setSSN(SsnMark(ssn));
            Family::SetAbroad(employee, abroad);
            std::optional<typename Family::Employee> filled =
                Filled(std::move(employee), fields, values, index);
            if (!filled) {
                break;
            }
            EXPECT_TRUE(Family::Store(*filled));
            prior.employees.emplace(SsnMark(ssn), typename PriorYear<Family>::Placed{index, abroad, {}});
        }
    }
    EXPECT_EQ(transaction.Committransaction(), 1);
    for (std::size_t index = 0; index < employers; ++index) {
        prior.employers.push_back(Family::Read(static_cast<int>(index)));
        EXPECT_EQ(Family::PlaceMark(prior.employers.back()), EinMark(index));
    }
    for (typename Family::Employee& employee : Family::Employees(prior.employers.at(0))) {
        const auto placed = prior.employees.find(employee.getSSN());
        if (placed != prior.employees.end()) {
            placed->second.employee = std::move(employee);
        } else {
            ADD_FAILURE() << "an employee of SSN " << employee.getSSN();
        }
    }
    return prior;
}

// Starts the new year of a family's prior year, in a year's folders of its
// own (a 1094-B filer and a 1094-C employer of one name are refused
// together), and compares each field of each record carried.
template <class Family>
void AskFamily(std::vector<DoorVerdict>& out, const std::vector<DoorValue>& values, const FiledSame& same)
{
    YearFolders folders;
    ResetAppGlobals();
    CLarchwell1095App app;
    app.dataFolders = larchwellDir(std::string(), startup::kTaxYear);
    if (!app.dataFolders.Init() || !app.dataFolders.Init1() || !app.OpenAppDatabase()) {
        ADD_FAILURE() << "the year's folders were not made";
        return;
    }
    fs::create_directories(folders.PriorFolder());
    const DatabaseInfo entry("Doors", (folders.PriorFolder() / "Doors 2024.db").string(), startup::kPriorYear,
                             false, "", "", 0);
    EXPECT_EQ(createDatabaseFacade.getinfopath1(entry.path), 1);
    const PriorYear<Family> prior = StorePriorYear<Family>(values);
    DatabaseHolder1095::companyDatabase.SetYear(startup::kPriorYear);
    DatabaseHolder1095::companyDatabase.SetName(entry.name);
    createDatabaseFacade.dbclose();
    larchwellFacade.insertpriorYearInfo(entry);

    // Every company started: the question and the success answered.
    {
        ImportPriorYear dialog;
        ModalScript script;
        for (const char* heading : {"Start New Year?", "Successfully started new year."}) {
            script.Then([heading](ModalRun& run) {
                EXPECT_EQ(run.Text(kBoxHeading), heading) << messageDetail.toStdString();
                run.Click(kBoxButton1);
            });
        }
        EXPECT_TRUE(StartNewYear(dialog, entry));
        EXPECT_TRUE(script.Problems().empty());
    }

    // Each new database: its employer, found by its place, and the first
    // one's employees, each against the prior year's.
    const auto employerFields = Family::EmployerFields();
    const auto atHome = Family::EmployeeFields(false);
    const auto abroad = Family::EmployeeFields(true);
    std::size_t employers = 0;
    std::size_t employees = 0;
    for (const DatabaseInfo& started : createDatabaseFacade.SelectdatabaseList({})) {
        if (createDatabaseFacade.getinfopath1(started.path) != 1 || !Family::Holds()) {
            ADD_FAILURE() << "no employer in " << started.path;
            createDatabaseFacade.dbclose();
            continue;
        }
        const typename Family::Employer employer = Family::Read(0);
        for (std::size_t index = 0; index < prior.employers.size(); ++index) {
            if (Family::PlaceMark(employer) == EinMark(index)) {
                ++employers;
                Compare(out, prior.employers[index], employer, employerFields, values, index, same);
            }
        }
        for (const typename Family::Employee& employee : Family::Employees(employer)) {
            const auto placed = prior.employees.find(employee.getSSN());
            if (placed != prior.employees.end()) {
                ++employees;
                Compare(out, placed->second.employee, employee, placed->second.abroad ? abroad : atHome,
                        values, placed->second.index, same);
            }
        }
        createDatabaseFacade.dbclose();
    }
    EXPECT_EQ(employers, prior.employers.size());
    EXPECT_EQ(employees, prior.employees.size());
}

} // namespace

std::vector<DoorVerdict> AskStartNewYear(const std::vector<DoorValue>& values, const FiledSame& same)
{
    std::vector<DoorVerdict> out;
    DatabaseHolder1095::companyDatabase.Close();
    AskFamily<GeneralFamily>(out, values, same);
    AskFamily<AleFamily>(out, values, same);
    return out;
}

} // namespace lw::test

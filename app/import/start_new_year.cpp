#include "app/import/start_new_year.h"

#include "app/common/message_box.h"
#include "app/common/validators.h"
#include "app/import/import_prior_year.h"
#include "app/import/new_year_messages.h"
#include "app/import/prior_year_staging.h"
#include "app/shell/app_globals.h"
#include "app/shell/application.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace lw {

namespace {

// What one company's new database receives, read from the staging copy.
struct CompanyContents {
    CompanyGENInfo general;
    CompanyALEInfo ale;
    std::vector<RecipientGENInfo> recipients;
    std::vector<RecipientALEInfo> employees;
    EFileInfo transmitter;
};

StartNewYearHooks& Hooks()
{
    static StartNewYearHooks hooks;
    return hooks;
}

bool RemoveFile(const std::string& path)
{
    if (Hooks().removeFile) {
        return Hooks().removeFile(path);
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return !std::filesystem::exists(path, ignored);
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string TrimmedName(const std::string& name)
{
    return TrimSpaces(Text(name)).toStdString();
}

void DefaultToUs(std::string value, const std::function<void(std::string)>& set)
{
    if (value.empty()) {
        set("US");
    }
}

// The companies chosen in the dialog, found by family and key; every company
// when none is chosen.
std::vector<PriorCompany> CompaniesToStart(const std::vector<PriorCompany>& companies,
                                           const std::vector<int>& keys, const std::vector<int>& families)
{
    if (keys.empty()) {
        return companies;
    }
    std::vector<PriorCompany> chosen;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const int family = i < families.size() ? families[i] : kFamilyGeneral;
        const auto found = std::find_if(companies.begin(), companies.end(), [&](const PriorCompany& company) {
            return company.key == keys[i] && company.family == family;
        });
        if (found != companies.end()) {
            chosen.push_back(*found);
        }
    }
    return chosen;
}

CompanyContents ReadContents(const PriorCompany& company)
{
    CompanyContents contents;
    if (company.family == kFamilyGeneral) {
        contents.general = companyGENFacade.CompanytoViewInfo(company.key);
        contents.recipients =
            recipientGENFacade.FillGENRecipientListimportprior({contents.general}, std::string(), 0, 0);
    } else {
        contents.ale = companyALEFacade.GetCompanyInfoToView(company.key);
        contents.employees = recipientALEFacade.FillALERecipientListPrior({contents.ale}, std::string(), 0, 0);
    }
    // The database's one transmitter row has the key 0, whatever the company's key.
    contents.transmitter = efileFacade.getEFileInfo(0);
    return contents;
}

// Adds the company and its records to the open new database; false at the
// first record that was not stored.
bool StoreContents(const PriorCompany& company, CompanyContents& contents, const std::string& stagingPath)
{
    if (company.family == kFamilyGeneral) {
        CompanyGENInfo& filer = contents.general;
        DefaultToUs(filer.getCountry(), [&](std::string v) { filer.setCountry(std::move(v)); });
        DefaultToUs(filer.getIssuerCountry(), [&](std::string v) { filer.setIssuerCountry(std::move(v)); });
        filer.setName(TrimmedName(filer.getName()));
        if (companyGENFacade.AddCompanyInfo(filer) < 0) {
            return false;
        }
        for (RecipientGENInfo& recipient : contents.recipients) {
            recipient.setCompany_FK(0);
            DefaultToUs(recipient.getCountry(), [&](std::string v) { recipient.setCountry(std::move(v)); });
            DefaultToUs(recipient.getSCountry(), [&](std::string v) { recipient.setSCountry(std::move(v)); });
            if (recipientGENFacade.AddRecipientGENInfo(recipient) != 1) {
                return false;
            }
        }
    } else {
        CompanyALEInfo& employer = contents.ale;
        DefaultToUs(employer.getCountry(), [&](std::string v) { employer.setCountry(std::move(v)); });
        DefaultToUs(employer.getDesignCountry(), [&](std::string v) { employer.setDesignCountry(std::move(v)); });
        employer.setName(TrimmedName(employer.getName()));
        if (companyALEFacade.AddCompanyALEInfo(employer) != 1) {
            return false;
        }
        for (RecipientALEInfo& employee : contents.employees) {
            employee.setCompany_FK(0);
            DefaultToUs(employee.getCountry(), [&](std::string v) { employee.setCountry(std::move(v)); });
            if (recipientALEFacade.AddRecipientALEInfo(employee) != 1) {
                return false;
            }
        }
    }
    return efileFacade.updateEFileInfo(contents.transmitter) && userInfoFacade.CopyUserLogins(stagingPath) == 1;
}

// S2's texts followed by the path of the database that could not be made.
void ReportUnableToStart(const std::string& path)
{
    const NewYearMessage& message = StartMessage(StartMessageId::S2);
    ShowNewYearMessage(message, {}, QString::fromUtf8(message.detail) + QStringLiteral("\r\n\r\n\t") + Text(path));
}

// Removes an existing database of the year for the company, after asking.
// False when the run is to stop.
bool ClearExistingDatabase(const std::string& existingPath, bool existing)
{
    if (existing) {
        if (createDatabaseFacade.gettemppath(existingPath) != 1) {
            ShowNewYearMessage(StartMessage(StartMessageId::S6), {Text(existingPath)});
            return false;
        }
        createDatabaseFacade.dbclose();
        if (ShowNewYearMessage(StartMessage(StartMessageId::S5)) != kAnswerButton1) {
            return false;
        }
        // Writing into a file that could not be deleted would mix the new
        // company into the old database.
        if (!RemoveFile(existingPath)) {
            ShowNewYearMessage(StartMessage(StartMessageId::S6), {Text(existingPath)});
            return false;
        }
    }
    DatabaseInfo gone;
    gone.path = existingPath;
    createDatabaseFacade.Deletedatabaseinfo(gone);
    if (createDatabaseFacade.getrecentdatabase().path == existingPath) {
        createDatabaseFacade.setrecentdatabase(DatabaseInfo());
    }
    return true;
}

// Creates, catalogues and fills the new database of one company. False when
// the run is to stop; a database that could not be filled is removed with its
// catalogue entry.
bool StartCompany(const PriorCompany& company, DatabaseInfo& entry, const std::string& stagingPath,
                  std::string& newPath)
{
    const std::string name = NewYearDatabaseName(company.name);
    newPath = larchwellDir(std::string(), startup::kTaxYear).GetDir() + name + startup::kCompanyFileSuffix;
    std::string existingPath = newPath;
    const bool present = RegularFileExists(newPath);
    bool catalogued = false;
    for (const DatabaseInfo& listed : createDatabaseFacade.SelectdatabaseList({})) {
        if (listed.companyName == company.name) {
            existingPath = listed.path;
            catalogued = true;
            break;
        }
    }
    if (present || catalogued) {
        entry.imported = true;
    }
    if (entry.imported && !ClearExistingDatabase(existingPath, present || catalogued)) {
        return false;
    }

    if (createDatabaseFacade.getinfopath1(stagingPath) != 1) {
        ShowNewYearMessage(StartMessage(StartMessageId::S2));
        return false;
    }
    CompanyContents contents = ReadContents(company);
    createDatabaseFacade.dbclose();

    const DatabaseInfo newEntry(name, newPath, startup::kTaxYear, false, company.ein, company.name, 0);
    const auto fail = [&] {
        createDatabaseFacade.dbclose();
        ReportUnableToStart(newPath);
        RemoveFile(newPath);
        createDatabaseFacade.Deletedatabaseinfo(newEntry);
        return false;
    };
    if (createDatabaseFacade.InsertDatabaseInfo(newEntry) != 1 || createDatabaseFacade.getinfopath1(newPath) != 1) {
        return fail();
    }
    if (Hooks().newDatabaseOpened) {
        Hooks().newDatabaseOpened(newPath);
    }
    // One transaction per company: a database is filled whole or removed.
    ImportTransactionFacade transaction;
    if (transaction.Begintransaction() != 1 || !StoreContents(company, contents, stagingPath) ||
        transaction.Committransaction() != 1) {
        return fail();
    }
    createDatabaseFacade.Setname(company.name);
    larchwellFacade.yearset(startup::kTaxYear);
    createDatabaseFacade.setbackup(false);
    createDatabaseFacade.dbclose();
    return true;
}

} // namespace

std::string NewYearDatabaseName(const std::string& companyName)
{
    QString name = Text(companyName);
    name.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char('/'), QLatin1Char('_'));
    return SanitizeIdentifier(name).toStdString();
}

QString StartConfirmationText(const DatabaseInfo& entry, const std::vector<std::string>& companies)
{
    const bool restart = entry.imported;
    const QString year = QString::number(entry.year);
    const QString prior = QString::number(startup::kPriorYear);
    QString text = QStringLiteral("Please confirm that you want to ") +
                   (restart ? QStringLiteral("restart") : QStringLiteral("start")) +
                   QStringLiteral(" the new year for the following database:\r\n\r\n\t") + Text(entry.name) +
                   QLatin1Char(' ') + year + QStringLiteral("\r\n\t") + Text(entry.path);
    text += QStringLiteral("\r\nCompanies:");
    if (companies.empty()) {
        text += QStringLiteral("      None");
    }
    for (const std::string& company : companies) {
        text += QStringLiteral("\r\n") + Text(company);
    }
    if (entry.year != startup::kPriorYear) {
        text += QStringLiteral("\r\n\r\n\tWARNING: The selected database is for ") + year +
                QStringLiteral(". Importing prior year information from a ") + prior +
                QStringLiteral(" database is recommended.");
    }
    text += QStringLiteral("\r\n\r\n\r\nIMPORTANT: Please close any prior year version of Larchwell 1095 before "
                           "continuing.\r\n\r\n\r\nAdditional Details:\r\n\t");
    text += restart ? QStringLiteral("Restarting a new year will delete the existing 2025 database, erasing all of "
                                     "this database's 2025 company information. A new database will be created "
                                     "and the new year will be restarted ")
                    : QStringLiteral("Starting a new year will create a new database for 1095 year 2025. A new "
                                     "year will be started ");
    text += QStringLiteral("for every company in the database by importing all setup information, including "
                           "there forms details with amounts to the new database. So you can begin processing "
                           "1095 for the new year.\r\n\t") +
            year + QStringLiteral(" information will remain accessible using Larchwell 1095 ") + year +
            QStringLiteral(". You can continue to use Larchwell 1095 ") + year +
            QStringLiteral(" to finish processing 1095 for ") + year +
            QStringLiteral(", as well as printing any of the forms for filing, please be aware that any changes "
                           "to setup information will not be reflected in the new year's database once a new "
                           "year has been started.");
    if (restart) {
        text += QStringLiteral("\r\n\tRestarting a new year is usually not recommended.");
    }
    text += QStringLiteral("\r\n\r\nPlease be patience, ") +
            (restart ? QStringLiteral("restarting") : QStringLiteral("starting")) +
            QStringLiteral(" a new year may take several minutes.\r\n\r\n") +
            (restart ? QStringLiteral("Are you sure you want to restart") : QStringLiteral("Continue starting")) +
            QStringLiteral(" 1095 Year 2025 for the selected database?\r\n\r\n");
    return text;
}

bool StartNewYear(ImportPriorYear& dialog, DatabaseInfo entry)
{
    if (entry.IsNull()) {
        return false;
    }
    const QString year = QString::number(entry.year);
    PriorYearStaging staging;
    if (!staging.CopyFrom(entry.path)) {
        ShowNewYearMessage(StartMessage(StartMessageId::S1), {Text(entry.path), Text(staging.Path())});
        return false;
    }
    if (createDatabaseFacade.getinfopath1(staging.Path()) != 1) {
        ShowNewYearMessage(StartMessage(StartMessageId::S2));
        return false;
    }
    const std::vector<PriorCompany> companies = ReadPriorCompanies();
    createDatabaseFacade.dbclose();
    const std::vector<PriorCompany> toStart = CompaniesToStart(companies, dialog.chosenKeys, dialog.chosenFamilies);

    if (entry.year != startup::kPriorYear &&
        ShowNewYearMessage(StartMessage(StartMessageId::S3), {year}) != kAnswerButton1) {
        return false;
    }
    std::vector<std::string> names;
    for (const PriorCompany& company : toStart) {
        names.push_back(company.name);
    }
    const QString heading = entry.imported ? QStringLiteral("Restart New Year?") : QStringLiteral("Start New Year?");
    if (ShowNewYearMessage(StartMessage(StartMessageId::S4), {heading}, StartConfirmationText(entry, names)) !=
            kAnswerButton1 ||
        toStart.empty()) {
        return false;
    }

    std::string lastPath;
    for (const PriorCompany& company : toStart) {
        if (!StartCompany(company, entry, staging.Path(), lastPath)) {
            return false;
        }
    }
    staging.Remove();
    if (createDatabaseFacade.getinfopath1(lastPath) != 1) {
        ReportUnableToStart(lastPath);
        return false;
    }
    createDatabaseFacade.dbclose();
    ShowNewYearMessage(StartMessage(StartMessageId::S7), {Text(entry.name), Text(lastPath)});
    return true;
}

void SetStartNewYearHooks(StartNewYearHooks hooks)
{
    Hooks() = std::move(hooks);
}

void ImportPriorYear::OnStartNewYear()
{
    ShowSelectedDatabase();
    chosenNames.clear();
    chosenKeys.clear();
    chosenFamilies.clear();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(priorYearEntries.size()) || !fileFound ||
        !fileAccessible) {
        return;
    }
    const std::set<int> selectedRows(selectedCompanyRows.begin(), selectedCompanyRows.end());
    for (std::size_t row = 0; row < companyNames.size(); ++row) {
        if (selectedRows.empty() || selectedRows.count(static_cast<int>(row)) != 0) {
            chosenNames.push_back(companyNames[row]);
            chosenKeys.push_back(companyKeys[row]);
            chosenFamilies.push_back(companyFamilies[row]);
        }
    }
    const std::set<std::string> distinct(chosenNames.begin(), chosenNames.end());
    if (distinct.size() != chosenNames.size()) {
        ShowNewYearMessage(StartMessage(StartMessageId::S0));
        chosenNames.clear();
        return;
    }
    if (StartNewYear(*this, priorYearEntries[static_cast<std::size_t>(selectedIndex)])) {
        newYearStarted = true;
    }
    createDatabaseFacade.dbclose();
    EndDialog(kImportPriorYearDialog);
    chosenNames.clear();
}

} // namespace lw

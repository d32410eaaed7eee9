#include "app/import/start_new_year.h"

#include "app/admin/database_files.h"
#include "app/common/blank_characters.h"
#include "app/common/message_box.h"
#include "app/common/name_characters.h"
#include "app/common/validators.h"
#include "app/import/import_prior_year.h"
#include "app/import/new_database_name.h"
#include "app/import/new_year_messages.h"
#include "app/import/prior_year_staging.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "app/state/held_file_wait.h"
#include "app/state/long_work.h"
#include "app/state/open_elsewhere.h"
#include "library/interface/company_file_check.h"
#include "library/interface/database_holder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace lw {

namespace {

// One company to start: where its new database goes and what a restart
// replaces for it.
struct StartPlan {
    PriorCompany company;
    std::string name;                  // the new database's name
    std::string newPath;               // in the year's data folder
    std::string cataloguedPath;        // the catalogue's database of the company, if any
    std::vector<std::string> entries;  // every catalogue entry of the company when planned
    std::vector<std::string> replaced; // the existing files deleted before it is made
    bool leftover = false;             // at the new path lies what a stopped make leaves
    bool clearsEntries = false;        // the catalogue entries of both paths go
};

// What one company's new database receives, read from the staging copy.
struct CompanyContents {
    CompanyGENInfo general;
    CompanyALEInfo ale;
    std::vector<RecipientGENInfo> recipients;
    std::vector<RecipientALEInfo> employees;
    // The recipients or employees are copied from the prior year as a whole
    // rather than read into `recipients` or `employees` (when their keys
    // allow it); this many are listed.
    bool copiesAsWhole = false;
    std::size_t listed = 0;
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

// The wait window of the start's long work, while a stretch of it runs.
LongWork* startWork = nullptr;

// One stretch of the start's long work in the program's wait window: the
// prior year's copy and its checks, then the employers carried over. While
// it lives, the start's messages take the window away (Aside).
class StartWork {
public:
    StartWork(const QString& line, const QString& amount, std::uint64_t total)
        : work_(QString::fromUtf8(kNewYearCaption), line, amount, total),
          outer_(std::exchange(startWork, &work_))
    {
    }
    ~StartWork() { startWork = outer_; }
    StartWork(const StartWork&) = delete;
    StartWork& operator=(const StartWork&) = delete;
    LongWork* operator->() { return &work_; }

private:
    LongWork work_;
    LongWork* outer_;
};

// Runs `show`, a question or message of the start, with the wait window
// away for the whole of it.
template <class Show> int Aside(Show&& show)
{
    return startWork != nullptr ? startWork->Aside(show) : show();
}

int Tell(const NewYearMessage& message, const QStringList& arguments = {})
{
    return Aside([&] { return ShowNewYearMessage(message, arguments); });
}

int Tell(const NewYearMessage& message, const QStringList& arguments, const QString& detail)
{
    return Aside([&] { return ShowNewYearMessage(message, arguments, detail); });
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

// Whether two listings are of one company: the same family, key and name.
bool SameCompany(const PriorCompany& a, const PriorCompany& b)
{
    return a.family == b.family && a.key == b.key && a.name == b.name;
}

// The companies chosen in the dialog, found by family, key and name; every
// company when none is chosen. A chosen company the file no longer holds is
// named in `gone`, never replaced by the one now at its place.
std::vector<PriorCompany> CompaniesToStart(const std::vector<PriorCompany>& companies,
                                           const ImportPriorYear& dialog, std::vector<std::string>& gone)
{
    if (dialog.chosenKeys.empty()) {
        return companies;
    }
    std::vector<PriorCompany> chosen;
    for (std::size_t i = 0; i < dialog.chosenKeys.size(); ++i) {
        PriorCompany wanted;
        wanted.key = dialog.chosenKeys[i];
        wanted.family = i < dialog.chosenFamilies.size() ? dialog.chosenFamilies[i] : kFamilyGeneral;
        wanted.name = i < dialog.chosenNames.size() ? dialog.chosenNames[i] : std::string();
        const auto found = std::find_if(companies.begin(), companies.end(), [&](const PriorCompany& company) {
            return SameCompany(company, wanted);
        });
        if (found != companies.end()) {
            chosen.push_back(*found);
        } else {
            gone.push_back(wanted.name);
        }
    }
    return chosen;
}

// Reads what the company's new database receives; false when a list came
// back shorter than the table holds.
bool ReadContents(const PriorCompany& company, CompanyContents& contents)
{
    std::size_t read = 0;
    int stored = 0;
    if (company.family == kFamilyGeneral) {
        contents.general = companyGENFacade.CompanytoViewInfo(company.key);
        contents.copiesAsWhole = recipientGENFacade.HasPlainRecipientKeys(contents.general.getPK()) == 1;
        if (contents.copiesAsWhole) {
            contents.listed =
                recipientGENFacade.ListGENRecipients({contents.general}, std::string(), 0, 0).size();
            read = contents.listed;
        } else {
            contents.recipients =
                recipientGENFacade.FillGENRecipientListimportprior({contents.general}, std::string(), 0, 0);
            read = contents.recipients.size();
        }
        stored = recipientGENFacade.GetRecipientListCount(company.key);
    } else {
        contents.ale = companyALEFacade.GetCompanyInfoToView(company.key);
        contents.copiesAsWhole = recipientALEFacade.HasPlainEmployeeKeys(contents.ale.getPK()) == 1;
        if (contents.copiesAsWhole) {
            contents.listed =
                recipientALEFacade.ListALERecipients({contents.ale}, std::string(), 0, 0).size();
            read = contents.listed;
        } else {
            contents.employees =
                recipientALEFacade.FillALERecipientListPrior({contents.ale}, std::string(), 0, 0);
            read = contents.employees.size();
        }
        stored = recipientALEFacade.GetRecipientListCount(company.key);
    }
    // The database's one transmitter row has the key 0, whatever the company's key.
    contents.transmitter = efileFacade.getEFileInfo(0);
    return stored >= 0 && read == static_cast<std::size_t>(stored);
}

// Whether the company read is the one planned: of its family, key, name and
// EIN. A company the file does not hold reads as an empty one, and another
// file at the staged copy's place may hold another company under the key.
bool IsPlannedCompany(const PriorCompany& company, const CompanyContents& contents)
{
    const auto same = [&](const auto& read) {
        return read.getPK() == company.key && read.getName() == company.name &&
               read.getTaxID1() == company.ein;
    };
    return company.family == kFamilyGeneral ? same(contents.general) : same(contents.ale);
}

// A new year starts with original forms: last year's printed, corrected and
// voided marks do not carry over, as its e-file numbers do not.
template <class R> void AsOriginalForm(R& record)
{
    record.setPrinted(false);
    record.setCorrected(false);
    record.setVoided(false);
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
        if (contents.copiesAsWhole && recipientGENFacade.CopyPriorYearRecipients(filer.getPK(), 0) !=
                                          static_cast<int>(contents.listed)) {
            return false;
        }
        for (RecipientGENInfo& recipient : contents.recipients) {
            recipient.setCompany_FK(0);
            AsOriginalForm(recipient);
            DefaultToUs(recipient.getCountry(), [&](std::string v) { recipient.setCountry(std::move(v)); });
            DefaultToUs(recipient.getSCountry(), [&](std::string v) { recipient.setSCountry(std::move(v)); });
            if (recipientGENFacade.AddRecipientGENInfo(recipient) != 1) {
                return false;
            }
        }
    } else {
        CompanyALEInfo& employer = contents.ale;
        DefaultToUs(employer.getCountry(), [&](std::string v) { employer.setCountry(std::move(v)); });
        DefaultToUs(employer.getDesignCountry(),
                    [&](std::string v) { employer.setDesignCountry(std::move(v)); });
        employer.setName(TrimmedName(employer.getName()));
        AsOriginalForm(employer);
        if (companyALEFacade.AddCompanyALEInfo(employer) != 1) {
            return false;
        }
        if (contents.copiesAsWhole && recipientALEFacade.CopyPriorYearEmployees(employer.getPK(), 0) !=
                                          static_cast<int>(contents.listed)) {
            return false;
        }
        for (RecipientALEInfo& employee : contents.employees) {
            employee.setCompany_FK(0);
            AsOriginalForm(employee);
            DefaultToUs(employee.getCountry(), [&](std::string v) { employee.setCountry(std::move(v)); });
            if (recipientALEFacade.AddRecipientALEInfo(employee) != 1) {
                return false;
            }
        }
    }
    return efileFacade.updateEFileInfo(contents.transmitter) &&
           userInfoFacade.CopyUserLogins(stagingPath) == 1;
}

// S2's texts followed by a reason: the path of the database that could not
// be made, or what is wrong with the prior-year file.
void ReportUnableToStart(const QString& reason)
{
    const NewYearMessage& message = StartMessage(StartMessageId::S2);
    Tell(message, {}, QString::fromUtf8(message.detail) + QStringLiteral("\r\n\r\n\t") + reason);
}

// The companies' new databases, one per line: the file and its company.
QString DatabaseLines(const std::vector<StartPlan>& plans, bool replaced)
{
    QString lines;
    for (const StartPlan& plan : plans) {
        const std::vector<std::string> paths =
            replaced ? plan.replaced : std::vector<std::string>{plan.newPath};
        for (const std::string& path : paths) {
            lines += QStringLiteral("\r\n\t") + Text(path) + QStringLiteral("   (") +
                     Text(plan.company.name) + QLatin1Char(')');
        }
    }
    return lines;
}

// What the success says of each company whose name the IRS filing cannot
// take as it stands (one an earlier version stored): it is carried into the
// new year as it was, for the employer editor corrects such a name.
QString UnfiledNamesText(const std::vector<StartPlan>& started)
{
    QString text;
    for (const StartPlan& plan : started) {
        const QString name = TrimSpaces(Text(plan.company.name));
        if (const QString note = FiledBusinessNameNote(name); !note.isEmpty()) {
            text += QStringLiteral("\r\n\r\n'%1': %2 The name was carried into the new year as it was: "
                                   "correct it with Update Employer in its new database before you e-file.")
                        .arg(QString::fromStdString(ShownText(name.toStdString())), note);
        }
    }
    return text;
}

// What a stop says of the databases the run made before it: each is named,
// so that none is left in the year without the user knowing of it.
QString MadeBeforeTheStop(const std::vector<StartPlan>& started)
{
    if (started.empty()) {
        return {};
    }
    return QStringLiteral("\r\n\r\nThese databases of 2025 were made before the start stopped, and are "
                          "kept:") +
           DatabaseLines(started, false);
}

// A message of the start that stops it, followed by what the run made
// before the stop.
void ShowStop(StartMessageId id, const QStringList& arguments, const QString& made)
{
    const NewYearMessage& message = StartMessage(id);
    Tell(message, arguments, FillPlaceholders(QString::fromUtf8(message.detail), arguments) + made);
}

// Says that the user cancelled the start: before any database was made
// (nothing was), or after `started` of the `total` employers, naming the
// databases made. False, the start's result.
bool ReportCancelled(const std::vector<StartPlan>& started, std::size_t total)
{
    if (started.empty()) {
        Tell(StartMessage(StartMessageId::CancelledBeforeAny));
    } else {
        ShowStop(StartMessageId::CancelledPartway, {QString::number(started.size()), QString::number(total)},
                 MadeBeforeTheStop(started));
    }
    return false;
}

// Says that the staged copy of the prior year is not the copy the run made
// any more: removed, or replaced by another file (an empty database, another
// company's file). Nothing is made from it.
void ReportStagedCopyChanged(const PriorYearStaging& staging, const std::string& source, const QString& made)
{
    const NewYearMessage& message = StartMessage(StartMessageId::S2);
    Tell(message, {},
         QStringLiteral("The temporary copy of the prior year database vanished or was changed by another "
                        "program while the new year was being started, so its companies could not be read "
                        "as planned. No database was made from it.\r\n\r\n\t") +
             Text(staging.Path()) +
             QStringLiteral("\r\n\r\nStart New Year again to copy the prior year database anew:\r\n\r\n\t") +
             Text(source) + made);
}

// Says which chosen companies the prior-year file no longer holds.
void ReportCompaniesGone(const std::vector<std::string>& gone, const std::string& path)
{
    QString names;
    for (const std::string& name : gone) {
        names += QStringLiteral("\r\n\t") + Text(name);
    }
    ReportUnableToStart(QStringLiteral("The prior year database no longer holds these chosen companies; it "
                                       "was changed after they were listed:") +
                        names + QStringLiteral("\r\n\r\n\t") + Text(path) +
                        QStringLiteral("\r\n\r\nChoose the companies again."));
}

// The databases of the year that a restart replaces for one company: the file
// at its new path and the file its catalogue entry names, when they exist.
std::vector<std::string> ExistingDatabases(const StartPlan& plan)
{
    std::vector<std::string> files;
    if (!plan.leftover && RegularFileExists(plan.newPath)) {
        files.push_back(plan.newPath);
    }
    if (!plan.cataloguedPath.empty() && plan.cataloguedPath != plan.newPath &&
        RegularFileExists(plan.cataloguedPath)) {
        files.push_back(plan.cataloguedPath);
    }
    return files;
}

// The companies a database file holds, as the question before it is
// replaced names them; empty when it cannot be read.
std::vector<PriorCompany> CompaniesHeldIn(const std::string& path)
{
    std::optional<std::vector<PriorCompany>> held = ReadPriorCompanies(path);
    return held ? std::move(*held) : std::vector<PriorCompany>();
}

// Whether the file holds this company and no other: the same family and
// name, as its new database stores it.
bool HoldsOnly(const std::vector<PriorCompany>& held, const PriorCompany& company)
{
    return held.size() == 1 && held.front().family == company.family &&
           TrimmedName(held.front().name) == TrimmedName(company.name);
}

// The tables of a database as the program makes it, with the rows each holds
// before anything is added: a scratch database of this run made for the
// purpose in the configuration folder of the year, read and deleted. What it
// holds depends on this edition alone, so it is made once. Nullopt when it
// could not be made; the company database must be closed.
const std::optional<TableRowCounts>& NewDatabaseRows()
{
    static std::optional<TableRowCounts> rows;
    if (!rows) {
        const WorkFile scratch(larchwellDir(std::string(), startup::kTaxYear).GetConfigDir(),
                               kNewDatabaseStem);
        const bool made = createDatabaseFacade.OpenScratchCopy(scratch.Path()) == 1;
        createDatabaseFacade.dbclose();
        if (made) {
            rows = ReadTableRowCounts(scratch.Path());
        }
    }
    return rows;
}

// Whether the file is what a database make stopped on its way leaves (an
// earlier edition made the file under its own name) and nothing more:
// nothing at all, or a company database with the tables of a new one, each
// holding the rows a new one holds, so that no employer, employee, recipient,
// login or other row was added. A journal beside it is played first, as any
// reader of the file would; what it brings back counts. A file another
// program has open, or may have open as far as can be told, is never this,
// whatever it holds: that program may be filling it.
bool HoldsOnlyAStoppedMake(const std::string& path)
{
    if (createDatabaseFacade.CompanyFileOpenElsewhere(path) != 0) {
        return false;
    }
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 && !error) {
        return true;
    }
    if (FileExists(path + "-journal") && !RollBackUnfinishedChange(path)) {
        return false;
    }
    const std::optional<TableRowCounts>& fresh = NewDatabaseRows();
    return fresh && ReadTableRowCounts(path) == fresh &&
           CheckCompanyFile(path).problem == CompanyFileProblem::None;
}

// Whether the candidate may be the company's new database: no company
// before it in the run has it, and it is free or already the company's own.
// A catalogued one is the company's when its entry names the company. A file
// the catalogue does not know, at a name no entry has (a file copied from
// another workstation, a catalogue made again), is the company's only when
// the company is not catalogued elsewhere and the file holds this company;
// a file of another company is kept and the next name taken.
NameUse UsableFor(const StartPlan& plan, const NewDatabaseName& candidate,
                  const std::vector<DatabaseInfo>& catalogue, const std::vector<StartPlan>& planned,
                  std::error_code& error)
{
    for (const StartPlan& earlier : planned) {
        if (earlier.name == candidate.name || earlier.newPath == candidate.path ||
            std::find(earlier.replaced.begin(), earlier.replaced.end(), candidate.path) !=
                earlier.replaced.end()) {
            return NameUse::Taken;
        }
    }
    if (const DatabaseInfo* entry = CataloguedAs(candidate, catalogue)) {
        return entry->companyName == plan.company.name ? NameUse::Usable : NameUse::Taken;
    }
    const std::filesystem::file_type there = WhatIsAt(candidate.path, error);
    if (error) {
        return NameUse::Failed;
    }
    if (there == std::filesystem::file_type::not_found) {
        return NameUse::Usable;
    }
    if (there == std::filesystem::file_type::regular && HoldsOnlyAStoppedMake(candidate.path)) {
        return NameUse::Usable;
    }
    return there == std::filesystem::file_type::regular && plan.cataloguedPath.empty() &&
                   HoldsOnly(CompaniesHeldIn(candidate.path), plan.company)
               ? NameUse::Usable
               : NameUse::Taken;
}

// Where each company's new database goes and what it replaces, worked out
// once, before anything is asked or changed: every company gets a name and a
// file of its own, also when the names of two clean to the same text.
// Nullopt, after saying why, when the year's folder cannot be searched.
std::optional<std::vector<StartPlan>> PlanStart(const std::vector<PriorCompany>& companies,
                                                DatabaseInfo& entry)
{
    const std::vector<DatabaseInfo> catalogue = createDatabaseFacade.SelectdatabaseList({});
    const std::string folder = larchwellDir(std::string(), startup::kTaxYear).GetDir();
    std::vector<StartPlan> plans;
    for (const PriorCompany& company : companies) {
        StartPlan plan;
        plan.company = company;
        for (const DatabaseInfo& listed : catalogue) {
            if (listed.companyName == company.name) {
                if (plan.cataloguedPath.empty()) {
                    plan.cataloguedPath = listed.path;
                }
                plan.entries.push_back(listed.path);
            }
        }
        const NameSearch chosen = FirstUsableDatabaseName(
            folder, CompanyDatabaseName(company.name), [&](const NewDatabaseName& c, std::error_code& error) {
                return UsableFor(plan, c, catalogue, plans, error);
            });
        if (!chosen.found) {
            ReportUnableToStart(Text(company.name) + QStringLiteral("\r\n\r\n") + Text(chosen.failure));
            return std::nullopt;
        }
        plan.name = chosen.name.name;
        plan.newPath = chosen.name.path;
        // What a stopped make left is cleared without a question; a file the
        // catalogue names is left to the questions of a restart.
        plan.leftover = CataloguedAs(chosen.name, catalogue) == nullptr && RegularFileExists(plan.newPath) &&
                        HoldsOnlyAStoppedMake(plan.newPath);
        plan.replaced = ExistingDatabases(plan);
        if (!plan.replaced.empty() || !plan.cataloguedPath.empty()) {
            entry.imported = true;
        }
        // Once the year was started for the entry, every company's entry goes.
        plan.clearsEntries = entry.imported;
        plans.push_back(std::move(plan));
    }
    return plans;
}

// Every database a restart would replace must open, before anything is asked.
bool ReplacedDatabasesOpen(const std::vector<StartPlan>& plans)
{
    for (const StartPlan& plan : plans) {
        for (const std::string& path : plan.replaced) {
            std::string name;
            int year = 0;
            int backup = 0;
            if (createDatabaseFacade.ReadDatabaseFile(path, name, year, backup) != 1) {
                Tell(StartMessage(StartMessageId::S6), {Text(path)});
                return false;
            }
        }
    }
    return true;
}

// The question before a database of the year is deleted: which file, and
// which company it holds.
int AskToReplace(const std::string& path)
{
    const NewYearMessage& message = StartMessage(StartMessageId::S5);
    QString held;
    for (const PriorCompany& company : CompaniesHeldIn(path)) {
        held += (held.isEmpty() ? QString() : QStringLiteral(", ")) + Text(company.name);
    }
    return Tell(message, {},
                QString::fromUtf8(message.detail) + QStringLiteral("\r\n\r\n\t") + Text(path) +
                    QStringLiteral("\r\n\tCompany: ") + held);
}

// Removes the databases of the year that the plan replaces, each after its
// question, and their catalogue entries. False when the run is to stop.
bool ClearExistingDatabases(const StartPlan& plan, const QString& made)
{
    for (const std::string& path : plan.replaced) {
        if (AskToReplace(path) != kAnswerButton1 ||
            Aside([&] { return ReplaceGoesOn(path, QStringLiteral("Restart New Year")) ? 1 : 0; }) == 0) {
            return false;
        }
        // Writing into a file that could not be deleted would mix the new
        // company into the old database.
        if (!RemoveFile(path)) {
            ShowStop(StartMessageId::S6, {Text(path)}, made);
            return false;
        }
    }
    if (!plan.clearsEntries) {
        return true;
    }
    const DatabaseInfo recent = createDatabaseFacade.getrecentdatabase();
    for (const std::string& path : {plan.newPath, plan.cataloguedPath}) {
        if (path.empty()) {
            continue;
        }
        DatabaseInfo gone;
        gone.path = path;
        createDatabaseFacade.Deletedatabaseinfo(gone);
        if (recent.path == path) {
            createDatabaseFacade.setrecentdatabase(DatabaseInfo());
        }
    }
    return true;
}

// A database of the company that the catalogue gained since the start was
// planned: another program started the year for it meanwhile. Empty when
// there is none.
std::string CataloguedMeanwhile(const StartPlan& plan)
{
    for (const DatabaseInfo& listed : createDatabaseFacade.SelectdatabaseList({})) {
        if (listed.companyName == plan.company.name &&
            std::find(plan.entries.begin(), plan.entries.end(), listed.path) == plan.entries.end()) {
            return listed.path;
        }
    }
    return {};
}

// Whether something took the new database's name since the start was
// planned: a file at its path (of any kind), or a catalogue entry of it.
bool NameTakenMeanwhile(const StartPlan& plan)
{
    std::error_code error;
    if (WhatIsAt(plan.newPath, error) != std::filesystem::file_type::not_found || error) {
        return true;
    }
    const std::vector<DatabaseInfo> catalogue = createDatabaseFacade.SelectdatabaseList({});
    return std::any_of(catalogue.begin(), catalogue.end(),
                       [&](const DatabaseInfo& listed) { return listed.path == plan.newPath; });
}

// Says that another program made a database of the year meanwhile where this
// run meant to make or replace one.
void ReportMadeMeanwhile(const std::string& path, const QString& made)
{
    ReportUnableToStart(Text(path) +
                        QStringLiteral("\r\n\r\nAnother program made this database of 2025 while the new "
                                       "year was being started; it is kept as it is.") +
                        made);
}

// Fills the new database of one company at `path`, opened as the company
// database: the company and its records, then its name and year, in one
// transaction. False at the first step that fails, the transaction rolled
// back; the database is left open for the caller to close.
bool FillNewDatabase(const StartPlan& plan, CompanyContents& contents, const std::string& stagingPath,
                     const std::string& path)
{
    if (createDatabaseFacade.getinfopath1(path) != 1) {
        return false;
    }
    if (Hooks().newDatabaseOpened) {
        Hooks().newDatabaseOpened(path);
    }
    // The records copied as a whole are read from the staging copy, which
    // can only be attached outside the transaction.
    if (contents.copiesAsWhole && createDatabaseFacade.AttachPriorYear(stagingPath) != 1) {
        return false;
    }
    // One transaction per company: a database is filled whole or not at all.
    ImportTransactionFacade transaction;
    if (transaction.Begintransaction() != 1 || !StoreContents(plan.company, contents, stagingPath)) {
        return false;
    }
    createDatabaseFacade.Setname(plan.name);
    larchwellFacade.yearset(startup::kTaxYear);
    createDatabaseFacade.setbackup(false);
    if (transaction.Committransaction() != 1) {
        return false;
    }
    if (contents.copiesAsWhole) {
        createDatabaseFacade.DetachPriorYear();
    }
    return true;
}

// Why the new database could not be made, when the store or the disk said:
// a full disk is told as such, not as a damaged database.
QString MakeFailureReason(const std::string& storeReason)
{
    const int error = LastFileError();
    if (!storeReason.empty()) {
        return QStringLiteral("\r\n\r\n") + Text(storeReason);
    }
    if (error != 0) {
        return QStringLiteral("\r\n\r\n") + Text(FileErrorText(error));
    }
    return {};
}

// Creates and fills the new database of one company, then catalogues it.
// False when the run is to stop; every stop names the databases `started`
// made before it. The company is read from the staged copy and checked to be
// the one planned before any database of the year is deleted. The database
// is made under a partial name and takes its own only when filled, so that a
// failure or a kill on the way never leaves a half-made file under the name;
// only a filled one is catalogued.
bool StartCompany(const StartPlan& plan, PriorYearStaging& staging, const std::string& source,
                  const std::vector<StartPlan>& started)
{
    const QString made = MadeBeforeTheStop(started);
    const PriorCompany& company = plan.company;
    const std::string& stagingPath = staging.Path();
    // A staged copy that is not there any more, or is another file, is no
    // prior year without companies: the start stops.
    if (!staging.Open()) {
        ReportStagedCopyChanged(staging, source, made);
        return false;
    }
    CompanyContents contents;
    const bool complete = ReadContents(company, contents);
    staging.Close();
    if (!IsPlannedCompany(company, contents) || !staging.Unchanged()) {
        ReportStagedCopyChanged(staging, source, made);
        return false;
    }
    if (!complete) {
        ReportUnableToStart(Text(stagingPath) + made);
        return false;
    }
    if (const std::string other = CataloguedMeanwhile(plan); !other.empty()) {
        ReportMadeMeanwhile(other, made);
        return false;
    }
    if (!ClearExistingDatabases(plan, made)) {
        return false;
    }
    // What a make stopped on its way left at the name holds nothing anyone
    // wants. It is looked at again before it goes: another program may have
    // opened it, or written to it, since the start was planned.
    if (plan.leftover && RegularFileExists(plan.newPath) && !HoldsOnlyAStoppedMake(plan.newPath)) {
        ReportUnableToStart(Text(plan.newPath) + made);
        return false;
    }
    if (plan.leftover && !RemoveWithJournals(plan.newPath)) {
        ShowStop(StartMessageId::S6, {Text(plan.newPath)}, made);
        return false;
    }
    // A file or an entry at the new name that the plan does not replace
    // would take the company into another database.
    if (NameTakenMeanwhile(plan)) {
        ReportMadeMeanwhile(plan.newPath, made);
        return false;
    }
    std::string storeReason;
    bool stagedChanged = false;
    const bool makeDone = MakeFileThroughPartial(plan.newPath, [&](const std::string& part) {
        bool filled = FillNewDatabase(plan, contents, stagingPath, part);
        if (!filled) {
            storeReason = CompanyStoreFailureReason();
        }
        createDatabaseFacade.dbclose();
        // The records copied as a whole and the logins were read from the
        // staged copy itself: it must still be the run's copy.
        if (filled && !staging.Unchanged()) {
            stagedChanged = true;
            filled = false;
        }
        return filled;
    });
    if (!makeDone) {
        createDatabaseFacade.dbclose();
        if (stagedChanged) {
            ReportStagedCopyChanged(staging, source, made);
        } else if (LastFileError() == EEXIST) {
            // Another program's database took the name as this one was made.
            ReportMadeMeanwhile(plan.newPath, made);
        } else {
            // A reason about the prior year names it by its own file, which
            // the clerk knows, not by the run's staged copy of it.
            ReportUnableToStart(Text(plan.newPath) +
                                MakeFailureReason(storeReason).replace(Text(stagingPath), Text(source)) +
                                made);
        }
        return false;
    }
    const DatabaseInfo newEntry(plan.name, plan.newPath, startup::kTaxYear, false, company.ein, company.name,
                                0);
    if (createDatabaseFacade.InsertDatabaseInfo(newEntry) != 1) {
        ReportUnableToStart(Text(plan.newPath) + made);
        RemoveFile(plan.newPath);
        return false;
    }
    return true;
}

} // namespace

QString StartConfirmationText(const DatabaseInfo& entry, const std::vector<std::string>& companies,
                              const QString& replacedLines)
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
    // What Yes deletes and what it makes, told once and beside the files.
    const QString starting = restart ? QStringLiteral("Restarting") : QStringLiteral("Starting");
    if (!replacedLines.isEmpty()) {
        text += QStringLiteral("\r\n\r\n") + starting +
                QStringLiteral(" the new year will delete these databases of 2025, erasing all of their 2025 "
                               "company information:") +
                replacedLines +
                QStringLiteral("\r\nand create in their place the new databases named beside the companies "
                               "above.");
    }
    if (entry.year != startup::kPriorYear) {
        text += QStringLiteral("\r\n\r\n\tWARNING: The selected database is for ") + year +
                QStringLiteral(". Importing prior year information from a ") + prior +
                QStringLiteral(" database is recommended.");
    }
    text +=
        QStringLiteral("\r\n\r\n\r\nIMPORTANT: Please close any prior year version of Larchwell 1095 before "
                       "continuing.\r\n\r\n\r\nAdditional Details:\r\n\t");
    // Only a start that replaces databases deletes any: one whose 2025
    // files are another company's, or gone, makes new ones beside them.
    if (!replacedLines.isEmpty()) {
        text += starting +
                QStringLiteral(" a new year will replace the 2025 databases named above with new "
                               "ones for 1095 year 2025. The new year will be ") +
                (restart ? QStringLiteral("restarted ") : QStringLiteral("started "));
    } else if (restart) {
        text +=
            QStringLiteral("Restarting a new year will create a new database for 1095 year 2025; no "
                           "existing 2025 database is deleted or changed. The new year will be restarted ");
    } else {
        text += QStringLiteral("Starting a new year will create a new database for 1095 year 2025. A new "
                               "year will be started ");
    }
    text +=
        QStringLiteral("for every company in the database by importing all setup information, including "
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
    text +=
        QStringLiteral("\r\n\r\nPlease be patience, ") +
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
    // The prior year's copy, its checks and the plan, until the confirmation:
    // nothing is made yet, so Cancel stops at any step with nothing left.
    std::optional<StartWork> preparing(
        std::in_place, QStringLiteral("Copying and checking the prior year database"), QString(), 0);
    const HeldFileWatch held;
    if (!staging.CopyFrom(entry.path)) {
        // The copy waited in sight for a program saving the prior year's
        // file, in vain.
        if (SaidFileHeld(held, QString::fromUtf8(kNewYearCaption),
                         QStringLiteral("Unable to start new year."))) {
            return false;
        }
        if (const std::string log = UnreadableLogOfLastCopy(); !log.empty()) {
            ReportUnableToStart(DamagedLogText(QStringLiteral("The prior year database")) +
                                QStringLiteral("\r\n\r\n\t") + Text(log));
        } else if (const int error = LastFileError(); NoRoomLeft(error)) {
            Tell(StartMessage(StartMessageId::StagingDiskFull),
                 {Text(entry.path), Text(staging.Path()), Text(FileErrorText(error))});
        } else {
            Tell(StartMessage(StartMessageId::S1), {Text(entry.path), Text(staging.Path())});
        }
        return false;
    }
    if (!(*preparing)->Step(0)) {
        return ReportCancelled({}, 0);
    }
    const CompanyFileCheck check = CheckCompanyFile(staging.Path());
    if (check.problem != CompanyFileProblem::None) {
        const QString subject = QStringLiteral("The prior year database");
        if (const std::string log = LogThatDamagedLastCopy(check.problem); !log.empty()) {
            ReportUnableToStart(DamagedLogReason(subject, log));
        } else {
            ReportUnableToStart(CompanyFileProblemText(check.problem, subject, check.version, check.detail) +
                                QStringLiteral("\r\n\r\n\t") + Text(entry.path));
        }
        return false;
    }
    if (!staging.Unchanged()) {
        ReportStagedCopyChanged(staging, entry.path, {});
        return false;
    }
    if (!staging.Open()) {
        if (staging.Unchanged()) {
            Tell(StartMessage(StartMessageId::S2));
        } else {
            ReportStagedCopyChanged(staging, entry.path, {});
        }
        return false;
    }
    staging.Close();
    const std::optional<std::vector<PriorCompany>> companies = ReadPriorCompanies(staging.Path());
    if (!staging.Unchanged()) {
        ReportStagedCopyChanged(staging, entry.path, {});
        return false;
    }
    if (!companies) {
        ReportUnableToStart(Text(entry.path));
        return false;
    }
    std::vector<std::string> gone;
    const std::vector<PriorCompany> toStart = CompaniesToStart(*companies, dialog, gone);
    if (!gone.empty()) {
        ReportCompaniesGone(gone, entry.path);
        return false;
    }
    if (!(*preparing)->Step(0)) {
        return ReportCancelled({}, 0);
    }

    if (entry.year != startup::kPriorYear &&
        Tell(StartMessage(StartMessageId::S3), {year}) != kAnswerButton1) {
        return false;
    }
    const bool restart = entry.imported;
    std::optional<std::vector<StartPlan>> planned = PlanStart(toStart, entry);
    if (!planned || !ReplacedDatabasesOpen(*planned)) {
        return false;
    }
    if (!(*preparing)->Step(0)) {
        return ReportCancelled({}, 0);
    }
    preparing.reset();
    const std::vector<StartPlan>& plans = *planned;
    // Each company with the file it goes to, so that two whose names clean
    // alike are seen to go to two files.
    std::vector<std::string> names;
    for (const StartPlan& plan : plans) {
        names.push_back(plan.company.name + "   (" + plan.newPath + ")");
    }
    DatabaseInfo shown = entry;
    shown.imported = restart;
    const QString heading = restart ? QStringLiteral("Restart New Year?") : QStringLiteral("Start New Year?");
    if (Tell(StartMessage(StartMessageId::S4), {heading},
             StartConfirmationText(shown, names, DatabaseLines(plans, true))) != kAnswerButton1 ||
        toStart.empty()) {
        return false;
    }

    std::vector<StartPlan> started;
    bool whole = true;
    bool cancelled = false;
    {
        StartWork carrying(QStringLiteral("Starting the new year"),
                           QStringLiteral("%1 of %2 employers carried over"), plans.size());
        for (const StartPlan& plan : plans) {
            // Cancel stops the start between two employers, never inside
            // one's database: those made stay, as after a failure.
            if (!carrying->Step(started.size())) {
                cancelled = true;
                break;
            }
            // Nothing is left to stop at once the last employer is begun.
            if (started.size() + 1 == plans.size()) {
                carrying->CannotStop();
            }
            if (!StartCompany(plan, staging, entry.path, started)) {
                whole = false;
                break;
            }
            started.push_back(plan);
        }
    }
    // The list marks a prior year whose new year was started, also in a later
    // run of the program; a run stopped half way has started it too.
    if (!started.empty()) {
        larchwellFacade.markpriorYearImported(entry);
    }
    if (cancelled) {
        return ReportCancelled(started, plans.size());
    }
    if (!whole) {
        return false;
    }
    staging.Remove();
    Tell(StartMessage(StartMessageId::S7), {DatabaseLines(started, false) + UnfiledNamesText(started)});
    return true;
}

void SetStartNewYearHooks(StartNewYearHooks hooks)
{
    Hooks() = std::move(hooks);
}

void ImportPriorYear::OnStartNewYear()
{
    // The chosen companies as the user saw them: the list is read again
    // below, and once the file changed a row may hold another company.
    std::vector<PriorCompany> wanted;
    for (const int row : selectedCompanyRows) {
        if (row >= 0 && static_cast<std::size_t>(row) < companyNames.size()) {
            const auto at = static_cast<std::size_t>(row);
            wanted.push_back({companyNames[at], companyKeys[at], companyFamilies[at], std::string()});
        }
    }
    ShowSelectedDatabase();
    chosenNames.clear();
    chosenKeys.clear();
    chosenFamilies.clear();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(priorYearEntries.size()) || !fileFound ||
        !fileAccessible) {
        return;
    }
    // None chosen means every company the file holds now.
    std::vector<std::string> gone;
    for (std::size_t row = 0; row < companyNames.size(); ++row) {
        const PriorCompany listed{companyNames[row], companyKeys[row], companyFamilies[row], std::string()};
        if (wanted.empty() || std::any_of(wanted.begin(), wanted.end(), [&](const PriorCompany& company) {
                return SameCompany(company, listed);
            })) {
            chosenNames.push_back(companyNames[row]);
            chosenKeys.push_back(companyKeys[row]);
            chosenFamilies.push_back(companyFamilies[row]);
        }
    }
    for (const PriorCompany& company : wanted) {
        bool listed = false;
        for (std::size_t row = 0; row < companyNames.size() && !listed; ++row) {
            listed = SameCompany(company, {companyNames[row], companyKeys[row], companyFamilies[row], {}});
        }
        if (!listed) {
            gone.push_back(company.name);
        }
    }
    if (!gone.empty()) {
        // The list shown is the file's list now, with nothing chosen.
        selectedCompanyRows.clear();
        chosenNames.clear();
        chosenKeys.clear();
        chosenFamilies.clear();
        ReportCompaniesGone(gone, priorYearEntries[static_cast<std::size_t>(selectedIndex)].path);
        return;
    }
    const std::set<std::string> distinct(chosenNames.begin(), chosenNames.end());
    if (distinct.size() != chosenNames.size()) {
        Tell(StartMessage(StartMessageId::S0));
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

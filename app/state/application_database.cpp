// The application object's configuration database: its file for a year's
// folders, its opening, and the prior year's catalogue copied into it; and
// the clearing of the copies and stagings a stopped run left behind.
#include "app/common/file_copy.h"
#include "app/common/work_files.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "platform/system/file_names.h"
#include "platform/system/folders.h"

#include <filesystem>
#include <system_error>

namespace lw {

namespace {

using namespace startup;

// The catalogue of the prior year's application database, read from a copy
// so that its own file stays untouched; empty when there is none.
std::vector<DatabaseInfo> ReadPriorCatalogue(const std::string& priorPath, const std::string& copyFolder)
{
    std::vector<DatabaseInfo> entries;
    if (!RegularFileExists(priorPath)) {
        return entries;
    }
    const WorkFile copy(copyFolder, kStagedStem);
    if (!CopyScratchFile(priorPath, copy.Path()) || !RegularFileExists(copy.Path())) {
        return entries;
    }
    if (larchwellFacade.getappdb(copy.Path()) == 1) {
        entries = larchwellFacade.SelectdatabaseList({});
    }
    larchwellFacade.close();
    return entries;
}

} // namespace

CLarchwell1095App::CLarchwell1095App() : dataFolders(std::string(), kTaxYear) {}

std::string CLarchwell1095App::GetAppDatabasePath(larchwellDir* folders)
{
    larchwellDir& tree = folders != nullptr ? *folders : dataFolders;
    const std::string year = IntToString(tree.GetYear());
    const std::string folder = tree.GetYear() >= kFirstConfigFolderYear ? tree.GetConfigDir() : tree.GetDir();
    if (folder.empty()) {
        return {};
    }
    return folder + kAppDatabasePrefix + year + kAppDatabaseSuffix;
}

bool CLarchwell1095App::OpenAppDatabase()
{
    appDatabasePath = GetAppDatabasePath();
    const bool existed = RegularFileExists(appDatabasePath);
    if (larchwellFacade.getappdb(appDatabasePath) != 1) {
        return false;
    }
    if (!existed) {
        larchwellFacade.yearset(kTaxYear);
        larchwellFacade.pdatabaselist(kTaxYear);
        larchwellFacade.recentdatabase();
        larchwellFacade.prioryearlist();
    }
    ImportPriorYearDatabaseList(appDatabasePath);
    return true;
}

int CLarchwell1095App::ImportPriorYearDatabaseList(std::string currentPath)
{
    if (larchwellFacade.isready() == 0) {
        return -1;
    }
    larchwellDir prior = dataFolders;
    if (!SetPriorYearFolders(prior)) {
        return 0;
    }
    const std::vector<DatabaseInfo> entries =
        ReadPriorCatalogue(GetAppDatabasePath(&prior), dataFolders.GetConfigDir());
    larchwellFacade.Setpath(currentPath);
    larchwellFacade.open(true);

    const std::string yearFolder = larchwellDir(std::string(), kTaxYear).GetDir();
    for (DatabaseInfo entry : entries) {
        if (entry.testFile == 1 || entry.year != kPriorYear) {
            continue;
        }
        // The name comes from a file, so it is made safe before it names one.
        const std::string name = lw::system::CleanFileName(entry.name);
        if (!name.empty() && RegularFileExists(yearFolder + name + kCompanyFileSuffix)) {
            entry.imported = true;
        }
        larchwellFacade.insertpriorYearInfo(entry);
    }
    return static_cast<int>(entries.size());
}

bool SetPriorYearFolders(larchwellDir& folders)
{
    folders.SetBaseDir(lw::DocumentsFolder() + "/Larchwell/1095/" + std::to_string(startup::kPriorYear) +
                       "/Config_Directory");
    folders.SetYear(startup::kPriorYear);
    return true;
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

void ClearInterruptedCopies(larchwellDir& folders)
{
    // Copies go through partial files in every folder. Restore stages its
    // copy in the backups folder; Start New Year, Add to List and the prior
    // year's catalogue theirs in the configuration folder, with Start New
    // Year's scratch database. Another program sharing the folders may be
    // working on its own there now.
    for (const std::string& folder : {folders.GetDir(), folders.GetAutoBackupsDir()}) {
        ClearWorkFilesOfGoneRuns(folder, true);
    }
    for (const std::string& folder : {folders.GetBackupsDir(), folders.GetConfigDir()}) {
        ClearWorkFilesOfGoneRuns(folder);
    }
}

} // namespace lw

#include "app/state/protected_files.h"

#include "app/common/file_copy.h"
#include "app/common/work_files.h"
#include "app/state/application.h"
#include "library/interface/catalogue_facades.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/larchwell_dir.h"

#include <filesystem>
#include <vector>

namespace lw {

namespace {

// Whether `chosen` is the file at `file`: the same file where both are
// there, else the same path once links and dots are resolved (a journal
// SQLite has not made yet is still its journal).
bool NamesCompanyFile(const std::string& chosen, const std::string& file)
{
    if (file.empty()) {
        return false;
    }
    if (SameFile(chosen, file)) {
        return true;
    }
    std::error_code failed;
    const std::filesystem::path a = std::filesystem::weakly_canonical(chosen, failed);
    if (failed || a.empty()) {
        return false;
    }
    const std::filesystem::path b = std::filesystem::weakly_canonical(file, failed);
    return !failed && a == b;
}

// Whether the file is a work file of a run (work_files.h) in the folders
// where the program stages its copies: another run may be reading it.
bool IsStagedCopy(const std::string& chosen, larchwellDir& year)
{
    const std::filesystem::path file(chosen);
    return IsWorkFileName(file.filename().string()) &&
           (SameFile(file.parent_path().string(), year.GetConfigDir()) ||
            SameFile(file.parent_path().string(), year.GetBackupsDir()));
}

} // namespace

std::string ProtectedFileReason(const std::string& chosen, const std::string& companyFile)
{
    if (NamesCompanyFile(chosen, companyFile)) {
        return "It is the open company database.";
    }
    if (!companyFile.empty()) {
        for (const char* suffix : kJournalSuffixes) {
            if (NamesCompanyFile(chosen, companyFile + suffix)) {
                return "It is a file the open company database keeps beside it while it changes.";
            }
        }
    }
    larchwellDir year(std::string(), startup::kTaxYear);
    if (IsStagedCopy(chosen, year)) {
        return "It is a copy of a database that Larchwell 1095 is making.";
    }
    // Replacing the catalogue would lose the list of databases at the next start.
    CLarchwell1095App application;
    larchwellDir prior;
    SetPriorYearFolders(prior);
    for (const std::string& file : {LarchwellClass().getpath(), application.GetAppDatabasePath(),
                                    application.GetAppDatabasePath(&prior)}) {
        if (!file.empty() && SameFile(chosen, file)) {
            return "It is one of Larchwell 1095's own databases.";
        }
    }
    CreateDatabaseClass catalogue;
    for (const DatabaseInfo& entry : catalogue.SelectdatabaseList({})) {
        if (!entry.path.empty() && SameFile(chosen, entry.path)) {
            return "It is a company database of the list of databases.";
        }
    }
    for (const DatabaseInfo& entry : catalogue.selectprioryear()) {
        if (!entry.path.empty() && SameFile(chosen, entry.path)) {
            return "It is a company database of the prior year.";
        }
    }
    return {};
}

} // namespace lw

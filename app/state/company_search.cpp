/*
 * Searches each catalogued non-test database's file for an employer name equal byte for byte,
 * stopping at the first match in catalogue order.
 */
#include "app/state/company_search.h"

#include "app/state/app_globals.h"
#include "library/interface/employer_names.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace lw {

bool FindCompanyAcrossDatabases(const std::string& companyName, std::string& databaseName)
{
    if (larchwellFacade.isready() == 0) {
        return false;
    }
    for (const DatabaseInfo& entry : larchwellFacade.SelectdatabaseList_nontestfiledbs({})) {
        std::error_code error;
        // With an error_code, exists does not throw; a file that cannot be checked counts as
        // absent and is skipped.
        if (!std::filesystem::exists(entry.path, error)) {
            continue;
        }
        // A file that is busy or cannot be read is tried once more, then skipped.
        std::optional<std::vector<std::string>> names = ReadEmployerNames(entry.path);
        if (!names) {
            names = ReadEmployerNames(entry.path);
        }
        if (!names) {
            continue;
        }
        for (const std::string& name : *names) {
            if (name == companyName) {
                databaseName = entry.name;
                return true;
            }
        }
    }
    // Cleared so the caller cannot mistake an earlier name for a match.
    databaseName.clear();
    return false;
}

} // namespace lw

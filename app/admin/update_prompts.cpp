#include "app/admin/update_prompts.h"

#include "library/interface/update_check.h"

#include <string>

namespace lw {

bool CheckForUpdatesAtStart()
{
    std::string title;
    std::string message;
    int patchAvailable = 0;
    int newEdition = 0;
    return LatestVersion(false, title, message, patchAvailable, newEdition);
}

} // namespace lw

#include "app/common/help_site.h"

#include "app/common/open_page.h"
#include "platform/system/folders.h"
#include "platform/system/service_address.h"

#include <cstdlib>

namespace lw {

namespace {

constexpr const char* kHelpFolderVariable = "LARCHWELL_HELP_DIR";

} // namespace

QString HelpSiteHost()
{
    return QString::fromStdString(lw::system::DeploymentService(lw::system::kSupportSite).host);
}

QString HelpSiteUrl(const char* path)
{
    return QString::fromStdString(lw::system::DeploymentService(lw::system::kSupportSite).At(path));
}

QString HelpDocumentsFolder()
{
    if (const char* folder = std::getenv(kHelpFolderVariable); folder != nullptr && *folder != '\0') {
        return QString::fromUtf8(folder);
    }
    return QString::fromStdString(ProgramFolder()) + QStringLiteral("/help");
}

bool OpenHelpPage(const QString& url)
{
    return OpenPageOrSay(url);
}

} // namespace lw

#include "app/common/help_site.h"

#include "app/common/open_page.h"
#include "platform/system/folders.h"
#include "platform/system/settings.h"

#include <cstdlib>

namespace lw {

namespace {

constexpr const char* kDeploymentKey = "Deployment";
constexpr const char* kHelpHostName = "HelpHost";
constexpr const char* kHelpFolderVariable = "LARCHWELL_HELP_DIR";

} // namespace

QString HelpSiteHost()
{
    return QString::fromStdString(lw::settings::Value(kDeploymentKey, kHelpHostName, "")).trimmed();
}

QString HelpSiteUrl(const char* path)
{
    return QStringLiteral("https://") + HelpSiteHost() + QString::fromUtf8(path);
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

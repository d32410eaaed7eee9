#include "app/common/help_site.h"

#include "app/common/open_page.h"
#include "platform/system/settings.h"

namespace lw {

namespace {

constexpr const char* kDeploymentKey = "Deployment";
constexpr const char* kHelpHostName = "HelpHost";

} // namespace

QString HelpSiteHost()
{
    return QString::fromStdString(lw::settings::Value(kDeploymentKey, kHelpHostName, ""));
}

QString HelpSiteUrl(const char* path)
{
    return QStringLiteral("https://") + HelpSiteHost() + QString::fromUtf8(path);
}

bool OpenHelpPage(const QString& url)
{
    return OpenPageOrSay(url);
}

} // namespace lw

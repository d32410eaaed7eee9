#pragma once
// The support web site, where the Help menu's documents and the welcome's
// links lead. Its host is a deployment setting; the pages are always fetched
// over https.

#include <QString>

namespace lw {

// The support site's host from the settings ([Deployment] HelpHost).
QString HelpSiteHost();
// "https://" + host + path; the site's home page for an empty path.
QString HelpSiteUrl(const char* path = "");

// Opens the page or document in the browser, or says it cannot with the
// address to open by hand; true when the launcher started.
bool OpenHelpPage(const QString& url);

} // namespace lw

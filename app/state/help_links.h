#pragma once
// The documents of the support web site that the Help menu opens. Its host is
// a deployment setting; the pages are always fetched over https.

#include <QString>
#include <span>

namespace lw {

struct HelpLink {
    int command;
    const char* caption;
    const char* path;
};

// The Help menu's documents, in menu order.
std::span<const HelpLink> HelpLinks();

// The support site's host from the settings ([Deployment] HelpHost).
QString HelpSiteHost();
// "https://" + host + path; the site's home page for an empty path.
QString HelpSiteUrl(const char* path = "");

// Opens the page or document in the browser, or says it cannot with the
// address to open by hand; true when the launcher started.
bool OpenHelpPage(const QString& url);

} // namespace lw

#pragma once
// Where the Help menu's documents and the About box's link lead: the support
// web site when the settings name its host, else the documents shipped in the
// folder help/ beside the program. The site's pages are fetched over https
// (http only on this machine).

#include <QString>

namespace lw {

// The support site's host from the settings ([Deployment] HelpHost); ""
// when none is set, or none the program can use (service_address.h): then
// the shipped documents serve, and no text names a site.
QString HelpSiteHost();
// The site's address followed by the path; the site's home page for an
// empty path. "" without a usable site: such an address would lead nowhere.
QString HelpSiteUrl(const char* path = "");

// The folder of the documents shipped with the program: help/ beside the
// program's file, or the folder that LARCHWELL_HELP_DIR names.
QString HelpDocumentsFolder();

// Opens the page or document in the browser, or says it cannot with the
// address to open by hand; true when the launcher started.
bool OpenHelpPage(const QString& url);

} // namespace lw

#pragma once
// Cloud backup: the stored account, the portal addresses the browser opens,
// the connection check and the Download Cloud Backup command. The portal
// does the upload and download itself; the program only opens its pages.

#include "platform/system/service_address.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr const char* kCloudBackupCaption = "Larchwell 1095 Cloud Backup";
// The product text whose digest goes with every portal request.
inline constexpr const char* kPortalProduct = "1095 E-File";

// The inverse of the library's field scrambler, for the stored account.
std::string DescrambleText(const std::string& scrambled);

// The portal the settings name ([Deployment] CloudPortalHost).
lw::system::Service CloudPortal();
// "" when this copy has a cloud backup service to offer; else the line that
// says it has none, or none it can use.
QString CloudServiceLine();

// The backup page: uid, cno, prod, file and year joined by "&&"; the
// download page: the same without file. Characters of the e-mail address
// that would change the address are percent-encoded. "" without a usable
// portal.
std::string BackupPortalAddress(const std::string& email, const std::string& customerNumber,
                                const std::string& backupName);
std::string DownloadPortalAddress(const std::string& email, const std::string& customerNumber);

// "\r\nFor more information, " whom to ask (Support at the support site
// set, else whoever set the program up) and the page that explains cloud
// backup; without such a page, the guide in the Help menu.
QString CloudInformationLine();

// Whether the company web site answers (false when none is set); callers
// go on whatever it says.
bool CheckInternetConnection();

// Menu command 32818: opens the portal's download page for the stored
// account; without a usable portal it says that cloud backup is not set up.
void DownloadCloudBackupCommand();

} // namespace lw

#pragma once
// Cloud backup: the stored account, the portal addresses the browser opens,
// the connection check and the Download Cloud Backup command. The portal
// does the upload and download itself; the program only opens its pages.

#include <QString>
#include <string>

namespace lw {

inline constexpr const char* kCloudBackupCaption = "Larchwell 1095 Cloud Backup";
// The product text whose digest goes with every portal request.
inline constexpr const char* kPortalProduct = "1095 E-File";

// The inverse of the library's field scrambler, for the stored account.
std::string DescrambleText(const std::string& scrambled);

// The backup page: uid, cno, prod, file and year joined by "&&"; the
// download page: the same without file. Characters of the e-mail address
// that would change the address are percent-encoded.
std::string BackupPortalAddress(const std::string& email, const std::string& customerNumber,
                                const std::string& backupName);
std::string DownloadPortalAddress(const std::string& email, const std::string& customerNumber);

// "\r\nFor more information, contact Support or visit " and the page that
// explains cloud backup.
QString CloudInformationLine();

// Whether the company web site answers; callers go on whatever it says.
bool CheckInternetConnection();

// Menu command 32818: opens the portal's download page for the stored account.
void DownloadCloudBackupCommand();

} // namespace lw

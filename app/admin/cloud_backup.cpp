#include "app/admin/cloud_backup.h"

#include "app/common/digest.h"
#include "app/common/message_box.h"
#include "app/common/open_page.h"
#include "library/database/lw_database.h"
#include "library/interface/catalogue_facades.h"
#include "platform/system/download.h"
#include "platform/system/service_address.h"

#include <chrono>
#include <cstdio>

namespace lw {

namespace {

constexpr const char* kTaxYearText = "2025";
constexpr auto kConnectionCheckTime = std::chrono::seconds(5);

std::string Digest(const std::string& text)
{
    return Sha512Hex(QString::fromStdString(text)).toStdString();
}

// Keeps an e-mail address one parameter: what would end it, start another
// or be read as an escape is written as %XX.
std::string EncodeEmail(const std::string& email)
{
    std::string out;
    for (const char ch : email) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte == 0x7f || ch == '&' || ch == '#' || ch == '?' || ch == '%' || ch == '+' ||
            ch == ' ') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out;
}

std::string PortalAddress(const char* page, const std::string& email, const std::string& customerNumber,
                          const std::string* backupName)
{
    const lw::system::Service portal = CloudPortal();
    if (!portal.Usable()) {
        return {};
    }
    std::string address = portal.At(page);
    address += "uid=" + EncodeEmail(email);
    address += "&&cno=" + Digest(customerNumber);
    address += "&&prod=" + Digest(kPortalProduct);
    if (backupName != nullptr) {
        address += "&&file=" + Digest(*backupName);
    }
    address += std::string("&&year=") + kTaxYearText;
    return address;
}

} // namespace

std::string DescrambleText(const std::string& scrambled)
{
    try {
        return lwDatabase::DescrambleText(scrambled);
    } catch (const std::exception&) {
        return {}; // without the key nothing stored can be read
    }
}

std::string BackupPortalAddress(const std::string& email, const std::string& customerNumber,
                                const std::string& backupName)
{
    return PortalAddress("/process-backup?", email, customerNumber, &backupName);
}

std::string DownloadPortalAddress(const std::string& email, const std::string& customerNumber)
{
    return PortalAddress("/process-download?", email, customerNumber, nullptr);
}

lw::system::Service CloudPortal()
{
    return lw::system::DeploymentService(lw::system::kCloudPortal);
}

QString CloudServiceLine()
{
    const lw::system::Service portal = CloudPortal();
    if (portal.Usable()) {
        return {};
    }
    if (portal.state == lw::system::ServiceState::NotSet) {
        return QStringLiteral("No cloud backup service is set up for this copy of Larchwell 1095.");
    }
    return QStringLiteral("The cloud backup service set for this copy is not an address Larchwell 1095 "
                          "can use.");
}

QString CloudInformationLine()
{
    const lw::system::Service page = lw::system::DeploymentService(lw::system::kCloudInformationPage);
    if (!page.Usable()) {
        // The guide ships with the program, whatever the settings name.
        return QStringLiteral(
            "\r\nFor more information, see 1095 Cloud Backup Instructions in the Help menu.");
    }
    return QStringLiteral("\r\nFor more information, contact Support or visit ") +
           QString::fromStdString(page.address);
}

bool CheckInternetConnection()
{
    const lw::system::Service site = lw::system::DeploymentService(lw::system::kCompanySite);
    return site.Usable() && lw::system::CheckConnection(site.address, kConnectionCheckTime);
}

void DownloadCloudBackupCommand()
{
    if (const QString line = CloudServiceLine(); !line.isEmpty()) {
        const lw::system::Service portal = CloudPortal();
        SetMessageBoxText(QString::fromUtf8(kCloudBackupCaption),
                          QStringLiteral("Cloud backup is not set up."),
                          line +
                              (portal.state == lw::system::ServiceState::Unusable
                                   ? QStringLiteral("\r\n\r\n\t") + QString::fromStdString(portal.value)
                                   : QString()) +
                              QStringLiteral("\r\n\r\nBackups made with Backup Database in the Tools menu "
                                             "stay on this computer."),
                          kMessageInformation, 0);
        messageBox.DoModal();
        return;
    }
    const DatabaseInfo account = CloudBackupFrameClass().GetCloudBackupInfo(DatabaseInfo());
    if (account.cloudCheck != 1) {
        SetMessageBoxText(
            QString::fromUtf8(kCloudBackupCaption), QStringLiteral("Cloud Backup Details Required"),
            QStringLiteral("Please enter the Cloud Backup details (Email Address and Customer Number) "
                           "to download the Cloud Backup Database."),
            kMessageError, 0);
        messageBox.DoModal();
        return;
    }
    CheckInternetConnection(); // the page opens whatever the answer
    OpenPageOrSay(QString::fromStdString(
        DownloadPortalAddress(DescrambleText(account.emailId), DescrambleText(account.customerId))));
}

} // namespace lw

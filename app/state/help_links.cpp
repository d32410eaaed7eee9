#include "app/state/help_links.h"

#include "app/common/error_dialog.h"
#include "app/common/open_page.h"
#include "app/state/menus.h"

#include <QFileInfo>
#include <array>

namespace lw {

namespace {

// The paths still name the 2024 documents.
constexpr std::array<HelpLink, 5> kHelpLinks = {{
    {command::kManual, "1095 Manual", "/1095/2024/1095Manual.pdf", true},
    {command::kQuickStartGuide, "Quick Start Guide", "/1095/2024/QuickStartGuide.pdf", true},
    {command::kCloudBackupInstructions, "1095 Cloud Backup Instructions",
     "/1095/2024/1095CloudBackupInstructions.pdf", true},
    {command::kLicenseAgreement, "License Agreement", "/1095/2024/License_Agreement.pdf", false},
    {command::kEFileRequirements, "1095 E-File Requirements", "/1095/2024/1095-E-File_Requirements.pdf",
     true},
}};

constexpr const char* kBoxCaption = "Larchwell 1095";

QString NotThereText(const HelpLink& link, const QString& file)
{
    if (!link.built) {
        return QStringLiteral(
                   "No license agreement has been chosen for Larchwell 1095 yet, so none ships with "
                   "this copy of the program.\n\nOnce one ships, this item opens it from:\n\n") +
               file;
    }
    return QStringLiteral("The document \"") + QString::fromUtf8(link.caption) +
           QStringLiteral("\" is not where Larchwell 1095 keeps its help documents, or cannot be read "
                          "there:\n\n") +
           file + QStringLiteral("\n\nBuilding or installing the program again puts it back.");
}

} // namespace

std::span<const HelpLink> HelpLinks()
{
    return kHelpLinks;
}

QString HelpDocumentPath(const HelpLink& link)
{
    return HelpDocumentsFolder() + QLatin1Char('/') + QFileInfo(QString::fromUtf8(link.path)).fileName();
}

void OpenHelpDocument(const HelpLink& link)
{
    if (!HelpSiteHost().isEmpty()) {
        OpenHelpPage(HelpSiteUrl(link.path));
        return;
    }
    const QString file = HelpDocumentPath(link);
    const QFileInfo info(file);
    if (info.isFile() && info.isReadable()) {
        OpenPageOrSay(file);
        return;
    }
    setMessage(nullptr, QString::fromUtf8(kBoxCaption), NotThereText(link, file), 0);
    errorDialog.DoModal();
}

} // namespace lw

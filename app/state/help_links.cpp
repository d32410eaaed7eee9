#include "app/state/help_links.h"

#include "app/state/menus.h"

#include <array>

namespace lw {

namespace {

// The paths still name the 2024 documents.
constexpr std::array<HelpLink, 5> kHelpLinks = {{
    {command::kManual, "1095 Manual", "/1095/2024/1095Manual.pdf"},
    {command::kQuickStartGuide, "Quick Start Guide", "/1095/2024/QuickStartGuide.pdf"},
    {command::kCloudBackupInstructions, "1095 Cloud Backup Instructions",
     "/1095/2024/1095CloudBackupInstructions.pdf"},
    {command::kLicenseAgreement, "License Agreement", "/1095/2024/License_Agreement.pdf"},
    {command::kEFileRequirements, "1095 E-File Requirements", "/1095/2024/1095-E-File_Requirements.pdf"},
}};

} // namespace

std::span<const HelpLink> HelpLinks()
{
    return kHelpLinks;
}

} // namespace lw

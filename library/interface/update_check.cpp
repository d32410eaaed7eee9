#include "library/interface/update_check.h"

#include "library/database/message_hook.h"
#include "library/interface/larchwell_dir.h"
#include "library/interface/version_database.h"
#include "platform/system/download.h"
#include "platform/system/file_names.h"
#include "platform/system/open_url.h"
#include "platform/system/service_address.h"
#include "platform/system/settings.h"
#include "platform/system/signature.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using lw::system::SignatureCheck;

constexpr char kDeploymentKey[] = "Deployment";
constexpr char kSigningKeyName[] = "PatchSigningKey";
constexpr char kVersionsFileName[] = "forms1095Versions_64.db";
constexpr char kVersionsUrlPath[] = "/forms1095/versions/forms1095Versions_64.db";
constexpr char kSignatureSuffix[] = ".sig";

constexpr char kCheckFailedTitle[] = "Unable to check for updates.";
constexpr char kStaleFileMessage[] =
    "To resolve this issue, please delete, or have a system administrator provide you with Read & Write "
    "access for the following file:\n\n\t";
constexpr char kNoFolderMessage[] =
    "Unable to save the version file, because the following folder does not exist:\n\n\t";
constexpr char kNoDownloadMessage[] =
    "Unable to download version file from the Internet.\n\nTo resolve this issue, please make sure that you "
    "are connected to the Internet and that Larchwell 1095 is allowed through your firewall.";
// No site, no check: nothing is asked of the network, so nothing blames it.
constexpr char kNoUpdateSiteMessage[] =
    "No update site is set for this copy of Larchwell 1095, so it cannot check for updates. Whoever "
    "installed it can tell you when a newer version is available.";
constexpr char kUnusableUpdateSiteMessage[] =
    "The update site set for this copy of Larchwell 1095 is not a web address it can use:\n\n\t";
constexpr char kUnusableUpdateSiteRule[] =
    "\n\nAn update site's address begins with https://. Please ask whoever installed Larchwell 1095 to "
    "correct it.";
constexpr char kInitFailedMessage[] = "Unable to initialize version file. Please try again.";
constexpr char kReadFailedMessage[] = "Unable to read from version file. Please try again.";
constexpr char kUpToDateTitle[] = "Latest version is installed.";
constexpr char kUpToDateMessage[] = "You are running the most recent version of Larchwell 1095.";

constexpr char kSaveFailedCaption[] = "Unable to save patch installer.";
constexpr char kSaveFailedText[] =
    "Unable to overwrite file.\n\nTo resolve this issue, please have a system administrator provide you "
    "with Read & Write access for the following file:\n\n";
constexpr char kPatchDownloadCaption[] = "Unable to download patch.";
constexpr char kPatchDownloadText[] =
    "Unable to download patch from the Internet. Please make sure that you are connected to the Internet and "
    "that Larchwell 1095 is allowed through your firewall.";
constexpr char kCloseTitle[] = "Larchwell 1095 needs to close.";
constexpr char kCloseMessage[] = "Larchwell 1095 needs to close to finish installing the patch.";

// An installer that cannot be shown to come from us is never run.
constexpr char kUnverifiedCaption[] = "Unable to verify patch installer.";
constexpr char kUnverifiedText[] =
    "The downloaded patch installer could not be verified and was not run.\n\n";
constexpr char kOfferPageText[] = "\n\nDo you want to open the patch page to download and install the patch "
                                  "yourself?\n\n";

UpdateDownloadLimits& Limits()
{
    static UpdateDownloadLimits limits;
    return limits;
}

void ShowLibraryError(const std::string& caption, const std::string& text)
{
    lw::ShowLibraryMessage(caption, text, lw::MessageKind::Error);
}

bool AskLibraryQuestion(const std::string& caption, const std::string& text)
{
    return lw::ShowLibraryMessage(caption, text, lw::MessageKind::Question) == lw::kMessageYes;
}

const char* UnverifiedReason(SignatureCheck check)
{
    switch (check) {
    case SignatureCheck::NoKey:
        return "No key for checking patch installers is set up for Larchwell 1095.";
    case SignatureCheck::InvalidKey:
        return "The key for checking patch installers is not valid.";
    case SignatureCheck::Unreadable:
        return "The signature of the patch installer could not be downloaded.";
    case SignatureCheck::BadSignature:
    case SignatureCheck::Valid:
        break;
    }
    return "The patch installer does not match its signature.";
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

bool IsFolder(const std::string& path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

void RemoveFile(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool PatchAvailable(const LatestVersionInfo& info)
{
    return info.patchVers > lw::running_build::kPatchNumber;
}

bool NewEditionAvailable(const LatestVersionInfo& info)
{
    using namespace lw::running_build;
    return info.recentMajorVers > kMajorVersion ||
           (info.recentMajorVers == kMajorVersion && info.recentUpdateVers > kUpdateVersion);
}

// The part of an address after its last "/", the whole address when it has none.
std::string_view LastSegment(std::string_view url)
{
    const auto slash = url.rfind('/');
    return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

// The system's temporary folder; "" when there is none.
std::string TemporaryFolder()
{
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    return error ? std::string() : folder.string();
}

// A new folder only we can enter, below the system's temporary folder; "" when
// none can be made.
std::string MakePrivateFolder()
{
    const std::string base = TemporaryFolder();
    if (base.empty()) {
        return {};
    }
    std::string pattern = (fs::path(base) / "larchwell-patch-XXXXXX").string();
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void RemoveFolder(const std::string& folder)
{
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

bool IsWebPage(std::string_view url)
{
    return url.starts_with("https://") || url.starts_with("http://");
}

using Version = std::array<int, 3>; // major, update, patch

constexpr Version kRunningVersion = {lw::running_build::kMajorVersion, lw::running_build::kUpdateVersion,
                                     lw::running_build::kPatchNumber};

// "25.0.2" as its three numbers; nothing for any other text.
std::optional<Version> ParseVersion(std::string_view text)
{
    Version version{};
    for (std::size_t part = 0; part < version.size(); ++part) {
        if (part > 0) {
            if (!text.starts_with('.')) {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), version[part]);
        if (error != std::errc() || end == text.data() || version[part] < 0) {
            return std::nullopt;
        }
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    return text.empty() ? std::optional<Version>(version) : std::nullopt;
}

std::string VersionText(const Version& version)
{
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]);
}

// Why a verified installer is still not run: it must say which version it
// is, and only a newer one may replace the running build, so that an update
// host cannot serve an older build that was once signed. Empty when it may run.
std::string DowngradeReason(const std::string& installerName, const std::string& signedVersion)
{
    const std::optional<Version> version = ParseVersion(signedVersion);
    if (!version) {
        return "The signature of the patch installer " + installerName + " states no version.";
    }
    if (*version <= kRunningVersion) {
        return "The patch installer " + installerName + " is version " + VersionText(*version) +
               ", which is not newer than this Larchwell 1095 (version " + VersionText(kRunningVersion) +
               ").";
    }
    return {};
}

// Tells the user why the installer was not run and offers the patch's web page.
void ReportUnverifiedInstaller(const std::string& reason)
{
    const std::string& page = latestVersionInfo.winPatchWebPageURL;
    std::string text = kUnverifiedText + reason;
    if (!IsWebPage(page)) {
        ShowLibraryError(kUnverifiedCaption, text);
        return;
    }
    text += kOfferPageText + page;
    if (AskLibraryQuestion(kUnverifiedCaption, text) && lw::system::OpenUrl(page) <= 32) {
        ShowLibraryError(lw::system::kNoOpenerCaption, lw::system::NoOpenerText(page));
    }
}

// `signedVersion` receives the version the signature states when it is Valid.
SignatureCheck CheckInstaller(const std::string& url, const std::string& installerPath,
                              std::string& signedVersion)
{
    const std::string key = lw::settings::Value(kDeploymentKey, kSigningKeyName, "");
    if (key.empty()) {
        return SignatureCheck::NoKey;
    }
    const std::string signaturePath = installerPath + kSignatureSuffix;
    if (!lw::system::DownloadToFile(url + kSignatureSuffix, signaturePath, Limits().signature).ok) {
        return SignatureCheck::Unreadable;
    }
    const SignatureCheck check =
        lw::system::VerifyFileSignature(installerPath, signaturePath, key, signedVersion);
    RemoveFile(signaturePath);
    return check;
}

} // namespace

void SetUpdateDownloadLimits(const UpdateDownloadLimits& limits)
{
    Limits() = limits;
}

bool LatestVersion(bool interactive, std::string& title, std::string& message, int& patchAvailable,
                   int& newEdition, bool* /*unused*/)
{
    title.clear();
    message.clear();
    auto fail = [&](const std::string& text) {
        if (interactive) {
            title = kCheckFailedTitle;
            message = text;
        }
        return false;
    };

    // Without a usable update site the check does not take place, as when
    // the download fails; only the reason differs.
    const lw::system::Service site = lw::system::DeploymentService(lw::system::kUpdateSite);
    if (site.state == lw::system::ServiceState::NotSet) {
        if (interactive) {
            title = kNoUpdateSiteTitle;
            message = kNoUpdateSiteMessage;
        }
        return true;
    }
    if (!site.Usable()) {
        fail(kUnusableUpdateSiteMessage + site.value + kUnusableUpdateSiteRule);
        return true;
    }
    const std::string folder = larchwellDir(std::string(), lw::running_build::kTaxYear).GetDir();
    const std::string path = folder + kVersionsFileName;
    if (!IsFolder(folder)) {
        // Nothing could be downloaded, as when the download fails; only the
        // reason differs.
        fail(kNoFolderMessage + folder);
        return true;
    }
    // What an earlier check left when it was killed mid-transfer.
    lw::system::RemovePartialDownloads(folder);
    RemoveFile(path);
    if (Exists(path)) {
        return fail(kStaleFileMessage + path);
    }
    if (!lw::system::DownloadToFile(site.At(kVersionsUrlPath), path, Limits().versions).ok) {
        // The check did not happen: say so rather than let it pass for "up to date".
        fail(kNoDownloadMessage);
        return true;
    }
    if (!Exists(path)) {
        return fail(kNoDownloadMessage);
    }
    VersionDatabase versions;
    if (!versions.Init(path)) {
        // Nothing downloaded stays behind, whatever it held.
        RemoveFile(path);
        return fail(kInitFailedMessage);
    }
    const int read = versions.readVersionInfo();
    versions.close();
    RemoveFile(path);
    if (read != 1) {
        return fail(kReadFailedMessage);
    }
    const bool patch = PatchAvailable(latestVersionInfo);
    const bool edition = NewEditionAvailable(latestVersionInfo);
    patchAvailable = patch ? 1 : 0;
    newEdition = edition ? 1 : 0;
    if (interactive && !patch && !edition) {
        title = kUpToDateTitle;
        message = kUpToDateMessage;
    }
    return false;
}

bool DoAutoPatch(std::string& title, std::string& message, std::string& commandLine)
{
    title.clear();
    message.clear();
    commandLine.clear();

    const std::string url = latestVersionInfo.winPatchURL;
    // Room is left for the signature's name beside the installer's.
    const std::string name = lw::system::CleanFileName(LastSegment(url), lw::system::kMaxFileNameBytes -
                                                                             (sizeof kSignatureSuffix - 1));
    const std::string folder = name.empty() ? std::string() : MakePrivateFolder();
    const std::string path = (fs::path(folder.empty() ? TemporaryFolder() : folder) / name).string();
    if (folder.empty()) {
        ShowLibraryError(kSaveFailedCaption, kSaveFailedText + path);
        return false;
    }

    lw::system::DownloadToFile(url, path, Limits().installer);
    if (!Exists(path)) {
        RemoveFolder(folder);
        ShowLibraryError(kPatchDownloadCaption, kPatchDownloadText);
        return false;
    }
    std::string signedVersion;
    const SignatureCheck check = CheckInstaller(url, path, signedVersion);
    const std::string refusal =
        check != SignatureCheck::Valid ? UnverifiedReason(check) : DowngradeReason(name, signedVersion);
    if (!refusal.empty()) {
        RemoveFolder(folder);
        ReportUnverifiedInstaller(refusal);
        return false;
    }
    // Only a verified installer is made runnable, and only for the owner.
    if (::chmod(path.c_str(), 0700) != 0) {
        RemoveFolder(folder);
        ShowLibraryError(kSaveFailedCaption, kSaveFailedText + path);
        return false;
    }
    title = kCloseTitle;
    message = kCloseMessage;
    commandLine = path;
    return true;
}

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
// Where the machine reached nothing at all, its connection is the matter;
// otherwise the site is named with what it did.
constexpr char kNoDownloadMessage[] =
    "Unable to download version file from the Internet.\n\nTo resolve this issue, please make sure that you "
    "are connected to the Internet and that Larchwell 1095 is allowed through your firewall.";
constexpr char kSiteFailedMessage[] = "Unable to download version file from the update site ";
constexpr char kTellInstaller[] = "Please tell whoever installed Larchwell 1095.";
// No site, no check: nothing is asked of the network, so nothing blames it.
constexpr char kNoUpdateSiteMessage[] =
    "No update site is set for this copy of Larchwell 1095, so it cannot check for updates. Whoever "
    "installed it can tell you when a newer version is available.";
constexpr char kUnusableUpdateSiteMessage[] =
    "The update site set for this copy of Larchwell 1095 is not a web address it can use:\n\n\t";
constexpr char kUnusableUpdateSiteRule[] = "An update site's address begins with https://.";
constexpr char kAskInstaller[] = " Please ask whoever installed Larchwell 1095 to correct it.";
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
constexpr char kPatchSiteFailedText[] = "Unable to download patch from ";
// An address the versions file gives passes the rule of every address.
constexpr char kUnusablePatchAddress[] =
    "The update site names the patch at an address Larchwell 1095 does not download from:\n\n\t";
constexpr char kUnusablePatchPage[] =
    "\n\nThe update site names a patch page at an address Larchwell 1095 does not open:\n\n\t";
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

// The Part's own words where the machine reached nothing, followed by the
// site and why; else the site, what it did, and whom to tell.
std::string DownloadFailureText(const std::string& noConnection, const std::string& siteFailed,
                                const lw::system::DownloadResult& result)
{
    if (result.failure == lw::system::DownloadFailure::NoConnection) {
        return noConnection + "\n\n" + result.reason;
    }
    return siteFailed + "\n\n" + result.reason + "\n\n" + kTellInstaller;
}

// Why an address that a setting or the update site gave is not used;
// `formRule` says what such an address looks like.
std::string AddressRefusal(const lw::system::Service& address, const char* formRule)
{
    if (!address.refusal.empty()) {
        return address.refusal;
    }
    if (address.state == lw::system::ServiceState::NotSet) {
        return "Its host lies under a domain reserved for examples, which leads nowhere.";
    }
    return formRule;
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

// Tells the user why the installer was not run and offers the patch's web
// page, when the update site names one the program may open.
void ReportUnverifiedInstaller(const std::string& reason)
{
    const lw::system::Service page =
        lw::system::ParseService(latestVersionInfo.winPatchWebPageURL, lw::system::ServiceForm::Address);
    std::string text = kUnverifiedText + reason;
    if (!page.Usable()) {
        if (!page.value.empty()) {
            text += kUnusablePatchPage + page.value + "\n\n" +
                    AddressRefusal(page, "A patch page's address begins with https://.");
        }
        ShowLibraryError(kUnverifiedCaption, text);
        return;
    }
    text += kOfferPageText + page.address;
    if (AskLibraryQuestion(kUnverifiedCaption, text) && lw::system::OpenUrl(page.address) <= 32) {
        ShowLibraryError(lw::system::kNoOpenerCaption, lw::system::NoOpenerText(page.address));
    }
}

// `signedVersion` receives the version the signature states when it is
// Valid; `unreadable` why the signature could not be downloaded.
SignatureCheck CheckInstaller(const std::string& url, const std::string& installerPath,
                              std::string& signedVersion, std::string& unreadable)
{
    const std::string key = lw::settings::Value(kDeploymentKey, kSigningKeyName, "");
    if (key.empty()) {
        return SignatureCheck::NoKey;
    }
    const std::string signaturePath = installerPath + kSignatureSuffix;
    const lw::system::DownloadResult signature =
        lw::system::DownloadToFile(url + kSignatureSuffix, signaturePath, Limits().signature);
    if (!signature.ok) {
        unreadable = signature.reason;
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
        fail(kUnusableUpdateSiteMessage + site.value + "\n\n" +
             AddressRefusal(site, kUnusableUpdateSiteRule) + kAskInstaller);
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
    const lw::system::DownloadResult download =
        lw::system::DownloadToFile(site.At(kVersionsUrlPath), path, Limits().versions);
    if (!download.ok) {
        // The check did not happen: say so rather than let it pass for "up to date".
        fail(DownloadFailureText(kNoDownloadMessage, kSiteFailedMessage + site.host + ".", download));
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

    const std::string& given = latestVersionInfo.winPatchURL;
    const lw::system::Service patch = lw::system::ParseService(given, lw::system::ServiceForm::Address);
    if (!given.empty() && !patch.Usable()) {
        ShowLibraryError(kPatchDownloadCaption,
                         kUnusablePatchAddress + patch.value + "\n\n" +
                             AddressRefusal(patch, "A patch's address begins with https://."));
        return false;
    }
    const std::string& url = patch.address;
    // Room is left for the signature's name beside the installer's.
    const std::string name = lw::system::CleanFileName(LastSegment(url), lw::system::kMaxFileNameBytes -
                                                                             (sizeof kSignatureSuffix - 1));
    const std::string folder = name.empty() ? std::string() : MakePrivateFolder();
    const std::string path = (fs::path(folder.empty() ? TemporaryFolder() : folder) / name).string();
    if (folder.empty()) {
        ShowLibraryError(kSaveFailedCaption, kSaveFailedText + path);
        return false;
    }

    const lw::system::DownloadResult download = lw::system::DownloadToFile(url, path, Limits().installer);
    if (!download.ok || !Exists(path)) {
        RemoveFolder(folder);
        ShowLibraryError(
            kPatchDownloadCaption,
            download.ok
                ? std::string(kPatchDownloadText)
                : DownloadFailureText(kPatchDownloadText, kPatchSiteFailedText + patch.host + ".", download));
        return false;
    }
    std::string signedVersion;
    std::string unreadable;
    const SignatureCheck check = CheckInstaller(url, path, signedVersion, unreadable);
    std::string refusal =
        check != SignatureCheck::Valid ? UnverifiedReason(check) : DowngradeReason(name, signedVersion);
    if (check == SignatureCheck::Unreadable) {
        refusal += " " + unreadable;
    }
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

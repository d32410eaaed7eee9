#pragma once
// The update check and the patch download.
//
// LatestVersion fetches the versions database from the update server (the
// Deployment/UpdateHost setting, read by service_address.h) into the year folder, compares it with the
// running build and deletes it again. DoAutoPatch fetches the patch installer
// that the last check listed into a private temporary folder, and hands back
// its path only when its detached Ed25519 signature (the installer's address
// plus ".sig") verifies against the Deployment/PatchSigningKey setting and the
// version that signature states ("25.0.2") is newer than the running build.
// The installer's address and the patch page the versions database names
// pass the same address rule as the settings (service_address.h) before
// anything is asked of them or opened. A failed download names the site and
// what it did; only a site that could not be reached at all is put down to
// the machine's connection.

#include "library/records/lw_export.h"
#include "platform/system/download.h"

#include <string>

// The bounds of the update downloads: the versions file and a signature are
// small and quick, an installer may take a few minutes.
struct UpdateDownloadLimits {
    lw::system::DownloadLimits versions{std::chrono::seconds(60), 1u << 20};
    lw::system::DownloadLimits signature{std::chrono::seconds(30), 1u << 10};
    lw::system::DownloadLimits installer{std::chrono::minutes(5), 256u << 20};
};

// Replaces the bounds for the rest of the process (tests shorten them); the
// bounds above hold until then.
LW_API void SetUpdateDownloadLimits(const UpdateDownloadLimits& limits);

// The heading of the interactive check's texts when this copy names no
// update site: the check did not take place, and no connection is to blame.
inline constexpr char kNoUpdateSiteTitle[] = "Updates are not set up.";

// Returns true only when the versions database could not be downloaded (or,
// with no usable update site, was not asked for); every
// completed check returns false and reports through the two flags, which are
// written (1 or 0) only then. The texts are emptied first and filled only when
// `interactive` is true. `unused` is not read.
LW_API bool LatestVersion(bool interactive, std::string& title, std::string& message, int& patchAvailable,
                          int& newEdition, bool* unused = nullptr);

// True when a verified installer is on disk: the texts then ask the user to
// let the program close, and `commandLine` is the installer's full path, to be
// started as a single-element argument list (never through a shell). On
// failure the user has been told through the library's message hook and the
// three texts stay empty.
LW_API bool DoAutoPatch(std::string& title, std::string& message, std::string& commandLine);

#pragma once
// Fetching a file from a web address.
//
// Addresses must use HTTPS, with the server's certificate and host name
// checked. Plain HTTP is accepted only for a loopback host written as such
// (127.x.y.z, "localhost", ::1), which is what local test servers use. The
// target file is either written whole or not at all: the body goes to a
// partial file beside it that is renamed into place only after the transfer
// completed. Every download is bounded in time and size.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace lw::system {

// The bounds of one download: the whole transfer, connecting included, must
// end within `time`, and the body may not be larger than `maxBytes`.
struct DownloadLimits {
    std::chrono::milliseconds time;
    std::uint64_t maxBytes;
};

// What kept a download from its file. Only NoConnection is the machine's
// matter (no name resolved, no connection made, nothing answered before the
// time ran out); the others are the address's, the site's or this
// computer's file system.
enum class DownloadFailure {
    None,
    Refused,          // the address is not one that may be fetched
    NoConnection,     // the host could not be reached at all
    Answer,           // the site answered with an error status
    Certificate,      // the site's certificate is not one this computer trusts
    SecureConnection, // no secure connection could be made for another reason
    Redirect,         // the site sent the download on where it may not go
    TooLarge,         // the answer passed its size
    TimedOut,         // the site answered, but the answer did not end in time
    Local,            // the file could not be made or kept here
    Other,
};

struct DownloadResult {
    bool ok = false;
    DownloadFailure failure = DownloadFailure::None;
    // Why the download failed, in words fit for a detail line of a box: the
    // host and what it did (its answer, its certificate, where it sent the
    // download on). An address is named without any user name or password.
    std::string reason;
    // The server's HTTP status, 0 when no response arrived.
    long httpStatus = 0;
};

// True when the address may be fetched: HTTPS, or HTTP to a loopback host.
// `reason` (when given) receives why an address is refused.
bool IsPermittedAddress(std::string_view url, std::string* reason = nullptr);

// Downloads `url` to the file at `path`, replacing it. A failed download leaves
// no file at `path` (an older file there is removed as well), nor a partial one.
DownloadResult DownloadToFile(const std::string& url, const std::string& path, const DownloadLimits& limits);

// Whether the server of a permitted address answers at all (a HEAD request
// with the same certificate checks as a download, ended within `time`). Any
// HTTP answer counts, an error status included; no body is fetched.
bool CheckConnection(const std::string& url, std::chrono::milliseconds time);

// Removes the partial files that downloads into `folder` left when their
// process was killed mid-transfer. Only names of the partial-file pattern are
// touched.
void RemovePartialDownloads(const std::string& folder);

} // namespace lw::system

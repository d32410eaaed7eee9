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

struct DownloadResult {
    bool ok = false;
    // Why the download failed, in words fit for a log or a detail line.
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

#include "platform/system/download.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace lw::system {
namespace {

// Bounds that keep a stalled server from holding the caller forever while
// still allowing a large installer over a slow line.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;
constexpr long kMaxRedirects = 5;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

bool IsLoopbackHost(std::string host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (host == "localhost" || host == "::1") {
        return true;
    }
    // Dotted IPv4 in 127.0.0.0/8: four decimal parts, the first 127.
    unsigned parts[4];
    char tail = 0;
    if (std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &tail) != 4) {
        return false;
    }
    for (unsigned part : parts) {
        if (part > 255) {
            return false;
        }
    }
    return parts[0] == 127;
}

// The scheme of a permitted address, empty when refused.
std::string PermittedScheme(std::string_view url, std::string* reason)
{
    auto fail = [reason](const std::string& why) {
        if (reason != nullptr) {
            *reason = why;
        }
        return std::string();
    };
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle) {
        return fail("Out of memory.");
    }
    const std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return fail("The address \"" + text + "\" is not a valid web address.");
    }
    CurlText scheme;
    CurlText host;
    if (curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) {
        return fail("The address \"" + text + "\" has no scheme or host.");
    }
    const std::string schemeText = scheme.text;
    if (schemeText == "https") {
        return schemeText;
    }
    if (schemeText == "http" && IsLoopbackHost(host.text)) {
        return schemeText;
    }
    return fail("The address \"" + text + "\" is refused: only HTTPS addresses may be downloaded.");
}

size_t WriteToFd(char* data, size_t size, size_t count, void* user)
{
    const int fd = *static_cast<int*>(user);
    const size_t total = size * count;
    size_t written = 0;
    while (written < total) {
        const ssize_t n = ::write(fd, data + written, total - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0; // makes curl stop with a write error
        }
        written += static_cast<size_t>(n);
    }
    return total;
}

} // namespace

bool IsPermittedAddress(std::string_view url, std::string* reason)
{
    return !PermittedScheme(url, reason).empty();
}

DownloadResult DownloadToFile(const std::string& url, const std::string& path)
{
    DownloadResult result;
    std::remove(path.c_str());

    const std::string scheme = PermittedScheme(url, &result.reason);
    if (scheme.empty()) {
        return result;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.reason = "Unable to start the download.";
        return result;
    }

    // The partial file's name does not grow with the target's, so that a target
    // name of any permitted length still has room for it.
    std::string partial = (std::filesystem::path(path).parent_path() / ".download-XXXXXX").string();
    const int fd = ::mkstemp(partial.data());
    if (fd < 0) {
        result.reason = "Unable to create a file beside " + path + ": " + std::strerror(errno);
        return result;
    }
    int fdCopy = fd;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* easy = curl.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    // Redirects may only lead to HTTPS, never down to plain HTTP elsewhere.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToFd);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &fdCopy);

    const CURLcode code = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0 && synced;
    if (code != CURLE_OK) {
        ::unlink(partial.c_str());
        if (code == CURLE_HTTP_RETURNED_ERROR) {
            result.reason = "The server answered " + std::to_string(result.httpStatus) + " for " + url + ".";
        } else {
            result.reason = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        }
        return result;
    }
    // The file keeps the owner-only mode mkstemp gave it: downloads are private.
    if (!closed || ::rename(partial.c_str(), path.c_str()) != 0) {
        result.reason = "Unable to save " + path + ": " + std::strerror(errno);
        ::unlink(partial.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace lw::system

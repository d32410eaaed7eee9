/*
 * Fetches a web address into a file with libcurl, and refuses every address except HTTPS or plain
 * HTTP to a literal loopback host. DownloadToFile checks the address with PermittedScheme and
 * streams the body through WriteToSink into an owner-only temporary file beside the target. Only
 * after a complete, flushed transfer does it rename that file onto the target. On failure,
 * Classify turns curl's code and transfer details into a DownloadFailure kind and a sentence for a
 * message box. CheckConnection probes an address under the same scheme rule, and
 * RemovePartialDownloads clears leftover temporary files.
 */
#include "platform/system/download.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
// Together with the next constant: curl aborts a transfer when fewer than 1 byte per second
// arrives for 60 seconds in a row.
constexpr long kLowSpeedBytesPerSecond = 1;
constexpr long kLowSpeedSeconds = 60;
// Used both as curl's redirect cap and in the text Classify gives when that cap is passed.
constexpr long kMaxRedirects = 5;
// The partial file beside the target; mkstemp fills in the X's.
constexpr std::string_view kPartialPrefix = ".download-";
// Ends in the six X's mkstemp requires. RemovePartialDownloads recognises a leftover by this exact
// length plus kPartialPrefix.
constexpr std::string_view kPartialPattern = ".download-XXXXXX";

// std::call_once runs curl_global_init a single time, even when several threads start their first
// transfer together.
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
// Owns a string that curl allocated and releases it with curl_free when the holder leaves scope.
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

// One part of a dotted IPv4 address as written: 1 to 3 decimal digits, no
// leading zero, at most 255.
bool IsAddressPart(std::string_view part)
{
    // A part such as "01" is refused, while "0" alone passes.
    if (part.empty() || part.size() > 3 || (part.size() > 1 && part.front() == '0')) {
        return false;
    }
    int value = 0;
    for (const char ch : part) {
        if (ch < '0' || ch > '9') {
            return false;
        }
        // With at most three digits the value stays at or below 999, so it cannot overflow before
        // the 255 check.
        value = value * 10 + (ch - '0');
    }
    return value <= 255;
}

// The host as curl will connect to it (curl writes numeric hosts such as
// 2130706433 or 0x7f.1 in their dotted form) is a loopback address only in
// its literal forms. Anything else, "4294967423.0.0.1" included, is a name
// that a resolver could send anywhere.
bool IsLoopbackHost(std::string_view host)
{
    if (host == "localhost" || host == "[::1]" || host == "::1") {
        return true;
    }
    int parts = 0;
    std::string_view first;
    while (true) {
        const auto dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        if (!IsAddressPart(part)) {
            return false;
        }
        if (parts++ == 0) {
            first = part;
        }
        if (dot == std::string_view::npos) {
            break;
        }
        host.remove_prefix(dot + 1);
    }
    return parts == 4 && first == "127";
}

// The address as a box may name it: without a user name or password.
std::string ShownAddress(const std::string& url)
{
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    CurlText shown;
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_USER, nullptr, 0) != CURLUE_OK ||
        curl_url_set(handle.get(), CURLUPART_PASSWORD, nullptr, 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_URL, &shown.text, 0) != CURLUE_OK) {
        return "the address given";
    }
    return shown.text;
}

// Returns the host part, or a generic phrase when the URL cannot be parsed; used in the wording of
// failure messages.
std::string HostOf(const std::string& url)
{
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    CurlText host;
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(handle.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK) {
        return "the site";
    }
    return host.text;
}

// The scheme of a permitted address, empty when refused.
std::string PermittedScheme(std::string_view url, std::string* reason)
{
    // Stores the reason only when the caller passed somewhere to put it. Either way it returns the
    // empty scheme that means refused.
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
    // Copied because curl needs a null-terminated string and a string_view need not end in one.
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
    // Copied before returning, because the CurlText holders free curl's text when they leave
    // scope.
    const std::string schemeText = scheme.text;
    if (schemeText == "https") {
        return schemeText;
    }
    // Plain HTTP is allowed only to a literal loopback host. Any other host needs HTTPS.
    if (schemeText == "http" && IsLoopbackHost(host.text)) {
        return schemeText;
    }
    // The refusal names the address through ShownAddress, so a user name or password in it does
    // not reach the message.
    return fail("The address \"" + ShownAddress(text) +
                "\" is refused: only HTTPS addresses may be downloaded.");
}

// Where the body goes, and how much of it may come.
struct Sink {
    int fd = -1;
    std::uint64_t written = 0;
    std::uint64_t maxBytes = 0;
    bool tooLarge = false;
};

// curl's write callback: it must return exactly the bytes it was given. Any other value makes curl
// stop the transfer with CURLE_WRITE_ERROR.
size_t WriteToSink(char* data, size_t size, size_t count, void* user)
{
    Sink& sink = *static_cast<Sink*>(user);
    const size_t total = size * count;
    // Compares against the room left rather than adding, so the sum cannot overflow. With maxBytes
    // 100 and 90 written, a 20-byte chunk exceeds the 10 left and stops the transfer.
    if (total > sink.maxBytes - sink.written) {
        sink.tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    size_t written = 0;
    // write may take fewer bytes than offered, or be interrupted, so it loops until the whole
    // chunk is down.
    while (written < total) {
        const ssize_t n = ::write(sink.fd, data + written, total - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Any other write error also stops curl. With tooLarge unset, Classify reports it as a
            // local failure.
            return 0;
        }
        written += static_cast<size_t>(n);
    }
    sink.written += total;
    return total;
}

// The words of the answers a site gives most often, for a reader who does
// not know the numbers.
std::string StatusText(long status)
{
    static constexpr struct {
        long status;
        const char* words;
    } kStatuses[] = {
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {410, "Gone"},
        {500, "Internal Server Error"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
    };
    // 404 gives "404 (Not Found)"; a status missing from the table, such as 418, is just the
    // number.
    std::string text = std::to_string(status);
    for (const auto& known : kStatuses) {
        if (known.status == status) {
            text += std::string(" (") + known.words + ")";
        }
    }
    return text;
}

std::string Seconds(std::chrono::milliseconds time)
{
    // Rounds up, so 1500 ms reads "2 seconds" and 1000 ms reads "1 second".
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(time).count();
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

struct Failure {
    DownloadFailure kind;
    std::string reason;
};

// What ended a transfer that did not complete, and how a box says it.
Failure Classify(CURL* easy, CURLcode code, const Sink& sink, long status, const std::string& url,
                 const DownloadLimits& limits, const char* errorBuffer)
{
    // Prefers curl's specific message from the error buffer, and falls back to the generic text
    // for the code when the buffer is empty.
    const std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
    char* effectiveText = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveText);
    // Where the transfer ended: the address asked, or where a redirect led.
    const std::string effective = ShownAddress(effectiveText != nullptr ? effectiveText : url);
    long redirects = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
    curl_off_t connected = 0;
    // A connect time of 0 is read as a connection that was never made.
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
    const std::string site = "The site " + HostOf(effective);

    switch (code) {
    // Because CURLOPT_FAILONERROR is set, a status of 400 or above ends the transfer with this
    // code.
    case CURLE_HTTP_RETURNED_ERROR:
        return {DownloadFailure::Answer,
                site + " answered " + StatusText(status) + " for " + effective + "."};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {DownloadFailure::Certificate, site +
                                                  " showed a certificate that this computer does not "
                                                  "trust, so nothing was fetched from it (" +
                                                  detail + ")."};
    case CURLE_SSL_CONNECT_ERROR:
        return {DownloadFailure::SecureConnection,
                "No secure connection could be made with " + HostOf(effective) + " (" + detail + ")."};
    // Redirects are limited to https, so this code after at least one redirect means curl was sent
    // to another scheme. Without a redirect it falls to the generic cases below.
    case CURLE_UNSUPPORTED_PROTOCOL:
        if (redirects > 0) {
            // Where it was sent is named; it was never asked.
            return {DownloadFailure::Redirect,
                    "The download of " + ShownAddress(url) + " was sent on to " + effective +
                        ", which is not an https address, so it was not followed."};
        }
        break;
    case CURLE_TOO_MANY_REDIRECTS:
        return {DownloadFailure::Redirect, "The download of " + ShownAddress(url) +
                                               " was sent on more than " + std::to_string(kMaxRedirects) +
                                               " times."};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return {DownloadFailure::NoConnection, site + " could not be reached (" + detail + ")."};
    case CURLE_OPERATION_TIMEDOUT:
        // A timeout before any connection is reported as unreachable, not as a slow download.
        if (connected == 0) {
            return {DownloadFailure::NoConnection, site + " could not be reached (" + detail + ")."};
        }
        return {DownloadFailure::TimedOut,
                "The download of " + effective + " did not finish within " + Seconds(limits.time) + "."};
    default:
        break;
    }
    // Covers both the write callback's cap and curl's refusal of an announced length above
    // CURLOPT_MAXFILESIZE_LARGE.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return {DownloadFailure::TooLarge, "The answer for " + effective + " is larger than " +
                                               std::to_string(limits.maxBytes) + " bytes."};
    }
    // Reached only when the cap was not hit, so the failing write was on this computer.
    if (code == CURLE_WRITE_ERROR) {
        return {DownloadFailure::Local,
                "Unable to write the download of " + effective + " to this computer."};
    }
    return {DownloadFailure::Other, detail};
}

} // namespace

bool IsPermittedAddress(std::string_view url, std::string* reason)
{
    return !PermittedScheme(url, reason).empty();
}

DownloadResult DownloadToFile(const std::string& url, const std::string& path, const DownloadLimits& limits)
{
    DownloadResult result;
    // Deletes any existing target first, so after a failure nothing is left at path.
    std::remove(path.c_str());

    const std::string scheme = PermittedScheme(url, &result.reason);
    if (scheme.empty()) {
        result.failure = DownloadFailure::Refused;
        return result;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        result.failure = DownloadFailure::Local;
        result.reason = "Unable to start the download.";
        return result;
    }

    // The partial file's name does not grow with the target's, so that a target
    // name of any permitted length still has room for it.
    std::string partial = (std::filesystem::path(path).parent_path() / kPartialPattern).string();
    // mkstemp replaces the X's in place in partial's buffer and opens the file owner-only.
    const int fd = ::mkstemp(partial.data());
    if (fd < 0) {
        result.failure = DownloadFailure::Local;
        result.reason = "Unable to create a file beside " + path + ": " + std::strerror(errno);
        return result;
    }
    Sink sink{fd, 0, limits.maxBytes, false};
    // curl writes into this buffer during curl_easy_perform, so it must live until Classify has
    // read it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* easy = curl.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Limits the first request to the scheme that PermittedScheme accepted.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    // Redirects may only lead to HTTPS, never down to plain HTTP elsewhere.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl check that the certificate names the host being connected to.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    // Keeps curl's timeouts from using signals, which matters when downloads run off the main
    // thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Held to at least 1 ms, because curl reads a timeout of 0 as no timeout at all.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::max<std::int64_t>(1, limits.time.count())));
    // Refused at once when the announced length is too large; the write
    // callback holds the cap when no length is announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(std::min<std::uint64_t>(limits.maxBytes, INT64_MAX)));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteToSink);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);

    const CURLcode code = curl_easy_perform(easy);
    // Read before classification so an HTTP error can name its status. It stays 0 when no answer
    // arrived.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.httpStatus);
    // The fd is synced and closed on every path, exactly once. closed is true only when both the
    // flush and the close succeeded.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0 && synced;
    if (code != CURLE_OK) {
        ::unlink(partial.c_str());
        const Failure failure = Classify(easy, code, sink, result.httpStatus, url, limits, errorBuffer);
        result.failure = failure.kind;
        result.reason = failure.reason;
        return result;
    }
    // The file keeps the owner-only mode mkstemp gave it: downloads are private.
    if (!closed || ::rename(partial.c_str(), path.c_str()) != 0) {
        result.failure = DownloadFailure::Local;
        result.reason = "Unable to save " + path + ": " + std::strerror(errno);
        ::unlink(partial.c_str());
        return result;
    }
    result.ok = true;
    return result;
}

// Returns true on any completed exchange within the time. Without CURLOPT_FAILONERROR or redirect
// following, a 404 or a redirect still counts as reachable.
bool CheckConnection(const std::string& url, std::chrono::milliseconds time)
{
    const std::string scheme = PermittedScheme(url, nullptr);
    if (scheme.empty()) {
        return false;
    }
    InitCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        return false;
    }
    CURL* easy = curl.get();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    // Asks for headers only, so no body is transferred.
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, time.count())));
    return curl_easy_perform(easy) == CURLE_OK;
}

void RemovePartialDownloads(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads make an unreadable folder or entry end the sweep quietly instead of
    // throwing.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // Matches only regular files whose names have the pattern's length and the prefix, that
        // is, the files mkstemp made from it.
        if (name.size() == kPartialPattern.size() && name.starts_with(kPartialPrefix) &&
            entry->is_regular_file(error)) {
            // A file that cannot be removed is left in place, and the sweep goes on.
            std::error_code ignored;
            fs::remove(entry->path(), ignored);
        }
    }
}

} // namespace lw::system

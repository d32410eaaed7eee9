#include "platform/system/service_address.h"

#include "platform/system/download.h"
#include "platform/system/settings.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <memory>

namespace lw::system {

namespace {

constexpr std::string_view kDeploymentKey = "Deployment";

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

bool IsBlank(char ch)
{
    return std::isspace(static_cast<unsigned char>(ch)) != 0;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

constexpr char kUserInfoRefusal[] =
    "An address may not carry a user name or password, so only its host is shown here.";
constexpr char kNullRefusal[] = "The setting holds a null character, which no address may hold.";

// What curl reads from an address: its host, in lower case ("" when it
// reads none), and whether it carries a user name or password, which curl
// would send to the host and a box would show.
struct AddressParts {
    std::string host;
    bool userInfo = false;
};

AddressParts PartsOf(const std::string& address)
{
    AddressParts parts;
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) {
        return parts;
    }
    for (const CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS}) {
        char* text = nullptr;
        if (curl_url_get(url.get(), part, &text, 0) == CURLUE_OK) {
            parts.userInfo = true; // an empty one as well: "https://@host"
        }
        curl_free(text);
    }
    char* host = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        parts.host = host;
        std::transform(parts.host.begin(), parts.host.end(), parts.host.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    }
    curl_free(host);
    return parts;
}

// Names reserved for examples and for what can never be reached: a shipped
// placeholder, or one copied from a guide. A name under one of them counts,
// a name that only ends in the same letters ("notexample.com") does not.
bool IsPlaceholderHost(std::string_view host)
{
    while (!host.empty() && host.back() == '.') {
        host.remove_suffix(1);
    }
    for (const std::string_view reserved :
         {"example", "invalid", "example.com", "example.net", "example.org"}) {
        if (host == reserved || (host.size() > reserved.size() && host.ends_with(reserved) &&
                                 host[host.size() - reserved.size() - 1] == '.')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string Service::At(std::string_view path) const
{
    if (!Usable()) {
        return {};
    }
    std::string_view base = address;
    while (base.ends_with('/')) {
        base.remove_suffix(1);
    }
    return std::string(base) + std::string(path);
}

Service ParseService(std::string_view value, ServiceForm form)
{
    Service service;
    const std::string_view written = Trimmed(value);
    if (written.empty()) {
        return service;
    }
    // The system reads a text up to its first null character: that part is
    // what would be taken, and what is judged and shown.
    const std::string_view taken = written.substr(0, written.find('\0'));
    const bool cut = taken.size() != written.size();
    service.value = taken;
    const bool whole = taken.find("://") != std::string_view::npos;
    const std::string address = whole ? std::string(taken) : "https://" + std::string(taken);
    const AddressParts parts = PartsOf(address);
    if (parts.userInfo) {
        service.state = ServiceState::Unusable;
        service.value = parts.host;
        service.refusal = kUserInfoRefusal;
        return service;
    }
    if (cut) {
        service.state = ServiceState::Unusable;
        service.value += "\\0";
        service.refusal = kNullRefusal;
        return service;
    }
    if (!parts.host.empty() && IsPlaceholderHost(parts.host)) {
        return service; // not set, whatever else the address holds
    }
    if (!whole && form == ServiceForm::Address) {
        service.state = ServiceState::Unusable;
        return service;
    }
    const bool blankInside = std::any_of(service.value.begin(), service.value.end(), IsBlank);
    if (parts.host.empty() || blankInside || !IsPermittedAddress(address)) {
        service.state = ServiceState::Unusable;
        return service;
    }
    service.state = ServiceState::Usable;
    service.address = address;
    service.host = parts.host;
    return service;
}

Service DeploymentService(const ServiceSetting& setting)
{
    return ParseService(lw::settings::Value(kDeploymentKey, setting.name, ""), setting.form);
}

} // namespace lw::system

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

// The host curl reads from the address, in lower case; "" when it reads none.
std::string HostOf(const std::string& address)
{
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    char* host = nullptr;
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        return {};
    }
    std::string text = host;
    curl_free(host);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// Names reserved for examples and for what can never be reached: a shipped
// placeholder, or one copied from a guide.
bool IsPlaceholderHost(std::string_view host)
{
    while (!host.empty() && host.back() == '.') {
        host.remove_suffix(1);
    }
    for (const std::string_view reserved : {std::string_view("example"), std::string_view("invalid")}) {
        if (host == reserved ||
            (host.size() > reserved.size() && host.ends_with(reserved) &&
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
    service.value = Trimmed(value);
    if (service.value.empty()) {
        return service;
    }
    const bool whole = service.value.find("://") != std::string::npos;
    const std::string address = whole ? service.value : "https://" + service.value;
    const std::string host = HostOf(address);
    if (!host.empty() && IsPlaceholderHost(host)) {
        return service; // not set, whatever else the address holds
    }
    if (!whole && form == ServiceForm::Address) {
        service.state = ServiceState::Unusable;
        return service;
    }
    const bool blankInside = std::any_of(service.value.begin(), service.value.end(), IsBlank);
    if (host.empty() || blankInside || !IsPermittedAddress(address)) {
        service.state = ServiceState::Unusable;
        return service;
    }
    service.state = ServiceState::Usable;
    service.address = address;
    service.host = host;
    return service;
}

Service DeploymentService(const ServiceSetting& setting)
{
    return ParseService(lw::settings::Value(kDeploymentKey, setting.name, ""), setting.form);
}

} // namespace lw::system

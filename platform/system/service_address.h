#pragma once
// The web services a deployment names in the [Deployment] settings: the
// update site, the support site, the cloud-backup portal, the company web
// site and the page that explains cloud backup. The program carries none of
// them itself: a setting left empty means this copy has no such service, and
// nothing that needs it is offered as if it worked.
//
// One rule reads every such setting:
// - empty or only blanks: not set;
// - an address that carries a user name or password (even an empty one),
//   or a value holding a null character (which would cut the address short
//   where the system reads it): not usable, whatever else it holds;
// - an address whose host lies under a domain reserved for examples
//   (".example", example.com, example.net, example.org) or for what can
//   never be reached (".invalid"): not set;
// - a whole address: usable when a download may fetch it (https, or http to
//   this machine written as 127.x.y.z, localhost or ::1) and it has a host;
// - no "://": a host setting's value is a host (with a port if need be) that
//   is reached over https; an address setting's value is not usable;
// - anything else (a blank inside, another scheme, no host): not usable.

#include <string>
#include <string_view>

namespace lw::system {

// How a setting names its service.
enum class ServiceForm {
    Host,    // a host, "https://" put before it; a whole address is taken as well
    Address, // a whole address only
};

struct ServiceSetting {
    const char* name; // in [Deployment]
    ServiceForm form;
};

inline constexpr ServiceSetting kUpdateSite{"UpdateHost", ServiceForm::Address};
inline constexpr ServiceSetting kSupportSite{"HelpHost", ServiceForm::Host};
inline constexpr ServiceSetting kCloudPortal{"CloudPortalHost", ServiceForm::Host};
inline constexpr ServiceSetting kCompanySite{"WebSiteHost", ServiceForm::Host};
inline constexpr ServiceSetting kCloudInformationPage{"CloudBackupInfoPage", ServiceForm::Address};

enum class ServiceState { NotSet, Unusable, Usable };

struct Service {
    ServiceState state = ServiceState::NotSet;
    // The setting as a message may show it: as written, without blanks
    // around it; of an address carrying a user name or password only its
    // host, so that no box or log shows the secret; a null character as
    // "\0", with nothing after it.
    std::string value;
    std::string address; // when usable: the whole address
    std::string host;    // when usable: its host, in lower case
    // Why an unusable value is refused, when the reason is not its form (an
    // address carrying a user name or password, a null character); "" else.
    std::string refusal;

    bool Usable() const { return state == ServiceState::Usable; }
    // The address without its trailing "/", followed by `path`; "" unless usable.
    std::string At(std::string_view path) const;
};

// An address a service gave rather than a setting (a page or a file the
// update site names) passes the same rule, as ServiceForm::Address.
Service ParseService(std::string_view value, ServiceForm form);
// The setting as the user's tree, else the shipped defaults, give it.
Service DeploymentService(const ServiceSetting& setting);

} // namespace lw::system

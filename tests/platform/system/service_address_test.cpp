// How a [Deployment] setting names a web service: the table of values a
// deployment or a clerk may write, and the user's tree over the shipped one.
#include "platform/system/service_address.h"
#include "platform/system/settings.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using lw::system::ParseService;
using lw::system::ServiceForm;
using lw::system::ServiceState;

struct Case {
    const char* value;
    ServiceForm form;
    ServiceState state;
    const char* address; // when usable
};

constexpr ServiceForm kHost = ServiceForm::Host;
constexpr ServiceForm kAddress = ServiceForm::Address;

TEST(ServiceAddress, EachFormOfValueIsNotSetUnusableOrAnAddress)
{
    const Case cases[] = {
        // Not set: empty, blanks, and the reserved placeholder domains in any form.
        {"", kHost, ServiceState::NotSet, ""},
        {" \t \r\n", kAddress, ServiceState::NotSet, ""},
        {"portal.larchwell.example", kHost, ServiceState::NotSet, ""},
        {"https://updates.larchwell.example", kAddress, ServiceState::NotSet, ""},
        {"https://WWW.Larchwell.EXAMPLE./cloud-backup", kAddress, ServiceState::NotSet, ""},
        {"www.larchwell.example/cloud-backup", kAddress, ServiceState::NotSet, ""},
        {"http://example", kAddress, ServiceState::NotSet, ""},
        {"updates.invalid:8443", kHost, ServiceState::NotSet, ""},
        // Usable: a host over https, a whole address, a local test server.
        {"portal.acme.com", kHost, ServiceState::Usable, "https://portal.acme.com"},
        {"  portal.acme.com:8443 ", kHost, ServiceState::Usable, "https://portal.acme.com:8443"},
        {"https://backup.acme.com/", kHost, ServiceState::Usable, "https://backup.acme.com/"},
        {"https://updates.acme.com/larchwell/", kAddress, ServiceState::Usable,
         "https://updates.acme.com/larchwell/"},
        {"http://127.0.0.1:8080", kAddress, ServiceState::Usable, "http://127.0.0.1:8080"},
        {"http://localhost:8080", kHost, ServiceState::Usable, "http://localhost:8080"},
        // Names that only look like a placeholder or like this machine.
        {"https://example.com/help", kAddress, ServiceState::Usable, "https://example.com/help"},
        {"examples.org", kHost, ServiceState::Usable, "https://examples.org"},
        // Unusable: no scheme where an address is due, plain http to another
        // machine, another scheme, a blank inside, no host.
        {"updates.acme.com", kAddress, ServiceState::Unusable, ""},
        {"http://updates.acme.com", kAddress, ServiceState::Unusable, ""},
        {"http://127.0.0.1.attacker.com", kHost, ServiceState::Unusable, ""},
        {"ftp://updates.acme.com", kAddress, ServiceState::Unusable, ""},
        {"portal acme.com", kHost, ServiceState::Unusable, ""},
        {"https://", kAddress, ServiceState::Unusable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.value + "\"");
        const lw::system::Service service = ParseService(c.value, c.form);
        EXPECT_EQ(service.state, c.state);
        EXPECT_EQ(service.address, c.address);
        EXPECT_EQ(service.Usable(), !service.host.empty());
    }
}

TEST(ServiceAddress, APathFollowsTheAddressOnceAndOnlyAUsableOne)
{
    EXPECT_EQ(ParseService("https://updates.acme.com//", kAddress).At("/forms1095/x.db"),
              "https://updates.acme.com/forms1095/x.db");
    EXPECT_EQ(ParseService("portal.acme.com", kHost).At("/process-download?"),
              "https://portal.acme.com/process-download?");
    EXPECT_EQ(ParseService("updates.acme.com", kAddress).At("/x"), "");
    EXPECT_EQ(ParseService("", kHost).At(""), "");
    // The value is kept as written for the messages that name it.
    EXPECT_EQ(ParseService(" updates.acme.com ", kAddress).value, "updates.acme.com");
}

TEST(ServiceAddress, TheUsersTreeNamesAServiceTheShippedOneLeavesEmptyAndTurnsOneOff)
{
    lw::test::TempFolder folder("lw-service");
    const std::string defaults = (folder / "defaults.ini").string();
    std::ofstream(defaults) << "[Deployment]\nCloudPortalHost=\nUpdateHost=https://updates.acme.com\n";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("LARCHWELL_DEFAULTS", defaults.c_str(), 1);

    EXPECT_EQ(DeploymentService(lw::system::kCloudPortal).state, ServiceState::NotSet);
    EXPECT_TRUE(DeploymentService(lw::system::kUpdateSite).Usable());
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudPortalHost", "backup.acme.com"));
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", ""));
    EXPECT_EQ(DeploymentService(lw::system::kCloudPortal).address, "https://backup.acme.com");
    EXPECT_EQ(DeploymentService(lw::system::kUpdateSite).state, ServiceState::NotSet);

    unsetenv("XDG_CONFIG_HOME");
    unsetenv("LARCHWELL_DEFAULTS");
}

} // namespace

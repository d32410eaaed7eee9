// How a [Deployment] setting names a web service: the table of values a
// deployment or a clerk may write, and the user's tree over the shipped one.
#include "platform/system/service_address.h"
#include "platform/system/settings.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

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
        // The domains reserved for examples, as a guide's examples name them.
        {"backup.example.com", kHost, ServiceState::NotSet, ""},
        {"https://www.example.com/cloud-backup", kAddress, ServiceState::NotSet, ""},
        {"https://example.com/help", kAddress, ServiceState::NotSet, ""},
        {"www.example.org", kHost, ServiceState::NotSet, ""},
        {"https://Portal.EXAMPLE.NET.:8443", kHost, ServiceState::NotSet, ""},
        // Usable: a host over https, a whole address, a local test server.
        {"portal.acme.com", kHost, ServiceState::Usable, "https://portal.acme.com"},
        {"  portal.acme.com:8443 ", kHost, ServiceState::Usable, "https://portal.acme.com:8443"},
        {"https://backup.acme.com/", kHost, ServiceState::Usable, "https://backup.acme.com/"},
        {"https://updates.acme.com/larchwell/", kAddress, ServiceState::Usable,
         "https://updates.acme.com/larchwell/"},
        {"http://127.0.0.1:8080", kAddress, ServiceState::Usable, "http://127.0.0.1:8080"},
        {"http://localhost:8080", kHost, ServiceState::Usable, "http://localhost:8080"},
        // Names that only look like a placeholder or like this machine: a
        // name is under a reserved domain only after a dot.
        {"examples.org", kHost, ServiceState::Usable, "https://examples.org"},
        {"notexample.com", kHost, ServiceState::Usable, "https://notexample.com"},
        {"https://example.com.acme.org/x", kAddress, ServiceState::Usable, "https://example.com.acme.org/x"},
        {"example.co", kHost, ServiceState::Usable, "https://example.co"},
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

// A user name or password in an address would be sent to its host and
// shown in every box that names the service; a null character would cut the
// address short where the system reads it. Either makes the value unusable,
// and what a box may show of it holds no secret and nothing past the null.
TEST(ServiceAddress, AUserNameOrANullCharacterMakesAnAddressUnusableAndIsNeverShown)
{
    const struct {
        std::string value;
        ServiceForm form;
        const char* shown;
        const char* refusal;
    } cases[] = {
        {"https://user:pass@127.0.0.1:8443", kAddress, "127.0.0.1", "user name or password"},
        {"user:pass@portal.acme.com", kHost, "portal.acme.com", "user name or password"},
        {"https://pass@portal.acme.com/", kHost, "portal.acme.com", "user name or password"},
        {"https://@portal.acme.com", kHost, "portal.acme.com", "user name or password"},
        {"https://:pass@portal.acme.com", kHost, "portal.acme.com", "user name or password"},
        // A backslash does not end the host for curl: what follows the "@" is.
        {"https://portal.acme.com\\@attacker.org/", kAddress, "attacker.org", "user name or password"},
        // Even under a placeholder domain the secret stays unshown.
        {"https://user:pass@www.example.com", kAddress, "www.example.com", "user name or password"},
        {std::string("https://127.0.0.1:8443\0.attacker.org", 36), kAddress, "https://127.0.0.1:8443\\0",
         "null character"},
        {std::string("portal.acme.com\0:pass", 21), kHost, "portal.acme.com\\0", "null character"},
        {std::string("\0https://portal.acme.com", 24), kAddress, "\\0", "null character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        const lw::system::Service service = ParseService(c.value, c.form);
        EXPECT_EQ(service.state, ServiceState::Unusable);
        EXPECT_EQ(service.value, c.shown);
        EXPECT_NE(service.refusal.find(c.refusal), std::string::npos) << service.refusal;
        EXPECT_EQ(service.address, "");
        EXPECT_EQ(service.At("/x"), "");
    }
    // Neither rule reaches further than its fault: an "@" after the host, and
    // other values, keep no refusal of their own.
    EXPECT_TRUE(ParseService("https://portal.acme.com/a@b?c=d@e", kAddress).Usable());
    EXPECT_EQ(ParseService("http://portal.acme.com", kAddress).refusal, "");
    EXPECT_EQ(ParseService("www.larchwell.example", kHost).refusal, "");
}

// A guide's example settings, copied as they stand, set up nothing: the
// program would otherwise open a stranger's site.
TEST(ServiceAddress, TheGuidesExampleSettingsSetNothingUp)
{
    const lw::system::ServiceSetting settings[] = {lw::system::kUpdateSite, lw::system::kSupportSite,
                                                   lw::system::kCloudPortal, lw::system::kCompanySite,
                                                   lw::system::kCloudInformationPage};
    std::ifstream guide(LW_SOURCE_DIR "/docs/cloud-backup-instructions.md");
    ASSERT_TRUE(guide.is_open());
    int examples = 0;
    for (std::string line; std::getline(guide, line);) {
        const auto start = line.find_first_not_of(' ');
        const auto equals = line.find('=');
        if (start == std::string::npos || start < 4 || equals == std::string::npos) {
            continue;
        }
        for (const lw::system::ServiceSetting& setting : settings) {
            if (line.substr(start, equals - start) == setting.name) {
                SCOPED_TRACE(line);
                ++examples;
                EXPECT_EQ(ParseService(line.substr(equals + 1), setting.form).state, ServiceState::NotSet);
            }
        }
    }
    EXPECT_GE(examples, 3);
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
    std::ofstream(defaults) << "[Deployment]\nCloudPortalHost=\nUpdateHost=https://updates.acme.com\n"
                            << "HelpHost=127.0.0.1:8443" << '\0' << ".attacker.org\n";
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("LARCHWELL_DEFAULTS", defaults.c_str(), 1);

    EXPECT_EQ(DeploymentService(lw::system::kCloudPortal).state, ServiceState::NotSet);
    EXPECT_TRUE(DeploymentService(lw::system::kUpdateSite).Usable());
    // A null character written into the file reaches the rule whole.
    EXPECT_EQ(DeploymentService(lw::system::kSupportSite).state, ServiceState::Unusable);
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "CloudPortalHost", "backup.acme.com"));
    ASSERT_TRUE(lw::settings::SetValue("Deployment", "UpdateHost", ""));
    EXPECT_EQ(DeploymentService(lw::system::kCloudPortal).address, "https://backup.acme.com");
    EXPECT_EQ(DeploymentService(lw::system::kUpdateSite).state, ServiceState::NotSet);

    unsetenv("XDG_CONFIG_HOME");
    unsetenv("LARCHWELL_DEFAULTS");
}

} // namespace

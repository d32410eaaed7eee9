#include "app/admin/configuration_login.h"

namespace lw {

namespace {

const ui::DialogTemplate kConfigurationLoginTemplate = {
    276, "Configuration File Manager", 186, 60, {},
};

} // namespace

ConfigurationLogin::ConfigurationLogin() : Dialog(kConfigurationLoginTemplate) {}

} // namespace lw

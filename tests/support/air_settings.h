#pragma once
// The [AIR] settings an e-file's manifest needs, set in the test's own
// settings file: the program ships them empty, for the IRS gives them to
// whoever installs it. The values are a test's own, never filed.

#include "platform/system/settings.h"

namespace lw::test {

inline bool SetAirSettings()
{
    return lw::settings::SetValue("AIR", "VendorFirstName", "Tess") &&
           lw::settings::SetValue("AIR", "VendorLastName", "Vendor") &&
           lw::settings::SetValue("AIR", "VendorPhone", "5035550100") &&
           lw::settings::SetValue("AIR", "SoftwareIdB", "25A0000001") &&
           lw::settings::SetValue("AIR", "SoftwareIdC", "25A0000002");
}

} // namespace lw::test

#pragma once
// The [AIR] settings every manifest files, given by a test for itself: the
// shipped defaults leave them empty until whoever installs the program sets
// the values the IRS registered. Written into the user's settings tree, so
// call it after HOME (or XDG_CONFIG_HOME) points into the test's folder.

#include "platform/system/settings.h"

#include <gtest/gtest.h>

namespace lw::test {

inline constexpr const char* kTestVendorFirstName = "Quinn";
inline constexpr const char* kTestVendorLastName = "Tester";
inline constexpr const char* kTestVendorPhone = "5550100200";
inline constexpr const char* kTestSoftwareIdB = "25T0000001";
inline constexpr const char* kTestSoftwareIdC = "25T0000002";

// True when every one was stored.
inline bool SetAirSettings()
{
    return lw::settings::SetValue("AIR", "VendorFirstName", kTestVendorFirstName) &&
           lw::settings::SetValue("AIR", "VendorLastName", kTestVendorLastName) &&
           lw::settings::SetValue("AIR", "VendorPhone", kTestVendorPhone) &&
           lw::settings::SetValue("AIR", "SoftwareIdB", kTestSoftwareIdB) &&
           lw::settings::SetValue("AIR", "SoftwareIdC", kTestSoftwareIdC);
}

inline void SetTestAirSettings()
{
    EXPECT_TRUE(SetAirSettings());
}

} // namespace lw::test

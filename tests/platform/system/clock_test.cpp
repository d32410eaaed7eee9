#include "platform/system/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, PinnedMomentAndItsParts)
{
    using namespace std::chrono;
    // 2026-03-02 08:15:06.007 UTC
    const auto moment = lw::Clock::time_point(sys_days(year(2026) / 3 / 2).time_since_epoch() + hours(8) +
                                              minutes(15) + seconds(6) + milliseconds(7));
    lw::SetNowForTests(moment);
    EXPECT_EQ(lw::Now(), moment);
    const lw::TimeParts parts = lw::UtcParts(lw::Now());
    EXPECT_EQ(parts.tm.tm_year + 1900, 2026);
    EXPECT_EQ(parts.tm.tm_mon + 1, 3);
    EXPECT_EQ(parts.tm.tm_mday, 2);
    EXPECT_EQ(parts.tm.tm_hour, 8);
    EXPECT_EQ(parts.milliseconds, 7);
    lw::SetNowForTests(std::nullopt);
    EXPECT_NE(lw::Now(), moment);
}

} // namespace

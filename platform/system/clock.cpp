/*
 * Keeps one process-wide optional pinned moment, which Now returns in place of the system clock.
 * It also splits a moment into UTC or local calendar fields plus milliseconds, using the reentrant
 * gmtime_r and localtime_r.
 */
#include "platform/system/clock.h"

namespace lw {
namespace {

std::optional<Clock::time_point>& PinnedMoment()
{
    static std::optional<Clock::time_point> moment;
    return moment;
}

TimeParts Parts(Clock::time_point moment, bool utc)
{
    const std::time_t seconds = Clock::to_time_t(moment);
    TimeParts parts;
    if (utc) {
        gmtime_r(&seconds, &parts.tm);
    } else {
        localtime_r(&seconds, &parts.tm);
    }
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch());
    // Brings a negative remainder, from a moment before the epoch, into 0 to 999: -1500 ms gives
    // -500, then 500.
    parts.milliseconds = static_cast<int>(((sinceEpoch.count() % 1000) + 1000) % 1000);
    return parts;
}

} // namespace

Clock::time_point Now()
{
    return PinnedMoment().value_or(Clock::now());
}

void SetNowForTests(std::optional<Clock::time_point> moment)
{
    PinnedMoment() = moment;
}

TimeParts UtcParts(Clock::time_point moment)
{
    return Parts(moment, true);
}

TimeParts LocalParts(Clock::time_point moment)
{
    return Parts(moment, false);
}

} // namespace lw

#pragma once
// The one clock of the system. Tests pin it, so that time stamps in file
// names, backup names and e-files are known in advance.

#include <chrono>
#include <ctime>
#include <optional>

namespace lw {

using Clock = std::chrono::system_clock;

// Now, or the moment a test pinned.
Clock::time_point Now();

// Pins the clock to a moment; std::nullopt releases it.
void SetNowForTests(std::optional<Clock::time_point> moment);

// Broken-down UTC and local times of a moment, with its milliseconds.
struct TimeParts {
    std::tm tm{};
    int milliseconds = 0;
};
TimeParts UtcParts(Clock::time_point moment);
TimeParts LocalParts(Clock::time_point moment);

} // namespace lw

#pragma once
// Opening a web page or a document with the desktop's default program.

#include <string>

namespace lw::system {

// What OpenUrl returns when the launcher started; callers test for more than 32.
inline constexpr int kOpenUrlStarted = 42;
// What it returns when the launcher could not be started.
inline constexpr int kOpenUrlFailed = 0;

// Hands the text to xdg-open as its one argument (no shell ever reads it) and
// returns at once: kOpenUrlStarted when the launcher started, else kOpenUrlFailed.
int OpenUrl(const std::string& target);

} // namespace lw::system

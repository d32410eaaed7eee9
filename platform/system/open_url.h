#pragma once
// Opening a web page or a document with the desktop's default program.

#include <chrono>
#include <string>

namespace lw::system {

// What OpenUrl returns when the launcher opened the text; callers test for
// more than 32.
inline constexpr int kOpenUrlStarted = 42;
// What it returns when the launcher could not be started or said it failed.
inline constexpr int kOpenUrlFailed = 0;

// How long OpenUrl waits for the launcher's answer. A launcher that hands the
// text on ends at once; one still running then has opened a program that it
// stays with, and counts as opened.
inline constexpr std::chrono::milliseconds kOpenUrlWait{3000};

// Hands the text to xdg-open as its one argument (no shell ever reads it) and
// waits at most kOpenUrlWait for its exit status: kOpenUrlStarted when it
// ended with 0 or was still running, else kOpenUrlFailed (not started, or no
// program to open the text with).
int OpenUrl(const std::string& target);

// The caption and text that tell the user an address could not be opened and
// give it to open by hand; for a file's path (one that starts with "/"), the
// file to open in a viewer.
inline constexpr const char* kNoOpenerCaption = "Larchwell 1095";
std::string NoOpenerText(const std::string& address);

} // namespace lw::system

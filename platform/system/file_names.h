#pragma once
// Making a safe file name out of text that came from data: a row, an import
// or a web address.

#include <cstddef>
#include <string>
#include <string_view>

namespace lw::system {

// The text as one file name inside a folder: path separators, quotes and
// control characters become "_", runs of dots shrink to one dot, blanks at
// either end go, and the name is cut to `maxBytes` (by default the longest
// name a file system takes) without splitting a character. Returns "" when
// nothing usable is left (for example for "..").
inline constexpr std::size_t kMaxFileNameBytes = 255;
std::string CleanFileName(std::string_view name, std::size_t maxBytes = kMaxFileNameBytes);

} // namespace lw::system

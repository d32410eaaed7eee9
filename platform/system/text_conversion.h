#pragma once
// Conversion between the library's UTF-8 text and wide text.
//
// Older files hold text written in the Windows-1252 code page. Bytes that do
// not form valid UTF-8 are therefore read as Windows-1252 characters instead of
// being dropped or replaced.

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Returns the text unchanged when it is valid UTF-8; otherwise re-encodes every
// invalid byte as the Windows-1252 character it stands for.
std::string ToValidUtf8(std::string_view text);

// Number of characters (code points) of a UTF-8 text, invalid bytes counting one each.
std::size_t Utf8Length(std::string_view text);

// Length in bytes of the longest prefix of `text` that holds at most `maxBytes`
// bytes and does not end inside a multi-byte character.
std::size_t Utf8SafePrefix(std::string_view text, std::size_t maxBytes);

} // namespace lw

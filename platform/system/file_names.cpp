#include "platform/system/file_names.h"

#include "platform/system/text_conversion.h"

namespace lw::system {
namespace {

bool IsReplaced(unsigned char ch)
{
    return ch < 0x20 || ch == 0x7f || ch == '/' || ch == '\\' || ch == '"' || ch == '\'';
}

} // namespace

std::string CleanFileName(std::string_view name, std::size_t maxBytes)
{
    std::string clean;
    clean.reserve(name.size());
    for (const char ch : name) {
        if (ch == '.' && !clean.empty() && clean.back() == '.') {
            continue;
        }
        clean.push_back(IsReplaced(static_cast<unsigned char>(ch)) ? '_' : ch);
    }
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    clean.resize(Utf8SafePrefix(clean, maxBytes));
    if (clean == ".") {
        return {};
    }
    return clean;
}

} // namespace lw::system

#pragma once
// Which file a path named at one moment, so that a later step can tell
// whether the path still names that file, unchanged.

#include <cstdint>
#include <string>

namespace lw::system {

struct FileIdentity {
    bool present = false; // false: nothing the system could look at had the path
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // the last change of its content

    bool operator==(const FileIdentity&) const = default;

    // The file at the path, links followed. Looks without opening it, so a
    // named pipe or a device is never waited on.
    static FileIdentity Of(const std::string& path);
};

} // namespace lw::system

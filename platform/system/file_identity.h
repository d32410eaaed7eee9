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
    // Whether the file system keeps a file's number while the file lives:
    // FAT, exFAT and FUSE file systems give an unchanged file a new one once
    // the kernel forgets it.
    bool inodeKept = true;
    std::int64_t size = 0;
    // The last change of the file (st_ctim): every write and every change of
    // its times sets it, and no program can set it back, as it can the
    // modification time.
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;

    // Whether `now` is this file, unchanged since: the same device, size and
    // change time, and the same number where the file system keeps numbers.
    bool Unchanged(const FileIdentity& now) const;
    // Whether `now` is this file, changed only in its name: a rename sets the
    // change time, so it is left out.
    bool SameFileRenamed(const FileIdentity& now) const;

    // A line that FromText reads back, for keeping the identity elsewhere.
    std::string ToText() const;
    // Not present when `text` is empty or no identity ToText wrote.
    static FileIdentity FromText(const std::string& text);

    // The file at the path, links followed. Looks without opening it, so a
    // named pipe or a device is never waited on.
    static FileIdentity Of(const std::string& path);
};

// Whether a file system of the type statfs gives (f_type) keeps a file's
// number while the file lives.
bool KeepsFileNumbers(std::int64_t fileSystemType);

} // namespace lw::system

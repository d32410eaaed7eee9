#include "platform/system/file_identity.h"

#include <cinttypes>
#include <cstdio>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace lw::system {

namespace {

// statfs's f_type of the file systems that number a file anew when the
// kernel reads it again: FAT and VFAT, exFAT, and whatever a FUSE program
// serves (exFAT and NTFS sticks among them).
constexpr std::int64_t kFatType = 0x4d44;
constexpr std::int64_t kExFatType = 0x2011BAB0;
constexpr std::int64_t kFuseType = 0x65735546;

FileIdentity FromStat(const struct stat& st)
{
    FileIdentity identity;
    identity.present = true;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::int64_t>(st.st_size);
    identity.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                         static_cast<std::int64_t>(st.st_ctim.tv_nsec);
    return identity;
}

} // namespace

bool KeepsFileNumbers(std::int64_t fileSystemType)
{
    return fileSystemType != kFatType && fileSystemType != kExFatType && fileSystemType != kFuseType;
}

bool FileIdentity::Unchanged(const FileIdentity& now) const
{
    return SameFileRenamed(now) && changedNs == now.changedNs;
}

bool FileIdentity::SameFileRenamed(const FileIdentity& now) const
{
    return present && now.present && device == now.device && size == now.size &&
           (!inodeKept || !now.inodeKept || inode == now.inode);
}

std::string FileIdentity::ToText() const
{
    if (!present) {
        return {};
    }
    char text[128];
    std::snprintf(text, sizeof text, "%" PRIu64 " %" PRIu64 " %d %" PRId64 " %" PRId64, device, inode,
                  inodeKept ? 1 : 0, size, changedNs);
    return text;
}

FileIdentity FileIdentity::FromText(const std::string& text)
{
    FileIdentity identity;
    int kept = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%" SCNu64 " %" SCNu64 " %d %" SCNd64 " %" SCNd64 " %c", &identity.device,
                    &identity.inode, &kept, &identity.size, &identity.changedNs, &rest) == 5 &&
        (kept == 0 || kept == 1)) {
        identity.present = true;
        identity.inodeKept = kept == 1;
        return identity;
    }
    return {};
}

FileIdentity FileIdentity::Of(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    FileIdentity identity = FromStat(st);
    // A file system that cannot be asked is taken to keep numbers, as most do.
    struct statfs fileSystem {};
    if (::statfs(path.c_str(), &fileSystem) == 0) {
        identity.inodeKept = KeepsFileNumbers(static_cast<std::int64_t>(fileSystem.f_type));
    }
    return identity;
}

} // namespace lw::system

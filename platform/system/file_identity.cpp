#include "platform/system/file_identity.h"

#include <sys/stat.h>

namespace lw::system {

namespace {

FileIdentity FromStat(const struct stat& st)
{
    FileIdentity identity;
    identity.present = true;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    identity.size = static_cast<std::int64_t>(st.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return identity;
}

} // namespace

FileIdentity FileIdentity::Of(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? FromStat(st) : FileIdentity();
}

} // namespace lw::system

#include "app/import/new_database_name.h"

#include "app/state/application.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lw {

NewDatabaseName FirstUsableDatabaseName(const std::string& folder, const std::string& name,
                                        const std::function<bool(const NewDatabaseName&)>& usable)
{
    NewDatabaseName candidate{name, folder + name + startup::kCompanyFileSuffix};
    for (int number = 2; !usable(candidate); ++number) {
        candidate.name = name + " (" + std::to_string(number) + ")";
        candidate.path = folder + candidate.name + startup::kCompanyFileSuffix;
    }
    return candidate;
}

const DatabaseInfo* CataloguedAs(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue)
{
    const DatabaseInfo* byName = nullptr;
    for (const DatabaseInfo& entry : catalogue) {
        if (entry.path == candidate.path) {
            return &entry;
        }
        if (byName == nullptr && entry.name == candidate.name) {
            byName = &entry;
        }
    }
    return byName;
}

std::filesystem::file_type WhatIsAt(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // A path that cannot be looked at counts as taken.
    return error && status.type() != std::filesystem::file_type::not_found
               ? std::filesystem::file_type::unknown
               : status.type();
}

bool DatabaseNameIsFree(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue)
{
    return WhatIsAt(candidate.path) == std::filesystem::file_type::not_found &&
           CataloguedAs(candidate, catalogue) == nullptr;
}

FileClaim ClaimNewFile(const std::string& path)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == EEXIST ? FileClaim::Taken : FileClaim::Failed;
    }
    ::close(fd);
    return FileClaim::Claimed;
}

} // namespace lw

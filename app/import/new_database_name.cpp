/*
 * Chooses the name and file of a new company database: the company's name is cleaned, cut to fit a
 * file name, then tried bare and as numbered copies until a caller-supplied check accepts one.
 * DatabaseNameUse is such a check, rejecting a candidate whose path or name is catalogued or whose
 * path holds anything. ClaimNewFile then creates the chosen file exclusively, so a name found free
 * is also held on disk.
 */
#include "app/import/new_database_name.h"

#include "app/common/validators.h"
#include "app/state/application.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lw {

namespace {

std::string CopyName(const std::string& name, int number)
{
    // Number 1 gives the bare name, so the first candidate has no suffix; 2 gives "<name> (2)".
    return number < 2 ? name : name + " (" + std::to_string(number) + ")";
}

} // namespace

std::string CompanyDatabaseName(const std::string& companyName)
{
    return SanitizeIdentifier(QString::fromStdString(companyName)).toStdString();
}

std::string NameThatFitsAFile(const std::string& name)
{
    // The journal SQLite keeps beside the file is named after it, a few
    // bytes longer: it must fit as well, or the database cannot be written.
    static constexpr const char* kJournalSuffix = "-journal";
    // The widest copy suffix is reserved for every candidate, so each name from one base still
    // fits with its journal, whatever its number.
    const std::size_t room = NAME_MAX - CopyName(std::string(), kLastCopyNumber).size() -
                             std::strlen(startup::kCompanyFileSuffix) - std::strlen(kJournalSuffix);
    if (name.size() <= room) {
        return name;
    }
    std::size_t end = room;
    // Never end inside a character: back up over its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

NameSearch
FirstUsableDatabaseName(const std::string& folder, const std::string& name,
                        const std::function<NameUse(const NewDatabaseName&, std::error_code&)>& usable)
{
    const std::string base = NameThatFitsAFile(name);
    NameSearch search;
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        NewDatabaseName candidate;
        candidate.name = CopyName(base, number);
        candidate.path = folder + candidate.name + startup::kCompanyFileSuffix;
        std::error_code error;
        // `usable` fills `error`; a Failed answer ends the search at once, without trying later
        // numbers.
        switch (usable(candidate, error)) {
        case NameUse::Usable:
            search.found = true;
            search.name = std::move(candidate);
            return search;
        case NameUse::Taken:
            break;
        case NameUse::Failed:
            search.failure = "The folder of the new database cannot be searched for a free name (" +
                             (error ? error.message() : std::string("unknown error")) + "):\r\n\t" + folder;
            return search;
        }
    }
    search.failure =
        "No free name is left for the new database \"" + base + "\" in the folder:\r\n\t" + folder;
    return search;
}

const DatabaseInfo* CataloguedAs(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue)
{
    const DatabaseInfo* byName = nullptr;
    for (const DatabaseInfo& entry : catalogue) {
        // A path match is returned at once, even after an earlier name match, so the path wins.
        if (entry.path == candidate.path) {
            return &entry;
        }
        if (byName == nullptr && entry.name == candidate.name) {
            byName = &entry;
        }
    }
    return byName;
}

std::filesystem::file_type WhatIsAt(const std::string& path, std::error_code& error)
{
    error.clear();
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // A missing path is an answer, not a failure: any error reported alongside it is cleared.
    if (status.type() == std::filesystem::file_type::not_found) {
        error.clear();
        return std::filesystem::file_type::not_found;
    }
    return error ? std::filesystem::file_type::unknown : status.type();
}

NameUse DatabaseNameUse(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue,
                        std::error_code& error)
{
    const std::filesystem::file_type there = WhatIsAt(candidate.path, error);
    if (error) {
        return NameUse::Failed;
    }
    // symlink_status reports a dangling link as a symlink, so it counts as Taken.
    return there == std::filesystem::file_type::not_found && CataloguedAs(candidate, catalogue) == nullptr
               ? NameUse::Usable
               : NameUse::Taken;
}

FileClaim ClaimNewFile(const std::string& path)
{
    int fd = -1;
    do {
        // O_EXCL makes the call fail when anything is at the path, and O_NOFOLLOW keeps a link
        // there from being followed; an interrupted call is retried.
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return errno == EEXIST ? FileClaim::Taken : FileClaim::Failed;
    }
    ::close(fd);
    return FileClaim::Claimed;
}

} // namespace lw

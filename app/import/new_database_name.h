#pragma once
// The name and file of a new company database of the year. Names cleaned from
// two companies' names can be equal ("Acme, Inc." and "Acme. Inc." both give
// "Acme_ Inc_"); each new database still gets a name and a file of its own,
// and its automatic backups, named after it, stay its own.

#include "library/records/database_info.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lw {

struct NewDatabaseName {
    std::string name; // as the catalogue shows it and the database stores it
    std::string path; // the folder, the name and " 2025.db"
};

// The first of the names `name`, "<name> (2)", "<name> (3)"... (the rule of
// copies kept beside an earlier file) that `usable` accepts, with its file in
// `folder` (which ends in a separator).
NewDatabaseName FirstUsableDatabaseName(const std::string& folder, const std::string& name,
                                        const std::function<bool(const NewDatabaseName&)>& usable);

// The catalogue entry with this path, or else one with this name; null when
// neither is catalogued.
const DatabaseInfo* CataloguedAs(const NewDatabaseName& candidate,
                                 const std::vector<DatabaseInfo>& catalogue);

// What is at the path, without following a link: not_found when nothing is,
// unknown when the path cannot be looked at.
std::filesystem::file_type WhatIsAt(const std::string& path);

// Whether nothing has the candidate yet: no catalogue entry with its path or
// its name, and nothing at its path, not even a dangling link.
bool DatabaseNameIsFree(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue);

// Creates an empty file at the path, only when nothing is there: the file is
// claimed for a new database at once, so that another program making one at
// the same moment never writes into it.
enum class FileClaim { Claimed, Taken, Failed };
FileClaim ClaimNewFile(const std::string& path);

} // namespace lw

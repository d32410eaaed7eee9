#pragma once
// The name and file of a new company database of the year. Names cleaned from
// two companies' names can be equal ("Acme, Inc." and "Acme. Inc." both give
// "Acme_ Inc_"); each new database still gets a name and a file of its own,
// and its automatic backups, named after it, stay its own.

#include "app/common/file_copy.h"
#include "library/records/database_info.h"

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace lw {

struct NewDatabaseName {
    std::string name; // as the catalogue shows it and the database stores it
    std::string path; // the folder, the name and " 2025.db"
};

// What a name search makes of one candidate.
enum class NameUse {
    Usable,
    Taken,  // try the next name
    Failed, // the folder cannot be searched: stop
};

// The outcome of a name search: the name found, or why there is none.
struct NameSearch {
    bool found = false;
    NewDatabaseName name;
    std::string failure; // when not found: the reason and the folder, one line each
};

// The name of a new company's database, made from the company's name: every
// character other than letters, digits, spaces, "-" and "_" becomes "_"
// ("A/B Corp." gives "A_B Corp_"), surrounding spaces go, and "_" goes in
// front of a leading digit ("3M" gives "_3M"). The file is this name followed
// by " 2025.db", or the next free "<name> (2)", "<name> (3)"...
std::string CompanyDatabaseName(const std::string& companyName);

// The name cut, on a character boundary, so that "<name> (999) 2025.db" and
// its journal beside it fit in a file name; a name that fits already is
// returned as it is.
std::string NameThatFitsAFile(const std::string& name);

// The first of the names `name`, "<name> (2)", "<name> (3)"... up to
// kLastCopyNumber (the rule of copies kept beside an earlier file) that
// `usable` accepts, with its file in `folder` (which ends in a separator).
// A name too long for a file is cut first. `usable` says Failed with the
// error when a candidate's path cannot be looked at; the search then stops
// and says why, naming the folder, as it does when every number is taken.
NameSearch
FirstUsableDatabaseName(const std::string& folder, const std::string& name,
                        const std::function<NameUse(const NewDatabaseName&, std::error_code&)>& usable);

// The catalogue entry with this path, or else one with this name; null when
// neither is catalogued.
const DatabaseInfo* CataloguedAs(const NewDatabaseName& candidate,
                                 const std::vector<DatabaseInfo>& catalogue);

// What is at the path, without following a link: not_found when nothing is.
// When the path cannot be looked at for another reason (a folder without
// search permission, a path too long), `error` says why and the answer is
// unknown.
std::filesystem::file_type WhatIsAt(const std::string& path, std::error_code& error);

// Whether nothing has the candidate yet: no catalogue entry with its path or
// its name, and nothing at its path, not even a dangling link. Failed with
// the error when the path cannot be looked at.
NameUse DatabaseNameUse(const NewDatabaseName& candidate, const std::vector<DatabaseInfo>& catalogue,
                        std::error_code& error);

// Creates an empty file at the path, only when nothing is there: the file is
// claimed for a new database at once, so that another program making one at
// the same moment never writes into it.
enum class FileClaim { Claimed, Taken, Failed };
FileClaim ClaimNewFile(const std::string& path);

} // namespace lw

#pragma once
// The names of the employers stored in a company database file that is not
// the open one, for the search of a company name across the catalogue. The
// file is read through a read-only connection of its own: no schema is
// created or migrated, no login is made, and the file is left as it was.

#include "library/records/lw_export.h"

#include <optional>
#include <string>
#include <vector>

namespace lw {

// Every Form 1094-B filer name and then every Form 1094-C employer name of the
// file, as stored (text that is not UTF-8 read as Windows-1252). A file
// without one of the two tables lists the other; nullopt when the file cannot
// be opened or read.
LW_API std::optional<std::vector<std::string>> ReadEmployerNames(const std::string& path);

// One employer of a file as a list shows it.
struct StoredEmployer {
    bool ale = false; // a Form 1094-C employer; else a Form 1094-B filer
    int key = -1;
    std::string name;
    std::string ein; // descrambled
};

// Every Form 1094-B filer and then every Form 1094-C employer of the file,
// each in key order, read with one narrow query per table. A file without
// one of the two tables lists the other; nullopt when the file cannot be
// read whole.
LW_API std::optional<std::vector<StoredEmployer>> ReadEmployers(const std::string& path);

} // namespace lw

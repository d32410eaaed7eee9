#pragma once
// What identifies the contents of the open company database as they stand:
// which open of a file they belong to, the rows changed through its
// connection (apart from the file's own marks: in use, backup, a login's
// stored password form, which no list shows) and the commits other
// connections made to the file. While the stamp stays equal, nothing in the
// file changed, and a list read from it earlier is still what the file holds.
// A closed database, or one whose stamp cannot be read, has the zero stamp,
// which stands for contents not known.

#include <cstdint>

struct CompanyContentStamp {
    std::uint64_t open = 0;
    std::int64_t changes = 0;
    std::int64_t version = 0;

    bool operator==(const CompanyContentStamp&) const = default;
};

#pragma once
// Whether a company database file may take the place of another: read
// through a connection that can only read, so the file is never created,
// migrated or changed by the check.

#include "library/records/lw_export.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lw {

// The first check a file fails, in the order they are made.
enum class CompanyFileProblem {
    None,
    Empty,              // no bytes at all (or no file)
    NotDatabase,        // not a SQLite database
    Damaged,            // the integrity check found faults
    NotCompanyDatabase, // no version row
    NewerVersion,       // a schema version this edition does not know
    HoldsCode,          // a trigger or view of its own (detail names it)
    OtherSchema,        // tables or columns not those of its version (detail names one)
};

struct CompanyFileCheck {
    CompanyFileProblem problem = CompanyFileProblem::None;
    int version = 0;    // the schema version the file states, 0 when it states none
    int logins = 0;     // the rows of its logins table
    std::string detail; // the object, table or column a HoldsCode or OtherSchema file is refused for
};

// Opens the file read-only and checks, in order: it has bytes, it is a
// SQLite database, `pragma integrity_check` answers "ok", its `database` row
// states a version no newer than this edition's, it holds no trigger or view
// (the program keeps no SQL in its files), and its tables and columns are
// those of that version. Counts its logins. Nothing stored in the file runs.
LW_API CompanyFileCheck CheckCompanyFile(const std::string& path);

// The schema version the file's `database` row states, read through a
// connection that can only read and does not wait for another program's
// write; 0 when it states none or cannot be read now.
LW_API int StatedCompanyFileVersion(const std::string& path);

// Whether the file itself, read without the write-ahead log or journal
// beside it, passes `pragma integrity_check`: whether a copy that a log
// played in is damaged by the log or by the file.
LW_API bool FileAlonePassesIntegrityCheck(const std::string& path);

// Lets SQLite roll back the unfinished change that a hot journal beside the
// file holds (its writer stopped in the middle of a save), so that the file
// holds what was last saved. Only for a copy the program made and owns: the
// file is opened for writing. A journal that holds no unfinished change is
// left alone. True when the file could be read afterwards; else
// `systemError`, when given, holds the system's error behind the failure
// (ENOSPC for a full disk; 0 when none).
LW_API bool RollBackUnfinishedChange(const std::string& path, int* systemError = nullptr);

// Moves what a write-ahead log beside the database at `path` holds into the
// file itself and returns the file to rollback-journal mode, the log gone:
// for a private copy of a file last written in that mode, so that it holds
// all that was committed to it. False when the file cannot be opened or the
// log not moved; `logDamaged`, when given, then tells whether SQLite found
// the log, or the file it leads to, malformed (a damaged log, or one of
// another database) rather than failing to write, and `systemError` the
// system's error behind the failure (ENOSPC for a full disk; 0 when none).
LW_API bool SettleWriteAheadLog(const std::string& path, bool* logDamaged = nullptr,
                                int* systemError = nullptr);

// How long the reads below wait for a program that writes the file, unless
// told otherwise.
inline constexpr int kFileCheckWaitMs = 2000;

// The rows of the file's logins table; -1 when the file cannot be read.
LW_API int CountCompanyLogins(const std::string& path, int waitMs = kFileCheckWaitMs);

// Whose data a company database file holds: the database name it stores
// (NULL reads as empty) and the names of its companies of both families,
// sorted; `companyKeys` holds each company's name with its EIN as stored,
// sorted, to tell two files' companies apart, and `companyDetails` each
// company as a person tells them apart: its name, form family and EIN,
// sorted. `read` is false when the file cannot be read.
struct CompanyFileIdentity {
    bool read = false;
    std::string name;
    std::vector<std::string> companies;
    std::vector<std::string> companyKeys;
    std::vector<std::string> companyDetails;
};
LW_API CompanyFileIdentity ReadCompanyFileIdentity(const std::string& path, int waitMs = kFileCheckWaitMs);

// Every table of a database file with the rows it holds, by name; SQLite's
// statistics tables are left out, as they hold nothing of the file's own and
// come and go with the engine's upkeep. Read without running anything stored
// in the file. Nullopt when the file cannot be read.
using TableRowCounts = std::map<std::string, std::int64_t>;
LW_API std::optional<TableRowCounts> ReadTableRowCounts(const std::string& path);

// The path of the database an automatic backup was copied from; empty when
// the file does not say (any other file, or a backup made before the path
// was recorded) or cannot be read.
LW_API std::string ReadBackupOrigin(const std::string& path);

} // namespace lw

#pragma once
// A copy of a prior-year company database in the configuration folder. Start
// New Year opens and reads the copy in place of the user's file, so that the
// file itself is never opened, migrated or marked in use. The copy is this
// run's own work file (work_files.h), under a name no other run uses, and
// goes when the object goes.

#include "app/common/work_files.h"

#include <optional>
#include <string>
#include <vector>

namespace lw {

// The form family of a company: 1094-B (General) or 1094-C (ALE).
inline constexpr int kFamilyGeneral = 0;
inline constexpr int kFamilyAle = 1;

// One company of a prior-year database. Its family tells two companies of
// the same key apart.
struct PriorCompany {
    std::string name;
    int key = -1;
    int family = kFamilyGeneral;
    std::string ein;
};

// The companies of a company database file that is not open: its 1094-B
// filers, then its 1094-C employers, each in key order, both kinds of a file
// that holds both. Nullopt when the file cannot be read whole.
std::optional<std::vector<PriorCompany>> ReadPriorCompanies(const std::string& path);

class PriorYearStaging {
public:
    // Names this run's copy in the configuration folder of the year.
    PriorYearStaging();
    PriorYearStaging(const PriorYearStaging&) = delete;
    PriorYearStaging& operator=(const PriorYearStaging&) = delete;

    // Copies the file. False, and no copy left, when the source is missing,
    // the copy fails or the copy is missing afterwards.
    bool CopyFrom(const std::string& source);
    const std::string& Path() const { return file_.Path(); }
    // Whether the file at the path is still the copy this run made: the same
    // file (device and inode), of the size and modification time it had when
    // the run last wrote it. A copy removed, or replaced by another file (an
    // empty database, another company's), is not; what it holds then is not
    // the prior year the run planned from.
    bool Unchanged() const;
    // Makes the copy the open company database (brought to the current
    // version). False, nothing open and nothing made, when the copy cannot
    // be opened or is not the run's copy any more: an empty database in its
    // place would read as a year with nothing in it.
    bool Open();
    // Closes the company database that Open made of the copy. Closing
    // writes the copy too, and that change is also the run's own.
    void Close();
    void Remove();

private:
    WorkFile file_;
    // The copy as the run left it: after the copy, and after each open,
    // which may bring it to the current version.
    struct Identity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long size = 0;
        long long modified[2] = {0, 0};
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> IdentityOf(const std::string& path);
    std::optional<Identity> identity_;
};

// One state of a file: which file it is, its size, when its bytes and its
// inode last changed, and the change counter a database keeps in its header.
// The system sets the inode's change time on every write, but a write
// through a shared mapping may leave the times as they were; the database
// counts every commit in its header whatever way it is written.
struct FileState {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modified[2] = {0, 0}; // seconds, nanoseconds
    long long changed[2] = {0, 0};
    unsigned long changeCounter = 0; // header bytes 24-27, big-endian; 0 for a file too short to have them
    bool operator==(const FileState&) const = default;
};

// The state of the regular file at the path; nullopt when there is none.
std::optional<FileState> StateOfFile(const std::string& path);

} // namespace lw

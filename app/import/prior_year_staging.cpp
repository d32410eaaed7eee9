#include "app/import/prior_year_staging.h"

#include "app/common/file_copy.h"
#include "app/state/app_globals.h"
#include "app/state/application.h"
#include "library/interface/employer_names.h"
#include "library/interface/larchwell_dir.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <system_error>

namespace lw {

namespace fs = std::filesystem;

PriorYearStaging::PriorYearStaging() : path_(StagingPath())
{
    Remove();
}

PriorYearStaging::~PriorYearStaging()
{
    Remove();
}

namespace {

// The database header's file change counter, taken from the file already
// open; 0 when the file is too short to hold one.
unsigned long ChangeCounter(int fd)
{
    std::array<unsigned char, 4> bytes{};
    ssize_t got = -1;
    do {
        got = ::pread(fd, bytes.data(), bytes.size(), 24);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(bytes.size())) {
        return 0;
    }
    return (static_cast<unsigned long>(bytes[0]) << 24) | (static_cast<unsigned long>(bytes[1]) << 16) |
           (static_cast<unsigned long>(bytes[2]) << 8) | bytes[3];
}

} // namespace

std::optional<FileState> StateOfFile(const std::string& path)
{
    if (path.empty()) {
        return std::nullopt;
    }
    // One open file for both reads, so that the counter and the times are
    // of the same file. Opened without blocking: a FIFO is not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const unsigned long counter = regular ? ChangeCounter(fd) : 0;
    ::close(fd);
    if (!regular) {
        return std::nullopt;
    }
    FileState state;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified[0] = st.st_mtim.tv_sec;
    state.modified[1] = st.st_mtim.tv_nsec;
    state.changed[0] = st.st_ctim.tv_sec;
    state.changed[1] = st.st_ctim.tv_nsec;
    state.changeCounter = counter;
    return state;
}

std::string PriorYearStaging::StagingPath()
{
    return larchwellDir(std::string(), startup::kTaxYear).GetConfigDir() + startup::kPriorCopyName;
}

bool PriorYearStaging::CopyFrom(const std::string& source)
{
    Remove();
    const bool copied =
        RegularFileExists(source) && CopyScratchFile(source, path_) && RegularFileExists(path_);
    if (!copied) {
        Remove();
    }
    return copied;
}

std::optional<std::vector<PriorCompany>> ReadPriorCompanies(const std::string& path)
{
    const std::optional<std::vector<StoredEmployer>> stored = ReadEmployers(path);
    if (!stored) {
        return std::nullopt;
    }
    std::vector<PriorCompany> companies;
    companies.reserve(stored->size());
    for (const StoredEmployer& employer : *stored) {
        companies.push_back(
            {employer.name, employer.key, employer.ale ? kFamilyAle : kFamilyGeneral, employer.ein});
    }
    return companies;
}

bool PriorYearStaging::Open() const
{
    return createDatabaseFacade.OpenScratchCopy(path_) == 1;
}

void PriorYearStaging::Remove()
{
    RemoveWithJournals(path_);
}

} // namespace lw

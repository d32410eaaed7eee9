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
#include <system_error>
#include <unistd.h>

namespace lw {

namespace fs = std::filesystem;

PriorYearStaging::PriorYearStaging()
    : file_(larchwellDir(std::string(), startup::kTaxYear).GetConfigDir(), kStagedStem)
{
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

bool PriorYearStaging::CopyFrom(const std::string& source)
{
    Remove();
    const bool copied =
        RegularFileExists(source) && CopyScratchFile(source, Path()) && RegularFileExists(Path());
    identity_ = copied ? IdentityOf(Path()) : std::nullopt;
    if (!identity_) {
        Remove();
        return false;
    }
    return true;
}

std::optional<PriorYearStaging::Identity> PriorYearStaging::IdentityOf(const std::string& path)
{
    const std::optional<FileState> state = StateOfFile(path);
    if (!state) {
        return std::nullopt;
    }
    return Identity{state->device, state->inode, state->size, {state->modified[0], state->modified[1]}};
}

bool PriorYearStaging::Unchanged() const
{
    return identity_ && IdentityOf(Path()) == identity_;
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

bool PriorYearStaging::Open()
{
    // The open makes a new database where no file is: the copy is looked at
    // before and after, and only the run's own copy counts.
    if (!Unchanged() || identity_->size == 0) {
        return false;
    }
    if (createDatabaseFacade.OpenScratchCopy(Path()) != 1) {
        return false;
    }
    const std::optional<Identity> opened = IdentityOf(Path());
    if (!opened || opened->device != identity_->device || opened->inode != identity_->inode) {
        createDatabaseFacade.dbclose();
        return false;
    }
    // Opening writes the copy (its in-use mark, a move to the current
    // version): that change is the run's own.
    identity_ = opened;
    return true;
}

void PriorYearStaging::Close()
{
    createDatabaseFacade.dbclose();
    const std::optional<Identity> closed = IdentityOf(Path());
    if (identity_ && closed && closed->device == identity_->device && closed->inode == identity_->inode) {
        identity_ = closed;
    } else {
        identity_.reset();
    }
}

void PriorYearStaging::Remove()
{
    identity_.reset();
    file_.Remove();
}

} // namespace lw

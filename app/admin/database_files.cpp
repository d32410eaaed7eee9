#include "app/admin/database_files.h"

#include "app/common/welcome_dialog.h"
#include "library/database/company_schema.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/file_names.h"
#include "platform/system/folders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw {

namespace fs = std::filesystem;

namespace testing {
int failingCopies = 0;
int failingDeletes = 0;
std::function<void(DiskStep step, const std::string& path)> diskSteps;
} // namespace testing

namespace {

// Counts down an injected failure; true when this step is to fail.
bool InjectedFailure(int& count)
{
    if (count <= 0) {
        return false;
    }
    --count;
    return true;
}

} // namespace

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return FileExists(a) && FileExists(b) && fs::equivalent(fs::path(a), fs::path(b), error) && !error;
}

namespace {

constexpr const char* kPartialSuffix = ".copying";

// The partial copy beside `target`: ".<name>.copying", the name cut short
// (never inside a character) when the whole would pass the longest file name
// a file system takes.
fs::path PartialCopyPath(const fs::path& target)
{
    std::string name = target.filename().string();
    const std::size_t room = lw::system::kMaxFileNameBytes - 1 - std::strlen(kPartialSuffix);
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return target.parent_path() / ("." + name + kPartialSuffix);
}

bool IsPartialCopy(const fs::path& path)
{
    const std::string name = path.filename().string();
    const std::string suffix = kPartialSuffix;
    return name.size() > suffix.size() + 1 && name.front() == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A file descriptor that is closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now; false when the close reports an error (a write that
    // failed late, on some file systems).
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Whether copy_file_range cannot copy between these two files at all (an
// older kernel, two file systems it does not copy between), so that reading
// and writing must.
bool KernelCopyUnsupported(int error)
{
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP;
}

// Writes the bytes of `from` to a new file at `part`. The kernel copies them
// where it can, sparing the trip through this process's memory; else they
// are read and written. The new file gets the mode every file the user makes
// gets (0666 less the umask), never the source's: a read-only backup must not
// make the database it replaces read-only.
bool CopyBytes(const fs::path& from, const fs::path& part)
{
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        return false;
    }
    Descriptor out(::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0) {
        return false;
    }
    constexpr std::size_t kKernelChunk = std::size_t{1} << 30;
    for (bool copiedSome = false;;) {
        const ssize_t copied = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kKernelChunk, 0);
        if (copied == 0) {
            return out.Close();
        }
        if (copied > 0) {
            copiedSome = true;
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        // Both offsets are where the last copied byte left them.
        if (copiedSome || !KernelCopyUnsupported(errno)) {
            return false;
        }
        break;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(out.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            done += put;
        }
    }
    return out.Close();
}

void Report(testing::DiskStep step, const fs::path& path)
{
    if (testing::diskSteps) {
        testing::diskSteps(step, path.string());
    }
}

// Waits until what was written to the file, or to the folder's list of
// names, is on the disk.
bool Flush(testing::DiskStep step, const fs::path& path)
{
    const int folder = step == testing::DiskStep::FlushFolder ? O_DIRECTORY : 0;
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | folder));
    const bool flushed = fd.get() >= 0 && ::fsync(fd.get()) == 0;
    if (flushed) {
        Report(step, path);
    }
    return flushed;
}

} // namespace

namespace {

// Whether a copy waits for the disk: a copy that takes a file's place does;
// a scratch copy, made again whenever it is needed, does not.
enum class Durability { Flushed, Scratch };

bool CopyThroughPartial(const std::string& from, const std::string& to,
                        const std::function<bool(const std::string& part)>& prepare, Durability durability)
{
    if (!FileExists(from)) {
        return false;
    }
    if (SameFile(from, to)) {
        return true;
    }
    if (InjectedFailure(testing::failingCopies)) {
        return false;
    }
    const bool flushed = durability == Durability::Flushed;
    const fs::path target(to);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // What an interrupted copy left in this folder is no copy.
    RemovePartialCopies(folder.string());
    const fs::path part = PartialCopyPath(target);
    std::error_code error;
    fs::remove(part, error);
    // A copy that takes a file's place is on the disk before it takes the
    // name, so that a power cut leaves the earlier file or the whole copy
    // there, never an empty one.
    if (!CopyBytes(fs::path(from), part) || (prepare && !prepare(part.string())) ||
        (flushed && !Flush(testing::DiskStep::FlushFile, part))) {
        fs::remove(part, error);
        return false;
    }
    // A rename over an existing file makes some file systems (ext4's
    // auto_da_alloc) write the new file out at once, as the flush it stands
    // in for; a scratch copy goes to a free name instead.
    if (!flushed) {
        fs::remove(target, error);
    }
    if (::rename(part.c_str(), target.c_str()) != 0) {
        fs::remove(part, error);
        return false;
    }
    Report(testing::DiskStep::Rename, target);
    // The new name reaches the disk with the folder. The copy is in place
    // whatever this answers; a file system that cannot flush a folder has
    // nothing more to do.
    if (flushed) {
        Flush(testing::DiskStep::FlushFolder, folder);
    }
    return true;
}

} // namespace

bool CopyFileIntoPlace(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string& part)>& prepare)
{
    return CopyThroughPartial(from, to, prepare, Durability::Flushed);
}

bool CopyScratchFile(const std::string& from, const std::string& to)
{
    return CopyThroughPartial(from, to, {}, Durability::Scratch);
}

void RemovePartialCopies(const std::string& folder)
{
    std::error_code error;
    for (fs::directory_iterator item(fs::path(folder), error), end; !error && item != end;
         item.increment(error)) {
        std::error_code ignored;
        if (IsPartialCopy(item->path()) && item->is_regular_file(ignored)) {
            fs::remove(item->path(), ignored);
        }
    }
}

std::string FreeFilePath(const std::string& folder, const std::string& fileName)
{
    const fs::path name(fileName);
    fs::path candidate = fs::path(folder) / name;
    for (int number = 2; FileExists(candidate.string()); ++number) {
        candidate = fs::path(folder) /
                    (name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string());
    }
    return candidate.string();
}

bool DeleteFile(const std::string& path)
{
    if (InjectedFailure(testing::failingDeletes)) {
        return false;
    }
    std::error_code error;
    return fs::remove(fs::path(path), error) && !error;
}

bool RenameFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    fs::rename(fs::path(from), fs::path(to), error);
    if (!error) {
        return true;
    }
    if (error != std::errc::cross_device_link || !CopyFileIntoPlace(from, to)) {
        return false;
    }
    if (!DeleteFile(from)) {
        // Leave one file, not two: the original stays where it was.
        std::error_code ignored;
        fs::remove(fs::path(to), ignored);
        return false;
    }
    return true;
}

bool MakeDataFolders(larchwellDir& folders)
{
    bool made = folders.Init();
    if (made && folders.firstRun) {
        WelcomeDialog welcome;
        welcome.showImportantInformation = false;
        welcome.DoModal();
        made = folders.Init1();
    }
    return made;
}

QString FolderAccessEnding(larchwellDir& folders, const char* breaks)
{
    const QString lineBreaks = QString::fromUtf8(breaks);
    if (FolderExists(folders.GetLarchwellDir())) {
        return QStringLiteral("the following directory and all of its sub-directories and files:") +
               lineBreaks + QString::fromStdString(folders.GetLarchwellDir());
    }
    if (folders.IsAtRoot()) {
        return QStringLiteral("the local hard drive (usually 'Local Disk (C:)')");
    }
    return QStringLiteral("the following directory:") + lineBreaks +
           QString::fromStdString(folders.GetBaseDir());
}

QString CompanyFileProblemText(CompanyFileProblem problem, const QString& subject, int version,
                               const std::string& detail)
{
    struct Row {
        CompanyFileProblem problem;
        // %1 the subject, %2 the version it states, %3 this edition's, %4 the
        // object, table or column that failed the check
        const char* text;
    };
    static const Row kRows[] = {
        {CompanyFileProblem::Empty, "%1 is an empty file."},
        {CompanyFileProblem::NotDatabase, "%1 is not a Larchwell 1095 database."},
        {CompanyFileProblem::Damaged, "%1 is damaged: the database integrity check found errors in it."},
        {CompanyFileProblem::NotCompanyDatabase, "%1 is not a Larchwell 1095 company database: it states no "
                                                 "database version."},
        {CompanyFileProblem::NewerVersion, "%1 was made by a newer edition of Larchwell 1095 (database "
                                           "version %2). This edition reads databases "
                                           "of version %3 and older."},
        {CompanyFileProblem::HoldsCode,
         "%1 holds SQL of its own, which no Larchwell 1095 database holds: %4."},
        {CompanyFileProblem::OtherSchema,
         "%1 states database version %2, but its tables are not those of that "
         "version: %4"},
    };
    for (const Row& row : kRows) {
        if (row.problem == problem) {
            return QString::fromUtf8(row.text)
                .replace(QStringLiteral("%1"), subject)
                .replace(QStringLiteral("%2"), QString::number(version))
                .replace(QStringLiteral("%3"), QString::number(lw::schema::kCurrentVersion))
                .replace(QStringLiteral("%4"), QString::fromStdString(detail));
        }
    }
    return {};
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

} // namespace lw

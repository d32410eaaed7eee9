#include "app/admin/database_files.h"

#include "app/common/welcome_dialog.h"
#include "library/database/company_schema.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/folders.h"

#include <filesystem>
#include <system_error>

namespace lw {

namespace fs = std::filesystem;

namespace testing {
int failingCopies = 0;
int failingDeletes = 0;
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

fs::path PartialCopyPath(const fs::path& target)
{
    return target.parent_path() / ("." + target.filename().string() + kPartialSuffix);
}

bool IsPartialCopy(const fs::path& path)
{
    const std::string name = path.filename().string();
    const std::string suffix = kPartialSuffix;
    return name.size() > suffix.size() + 1 && name.front() == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

bool CopyFileIntoPlace(const std::string& from, const std::string& to,
                       const std::function<bool(const std::string& part)>& prepare)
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
    const fs::path target(to);
    const fs::path part = PartialCopyPath(target);
    std::error_code error;
    fs::remove(part, error);
    error.clear();
    if (!fs::copy_file(fs::path(from), part, fs::copy_options::overwrite_existing, error) || error ||
        (prepare && !prepare(part.string()))) {
        fs::remove(part, error);
        return false;
    }
    fs::rename(part, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return false;
    }
    return true;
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

QString CompanyFileProblemText(CompanyFileProblem problem, const QString& subject, int version)
{
    struct Row {
        CompanyFileProblem problem;
        const char* text; // %1 the subject, %2 the version it states, %3 this edition's
    };
    static const Row kRows[] = {
        {CompanyFileProblem::Empty, "%1 is an empty file."},
        {CompanyFileProblem::NotDatabase, "%1 is not a Larchwell 1095 database."},
        {CompanyFileProblem::Damaged, "%1 is damaged: the database integrity check found errors in it."},
        {CompanyFileProblem::NotCompanyDatabase, "%1 is not a Larchwell 1095 company database: tables that "
                                                 "every company database holds are missing."},
        {CompanyFileProblem::NewerVersion, "%1 was made by a newer edition of Larchwell 1095 (database "
                                           "version %2). This edition reads databases "
                                           "of version %3 and older."},
    };
    for (const Row& row : kRows) {
        if (row.problem == problem) {
            return QString::fromUtf8(row.text)
                .replace(QStringLiteral("%1"), subject)
                .replace(QStringLiteral("%2"), QString::number(version))
                .replace(QStringLiteral("%3"), QString::number(lw::schema::kCurrentVersion));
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

#include "app/admin/database_files.h"

#include "app/shell/welcome_dialog.h"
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

bool CopyFileIntoPlace(const std::string& from, const std::string& to)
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
    const fs::path part = target.parent_path() / ("." + target.filename().string() + ".copying");
    std::error_code error;
    fs::remove(part, error);
    error.clear();
    if (!fs::copy_file(fs::path(from), part, fs::copy_options::overwrite_existing, error) || error) {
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

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

} // namespace lw

/*
 * Builds the folder paths of one tax year from a base folder and a year, and creates them.
 * SetBaseDir normalises the base once, and each getter appends one folder to the path of the one
 * above it, so a new base or year shows in every path at the next call. Init and Init1 run
 * MakeBase, then MakeFolders; MakeBase clears the two failure fields first, so afterwards they
 * describe only that call.
 */
#include "library/interface/larchwell_dir.h"

#include "platform/system/folders.h"

namespace {
constexpr char kSep = '/';
// The slashes on both sides make only a whole folder named Larchwell match, not a name that merely
// contains it.
const std::string kMakerMarker = "/Larchwell/";
} // namespace

larchwellDir::larchwellDir(std::string base, int newYear)
{
    SetBaseDir(std::move(base));
    year = newYear;
}

void larchwellDir::SetBaseDir(std::string base)
{
    if (base.empty()) {
        // An empty documents folder leaves the base empty here, and the separator below turns it
        // into the root.
        base = lw::DocumentsFolder();
    }
    // A base chosen inside an existing tree is cut back to the folder that
    // holds the maker folder.
    if (const auto found = base.find(kMakerMarker); found != std::string::npos) {
        // For example "/home/u/Docs/Larchwell/1095/2025" is cut to "/home/u/Docs", and
        // "/Larchwell/x" to "", which becomes "/".
        base.resize(found);
    }
    if (base.empty() || base.back() != kSep) {
        base.push_back(kSep);
    }
    baseDir = std::move(base);
}

std::string larchwellDir::GetBaseDir()
{
    return baseDir;
}

void larchwellDir::SetYear(int newYear)
{
    year = newYear;
}

int larchwellDir::GetYear()
{
    return year;
}

std::string larchwellDir::GetLarchwellDir()
{
    return baseDir + "Larchwell" + kSep;
}

std::string larchwellDir::GetAppDir()
{
    return GetLarchwellDir() + "1095" + kSep;
}

std::string larchwellDir::GetDir()
{
    return GetAppDir() + std::to_string(year) + kSep;
}

std::string larchwellDir::GetDir_PriorYear()
{
    year = 2024;
    return GetDir();
}

std::string larchwellDir::GetConfigDir()
{
    return GetDir() + "__Configuration" + kSep;
}

std::string larchwellDir::GetBackupsDir()
{
    return GetDir() + "_Backups" + kSep;
}

std::string larchwellDir::GetAutoBackupsDir()
{
    return GetBackupsDir() + "_Auto_Backups" + kSep;
}

std::string larchwellDir::GetReportsDir()
{
    return GetDir() + "_Reports" + kSep;
}

bool larchwellDir::MakeBase()
{
    failedFolder.clear();
    failureReason.clear();
    return lw::MakeFolderPath(baseDir, &failedFolder, &failureReason);
}

bool larchwellDir::MakeFolders(std::initializer_list<std::string> folders)
{
    // Every folder is tried even after one fails, so that as much of the tree
    // as possible exists; the result says whether all of it does, and the
    // first failure is the one reported.
    bool all = true;
    for (const std::string& folder : folders) {
        std::string reason;
        // The MakeFolder call stays left of `&& all`, so it still runs after a failure; only the
        // first failure is recorded.
        if (!lw::MakeFolder(folder, &reason) && all) {
            all = false;
            failedFolder = folder;
            failureReason = reason;
        }
    }
    return all;
}

bool larchwellDir::Init()
{
    if (!MakeBase()) {
        return false;
    }
    if (!MakeFolders({GetLarchwellDir()})) {
        return false;
    }
    // A missing application folder counts as a first run, and no year folders are made.
    if (!lw::FolderExists(GetAppDir())) {
        firstRun = true;
        return true;
    }
    firstRun = false;
    return MakeFolders({GetDir(), GetConfigDir(), GetBackupsDir(), GetAutoBackupsDir(), GetReportsDir()});
}

bool larchwellDir::Init1()
{
    if (!MakeBase()) {
        return false;
    }
    return MakeFolders({GetLarchwellDir(), GetAppDir(), GetDir(), GetConfigDir(), GetBackupsDir(),
                        GetAutoBackupsDir(), GetReportsDir()});
}

bool larchwellDir::IsAtRoot()
{
    return baseDir == "/";
}

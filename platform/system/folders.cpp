#include "platform/system/folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace lw {
namespace {

// Reads KEY="$HOME/..." from the user-dirs file.
std::string FromUserDirs(const std::string& home, std::string_view key)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = (configHome != nullptr && *configHome == '/') ? configHome : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=') {
            continue;
        }
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.rfind("$HOME", 0) == 0) {
            value = home + value.substr(5);
        }
        return value.empty() || value.front() != '/' ? std::string() : value;
    }
    return {};
}

// One of the XDG user folders: the variable, the user-dirs file, then the
// folder of that name in the home folder.
std::string UserFolder(const char* variable, const char* fallbackName)
{
    if (const char* folder = std::getenv(variable); folder != nullptr && *folder == '/') {
        return folder;
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        return tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    }
    if (std::string fromFile = FromUserDirs(home, variable); !fromFile.empty()) {
        return fromFile;
    }
    return home + "/" + fallbackName;
}

} // namespace

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

std::string DocumentsFolder()
{
    return UserFolder("XDG_DOCUMENTS_DIR", "Documents");
}

std::string DesktopFolder()
{
    return UserFolder("XDG_DESKTOP_DIR", "Desktop");
}

bool MakeFolder(const std::string& path, std::string* reason)
{
    if (::mkdir(path.c_str(), 0755) == 0) {
        return true;
    }
    const int error = errno;
    if (FolderExists(path)) {
        return true;
    }
    if (reason != nullptr) {
        // A file of that name answers "File exists", which does not say why.
        *reason = error == EEXIST ? std::string("A file of that name is in the way") : std::strerror(error);
    }
    return false;
}

bool MakeFolderPath(const std::string& path, std::string* failed, std::string* reason)
{
    // Each folder from the top down, so that the one that fails is named.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (!folder.empty() && folder.back() != '/' && !MakeFolder(folder, reason)) {
            if (failed != nullptr) {
                *failed = folder;
            }
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : program.parent_path().string();
}

} // namespace lw

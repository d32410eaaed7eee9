#include "platform/system/folders.h"

#include <cstdlib>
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

bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) == 0) {
        return true;
    }
    return FolderExists(path);
}

bool FolderExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace lw

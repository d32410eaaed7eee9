#include "platform/system/folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace lw {
namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from the user-dirs file.
std::string DocumentsFromUserDirs(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config = (configHome != nullptr && *configHome == '/') ? configHome : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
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

} // namespace

std::string DocumentsFolder()
{
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents != nullptr && *documents == '/') {
        return documents;
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        return tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
    }
    if (std::string fromFile = DocumentsFromUserDirs(home); !fromFile.empty()) {
        return fromFile;
    }
    return home + "/Documents";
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

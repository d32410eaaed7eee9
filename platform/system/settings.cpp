#include "platform/system/settings.h"

#include "platform/system/folders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::settings {
namespace {

namespace fs = std::filesystem;

using Section = std::map<std::string, std::string, std::less<>>;
using Tree = std::map<std::string, Section, std::less<>>;

std::string Escape(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out.push_back(ch);
        }
    }
    return out;
}

std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

Tree Parse(std::istream& in)
{
    Tree tree;
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == ';' || line[0] == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            current = &tree[line.substr(1, line.size() - 2)];
            continue;
        }
        const auto eq = line.find('=');
        if (current == nullptr || eq == std::string::npos) {
            continue;
        }
        (*current)[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
    return tree;
}

// A parsed file, re-read only when its path or modification time changes.
struct CachedFile {
    std::string path;
    timespec mtime{};
    bool present = false;
    Tree tree;
};

const Tree& Load(CachedFile& cache, const std::string& path)
{
    struct stat st {};
    const bool present = ::stat(path.c_str(), &st) == 0;
    if (cache.path == path && cache.present == present &&
        (!present ||
         (cache.mtime.tv_sec == st.st_mtim.tv_sec && cache.mtime.tv_nsec == st.st_mtim.tv_nsec))) {
        return cache.tree;
    }
    cache.path = path;
    cache.present = present;
    cache.mtime = present ? st.st_mtim : timespec{};
    cache.tree.clear();
    if (present) {
        std::ifstream in(path);
        cache.tree = Parse(in);
    }
    return cache.tree;
}

CachedFile& UserCache()
{
    static CachedFile cache;
    return cache;
}

CachedFile& DefaultsCache()
{
    static CachedFile cache;
    return cache;
}

unsigned long& WriteCount()
{
    static unsigned long count = 0;
    return count;
}

bool Save(const Tree& tree)
{
    const std::string path = UserFilePath();
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) {
            return false;
        }
        for (const auto& [key, section] : tree) {
            out << '[' << key << "]\n";
            for (const auto& [name, value] : section) {
                out << Escape(name) << '=' << Escape(value) << '\n';
            }
            out << '\n';
        }
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    // Force a re-read even when the file system's clock is coarse.
    UserCache().path.clear();
    ++WriteCount();
    return true;
}

bool IsBelow(std::string_view candidate, std::string_view key)
{
    return candidate.size() > key.size() + 1 && candidate.substr(0, key.size()) == key &&
           candidate[key.size()] == '\\';
}

} // namespace

std::string UserFilePath()
{
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::string(home) + "/.config";
    } else {
        base = "/tmp";
    }
    return base + "/Larchwell/larchwell.ini";
}

std::string DefaultsFilePath()
{
    if (const char* path = std::getenv("LARCHWELL_DEFAULTS"); path != nullptr && *path != '\0') {
        return path;
    }
    return ProgramFolder() + "/larchwell-defaults.ini";
}

unsigned long Generation()
{
    // The variables that place the files, as last seen; unset is told apart
    // from empty.
    static const char* const kPlaces[] = {"HOME", "XDG_CONFIG_HOME", "LARCHWELL_DEFAULTS"};
    static std::optional<std::string> seen[std::size(kPlaces)];
    static unsigned long moves = 0;
    bool moved = false;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        const char* now = std::getenv(kPlaces[i]);
        if (now == nullptr ? seen[i].has_value() : (!seen[i] || *seen[i] != now)) {
            seen[i] = now == nullptr ? std::nullopt : std::optional<std::string>(now);
            moved = true;
        }
    }
    if (moved) {
        ++moves;
    }
    // Both counts only grow, so their sum changes whenever either does.
    return moves + WriteCount();
}

std::optional<std::string> Value(std::string_view key, std::string_view name)
{
    for (CachedFile* cache : {&UserCache(), &DefaultsCache()}) {
        const Tree& tree = Load(*cache, cache == &UserCache() ? UserFilePath() : DefaultsFilePath());
        if (auto section = tree.find(key); section != tree.end()) {
            if (auto value = section->second.find(name); value != section->second.end()) {
                return value->second;
            }
        }
    }
    return std::nullopt;
}

std::string Value(std::string_view key, std::string_view name, std::string_view fallback)
{
    auto value = Value(key, name);
    return value ? *value : std::string(fallback);
}

bool SetValue(std::string_view key, std::string_view name, std::string_view value)
{
    Tree tree = Load(UserCache(), UserFilePath());
    tree[std::string(key)][std::string(name)] = std::string(value);
    return Save(tree);
}

bool DeleteValue(std::string_view key, std::string_view name)
{
    Tree tree = Load(UserCache(), UserFilePath());
    auto section = tree.find(key);
    if (section == tree.end() || section->second.erase(std::string(name)) == 0) {
        return false;
    }
    return Save(tree);
}

bool DeleteKey(std::string_view key)
{
    Tree tree = Load(UserCache(), UserFilePath());
    const auto before = tree.size();
    std::erase_if(tree, [key](const auto& entry) { return entry.first == key || IsBelow(entry.first, key); });
    return tree.size() != before && Save(tree);
}

bool CreateKey(std::string_view key)
{
    Tree tree = Load(UserCache(), UserFilePath());
    if (tree.count(key) != 0) {
        return true;
    }
    tree[std::string(key)];
    return Save(tree);
}

bool DeleteEmptyKey(std::string_view key)
{
    Tree tree = Load(UserCache(), UserFilePath());
    const bool hasSubKeys =
        std::any_of(tree.begin(), tree.end(), [key](const auto& entry) { return IsBelow(entry.first, key); });
    const auto own = tree.find(key);
    if (hasSubKeys || own == tree.end()) {
        return false;
    }
    tree.erase(own);
    // A key that existed only through this one keeps existing, empty.
    if (const auto cut = key.rfind('\\'); cut != std::string_view::npos) {
        const std::string_view parent = key.substr(0, cut);
        const bool parentLeft = std::any_of(tree.begin(), tree.end(), [parent](const auto& entry) {
            return entry.first == parent || IsBelow(entry.first, parent);
        });
        if (!parentLeft) {
            tree[std::string(parent)];
        }
    }
    return Save(tree);
}

bool KeyExists(std::string_view key)
{
    const Tree& tree = Load(UserCache(), UserFilePath());
    return std::any_of(tree.begin(), tree.end(),
                       [key](const auto& entry) { return entry.first == key || IsBelow(entry.first, key); });
}

std::vector<std::string> SubKeys(std::string_view key)
{
    const Tree& tree = Load(UserCache(), UserFilePath());
    std::vector<std::string> names;
    for (const auto& entry : tree) {
        if (!IsBelow(entry.first, key)) {
            continue;
        }
        std::string rest = entry.first.substr(key.size() + 1);
        rest = rest.substr(0, rest.find('\\'));
        if (std::find(names.begin(), names.end(), rest) == names.end()) {
            names.push_back(rest);
        }
    }
    return names;
}

std::vector<std::string> ValueNames(std::string_view key)
{
    const Tree& tree = Load(UserCache(), UserFilePath());
    std::vector<std::string> names;
    if (auto section = tree.find(key); section != tree.end()) {
        for (const auto& entry : section->second) {
            names.push_back(entry.first);
        }
    }
    return names;
}

} // namespace lw::settings

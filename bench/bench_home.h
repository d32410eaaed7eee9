#pragma once
// A benchmark runs in a new temporary folder that HOME, the XDG folders and the
// documents folder point at, so it never touches the user's own files. The
// folder is made in TMPDIR when that is set (a disk with room for large
// files), else in /tmp.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The folder, or "" (with the reason on stderr) when it cannot be made.
inline std::string MakeBenchHome(const char* name)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return {};
    }
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (pattern + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (pattern + "/.local/share").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (pattern + "/Documents").c_str(), 1);
    std::filesystem::create_directories(pattern + "/Documents");
    return pattern;
}

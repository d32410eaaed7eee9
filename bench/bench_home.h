#pragma once
// A benchmark runs in a new temporary folder that HOME, the XDG folders and the
// documents folder point at, so it never touches the user's own files. The
// folder is made in TMPDIR when that is set (a disk with room for large
// files), else in /tmp.

#include "platform/system/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// The counts given on the command line (each at least 1), else the defaults.
inline std::vector<int> CountsFromArgs(int argc, char** argv, std::vector<int> defaults)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::max(1, std::atoi(argv[i])));
    }
    return counts.empty() ? defaults : counts;
}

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
    // The [AIR] settings every manifest files: the shipped defaults leave them
    // to whoever installs the program, so a bench that e-files gives its own.
    const std::pair<const char*, const char*> air[] = {{"VendorFirstName", "Quinn"},
                                                       {"VendorLastName", "Bench"},
                                                       {"VendorPhone", "5550100300"},
                                                       {"SoftwareIdB", "25T0000011"},
                                                       {"SoftwareIdC", "25T0000012"}};
    for (const auto& [key, value] : air) {
        if (!lw::settings::SetValue("AIR", key, value)) {
            std::fprintf(stderr, "cannot write the setting [AIR] %s\n", key);
            return {};
        }
    }
    return pattern;
}

// A benchmark that writes an e-file's manifest names the software vendor and
// ids itself, in its home's own settings, so that it runs whatever the
// shipped settings hold. They name nobody: a filing made with them is a
// benchmark's only. False when they cannot be stored.
inline bool SetBenchAirSettings()
{
    const struct {
        const char* name;
        const char* value;
    } kValues[] = {
        {"VendorFirstName", "Bench"},  {"VendorLastName", "Run"},     {"VendorPhone", "5555550100"},
        {"SoftwareIdB", "25A0000001"}, {"SoftwareIdC", "25A0000002"},
    };
    for (const auto& setting : kValues) {
        if (!lw::settings::SetValue("AIR", setting.name, setting.value)) {
            std::fprintf(stderr, "cannot store the setting AIR/%s\n", setting.name);
            return false;
        }
    }
    return true;
}

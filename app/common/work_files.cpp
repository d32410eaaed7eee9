#include "app/common/work_files.h"

#include "app/common/file_copy.h"
#include "platform/system/file_names.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <system_error>
#include <unistd.h>

namespace lw {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkSuffix = ".lock";

// "~<process id>-<16 hex digits>": the process id tells a person whose file
// it is, the random part keeps a later process of the same id from taking
// the name. A forked child is a run of its own.
std::string RunTag()
{
    static std::mutex mutex;
    static pid_t owner = -1;
    static std::string tag;
    std::lock_guard<std::mutex> hold(mutex);
    if (owner != ::getpid()) {
        owner = ::getpid();
        std::random_device device;
        const unsigned long long random =
            (static_cast<unsigned long long>(device()) << 32) ^ static_cast<unsigned long long>(device());
        char text[48];
        std::snprintf(text, sizeof text, "~%ld-%016llx", static_cast<long>(owner), random);
        tag = text;
    }
    return tag;
}

std::string NextTag()
{
    static std::atomic<unsigned long> serial{0};
    return RunTag() + "-" + std::to_string(++serial);
}

bool StartsWith(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "." and a tag: "~", digits, "-", 16 hex digits, "-", digits.
bool IsTagPart(const std::string& text)
{
    unsigned long long random = 0;
    long pid = 0;
    unsigned long serial = 0;
    int used = 0;
    return StartsWith(text, ".~") &&
           std::sscanf(text.c_str(), ".~%ld-%16llx-%lu%n", &pid, &random, &serial, &used) == 3 &&
           static_cast<std::size_t>(used) == text.size();
}

// ".<target>.<tag>.copying": a hidden name that merely ends in ".copying"
// (a user's ".notes.copying") is no run's.
bool IsPartialName(const std::string& name)
{
    if (name.size() <= std::strlen(kPartialCopySuffix) + 1 || name.front() != '.' ||
        !EndsWith(name, kPartialCopySuffix)) {
        return false;
    }
    const std::string tagged = name.substr(0, name.size() - std::strlen(kPartialCopySuffix));
    const std::size_t tag = tagged.rfind(".~");
    return tag != std::string::npos && tag >= 1 && IsTagPart(tagged.substr(tag));
}

// The name of the work file a directory entry belongs to (itself, its
// journal or its mark); empty when it belongs to none.
std::string OwningWorkFile(std::string name)
{
    if (name.size() > 1 + std::strlen(kMarkSuffix) && name.front() == '.' && EndsWith(name, kMarkSuffix)) {
        name = name.substr(1, name.size() - 1 - std::strlen(kMarkSuffix));
    } else {
        for (const char* suffix : kJournalSuffixes) {
            if (EndsWith(name, suffix)) {
                name.resize(name.size() - std::strlen(suffix));
                break;
            }
        }
    }
    return IsWorkFileName(name) ? name : std::string();
}

} // namespace

std::string WorkFileName(const std::string& stem, const std::string& ending)
{
    return stem + "." + NextTag() + ending;
}

bool IsWorkFileName(const std::string& name)
{
    if (IsPartialName(name)) {
        return true;
    }
    for (const char* stem : {kStagedStem, kNewDatabaseStem}) {
        const std::string start = stem;
        if (StartsWith(name, start) && EndsWith(name, ".db") && name.size() >= start.size() + 3) {
            const std::string middle = name.substr(start.size(), name.size() - start.size() - 3);
            if (IsTagPart(middle)) {
                return true;
            }
        }
    }
    return false;
}

bool WorkFileRunGone(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    if (name.find("." + RunTag() + "-") != std::string::npos) {
        return false;
    }
    // A mark that cannot be read or asked may be a live run's.
    return lw::system::OpenElsewhere(path) == lw::system::OpenElsewhereAnswer::NotOpen;
}

void ClearWorkFilesOfGoneRuns(const std::string& folder, bool partialOnly)
{
    if (folder.empty()) {
        return;
    }
    std::set<std::string> found;
    std::error_code error;
    for (fs::directory_iterator item(fs::path(folder), error), end; !error && item != end;
         item.increment(error)) {
        std::error_code ignored;
        const std::string owner = OwningWorkFile(item->path().filename().string());
        // A folder or a link of that name is no file of a run.
        if (!owner.empty() && item->symlink_status(ignored).type() == fs::file_type::regular &&
            (!partialOnly || IsPartialName(owner))) {
            found.insert(owner);
        }
    }
    for (const std::string& name : found) {
        const std::string path = (fs::path(folder) / name).string();
        if (!WorkFileRunGone(path)) {
            continue;
        }
        std::error_code ignored;
        if (fs::symlink_status(path, ignored).type() != fs::file_type::directory) {
            RemoveWithJournals(path);
        }
        // Taken and let go, the mark of a run that is gone removes its file.
        lw::system::OpenFileMark mark;
        mark.Take(path);
    }
}

WorkFile::WorkFile(std::string path) : path_(std::move(path))
{
    // Marked before the file is there: a run that finds the file finds it held.
    mark_.Take(path_);
}

WorkFile::WorkFile(const std::string& folder, const std::string& stem)
    : WorkFile(folder + WorkFileName(stem, ".db"))
{
}

WorkFile WorkFile::PartialOf(const std::string& target)
{
    const fs::path file(target);
    std::string name = file.filename().string();
    const std::string tagged = "." + NextTag();
    // Its journal's name is the longest name the file makes.
    const std::size_t taken = 1 + tagged.size() + std::strlen(kPartialCopySuffix) + kLongestJournalSuffix;
    const std::size_t room =
        lw::system::kMaxFileNameBytes > taken ? lw::system::kMaxFileNameBytes - taken : 0;
    if (name.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return WorkFile((file.parent_path() / ("." + name + tagged + kPartialCopySuffix)).string());
}

WorkFile::~WorkFile()
{
    Remove();
}

bool WorkFile::Remove() const
{
    return RemoveWithJournals(path_);
}

} // namespace lw

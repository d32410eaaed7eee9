// The rules of a catalogue entry: database names and backup file names.
#include "library/records/database_info.h"
#include "platform/system/clock.h"
#include "platform/system/file_names.h"

#include <cstdio>
#include <filesystem>

namespace {

const std::string kCannotCreate = "Unable to create the 1095 Database.";

bool IsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

bool IsNameCharacter(char ch)
{
    return IsLetter(ch) || (ch >= '0' && ch <= '9') || ch == ' ' || ch == '-' || ch == '_';
}

// The reason goes in the caller's caption; the message only pads the last line.
std::string NameMessage(std::size_t indent)
{
    return "\n\r\n\r" + std::string(indent, ' ') + kCannotCreate;
}

// The shared name check: which rule failed, if any.
enum class NameProblem { None, Character, Start };

NameProblem CheckName(const std::string& name, std::string& message)
{
    for (char ch : name) {
        if (!IsNameCharacter(ch)) {
            message = NameMessage(53);
            return NameProblem::Character;
        }
    }
    if (name.empty() || !IsLetter(name.front())) {
        message = NameMessage(56);
        return NameProblem::Start;
    }
    return NameProblem::None;
}

// A database made before every new database was given a name stores none;
// its backups are named after its file, so that two such databases never
// replace each other's: "/data/Acme_ Inc_ 2025.db" gives "Acme_ Inc_".
std::string NameFromFile(const std::string& path, int year)
{
    std::string stem = std::filesystem::path(path).stem().string();
    const std::string yearSuffix = " " + std::to_string(year);
    if (stem.size() > yearSuffix.size() && stem.ends_with(yearSuffix)) {
        stem.resize(stem.size() - yearSuffix.size());
    }
    return stem;
}

} // namespace

bool DatabaseInfo::ValidateName(std::string& message, std::string& startError, std::string& charError)
{
    startError.clear();
    charError.clear();
    switch (CheckName(name, message)) {
    case NameProblem::Character:
        charError = "Yes error";
        return false;
    case NameProblem::Start:
        startError = "Yes error";
        return false;
    case NameProblem::None:
        break;
    }
    return true;
}

bool DatabaseInfo::REValidateName(std::string& message, std::string& charError, std::string& startError)
{
    return ValidateName(message, startError, charError);
}

std::string DatabaseInfo::BackupName(bool automatic)
{
    const lw::TimeParts today = lw::LocalParts(lw::Now());
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%d", today.tm.tm_mon + 1, today.tm.tm_mday,
                  today.tm.tm_year + 1900 - 2000);
    const std::string rest =
        " " + std::to_string(year) + (automatic ? " Auto-Backup " : " Backup ") + date + ".db";
    // The name comes from a catalogue row: it is cleaned like every file name
    // made from data, and cut so that the whole name fits a file system, with
    // room left for the " (999)" a second copy of the day takes.
    constexpr std::size_t kCopyNumberRoom = 6;
    const std::size_t room = lw::system::kMaxFileNameBytes - rest.size() - kCopyNumberRoom;
    std::string base = lw::system::CleanFileName(name, room);
    if (base.empty()) {
        base = lw::system::CleanFileName(NameFromFile(path, year), room);
    }
    return base + rest;
}

bool DatabaseInfo::IsNull()
{
    return name.empty() && path.empty() && fedId.empty() && year == 0 && !imported;
}

void DatabaseInfo::Nullify()
{
    // The federal id is kept: an entry nullified after its company was
    // identified does not read as empty.
    name.clear();
    path.clear();
    year = 0;
    testFile = 0;
    imported = false;
}

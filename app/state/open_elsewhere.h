#pragma once
// What the program says about a company file that another copy of it has
// open: before it replaces, renames or moves the file, and when a save fails
// because the file it has open was replaced or taken away meanwhile.

#include "library/records/records.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr const char* kOpenElsewhereHeading = "Another program has this database open.";
inline constexpr const char* kOpenElsewhereUnknownHeading =
    "Larchwell 1095 cannot tell whether another program has this database open.";
inline constexpr const char* kReplacedFileHeading = "This database's file was replaced.";
inline constexpr const char* kMovedFileHeading = "This database's file was renamed, moved or removed.";

// What is about to happen to a company file that another program may have
// open: another file put in its place, another database written into it
// (the file stays the one that program has open), a new name or folder.
enum class FileChange { Replace, WriteInto, Rename, Move };

// Before the company file at `path` is replaced, renamed or moved: when
// another program has it open, or it cannot be told whether one has, the
// user is told what that program meets and asked whether to go on anyway, No
// being the default. True when nobody else has it open or the user chose Yes.
bool ChangeGoesOn(const std::string& path, const QString& caption, FileChange change);

inline bool ReplaceGoesOn(const std::string& path, const QString& caption)
{
    return ChangeGoesOn(path, caption, FileChange::Replace);
}

// What became of the file the open company database was opened from.
enum class OpenFileFate {
    InPlace,  // its path still leads to it (or no database is open)
    Replaced, // another file is at its path
    Gone,     // nothing is at its path: renamed, moved or removed
};
OpenFileFate FateOfOpenFile();

// Where the open company database's file went when another program renamed
// or moved it and the Database List names it there (as another computer's
// Database Manager leaves the list on a shared folder): that entry of the
// list; an empty entry when the file is in place or the list has it nowhere.
DatabaseInfo OpenFileListedAs();
// "The Database List has the file now as" the entry's name, and its path.
QString ListedAsText(const DatabaseInfo& listed);

// What a refused save or import says when the open company database's file
// was replaced or taken away meanwhile; empty when it was not.
QString ReplacedFileText();

// `generic`, or the text above in its place when the file was replaced.
QString StoreRefusalText(const char* generic);

} // namespace lw

#pragma once
// File steps that the database dialogs share: existence and identity checks,
// copies that never leave half a file at their destination, renames that
// work across file systems, and the data folder tree with its first-run
// welcome.

#include "app/admin/file_copy.h"
#include "app/state/application.h"
#include "library/interface/company_file_check.h"

#include <QString>
#include <functional>
#include <string>

class larchwellDir;

namespace lw {

// The tax year of this edition: its folders, names and checks.
inline constexpr int kTaxYear = startup::kTaxYear;
// The copy of a chosen database file that is read and checked in its place.
inline constexpr const char* kStagingFileName = startup::kPriorCopyName;

// True when something exists at the path (a dangling link does not count).
bool FileExists(const std::string& path);

// True when both paths name one existing file, however they are written
// (links, "./", doubled separators).
bool SameFile(const std::string& a, const std::string& b);

// True when both paths are regular files holding the same bytes.
bool SameBytes(const std::string& a, const std::string& b);

// Deletes a file. True when it was there and is gone.
bool DeleteFile(const std::string& path);

// Renames a file; across file systems it copies (as above) and deletes the
// original. True when the file is at `to` and no longer at `from`.
bool RenameFile(const std::string& from, const std::string& to);

// What the path is when it is there but is no regular file ("a named pipe
// (FIFO)", "a character device"...), to be said in a refusal; empty for a
// regular file, a link to one, or nothing at all. Asking never opens it.
std::string NotRegularFileKind(const std::string& path);

// Makes a new file at `to` through `make`, which writes it whole at the path
// it is given: a partial name beside `to` that, once made and on the disk,
// is renamed to `to` unless a file has taken that name meanwhile. A make
// that fails or is stopped leaves only a partial file, which the next copy
// into the folder or the next start clears, never a half-made file under
// the name. True when `to` is the new file.
bool MakeFileThroughPartial(const std::string& to, const std::function<bool(const std::string& part)>& make);

// Creates the data folder tree of `folders`. When the maker folder has just
// been made, the welcome is shown first and the whole tree is then created.
// True when the tree exists.
bool MakeDataFolders(larchwellDir& folders);

// The end of the "Unable to initialize the Larchwell Directory." texts: the
// folder the user needs write access for. `breaks` goes between the words and
// the folder ("\r\n\r\n\t" or "\n\n\t").
QString FolderAccessEnding(larchwellDir& folders, const char* breaks);

// What a failed check of a company database file says, about `subject`
// ("The selected backup"); `version` is the version the file states and
// `detail` what the check found (CompanyFileCheck).
QString CompanyFileProblemText(CompanyFileProblem problem, const QString& subject, int version,
                               const std::string& detail = {});

// The text before the last "/" of a path (the whole text when it has none).
std::string FolderOfPath(const std::string& path);

namespace testing {
// The next so many copies (CopyFileIntoPlace) and deletes (DeleteFile) fail
// as a full disk or a locked file would make them fail.
extern int failingCopies;
extern int failingDeletes;

// The steps that put a copy (CopyFileIntoPlace) on the disk, told in the
// order they happen, each once it succeeded: the new file flushed, renamed
// to its name, then its folder flushed. A scratch copy (CopyScratchFile) is
// only renamed.
enum class DiskStep { FlushFile, Rename, FlushFolder };
extern std::function<void(DiskStep step, const std::string& path)> diskSteps;
} // namespace testing

} // namespace lw

#pragma once
// What the database dialogs share beyond the file steps of file_copy.h: the
// data folder tree with its first-run welcome and the texts of refusals.

#include "app/common/file_copy.h"
#include "app/state/application.h"
#include "library/interface/company_file_check.h"

#include <QString>
#include <functional>
#include <string>

class larchwellDir;

namespace lw {

// The tax year of this edition: its folders, names and checks.
inline constexpr int kTaxYear = startup::kTaxYear;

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

// What a copy of a company file says when the write-ahead log beside the
// file could not be read into it (UnreadableLogOfLastCopy), about `subject`
// ("The selected backup"); the caller names the log.
QString DamagedLogText(const QString& subject);
// The same, then the log named on a line of its own.
QString DamagedLogReason(const QString& subject, const std::string& log);

// The write-ahead log that the last copy of a company file (CopyScratchFile)
// played in, when the copy's check found the copy damaged (`problem`) while
// the file alone passes the integrity check: a log of another database, of
// the same page size, read into the file. Empty when the log is not to blame.
std::string LogThatDamagedLastCopy(CompanyFileProblem problem);

// The text before the last "/" of a path (the whole text when it has none).
std::string FolderOfPath(const std::string& path);

} // namespace lw

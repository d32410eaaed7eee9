/*
 * Helpers shared by the database dialogs. They create the data folder tree with its first-run
 * welcome and build the texts shown for folder-access failures, failed company-file checks and
 * damaged write-ahead logs. CompanyFileProblemText fills a fixed template by replacing
 * placeholders. LogThatDamagedLastCopy decides, from the last copy, whether the log beside a file
 * is to blame for the damage.
 */
#include "app/admin/database_files.h"

#include "app/common/welcome_dialog.h"
#include "library/database/company_schema.h"
#include "library/interface/company_file_check.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/file_names.h"
#include "platform/system/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lw {

bool MakeDataFolders(larchwellDir& folders)
{
    // The welcome appears only when Init succeeds and reports a first run. Init1 then completes
    // the tree, and its result becomes the outcome.
    bool made = folders.Init();
    if (made && folders.firstRun) {
        WelcomeDialog welcome;
        welcome.showImportantInformation = false;
        welcome.DoModal();
        made = folders.Init1();
    }
    return made;
}

QString FolderAccessEnding(larchwellDir& folders, const char* breaks)
{
    const QString lineBreaks = QString::fromUtf8(breaks);
    // Picks the narrowest folder the user must be given access to: the maker folder when it
    // exists, then the filesystem root when the tree sits at the root, otherwise the base folder.
    if (FolderExists(folders.GetLarchwellDir())) {
        return QStringLiteral("the following directory and all of its sub-directories and files:") +
               lineBreaks + QString::fromStdString(folders.GetLarchwellDir());
    }
    if (folders.IsAtRoot()) {
        return QStringLiteral("the top folder of this computer's file system, '/', and everything below it");
    }
    return QStringLiteral("the following directory:") + lineBreaks +
           QString::fromStdString(folders.GetBaseDir());
}

QString CompanyFileProblemText(CompanyFileProblem problem, const QString& subject, int version,
                               const std::string& detail)
{
    struct Row {
        CompanyFileProblem problem;
        // %1 the subject, %2 the version it states, %3 this edition's, %4 the
        // object, table or column that failed the check
        const char* text;
    };
    static const Row kRows[] = {
        {CompanyFileProblem::Empty, "%1 is an empty file."},
        {CompanyFileProblem::NotDatabase, "%1 is not a Larchwell 1095 database."},
        {CompanyFileProblem::Damaged, "%1 is damaged: the database integrity check found errors in it."},
        {CompanyFileProblem::NotCompanyDatabase, "%1 is not a Larchwell 1095 company database: it states no "
                                                 "database version."},
        {CompanyFileProblem::NewerVersion, "%1 was made by a newer edition of Larchwell 1095 (database "
                                           "version %2). This edition reads databases "
                                           "of version %3 and older."},
        {CompanyFileProblem::HoldsCode,
         "%1 holds SQL of its own, which no Larchwell 1095 database holds: %4."},
        {CompanyFileProblem::OtherSchema,
         "%1 states database version %2, but its tables are not those of that "
         "version: %4"},
    };
    // A linear search over the rows. A problem with no row gives an empty string. All four
    // placeholders are replaced in each text; one a text lacks changes nothing. Example:
    // NewerVersion with version 7 reads "... (database version 7). This edition reads databases of
    // version" followed by kCurrentVersion.
    for (const Row& row : kRows) {
        if (row.problem == problem) {
            return QString::fromUtf8(row.text)
                .replace(QStringLiteral("%1"), subject)
                .replace(QStringLiteral("%2"), QString::number(version))
                .replace(QStringLiteral("%3"), QString::number(lw::schema::kCurrentVersion))
                .replace(QStringLiteral("%4"), QString::fromStdString(detail));
        }
    }
    return {};
}

QString DamagedLogText(const QString& subject)
{
    return subject +
           QStringLiteral(
               "'s log (the \"-wal\" file beside it) is damaged or belongs to another database: the "
               "changes it holds cannot be read. To use what the file itself holds without them, move "
               "the log out of the file's folder first.");
}

QString DamagedLogReason(const QString& subject, const std::string& log)
{
    // After a blank line, the log path goes on a line of its own, indented by one tab.
    return DamagedLogText(subject) + QStringLiteral("\r\n\r\n\t") + QString::fromStdString(log);
}

std::string LogThatDamagedLastCopy(CompanyFileProblem problem)
{
    static constexpr std::string_view kLogEnding = "-wal";
    const std::string log = LogPlayedIntoLastCopy();
    // Only a copy found damaged is examined, and a log name no longer than "-wal" has no file name
    // in front of it.
    if (problem != CompanyFileProblem::Damaged || log.size() <= kLogEnding.size()) {
        return {};
    }
    // A log the file's own writer left holds pages that fit the file: where
    // the file alone is sound, its copy was damaged by the log.
    const std::string file = log.substr(0, log.size() - kLogEnding.size());
    return FileAlonePassesIntegrityCheck(file) ? log : std::string();
}

std::string FolderOfPath(const std::string& path)
{
    // Example: "/a/b.db" gives "/a", "b.db" gives "b.db", and "/b.db" gives an empty string.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

} // namespace lw

#include "app/state/open_elsewhere.h"

#include "app/common/file_copy.h"
#include "app/common/message_box.h"
#include "app/state/app_globals.h"

namespace lw {

namespace {

// What the other program meets after each change, and the question.
struct ChangeWords {
    FileChange change;
    const char* outcome;
    const char* question;
};

constexpr ChangeWords kChangeWords[] = {
    {FileChange::Replace,
     "Replaced now, that copy goes on working on the file it opened, and what it saves from then on is lost. "
     "Close the database there first.",
     "Replace it anyway?"},
    {FileChange::WriteInto,
     "Restored now, the backup is written into the file that copy has open: what it shows was read before, "
     "and what it saves from then on is kept, stored over the restored backup. Close the database there "
     "first.",
     "Restore it anyway?"},
    {FileChange::Rename,
     "Renamed now, that copy can save nothing more to it until the database is opened there again under its "
     "new name. Close the database there first.",
     "Rename it anyway?"},
    {FileChange::Move,
     "Moved now, that copy can save nothing more to it until the database is opened there again from its new "
     "folder. Close the database there first.",
     "Move it anyway?"},
};

const ChangeWords& WordsOf(FileChange change)
{
    for (const ChangeWords& words : kChangeWords) {
        if (words.change == change) {
            return words;
        }
    }
    return kChangeWords[0];
}

} // namespace

bool ChangeGoesOn(const std::string& path, const QString& caption, FileChange change)
{
    const int openElsewhere = createDatabaseFacade.CompanyFileOpenElsewhere(path);
    if (openElsewhere == 0) {
        return true;
    }
    // The mark another copy leaves beside the file could not be read or
    // asked: that copy may be working on the file as much as when it is seen.
    const bool known = openElsewhere == 1;
    const ChangeWords& words = WordsOf(change);
    const QString breakLine = QStringLiteral("\r\n");
    const QString found =
        known
            ? QStringLiteral("Another copy of Larchwell 1095, on this computer or on another one that "
                             "shares the folder, has this database open:")
            : QStringLiteral("The mark that another copy of Larchwell 1095, on this computer or on another "
                             "one that shares the folder, leaves beside a database it has open cannot be "
                             "read here for this database (it may be another user's, or the folder may keep "
                             "no locks):");
    SetMessageBoxText1(
        caption, QString::fromUtf8(known ? kOpenElsewhereHeading : kOpenElsewhereUnknownHeading),
        found + breakLine + breakLine + QStringLiteral("\t") + QString::fromStdString(path) + breakLine +
            breakLine + (known ? QString() : QStringLiteral("If another copy has it open:") + breakLine) +
            QString::fromUtf8(words.outcome) + breakLine + breakLine + QString::fromUtf8(words.question),
        kMessageQuestion);
    // Yes, No and Cancel, No the default: Enter leaves the file as it is.
    message1AltButtons = true;
    messageDefaultNo = true;
    return messageBox1.DoModal() == kAnswerButton1;
}

OpenFileFate FateOfOpenFile()
{
    if (createDatabaseFacade.CompanyFileReplaced() != 1) {
        return OpenFileFate::InPlace;
    }
    return FileExists(createDatabaseFacade.getpathcom()) ? OpenFileFate::Replaced : OpenFileFate::Gone;
}

DatabaseInfo OpenFileListedAs()
{
    if (FateOfOpenFile() != OpenFileFate::Gone) {
        return {};
    }
    // The list holds one row per database: told apart by the file itself,
    // not by its name, which is what changed.
    for (const DatabaseInfo& entry : createDatabaseFacade.SelectdatabaseList({})) {
        if (createDatabaseFacade.IsOpenCompanyFile(entry.path) == 1) {
            return entry;
        }
    }
    return {};
}

QString ListedAsText(const DatabaseInfo& listed)
{
    return QStringLiteral("The Database List has the file now as \"") + QString::fromStdString(listed.name) +
           QStringLiteral("\":\n\n\t") + QString::fromStdString(listed.path);
}

QString ReplacedFileText()
{
    const OpenFileFate fate = FateOfOpenFile();
    if (fate == OpenFileFate::InPlace) {
        return {};
    }
    const QString path = QStringLiteral("\n\n\t") + QString::fromStdString(createDatabaseFacade.getpathcom());
    const QString nothingSaved =
        QStringLiteral("\n\nNothing can be saved to the file opened here any more, and nothing was saved. ");
    if (fate == OpenFileFate::Gone) {
        const DatabaseInfo listed = OpenFileListedAs();
        if (!listed.path.empty()) {
            return QString::fromUtf8(kMovedFileHeading) + QStringLiteral("\n\n") +
                   QStringLiteral("Another program renamed or moved the file of the open database after it "
                                  "was opened here (for example in its Database Manager); nothing is at its "
                                  "path any more:") +
                   path + nothingSaved + ListedAsText(listed) +
                   QStringLiteral(
                       "\n\nClose the database, then choose 'Open Database' in the 'File' menu and "
                       "open \"") +
                   QString::fromStdString(listed.name) + QStringLiteral("\" there; enter the change again.");
        }
        return QString::fromUtf8(kMovedFileHeading) + QStringLiteral("\n\n") +
               QStringLiteral(
                   "Another program renamed, moved or removed the file of the open database after it "
                   "was opened here (for example in its Database Manager); nothing is at its path "
                   "any more:") +
               path + nothingSaved +
               QStringLiteral(
                   "Close the database, open the file under its new name or in its new folder (the "
                   "Database Manager's 'Locate Database' finds it), then enter the change again.");
    }
    return QString::fromUtf8(kReplacedFileHeading) + QStringLiteral("\n\n") +
           QStringLiteral("Another program replaced the file of the open database after it was opened here "
                          "(for example by restoring a backup or restarting the new year):") +
           path + nothingSaved +
           QStringLiteral("Close the database and open it again to work on the file now in its place, then "
                          "enter the change again.");
}

QString StoreRefusalText(const char* generic)
{
    const QString replaced = ReplacedFileText();
    return replaced.isEmpty() ? QString::fromUtf8(generic) : replaced;
}

} // namespace lw

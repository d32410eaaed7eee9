#include "app/import/new_year_messages.h"

#include "app/common/message_box.h"

#include <array>
#include <cstddef>

namespace lw {

namespace {

constexpr std::array<NewYearMessage, 7> kPriorYearMessages = {{
    // P1: the selected entry's file is missing.
    {kMessageError, NewYearLayout::Plain, "Unable to locate the selected database.",
     "The file may have been moved, renamed, or deleted. \r\n\r\nTo resolve this issue, use the 'Add "
     "Database to List' or 'Locate Database' button to browse for the missing database."},
    // P2: Remove from List.
    {kMessageQuestion, NewYearLayout::Plain, "Remove database from list?",
     "Are you sure you want to remove the selected database from the list?\r\n\r\n\r\nNOTE: This list is "
     "automatically populated  with the list of databases from the prior year version of Larchwell 1095. "
     "This means that if you remove a database from this list, it may be  automatically added back into the "
     "list the next time you open the 'Start New Year (Import Prior Year)' screen."},
    // P3: the staging copy failed. %1 heading, %2 chosen path, %3 staging path.
    {kMessageError, NewYearLayout::Warning, "%1",
     "Unable to copy the database to the temporary initialization location.\r\n\r\n                        "
     "         To resolve this issue, please try again, or have a system administrator provide you with "
     "Read & Write access for the following files:\r\n\r\n\t%2\r\n\t%3"},
    // P4: the staging copy cannot be opened. %1 heading, %2 chosen path.
    {kMessageError, NewYearLayout::Plain, "%1", "Unable to initialize the following database:\r\n\r\n %2"},
    // P5: a database of the current year.
    {kMessageInformation, NewYearLayout::Plain, "Please use the Database Manager.",
     "The selected database is already for 1095 year 2025.  Please use the 'Add Database to List' button in "
     "the Database Manager (available under the 'File' menu) to access this database."},
    // P6: a database of a later year. %1 heading, %2 year, %3 chosen path.
    {kMessageInformation, NewYearLayout::Plain, "%1",
     "The selected database is for 1095 year %2. Please use Larchwell 1095 %2 to access the following "
     "database:\r\n\r\n\t.%3"},
    // P7: a backup. %1 chosen path, %2 the database's name.
    {kMessageError, NewYearLayout::YesNoWide,
     "Warning! File appears to be a database backup! Continue anyway?",
     "The following database to add appears to be a backup of another database:\r\n\r\n\t%1\r\n\r\nAdding a "
     "backup into the Prior Year Database List is not recommended, only the original database file should "
     "be added to the list.\r\n\r\n\tOriginal Database: %2\r\n\r\n Do you want to add this database to the "
     "Prior Year Database List anyway?"},
}};

constexpr std::array<NewYearMessage, 11> kStartMessages = {{
    // S0: a chosen name occurs twice.
    {kMessageError, NewYearLayout::Plain, "Import Prior Year duplicate check.",
     "Duplicate company is available in the selected company list. Please avoid duplicate companies for the "
     "import"},
    // S1: the staging copy failed. %1 the entry's path, %2 the staging path.
    {kMessageError, NewYearLayout::Warning, "Unable to start new year.",
     "Unable to copy the database to the temporary initialization location. \r\n\r\nTo resolve this issue, "
     "please try again, or have a system administrator provide you with Read & Write access for the "
     "following files:\r\n\r\n\t%1\r\n\r\n\t%2"},
    // S2: the staging copy (or a new database) cannot be opened.
    {kMessageError, NewYearLayout::Plain, "Unable to start new year.", "Unable to initialize the database."},
    // S3: the entry is not of the prior year. %1 its year.
    {4, NewYearLayout::Plain, "Import prior year information from a %1 database?",
     "Are you sure you want to import prior year information from a %1 database?\r\n\r\nImporting prior "
     "year information from a 2024 database is recommended."},
    // S4: the confirmation. %1 "Start New Year?" or "Restart New Year?"; the detail is built.
    {kMessageQuestion, NewYearLayout::YesNo, "%1", "", true},
    // S5: an existing database of the current year.
    {kMessageError, NewYearLayout::Box1YesNo, "Delete current year database?",
     "You want to delete the existing 2025 database and erase all of this database's 2025 company "
     "information in order to restart the new year?",
     true},
    // S6: the existing database cannot be opened. %1 its path.
    {kMessageError, NewYearLayout::Warning, "Unable to restart new year.",
     "Please verify that the 2025 year database is not in use and try again. If the issue persists, please "
     "manually delete the following file:\r\n\r\n\t%1"},
    // S7: success. %1 one line per database made: "\r\n\t", its file and its company.
    {kMessageInformation, NewYearLayout::LargeOk, "Successfully started new year.",
     "1095 Year 2025 was successfully started. You may now begin processing 1095 for 2025 in the following "
     "database:\r\n%1\r\n\r\nTo open this database select 'Database Manager' from the "
     "'File' menu, choose this database from the list of 2025 databases, and click 'Open Database'. "
     "Alternatively, you may select 'Open Database' from the 'File' menu, and open a Database from this "
     "database directly.\r\n\r\nIf you need to access your prior year information, please exit this version "
     "of Larchwell 1095 and launch the prior year's version of Larchwell 1095."},
    // Cancel pressed in the wait window before the first database was made.
    {kMessageInformation, NewYearLayout::Plain, "The new year was not started.",
     "Start New Year was cancelled before any database of 2025 was made. Nothing was made, and no database "
     "was deleted or changed."},
    // Cancel pressed after some employers were carried over. %1 how many, %2
    // of how many; the databases made follow.
    {kMessageInformation, NewYearLayout::Plain, "The new year was started for some employers only.",
     "Start New Year was cancelled with %1 of the %2 employers carried over. The others were not started, "
     "and no database of theirs was made or deleted."},
    // A staging copy failed on a full disk. %1 the file's path, %2 the
    // staging path, %3 the system's reason.
    {kMessageError, NewYearLayout::Warning, "Unable to start new year.",
     "Unable to copy the database to the temporary initialization location: the disk has no room left for "
     "the copy.\r\n\r\nTo resolve this issue, please free some space on the disk, then try again. The "
     "files:\r\n\r\n\t%1\r\n\t%2\r\n\r\n%3"},
}};

} // namespace

const NewYearMessage& PriorYearMessage(PriorYearMessageId id)
{
    return kPriorYearMessages.at(static_cast<std::size_t>(id));
}

const NewYearMessage& StartMessage(StartMessageId id)
{
    return kStartMessages.at(static_cast<std::size_t>(id));
}

QString FillPlaceholders(const QString& text, const QStringList& arguments)
{
    QString filled;
    filled.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const int number = text.at(i + 1).digitValue();
            if (number >= 1 && number <= arguments.size()) {
                filled += arguments.at(number - 1);
                ++i;
                continue;
            }
        }
        filled += c;
    }
    return filled;
}

int ShowNewYearMessage(const NewYearMessage& message, const QStringList& arguments)
{
    return ShowNewYearMessage(message, arguments,
                              FillPlaceholders(QString::fromUtf8(message.detail), arguments));
}

int ShowNewYearMessage(const NewYearMessage& message, const QStringList& arguments, const QString& detail)
{
    const QString caption = QString::fromUtf8(kNewYearCaption);
    const QString heading = FillPlaceholders(QString::fromUtf8(message.heading), arguments);
    messageDefaultNo = message.defaultNo;
    if (message.layout == NewYearLayout::Box1YesNo) {
        SetMessageBoxText1(caption, heading, detail, message.kind);
        message1ErrorPrompt = true;
        message1ErrorYesNo = true;
        messageBox1.DoModal();
        return messageBox1.resultCode;
    }
    SetMessageBoxText(caption, heading, detail, message.kind,
                      message.layout == NewYearLayout::YesNoWide ? 1 : 0);
    switch (message.layout) {
    case NewYearLayout::Warning:
        messageErrorPrompt = true;
        break;
    case NewYearLayout::YesNo:
    case NewYearLayout::YesNoWide:
        messageTallLayout = true;
        break;
    case NewYearLayout::LargeOk:
        messageLargeInfo = true;
        messageAltButtons = true;
        break;
    case NewYearLayout::Plain:
    case NewYearLayout::Box1YesNo:
        break;
    }
    messageBox.DoModal();
    return messageBox.resultCode;
}

} // namespace lw

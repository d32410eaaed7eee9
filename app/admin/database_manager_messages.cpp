// The Database Manager's messages as one table, and the pieces of the
// longer details that carry values.
#include "app/admin/database_manager_internal.h"
#include "app/common/message_box.h"

namespace lw {

namespace {

// The four button layouts a row can ask for; ShowManagerMessage turns each one into message-box
// flags just before the box is shown.
enum class Buttons {
    Ok,
    YesNo,        // the tall Yes/No box
    WarningYesNo, // the warning box with Yes and No
    OkOnlyLarge,  // the tall box with OK only
};

// One message of the table. The position of a row in kMessages must equal the integer value of its
// id, because Row indexes the array by that value instead of searching on the id.
struct MessageRow {
    ManagerMessage id;
    // The box's icon kind, passed on to SetMessageBoxText unchanged: kMessageError,
    // kMessageQuestion or kMessageInformation in this table.
    int kind;
    Buttons buttons;
    // Passed as SetMessageBoxText's last argument; only M3 and M18 set it to 1.
    int wide;
    const char* heading; // null: the heading the caller gives
    const char* detail;  // the fixed start of the detail
};

// Headings that several rows share: the rename failures M4, M5, M6 and M8, the move failures M11
// to M13, and the initialisation text that M8 and M11 both use as their detail.
constexpr const char* kRenameHeading = "Unable to rename database.";
constexpr const char* kMoveHeading = "Unable to move database.";
constexpr const char* kUninitialised = "Unable to initialize the database.";

// The rows follow the order of ManagerMessage, so adding, removing or reordering a value there
// means moving its row here in step. A detail that ends in "\r\n\r\n\t" or in the middle of a
// sentence (M12 ends with "for ") is finished by the detailTail that the caller passes to
// ShowManagerMessage.
const MessageRow kMessages[] = {
    {ManagerMessage::M1, kMessageError, Buttons::Ok, 0, "Unable to modify database file.",
     "Unable to locate database. The file may have been moved, renamed, or deleted without using Larchwell "
     "1095\r\n\r\n. To resolve this issue, use the 'Add Database to List' or 'Locate Database' button to "
     "browse for the missing database."},
    {ManagerMessage::M2, kMessageError, Buttons::Ok, 0, "Database must be closed before modifying.",
     "The currently open database must be closed before the database file can be modified. Please close the "
     "Database Manager and select 'Close Database' from the 'File' menu before modifying the database file."},
    {ManagerMessage::M3, kMessageQuestion, Buttons::YesNo, 1,
     "Warning! Modifying database file may be unsafe! Continue anyway?", ""},
    {ManagerMessage::M4, kMessageError, Buttons::Ok, 0, kRenameHeading,
     "Please provide a name to rename the database. Larchwell 1095 is unable to rename a database without a "
     "name."},
    {ManagerMessage::M5, kMessageError, Buttons::Ok, 0, kRenameHeading, "Invalid Database Name."},
    {ManagerMessage::M6, kMessageError, Buttons::Ok, 0, kRenameHeading,
     "Renaming the database would overwrite another database file. Please choose a different name."},
    {ManagerMessage::M7, kMessageError, Buttons::WarningYesNo, 0,
     "Warning! Database Name already in use! Continue anyway? ",
     "Another database with that name already exists. Larchwell recommends against having multiple databases "
     "with the same name. You may experience unnecessary difficulties by continuing. Continue renaming "
     "database anyway?"},
    {ManagerMessage::M8, kMessageError, Buttons::Ok, 0, kRenameHeading, kUninitialised},
    {ManagerMessage::M9, kMessageInformation, Buttons::Ok, 0, "Database already in directory.",
     "The selected database is already in the selected directory."},
    {ManagerMessage::M10, kMessageError, Buttons::Ok, 0, "Database already exists.",
     "A database with the same name already exists in the selected directory. If it's not in the Database "
     "List, you can add it to the list with the 'Add Database to List' or 'Locate Database' button in the "
     "Database Manager."},
    {ManagerMessage::M11, kMessageError, Buttons::Ok, 0, kMoveHeading, kUninitialised},
    {ManagerMessage::M12, kMessageError, Buttons::Ok, 0, kMoveHeading,
     "Unable to initialize the Larchwell Directory.\r\n\r\nTo resolve this issue, please choose a different "
     "directory or have a system administrator provide you with Read & Write access for "},
    {ManagerMessage::M13, kMessageError, Buttons::Ok, 0, kMoveHeading, "Unable to move the database file."},
    {ManagerMessage::M14, kMessageInformation, Buttons::Ok, 0, "Successfully moved database.", ""},
    {ManagerMessage::M15, kMessageError, Buttons::Ok, 0, nullptr,
     "Unable to copy the database to the temporary initialization location.\r\n\r\nTo resolve this issue, "
     "please try again, or have a system administrator provide you with Read & Write access for the "
     "following "
     "files:\r\n\r\n\t"},
    {ManagerMessage::M16, kMessageError, Buttons::Ok, 0, nullptr,
     "Unable to initialize the following database:\r\n\r\n\t"},
    {ManagerMessage::M17, kMessageError, Buttons::OkOnlyLarge, 0, nullptr,
     "Invalid 1095 Year. Only databases for the year 2025 can be opened with this version of Larchwell "
     "1095.\r\n\r\n"},
    {ManagerMessage::M18, kMessageError, Buttons::YesNo, 1,
     "Warning! File appears to be a database backup! Continue anyway?",
     "The following database to add appears to be a backup of another database:\r\n\r\n\t"},
    {ManagerMessage::RemoveOpen, kMessageError, Buttons::Ok, 0, "Database must be closed before removing.",
     "The currently open database cannot be removed from the Database List. Please close the Database "
     "Manager and select 'Close Database' from the 'File' menu first."},
    {ManagerMessage::RemoveAsk, kMessageQuestion, Buttons::YesNo, 0, "Remove the database from the list?",
     "The database file is not deleted: it stays where it is, and 'Add Database to List' brings it back to "
     "the list.\r\n\r\n\t"},
    {ManagerMessage::M15DiskFull, kMessageError, Buttons::Ok, 0, nullptr,
     "Unable to copy the database to the temporary initialization location: the disk has no room left for "
     "the copy. The Database List was not changed.\r\n\r\nTo resolve this issue, please free some space "
     "on the disk, then try again. The files:\r\n\r\n\t"},
};

// Constant-time lookup that relies on the table order; nothing here checks that the value falls
// inside the array.
const MessageRow& Row(ManagerMessage message)
{
    return kMessages[static_cast<int>(message)];
}

// The instructions of M3; the null piece stands for the database's name.
const char* const kM3Pieces[] = {
    "If you are the only one who accesses this database, you may safely continue renaming or moving the "
    "database now and ignore the following instructions. \r\n\r\nOther users accessing this database from "
    "different computers will need to re-locate this database after renaming or moving. If the database is "
    "being accessed by multiple users, please follow these instructions to successfully modify this database "
    "file and re-locate it on other computers:\r\n",
    "\t(1) Exit Larchwell 1095 all other computers that access this database.\r\n",
    "\t(2) Continue modifying the database file from this computer.\r\n",
    "\t(3) For each computer that accesses this database, complete the following steps:\r\n",
    "\t(4) Launch Larchwell 1095 and open the Database Manager from the 'File'menu.\r\n",
    "\t(5) Select the following database from the Database List:\r\n",
    "\t\t\"",
    nullptr,
    "\"\r\n",
    "\t(6) Click 'OK' when informed that 1095 is unable to locate the database.\r\n",
    "\t(7) Click the 'Locate Database' button.\r\n",
    "\t(8) Navigate the File Dialog to find the modified database file.\r\n",
    "\t(9) Click 'Open' to finish re-locating the database.\r\n\r\n\r\n",
    "TIP: You can print these instructions by clicking the 'Print' link under the Larchwell logo, or save "
    "them "
    "by clicking the 'Copy' link and then pasting  the message into your favorite text editor.\r\n\r\n",
    "Do you want to continue modifying this database file?",
};

} // namespace

// Gives callers the table's texts without showing a box; for the rows with a null heading (M15,
// M16, M17, M15DiskFull), the heading comes back as an empty QString.
ManagerMessageText ManagerMessageTexts(ManagerMessage message)
{
    const MessageRow& row = Row(message);
    return {row.heading != nullptr ? QString::fromUtf8(row.heading) : QString(),
            QString::fromUtf8(row.detail)};
}

// Fills the shared message box from the row, applies the row's button flags, and then runs the box
// modally.
int ShowManagerMessage(ManagerMessage message, const QString& detailTail, const QString& givenHeading)
{
    const MessageRow& row = Row(message);
    // A row's own heading wins, so givenHeading only matters for the four rows whose heading is
    // null.
    const QString heading = row.heading != nullptr ? QString::fromUtf8(row.heading) : givenHeading;
    // The caption is the same for every message; only the detail grows, by appending detailTail to
    // the row's fixed start.
    SetMessageBoxText(QString::fromUtf8(kManagerCaption), heading, QString::fromUtf8(row.detail) + detailTail,
                      row.kind, row.wide);
    // The flags are set after SetMessageBoxText and before DoModal so that the box is shown with
    // them; an Ok row sets none of them.
    switch (row.buttons) {
    case Buttons::Ok:
        break;
    case Buttons::YesNo:
        messageTallLayout = true;
        break;
    case Buttons::WarningYesNo:
        messageErrorPrompt = true;
        messageErrorYesNo = true;
        messageAltButtons = false;
        break;
    case Buttons::OkOnlyLarge:
        messageTallLayout = true;
        messageTallOkOnly = true;
        break;
    }
    // The answer is returned as DoModal gives it; callers compare it with 1 for OK or Yes.
    const int answer = messageBox.DoModal();
    // Cleared once the box has closed, so the warning Yes/No choice does not carry over to the
    // next box that is shown.
    messageErrorYesNo = false;
    return answer;
}

// Joins every piece of kM3Pieces in order, with the database's name in place of the null piece.
// For the name "Payroll", step (5) becomes "\t\t\"Payroll\"\r\n", because the name sits between
// the quote pieces on either side of it.
QString ModifyWarningDetail(const QString& name)
{
    QString detail;
    for (const char* piece : kM3Pieces) {
        detail += piece != nullptr ? QString::fromUtf8(piece) : name;
    }
    return detail;
}

// Picks the detail for M5: true gives the rule about which characters are allowed, and false gives
// the rule that the name must start with a letter.
QString InvalidNameDetail(bool characterError)
{
    return QString::fromUtf8(characterError
                                 ? "The Database Name may contain only letters, numbers, spaces, dashes, and "
                                   "underscores."
                                 : "The Database Name must start with a letter.");
}

// Builds the tail for M17 from the database's year and its path.
QString WrongYearDetail(int year, const std::string& path)
{
    QString detail;
    // Years up to 2024 also get advice about starting a new year or viewing prior years. For 2023,
    // the result ends "...please use Larchwell 1095 2023 to open the following
    // database:\r\n\r\n\t" followed by the path.
    if (year <= 2024) {
        detail = QStringLiteral(
            "If you're trying to start a New Year, please select 'Start New Year (Import Prior "
            "Year)' from the 'File' menu.\r\n\r\nIf you're trying to view prior year "
            "information, please use Larchwell 1095 ");
    } else {
        detail = QStringLiteral("Please use Larchwell 1095 ");
    }
    // Both branches end in "Larchwell 1095 ", so the year follows directly, and the path comes
    // after the tab that the fixed text ends with.
    return detail + QString::number(year) + QStringLiteral(" to open the following database:\r\n\r\n\t") +
           QString::fromStdString(path);
}

// Builds the tail for M18. The backup's path comes first, completing the row's "\r\n\r\n\t", and
// the name of the original database is placed after the "Original Database: " label.
QString BackupWarningDetail(const std::string& path, const std::string& name)
{
    return QString::fromStdString(path) +
           QStringLiteral(
               "\r\n\r\nAdding a backup into the Database Manager is not recommended, only the original "
               "database file should be added to the list.\r\n\r\nIf you're trying to restore a "
               "database from the selected backup, please open the original database, then select "
               "'Restore Database' from the 'Tools' menu.\r\n\r\n\tOriginal Database: ") +
           QString::fromStdString(name) +
           QStringLiteral("\r\n\r\nDo you want to add this database to the Database Manager anyway?");
}

// Builds the tail for M14, whose row detail is empty.
QString MoveDoneDetail(bool oldDeleted, const std::string& oldPath)
{
    // When the old file was deleted, the success box has no detail at all.
    if (oldDeleted) {
        return {};
    }
    return QStringLiteral(
               "The database was successfully copied to the new location, however, Larchwell 1095 "
               "was unable to delete the original file. To avoid confusion, the original file should "
               "be manually deleted:\r\n\r\n\t") +
           QString::fromStdString(oldPath);
}

} // namespace lw

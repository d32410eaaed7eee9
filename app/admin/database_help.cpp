/*
 * Shows a fixed help text about company databases in a dialog with a heading, an icon and Print,
 * Copy and OK buttons. DatabaseHelpText joins a constant table of lines into one string.
 * OnInitDialog puts that string into the read-only edit box, after it sets the heading font, the
 * icon and the colours. The constructor wires Print and Copy to shared message helpers and passes
 * them the heading and text control ids, so each helper works on what those controls hold when the
 * button is clicked.
 */
#include "app/admin/database_help.h"

#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/common/text_preview.h"

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

// The edit box is multi-line, read-only and vertically scrolled, so the long text can be scrolled
// but not changed. OK carries the default style, so Enter presses it. The text is empty here and
// is filled in OnInitDialog.
const DialogTemplate kHelpTemplate = {
    kHelpDialog,
    "Database Manager",
    400,
    292,
    {
        {kHelpIcon, ControlKind::Icon, "260", 10, 8, 40, 40},
        {kHelpHeading, ControlKind::Static, "Important Database Information", 60, 18, 320, 18},
        {kHelpText, ControlKind::Edit, "", 10, 52, 380, 208,
         style::kMultiLine | style::kReadOnly | style::kVScroll | style::kBorder},
        {kHelpPrint, ControlKind::PushButton, "Print", 10, 270, 50, 14},
        {kHelpCopy, ControlKind::PushButton, "Copy", 66, 270, 50, 14},
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 340, 270, 50, 14, style::kDefault},
    },
};

// One entry a line; the lines keep their trailing blanks.
constexpr const char* kHelpLines[] = {
    "LARCHWELL 1095 COMPANY DATABASES:",
    "",
    "",
    "A Larchwell 1095 Company Database is a self-contained database file with the",
    "ability to store all of your important company information in one convenient",
    "location. Please take a moment to review this helpful information regarding",
    "Larchwell 1095 Company Databases to get the most out of Larchwell 1095:",
    "",
    "First, consider where you want to store your company information. You can save",
    "a Larchwell 1095 Company Database to your local hard drive, an external",
    "drive, or a shared network folder. Several users may work in one database at",
    "once: each waits while another saves, and none saves over another's changes.",
    "",
    "Each Larchwell 1095 Company Database holds one company: one employer and its",
    "employees. If you have multiple companies, each one is kept in a database of its",
    "own, which New Employer creates for it. This keeps each company apart wherever",
    "its database is stored, including a shared network folder, and it means that:",
    "",
    "\t- A backup holds one company, and restoring it brings back ",
    "that company only.",
    "",
    "\t- A new year is started for each company's database, and ",
    "'Import Prior Year' can start the new year for several of them at once.",
    "",
    "LARCHWELL DIRECTORY:",
    "",
    "Larchwell 1095 is designed to help you organize and manage your 1095",
    "Company Database files. To help with this task, A directory named 'Larchwell' is",
    "created wherever you choose to save a Larchwell 1095 Company Database. This",
    "directory will organize your database files by year, and contains sub-directories to",
    "organize backups and reports. Please don't move or modify these directories or their",
    "contents outside of Larchwell 1095 unless necessary. Doing so may lead to",
    "unnecessary complications.",
    "",
    "DATABASE MANAGER:",
    "",
    "The Database Manager is your gateway to managing your 1095 Company ",
    "Databases. The Database Manager has a wide range of features to help setup,",
    "access, and organize your company information:",
    "",
    "\t- Add Database to List: If one of your databases is not showing up in the ",
    "list, use this button to locate the missing database.",
    "",
    "\t- Locate Database: If a Larchwell Directory is modified outside of ",
    "Larchwell 1095, Larchwell may not be able to find some of your databases.",
    "If you select a database from the list that Larchwell 1095 is unable to locate, the",
    "'Add Database to List' button will change to 'Locate Database' and allow you to",
    "re-locate the lost database.",
    "",
    "\t- Find Databases: If you're missing a lot of databases, you can search ",
    "specific directories, or an entire drive for the missing Larchwell 1095 Company",
    "Databases.",
    "",
    "\t- Rename Database: You can rename a database any time. This will ",
    "change both the name that appears in the list, and the name of the database file. If ",
    "the database is stored in a shared network folder, you may have to re-locate the ",
    "database on other computers that access this database.",
    "",
    "\t- Move Database: A database can be moved to another Larchwell ",
    "Directory at any time. If you move the database to a location without an existing ",
    "Larchwell Directory, one will be created for you. You may also need to re-locate ",
    "the database on other computers after moving.",
    "",
    "If you're looking to start a new year for an existing database, please close the ",
    "Database Manager and select 'Import Prior Year' from the 'File' menu. ",
};

} // namespace

// Appends "\r\n" after every table entry, the empty ones included. For example, the entries "A",
// "" and "B" give "A\r\n\r\nB\r\n", so an empty entry shows as a blank line. A sentence split over
// two entries also breaks into two lines at the split.
std::string DatabaseHelpText()
{
    std::string text;
    // The range-for walks the array in order; its size comes from the initializer, so adding or
    // removing an entry needs no count changed.
    for (const char* line : kHelpLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// The dialog is built from kHelpTemplate, so every control id used below must match an id in that
// template.
DBManagerHelpDlg::DBManagerHelpDlg() : Dialog(kHelpTemplate)
{
    InstallProgramIcons();
    // Print and Copy get both the heading and the text ids, so the printed or copied message
    // carries the heading above the body. Each lambda captures this and runs only while the dialog
    // exists.
    OnCommand(kHelpPrint, [this] { OnPrintMessage(*this, kHelpHeading, kHelpText); });
    OnCommand(kHelpCopy, [this] { OnCopyMessage(*this, kHelpHeading, kHelpText); });
}

bool DBManagerHelpDlg::OnInitDialog()
{
    // Only the heading gets its own font; the other controls keep the dialog's font.
    SetControlFont(kHelpHeading, lw::ui::MakeFont(QStringLiteral("Arial"), 13));
    SetIcon(kHelpIcon, ProgramIcon(kIconInformation, kBoxIconSize));
    // The std::string is converted with fromStdString, which reads it as UTF-8.
    SetText(kHelpText, QString::fromStdString(DatabaseHelpText()));
    // The white background and the button text colours apply to this dialog only; the template
    // sets none of them.
    SetBackgroundColor(kHelpText, Qt::white);
    SetTextColor(kHelpPrint, kSideButtonColor);
    SetTextColor(kHelpCopy, kSideButtonColor);
    SetProgramWindowIcon(*this);
    return true;
}

} // namespace lw

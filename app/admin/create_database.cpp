/*
 * Runs the dialog that names, places, creates and catalogues a new company database file.
 * OnInitDialog fills the fields through InitFields, which takes the remembered folder when it
 * still exists and proposes a name not yet used on disk or in the catalogue. Every command first
 * refreshes the path from the typed name. Create then validates the name, refuses a file that
 * already exists and warns about a name already in the catalogue. After that, CreateChecked makes
 * the folders, the file and its catalogue entry. directory_ is shared by all of these steps as the
 * year folder that each path is built from.
 */
#include "app/admin/create_database.h"

#include "app/admin/database_files.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/common/program_icons.h"
#include "app/state/app_globals.h"
#include "library/interface/create_database_facade.h"
#include "library/interface/larchwell_dir.h"
#include "platform/system/folders.h"
#include "platform/ui/folder_dialog.h"

#include <QGuiApplication>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

namespace {

// The folder kind under which the chosen directory is saved to and read back from the catalogue.
constexpr int kDirectoryFolderType = 3;
// Appended to the name in every path, so the name the user types holds no year.
constexpr const char* kYearSuffix = " 2025.db";

const DialogTemplate kCreateTemplate = {
    kCreateDialog,
    kCreateCaption,
    330,
    128,
    {
        {lw::ui::kNoId, ControlKind::Static, "Database Name", 10, 12, 58, 9},
        {kCreateName, ControlKind::Edit, "", 70, 10, 250, 13, style::kBorder},
        {lw::ui::kNoId, ControlKind::Static, "(Don't include year in name)", 70, 25, 150, 9},
        {lw::ui::kNoId, ControlKind::Static, "1095 Year", 10, 40, 58, 9},
        {kCreateYear, ControlKind::Edit, "", 70, 38, 30, 13, style::kBorder | style::kReadOnly},
        {lw::ui::kNoId, ControlKind::Static, "Directory", 10, 58, 58, 9},
        {kCreateDirectory, ControlKind::Edit, "", 70, 56, 250, 13, style::kBorder | style::kReadOnly},
        {lw::ui::kNoId, ControlKind::Static, "Path", 10, 76, 58, 9},
        {kCreatePath, ControlKind::Edit, "", 70, 74, 250, 13, style::kBorder | style::kReadOnly},
        {kCreateChooseDirectory, ControlKind::PushButton, "Choose Directory", 10, 104, 70, 14},
        {kCreateButton, ControlKind::PushButton, "Create Database", 198, 104, 66, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 270, 104, 50, 14},
    },
};

constexpr const char* kInvalidNamePrefix = "Invalid Database Name. ";
constexpr const char* kInvalidCharacterReason =
    "The Database Name may contain only letters, numbers, spaces, dashes, and underscores.";
constexpr const char* kInvalidStartReason = "The Database Name must start with a letter.";
constexpr const char* kExistsText =
    "The database you are trying to create appears to already exist. If it's not in the Database List, you "
    "can "
    "add it to the list with the 'Add Database to List' or 'Locate Database' button in the Database Manager.";
constexpr const char* kNameInUseHeading = "Warning! Database Name already in use! Continue anyway?";
constexpr const char* kNameInUseDetail =
    "Another database with the same name already exists. Larchwell recommends against creating another "
    "database with the same name. You may experience unnecessary difficulties by continuing. Continue "
    "anyway?";
constexpr const char* kFolderFailure =
    "Unable to initialize the Larchwell Directory.\r\n\r\nTo resolve this issue, please choose a different "
    "directory or have a system administrator provide you with Read & Write access for ";
constexpr const char* kDatabaseFailure = "Unable to initialize the database.";

// Strips only spaces and tabs, and only at the front: " Pay" gives "Pay", while trailing blanks
// stay.
QString LeadingBlanksDropped(const QString& text)
{
    int at = 0;
    while (at < text.size() && (text[at] == QLatin1Char(' ') || text[at] == QLatin1Char('\t'))) {
        ++at;
    }
    return text.mid(at);
}

// Shows the detail as an error in the shared message box, with no heading, and waits until it is
// closed.
void ReportFailure(const QString& detail)
{
    SetMessageBoxText(QString::fromUtf8(kCreateCaption), QString(), detail, kMessageError, 0);
    messageBox.DoModal();
}

// The wait cursor while the files are made.
class WaitCursor {
public:
    // Each instance pushes one override cursor and its destructor pops it, so every return from
    // CreateChecked restores the cursor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CreateDatabase::CreateDatabase() : Dialog(kCreateTemplate)
{
    InstallProgramIcons();
    OnChange(kCreateName, [this] { NameChanged(); });
    // Both commands first rebuild the path from the name as typed, leading blanks included, which
    // NameChanged would drop.
    OnCommand(kCreateChooseDirectory, [this] {
        TypedName();
        OnChooseDirectory();
    });
    OnCommand(kCreateButton, [this] {
        TypedName();
        OnCreate();
    });
}

bool CreateDatabase::OnInitDialog()
{
    // Reset on every run, because Cancel leaves it at kCancelled.
    resultCode = -1;
    for (const int id : {kCreateName, kCreateYear, kCreateDirectory, kCreatePath}) {
        SetControlFont(id, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    }
    LimitText(kCreateName, kCreateNameLimit);
    LimitText(kCreateYear, 4);
    InitFields();
    SetText(kCreateYear, QStringLiteral("2025"));
    SetDefaultButton(kCreateButton);
    chooserOpen_ = false;
    SetProgramWindowIcon(*this);
    return true;
}

void CreateDatabase::InitFields()
{
    // One catalogue object serves both the remembered folder and the name lookups below.
    CreateDatabaseClass catalogue;
    std::string directory = larchwellDir(std::string(), kTaxYear).GetDir();
    const std::string remembered = catalogue.LoadFolderPath(kDirectoryFolderType, std::string());
    // A remembered folder that no longer exists is ignored, and the default is used instead.
    if (!remembered.empty() && FolderExists(remembered)) {
        directory = remembered;
    }
    // Whichever base is chosen, directory_ becomes the year folder that larchwellDir reports for
    // it.
    directory_ = larchwellDir(directory, kTaxYear).GetDir();
    std::string name = kProposedDatabaseName;
    // Tries the proposed name, then "<proposed> 2", "<proposed> 3" and so on. It stops at the
    // first name for which no file exists in the folder and the catalogue has no entry.
    for (int number = 2;
         FileExists(directory_ + name + kYearSuffix) || catalogue.SelectDatabase(DatabaseInfo(), name) >= 1;
         ++number) {
        name = std::string(kProposedDatabaseName) + " " + std::to_string(number);
    }
    SetText(kCreateName, QString::fromStdString(name));
    SetText(kCreatePath, QString::fromStdString(directory_ + name + kYearSuffix));
    SetText(kCreateDirectory, QString::fromStdString(directory_));
    Enable(kCreateButton, !name.empty());
}

void CreateDatabase::NameChanged()
{
    // Leading blanks are dropped from both the path shown and the empty check, so a name made only
    // of spaces keeps Create disabled.
    const QString name = LeadingBlanksDropped(GetText(kCreateName));
    SetText(kCreatePath, QString::fromStdString(directory_) + name + QString::fromUtf8(kYearSuffix));
    Enable(kCreateButton, !name.isEmpty());
}

QString CreateDatabase::TypedName()
{
    const QString name = GetText(kCreateName);
    SetText(kCreatePath, QString::fromStdString(directory_) + name + QString::fromUtf8(kYearSuffix));
    return name;
}

void CreateDatabase::OnCancel()
{
    TypedName();
    // Lets the caller tell Cancel apart from Create, which leaves -1.
    resultCode = create_database::kCancelled;
    chooserOpen_ = false;
    EndDialog(kCreateDialog);
}

void CreateDatabase::OnChooseDirectory()
{
    // Refuses a second chooser while one is open. The dialog window is also disabled while the
    // chooser runs and is raised again afterwards.
    if (chooserOpen_) {
        return;
    }
    chooserOpen_ = true;
    if (QWidget* window = Window()) {
        window->setEnabled(false);
    }
    lw::ui::FolderDialog chooser(QStringLiteral("Choose a directory in which to keep the new database."));
    const int chosen = chooser.DoModal();
    chooserOpen_ = false;
    if (QWidget* window = Window()) {
        window->setEnabled(true);
        window->raise();
    }
    // Any answer but OK leaves the directory and the path as they were.
    if (chosen != lw::ui::IDOK) {
        return;
    }
    // The folder stays whole UTF-8 on its way to the library.
    SetText(kCreateDirectory, chooser.GetPathName());
    const std::string folder = chooser.GetPathName().toStdString();
    if (folder.empty()) {
        return;
    }
    // The chosen folder is the base. directory_ becomes its year folder, is saved for the next run
    // and replaces the field text, and the path is then rebuilt.
    directory_ = larchwellDir(folder, kTaxYear).GetDir();
    CreateDatabaseClass().SaveFolderPath(kDirectoryFolderType, directory_);
    SetText(kCreateDirectory, QString::fromStdString(directory_));
    TypedName();
}

void CreateDatabase::OnCreate()
{
    // The path is read as the last command refreshed it, from the name as typed.
    const std::string name = GetText(kCreateName).toStdString();
    const std::string path = GetText(kCreatePath).toStdString();
    DatabaseInfo probe;
    probe.name = name;
    std::string message;
    std::string startError;
    std::string charError;
    // A bad character fills charError. An empty charError is taken to mean a bad first letter, so
    // only one reason is ever shown.
    if (!probe.ValidateName(message, startError, charError)) {
        // The reason goes in the text as well: a title bar is cut short and
        // easily overlooked.
        const QString reason =
            QString::fromUtf8(charError.empty() ? kInvalidStartReason : kInvalidCharacterReason);
        setMessage(nullptr, QString::fromUtf8(kInvalidNamePrefix) + reason,
                   QStringLiteral("\n\n") + reason + QStringLiteral("\n\n") +
                       QString::fromStdString(message).trimmed(),
                   0);
        errorDialog.DoModal();
        SetFocus(kCreateName);
        return;
    }
    // A file already at the path is refused outright, with no option to continue.
    if (FileExists(path)) {
        setMessage(nullptr, QStringLiteral("Database already exists."), QString::fromUtf8(kExistsText), 0);
        errorDialog.DoModal();
        return;
    }
    // A name already in the catalogue only warns. The first button goes on, and any other answer
    // leaves the dialog open.
    if (CreateDatabaseClass().SelectDatabase(DatabaseInfo(), name) > 0) {
        SetMessageBoxText(QString::fromUtf8(kCreateCaption), QString::fromUtf8(kNameInUseHeading),
                          QString::fromUtf8(kNameInUseDetail), kMessageError, 1);
        // Yes/No mode is turned on only for this prompt and cleared right after, so later uses of
        // the shared box get their usual buttons.
        messageErrorPrompt = true;
        messageErrorYesNo = true;
        messageAltButtons = false;
        const int answer = messageBox.DoModal();
        messageErrorYesNo = false;
        if (answer != kAnswerButton1) {
            return;
        }
    }
    // The dialog closes only on success, with resultCode at -1. On failure a message has already
    // been shown and the dialog stays open for another try.
    if (CreateChecked(name, path)) {
        chooserOpen_ = false;
        resultCode = -1;
        EndDialog(kCreateDialog);
    }
}

bool CreateDatabase::CreateChecked(const std::string& name, const std::string& path)
{
    WaitCursor wait;
    larchwellDir folders(directory_, kTaxYear);
    // May show the first-run welcome first. On failure the message names the folder that needs
    // write access.
    if (!MakeDataFolders(folders)) {
        ReportFailure(QString::fromUtf8(kFolderFailure) + FolderAccessEnding(folders, "\n\n\t"));
        return false;
    }
    // The file is made under a partial name and takes its own only whole, so
    // that a failure or a kill on the way never leaves a half-made file to
    // block the name as "Database already exists.".
    CreateDatabaseClass catalogue;
    // The callback is given the partial name and succeeds only when the catalogue's getpath
    // returns 1 for that name and the database name.
    if (!MakeFileThroughPartial(
            path, [&](const std::string& part) { return catalogue.getpath(part, name) == 1; })) {
        ReportFailure(QString::fromUtf8(kDatabaseFailure));
        return false;
    }
    // Starts from newDatabaseInfo as it stands and overwrites the fields that identify the new
    // file. The employer fields and the test flag are cleared.
    DatabaseInfo created = newDatabaseInfo;
    created.name = name;
    created.path = path;
    created.year = kTaxYear;
    created.fedId.clear();
    created.companyName.clear();
    created.testFile = 0;
    if (catalogue.InsertDatabaseInfo(created) != 1) {
        // An uncatalogued file would only block the next attempt under this name.
        DeleteFile(path);
        ReportFailure(QString::fromUtf8(kDatabaseFailure));
        return false;
    }
    // newDatabaseInfo changes only after the entry is catalogued, so any failure leaves it as it
    // was.
    newDatabaseInfo = created;
    return true;
}

} // namespace lw

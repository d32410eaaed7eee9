#include "app/admin/create_database.h"

#include "app/common/error_dialog.h"
#include "app/common/program_icons.h"
#include "app/shell/app_globals.h"
#include "library/interface/larchwell_dir.h"

#include <filesystem>

namespace lw {

using ui::ControlKind;
using namespace create_database;

namespace {

constexpr int kYear = 2025;

const ui::DialogTemplate kCreateTemplate = {
    kDialogId,
    "Create Database",
    300,
    80,
    {
        {ui::kNoId, ControlKind::Static, "Database Name", 10, 14, 60, 8},
        {kName, ControlKind::Edit, "", 75, 11, 215, 14, ui::style::kBorder},
        {ui::kNoId, ControlKind::Static, "(Don't include year in name)", 75, 28, 150, 8},
        {kCreate, ControlKind::PushButton, "Create Database", 150, 56, 70, 14, ui::style::kDefault},
        {ui::IDCANCEL, ControlKind::PushButton, "Cancel", 225, 56, 60, 14},
    },
    ui::window_style::kSysMenu,
};

void ShowError(const std::string& caption, const std::string& text)
{
    setMessage(nullptr, QString::fromStdString(caption), QString::fromStdString(text), 0);
    errorDialog.DoModal();
}

} // namespace

CreateDatabase::CreateDatabase() : Dialog(kCreateTemplate)
{
    InstallProgramIcons();
    OnCommand(kCreate, [this] { OnCreate(); });
    OnCommand(ui::IDCANCEL, [this] { OnCancelButton(); });
}

bool CreateDatabase::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    resultCode = -1;
    LimitText(kName, kNameLimit);
    SetControlFont(kName, ui::MakeFont(QStringLiteral("Courier New"), 8));
    SetFocus(kName);
    return false;
}

void CreateDatabase::OnCreate()
{
    DatabaseInfo entry;
    entry.name = GetText(kName).toStdString();
    std::string message;
    std::string startError;
    std::string charError;
    // Only letters, digits, blanks, "-" and "_", a letter first: the name is
    // safe as a file name.
    if (!entry.ValidateName(message, startError, charError)) {
        ShowError(charError == "Yes error"
                      ? "Invalid Database Name. The Database Name may contain only letters, "
                        "numbers, spaces, dashes, and underscores."
                      : "Invalid Database Name. The Database Name must start with a letter.",
                  "\n\n" + message);
        SetFocus(kName);
        return;
    }
    larchwellDir folders(std::string(), kYear);
    folders.Init1();
    entry.path = folders.GetDir() + entry.name + " " + std::to_string(kYear) + ".db";
    std::error_code error;
    if (std::filesystem::exists(entry.path, error)) {
        ShowError(
            "Database already exists.",
            "The database you are trying to create appears to already exist. If it's not in the Database "
            "List, you can add it to the list with the 'Add Database to List' or 'Locate Database' button "
            "in the Database Manager.");
        return;
    }
    createDatabaseFacade.getpath(entry.path, entry.name);
    entry.year = kYear;
    entry.testFile = 0;
    newDatabaseInfo.name = entry.name;
    newDatabaseInfo.path = entry.path;
    newDatabaseInfo.year = kYear;
    newDatabaseInfo.fedId.clear();
    newDatabaseInfo.companyName.clear();
    newDatabaseInfo.testFile = 0;
    createDatabaseFacade.InsertDatabaseInfo(newDatabaseInfo);
    resultCode = -1;
    EndDialog(kDialogId);
}

void CreateDatabase::OnCancelButton()
{
    resultCode = kCancelled;
    EndDialog(kDialogId);
}

} // namespace lw

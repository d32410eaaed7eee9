#include "app/admin/database_manager.h"

#include "app/common/program_icons.h"
#include "app/shell/app_globals.h"

namespace lw {

using ui::ControlKind;
using namespace database_manager;

namespace {

const ui::DialogTemplate kManagerTemplate = {
    kDialogId,
    "Database Manager",
    340,
    200,
    {
        {ui::kNoId, ControlKind::Static, "1095 Year", 12, 10, 40, 8},
        {ui::kNoId, ControlKind::Static, "Database Name", 70, 10, 80, 8},
        {kList, ControlKind::ListBox, "", 10, 22, 320, 140, ui::style::kBorder | ui::style::kVScroll},
        {ui::kNoId, ControlKind::Static, "* currently open", 12, 166, 80, 8},
        {ui::IDOK, ControlKind::PushButton, "Open Database", 170, 178, 70, 14, ui::style::kDefault},
        {ui::IDCANCEL, ControlKind::PushButton, "Close Database Manager", 245, 178, 85, 14},
    },
    ui::window_style::kSysMenu,
};

} // namespace

DatabaseManager::DatabaseManager() : Dialog(kManagerTemplate)
{
    InstallProgramIcons();
    OnCommand(ui::IDOK, [this] { OnOpen(); });
    OnCommand(ui::IDCANCEL, [this] { OnCloseManager(); });
}

bool DatabaseManager::OnInitDialog()
{
    SetProgramWindowIcon(*this);
    openRequested = -1;
    selectedEntry = DatabaseInfo();
    entries_ = createDatabaseFacade.SelectdatabaseList({});
    const std::string openPath =
        loginFacade.readydb() != 0 ? createDatabaseFacade.getpathcom() : std::string();
    for (const DatabaseInfo& entry : entries_) {
        const std::string marker = !openPath.empty() && entry.path == openPath ? "*  " : "    ";
        AddString(kList, QString::fromStdString(marker + std::to_string(entry.year) + std::string(10, ' ') +
                                                entry.name));
    }
    if (!entries_.empty()) {
        SetCurSel(kList, 0);
    }
    Enable(ui::IDOK, !entries_.empty());
    return true;
}

void DatabaseManager::OnOpen()
{
    const int row = GetCurSel(kList);
    if (row >= 0 && row < static_cast<int>(entries_.size())) {
        selectedEntry = entries_[row];
        openRequested = 1;
    }
    EndDialog(kDialogId);
}

void DatabaseManager::OnCloseManager()
{
    selectedEntry = DatabaseInfo();
    EndDialog(kDialogId);
}

} // namespace lw

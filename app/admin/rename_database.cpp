/*
 * Runs the rename prompt over two globals shared with its caller. OnInitDialog empties
 * renameNewName, limits the edit to kRenameMaxLength characters and loads renameCurrentName.
 * Setting that text fires NameChanged, so OK starts enabled only when the current name is not
 * blank. OK and Cancel both store the edit's text, and resultCode tells them apart.
 */
#include "app/admin/rename_database.h"

#include "app/common/program_icons.h"

#include <algorithm>

namespace lw {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
namespace style = lw::ui::style;

QString renameCurrentName;
std::string renameNewName;

namespace {

const DialogTemplate kRenameTemplate = {
    kRenameDialog,
    "Rename Database",
    330,
    62,
    {
        {lw::ui::kNoId, ControlKind::Static, "New Name", 10, 14, 40, 10},
        {kRenameNewName, ControlKind::Edit, "", 52, 12, 268, 13, style::kBorder},
        {lw::ui::IDOK, ControlKind::PushButton, "OK", 214, 38, 50, 14, style::kDefault},
        {lw::ui::IDCANCEL, ControlKind::PushButton, "Cancel", 270, 38, 50, 14},
    },
};

} // namespace

RenameDatabase::RenameDatabase() : Dialog(kRenameTemplate)
{
    InstallProgramIcons();
    OnChange(kRenameNewName, [this] { NameChanged(); });
}

bool RenameDatabase::OnInitDialog()
{
    renameNewName.clear();
    SetControlFont(kRenameNewName, lw::ui::MakeFont(QStringLiteral("Courier New"), 8));
    LimitText(kRenameNewName, kRenameMaxLength);
    SetText(kRenameNewName, renameCurrentName); // runs NameChanged
    SetProgramWindowIcon(*this);
    return true;
}

void RenameDatabase::NameChanged()
{
    // Blanks and tabs alone are no name; trailing blanks do count.
    const QString text = GetText(kRenameNewName);
    // For example, "  \t" leaves OK disabled, while " a " enables it; other whitespace such as a
    // newline counts as a character.
    const bool hasName = std::any_of(text.begin(), text.end(),
                                     [](QChar c) { return c != QLatin1Char(' ') && c != QLatin1Char('\t'); });
    Enable(lw::ui::IDOK, hasName);
}

void RenameDatabase::OnOK()
{
    renameNewName = GetText(kRenameNewName).toStdString();
    resultCode = 1;
    EndDialog(kRenameDialog);
}

void RenameDatabase::OnCancel()
{
    // The text is stored on Cancel too, so renameNewName alone does not show that the user
    // confirmed; callers must check resultCode.
    renameNewName = GetText(kRenameNewName).toStdString();
    resultCode = 2;
    EndDialog(lw::ui::IDCANCEL);
}

} // namespace lw

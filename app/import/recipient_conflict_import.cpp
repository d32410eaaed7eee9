#include "app/import/recipient_conflict_import.h"

#include "app/common/program_icons.h"

namespace lw::import {

using lw::ui::ControlKind;
using lw::ui::DialogTemplate;
using lw::ui::kNoId;
namespace style = lw::ui::style;

namespace {

const DialogTemplate kConflictTemplate = {
    kConflictDialog,
    "Employee Import Conflict ",
    400,
    186,
    {
        {kNoId, ControlKind::Static, "The following employee already exist.", 7, 7, 386, 9},
        {kNoId, ControlKind::Static, "Select which you want to overwrite, all others will be ignored.", 7, 18,
         386, 9},
        // Each row: the stored employee, then the line of the file that would replace it.
        {kConflictList, ControlKind::ListBox, "", 7, 31, 386, 126,
         style::kBorder | style::kVScroll | style::kHScroll | style::kMultipleSel},
        {kConflictOk, ControlKind::PushButton, "OK", 283, 164, 52, 15},
        {kConflictCancel, ControlKind::PushButton, "Cancel", 341, 164, 52, 15},
    },
};

} // namespace

RecipientConflictImport::RecipientConflictImport() : Dialog(kConflictTemplate)
{
    InstallProgramIcons();
    OnCommand(kConflictOk, [this] { Choose(); });
    // Enter is OK, and it takes the rows the user selected as the button does.
    OnCommand(lw::ui::IDOK, [this] { Choose(); });
    OnCommand(kConflictCancel, [this] { EndDialog(lw::ui::IDCANCEL); });
}

bool RecipientConflictImport::OnInitDialog()
{
    chosen_.clear();
    ResetContent(kConflictList);
    // The list keeps its own copy of each line: ours goes as soon as it is
    // shown, so that a file of conflicts is not held twice while the user
    // chooses.
    for (std::string& line : lines_) {
        AddString(kConflictList, QString::fromStdString(line));
        std::string().swap(line);
    }
    std::vector<std::string>().swap(lines_);
    SetProgramWindowIcon(*this);
    return true;
}

void RecipientConflictImport::Choose()
{
    chosen_ = GetSelItems(kConflictList);
    EndDialog(lw::ui::IDOK);
}

} // namespace lw::import

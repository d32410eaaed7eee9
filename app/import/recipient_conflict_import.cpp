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
    260,
    176,
    {
        {kNoId, ControlKind::Static, "The following employee already exist.", 7, 7, 246, 9},
        {kNoId, ControlKind::Static, "Select which you want to overwrite, all others will be ignored.", 7, 18,
         246, 9},
        {kConflictList, ControlKind::ListBox, "", 7, 31, 246, 116,
         style::kBorder | style::kVScroll | style::kMultipleSel},
        {kConflictOk, ControlKind::PushButton, "OK", 143, 154, 52, 15},
        {kConflictCancel, ControlKind::PushButton, "Cancel", 201, 154, 52, 15},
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
    for (const std::string& line : lines_) {
        AddString(kConflictList, QString::fromStdString(line));
    }
    SetProgramWindowIcon(*this);
    return true;
}

void RecipientConflictImport::Choose()
{
    chosen_ = GetSelItems(kConflictList);
    EndDialog(lw::ui::IDOK);
}

} // namespace lw::import

#include "app/import/import_prior_year.h"

namespace lw {

namespace {

constexpr int kDialogId = 148;

const ui::DialogTemplate kStartNewYearTemplate = {
    kDialogId,
    "Start New Year",
    220,
    60,
    {
        {ui::IDCANCEL, ui::ControlKind::PushButton, "Close", 85, 38, 50, 14},
    },
    ui::window_style::kSysMenu,
};

} // namespace

ImportPriorYear::ImportPriorYear() : Dialog(kStartNewYearTemplate)
{
    OnCommand(ui::IDCANCEL, [this] {
        closedByCloseButton = 1;
        EndDialog(kDialogId);
    });
}

bool ImportPriorYear::OnInitDialog()
{
    newYearStarted = 0;
    closedByCloseButton = 0;
    return true;
}

} // namespace lw

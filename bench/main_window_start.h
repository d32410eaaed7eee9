#pragma once
// The main window built into a host as the program opens it: the
// Important Information it shows at each start is continued, as the clerk
// continues it, so that what is measured starts at the window itself.

#include "app/shell/main_window.h"
#include "platform/ui/modal_script.h"

#include <QWidget>

namespace lw::bench {

inline void CreateMainWindow(lw::CLarchwell1095Dlg& window, QWidget& host)
{
    lw::ui::testing::ModalScript start;
    start.ThenIfShown([](lw::ui::testing::ModalRun& run) { run.End(lw::ui::IDOK); });
    window.Create(&host);
}

} // namespace lw::bench

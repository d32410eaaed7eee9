// The main window's Help menu: the help documents and the About box.
#include "app/common/welcome_dialog.h"
#include "app/shell/main_window.h"
#include "app/state/help_links.h"

namespace lw {

void CLarchwell1095Dlg::OnHelpLink(int command)
{
    for (const HelpLink& link : HelpLinks()) {
        if (link.command == command) {
            OpenHelpDocument(link);
        }
    }
}

void CLarchwell1095Dlg::OnAbout()
{
    AboutLarchwellDialog dialog;
    dialog.DoModal();
}

} // namespace lw

#include "app/common/open_page.h"

#include "app/common/error_dialog.h"
#include "platform/system/open_url.h"

namespace lw {

bool OpenPageOrSay(const QString& address)
{
    if (lw::system::OpenUrl(address.toStdString()) > 32) {
        return true;
    }
    setMessage(nullptr, QStringLiteral("Larchwell 1095"),
               QStringLiteral("No program to open web pages could be started on this computer.\n\n"
                              "Please open this address in your web browser:\n\n") +
                   address,
               0);
    errorDialog.DoModal();
    return false;
}

} // namespace lw

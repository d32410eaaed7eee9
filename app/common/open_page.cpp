#include "app/common/open_page.h"

#include "app/common/error_dialog.h"
#include "platform/system/open_url.h"

namespace lw {

bool OpenPageOrSay(const QString& address)
{
    if (lw::system::OpenUrl(address.toStdString()) > 32) {
        return true;
    }
    setMessage(nullptr, QString::fromUtf8(lw::system::kNoOpenerCaption),
               QString::fromStdString(lw::system::NoOpenerText(address.toStdString())), 0);
    errorDialog.DoModal();
    return false;
}

} // namespace lw

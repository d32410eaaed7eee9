/*
 * Routes each library message through the program's error dialog: setMessage fills it, DoModal
 * runs it, and for a question an answer of 1 means Yes and any other No.
 */
#include "app/common/library_messages.h"

#include "app/common/error_dialog.h"
#include "library/database/message_hook.h"

namespace lw {

void InstallLibraryMessageHook()
{
    SetMessageHook([](const std::string& caption, const std::string& text, MessageKind kind) {
        const bool question = kind == MessageKind::Question;
        setMessage(nullptr, QString::fromStdString(caption), QString::fromStdString(text), question ? 4 : 0);
        const int answer = errorDialog.DoModal();
        if (question) {
            return answer == 1 ? kMessageYes : kMessageNo;
        }
        return kMessageOk;
    });
}

} // namespace lw

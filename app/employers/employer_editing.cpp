#include "app/employers/employer_editing.h"

#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/employers/employer_globals.h"

namespace lw {

ErrorAnswer ConfirmEmployerErrors(bool nameMissing, std::vector<QString> messages, FormErrorDialog& list)
{
    if (nameMissing) {
        setMessage(nullptr, QStringLiteral("Error"), QString::fromUtf8(kEmployerNameMessage), 0);
        errorDialog.DoModal();
        return ErrorAnswer::NameMissing;
    }
    validationMessages.clear();
    validationMessages = std::move(messages);
    if (validationMessages.empty()) {
        return ErrorAnswer::GoOn;
    }
    list.DoModal();
    return list.GetResult() == 1 ? ErrorAnswer::GoOn : ErrorAnswer::Cancelled;
}

void ReportEmployerStoreFailure()
{
    setMessage(nullptr, QStringLiteral("Error"), QString::fromUtf8(kEmployerStoreFailedText), 0);
    errorDialog.DoModal();
}

CloseAnswer AskSaveBeforeClosing(const char* caption)
{
    SetMessageBoxText2(QString::fromUtf8(caption), QString::fromUtf8(kSaveBeforeClosingHeading),
                       QString::fromUtf8(kSaveBeforeClosingDetail), kMessageQuestion);
    message2AltButtons = true;
    const int answer = messageBox2.DoModal();
    return answer == kAnswerButton1 ? CloseAnswer::Save
           : answer == kAnswerButton2 ? CloseAnswer::Stay
                                      : CloseAnswer::Close;
}

} // namespace lw

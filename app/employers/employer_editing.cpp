#include "app/employers/employer_editing.h"

#include "app/common/editor_page.h"
#include "app/common/error_dialog.h"
#include "app/common/message_box.h"
#include "app/employers/employer_globals.h"
#include "app/state/app_globals.h"
#include "app/state/held_file_wait.h"
#include "app/state/open_elsewhere.h"

namespace lw {

ErrorAnswer ConfirmEmployerErrors(bool nameMissing, std::vector<QString> messages, bool notesOnly,
                                  FormErrorDialog& list)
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
    if (notesOnly) {
        list.ShowAsNamesFiledNote();
    }
    list.DoModal();
    // The fields the list named are drawn red from now on, as they are once
    // an editor has closed: the clerk looks for them next.
    employerRedMarking = 1;
    return list.GetResult() == 1 ? ErrorAnswer::GoOn : ErrorAnswer::Cancelled;
}

bool ReportEmployerSave(EditedSave saved, const std::string& name)
{
    switch (saved) {
    case EditedSave::Saved:
        return true;
    case EditedSave::ChangedByAnotherUser:
    case EditedSave::DeletedByAnotherUser:
    case EditedSave::NotCompared:
        ReportRefusedSave(saved, "employer", QString::fromStdString(name));
        return false;
    case EditedSave::NotSaved:
        setMessage(nullptr, QStringLiteral("Error"), StoreRefusalText(kEmployerStoreFailedText), 0);
        errorDialog.DoModal();
        return false;
    }
    return false;
}

bool SaveEmployer(const std::function<EditedSave()>& save, const std::string& name, const char* caption)
{
    const HeldFileWatch held;
    const EditedSave saved = save();
    if (saved != EditedSave::Saved && held.Held()) {
        SayFileHeld(QString::fromUtf8(caption), QString::fromUtf8(kEmployerStoreFailedText));
        return false;
    }
    return ReportEmployerSave(saved, name);
}

void CatalogueCorrectedName(const std::string& before, const std::string& after)
{
    if (before == after) {
        return;
    }
    const std::string open = loginFacade.getinfopath().path;
    for (DatabaseInfo entry : createDatabaseFacade.SelectdatabaseList({})) {
        if (entry.path == open && entry.companyName == before) {
            entry.companyName = after;
            createDatabaseFacade.UpdateDatabaseInfoFed(entry);
        }
    }
}

void AskSaveBeforeClosing(const char* caption, const std::function<void()>& save,
                          const std::function<void()>& close)
{
    SetMessageBoxText2(QString::fromUtf8(caption), QString::fromUtf8(kSaveBeforeClosingHeading),
                       QString::fromUtf8(kSaveBeforeClosingDetail), kMessageQuestion);
    message2AltButtons = true;
    const int answer = messageBox2.DoModal();
    if (answer == kAnswerButton1) {
        save();
    } else if (answer != kAnswerButton2) {
        close();
    }
}

} // namespace lw

#pragma once
// The confirmation that deletes every employee selected in the main window:
// it lists them sorted and deletes them all on Confirm Delete. Every other
// way out (Cancel, Esc, the close box) ends it with kDeleteCancelled.

#include "platform/ui/dialog.h"

#include <QString>
#include <string>

namespace lw {

inline constexpr int kDeleteRecipientDialog = 200;
inline constexpr int kDeleteCancelled = 200;
inline constexpr int kDeleteList = 1223;

// The caption of the delete's boxes and of its wait windows.
inline constexpr const char* kDeleteCaption = "Delete Employee(s)";
// What the wait for another program says above its counts.
inline constexpr const char* kDeleteWaitNote =
    "The employees are deleted once the other program has finished with the file. Cancel deletes none of "
    "them.";
inline constexpr const char* kDeleteBusyText =
    "Another program is using this company's file. Nothing was deleted. Delete the employees again "
    "when that program has finished.";
inline constexpr const char* kDeleteCancelledText = "The delete was cancelled. Nothing was deleted.";
inline constexpr const char* kDeleteFailedText =
    "The company's file could not be written to. Nothing was deleted.";

// Last name, ", ", the first name, then " " and the middle name when there is
// one; nothing trimmed, so ", Ann" for an employee without a last name.
QString DeleteRowText(const std::string& lastName, const std::string& firstName,
                      const std::string& middleName);

class DeleteRecipientDialog : public ui::Dialog {
public:
    explicit DeleteRecipientDialog(ui::Dialog* owner = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnConfirmDelete();
};

} // namespace lw

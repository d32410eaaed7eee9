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

// Last name, ", ", the first name, then " " and the middle name when there is
// one; nothing trimmed, so ", Ann" for an employee without a last name.
QString DeleteRowText(const std::string& lastName, const std::string& firstName, const std::string& middleName);

class DeleteRecipientDialog : public ui::Dialog {
public:
    explicit DeleteRecipientDialog(ui::Dialog* owner = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;
    void OnConfirmDelete();
};

} // namespace lw
